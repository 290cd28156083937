// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "BlowValidity.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "VmdFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using vmdfix::TempFile;
using writerfix::AccelRaw;
using writerfix::StrainRaw;

namespace {

constexpr std::size_t kRecordBytes = 33052;

std::size_t SlotStart(int slot)
{
    return 166 + static_cast<std::size_t>(slot) * kRecordBytes;
}

// A ten-blow record in its file (blow b has pile length 10 b and the
// fixture's samples), open in the frame with blow `current` shown.
class VmdxSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings().m_nSensorMode = 0;
        appSettings().m_nFileType = 0;
        OpenRecord(vmdfix::Layout{.blows = 10}, 1);
    }

    // codes: the channel-pair codes of every blow in the file.
    void OpenRecord(vmdfix::Layout layout, int current,
                    std::array<std::int32_t, 4> codes = {1, 0, 2, 0})
    {
        vmdfix::Image img = vmdfix::MakeImage(layout);
        for (int b = 1; b <= layout.blows; ++b) {
            const std::size_t h = vmdfix::BlowStart(layout, b);
            img.PutBytes(h + 96, "remark " + std::to_string(b));
            img.PutF32(h + vmdfix::kDensity, 2000.0f + static_cast<float>(b));
            // Each blow holds its own embedded length: 18 m for blow 1, as
            // the table below has it, one metre more a blow.
            img.PutF32(h + vmdfix::kEmbedded, 17.0f + static_cast<float>(b));
            for (std::size_t k = 0; k < 4; ++k)
                img.PutI32(h + vmdfix::kCodes + 4 * k, codes[k]);
        }
        vmdfix::WriteFile(source.path(), img.bytes);

        writerfix::LoadFrame(frame, 1024);
        CTestInfo info = writerfix::Info();
        info.m_nBlowCount = layout.blows;
        frame.SetTestInfo(info);
        frame.SetFilePath(source.path());
        frame.SetRecordKind(3);
        frame.SetCurrentBlow(current);
        frame.ResetHammerMarks(layout.blows);
        CChannelSettings& settings = frame.GetChannelSettings();
        settings.SetBlowEmbeddedLength(0, 18.0f);
        settings.SetBlowPileLength(0, 21.0f);
        settings.SetBlowTestLength(0, 19.5f);
        settings.SetBlowJc(0, 0.35f);
        settings.SetBlowAdjustFactors(0, {0.91f, 0.92f, 0.93f, 0.94f, 1.51f, 1.52f, 1.53f, 1.54f});
        settings.SetAdjustFactors({3.1f, 3.2f, 3.3f, 3.4f, 4.1f, 4.2f, 4.3f, 4.4f});
    }

    // The save command with a dialog that answers target and counts itself.
    void Save()
    {
        frame.OnSaveAsVmdx([this] {
            ++asked;
            return target.path();
        });
    }

    CVmdFile Slot(int slot) const
    {
        CVmdFile file;
        EXPECT_TRUE(file.Read(target.path(), slot + 1));
        return file;
    }

    static std::vector<float> Channel(const CVmdFile& file, int c)
    {
        const std::span<const float> s = file.GetChannel(c);
        return {s.begin(), s.end()};
    }

    // The fixture's channel c of blow b as the reader gives it.
    static std::vector<float> SourceChannel(int b, int c)
    {
        std::vector<float> v(1024);
        for (int i = 0; i < 1024; ++i)
            v[static_cast<std::size_t>(i)] = c < 4 ? vmdfix::AccelSample(b, c, i) : vmdfix::StrainStored(b, c - 4) * 1000.0f;
        return v;
    }

    static std::vector<float> RecordChannel(float (*raw)(int, int), int k)
    {
        std::vector<float> v(1024);
        for (int i = 0; i < 1024; ++i)
            v[static_cast<std::size_t>(i)] = raw(k, i);
        return v;
    }

    writerfix::GlobalsGuard globals;
    RecordingMessageSink sink;
    FrameState frame;
    TempFile source{"source.VMD"};
    TempFile target{"saved.VMDX"};
    int asked = 0;
};

} // namespace

