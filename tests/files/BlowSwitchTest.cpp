// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Switching between blows, reloading the current blow and bringing the
// shown record up to the parameter block.
#include "FrameState.h"

#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "MessageSink.h"
#include "OpenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;

namespace {

class BlowSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
    }

    // A record of ten blows under that name, opened.
    std::string OpenRecord(const std::string& name, int blows = 10)
    {
        VmdSpec recipe;
        recipe.blows = blows;
        const std::string path = folder / name;
        openfix::WriteVmd(path, recipe);
        EXPECT_TRUE(frame.OpenDataFile(path));
        return path;
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
};

// Per-blow values that differ from every blow header.
void EditBlowSeven(CChannelSettings& s)
{
    s.SetBlowPileLength(6, 33.0f);
    s.SetBlowTestLength(6, 32.0f);
    s.SetBlowEmbeddedLength(6, 30.0f);
    s.SetBlowJc(6, 0.7f);
    s.SetBlowChannelPairs(6, 2, 1);
    s.SetBlowAdjustFactors(6, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f});
}

} // namespace

// In a .VMD record the lengths, Jc and replay factors of a blow come from
// the per-blow tables and the pile section stays the frame's; the samples,
// hammer data and test time are the blow's.
TEST_F(BlowSwitchTest, AVmdBlowTakesItsSettingsFromTheTables)
{
    OpenRecord("rec.VMD");
    TestParamBlock edited = frame.GetTestParams();
    edited.area = 0.25f;
    edited.waveSpeed = 4.2f;
    edited.overallWaveSpeed = 4.1f;
    edited.density = 2450.0f;
    frame.ApplyTestParams(edited);
    EditBlowSeven(frame.GetChannelSettings());

    ASSERT_TRUE(frame.SelectHammerBlow(7, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 7);
    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 33.0f);
    EXPECT_FLOAT_EQ(p.testLength, 32.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 30.0f);
    EXPECT_FLOAT_EQ(p.jc, 0.7f);
    EXPECT_FLOAT_EQ(p.area, 0.25f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.2f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 4.1f);
    EXPECT_FLOAT_EQ(p.density, 2450.0f);
    // Accelerometer choice 2 and strain choice 1 keep one channel each.
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{0.0f, 0.8f, 0.0f, 0.0f}));
    EXPECT_EQ(p.strainReplay, (std::array<float, 4>{0.5f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(p.testTime, openfix::TestTime(7));
    EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:7");
    EXPECT_EQ(frame.GetTestInfo().m_strPileId, "P-1");
    EXPECT_EQ(frame.GetBlowRecord().GetAccelChannel(0)->HasCurveToShow(), false);
}

// A .VMDX blow was written with its own settings: it keeps them, and its
// embedded length goes into its own table entry only.
TEST_F(BlowSwitchTest, AVmdxBlowTakesItsSettingsFromItsHeader)
{
    OpenRecord("rec.VMDX");
    CChannelSettings& s = frame.GetChannelSettings();
    EditBlowSeven(s);
    ASSERT_TRUE(frame.SelectHammerBlow(7, 0));
    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, openfix::PileLength(7));
    EXPECT_FLOAT_EQ(p.testLength, openfix::TestLength(7));
    EXPECT_FLOAT_EQ(p.embeddedLength, openfix::EmbeddedLength(7));
    EXPECT_FLOAT_EQ(p.jc, openfix::Jc(7));
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 3.9f);
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(frame.GetTestInfo().m_strPileId, "P-7");
    EXPECT_FLOAT_EQ(s.GetBlowEmbeddedLength(6), openfix::EmbeddedLength(7));
    EXPECT_FLOAT_EQ(s.GetBlowEmbeddedLength(7), 30.0f);
    EXPECT_FLOAT_EQ(s.GetBlowPileLength(6), 33.0f);
}

