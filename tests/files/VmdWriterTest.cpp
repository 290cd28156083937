// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CVmdFile.h"
#include "MessageSink.h"
#include "VmdFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using vmdfix::TempFile;
using writerfix::AccelRaw;
using writerfix::StrainRaw;

namespace {

class VmdWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings().m_nSensorMode = 0;
        appSettings().m_nFileType = 0;
    }

    // The file as the program's reader sees it.
    static CVmdFile ReadBack(const std::string& path)
    {
        CVmdFile file;
        EXPECT_TRUE(file.Read(path, 1));
        return file;
    }

    static std::vector<float> Channel(const CVmdFile& file, int c)
    {
        const std::span<const float> s = file.GetChannel(c);
        return {s.begin(), s.end()};
    }

    // count samples of raw(k, index(i)).
    template <typename Raw, typename Index>
    static std::vector<float> Expected(Raw raw, int k, int count, Index index)
    {
        std::vector<float> v(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            v[static_cast<std::size_t>(i)] = raw(k, index(i));
        return v;
    }

    // An accelerometer channel kept at every second sample of a blow twice
    // as long: the acceleration over the two samples each kept one stands
    // for (the sample before it and itself), so that the velocity at every
    // kept sample is the blow's; sample 0 stands for itself over half the
    // kept interval.
    static std::vector<float> PairMeans(float (*raw)(int, int), int k, int count)
    {
        std::vector<float> v(static_cast<std::size_t>(count));
        v[0] = raw(k, 0) / 2.0f;
        for (int i = 1; i < count; ++i)
            v[static_cast<std::size_t>(i)] = (raw(k, 2 * i - 1) + raw(k, 2 * i)) / 2.0f;
        return v;
    }

    static std::vector<float> Same(float (*raw)(int, int), int k, int count)
    {
        return Expected(raw, k, count, [](int i) { return i; });
    }

    writerfix::GlobalsGuard globals;
    FrameState frame;
};

} // namespace

// The whole path from the frame to the file: every field the reader takes,
// at the offset where the reader looks for it.
TEST_F(VmdWriterTest, ANewVmdFileReadsBackWithTheFrameValues)
{
    writerfix::LoadFrame(frame, 1024);
    // The blow shown is the file's only blow, whichever it was in its record.
    frame.SetCurrentBlow(5);
    TempFile out("new.VMD");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 0, 1, 0, 1, 3));

    EXPECT_EQ(std::filesystem::file_size(out.path()), 33218u);
    const CVmdFile file = ReadBack(out.path());
    EXPECT_EQ(std::string(file.GetMagic().data()), "QTVPDA5");
    EXPECT_EQ(file.GetKind(), 3);
    const VmdTestInfo& info = file.GetTestInfo();
    EXPECT_EQ(AnsiFieldText(info.projectName), "Harbour Pier");
    EXPECT_EQ(AnsiFieldText(info.testCompany), "Velmaris Lab");
    EXPECT_EQ(AnsiFieldText(info.operatorName), "Chen");
    EXPECT_EQ(AnsiFieldText(info.instrumentModel), "QTV-M5");
    EXPECT_EQ(info.sampleCount, 1024);
    EXPECT_EQ(info.blowCount, 1);
    EXPECT_EQ(info.testDate, writerfix::kTestDateSeconds);
    EXPECT_EQ(info.constructionDate, writerfix::kConstructionDateSeconds);

    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(h.pileLength, 20.0f);
    EXPECT_EQ(h.testLength, 19.0f);
    EXPECT_EQ(h.embeddedLength, 18.0f);
    EXPECT_EQ(h.secondArea, 0.2f);
    EXPECT_EQ(h.area, 0.2f);
    EXPECT_EQ(h.thirdArea, 0.2f);
    EXPECT_EQ(h.secondDensity, 2400.0f);
    EXPECT_EQ(h.density, 2400.0f);
    EXPECT_EQ(h.waveSpeed, 4000.0f);
    EXPECT_EQ(h.overallWaveSpeed, 3800.0f);
    EXPECT_EQ(AnsiFieldText(h.pileId), "P-07");
    EXPECT_EQ(h.jc, 0.4f);
    EXPECT_EQ(h.dropHeight, 1.5f);
    EXPECT_EQ(h.hammerWeight, 60.0f);
    EXPECT_EQ(h.testTime, writerfix::kTestTime);
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{1.1f, 1.2f, 1.3f, 1.4f}));
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.9f, 0.8f, 0.7f, 0.6f}));
    EXPECT_EQ(h.strainSensitivity, (std::array<float, 4>{2.1f, 2.2f, 2.3f, 2.4f}));
    EXPECT_EQ(h.strainReplay, (std::array<float, 4>{1.5f, 1.6f, 1.7f, 1.8f}));
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(h.sampleInterval, 50);
    // The magic makes it a version-2 file, so the reader takes the section.
    EXPECT_TRUE(file.IsVersion2());
    EXPECT_EQ(file.GetSectionShape(), 0);
    EXPECT_EQ(file.GetSectionDims(), (std::array<float, 4>{800.0f, 750.0f, 250.0f, 0.0f}));

    EXPECT_EQ(Channel(file, 0), Same(AccelRaw, 0, 1024));
    EXPECT_EQ(Channel(file, 1), Same(AccelRaw, 1, 1024));
    EXPECT_EQ(Channel(file, 4), Same(StrainRaw, 0, 1024));
    EXPECT_EQ(Channel(file, 5), Same(StrainRaw, 1, 1024));
    const std::vector<float> zeros(1024, 0.0f);
    for (int c : {2, 3, 6, 7})
        EXPECT_EQ(Channel(file, c), zeros) << "channel " << c;
}