TEST(BlowValidityTest, MarksOnlyTheBlowsOfItsRecord)
{
    BlowValidity marks;
    marks.Reset(3);
    marks.SetMarkedInvalid(2, true);
    marks.SetMarkedInvalid(4, true);
    marks.SetMarkedInvalid(0, true);
    EXPECT_EQ(marks.GetBlowCount(), 3);
    EXPECT_FALSE(marks.IsMarkedInvalid(1));
    EXPECT_TRUE(marks.IsMarkedInvalid(2));
    EXPECT_FALSE(marks.IsMarkedInvalid(4));
    EXPECT_FALSE(marks.IsMarkedInvalid(0));
    EXPECT_FALSE(marks.IsMarkedInvalid(-1));
    marks.Reset(5);
    EXPECT_FALSE(marks.IsMarkedInvalid(2));
    marks.Reset(-1);
    EXPECT_EQ(marks.GetBlowCount(), 0);
}

TEST_F(VmdxSaveTest, CountValidBlowsLeavesOutTheMarkedBlows)
{
    EXPECT_EQ(frame.CountValidBlows(), 10);
    frame.SetHammerMarkedInvalid(3, true);
    frame.SetHammerMarkedInvalid(7, true);
    EXPECT_EQ(frame.CountValidBlows(), 8);
    frame.ResetHammerMarks(10);
    EXPECT_EQ(frame.CountValidBlows(), 10);
}

// The marked blows are left out and the others close up: blow 4 becomes
// the third blow record, and the file says 8 blows.
TEST_F(VmdxSaveTest, InvalidBlowsAreLeftOutAndTheOthersRenumbered)
{
    frame.SetHammerMarkedInvalid(3, true);
    frame.SetHammerMarkedInvalid(7, true);
    Save();

    EXPECT_EQ(asked, 1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "Save VMDX End: " + target.path() + "\nBlows 3, 7 are not in the file (deleted or marked invalid).");
    EXPECT_TRUE(frame.IsVmdxSaved());
    EXPECT_FALSE(frame.IsSaving());
    EXPECT_EQ(frame.GetVmdxPath(), target.path());
    EXPECT_EQ(std::filesystem::file_size(target.path()), 166u + 8u * kRecordBytes);

    const CVmdFile third = Slot(2);
    EXPECT_EQ(std::string(third.GetMagic().data()), "QTVPDA5FX");
    EXPECT_EQ(third.GetKind(), 3);
    EXPECT_EQ(third.GetTestInfo().blowCount, 8);
    EXPECT_EQ(third.GetTestInfo().sampleCount, 1024);
    EXPECT_EQ(third.GetTestInfo().testDate, writerfix::kTestDateSeconds);
    EXPECT_EQ(AnsiFieldText(third.GetTestInfo().projectName), "Harbour Pier");
    const VmdBlowHeader& h = third.GetBlowHeader();
    EXPECT_EQ(h.pileLength, 40.0f);
    EXPECT_EQ(AnsiFieldText(h.remark), "remark 4");
    EXPECT_EQ(h.density, 2004.0f);
    // Every written blow keeps the embedded length its record holds (no
    // length was entered for it) and takes the current sensitivities.
    EXPECT_EQ(h.embeddedLength, 21.0f);
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{3.1f, 3.2f, 3.3f, 3.4f}));
    EXPECT_EQ(h.strainSensitivity, (std::array<float, 4>{4.1f, 4.2f, 4.3f, 4.4f}));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Channel(third, c), SourceChannel(4, c)) << "channel " << c;

    const std::array<float, 8> pileLengths{21.0f, 20.0f, 40.0f, 50.0f, 60.0f, 80.0f, 90.0f, 100.0f};
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(Slot(slot).GetBlowHeader().pileLength, pileLengths[static_cast<std::size_t>(slot)]) << slot;
}

