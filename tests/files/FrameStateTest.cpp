// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "FrameObserver.h"
#include "RecordingObserver.h"
#include "MessageSink.h"
#include "VmdFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Restores the program-wide settings the state reads and writes.
class GlobalsGuard {
public:
    // Captures the language and sensor mode before SetUp changes them. The fixture declares this
    // member first, so it is built before the frame and observer. It is also destroyed after them,
    // so the frame's destructor still sees the test's settings.
    GlobalsGuard() : m_language(g_UiLanguage), m_sensorMode(appSettings().m_nSensorMode) {}
    // Writes both captured values back, so a test that switches the language or sensor mode does
    // not leak that choice into later tests.
    ~GlobalsGuard()
    {
        g_UiLanguage = m_language;
        appSettings().m_nSensorMode = m_sensorMode;
    }

private:
    // Value of g_UiLanguage when the guard was built.
    int m_language;
    // Value of appSettings().m_nSensorMode when the guard was built.
    int m_sensorMode;
};

// Each test gets a fresh FrameState wired to a RecordingObserver, with language 1 and sensor mode
// 0. Expected event lists are therefore counted from an empty log.
class FrameStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Language 1 gives the first banner the title test expects; that test later switches to 0
        // for the other banner.
        g_UiLanguage = 1;
        // At sensor mode 0, PlaceBlowReplayFactors leaves the header untouched and the VMD loader
        // uses the plain pair layout; the tests that need mode 1 set it themselves.
        appSettings().m_nSensorMode = 0;
        // Every notification the frame sends lands in observer.events, which the tests compare as
        // exact sequences.
        frame.SetObserver(&observer);
    }

    // A block inside every range, as a reader would hand it over.
    static TestParamBlock Baseline()
    {
        // Fields not set below, such as the hammer weight, drop height and sensitivities, keep the
        // block's own defaults.
        TestParamBlock b;
        // Both 20 m here and the 18 and 19 m below sit under the 102.4 m reach of
        // ShowRecordOf102m.
        b.pileLength = 20.0f;
        b.embeddedLength = 18.0f;
        b.testLength = 19.0f;
        b.area = 0.2f;
        // Values 4.0 and 3.8 lie inside 1.5 to 10 km/s, so the refused wave-speed rows fall back
        // to these numbers.
        b.waveSpeed = 4.0f;
        b.overallWaveSpeed = 3.8f;
        // Jc, density, area, perimeter and ratio are all inside the ranges the case table probes,
        // e.g. Jc 0.4 within 0 to 1.
        b.jc = 0.4f;
        b.perimeter = 1.6f;
        b.density = 2400.0f;
        b.ratio = 0.02f;
        return b;
    }

    // Original-wave mode over a record of 1024 samples at 0.05 ms with
    // c_L = 4 km/s: it reaches 0.05 x 1024 x 4 / 2 = 102.4 m.
    void ShowRecordOf102m()
    {
        // The 1024 samples at 0.05 ms with 4 km/s are what give the 102.4 m reach the length rows
        // test against.
        ASSERT_TRUE(frame.GetBlowRecord().Init(2400.0f, 4.0f, 4.0f, 0.2f, 20.0f, 1024, 0.05f, 60.0f));
        // Sets the mode before applying the parameters, because the length checks use a reach that
        // depends on the mode.
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        // Makes the baseline the current values, which is what a refused field keeps.
        frame.ApplyTestParams(Baseline());
    }

    GlobalsGuard globals;
    RecordingObserver observer;
    FrameState frame;
};

} // namespace

