// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The parameter block pushed into the blow record and the CASE computation
// after a load or an edit: tolerances, the length limit, the order under
// the length lock, and recomputing only what changed.
#include "FrameState.h"

#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "OpenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;

namespace {

class RefreshAfterLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
        openfix::WriteVmd(folder / "rec.VMD", {.blows = 2});
        ASSERT_TRUE(frame.OpenDataFile(folder / "rec.VMD"));
    }

    // Stores the edited block and forgets what that told the observer.
    void Edit(const std::function<void(TestParamBlock&)>& change)
    {
        TestParamBlock p = frame.GetTestParams();
        change(p);
        frame.ApplyTestParams(p);
        log.events.clear();
    }

    // A blow of 1024 samples at 0.05 ms with L = 20 m, c = 4, c_L = 3.9.
    CCaseCalc& LoadCase()
    {
        CCaseCalc& calc = frame.GetCaseCalc();
        EXPECT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 3.9f, 0.2f, 0.4f, 1.0f, 60.0f));
        std::vector<float> force(1024, 0.0f);
        std::vector<float> zv(1024, 0.0f);
        for (std::size_t i = 0; i < 200; ++i) {
            zv[i] = 1000.0f - std::fabs(static_cast<float>(i) - 100.0f) * 5.0f;
            force[i] = zv[i];
        }
        EXPECT_TRUE(calc.SetData(force.data(), zv.data(), 1024, 0.05f));
        EXPECT_TRUE(calc.SetLength(20.0f));
        Edit([&](TestParamBlock& p) {
            p.testLength = 20.0f;
            p.waveSpeed = 4.0f;
            p.overallWaveSpeed = 3.9f;
            p.density = 2400.0f;
            p.area = 0.2f;
            p.jc = 0.4f;
        });
        return calc;
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
};

} // namespace

// A length step within 0.01 m is noise and changes nothing; a length the
// record cannot measure (as long as its reach or longer) is not taken,
// even when the step to it is shorter than the reach.
TEST_F(RefreshAfterLoadTest, BlowTakesALengthOnlyBeyondTheToleranceAndWithinReach)
{
    const CBlowRecord& rec = frame.GetBlowRecord();
    ASSERT_FLOAT_EQ(rec.GetPileLength(), 20.0f);
    const float reach = rec.GetDt() * static_cast<float>(rec.GetCount()) * rec.GetWaveSpeed() / 2.0f;
    struct Case {
        const char* name;
        float typed;
        float expected;
    };
    const Case cases[] = {
        {"0.005 m", 20.005f, 20.0f},
        {"0.02 m", 20.02f, 20.02f},
        {"the reach itself", reach, 20.02f},
        {"back", 20.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit([&](TestParamBlock& p) { p.testLength = c.typed; });
        ASSERT_FLOAT_EQ(frame.GetTestParams().testLength, c.typed);
        frame.RefreshAfterLoad();
        EXPECT_FLOAT_EQ(rec.GetPileLength(), c.expected);
    }

    // Once applied, a second refresh recomputes nothing.
    Edit([](TestParamBlock& p) { p.area = 0.25f; });
    frame.RefreshAfterLoad();
    EXPECT_TRUE(log.Has("blow values"));
    log.events.clear();
    frame.RefreshAfterLoad();
    EXPECT_FALSE(log.Has("blow values"));
}

// A changed replay factor recomputes the curves only when the panel says
// so; in the pile-driving mode the blow takes the parameters silently and
// keeps the applied sensitivities.
TEST_F(RefreshAfterLoadTest, ReplayFlagAndPileDrivingMode)
{
    Edit([](TestParamBlock& p) { p.accelReplay[0] = 0.5f; });
    frame.RefreshAfterLoad();
    EXPECT_FALSE(log.Has("blow values"));
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetAccelChannel(0)->GetBaseSensitivity(), 0.5f);
    frame.MarkReplayFactorsChanged();
    frame.RefreshAfterLoad();
    EXPECT_TRUE(log.Has("blow values"));
    log.events.clear();
    frame.RefreshAfterLoad();
    EXPECT_FALSE(log.Has("blow values")) << "the panel's word counts for one refresh";

    LoadCase();
    frame.SetFunctionMode(FrameState::ModePileDriving);
    Edit([](TestParamBlock& p) {
        p.hammerWeight = 75.0f;
        p.accelSensitivity[0] = 2.0f;
        p.jc = 0.7f;
    });
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetHammerWeight(), 75.0f);
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetAccelChannel(0)->GetSensitivity(), 2.0f);
    EXPECT_FLOAT_EQ(frame.GetCaseCalc().GetJc(), 0.7f);
    EXPECT_FLOAT_EQ(frame.GetAppliedAccelSensitivities()[0], openfix::kAccelSensitivity[0]);
    EXPECT_EQ(log.events, std::vector<std::string>{}) << "neither redrawn nor recomputed";
}

// The CASE computation: the same 0.01 m tolerance; with the length fixed
// ('L') a new length and wave speed together go in as length first with the
// wave speed fixed, then the section, and the lock is 'L' again; the block
// shows the computation's length and wave speed afterwards; a second call
// changes nothing.
TEST_F(RefreshAfterLoadTest, CaseComputationTolerancesLockOrderAndWriteBack)
{
    CCaseCalc& calc = LoadCase();
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const float t2 = calc.GetReflectTime();

    Edit([](TestParamBlock& p) { p.testLength = 20.005f; });
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(calc.GetLength(), 20.0f);
    EXPECT_FALSE(log.Has("redraw"));
    EXPECT_FLOAT_EQ(frame.GetTestParams().testLength, 20.0f) << "word 2 follows the computation";

    Edit([](TestParamBlock& p) { p.testLength = 20.02f; });
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(calc.GetLength(), 20.02f);
    EXPECT_TRUE(log.Has("redraw"));

    calc.SetLengthLock('L');
    Edit([](TestParamBlock& p) {
        p.testLength = 22.0f;
        p.waveSpeed = 4.2f;
    });
    frame.RefreshAfterLoad();
    EXPECT_EQ(calc.GetLengthLock(), 'L');
    EXPECT_FLOAT_EQ(calc.GetLength(), 22.0f);
    EXPECT_FLOAT_EQ(calc.GetMaterialWaveSpeed(), 4.2f);
    // The length went in with c_L held: the markers moved, c_L did not.
    EXPECT_FLOAT_EQ(calc.GetWaveSpeed(), 3.9f);
    EXPECT_GT(calc.GetReflectTime(), t2);

    // A new c_L under the length lock moves the length; the block follows.
    Edit([](TestParamBlock& p) { p.overallWaveSpeed = 4.1f; });
    frame.RefreshAfterLoad();
    EXPECT_FLOAT_EQ(frame.GetTestParams().testLength, calc.GetLength());
    EXPECT_FLOAT_EQ(frame.GetTestParams().waveSpeed, calc.GetMaterialWaveSpeed());
    EXPECT_FLOAT_EQ(calc.GetWaveSpeed(), 4.1f);

    log.events.clear();
    frame.RefreshAfterLoad();
    EXPECT_FALSE(log.Has("redraw")) << "nothing changed the second time";
}