// The current blow takes the frame's values (the edited density in both
// density fields, so that it is the one read back), the replay factors of
// its channel choice, and the record's channels wherever they hold data.
TEST_F(VmdxSaveTest, TheCurrentBlowIsWrittenWithTheFrameValues)
{
    OpenRecord(vmdfix::Layout{.magic = "QTVPDA4", .blows = 10}, 5, {1, 1, 0, 0});
    frame.SetHammerMarkedInvalid(3, true);
    // The record's first strain channel holds no data.
    writerfix::LoadFrame(frame, 1024, 0xF, 0xE);
    CTestInfo info = frame.GetTestInfo();
    info.m_nBlowCount = 10;
    info.m_strPileId = "P-99";
    frame.SetTestInfo(info);
    TestParamBlock params = frame.GetTestParams();
    params.density = 2450.0f;
    frame.ApplyTestParams(params);
    CChannelSettings& settings = frame.GetChannelSettings();
    settings.SetBlowChannelPairs(4, 2, 3);
    settings.SetBlowPileLength(4, 22.5f);
    Save();

    const CVmdFile current = Slot(3);
    const VmdBlowHeader& h = current.GetBlowHeader();
    EXPECT_EQ(h.pileLength, 22.5f);
    EXPECT_EQ(h.testLength, 19.5f);
    EXPECT_EQ(h.embeddedLength, 22.0f);
    EXPECT_EQ(h.jc, 0.35f);
    EXPECT_EQ(h.area, 0.2f);
    EXPECT_EQ(h.secondDensity, 2450.0f);
    EXPECT_EQ(h.density, 2450.0f);
    EXPECT_EQ(h.overallWaveSpeed, 3800.0f);
    EXPECT_EQ(h.waveSpeed, 4000.0f);
    EXPECT_EQ(AnsiFieldText(h.pileId), "P-99");
    EXPECT_EQ(h.sectionShape, 0);
    EXPECT_EQ(h.sectionDims, (std::array<float, 4>{800.0f, 750.0f, 250.0f, 0.0f}));
    // Accelerometer choice 2: the second channel only; strain choice 3: the
    // third only.
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.0f, 0.92f, 0.0f, 0.0f}));
    EXPECT_EQ(h.strainReplay, (std::array<float, 4>{0.0f, 0.0f, 1.53f, 0.0f}));
    // Not a version-2 source: the codes are the program's.
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(AnsiFieldText(h.remark), "remark 5");
    EXPECT_EQ(h.sampleInterval, 50);

    EXPECT_EQ(Channel(current, 0), RecordChannel(AccelRaw, 0));
    EXPECT_EQ(Channel(current, 1), RecordChannel(AccelRaw, 1));
    EXPECT_EQ(Channel(current, 4), SourceChannel(5, 4));
    EXPECT_EQ(Channel(current, 5), RecordChannel(StrainRaw, 1));
    for (int c : {2, 3, 6, 7})
        EXPECT_EQ(Channel(current, c), SourceChannel(5, c)) << "channel " << c;

    // The other blows keep their own values.
    const CVmdFile otherFile = Slot(2);
    const VmdBlowHeader& other = otherFile.GetBlowHeader();
    EXPECT_EQ(other.pileLength, 40.0f);
    EXPECT_EQ(other.density, 2004.0f);
    EXPECT_EQ(other.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(AnsiFieldText(other.pileId), "");
}

TEST_F(VmdxSaveTest, SensorModeOnePlacesTheForcePairInTheSecondAccelerometerSlots)
{
    appSettings().m_nSensorMode = 1;
    OpenRecord(vmdfix::Layout{.blows = 2}, 2);
    frame.GetChannelSettings().SetBlowChannelPairs(1, 1, 2);
    Save();
    const CVmdFile current = Slot(1);
    const VmdBlowHeader& h = current.GetBlowHeader();
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.91f, 0.0f, 0.0f, 0.94f}));
    // The strain factors stay as read.
    EXPECT_EQ(h.strainReplay, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));
    // A version-2 source keeps its codes.
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(Channel(current, 2), RecordChannel(StrainRaw, 0));
    EXPECT_EQ(Channel(current, 3), RecordChannel(StrainRaw, 1));
    EXPECT_EQ(Channel(current, 4), SourceChannel(2, 4));
}