TEST_F(FrameStateTest, ApplyTestParamsKeepsTheCurrentValueOfAFieldOutOfRange)
{
    ShowRecordOf102m();
    // The pointer to a member lets one loop set and read back any float field of the block.
    struct Case {
        const char* name;
        float TestParamBlock::*field;
        float given;
        float stored;
    };
    // NaN compares false against every bound, and the row expects it to be refused like a value
    // out of range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row gives a value and what must then be stored. A refused value leaves the baseline:
    // 0.25 is below 1.5, so 4.0 stays. The lengths are held to the 102.4 m reach, so 102 is kept
    // and 103 leaves 20.
    const Case cases[] = {
        {"wave speed 250 m/s typed as km/s", &TestParamBlock::waveSpeed, 0.25f, 4.0f},
        // The ranges every reader and box holds a pile to: 1.5 to 10 km/s
        // (0.3 to 100 held here of its own took what every reader refuses).
        {"wave speed 1.5", &TestParamBlock::waveSpeed, 1.5f, 1.5f},
        {"wave speed 1.4", &TestParamBlock::waveSpeed, 1.4f, 4.0f},
        {"wave speed 10", &TestParamBlock::waveSpeed, 10.0f, 10.0f},
        {"wave speed 100", &TestParamBlock::waveSpeed, 100.0f, 4.0f},
        {"wave speed NaN", &TestParamBlock::waveSpeed, nan, 4.0f},
        {"overall wave speed 0.3", &TestParamBlock::overallWaveSpeed, 0.3f, 3.8f},
        {"overall wave speed 10", &TestParamBlock::overallWaveSpeed, 10.0f, 10.0f},
        {"overall wave speed 10.5", &TestParamBlock::overallWaveSpeed, 10.5f, 3.8f},
        {"Jc 1.0", &TestParamBlock::jc, 1.0f, 1.0f},
        {"Jc 1.01", &TestParamBlock::jc, 1.01f, 0.4f},
        {"Jc negative", &TestParamBlock::jc, -0.1f, 0.4f},
        {"density 23000", &TestParamBlock::density, 23000.0f, 23000.0f},
        {"density 23001", &TestParamBlock::density, 23001.0f, 2400.0f},
        {"area negative", &TestParamBlock::area, -0.1f, 0.2f},
        {"area 20", &TestParamBlock::area, 20.0f, 20.0f},
        {"area 10000", &TestParamBlock::area, 10000.0f, 0.2f},
        // 0: a section whose shape gives none.
        {"perimeter 0", &TestParamBlock::perimeter, 0.0f, 0.0f},
        {"perimeter 100", &TestParamBlock::perimeter, 100.0f, 100.0f},
        {"perimeter 10000", &TestParamBlock::perimeter, 10000.0f, 1.6f},
        {"ratio 0.3", &TestParamBlock::ratio, 0.3f, 0.3f},
        {"ratio 0.31", &TestParamBlock::ratio, 0.31f, 0.02f},
        {"pile length 102 within reach", &TestParamBlock::pileLength, 102.0f, 102.0f},
        {"pile length 103 beyond reach", &TestParamBlock::pileLength, 103.0f, 20.0f},
        {"pile length negative", &TestParamBlock::pileLength, -1.0f, 20.0f},
        {"embedded length 102", &TestParamBlock::embeddedLength, 102.0f, 102.0f},
        {"embedded length keeps its own value", &TestParamBlock::embeddedLength, 103.0f, 18.0f},
        {"test length 102", &TestParamBlock::testLength, 102.0f, 102.0f},
        {"test length 103", &TestParamBlock::testLength, 103.0f, 19.0f},
        // Not range-checked: stored as given.
        {"hammer weight", &TestParamBlock::hammerWeight, -5.0f, -5.0f},
        {"drop height", &TestParamBlock::dropHeight, 1e6f, 1e6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets to the baseline each time. Without it, a value kept by an earlier row would carry
        // over: after the 1.5 row, a refused 1.4 would leave 1.5 instead of 4.0.
        frame.ApplyTestParams(Baseline());
        TestParamBlock given = Baseline();
        // Changes only the field under test; every other field stays at its baseline.
        given.*c.field = c.given;
        given.accelSensitivity = {-1.0f, 2.0f, 3.0f, 4.0f};
        // Clears the log so that only events from the apply under test are counted.
        observer.events.clear();
        frame.ApplyTestParams(given);
        EXPECT_EQ(frame.GetTestParams().*c.field, c.stored);
        EXPECT_EQ(frame.GetTestParams().accelSensitivity[0], -1.0f);
        // Exactly one redraw per apply, whether the field was kept or refused.
        EXPECT_EQ(observer.events, std::vector<std::string>{"redraw"});
    }
}

// Outside the original waves the reach comes from the CASE computation:
// c_L (duration - t1) / 2 = 4 x (1023 x 0.05 - 5) / 2 = 92.3 m.
TEST_F(FrameStateTest, TheRecordReachFollowsTheFunctionMode)
{
    ShowRecordOf102m();
    // Original-wave mode takes the reach from the record: 0.05 x 1024 x 4 / 2 = 102.4.
    EXPECT_NEAR(frame.GetRecordReach(), 102.4f, 1e-4f);

    // The frame owns this CASE computation, so filling it here changes what GetRecordReach returns
    // later.
    CCaseCalc& calc = frame.GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 4.0f, 0.2f, 0.5f, 1.0f, 60.0f));
    std::vector<float> force(1024, 0.0f);
    std::vector<float> zv(1024, 0.0f);
    for (int i = 0; i < 200; ++i) {
        zv[static_cast<std::size_t>(i)] = 1000.0f - std::fabs(static_cast<float>(i - 100)) * 5.0f;
        force[static_cast<std::size_t>(i)] = zv[static_cast<std::size_t>(i)];
    }
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), 1024, 0.05f));
    ASSERT_FLOAT_EQ(calc.GetPeakTime(), 5.0f);
    // Now the reach is 4 x (1023 x 0.05 - 5) / 2 = 4 x 46.15 / 2 = 92.3 m, below the record's
    // 102.4.
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    EXPECT_NEAR(frame.GetRecordReach(), 92.3f, 1e-3f);

    for (float TestParamBlock::*field :
         {&TestParamBlock::pileLength, &TestParamBlock::embeddedLength, &TestParamBlock::testLength}) {
        // Returns every length to its baseline, so only the field under test changes in this pass.
        frame.ApplyTestParams(Baseline());
        TestParamBlock given = Baseline();
        given.*field = 92.0f;
        frame.ApplyTestParams(given);
        EXPECT_EQ(frame.GetTestParams().*field, 92.0f);
        // 93 exceeds 92.3 and is refused. The field keeps the 92 accepted just before, not the
        // baseline, because the baseline is not reapplied in between.
        given.*field = 93.0f;
        frame.ApplyTestParams(given);
        EXPECT_EQ(frame.GetTestParams().*field, 92.0f);
    }
}

