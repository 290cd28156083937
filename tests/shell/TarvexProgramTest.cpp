// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

// A desktop language, and the folder of the recent files of the interface
// language a first run takes from it: the settings key is named in the
// interface's language.
struct Desktop {
    const char* lang;
    const char* keyFolder;
};
const Desktop kDesktops[] = {{"C.UTF-8", "Velmaris Technology"},
                             {"en_US.UTF-8", "Velmaris Technology"},
                             {"zh_CN.UTF-8", "维岚科技"}};

// Runs the program with no display at all, as a scheduled job would; on a
// desktop of that language when one is given, else on the caller's.
ProgramRun RunHeadless(const QStringList& arguments, const QString& configHome, const char* desktopLang = nullptr)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (desktopLang != nullptr) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(desktopLang));
    }
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(TarvexProgram()), arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(30000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    run.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

} // namespace

// Report mode must run without a display and end by itself; a list without
// a readable record is a failure, named on stderr.
TEST(TarvexProgramTest, ReportModeRunsHeadlessAndEndsByItself)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    for (const char* language : {"\x09\x04\x00\x00", "\x04\x08\x00\x00"}) {
        QDir().mkpath(config.path() + QStringLiteral("/Velmaris Technology/Tarvex"));
        QFile ini(config.path() + QStringLiteral("/Velmaris Technology/Tarvex/Language.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(language, 4);
        ini.close();
        const QString out = config.path() + QStringLiteral("/out");
        QDir().mkpath(out);
        const ProgramRun run = RunHeadless({"-report", config.path() + QStringLiteral("/list.txt"), out}, config.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("list.txt"))) << run.standardError.toStdString();

        // An output folder that is not there is refused before anything
        // else happens.
        const ProgramRun missing =
            RunHeadless({"-report", QStringLiteral("list.txt"), config.path() + QStringLiteral("/none")}, config.path());
        ASSERT_TRUE(missing.finished);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(missing.standardError.contains(config.path() + QStringLiteral("/none")))
            << missing.standardError.toStdString();
        EXPECT_FALSE(missing.standardError.contains(QStringLiteral("list.txt")))
            << missing.standardError.toStdString();
    }
}

// Without a display report mode asks nothing: it writes every pile with the
// stored selection, prints what it wrote and skipped, and succeeds only when
// every listed pile was written.
TEST(TarvexProgramTest, HeadlessReportModeWritesEveryPile)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString out = config.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    const QString sample = QString::fromStdString(Sample("P12.cas"));
    const QString list = config.path() + QStringLiteral("/list.txt");
    const auto writeList = [&list](const QString& text) {
        QFile file(list);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
    };

    ASSERT_TRUE(writeList(sample + QStringLiteral("\n")));
    const ProgramRun run = RunHeadless({"/report", list, out}, config.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList written = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("Harbour Road Bridge_P12_"))) << written[0].toStdString();
    EXPECT_TRUE(run.standardOutput.contains(out + QLatin1Char('/') + written[0])) << run.standardOutput.toStdString();

    // One line names nothing readable: the rest is written, the run fails.
    ASSERT_TRUE(writeList(sample + QStringLiteral("\n") + config.path() + QStringLiteral("/gone.cas\n")));
    const ProgramRun partly = RunHeadless({"-projectreport", list, out}, config.path());
    ASSERT_TRUE(partly.finished);
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(partly.standardOutput.contains(config.path() + QStringLiteral("/gone.cas")))
        << partly.standardOutput.toStdString();
}

// A pipe in place of each settings file, or a link to one, as a hostile or
// broken home folder holds them: the program starts and ends (a pipe opened
// for reading would wait for ever), says which file it left alone and
// replaces none of them with a regular file. Without a language file the
// program speaks the desktop's language, and keeps its recent files under
// the key named in it.
TEST(TarvexProgramTest, SettingsFilesThatAreNotFilesNeitherHangNorAreReplaced)
{
    for (const bool link : {false, true}) {
        // A Chinese desktop for the links, an English one for the pipes.
        const Desktop& desktop = link ? kDesktops[2] : kDesktops[1];
        SCOPED_TRACE(std::string(link ? "link to a pipe" : "pipe") + " on " + desktop.lang);
        const QStringList settings = {QStringLiteral("Velmaris Technology/Tarvex/Language.ini"),
                                      QStringLiteral("Velmaris Technology/Tarvex/DERVOConfig.ini"),
                                      QStringLiteral("Velmaris Technology/Tarvex/CurveFormat.ini"),
                                      QString::fromUtf8(desktop.keyFolder) + QStringLiteral("/Tarvex.ini")};
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(QDir().mkpath(config.path() + QStringLiteral("/Velmaris Technology/Tarvex")));
        ASSERT_TRUE(QDir().mkpath(config.path() + QLatin1Char('/') + QString::fromUtf8(desktop.keyFolder)));
        ASSERT_TRUE(QDir().mkpath(config.path() + QStringLiteral("/pipes")));
        for (qsizetype i = 0; i < settings.size(); ++i) {
            const QString path = config.path() + QLatin1Char('/') + settings[i];
            const QString pipe = link ? config.path() + QStringLiteral("/pipes/%1").arg(i) : path;
            ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            if (link) {
                ASSERT_TRUE(QFile::link(pipe, path));
            }
        }
        const QString out = config.path() + QStringLiteral("/out");
        QDir().mkpath(out);
        const ProgramRun run =
            RunHeadless({"-report", config.path() + QStringLiteral("/list.txt"), out}, config.path(), desktop.lang);
        ASSERT_TRUE(run.finished) << "the program waited on a settings file";
        EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
        for (qsizetype i = 0; i < settings.size(); ++i) {
            const QString path = config.path() + QLatin1Char('/') + settings[i];
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(run.standardError.contains(path)) << run.standardError.toStdString();
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_TRUE(link ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
            if (link) {
                ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
            }
        }
    }
}

// A first run with no settings folder yet: the folder is made when the
// first setting is written, and the run's settings are there for the next
// one. The program's own files keep one folder whatever the language; the
// recent files go under the key of the language the desktop gave it.
TEST(TarvexProgramTest, AFirstRunMakesTheSettingsFolderAndKeepsItsSettings)
{
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.lang);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        const QString out = config.path() + QStringLiteral("/out");
        QDir().mkpath(out);
        const QString home = config.path() + QStringLiteral("/new-home");
        const ProgramRun run =
            RunHeadless({"-report", config.path() + QStringLiteral("/list.txt"), out}, home, desktop.lang);
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.standardError.contains(QStringLiteral("could not be saved"))
                     || run.standardError.contains(QStringLiteral("无法将设置保存到")))
            << run.standardError.toStdString();
        EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Velmaris Technology/Tarvex/DERVOConfig.ini")));
        EXPECT_TRUE(QFile::exists(home + QLatin1Char('/') + QString::fromUtf8(desktop.keyFolder)
                                  + QStringLiteral("/Tarvex.ini")));
        const QString other = QString::fromUtf8(desktop.keyFolder) == QStringLiteral("维岚科技")
                                  ? QStringLiteral("/Velmaris Technology/Tarvex.ini")
                                  : QStringLiteral("/维岚科技/Tarvex.ini");
        EXPECT_FALSE(QFile::exists(home + other));
    }
}