TEST_F(VmdxSaveTest, RecordsThatCannotBeSavedAreRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        int language;
        int kind;
        int blows;
        int invalid; // blows 1 to this one marked
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"nine of ten marked", 1, 3, 10, 9, "The hammer count is less than 2, it cannot be saved as a VMDX file!",
         "Information"},
        {"nine of ten marked, Chinese", 0, 3, 10, 9, "未标记的锤数小于2锤,无法进行保存操作！", "提示"},
        // The refusal names the file open and what the command takes.
        {"QTV, X01 or W01", 1, 0, 2, 0, " cannot be saved as a VMDX file: only the blows of a VMD record can.", "Error"},
        {"numbered text", 1, 1, 2, 0, " cannot be saved as a VMDX file: only the blows of a VMD record can.", "Error"},
        {"CASE result", 1, -2, 2, 0, " cannot be saved as a VMDX file: only the blows of a VMD record can.", "Error"},
        {"VMD kind -1", 1, -1, 2, 0, " cannot be saved as a VMDX file: only the blows of a VMD record can.", "Error"},
        {"VMD2 of Save As", 1, 4, 2, 0, " cannot be saved as a VMDX file: only the blows of a VMD record can.", "Error"},
        {"VMD2 of Save As, Chinese", 0, 4, 2, 0, " 无法保存为VMDX文件：只有VMD记录的锤击可以保存为VMDX文件。", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_UiLanguage = c.language;
        OpenRecord(vmdfix::Layout{.blows = c.blows}, 1);
        frame.SetRecordKind(c.kind);
        for (int b = 1; b <= c.invalid; ++b)
            frame.SetHammerMarkedInvalid(b, true);
        sink.clear();
        Save();
        ASSERT_EQ(sink.count(), 1u);
        const std::string text = c.text;
        const std::string expected =
            text.starts_with(" ") ? std::filesystem::path(source.path()).filename().string() + text : text;
        EXPECT_EQ(sink.messages()[0].text, expected);
        EXPECT_EQ(sink.messages()[0].caption, c.caption);
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(frame.IsVmdxSaved());
        EXPECT_FALSE(std::filesystem::exists(target.path()));
    }
}

// One blow is no whole record to thin out, but it is saved all the same.
TEST_F(VmdxSaveTest, AOneBlowRecordIsSaved)
{
    OpenRecord(vmdfix::Layout{.blows = 1}, 1);
    Save();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Save VMDX End: " + target.path());
    EXPECT_EQ(Slot(0).GetTestInfo().blowCount, 1);
}

// Every blow of a .VMDX file holds 1024 samples: a record of 2048 samples
// 200 µs apart, the slowest sampling an instrument records, would be kept
// 400 µs apart, which the file's reader refuses. Nothing is written, and
// the engineer is told why.
TEST_F(VmdxSaveTest, AnIntervalTheReaderRefusesIsNotWritten)
{
    OpenRecord(vmdfix::Layout{.samples = 2048, .blows = 1}, 1);
    ASSERT_TRUE(frame.GetBlowRecord().Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, 2048, 0.2f, 60.0f));
    Save();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "The VMDX file " + target.path()
                  + " cannot keep this blow: it would hold sample interval 400 µs (a measured blow has 1 to 200 µs) "
                    "for the 2048 samples kept as 1024, which its reader refuses. Nothing was written.");
    EXPECT_FALSE(std::filesystem::exists(target.path()));
    EXPECT_FALSE(frame.IsVmdxSaved());
}