TEST_F(FrameStateTest, TheTitleIsTheBannerFollowedByThePath)
{
    // With no file open the application sets the banner alone.
    frame.UpdateTitle();
    // Before any path is set, the title is the banner plus four spaces: 20 + 4 = 24 characters,
    // pinned by the size check.
    EXPECT_EQ(frame.GetTitle(), "QTV-DERVO 1.7.240123    ");
    EXPECT_EQ(frame.GetTitle().size(), 24u);
    // Setting the path alone sends no event; only UpdateTitle rebuilds the title and notifies.
    frame.SetFilePath("/data/pier/P-17.VMD");
    frame.UpdateTitle();
    EXPECT_EQ(frame.GetTitle(), "QTV-DERVO 1.7.240123    /data/pier/P-17.VMD");
    // Language 0 swaps in the other banner and keeps the same path; GlobalsGuard restores the
    // language after the test.
    g_UiLanguage = 0;
    frame.UpdateTitle();
    EXPECT_EQ(frame.GetTitle(), "QTV高应变CASE分析软件 1.7.240123    /data/pier/P-17.VMD");
    // One "title" event per UpdateTitle call, three calls in all.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"title", "title", "title"}));
}

TEST_F(FrameStateTest, SetChannelSelectionStoresTheAppliedSensitivities)
{
    // Distinct values on every channel show which copy, applied or saved, each getter returns.
    TestParamBlock block = Baseline();
    block.accelSensitivity = {1.0f, 2.0f, 3.0f, 4.0f};
    block.strainSensitivity = {5.0f, 6.0f, 7.0f, 8.0f};
    frame.ApplyTestParams(block);
    frame.SetChannelSelection(true);
    EXPECT_EQ(frame.GetAppliedAccelSensitivities(), block.accelSensitivity);
    EXPECT_EQ(frame.GetSavedStrainSensitivities(), block.strainSensitivity);

    const FrameState::Sensitivities accel{9.0f, 9.5f, 0.0f, 0.0f};
    // With false, the given accelerometer array becomes the applied one. The null strain pointer
    // leaves the applied strain values from the last load.
    frame.SetChannelSelection(false, &accel, nullptr);
    EXPECT_EQ(frame.GetAppliedAccelSensitivities(), accel);
    EXPECT_EQ(frame.GetAppliedStrainSensitivities(), block.strainSensitivity);
    // Without the flag the saved copy keeps the values of the last load.
    EXPECT_EQ(frame.GetSavedAccelSensitivities(), block.accelSensitivity);
}