// A blow that cannot be read says so and changes nothing: the current
// blow stays the one shown.
TEST_F(BlowSwitchTest, ABlowThatCannotBeReadShowsFileMoved)
{
    const std::string path = OpenRecord("rec.VMD");
    ASSERT_TRUE(frame.SelectHammerBlow(3, 0));
    struct Case {
        int language;
        int blow;
        bool removed;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {1, 11, false, "File Moved!", "Error"},
        {1, 0, false, "File Moved!", "Error"},
        {1, 5, true, "File Moved!", "Error"},
        {0, 5, true, "请检查您打开的文件的位置是否被移动！", "Tarvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blow);
        g_UiLanguage = c.language;
        if (c.removed)
            std::filesystem::remove(path);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.SelectHammerBlow(c.blow, 0));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_EQ(sink.messages()[0].caption, c.caption);
        EXPECT_EQ(frame.GetCurrentBlow(), 3);
        EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:3");
    }
}

// Nothing switches in a one-blow record, during a save or after a VMDX
// save; opening the record again makes blow 1 current and switching works.
TEST_F(BlowSwitchTest, GuardsAndTheReopenAfterAVmdxSave)
{
    OpenRecord("one.VMD", 1);
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 1);

    const std::string path = OpenRecord("rec.VMD");
    ASSERT_TRUE(frame.SelectHammerBlow(6, 0));
    frame.SetSaving(true);
    EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
    frame.SetSaving(false);
    EXPECT_EQ(sink.count(), 0u);
    // After a VMDX save the engineer is told once why the blow stays.
    frame.SetVmdxSaved(true);
    EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
    EXPECT_FALSE(frame.SelectHammerBlow(3, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 6);
    EXPECT_EQ(sink.count(), 1u);

    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:1");
    EXPECT_TRUE(frame.SelectHammerBlow(4, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 4);
}

// The loader follows the extension of the file's own name: an X01 file in
// a folder named like a VMD record goes to the X01 loader.
TEST_F(BlowSwitchTest, AFolderNamedLikeARecordDoesNotMakeOne)
{
    frame.SetFilePath(folder / "x.vmd/a.X01");
    CTestInfo info;
    info.m_nBlowCount = 3;
    frame.SetTestInfo(info);
    frame.SetCurrentBlow(1);
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
    ASSERT_GE(sink.count(), 1u);
    EXPECT_EQ(sink.messages().back().text, "打开X01格式文件失败！");
    for (const RecordingMessageSink::Message& m : sink.messages())
        EXPECT_NE(m.text, "File Moved!");
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
}

// The reload after a sensor edit reads the current blow again, whatever
// the spelling of the extension, and takes the edited per-blow factors.
TEST_F(BlowSwitchTest, ReloadTakesTheCurrentBlowAgain)
{
    OpenRecord("rec.Vmd");
    ASSERT_TRUE(frame.SelectHammerBlow(4, 0));
    frame.GetChannelSettings().SetBlowAdjustFactors(3, {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    log.events.clear();
    ASSERT_TRUE(frame.ReloadHammerBlow(4, 1, 1));
    EXPECT_EQ(frame.GetCurrentBlow(), 4);
    EXPECT_FLOAT_EQ(frame.GetTestParams().accelReplay[0], 0.5f);
    EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:4");
    EXPECT_TRUE(log.Has("side"));
}

TEST_F(BlowSwitchTest, QtvAndCaseResultReloads)
{
    const std::string qtv = folder / "a.QTV";
    openfix::WriteQtv(qtv);
    ASSERT_TRUE(frame.OpenDataFile(qtv));
    TestParamBlock edited = frame.GetTestParams();
    edited.density = 2300.0f;
    edited.accelSensitivity[0] = 1.6f;
    frame.ApplyTestParams(edited);
    // The frame's values win over the file's.
    ASSERT_TRUE(frame.ReloadHammerBlow(1, 1, 1));
    EXPECT_FLOAT_EQ(frame.GetTestParams().density, 2300.0f);
    EXPECT_FLOAT_EQ(frame.GetTestParams().accelSensitivity[0], 1.6f);
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetDensity(), 2300.0f);

    std::filesystem::remove(qtv);
    for (const int language : {1, 0}) {
        g_UiLanguage = language;
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.ReloadHammerBlow(1, 1, 1));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, language == 1 ? "File Not Open" : "文件打开失败");
        EXPECT_EQ(sink.messages()[0].caption, "Error");
    }

    g_UiLanguage = 1;
    const std::string cas = folder / "b.cas";
    vmdfix::WriteFile(cas, openfix::MakeCas("2024-3-5", "7:8:9", 0).bytes);
    ASSERT_TRUE(frame.OpenDataFile(cas));
    EXPECT_TRUE(frame.ReloadHammerBlow(1, 1, 1));
    std::filesystem::remove(cas);
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.ReloadHammerBlow(1, 1, 1));
    EXPECT_EQ(sink.count(), 0u);
}