// A 40-character Chinese project name (80 GBK bytes) went into the
// format's 20-byte field with only "Save VMDX End". The cut is listed
// first, naming what the file keeps, and the engineer asked: Cancel writes
// nothing, OK writes the file with the kept part.
TEST_F(VmdxSaveTest, ACutTextIsListedBeforeTheFileIsWritten)
{
    OpenRecord(vmdfix::Layout{.blows = 1}, 1);
    CTestInfo info = frame.GetTestInfo();
    std::string name;
    for (int i = 0; i < 40; ++i)
        name += "桥";
    info.m_strProjectName = name;
    frame.SetTestInfo(info);
    // Nine characters and the terminator fill the 20 bytes.
    const std::string kept = name.substr(0, 9 * std::string("桥").size());

    sink.pushAnswer(MsgBox::IDCANCEL);
    Save();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Project Name (only \"" + kept + "\" of \"" + name + "\")"),
              std::string::npos)
        << sink.messages()[0].text;
    EXPECT_FALSE(std::filesystem::exists(target.path()));
    EXPECT_FALSE(frame.IsVmdxSaved());

    sink.clear();
    sink.pushAnswer(MsgBox::IDOK);
    Save();
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[1].text, "Save VMDX End: " + target.path());
    CVmdFile file;
    ASSERT_TRUE(file.Read(target.path(), 1));
    EXPECT_EQ(MathOperation::AnsiToWide(file.GetTestInfo().projectName.data()), kept);
}

// Every blow of a .VMDX file holds 1024 samples: a record of 512 (a .VMD
// that keeps a short blow's own samples) is spread over them, each sample
// twice at half the interval. That is listed before anything is written.
TEST_F(VmdxSaveTest, AShortRecordsSpreadingIsListedFirst)
{
    OpenRecord(vmdfix::Layout{.samples = 512, .blows = 1}, 1);
    writerfix::LoadFrame(frame, 512);
    sink.pushAnswer(MsgBox::IDCANCEL);
    Save();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Samples (each of the 512 samples stored 2 times)"), std::string::npos)
        << sink.messages()[0].text;
    EXPECT_FALSE(std::filesystem::exists(target.path()));
}

TEST_F(VmdxSaveTest, CancellingTheDialogChangesNothing)
{
    frame.OnSaveAsVmdx([] { return std::string(); });
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_FALSE(frame.IsVmdxSaved());
    EXPECT_TRUE(frame.GetVmdxPath().empty());
    EXPECT_FALSE(std::filesystem::exists(target.path()));
}

// A later save of the same record asks for no path and rewrites the header
// and the current blow only: the other blows keep what the first save put
// there, and nothing changed gives the same file again.
TEST_F(VmdxSaveTest, ALaterSaveRewritesTheHeaderAndTheCurrentBlowOnly)
{
    OpenRecord(vmdfix::Layout{.blows = 10}, 4);
    frame.SetHammerMarkedInvalid(3, true);
    Save();
    const std::vector<std::uint8_t> first = vmdfix::ReadFile(target.path());
    Save();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(vmdfix::ReadFile(target.path()), first);

    CChannelSettings& settings = frame.GetChannelSettings();
    settings.SetBlowPileLength(3, 23.0f);
    settings.SetBlowEmbeddedLength(3, 12.0f);
    CTestInfo info = frame.GetTestInfo();
    info.m_strProjectName = "New Pier";
    frame.SetTestInfo(info);
    Save();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(sink.count(), 3u);
    EXPECT_EQ(sink.messages().back().text, "Save VMDX End: " + target.path() + "\nBlow 3 is not in the file (deleted or marked invalid)."
                  + "\nThe embedded length of blow 4 was changed.");

    const std::vector<std::uint8_t> second = vmdfix::ReadFile(target.path());
    ASSERT_EQ(second.size(), first.size());
    // Blow 4 is the third slot; the bytes that differ lie in the test
    // information and in that blow's header.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i])
            continue;
        const bool inInfo = i >= 50 && i < 166;
        const bool inCurrentHeader = i >= SlotStart(2) && i < SlotStart(2) + 284;
        EXPECT_TRUE(inInfo || inCurrentHeader) << "byte " << i;
    }
    EXPECT_EQ(AnsiFieldText(Slot(0).GetTestInfo().projectName), "New Pier");
    EXPECT_EQ(Slot(2).GetBlowHeader().pileLength, 23.0f);
    EXPECT_EQ(Slot(2).GetBlowHeader().embeddedLength, 12.0f);
    EXPECT_EQ(Slot(3).GetBlowHeader().embeddedLength, 22.0f);

    // The current blow marked invalid since: refused.
    frame.SetHammerMarkedInvalid(4, true);
    Save();
    EXPECT_EQ(sink.messages().back().text,
              "The current hammer is marked invalid, it cannot be saved as a VMDX file!");
    g_UiLanguage = 0;
    Save();
    EXPECT_EQ(sink.messages().back().text, "当前锤被标记为无效数据,无法进行保存操作！");
    EXPECT_EQ(vmdfix::ReadFile(target.path()), second);
}

