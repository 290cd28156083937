// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect report case ... --docx, run as a user runs it.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "QueryToolRun.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prefixes every argument list with "report case" and gives the tool a settings folder under
// home/config, so no run reads the user's own settings.
ToolRun RunReport(const QTemporaryDir& home, const QStringList& arguments)
{
    return RunQueryTool(QStringList{QStringLiteral("report"), QStringLiteral("case")} + arguments, home.path() + "/config",
                      home.path());
}

// Built once at namespace scope and shared by both tests as a readable CASE result file.
const QString kSample = QString::fromStdString(Sample("P12.cas"));

TEST(ReportDocxToolTest, WritesTheDocumentOfEveryItem)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString out = home.filePath(QStringLiteral("report.docx"));
    // The same sample is passed twice to show that each file argument becomes its own item,
    // duplicates included: two arguments give "items": 2.
    const ToolRun run = RunReport(home, {kSample, kSample, QStringLiteral("--format"), QStringLiteral("5"),
                                         QStringLiteral("--docx"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"format\": 5, \"items\": 2, \"path\": \"" + out.toStdString() + "\"}\n");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A .docx file is a ZIP archive, so a written document starts with the bytes "PK".
    EXPECT_EQ(file.read(2), QByteArray("PK"));
}

TEST(ReportDocxToolTest, RefusalsWriteNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString out = home.filePath(QStringLiteral("report.docx"));
    // Usage errors exit with 2 and unreadable inputs or a missing output folder with 1; message is
    // a part of stderr that must appear.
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
         1, "none.cas:\nThe file does not exist."},
        {{kSample, QStringLiteral("--format"), QStringLiteral("1"), QStringLiteral("--docx"),
          home.filePath(QStringLiteral("missing/report.docx"))},
         1, "missing does not exist."},
    };
    for (const auto& c : cases) {
        // Names the failing case by its arguments, since the table rows have no name of their own.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = RunReport(home, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // No refusal may print the JSON summary or leave a document at out.
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
