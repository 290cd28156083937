// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect report batch LIST OUTDIR, run as a scheduled job runs it.
#include "CaseRecordCopy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "QueryToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ToolRun RunBatch(const QTemporaryDir& home, const QStringList& arguments)
{
    return RunQueryTool(QStringList{QStringLiteral("report"), QStringLiteral("batch")} + arguments, home.path() + "/config",
                      home.path());
}

TEST(ReportBatchToolTest, WritesThePilesAndNamesTheSkipped)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string dir = home.path().toStdString();
    WriteCaseRecordCopy(dir + "/a.cas", "Quay", "Q1", 1.0f);
    WriteCaseRecordCopy(dir + "/b.cas", "Quay", "Q2", 1.1f);
    // A record copied from a Chinese system keeps its GBK name ("桩基"), and
    // the list written there names it in GBK beside UTF-8 lines.
    WriteCaseRecordCopy(dir + "/\xD7\xAE\xBB\xF9.cas", "Quay", "Q3", 1.2f);
    QFile(home.filePath(QStringLiteral("P07.VMD"))).open(QIODevice::WriteOnly);
    QFile list(home.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::fromStdString(dir + "/a.cas\n" + dir + "/gone.cas\n" + dir + "/b.cas\n" + dir
                                         + "/\xD7\xAE\xBB\xF9.cas\r\n" + dir + "/P07.VMD\n"));
    list.close();
    QDir().mkpath(home.filePath(QStringLiteral("out")));

    const ToolRun run = RunBatch(home, {list.fileName(), home.filePath(QStringLiteral("out")), "--format", "5"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const QStringList written = QDir(home.filePath(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(written[0].startsWith("Quay_Q1_"));
    EXPECT_TRUE(written[1].startsWith("Quay_Q2_"));
    EXPECT_TRUE(written[2].startsWith("Quay_Q3_"));
    const std::string out = dir + "/out/";
    EXPECT_EQ(run.out, "{\"written\": [\"" + out + written[0].toStdString() + "\", \"" + out + written[1].toStdString()
                           + "\", \"" + out + written[2].toStdString() + "\"], \"skipped\": [{\"path\": \"" + dir
                           + "/gone.cas\", \"reason\": \"there is no such file\"}, {\"path\": \"" + dir
                           + "/P07.VMD\", \"reason\": \"a .VMD record, not a CASE result file\"}]}\n");
}

// A list line that is not UTF-8 lost its bytes (\xff\xfe was named as
// another path), and a link to itself was "It could not be read." The
// skipped line keeps its bytes as path_bytes, the loop is named a loop.
TEST(ReportBatchToolTest, SkippedLinesKeepTheirBytesAndALoopIsNamed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string dir = home.path().toStdString();
    WriteCaseRecordCopy(dir + "/a.cas", "Quay", "Q1", 1.0f);
    const std::string loop = dir + "/loop.cas";
    ASSERT_TRUE(QFile::link(QString::fromStdString(loop), QString::fromStdString(loop)));
    const std::string odd = dir + "/\xff\xfe.cas";
    QFile list(home.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::fromStdString(dir + "/a.cas\n" + odd + "\n" + loop + "\n"));
    list.close();
    QDir().mkpath(home.filePath(QStringLiteral("out")));

    const ToolRun run = RunBatch(home, {list.fileName(), home.filePath(QStringLiteral("out"))});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::string hex;
    for (const char c : odd) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    EXPECT_NE(run.out.find("\"path_bytes\": \"" + hex
                           + "\", \"reason\": \"the name is neither UTF-8 nor GBK, and no file has it\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"path\": \"" + loop
                           + "\", \"reason\": \"a link loop (too many levels of symbolic links)\"}"),
              std::string::npos)
        << run.out;
}

// The records' texts are GBK, as the instruments write them: the batch of
// the English interface names its documents with the Chinese project and
// pile, not with their bytes read as Latin letters.
TEST(ReportBatchToolTest, ChineseTextsKeepTheirCharacters)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string dir = home.path().toStdString();
    WriteCaseRecordCopy(dir + "/c.cas", "码头工程 二期", "桩7-15东", 1.0f);
    QFile list(home.filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::fromStdString(dir + "/c.cas\n"));
    list.close();
    QDir().mkpath(home.filePath(QStringLiteral("out")));

    const ToolRun run = RunBatch(home, {list.fileName(), home.filePath(QStringLiteral("out")), "--format", "5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QStringList written = QDir(home.filePath(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("码头工程 二期_桩7-15东_"))) << written[0].toStdString();
}

TEST(ReportBatchToolTest, UsageErrorsAndMissingFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString list = home.filePath(QStringLiteral("list.txt"));
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{list}, 2, "missing LIST or OUTDIR"},
        {{list, home.path(), "--format", "6"}, 2, "is not a report format of 1 to 5"},
        {{list, home.path(), "--style", "1"}, 2, "--style"},
        {{list, home.filePath(QStringLiteral("none"))}, 1, "is not a folder"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunBatch(home, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