TEST_F(FrameStateTest, PlaceBlowReplayFactorsFollowsTheBlowsChannelChoices)
{
    CChannelSettings& settings = frame.GetChannelSettings();
    // Eight factors for blow 4. The expected rows only ever place the first four into accelReplay.
    settings.SetBlowAdjustFactors(4, {1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f});
    VmdBlowHeader header;
    // Seeded with 9s so that any write by the call shows.
    header.accelReplay = {9.0f, 9.0f, 9.0f, 9.0f};

    // Under sensor mode 0 from SetUp, the call changes nothing.
    frame.PlaceBlowReplayFactors(header, 4);
    EXPECT_EQ(header.accelReplay, (std::array<float, 4>{9.0f, 9.0f, 9.0f, 9.0f}));

    // Sensor mode 1 makes the call write the factors.
    appSettings().m_nSensorMode = 1;
    struct Case {
        int accelChoice;
        int strainChoice;
        std::array<float, 4> expected;
    };
    // Choices 0/0 and 3/4 place all four factors. 1/2 keeps only positions 0 and 3, and 2/1 keeps
    // only positions 1 and 2; every other entry is written as zero.
    const Case cases[] = {
        {0, 0, {1.1f, 1.2f, 1.3f, 1.4f}},
        {1, 2, {1.1f, 0.0f, 0.0f, 1.4f}},
        {2, 1, {0.0f, 1.2f, 1.3f, 0.0f}},
        {3, 4, {1.1f, 1.2f, 1.3f, 1.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.accelChoice) + "/" + std::to_string(c.strainChoice));
        // The header is reused across rows, so each call must overwrite all four entries. For
        // example, row 2/1 must zero the 1.1 left at position 0 by row 1/2.
        settings.SetBlowChannelPairs(4, c.accelChoice, c.strainChoice);
        frame.PlaceBlowReplayFactors(header, 4);
        EXPECT_EQ(header.accelReplay, c.expected);
        // strainReplay starts zeroed in the default header and must stay all zero in every row.
        EXPECT_EQ(header.strainReplay, (std::array<float, 4>{}));
    }
}