// Strain is stored in thousandths: 250 on the record is 0.25 in the file.
TEST_F(VmdWriterTest, StrainIsStoredInThousandths)
{
    writerfix::LoadFrame(frame, 1024);
    TempFile out("thousandths.VMD");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 0, 1, 0, 1, 3));
    const vmdfix::Image img{vmdfix::ReadFile(out.path())};
    const std::size_t channel4 = 166 + 284 + 4u * 1024u * 4u;
    EXPECT_EQ(StrainRaw(0, 0), 250.0f);
    EXPECT_EQ(img.GetF32(channel4), 0.25f);
}

// Save As hands the chosen channels over by index: strain channels 3 and 4
// must take the places of e1 and e2, samples and factors together.
TEST_F(VmdWriterTest, ChosenStrainChannelsThreeAndFourLandInTheFirstStrainSlots)
{
    writerfix::LoadFrame(frame, 1024);
    TempFile out("e34.VMD");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 2, 3, 1, 0, 3));
    const CVmdFile file = ReadBack(out.path());
    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(Channel(file, 4), Same(StrainRaw, 2, 1024));
    EXPECT_EQ(Channel(file, 5), Same(StrainRaw, 3, 1024));
    EXPECT_EQ(h.strainSensitivity, (std::array<float, 4>{2.3f, 2.4f, 2.3f, 2.4f}));
    EXPECT_EQ(h.strainReplay, (std::array<float, 4>{1.7f, 1.8f, 1.7f, 1.8f}));
    // Accelerometers 2 and 1, swapped, in slots 1 and 2.
    EXPECT_EQ(Channel(file, 0), Same(AccelRaw, 1, 1024));
    EXPECT_EQ(Channel(file, 1), Same(AccelRaw, 0, 1024));
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{1.2f, 1.1f, 1.3f, 1.4f}));
}

// Kind 4 is what makes the reader take the record as the a-a arrangement
// (sensor mode 1), whatever arrangement it was written from.
TEST_F(VmdWriterTest, AVmd2FileWrittenInSensorModeZeroIsMarkedForTheAaArrangement)
{
    writerfix::LoadFrame(frame, 1024);
    TempFile out("mode0.VMD2");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 0, 1, 0, 1, 4));
    const CVmdFile file = ReadBack(out.path());
    EXPECT_EQ(file.GetKind(), 4);
    EXPECT_EQ(std::string(file.GetMagic().data()), "QTVPDA5");
    // Written in mode 0: the force stays in the strain slots.
    EXPECT_EQ(file.GetBlowHeader().channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(Channel(file, 4), Same(StrainRaw, 0, 1024));
}

