// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A refused file is told with the reason an engineer can act on: the copy
// broke off at byte N, the file is too large to be a record of its format,
// it is a file of another kind, the folder to write into does not exist, the
// disk took no more. The format's own word stays in front where its users
// know it.
#include "FrameState.h"

#include "AppSettings.h"
#include "FileSizeLimit.h"
#include "MessageSink.h"
#include "OpenFailure.h"
#include "OpenFixture.h"
#include "SaveAsFormats.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using openfix::TempFolder;

namespace {

const std::string kSamples = SamplesDir();

std::uint64_t SizeOf(const std::string& path)
{
    return std::filesystem::file_size(path);
}

// A copy of the sample cut after its first bytes bytes.
std::string CutCopy(const TempFolder& dir, const std::string& sample, const std::string& name, std::uint64_t bytes)
{
    const std::string path = dir / name;
    std::filesystem::copy_file(kSamples + "/" + sample, path);
    std::filesystem::resize_file(path, bytes);
    return path;
}

// A copy of the sample whose bytes at offset are overwritten with text.
std::string PatchedCopy(const TempFolder& dir, const std::string& sample, const std::string& name, std::size_t offset,
                        const std::string& text)
{
    const std::string path = dir / name;
    std::filesystem::copy_file(kSamples + "/" + sample, path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

class RefusalReasonTest : public ::testing::Test {
protected:
    RefusalReasonTest() { g_UiLanguage = 1; }

    // Opens path, which must be refused; the one message shown.
    std::string Refusal(const std::string& path)
    {
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path));
        EXPECT_EQ(sink.count(), 1u);
        return sink.count() == 0 ? std::string() : sink.messages()[0].text;
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    FrameState frame;
};

} // namespace

// Each damaged copy of a sample record says where it broke off and how long
// the record is; a file of another kind says so.
TEST_F(RefusalReasonTest, ADamagedOrForeignRecordIsToldWhy)
{
    const std::uint64_t vmdx = SizeOf(kSamples + "/P07.VMDX");
    const std::uint64_t cas = SizeOf(kSamples + "/P12.cas");
    const std::uint64_t fit = SizeOf(kSamples + "/P07-20.fit");
    // A fit record renamed .cas, a CASE record renamed .VMD: what engineers
    // do by hand.
    std::filesystem::copy_file(kSamples + "/P07-20.fit", folder / "fit.cas");
    std::filesystem::copy_file(kSamples + "/P12.cas", folder / "cas.VMD");
    const struct {
        std::string path;
        OpenFailure::Reason reason;
        std::string why;
    } cases[] = {
        // Inside the test information, inside blow 3, and a file emptied.
        {CutCopy(folder, "P07.VMDX", "a.VMDX", 100), OpenFailure::Damaged,
         ".VMD File Error: cut short at byte 100 (the record needs at least 166 bytes)."},
        {CutCopy(folder, "P07.VMDX", "b.VMDX", 166 + 2 * 33052 + 500), OpenFailure::Damaged,
         ".VMD File Error: cut short at byte 66770 (the record needs at least " + std::to_string(vmdx) + " bytes)."},
        {CutCopy(folder, "P07.VMDX", "c.VMDX", 0), OpenFailure::Damaged,
         ".VMD File Error: the file is empty."},
        // A QTV file is never shorter than 15360 bytes.
        {CutCopy(folder, "P07-20.QTV", "a.QTV", 9000), OpenFailure::Damaged,
         "File Not Open: cut short at byte 9000 (the record needs at least 15360 bytes)."},
        // Whole, but its head lost the "Time:" mark the samples are found by.
        {PatchedCopy(folder, "P07-20.QTV", "b.QTV", 39, "xxxxx"), OpenFailure::Damaged,
         "File Not Open: its head has lost the \"Time:\" mark by which its values and samples are found."},
        // Cut inside its last channel: longer than any QTV file's least size,
        // shorter than its own record of 16640 bytes.
        {CutCopy(folder, "P07-20.QTV", "c.QTV", 16000), OpenFailure::Damaged,
         "File Not Open: cut short at byte 16000 (the record needs at least 16640 bytes)."},
        {CutCopy(folder, "P12.cas", "a.cas", 80000), OpenFailure::Damaged,
         "File Not Open: cut short at byte 80000 (the record needs at least " + std::to_string(cas) + " bytes)."},
        // Inside the blocks and inside the segment arrays after them.
        {CutCopy(folder, "P07-20.fit", "a.fit", 1000), OpenFailure::Damaged,
         "Can't Open File: cut short at byte 1000 (the record needs at least 165774 bytes)."},
        {CutCopy(folder, "P07-20.fit", "b.fit", fit - 4), OpenFailure::Damaged,
         "Can't Open File: cut short at byte " + std::to_string(fit - 4) + " (the record needs at least "
             + std::to_string(fit) + " bytes)."},
        {CutCopy(folder, "P07-20.W01", "a.W01", 3000), OpenFailure::Damaged,
         "Damaged record: cut short at byte 3000."},
        {folder / "fit.cas", OpenFailure::NotThisType, "It is not a CASE result record."},
        {folder / "cas.VMD", OpenFailure::NotThisType, "It is not a VMD record."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Refusal(c.path), "Cannot open " + c.path + ":\n" + c.why);
        EXPECT_EQ(frame.GetOpenFailure().reason, c.reason);
    }

    g_UiLanguage = 0;
    const std::string cut = folder / "b.VMDX";
    EXPECT_EQ(Refusal(cut), "无法打开 " + cut + "：\n.VMD 文件错误：文件在第 66770 字节处截断（记录至少需要 "
                                + std::to_string(vmdx) + " 字节）。");
}

// A sound record followed by a hole to 5 GiB (no disk used) is told as too
// large for its format, with its size, not as a damaged record.
TEST_F(RefusalReasonTest, AFiveGigabyteFileIsTooLargeForItsFormat)
{
    constexpr std::uint64_t kFiveGiB = std::uint64_t{5} << 30;
    const struct {
        const char* sample;
        const char* word;
    } cases[] = {
        {"P07.VMDX", ".VMD File Error"},  {"P07-20.QTV", "File Not Open"},
        {"P07-20.000", "000 File Not Open"}, {"P07-20.W01", "Damaged record"},
        {"P12.cas", "File Not Open"},     {"P07-20.fit", "Can't Open File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string path = folder / (std::string("big-") + c.sample);
        std::filesystem::copy_file(kSamples + "/" + c.sample, path);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kFiveGiB)), 0);
        const std::string text = Refusal(path);
        EXPECT_TRUE(text.starts_with("Cannot open " + path + ":\n" + c.word
                                     + ": too large for the format: 5368709120 bytes (at most "))
            << text;
        std::filesystem::remove(path);
    }
}

// Every Save As format and the result records: a folder that does not exist
// is told as the folder, and a disk that takes no more as that, never as a
// file that could not be found or opened.
TEST_F(RefusalReasonTest, ASaveIntoAMissingFolderOrOntoAFullDiskSaysSo)
{
    {
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    }
    const std::string gone = folder / "gone";
    for (const saveas::Format& s : saveas::kFormats) {
        SCOPED_TRACE(s.name);
        const std::string path = gone + "/" + s.name;
        RecordingMessageSink sink;
        EXPECT_FALSE(s.save(frame, path));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Cannot write " + path + ": the folder " + gone + " does not exist.");

        // 4 KiB of room: every format writes more.
        const std::string full = folder / s.name;
        EXPECT_TRUE(filesizelimit::Run(4096, [&] {
            RecordingMessageSink limited;
            return !s.save(frame, full) && limited.count() == 1u
                   && limited.messages()[0].text
                          == "The file size limit was reached while accessing " + full + "."
                   && !std::filesystem::exists(full);
        }));
    }

    g_UiLanguage = 0;
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.SaveAsQtvFile(gone + "/p.QTV", 0, 1, 0, 1));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "无法写入 " + gone + "/p.QTV：文件夹 " + gone + " 不存在。");
}
