// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Storing what the engineer typed into the side panel: the checks, the
// per-blow store, the blow reload and the test time's round trip.
#include "SideInfoCommit.h"

#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "OpenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <utime.h>

using openfix::EventLog;
using openfix::LocalSeconds;
using openfix::TempFolder;

namespace {

class SideInfoCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
    }

    void OpenVmd(int blows)
    {
        const std::string path = folder / (blows == 1 ? "one.VMD" : "rec.VMD");
        openfix::WriteVmd(path, {.blows = blows});
        ASSERT_TRUE(frame.OpenDataFile(path));
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
};

} // namespace

// A whole pair of zero replay factors would leave the blow without a
// velocity or a force: Enter is refused, with the message of the pair the
// sensor arrangement uses, and nothing typed on any page is stored. A
// small factor is a factor.
TEST_F(SideInfoCommitTest, ZeroReplayPairsAreRefusedPerSensorMode)
{
    struct Case {
        const char* name;
        int sensorMode;
        std::array<const char*, 8> replay;
        const char* refusal; // empty: stored
    };
    const char* accel = "The replay factors of the accelerometers cannot all be zero!";
    const char* strain = "The replay factors of the strain sensors cannot all be zero!";
    const Case cases[] = {
        {"A1 A2 zero", 0, {"0", "0.00", "1", "1", "1", "1", "1", "1"}, accel},
        {"A2 zero, A1 small", 0, {"0.001", "0", "1", "1", "1", "1", "1", "1"}, ""},
        {"e1 e2 zero, mode 0", 0, {"1", "1", "1", "1", "0", "0", "1", "1"}, strain},
        {"A3 A4 zero, mode 0", 0, {"1", "1", "0", "0", "1", "1", "1", "1"}, ""},
        {"A3 A4 zero, mode 1", 1, {"1", "1", "0", "0", "1", "1", "1", "1"}, strain},
        {"e1 e2 zero, mode 1", 1, {"1", "1", "1", "1", "0", "0", "1", "1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenVmd(10);
        frame.SelectHammerBlow(4, 1);
        appSettings().m_nSensorMode = c.sensorMode;
        const TestParamBlock before = frame.GetTestParams();
        const auto storedBefore = frame.GetChannelSettings().GetBlowAdjustFactors(3);

        SidePageTexts pages = GetSidePageTexts(frame);
        for (std::size_t i = 0; i < 8; ++i)
            pages.sensors.replay[i] = c.replay[i];
        pages.pile.jc = "0.77";
        RecordingMessageSink sink;
        log.events.clear();
        const std::string refusal = SideInfoCommit::ApplyEdits(frame, pages);

        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(sink.count(), 0u) << "the panel shows the refusal";
        if (refusal.empty()) {
            EXPECT_FLOAT_EQ(frame.GetTestParams().jc, 0.77f);
            EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowJc(3), 0.77f);
            EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowAdjustFactor(3, 0), std::stof(c.replay[0]));
        } else {
            EXPECT_FLOAT_EQ(frame.GetTestParams().jc, before.jc);
            EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowJc(3), before.jc);
            EXPECT_EQ(frame.GetChannelSettings().GetBlowAdjustFactors(3), storedBefore);
            EXPECT_EQ(log.events, std::vector<std::string>{"side"}) << "the pages show the stored values again";
        }
    }

    g_UiLanguage = 0;
    SidePageTexts pages = GetSidePageTexts(frame);
    pages.sensors.replay[0] = pages.sensors.replay[1] = "0";
    EXPECT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "加速度传感器调整系数不能全为零！");
    EXPECT_EQ(SideInfoCommit::RefusalCaption(), "提示");
}