// In the original waves the refresh hands edited parameters to the blow
// record: a sensitivity only when it moved by more than 0.01 from the one
// applied, which it then becomes.
TEST_F(BlowSwitchTest, RefreshAfterLoadAppliesTheBlockToTheBlowRecord)
{
    OpenRecord("rec.VMD", 2);
    TestParamBlock p = frame.GetTestParams();
    p.accelSensitivity[0] = 1.105f;
    p.hammerWeight = 70.0f;
    frame.ApplyTestParams(p);
    log.events.clear();
    frame.RefreshAfterLoad();
    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_FLOAT_EQ(rec.GetAccelChannel(0)->GetSensitivity(), 1.1f);
    EXPECT_FLOAT_EQ(rec.GetHammerWeight(), 70.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"blow values", "redraw"}));

    p.accelSensitivity[0] = 2.5f;
    frame.ApplyTestParams(p);
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(rec.GetAccelChannel(0)->GetSensitivity(), 2.5f);
    EXPECT_FLOAT_EQ(frame.GetAppliedAccelSensitivities()[0], 2.5f);
    EXPECT_FLOAT_EQ(frame.GetSavedAccelSensitivities()[0], 1.1f);

    // Nothing changed: no recompute.
    log.events.clear();
    frame.RefreshAfterLoad();
    EXPECT_EQ(log.events, std::vector<std::string>{"redraw"});
}

// In the CASE analysis the refresh hands Jc, drop height and hammer weight
// to the CASE computation, and the block takes back the computation's
// length and wave speed; other modes are left alone.
TEST_F(BlowSwitchTest, RefreshAfterLoadAppliesTheBlockToTheCaseComputation)
{
    OpenRecord("rec.VMD", 2);
    CCaseCalc& calc = frame.GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 3.9f, 0.2f, 0.4f, 1.0f, 60.0f));
    std::vector<float> force(1024, 0.0f);
    std::vector<float> zv(1024, 0.0f);
    for (int i = 0; i < 200; ++i) {
        zv[static_cast<std::size_t>(i)] = 1000.0f - std::fabs(static_cast<float>(i - 100)) * 5.0f;
        force[static_cast<std::size_t>(i)] = zv[static_cast<std::size_t>(i)];
    }
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), 1024, 0.05f));
    ASSERT_TRUE(calc.SetLength(20.0f));

    TestParamBlock p = frame.GetTestParams();
    p.jc = 0.6f;
    p.dropHeight = 2.0f;
    p.hammerWeight = 80.0f;
    frame.ApplyTestParams(p);

    frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(calc.GetJc(), 0.4f);

    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(calc.GetJc(), 0.6f);
    EXPECT_FLOAT_EQ(calc.GetDropHeight(), 2.0f);
    EXPECT_FLOAT_EQ(calc.GetHammerWeight(), 80.0f);
    EXPECT_FLOAT_EQ(frame.GetTestParams().testLength, calc.GetLength());
    EXPECT_FLOAT_EQ(frame.GetTestParams().waveSpeed, calc.GetMaterialWaveSpeed());
}