// In the a-a arrangement the force channels are the second accelerometer
// pair: they go to channels 3 and 4 unscaled, with the factors of the
// accelerometer the strain choice points at.
TEST_F(VmdWriterTest, SensorModeOnePutsTheForcePairIntoTheSecondAccelerometerSlots)
{
    appSettings().m_nSensorMode = 1;
    writerfix::LoadFrame(frame, 1024);
    TempFile out("aa.VMD2");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 1, 0, 0, 1, 4));
    const CVmdFile file = ReadBack(out.path());
    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(Channel(file, 2), Same(StrainRaw, 1, 1024));
    EXPECT_EQ(Channel(file, 3), Same(StrainRaw, 0, 1024));
    EXPECT_EQ(Channel(file, 4), std::vector<float>(1024, 0.0f));
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{1.1f, 1.2f, 1.4f, 1.3f}));
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.9f, 0.8f, 0.6f, 0.7f}));
}

// The Save As list can offer strain channels 3 and 4 in the a-a arrangement
// too; their "second accelerometer" would lie beyond the four channels.
TEST_F(VmdWriterTest, AStrainChoiceWithoutASecondAccelerometerGivesZeroFactors)
{
    appSettings().m_nSensorMode = 1;
    writerfix::LoadFrame(frame, 1024);
    TempFile out("aa34.VMD2");
    ASSERT_TRUE(frame.SaveVmdFile(out.path(), 2, 3, 0, 1, 4));
    const CVmdFile file = ReadBack(out.path());
    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{1.1f, 1.2f, 0.0f, 0.0f}));
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.9f, 0.8f, 0.0f, 0.0f}));
}

// A record of up to 1024 samples keeps its own samples at its own interval
// (700 samples were spread over 1024 at 34 us, each sample of 512 stored
// twice, which moved t0 and BETA); a longer one is resampled to 1024 and
// the interval scaled so that the time axis stays. The strain is picked; an
// accelerometer of a longer record keeps the acceleration over the samples
// each kept one stands for (PairMeans).
TEST_F(VmdWriterTest, AVmdFileHoldsAShortBlowAsItIsAndALongOneAs1024Samples)
{
    struct Case {
        int count;
        int stored;
        std::int32_t interval; // us, worked by hand from 50 us
        // Source samples of outputs 0, 1, 2, 511 and the last.
        std::array<int, 5> sources;
    };
    const Case cases[] = {
        {1024, 1024, 50, {0, 1, 2, 511, 1023}},
        {2048, 1024, 100, {0, 2, 4, 1022, 2046}},
        {700, 700, 50, {0, 1, 2, 511, 699}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FrameState state;
        writerfix::LoadFrame(state, c.count);
        TempFile out("count.VMD");
        ASSERT_TRUE(state.SaveVmdFile(out.path(), 0, 1, 0, 1, 3));
        // 166 bytes of head and test information, 284 of blow header, eight
        // channels of 4-byte samples.
        EXPECT_EQ(std::filesystem::file_size(out.path()), 166u + 284u + 32u * static_cast<unsigned>(c.stored));
        const CVmdFile file = ReadBack(out.path());
        EXPECT_EQ(file.GetTestInfo().sampleCount, c.stored);
        EXPECT_EQ(file.GetBlowHeader().sampleInterval, c.interval);
        const std::array<int, 5> outputs{0, 1, 2, 511, c.stored - 1};
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const auto i = static_cast<std::size_t>(outputs[k]);
            const float accel = c.count <= 1024 ? AccelRaw(0, c.sources[k])
                                                : PairMeans(AccelRaw, 0, 1024)[i];
            EXPECT_EQ(file.GetChannel(0)[i], accel) << "output " << i;
            EXPECT_EQ(file.GetChannel(5)[i], StrainRaw(1, c.sources[k])) << "output " << i;
        }
    }
}

TEST_F(VmdWriterTest, ARecordWithoutSamplesIsRefusedWithAMessage)
{
    RecordingMessageSink sink;
    TempFile vmd("empty.VMD");
    TempFile vmd3("empty.VMD3");
    EXPECT_FALSE(frame.SaveVmdFile(vmd.path(), 0, 1, 0, 1, 3));
    EXPECT_FALSE(frame.SaveVmd3File(vmd3.path(), 0, 1, 0, 1, 3));
    EXPECT_FALSE(std::filesystem::exists(vmd.path()));
    EXPECT_FALSE(std::filesystem::exists(vmd3.path()));
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[0].text, "The current hammer has no data, it cannot be saved!");
    g_UiLanguage = 0;
    EXPECT_FALSE(frame.SaveVmdFile(vmd.path(), 0, 1, 0, 1, 3));
    EXPECT_EQ(sink.messages().back().text, "当前锤没有数据,无法进行保存操作！");
}

