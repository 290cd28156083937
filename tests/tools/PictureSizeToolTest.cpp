// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every picture size the tool takes is written or refused with its reason,
// within the address space a machine gives it: a BMP or a Word document of
// 20000 x 20000 pixels, the largest the tool named, ended it with
// std::bad_alloc (exit 134) under a 4 GB address space.
#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

struct ToolRun {
    int exitCode = -1; // -1: ended by a signal (an abort) or hung
    std::string err;
};

// The tool as a child whose address space is limited to kib KiB, as
// `ulimit -v kib` limits it.
ToolRun RunWithin(rlim_t kib, const QStringList& arguments, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([kib] {
        const rlimit limit{kib * 1024, kib * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    process.start(QString::fromStdString(InspectProgram()), arguments);
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::uint32_t U32At(const std::string& path, std::streamoff offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::array<unsigned char, 4> b{};
    in.read(reinterpret_cast<char*>(b.data()), 4);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The uncompressed size of the document's one picture.
zip_uint64_t PictureBytes(const std::string& docx)
{
    int error = 0;
    zip_t* archive = zip_open(docx.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return 0;
    zip_uint64_t size = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0
            && std::string(stat.name).ends_with(".bmp"))
            size = stat.size;
    }
    zip_close(archive);
    return size;
}

// `ulimit -v 4000000`, the limit the abort was seen under.
constexpr rlim_t k4GB = 4000000;

} // namespace

// Refused before anything is drawn, with the size asked for and the
// largest there is: a picture of at most 100 million pixels (10000 x
// 10000: some ten bytes a pixel on its way, a gigabyte), and a Word
// document's at most the 64 MiB BMP its writer takes (a 24-bit row of
// 4096 pixels is 12,288 bytes: 54 + 12,288 x 5461 = 67,104,822 bytes fit,
// 5462 rows are 67,117,110).
TEST(PictureSizeToolTest, SizesBeyondTheLargestAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    const std::string pixels = "a picture of 20000 x 20000 = 400000000 pixels (a picture has at most 100000000, "
                               "such as 10000 x 10000)";
    const struct {
        const char* name;
        QStringList args;
        std::string reason;
    } cases[] = {
        {"bmp", {"picture", record, "--format", "bmp", "--width", "20000", "--height", "20000"}, pixels},
        {"docx", {"picture", record, "--format", "docx", "--width", "20000", "--height", "20000"}, pixels},
        {"emf", {"picture", record, "--format", "emf", "--width", "20000", "--height", "20000"}, pixels},
        {"one pixel past", {"picture", record, "--format", "bmp", "--width", "10001", "--height", "10000"},
         "a picture of 10001 x 10000 = 100010000 pixels"},
        {"docx one row past", {"picture", record, "--format", "docx", "--width", "4096", "--height", "5462"},
         "a picture of 4096 x 5462 pixels for a Word document, a BMP of 67117110 bytes (a document's picture has at "
         "most 67108864 bytes, such as 4096 x 5461 pixels)"},
        {"png", {"render", record, "--tab", "F", "--width", "20000", "--height", "20000"}, pixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("picture.out"));
        const ToolRun run = RunWithin(k4GB, QStringList(c.args) << "--out" << out, dir.path());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out.toStdString()));
    }
}

// The largest of each is written whole within the same 4 GB: a BMP of
// 10000 x 10000 pixels is 54 + 30,000 x 10,000 bytes; the document holds
// its picture of 4096 x 5461.
TEST(PictureSizeToolTest, TheLargestSizesAreWrittenWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    const std::string bmp = dir.filePath(QStringLiteral("large.bmp")).toStdString();
    const ToolRun picture = RunWithin(
        k4GB,
        {"picture", record, "--format", "bmp", "--width", "10000", "--height", "10000", "--out", QString::fromStdString(bmp)},
        dir.path());
    ASSERT_EQ(picture.exitCode, 0) << picture.err;
    EXPECT_EQ(std::filesystem::file_size(bmp), 54u + 30000u * 10000u);
    EXPECT_EQ(U32At(bmp, 18), 10000u);
    EXPECT_EQ(U32At(bmp, 22), 10000u);
    std::filesystem::remove(bmp);

    const std::string docx = dir.filePath(QStringLiteral("large.docx")).toStdString();
    const ToolRun word = RunWithin(
        k4GB,
        {"picture", record, "--format", "docx", "--width", "4096", "--height", "5461", "--out", QString::fromStdString(docx)},
        dir.path());
    ASSERT_EQ(word.exitCode, 0) << word.err;
    EXPECT_EQ(PictureBytes(docx), 54u + 12288u * 5461u);
}

// Where the machine gives less memory than a size the tool takes needs
// (600 MB for a picture of 10000 x 10000, whose bitmap alone is 400 MB),
// the command says so and writes nothing; it never ends without a word.
TEST(PictureSizeToolTest, TooLittleMemoryIsSaidNotAborted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    const std::string bmp = dir.filePath(QStringLiteral("large.bmp")).toStdString();
    const ToolRun run = RunWithin(
        600000,
        {"picture", record, "--format", "bmp", "--width", "10000", "--height", "10000", "--out", QString::fromStdString(bmp)},
        dir.path());
    ASSERT_EQ(run.exitCode, 1) << run.err;
    // Said in the tool's own words, whatever language the desktop's system
    // messages are in.
    EXPECT_NE(run.err.find("not enough memory"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(bmp));
}