// Marks changed between two saves: the file written first no longer holds
// the valid blows in their slots, so the later save writes it whole.
TEST_F(VmdxSaveTest, ALaterSaveAfterTheMarksChangedWritesTheWholeFile)
{
    OpenRecord(vmdfix::Layout{.blows = 10}, 5);
    frame.SetHammerMarkedInvalid(3, true);
    frame.SetHammerMarkedInvalid(7, true);
    Save();
    frame.SetHammerMarkedInvalid(7, false);
    frame.SetHammerMarkedInvalid(2, true);
    frame.SetHammerMarkedInvalid(9, true);
    Save();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::filesystem::file_size(target.path()), 166u + 7u * kRecordBytes);
    const std::array<float, 7> pileLengths{10.0f, 40.0f, 21.0f, 60.0f, 70.0f, 80.0f, 100.0f};
    for (int slot = 0; slot < 7; ++slot) {
        const CVmdFile file = Slot(slot);
        EXPECT_EQ(file.GetTestInfo().blowCount, 7);
        EXPECT_EQ(file.GetBlowHeader().pileLength, pileLengths[static_cast<std::size_t>(slot)]) << slot;
    }
    EXPECT_EQ(Channel(Slot(4), 0), SourceChannel(7, 0));
}

// A file changed behind the program's back is not patched blindly either.
TEST_F(VmdxSaveTest, ALaterSaveRewritesAFileThatNoLongerMatches)
{
    OpenRecord(vmdfix::Layout{.blows = 4}, 2);
    Save();
    vmdfix::WriteFile(target.path(), {1, 2, 3});
    Save();
    EXPECT_EQ(std::filesystem::file_size(target.path()), 166u + 4u * kRecordBytes);
    EXPECT_EQ(Slot(3).GetBlowHeader().pileLength, 40.0f);
}

TEST_F(VmdxSaveTest, PileDrivingRowsReachTheEmbeddedLengthOfEveryWrittenBlow)
{
    frame.SetFunctionMode(FrameState::ModePileDriving);
    const FrameState::EmbeddedLengthRow rows[] = {
        {2, 5.5f}, {1, 4.5f}, {2, 6.0f}, {3000, 9.0f}, {0, 1.0f}, {10, 12.25f},
    };
    frame.OnSaveAsVmdx([this] { return target.path(); }, rows);
    EXPECT_EQ(Slot(0).GetBlowHeader().embeddedLength, 4.5f);
    // Of two rows of a blow the later one counts.
    EXPECT_EQ(Slot(1).GetBlowHeader().embeddedLength, 6.0f);
    EXPECT_EQ(Slot(2).GetBlowHeader().embeddedLength, 20.0f);
    EXPECT_EQ(Slot(9).GetBlowHeader().embeddedLength, 12.25f);
    EXPECT_EQ(frame.GetChannelSettings().GetBlowEmbeddedLength(1999), 18.0f);
    // The engineer learns which blows left the length their record held.
    EXPECT_EQ(sink.messages().back().text, "Save VMDX End: " + target.path() + "\nThe embedded length of blows 1-2, 10 was changed.");
    // A later save rewrites the current blow only, and names it alone.
    g_UiLanguage = 0;
    frame.OnSaveAsVmdx([this] { return target.path(); }, rows);
    EXPECT_EQ(sink.messages().back().text, "保存VMDX文件完成：" + target.path() + "\n第1锤的入土桩长已更改。");
}

