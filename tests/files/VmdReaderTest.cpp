// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Reading VMD-family records into the per-file state.
#include "FrameState.h"

#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "MessageSink.h"
#include "OpenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;

namespace {

class VmdReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
    }

    std::string Write(const std::string& name, const vmdfix::Image& img)
    {
        const std::string path = folder / name;
        vmdfix::WriteFile(path, img.bytes);
        return path;
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
};

} // namespace

// The kind code and the format version settle the sensor arrangement and
// which channel pairs hold data.
TEST_F(VmdReaderTest, KindsAndSensorModes)
{
    using Flags = std::array<bool, 4>;
    struct Case {
        const char* name;
        const char* magic;
        std::int32_t kind;
        std::array<std::int32_t, 4> codes;
        int sensorMode;
        int recordKind;
        Flags accelPairs;
        Flags strainPairs;
    };
    const Case cases[] = {
        {"kind 3, version 1", "QTVPDA4", 3, {1, 2, 0, 0}, 0, 3, {1, 1, 0, 0}, {1, 1, 0, 0}},
        {"kind 3, version 2, a-a", "QTVPDA5", 3, {1, 2, 0, 0}, 1, 3, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"kind 3, version 2, a-e", "QTVPDA5", 3, {1, 0, 2, 0}, 0, 3, {1, 1, 0, 0}, {1, 1, 0, 0}},
        {"kind 4 whatever its codes", "QTVPDA5", 4, {1, 0, 2, 0}, 1, 4, {1, 0, 1, 0}, {0, 0, 0, 0}},
        {"kind 0", "QTVPDA3", 0, {1, 1, 0, 0}, 0, 2, {1, 1, 0, 0}, {1, 1, 0, 0}},
        {"kind -1", "QTVPDACS", -1, {1, 1, 0, 0}, 0, -1, {1, 1, 0, 0}, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appSettings().m_nSensorMode = 1 - c.sensorMode;
        VmdSpec recipe;
        recipe.magic = c.magic;
        recipe.kind = c.kind;
        recipe.codes = c.codes;
        ASSERT_TRUE(frame.ReadVmdFile(Write("k.vmd", openfix::MakeVmd(recipe))));
        EXPECT_EQ(appSettings().m_nSensorMode, c.sensorMode);
        EXPECT_EQ(frame.GetRecordKind(), c.recordKind);
        EXPECT_EQ(frame.GetTestParams().accelPair, c.accelPairs);
        EXPECT_EQ(frame.GetTestParams().strainPair, c.strainPairs);
    }
}

// Force channels in pairs 3 or 4 need a kind that has them.
TEST_F(VmdReaderTest, ForceCodesInPairThreeOrFourRefuseTheOtherKinds)
{
    for (const int language : {1, 0}) {
        for (const std::array<std::int32_t, 4> codes : {std::array<std::int32_t, 4>{1, 1, 1, 0},
                                                        std::array<std::int32_t, 4>{1, 1, 0, 1}}) {
            g_UiLanguage = language;
            VmdSpec recipe;
            recipe.kind = 0;
            recipe.codes = codes;
            RecordingMessageSink sink;
            EXPECT_FALSE(frame.ReadVmdFile(Write("r.vmd", openfix::MakeVmd(recipe))));
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, language == 1 ? ".VMD File Error" : ".VMD 文件错误");
            EXPECT_EQ(sink.messages()[0].caption, "Error");
            EXPECT_FALSE(frame.IsFileLoaded());
            EXPECT_EQ(frame.GetRecordKind(), 0);
            EXPECT_EQ(frame.GetTestInfo().m_nBlowCount, 0);
        }
    }
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.ReadVmdFile(folder / "missing.vmd"));
    EXPECT_EQ(sink.count(), 1u);
}