// A sensitivity typed below a sensor's (the table's 0.0001, so 0.0005 mV/g
// = 0.000051 mV per m/s2) keeps the one in force, in the block and in the
// store alike, so that the reload that follows never loads a channel with
// it. A real change goes into both and into the blow record.
TEST_F(SideInfoCommitTest, SensitivityFloorKeepsBlockAndStoreTogether)
{
    OpenVmd(10);
    SidePageTexts pages = GetSidePageTexts(frame);
    pages.sensors.sensitivity[0] = "0";    // A1
    pages.sensors.sensitivity[1] = "0.0005"; // A2: 0.000051 mV per m/s2
    pages.sensors.sensitivity[4] = "3.5";    // e1
    pages.sensors.sensitivity[5] = "0.00009";
    ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "");

    const TestParamBlock& p = frame.GetTestParams();
    const auto& store = frame.GetChannelSettings().GetAdjustFactors();
    EXPECT_FLOAT_EQ(p.accelSensitivity[0], openfix::kAccelSensitivity[0]);
    EXPECT_FLOAT_EQ(p.accelSensitivity[1], openfix::kAccelSensitivity[1]);
    EXPECT_FLOAT_EQ(p.strainSensitivity[0], 3.5f);
    EXPECT_FLOAT_EQ(p.strainSensitivity[1], openfix::kStrainSensitivity[1]);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(store[i], p.accelSensitivity[i]) << i;
        EXPECT_FLOAT_EQ(store[i + 4], p.strainSensitivity[i]) << i;
    }
    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_TRUE(rec.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_FLOAT_EQ(rec.GetStrainChannel(0)->GetFactor1(), 3.5f);

    // A text that is no number is named, and its field keeps its value.
    pages = GetSidePageTexts(frame);
    pages.pile.density = "2,450";
    RecordingMessageSink sink;
    ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "");
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "\"2,450\" is not a number. Density(kg/m³) keeps its value.");
    EXPECT_FLOAT_EQ(frame.GetTestParams().density, 2400.0f);
}

// One rule for every numeric field: a value outside the field's range or
// not a number is refused with a message naming the field, the panel shows
// the stored value again, and nothing of it is stored, per blow included.
TEST_F(SideInfoCommitTest, FieldsRefuseValuesOutsideTheirRange)
{
    struct Field {
        const char* name;
        std::function<std::string&(SidePageTexts&)> text;
        std::function<float(const FrameState&)> stored;
        // A replay factor's sign turns its channel round: every reader
        // takes a signed one, and so does the field.
        bool signTaken = false;
    };
    const Field fields[] = {
        {"Pile Length(m)", [](SidePageTexts& t) -> std::string& { return t.pile.pileLength; },
         [](const FrameState& f) { return f.GetTestParams().pileLength; }},
        {"Embedded Length(m)", [](SidePageTexts& t) -> std::string& { return t.pile.embeddedLength; },
         [](const FrameState& f) { return f.GetChannelSettings().GetBlowEmbeddedLength(3); }},
        {"Density(kg/m³)", [](SidePageTexts& t) -> std::string& { return t.pile.density; },
         [](const FrameState& f) { return f.GetTestParams().density; }},
        {"Jc", [](SidePageTexts& t) -> std::string& { return t.pile.jc; },
         [](const FrameState& f) { return f.GetChannelSettings().GetBlowJc(3); }},
        {"Wave Speed(m/s)", [](SidePageTexts& t) -> std::string& { return t.pile.waveSpeed; },
         [](const FrameState& f) { return f.GetTestParams().waveSpeed; }},
        {"A1(mV/g)", [](SidePageTexts& t) -> std::string& { return t.sensors.sensitivity[0]; },
         [](const FrameState& f) { return f.GetTestParams().accelSensitivity[0]; }},
        {"A1 Replay", [](SidePageTexts& t) -> std::string& { return t.sensors.replay[0]; },
         [](const FrameState& f) { return f.GetChannelSettings().GetBlowAdjustFactor(3, 0); }, true},
    };
    OpenVmd(10);
    frame.SelectHammerBlow(4, 1);
    for (const Field& field : fields) {
        for (const char* bad : {"-3", "1e30", "xyz", ""}) {
            if (field.signTaken && std::string(bad) == "-3")
                continue;
            SCOPED_TRACE(testing::Message() << field.name << " = \"" << bad << "\"");
            const float before = field.stored(frame);
            SidePageTexts pages = GetSidePageTexts(frame);
            field.text(pages) = bad;
            RecordingMessageSink sink;
            log.events.clear();
            ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "");
            ASSERT_EQ(sink.count(), 1u);
            const std::string& message = sink.messages()[0].text;
            EXPECT_NE(message.find(field.name), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("\"") + bad + "\""), std::string::npos) << message;
            EXPECT_FLOAT_EQ(field.stored(frame), before);
            EXPECT_NE(std::find(log.events.begin(), log.events.end(), "side"), log.events.end())
                << "the panel shows the stored value again";
        }
    }
}