TEST_F(FrameStateTest, NormaliseVmdChannelCodesReadsKindThreeByVersion)
{
    using Codes = std::array<std::int32_t, 4>;
    struct Case {
        const char* magic;
        std::int32_t kind;
        Codes stored;
        Codes expected;
        int sensorMode; // -1: left as it was
    };
    // Only kind 3 is rewritten. Codes {1, 2, 0, 0} become {1, 1, 0, 0} with mode 0 under QTVPDA4,
    // and {1, 1, 1, 1} with mode 1 under both QTVPDA5 magics. Other kind-3 codes under QTVPDA5
    // become {1, 1, 0, 0} with mode 0. Kinds 4, 0 and -1 leave both codes and mode alone.
    const Case cases[] = {
        {"QTVPDA4", 3, {1, 2, 0, 0}, {1, 1, 0, 0}, 0},
        {"QTVPDA5", 3, {1, 2, 0, 0}, {1, 1, 1, 1}, 1},
        {"QTVPDA5FX", 3, {1, 2, 0, 0}, {1, 1, 1, 1}, 1},
        {"QTVPDA5", 3, {1, 0, 2, 0}, {1, 1, 0, 0}, 0},
        {"QTVPDA5", 3, {1, 2, 1, 0}, {1, 1, 0, 0}, 0},
        {"QTVPDA5", 4, {1, 2, 0, 0}, {1, 2, 0, 0}, -1},
        {"QTVPDA5", 0, {1, 1, 1, 0}, {1, 1, 1, 0}, -1},
        {"QTVPDA5", -1, {0, 2, 0, 0}, {0, 2, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.magic) + " kind " + std::to_string(c.kind));
        // 7 is a mode no row expects, so a row that must not touch the mode is seen to keep it.
        appSettings().m_nSensorMode = 7;
        CVmdFile vmd;
        vmd.SetMagic(c.magic);
        vmd.SetKind(c.kind);
        vmd.GetBlowHeader().channelCodes = c.stored;
        frame.NormaliseVmdChannelCodes(vmd);
        EXPECT_EQ(vmd.GetBlowHeader().channelCodes, c.expected);
        EXPECT_EQ(appSettings().m_nSensorMode, c.sensorMode == -1 ? 7 : c.sensorMode);
    }
}