// Blow 1 fills the test information, the parameter block and every entry
// of the per-blow tables; speeds become km/s, section dimensions m, stored
// replay factors their absolute values.
TEST_F(VmdReaderTest, BlowOneFillsTheStateAndEveryTableEntry)
{
    VmdSpec recipe;
    recipe.blows = 3;
    vmdfix::Image img = openfix::MakeVmd(recipe);
    const std::size_t info = 50;
    img.PutI32(info + 68, openfix::LocalSeconds(2023, 5, 6, 0, 10, 0));
    img.PutI32(info + 72, openfix::LocalSeconds(2023, 4, 24, 23, 59, 59));
    const std::size_t h = 166;
    img.PutI32(h + vmdfix::kTestTime, openfix::LocalSeconds(2023, 5, 6, 9, 5, 3));
    img.PutF32(h + vmdfix::kAccelSens, 1.15f);
    img.PutF32(h + vmdfix::kAccelReplay, -1.5f);
    img.PutF32(h + vmdfix::kStrainReplay + 4, -0.5f);
    img.PutI32(h + vmdfix::kShape, 0);
    img.PutF32(h + vmdfix::kDims + 0, 800.0f);
    img.PutF32(h + vmdfix::kDims + 4, 800.0f);
    frame.GetChannelSettings().SetBlowChannelPairs(0, 2, 1);
    frame.SetVmdxSaved(true);
    CTestInfo before;
    before.m_strInstrumentModel = "QTV-M8";
    frame.SetTestInfo(before);

    ASSERT_TRUE(frame.ReadVmdFile(Write("a.vmd", img)));
    EXPECT_TRUE(frame.IsFileLoaded());
    EXPECT_FALSE(frame.IsVmdxSaved());
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);

    const CTestInfo& t = frame.GetTestInfo();
    EXPECT_EQ(t.m_strProjectName, "Harbour Pier");
    EXPECT_EQ(t.m_strTestCompany, "Velmaris Lab");
    EXPECT_EQ(t.m_strOperator, "Chen");
    EXPECT_EQ(t.m_strTestDate, "2023Y5M6D");
    EXPECT_EQ(t.m_strConstructionDate, "2023Y4M24D");
    EXPECT_EQ(t.m_nBlowCount, 3);
    EXPECT_EQ(t.m_strPileId, "P-1");
    EXPECT_EQ(t.m_strInstrumentModel, "QTV-M8");
    EXPECT_EQ(t.m_strTestTime, "9:5:3");

    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 21.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 16.0f);
    EXPECT_FLOAT_EQ(p.testLength, 20.0f);
    EXPECT_FLOAT_EQ(p.area, 0.2f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 3.9f);
    EXPECT_FLOAT_EQ(p.jc, 0.05f);
    EXPECT_EQ(p.accelSensitivity, (std::array<float, 4>{1.15f, 1.2f, 1.3f, 1.4f}));
    // Making blow 1 current takes the replay factors of both channels of
    // the first pairs, the choice of every blow being "both".
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{1.5f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(p.strainReplay, (std::array<float, 4>{1.0f, 0.5f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(p.density, 2400.0f);
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
    EXPECT_FLOAT_EQ(p.dropHeight, 1.5f);
    EXPECT_FLOAT_EQ(p.hammerWeight, 60.0f);
    EXPECT_FLOAT_EQ(p.ratedEnergy, 90.0f);
    EXPECT_EQ(p.testTime, openfix::LocalSeconds(2023, 5, 6, 9, 5, 3));
    EXPECT_EQ(p.sectionShape, 0);
    EXPECT_EQ(p.sectionDims, (std::array<float, 4>{0.8f, 0.8f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(p.perimeter, std::numbers::pi_v<float> * 0.8f);

    const CChannelSettings& s = frame.GetChannelSettings();
    for (const int i : {0, 1, 999, 1999}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(s.GetBlowPileLength(i), 21.0f);
        EXPECT_FLOAT_EQ(s.GetBlowTestLength(i), 20.0f);
        EXPECT_FLOAT_EQ(s.GetBlowEmbeddedLength(i), 16.0f);
        EXPECT_FLOAT_EQ(s.GetBlowJc(i), 0.05f);
        EXPECT_EQ(s.GetBlowAccelChoice(i), 0);
        EXPECT_EQ(s.GetBlowStrainChoice(i), 0);
        EXPECT_EQ(s.GetBlowAdjustFactors(i),
                  (CChannelSettings::Factors{1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f}));
    }
    EXPECT_EQ(s.GetAdjustFactors(), (CChannelSettings::Factors{1.15f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f}));
    EXPECT_EQ(frame.GetSavedAccelSensitivities(), p.accelSensitivity);

    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_EQ(rec.GetCount(), 1024);
    EXPECT_FLOAT_EQ(rec.GetDt(), 0.05f);
    // Kind 3 of version 2 with codes {1, 0, 2, 0}: one force and one
    // velocity pair.
    EXPECT_TRUE(rec.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetAccelChannel(2)->HasCurveToShow());

    // Chinese dates; another version has no section of its own.
    g_UiLanguage = 0;
    img.PutBytes(0, std::string("QTVPDA4\0\0\0", 10));
    ASSERT_TRUE(frame.ReadVmdFile(Write("b.vmd", img)));
    EXPECT_EQ(frame.GetTestInfo().m_strTestDate, "2023年5月6日");
    EXPECT_EQ(frame.GetTestInfo().m_strConstructionDate, "2023年4月24日");
    EXPECT_EQ(frame.GetTestParams().sectionShape, 2);
    EXPECT_EQ(frame.GetTestParams().sectionDims, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(frame.GetTestParams().perimeter, 4.0f);
}

// The reader shows the original waves once the blow is read, tells the
// side panel to rebuild its tree before it refreshes it, and sets the title
// last.
TEST_F(VmdReaderTest, NotificationsEndWithTheTitle)
{
    VmdSpec recipe;
    recipe.blows = 2;
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    log.events.clear();
    ASSERT_TRUE(frame.ReadVmdFile(Write("a.vmd", openfix::MakeVmd(recipe))));
    const auto at = [&](const std::string& event) {
        return std::find(log.events.begin(), log.events.end(), event) - log.events.begin();
    };
    EXPECT_LT(at("blow all"), at("mode 1"));
    EXPECT_LT(at("mode 1"), at("tree"));
    EXPECT_LT(at("tree"), at("side"));
    EXPECT_EQ(log.events.back(), "title");
    EXPECT_EQ(frame.GetTitle(), FrameState::GetVersionBanner() + (folder / "a.vmd"));
}

// Opened from the CASE analysis of another file, a record's lengths are
// checked against its own blow, not against the reach of that analysis
// (here about 7.7 m), which would keep the previous file's lengths; and
// the analysis does not hand its length back to the new record.
TEST_F(VmdReaderTest, OpenedFromTheCaseAnalysisTheRecordKeepsItsLengths)
{
    for (const int blows : {1, 3}) {
        SCOPED_TRACE(blows);
        FrameState state;
        CCaseCalc& calc = state.GetCaseCalc();
        ASSERT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 4.0f, 0.2f, 0.4f, 1.0f, 60.0f));
        std::vector<float> zv(128, 0.0f);
        for (int i = 0; i < 100; ++i)
            zv[static_cast<std::size_t>(i)] = 1000.0f - std::fabs(static_cast<float>(i - 50)) * 10.0f;
        ASSERT_TRUE(calc.SetData(zv.data(), zv.data(), 128, 0.05f));
        ASSERT_LT(state.GetRecordReach(), 8.0f);
        state.SetFunctionMode(FrameState::ModeCaseAnalysis);
        ASSERT_LT(state.GetRecordReach(), 8.0f);

        VmdSpec recipe;
        recipe.blows = blows;
        ASSERT_TRUE(state.ReadVmdFile(Write("b.vmd", openfix::MakeVmd(recipe))));
        const TestParamBlock& p = state.GetTestParams();
        EXPECT_FLOAT_EQ(p.pileLength, 21.0f);
        EXPECT_FLOAT_EQ(p.testLength, 20.0f);
        EXPECT_FLOAT_EQ(p.embeddedLength, 16.0f);
        EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
        EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeOriginalWaves);
    }
}

// A pile ID that fills its 20 bytes has no terminator and ends at the
// field's end: it was read as 19 characters ("P-2025-0001-NORTH-0") once
// the record showed its first blow, and every report showed it so. The
// same ID in every blow, and a project name that fills its field, read
// whole on opening and after switching blows.
TEST_F(VmdReaderTest, TextsThatFillTheirFieldsReadWhole)
{
    const std::string pileId = "P-2025-0001-NORTH-07";
    const std::string project = "Harbour Road Bridge2";
    ASSERT_EQ(pileId.size(), 20u);
    ASSERT_EQ(project.size(), 20u);
    for (const int blows : {1, 3}) {
        SCOPED_TRACE(blows);
        VmdSpec recipe;
        recipe.blows = blows;
        vmdfix::Image img = openfix::MakeVmd(recipe);
        vmdfix::Layout layout;
        layout.blows = blows;
        img.PutBytes(50, project);
        for (int b = 1; b <= blows; ++b)
            img.PutBytes(vmdfix::BlowStart(layout, b) + vmdfix::kPileId, pileId);
        FrameState opened;
        ASSERT_TRUE(opened.OpenDataFile(Write(blows == 1 ? "full.VMD" : "full.VMDX", img)));
        EXPECT_EQ(opened.GetTestInfo().m_strPileId, pileId);
        EXPECT_EQ(opened.GetTestInfo().m_strProjectName, project);
        if (blows > 1) {
            ASSERT_TRUE(opened.SelectHammerBlow(2, 0));
            EXPECT_EQ(opened.GetTestInfo().m_strPileId, pileId);
            ASSERT_TRUE(opened.SelectHammerBlow(1, 0));
            EXPECT_EQ(opened.GetTestInfo().m_strPileId, pileId);
        }
    }
}