// A record without per-blow settings keeps what is typed as blow 1's; the
// replay page alone does so for CASE results too.
TEST_F(SideInfoCommitTest, OneBlowRecordsStoreAsBlowOne)
{
    openfix::WriteQtv(folder / "a.QTV");
    ASSERT_TRUE(frame.OpenDataFile(folder / "a.QTV"));
    ASSERT_EQ(frame.GetRecordKind(), 0);
    frame.SetCurrentBlow(5);
    SidePageTexts pages = GetSidePageTexts(frame);
    pages.sensors.replay[0] = "0.8";
    ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "");
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowAdjustFactor(0, 0), 0.8f);
    EXPECT_FLOAT_EQ(frame.GetTestParams().accelReplay[0], 0.8f);

    vmdfix::WriteFile(folder / "b.cas", openfix::MakeCas("2024-3-5", "7:8:9", 0).bytes);
    ASSERT_TRUE(frame.OpenDataFile(folder / "b.cas"));
    ASSERT_EQ(frame.GetRecordKind(), -2);
    frame.SetCurrentBlow(3);
    pages = GetSidePageTexts(frame);
    pages.sensors.replay[4] = "0.6";
    EXPECT_TRUE(SideInfoCommit::OnReplayFactorChanged(frame, pages, 1));
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowAdjustFactor(0, 4), 0.6f);
}