TEST_F(FrameStateTest, SetSectionParamsStoresMetresAndThePerimeter)
{
    struct Case {
        int shape;
        std::array<float, 4> mm;
        std::array<float, 4> m;
        float perimeter; // worked by hand
    };
    // Millimetres become metres, e.g. 800 mm becomes 0.8 m. Shape 2 with 1 m dimensions gives a 4
    // m perimeter, and shape 4 gives none.
    const Case cases[] = {
        {0, {800.0f, 0.0f, 500.0f, 0.0f}, {0.8f, 0.0f, 0.5f, 0.0f}, 2.5132741f}, // pi x 0.8
        {2, {1000.0f, 1000.0f, 100.0f, 0.0f}, {1.0f, 1.0f, 0.1f, 0.0f}, 4.0f},
        {8, {400.0f, 300.0f, 0.0f, 20.0f}, {0.4f, 0.3f, 0.0f, 0.02f}, 1.96f}, // 2(0.4-0.02)+4x0.3
        {4, {500.0f, 500.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        TestParamBlock block;
        FrameState::SetSectionParams(c.shape, c.mm, block);
        EXPECT_EQ(block.sectionShape, c.shape);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(block.sectionDims[i], c.m[i]);
        // EXPECT_FLOAT_EQ allows a few ulps, so the worked perimeters must be given to full float
        // precision.
        EXPECT_FLOAT_EQ(block.perimeter, c.perimeter);
    }
}

TEST_F(FrameStateTest, SetFunctionModeRemembersThePreviousMode)
{
    // A new frame has no function mode.
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeNone);
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    // The two switches show ModeOriginalWaves is 1 and ModeCaseAnalysis is 2, which also match the
    // "mode N" events below.
    EXPECT_EQ(frame.GetFunctionMode(), 1);
    EXPECT_EQ(frame.GetPreviousFunctionMode(), 2);
    frame.RefreshSideInfo();
    // Each mode change sends "mode" with the new mode, and RefreshSideInfo sends "side".
    EXPECT_EQ(observer.events, (std::vector<std::string>{"mode 2", "mode 1", "side"}));
}

namespace {

// One blow with every value the loader reads, pairs {1, 0, 2, 0}.
vmdfix::Image LoaderImage(const vmdfix::Layout& layout, std::int32_t interval = 50)
{
    vmdfix::Image img = vmdfix::MakeImage(layout);
    // Offset of blow 1's header in the image; every field below is written relative to it.
    const std::size_t h = vmdfix::BlowStart(layout, 1);
    img.PutF32(h + vmdfix::kPileLength, 20.0f);
    img.PutF32(h + vmdfix::kTestLength, 19.0f);
    // The second area and density differ from the first ones, so the loaders' choice between them
    // is visible.
    img.PutF32(h + vmdfix::kSecondArea, 0.16f);
    img.PutF32(h + vmdfix::kArea, 0.2f);
    img.PutF32(h + vmdfix::kSecondDensity, 2450.0f);
    img.PutF32(h + vmdfix::kDensity, 2400.0f);
    img.PutF32(h + vmdfix::kOverallWaveSpeed, 3800.0f);
    img.PutF32(h + vmdfix::kWaveSpeed, 4000.0f);
    img.PutF32(h + vmdfix::kHammerWeight, 60.0f);
    // An interval of 50 us becomes the 0.05 ms sample step; passing 0 makes the record refuse the
    // blow.
    img.PutI32(h + vmdfix::kInterval, interval);
    for (std::size_t i = 0; i < 4; ++i) {
        img.PutF32(h + vmdfix::kAccelSens + 4 * i, 1.0f + static_cast<float>(i));
        img.PutF32(h + vmdfix::kAccelReplay + 4 * i, 1.0f);
        img.PutF32(h + vmdfix::kStrainSens + 4 * i, 5.0f);
        img.PutF32(h + vmdfix::kStrainReplay + 4 * i, 2.0f);
    }
    return img;
}

} // namespace

TEST_F(FrameStateTest, LoadVmdBlowMakesTheImageTheCurrentBlowRecord)
{
    const vmdfix::Layout layout;
    CVmdFile vmd;
    ASSERT_TRUE(vmd.ReadImage(LoaderImage(layout).bytes, 1));
    frame.SetCurrentBlow(1);
    frame.LoadVmdBlow(vmd, true);

    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_EQ(rec.GetCount(), 1024);
    EXPECT_FLOAT_EQ(rec.GetDt(), 0.05f);
    // The loader takes the first density, 2400, not the second one, 2450.
    EXPECT_EQ(rec.GetDensity(), 2400.0f);
    EXPECT_EQ(rec.GetImpedanceWaveSpeed(), 4.0f);
    EXPECT_EQ(rec.GetWaveSpeed(), 3.8f);
    EXPECT_EQ(rec.GetArea(), 0.2f);
    EXPECT_EQ(rec.GetAreaCopy(), 0.16f);
    EXPECT_EQ(rec.GetPileLength(), 19.0f); // the length below the gauges
    EXPECT_EQ(rec.GetHammerWeight(), 60.0f);
    EXPECT_EQ(rec.GetCurrentBlow(), 1);

    // Pairs 1 and 3 are present; 2 and 4 load with zero factors.
    const bool present[4] = {true, false, true, false};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rec.GetAccelChannel(k)->HasCurveToShow(), present[k]);
        EXPECT_EQ(rec.GetStrainChannel(k)->HasCurveToShow(), present[k]);
    }
    // Accelerometer index 2 carries the third sensitivity, 1 + 2 = 3.
    EXPECT_EQ(rec.GetAccelChannel(2)->GetSensitivity(), 3.0f);
    // The strain sensitivity 5 is the first factor and the replay value 2 is the second.
    EXPECT_EQ(rec.GetStrainChannel(0)->GetFactor1(), 5.0f);
    EXPECT_EQ(rec.GetStrainChannel(0)->GetFactor2(), 2.0f);
    // Strain channel 1 carries strain data 1: stored 1/16384, read in
    // thousandths.
    EXPECT_EQ(rec.GetStrainChannel(0)->GetStrainData()[5], 1000.0f / 16384.0f);
    EXPECT_EQ(observer.events, std::vector<std::string>{"blow all"});
}