// A later save wrote the current blow only, so a row that moved another
// blow (a hammer count after the first save) never reached the file: such
// a save writes every blow, and a step given with the rows is kept with
// them.
TEST_F(VmdxSaveTest, ALaterSaveWritesEveryBlowARowMoved)
{
    frame.SetFunctionMode(FrameState::ModePileDriving);
    std::vector<FrameState::EmbeddedLengthRow> rows = {{1, 4.5f}, {10, 12.25f}};
    frame.OnSaveAsVmdx([this] { return target.path(); }, rows, 0.25f);
    EXPECT_EQ(Slot(0).GetDrivingStep(), 0.25f);
    rows[1].embeddedLength = 13.0f;
    frame.OnSaveAsVmdx([this] { return target.path(); }, rows, 0.5f);
    EXPECT_EQ(Slot(0).GetBlowHeader().embeddedLength, 4.5f);
    EXPECT_EQ(Slot(9).GetBlowHeader().embeddedLength, 13.0f);
    EXPECT_EQ(Slot(0).GetDrivingStep(), 0.5f);
    EXPECT_EQ(sink.messages().back().text,
              "Save VMDX End: " + target.path() + "\nThe embedded length of blows 1, 10 was changed.");
    // Saved from another mode, the record keeps the step it carries.
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    frame.OnSaveAsVmdx([this] { return target.path(); });
    EXPECT_EQ(Slot(0).GetDrivingStep(), 0.5f);
}

// Outside pile driving the monitor's rows are not consulted.
TEST_F(VmdxSaveTest, RowsAreIgnoredOutsidePileDriving)
{
    const FrameState::EmbeddedLengthRow rows[] = {{1, 4.5f}};
    frame.OnSaveAsVmdx([this] { return target.path(); }, rows);
    EXPECT_EQ(Slot(0).GetBlowHeader().embeddedLength, 18.0f);
}

// A source of fewer than 1024 samples is never read past its end: each
// sample is taken twice, and the interval halves to keep the time axis.
TEST_F(VmdxSaveTest, ASourceOf512SamplesIsResampledTo1024)
{
    OpenRecord(vmdfix::Layout{.samples = 512, .blows = 3}, 1);
    Save();
    const CVmdFile second = Slot(1);
    EXPECT_EQ(second.GetTestInfo().sampleCount, 1024);
    EXPECT_EQ(second.GetBlowHeader().sampleInterval, 25);
    const std::span<const float> ch = second.GetChannel(0);
    ASSERT_EQ(ch.size(), 1024u);
    for (int i : {0, 1, 2, 3, 1022, 1023})
        EXPECT_EQ(ch[static_cast<std::size_t>(i)], vmdfix::AccelSample(2, 0, i / 2)) << i;
}

TEST_F(VmdxSaveTest, AFailedSaveIsReportedAndLeavesTheFrameUnsaved)
{
    struct Case {
        const char* name;
        std::string target;
        std::string text;
    };
    const std::string missing = ::testing::TempDir() + "tarvex_no_such_folder/x.VMDX";
    const Case cases[] = {
        {"target folder missing", missing,
         "Cannot write " + missing + ": the folder " + std::filesystem::path(missing).parent_path().string()
             + " does not exist."},
        // Its blows are still being read while the .VMDX is written.
        {"target is the record's own file", source.path(),
         "Cannot save " + source.path() + ": it is the record open, whose blows are read from it."},
    };
    const std::vector<std::uint8_t> sourceBytes = vmdfix::ReadFile(source.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        frame.OnSaveAsVmdx([&] { return c.target; });
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_EQ(sink.messages()[0].caption, "Tarvex");
        EXPECT_FALSE(frame.IsVmdxSaved());
        EXPECT_FALSE(frame.IsSaving());
    }
    EXPECT_EQ(vmdfix::ReadFile(source.path()), sourceBytes);

    // The record's file gone: the reader's message.
    std::filesystem::remove(source.path());
    sink.clear();
    Save();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, ".VMD File Error");
    EXPECT_FALSE(std::filesystem::exists(target.path()));
}
