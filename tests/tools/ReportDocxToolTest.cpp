// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect report case ... --docx, run as a user runs it.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Without a display and with a settings folder of its own, so that no
// stored report selection of the user's changes what is written.
ToolRun RunReport(const QTemporaryDir& home, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/config");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TARVEX_INSPECT), QStringList{QStringLiteral("report"), QStringLiteral("case")} + arguments);
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

const QString kSample = QStringLiteral(TARVEX_SAMPLES "/P12.cas");

TEST(ReportDocxToolTest, WritesTheDocumentOfEveryItem)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString out = home.filePath(QStringLiteral("report.docx"));
    const ToolRun run = RunReport(home, {kSample, kSample, QStringLiteral("--format"), QStringLiteral("5"),
                                         QStringLiteral("--docx"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"format\": 5, \"items\": 2, \"path\": \"" + out.toStdString() + "\"}\n");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("PK"));
}

TEST(ReportDocxToolTest, RefusalsWriteNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString out = home.filePath(QStringLiteral("report.docx"));
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{kSample, QStringLiteral("--format"), QStringLiteral("6"), QStringLiteral("--docx"), out}, 2,
         "is not a report format of 1 to 5"},
        {{kSample, QStringLiteral("--format"), QStringLiteral("1")}, 2, "missing output"},
        {{home.filePath(QStringLiteral("none.cas")), QStringLiteral("--format"), QStringLiteral("1"),
          QStringLiteral("--docx"), out},
         1, "could not be read"},
        {{kSample, QStringLiteral("--format"), QStringLiteral("1"), QStringLiteral("--docx"),
          home.filePath(QStringLiteral("missing/report.docx"))},
         1, "could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = RunReport(home, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