// In the a-a arrangement the forces come from accelerometers 3 and 4, with
// their factors, gated by the first two pair codes.
TEST_F(FrameStateTest, LoadVmdBlowTakesTheForceFromTheSecondAccelerometerPairInSensorModeOne)
{
    const vmdfix::Layout layout;
    CVmdFile vmd;
    ASSERT_TRUE(vmd.ReadImage(LoaderImage(layout).bytes, 1));
    vmd.GetBlowHeader().channelCodes = {1, 1, 1, 1};
    appSettings().m_nSensorMode = 1;
    frame.LoadVmdBlow(vmd, false);

    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_TRUE(rec.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_TRUE(rec.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetAccelChannel(2)->HasCurveToShow());
    EXPECT_FALSE(rec.GetAccelChannel(3)->HasCurveToShow());
    EXPECT_TRUE(rec.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_TRUE(rec.GetStrainChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetStrainChannel(2)->HasCurveToShow());
    EXPECT_FALSE(rec.GetStrainChannel(3)->HasCurveToShow());
    // The force channel takes the factor of accelerometer index 2, whose sensitivity is 3.
    EXPECT_EQ(rec.GetStrainChannel(0)->GetFactor1(), 3.0f); // sensitivity of A3
    // Strain channels 0 and 1 hold the samples of accelerometers 2 and 3 from the fixture.
    EXPECT_EQ(rec.GetStrainChannel(0)->GetStrainData()[5], vmdfix::AccelSample(1, 2, 5));
    EXPECT_EQ(rec.GetStrainChannel(1)->GetStrainData()[5], vmdfix::AccelSample(1, 3, 5));
    EXPECT_EQ(observer.events, std::vector<std::string>{"blow values"});
}

TEST_F(FrameStateTest, LoadVmdBlowKindTakesTheDensityTheReloadFilled)
{
    const vmdfix::Layout layout;
    CVmdFile vmd;
    ASSERT_TRUE(vmd.ReadImage(LoaderImage(layout).bytes, 1));
    // Kind 0 makes the loader take the second density, 2450, in place of the 2400 LoadVmdBlow
    // uses.
    frame.LoadVmdBlowKind(vmd, 0, false);
    EXPECT_EQ(frame.GetBlowRecord().GetDensity(), 2450.0f);
    EXPECT_TRUE(frame.GetBlowRecord().GetStrainChannel(0)->HasCurveToShow());
}

// A blow the record refuses (no sample interval) is not loaded into the
// previous blow's longer count and interval: the record is left without
// channels, and no channel reads past the image's samples.
TEST_F(FrameStateTest, LoadVmdBlowOfARefusedBlowLeavesNoChannel)
{
    vmdfix::Layout longLayout;
    // The first blow is given 4096 samples, so a stale count left behind could not be mistaken for
    // the second blow's 512.
    longLayout.samples = 4096;
    CVmdFile first;
    ASSERT_TRUE(first.ReadImage(LoaderImage(longLayout).bytes, 1));
    ASSERT_TRUE(frame.LoadVmdBlow(first, true));
    ASSERT_EQ(frame.GetBlowRecord().GetCount(), 4096);

    vmdfix::Layout shortSpec;
    shortSpec.samples = 512;
    CVmdFile second;
    // A zero interval makes the record refuse the second blow.
    ASSERT_TRUE(second.ReadImage(LoaderImage(shortSpec, 0).bytes, 1));
    RecordingMessageSink sink;
    // The refusal returns false and posts exactly one message to the sink while it is alive.
    EXPECT_FALSE(frame.LoadVmdBlow(second, true));
    EXPECT_EQ(sink.count(), 1u);
    const CBlowRecord& rec = frame.GetBlowRecord();
    // The count must not stay at the first blow's 4096.
    EXPECT_NE(rec.GetCount(), 4096);
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        EXPECT_FALSE(rec.GetAccelChannel(k)->HasCurveToShow());
        EXPECT_FALSE(rec.GetStrainChannel(k)->HasCurveToShow());
    }
}