// A failed save says so and leaves what was there: a missing folder, a
// target that is a folder, and a good file whose temporary cannot be made
// (its name would be too long) all keep their previous state.
TEST_F(VmdWriterTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    writerfix::LoadFrame(frame, 1024);
    RecordingMessageSink sink;
    const std::filesystem::path dir = ::testing::TempDir() + "tarvex_vmdw_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "target.VMD");
    const std::string longName = (dir / (std::string(250, 'p') + ".VMD")).string();
    const std::vector<std::uint8_t> good{1, 2, 3, 4};
    vmdfix::WriteFile(longName, good);

    struct Case {
        std::string target;
        std::string text;
    };
    const std::string missing = (dir / "missing" / "x.VMD").string();
    const std::string folder = (dir / "target.VMD").string();
    const Case cases[] = {
        {missing, "Cannot write " + missing + ": the folder " + std::filesystem::path(missing).parent_path().string()
                     + " does not exist."},
        {folder, folder + " is a folder, not a file."},
        {longName, longName + " contains an incorrect path."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.substr(0, 80));
        sink.clear();
        EXPECT_FALSE(frame.SaveVmdFile(c.target, 0, 1, 0, 1, 3));
        EXPECT_FALSE(frame.SaveVmd3File(c.target, 0, 1, 0, 1, 3));
        ASSERT_EQ(sink.count(), 2u);
        for (const RecordingMessageSink::Message& m : sink.messages()) {
            EXPECT_EQ(m.text, c.text);
            EXPECT_EQ(m.caption, "Tarvex");
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target.VMD"));
    EXPECT_EQ(vmdfix::ReadFile(longName), good);
    // No temporary is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(250, 'p') + ".VMD", "target.VMD"}));
    std::filesystem::remove_all(dir);
}

// Without a file of its own to take them from, the fields the program does
// not use get the defaults the instruments expect, and the dates and test
// time carry the format's 8-hour offset.
TEST_F(VmdWriterTest, AVmd3FileWithoutASourceCarriesTheDefaults)
{
    appSettings().m_nFileType = 1; // a QTV record
    writerfix::LoadFrame(frame, 1024);
    TempFile out("defaults.VMD3");
    ASSERT_TRUE(frame.SaveVmd3File(out.path(), 0, 1, 0, 1, 4));
    EXPECT_EQ(std::filesystem::file_size(out.path()), 33218u);
    const CVmdFile file = ReadBack(out.path());
    EXPECT_EQ(std::string(file.GetMagic().data()), "QTVPDA5FX");
    EXPECT_EQ(file.GetKind(), 3);
    EXPECT_EQ(file.GetTestInfo().blowCount, 1);
    EXPECT_EQ(file.GetTestInfo().testDate, writerfix::kTestDateSeconds + 28800);
    EXPECT_EQ(file.GetTestInfo().constructionDate, writerfix::kConstructionDateSeconds + 28800);
    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(h.testTime, writerfix::kTestTime + 28800);
    EXPECT_EQ(h.reserved60, 500);
    EXPECT_EQ(h.reserved232, (std::array<std::int32_t, 4>{12000, 0, 12000, 0}));
    EXPECT_EQ(std::string(h.remark.data(), h.remark.size()), std::string(20, ' '));
    EXPECT_EQ(std::string(h.pileId.data(), h.pileId.size()), std::string("P-07") + '\0' + std::string(15, ' '));
    EXPECT_EQ(h.reserved56, 0.25f);
    EXPECT_EQ(h.reserved64, 2.0f);
    // The drop height is the engineer's, not a default: the energy is read
    // back from it.
    EXPECT_EQ(h.dropHeight, 1.5f);
    EXPECT_EQ(h.reserved80, 1.0f);
    EXPECT_EQ(h.reserved84, 2.0f);
    EXPECT_EQ(h.reserved88, 60);
    EXPECT_EQ(h.secondArea, 0.2f);
    EXPECT_EQ(h.hammerWeight, 60.0f);
    EXPECT_EQ(h.accelSensitivity, (std::array<float, 4>{1.1f, 1.2f, 3.0f, 3.0f}));
    EXPECT_EQ(h.accelReplay, (std::array<float, 4>{0.9f, 0.8f, 1.0f, 1.0f}));
    EXPECT_EQ(h.accelFlags, (std::array<std::int32_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(h.strainSensitivity, (std::array<float, 4>{2.1f, 2.2f, 7.1f, 7.1f}));
    EXPECT_EQ(h.strainReplay, (std::array<float, 4>{1.5f, 1.6f, 1.0f, 1.0f}));
    EXPECT_EQ(h.strainFlags, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(file.GetSectionDims(), (std::array<float, 4>{800.0f, 750.0f, 250.0f, 0.0f}));
    EXPECT_EQ(h.sampleInterval, 50);
    EXPECT_EQ(Channel(file, 0), Same(AccelRaw, 0, 1024));
    EXPECT_EQ(Channel(file, 4), Same(StrainRaw, 0, 1024));
}

// A blow of a VMD-family record keeps its own test time; only the dates
// carry the offset.
TEST_F(VmdWriterTest, AVmd3FileOfAVmdRecordShiftsOnlyTheDates)
{
    writerfix::LoadFrame(frame, 1024);
    frame.SetFilePath("/nonexistent/record.VMD");
    TempFile out("vmdfamily.VMD3");
    ASSERT_TRUE(frame.SaveVmd3File(out.path(), 0, 1, 0, 1, 3));
    const CVmdFile file = ReadBack(out.path());
    EXPECT_EQ(file.GetTestInfo().testDate, writerfix::kTestDateSeconds + 28800);
    EXPECT_EQ(file.GetBlowHeader().testTime, writerfix::kTestTime);
    // The file is gone, so the defaults serve.
    EXPECT_EQ(file.GetBlowHeader().reserved60, 500);
}

// With the record's own file at hand the unused fields come from its
// current blow, and its sample count sets the file's: 512 samples take
// every second sample of the record at twice the interval.
TEST_F(VmdWriterTest, AVmd3FileKeepsTheUnusedFieldsAndTheCountOfItsSource)
{
    vmdfix::Layout layout;
    layout.blows = 3;
    layout.samples = 512;
    vmdfix::Image img = vmdfix::MakeImage(layout);
    const std::size_t blow2 = vmdfix::BlowStart(layout, 2);
    img.PutI32(blow2 + 60, 777);
    img.PutBytes(blow2 + 96, "remark2");
    img.PutF32(blow2 + 8, 0.5f);
    img.PutF32(blow2 + 72, 2.5f);
    img.PutI32(blow2 + 232, 4321);
    TempFile source("source.VMD");
    vmdfix::WriteFile(source.path(), img.bytes);

    appSettings().m_nSensorMode = 1;
    writerfix::LoadFrame(frame, 1024);
    frame.SetFilePath(source.path());
    frame.SetCurrentBlow(2);
    TempFile out("kept.VMD3");
    ASSERT_TRUE(frame.SaveVmd3File(out.path(), 0, 1, 0, 1, 3));
    EXPECT_EQ(std::filesystem::file_size(out.path()), 166u + 284u + 32u * 512u);
    const CVmdFile file = ReadBack(out.path());
    const VmdBlowHeader& h = file.GetBlowHeader();
    EXPECT_EQ(file.GetTestInfo().sampleCount, 512);
    EXPECT_EQ(h.sampleInterval, 100);
    EXPECT_EQ(h.reserved60, 777);
    EXPECT_EQ(AnsiFieldText(h.remark), "remark2");
    EXPECT_EQ(h.secondArea, 0.5f);
    // The drop height is a value the engineer sets: the parameters' wins.
    EXPECT_EQ(h.dropHeight, 1.5f);
    EXPECT_EQ(h.reserved232[0], 4321);
    EXPECT_EQ(h.pileLength, 20.0f);
    // A source in the a-a arrangement keeps its codes.
    EXPECT_EQ(h.channelCodes, (std::array<std::int32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(h.strainSensitivity, (std::array<float, 4>{7.1f, 7.1f, 7.1f, 7.1f}));
    EXPECT_EQ(Channel(file, 2), Expected(StrainRaw, 0, 512, [](int i) { return 2 * i; }));
    EXPECT_EQ(Channel(file, 0), PairMeans(AccelRaw, 0, 512));
}

TEST_F(VmdWriterTest, A2048SampleRecordKeepsEverySampleInVmd3AndEverySecondInVmd)
{
    appSettings().m_nFileType = 1;
    writerfix::LoadFrame(frame, 2048);
    TempFile vmd3("long.VMD3");
    TempFile vmd("long.VMD");
    ASSERT_TRUE(frame.SaveVmd3File(vmd3.path(), 0, 1, 0, 1, 3));
    ASSERT_TRUE(frame.SaveVmdFile(vmd.path(), 0, 1, 0, 1, 3));

    EXPECT_EQ(std::filesystem::file_size(vmd3.path()), 166u + 284u + 32u * 2048u);
    const CVmdFile full = ReadBack(vmd3.path());
    EXPECT_EQ(full.GetTestInfo().sampleCount, 2048);
    EXPECT_EQ(full.GetBlowHeader().sampleInterval, 50);
    EXPECT_EQ(Channel(full, 1), Same(AccelRaw, 1, 2048));
    EXPECT_EQ(Channel(full, 4), Same(StrainRaw, 0, 2048));

    const CVmdFile half = ReadBack(vmd.path());
    EXPECT_EQ(half.GetBlowHeader().sampleInterval, 100);
    EXPECT_EQ(Channel(half, 1), PairMeans(AccelRaw, 1, 1024));
    EXPECT_EQ(Channel(half, 5), Expected(StrainRaw, 1, 1024, [](int i) { return 2 * i; }));
}

// Write, load the file as the current blow, write again: the same bytes.
// Catches any field or channel that does not survive its own reader.
TEST_F(VmdWriterTest, AVmdFileLoadedAndWrittenAgainIsTheSameFile)
{
    // Factors that are powers of two keep the record's scaling exact.
    TestParamBlock params = writerfix::Params();
    params.accelSensitivity = {2.0f, 4.0f, 0.5f, 1.0f};
    params.accelReplay = {0.5f, 2.0f, 1.0f, 4.0f};
    params.strainSensitivity = {8.0f, 0.25f, 1.0f, 2.0f};
    params.strainReplay = {2.0f, 0.5f, 1.0f, 1.0f};
    writerfix::LoadFrame(frame, 1024);
    frame.ApplyTestParams(params);
    TempFile first("first.VMD");
    ASSERT_TRUE(frame.SaveVmdFile(first.path(), 0, 1, 0, 1, 3));

    CVmdFile file = ReadBack(first.path());
    FrameState again;
    again.SetCurrentBlow(1);
    // What the reader does with a kind-3 record before it loads the blow.
    again.NormaliseVmdChannelCodes(file);
    again.LoadVmdBlow(file, true);
    again.SetFunctionMode(FrameState::ModeOriginalWaves);
    again.SetTestInfo(frame.GetTestInfo());
    again.ApplyTestParams(frame.GetTestParams());
    TempFile second("second.VMD");
    ASSERT_TRUE(again.SaveVmdFile(second.path(), 0, 1, 0, 1, 3));
    EXPECT_EQ(vmdfix::ReadFile(second.path()), vmdfix::ReadFile(first.path()));
}

// A .VMD3 file written from the record's own .VMD3 is that file again.
TEST_F(VmdWriterTest, AVmd3FileWrittenFromItselfIsTheSameFile)
{
    writerfix::LoadFrame(frame, 1024);
    TempFile first("first.VMD3");
    ASSERT_TRUE(frame.SaveVmd3File(first.path(), 0, 1, 0, 1, 3));
    frame.SetFilePath(first.path());
    frame.SetCurrentBlow(1);
    TempFile second("second.VMD3");
    ASSERT_TRUE(frame.SaveVmd3File(second.path(), 0, 1, 0, 1, 3));
    EXPECT_EQ(vmdfix::ReadFile(second.path()), vmdfix::ReadFile(first.path()));
}