// Leaving a factor field stores only when a factor of the two pairs
// changed; stored factors are compared by size, so a negative one shown
// as typed counts as changed. A toggled check box always stores.
TEST_F(SideInfoCommitTest, ReplayFocusChangesStoreOnlyWhatChanged)
{
    OpenVmd(10);
    frame.SelectHammerBlow(2, 1);
    struct Case {
        const char* name;
        float stored;      // A1 in the block
        const char* typed; // A1 on the page
        int reason;
        bool stores;
    };
    const Case cases[] = {
        {"unchanged", 1.0f, "1.00", 2, false},
        {"changed", 1.0f, "0.90", 2, true},
        {"negative shown as is", -1.0f, "-1.00", 2, true},
        {"negative shown by size", -1.0f, "1.00", 2, false},
        {"check box", 1.0f, "1.00", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestParamBlock p = frame.GetTestParams();
        p.accelReplay = {c.stored, 1.0f, 1.0f, 1.0f};
        p.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
        frame.ApplyTestParams(p);
        SidePageTexts pages = GetSidePageTexts(frame);
        pages.sensors.replay.fill("1.00");
        pages.sensors.replay[0] = c.typed;
        pages.checks[1] = 0; // A1 alone
        log.events.clear();
        EXPECT_EQ(SideInfoCommit::OnReplayFactorChanged(frame, pages, c.reason), c.stores);
        EXPECT_EQ(log.Has("side"), c.stores) << "the blow is reloaded";
        if (c.stores) {
            EXPECT_EQ(frame.GetChannelSettings().GetBlowAccelChoice(1), 1);
            EXPECT_FLOAT_EQ(frame.GetChannelSettings().GetBlowAdjustFactor(1, 0), std::stof(c.typed));
        }
        // Put the choice back for the next case.
        frame.GetChannelSettings().SetBlowChannelPairs(1, 0, 0);
    }
}

// The test time of a one-blow record survives read, commit, save and read:
// an untouched time keeps its word, a typed one is taken on the record's
// local day (not moved by the zone's offset, not by 8 hours), whatever the
// hour.
TEST_F(SideInfoCommitTest, TestTimeRoundTripsThroughCommitAndSave)
{
    struct Case {
        const char* typed;
        int hour, minute, second;
    };
    const Case cases[] = {{"09:05:01", 9, 5, 1}, {"10:20:30", 10, 20, 30}, {"17:30:00", 17, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // VMD family: the day of the blow header.
        OpenVmd(1);
        const std::int32_t stored = frame.GetTestParams().testTime;
        SidePageTexts pages = GetSidePageTexts(frame);
        ASSERT_TRUE(pages.project.testTimeEnabled);
        pages.project.testTime = c.typed;
        SideInfoCommit::CommitEdits(frame, pages);
        const std::int32_t expected = LocalSeconds(2023, 5, 6, c.hour, c.minute, c.second);
        EXPECT_EQ(frame.GetTestParams().testTime, expected);
        if (c.hour == 9) {
            EXPECT_EQ(frame.GetTestParams().testTime, stored);
        }
        const std::string saved = folder / "saved.VMD3";
        ASSERT_TRUE(frame.SaveVmd3File(saved, 0, 1, 0, 1, 3));
        ASSERT_TRUE(frame.OpenDataFile(saved));
        EXPECT_EQ(frame.GetTestParams().testTime, expected);
        EXPECT_EQ(frame.GetTestInfo().m_strTestTime,
                  std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second));

        // QTV: the day of the file's time, 01:30 local (the day before in
        // UTC); saved as .VMD.
        const std::string qtv = folder / "a.QTV";
        openfix::WriteQtv(qtv);
        const std::int32_t written = LocalSeconds(2024, 3, 5, 1, 30, 0);
        const utimbuf times{written, written};
        ASSERT_EQ(::utime(qtv.c_str(), &times), 0);
        ASSERT_TRUE(frame.OpenDataFile(qtv));
        pages = GetSidePageTexts(frame);
        pages.project.testTime = c.typed;
        SideInfoCommit::CommitEdits(frame, pages);
        const std::int32_t qtvExpected = LocalSeconds(2024, 3, 5, c.hour, c.minute, c.second);
        EXPECT_EQ(frame.GetTestParams().testTime, qtvExpected);
        const std::string vmd = folder / "fromqtv.VMD";
        ASSERT_TRUE(frame.SaveVmdFile(vmd, 0, 1, 0, 1, 3));
        ASSERT_TRUE(frame.OpenDataFile(vmd));
        EXPECT_EQ(frame.GetTestParams().testTime, qtvExpected);
    }
    // A QTV record opened and committed untouched keeps its word.
    const std::string qtv = folder / "a.QTV";
    ASSERT_TRUE(frame.OpenDataFile(qtv));
    const std::int32_t before = frame.GetTestParams().testTime;
    SideInfoCommit::CommitEdits(frame, GetSidePageTexts(frame));
    EXPECT_EQ(frame.GetTestParams().testTime, before);
}

// Before a mode switch only the project texts, the dates (in the record's
// form) and the pile ID are stored.
TEST_F(SideInfoCommitTest, StoreProjectInfoTakesTextsDatesAndPileIdOnly)
{
    OpenVmd(10);
    SidePageTexts pages = GetSidePageTexts(frame);
    pages.project.projectName = "North Quay";
    pages.project.testDate = "2025-04-18";
    pages.project.constructionDate = "2025-03-20";
    pages.pile.pileId = "P-99";
    pages.pile.jc = "0.9";
    SideInfoCommit::StoreProjectInfo(frame, pages);
    EXPECT_EQ(frame.GetTestInfo().m_strProjectName, "North Quay");
    EXPECT_EQ(frame.GetTestInfo().m_strTestDate, "2025Y4M18D");
    EXPECT_EQ(frame.GetTestInfo().m_strConstructionDate, "2025Y3M20D");
    EXPECT_EQ(frame.GetTestInfo().m_strPileId, "P-99");
    EXPECT_FLOAT_EQ(frame.GetTestParams().jc, openfix::Jc(1));
}

// One Enter commits every edited value at once: a new wave speed and a new
// A1 sensitivity typed together give the ZV of both, the same that pressing
// Enter again gives.
TEST_F(SideInfoCommitTest, ACombinedEditRecomputesFromAllItsValues)
{
    OpenVmd(10);
    frame.SelectHammerBlow(4, 1);
    SidePageTexts pages = GetSidePageTexts(frame);
    pages.pile.waveSpeed = "3600";
    pages.sensors.sensitivity[0] = FormatFixed(2.0 * static_cast<double>(openfix::kAccelSensitivity[0]) * 9.8, 2);
    ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, pages), "");
    const CBlowRecord& rec = frame.GetBlowRecord();
    const float* zv = rec.GetDerivedData(CBlowRecord::kChosenZv);
    const std::vector<float> once(zv, zv + rec.GetCount());
    const float v1 = rec.GetAccelChannel(0)->GetVelocityData()[200];

    ASSERT_EQ(SideInfoCommit::ApplyEdits(frame, GetSidePageTexts(frame)), "");
    zv = rec.GetDerivedData(CBlowRecord::kChosenZv);
    for (std::size_t i = 0; i < once.size(); i += 16)
        ASSERT_FLOAT_EQ(once[i], zv[i]) << i;
    EXPECT_FLOAT_EQ(rec.GetAccelChannel(0)->GetVelocityData()[200], v1);
}
