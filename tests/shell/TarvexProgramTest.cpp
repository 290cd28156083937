// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

// Runs the program with no display at all, as a scheduled job would.
ProgramRun RunHeadless(const QStringList& arguments, const QString& configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TARVEX_PROGRAM), arguments);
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
    const QString sample = QStringLiteral(TARVEX_SAMPLES "/P12.cas");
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
