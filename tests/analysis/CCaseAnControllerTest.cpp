// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnController.h"

#include "CCaseCalc.h"
#include "CaseTestBlow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using C = CCaseAnController;

class CaseCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadFreeToeBlow(*calc));
    }
    std::vector<float> Samples(const CWaveSeries& s) const
    {
        std::vector<float> v(static_cast<std::size_t>(s.GetCount()));
        for (int i = 0; i < s.GetCount(); ++i)
            v[static_cast<std::size_t>(i)] = s.ValueAt(i);
        return v;
    }
    std::unique_ptr<CCaseCalc> calc = std::make_unique<CCaseCalc>();
    C control{*calc};
    // Shift 2 samples, move 5 %, scale 10 %, rotate 4 %.
    C::Steps steps{2, 5, 10, 4};
};

// Guards the neutral record the pages draw before a file is open.
TEST(CaseStartRecord, FlatOnesHundredMetresAtOneKmPerSecond)
{
    auto calc = std::make_unique<CCaseCalc>();
    C(*calc).LoadStartRecord();
    EXPECT_EQ(calc->GetCount(), 1024);
    EXPECT_FLOAT_EQ(calc->GetDt(), 1.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed() * 1000.0f, 1000.0f);
    EXPECT_FLOAT_EQ(calc->GetJc(), 0.2f);
    EXPECT_FLOAT_EQ(calc->GetForceSeries().ValueAt(700), 1.0f);
    EXPECT_FLOAT_EQ(calc->GetZVSeries().ValueAt(700), 1.0f);
}

// Each curve edit must reach its own curve with the step of the operation
// settings: move by a percentage of the absolute peak, shift by samples,
// scale by 1 + p/100; the other curve stays.
TEST_F(CaseCommands, CurveEditsMoveShiftAndScaleByTheirSteps)
{
    struct Case {
        const char* name;
        int command;
        bool velocity;
        // expected sample i after the edit from the samples before
        float (*expect)(const std::vector<float>& before, int i, float absPeak);
    };
    const Case cases[] = {
        {"F up", C::ForceMoveUp, false, [](auto& b, int i, float p) { return b[i] + 0.05f * p; }},
        {"F down", C::ForceMoveDown, false, [](auto& b, int i, float p) { return b[i] - 0.05f * p; }},
        {"F left", C::ForceMoveLeft, false, [](auto& b, int i, float) { return b[i + 2]; }},
        {"F right", C::ForceMoveRight, false, [](auto& b, int i, float) { return b[i - 2]; }},
        {"F magnify", C::ForceMagnify, false, [](auto& b, int i, float) { return b[i] * 1.1f; }},
        {"F reduce", C::ForceReduce, false, [](auto& b, int i, float) { return b[i] / 1.1f; }},
        {"ZV up", C::VelocityMoveUp, true, [](auto& b, int i, float p) { return b[i] + 0.05f * p; }},
        {"ZV down", C::VelocityMoveDown, true, [](auto& b, int i, float p) { return b[i] - 0.05f * p; }},
        {"ZV left", C::VelocityMoveLeft, true, [](auto& b, int i, float) { return b[i + 2]; }},
        {"ZV right", C::VelocityMoveRight, true, [](auto& b, int i, float) { return b[i - 2]; }},
        {"ZV magnify", C::VelocityMagnify, true, [](auto& b, int i, float) { return b[i] * 1.1f; }},
        {"ZV reduce", C::VelocityReduce, true, [](auto& b, int i, float) { return b[i] / 1.1f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const CWaveSeries& edited = c.velocity ? calc->GetZVSeries() : calc->GetForceSeries();
        const CWaveSeries& other = c.velocity ? calc->GetForceSeries() : calc->GetZVSeries();
        const std::vector<float> before = Samples(edited);
        const std::vector<float> otherBefore = Samples(other);
        const float absPeak = edited.AbsPeak();
        const C::Outcome out = control.Run(c.command, 5.0f, 5.0f, steps);
        EXPECT_TRUE(out.handled && out.refreshPage && !out.refused);
        for (int i : {50, 64, 100, 144, 600}) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(edited.ValueAt(i), c.expect(before, i, absPeak), 0.02f);
            EXPECT_FLOAT_EQ(other.ValueAt(i), otherBefore[static_cast<std::size_t>(i)]);
        }
    }
}

// Restore must take back every earlier edit of its curve, and only of it.
TEST_F(CaseCommands, RestoreUndoesTheEditsOfItsCurve)
{
    const std::vector<float> force = Samples(calc->GetForceSeries());
    const std::vector<float> zv = Samples(calc->GetZVSeries());
    for (int command : {C::ForceMoveUp, C::ForceMagnify, C::ForceMoveRight, C::VelocityMoveDown})
        control.Run(command, 5.0f, 5.0f, steps);
    control.Run(C::ForceRestore, 5.0f, 5.0f, steps);
    for (int i : {50, 64, 144})
        EXPECT_FLOAT_EQ(calc->GetForceSeries().ValueAt(i), force[static_cast<std::size_t>(i)]);
    EXPECT_NE(calc->GetZVSeries().ValueAt(64), zv[64]);
    control.Run(C::VelocityRestore, 5.0f, 5.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetZVSeries().ValueAt(64), zv[64]);
}

// Rotations ramp from the pivot to the end: samples before the pivot stay,
// and the velocity ramp starts at the clicked time, the force ramp at the
// hover time the caller hands.
TEST_F(CaseCommands, RotationsPivotAtTheirCursor)
{
    const std::vector<float> zv = Samples(calc->GetZVSeries());
    control.Run(C::VelocityRotateUp, 20.0f, 2.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetZVSeries().ValueAt(150), zv[150]);  // 18.75 ms < 20
    EXPECT_GT(calc->GetZVSeries().ValueAt(900), zv[900]);

    const std::vector<float> f = Samples(calc->GetForceSeries());
    control.Run(C::ForceRotateDown, 2.0f, 20.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetForceSeries().ValueAt(150), f[150]);
    EXPECT_LT(calc->GetForceSeries().ValueAt(900), f[900]);
}

TEST_F(CaseCommands, MethodsAndLocks)
{
    const struct {
        int command;
        int method;
    } methods[] = {{C::MethodRsp, 1}, {C::MethodRmx, 2}, {C::MethodRmn, 3}, {C::MethodRsu, 4}};
    for (const auto& m : methods) {
        SCOPED_TRACE(m.method);
        const C::Outcome out = control.Run(m.command, 0.0f, 0.0f, steps);
        EXPECT_EQ(calc->GetMethod(), m.method);
        EXPECT_TRUE(out.refreshPage && out.frameLayout);
    }
    C::Outcome out = control.Run(C::FixWaveSpeed, 0.0f, 0.0f, steps);
    EXPECT_EQ(calc->GetLengthLock(), 'C');
    EXPECT_TRUE(out.frameLayout);
    EXPECT_FALSE(out.refreshPage);  // a lock changes no number until a marker moves
    out = control.Run(C::FixLength, 0.0f, 0.0f, steps);
    EXPECT_EQ(calc->GetLengthLock(), 'L');
}

// Moving the reflection with the length fixed changes the wave speed; with
// the wave speed fixed it changes the length. The main frame takes both.
TEST_F(CaseCommands, ReflexPointFollowsTheLock)
{
    const float t1 = calc->GetPeakTime();
    C::Outcome out = control.Run(C::ReflexPoint, t1 + 8.0f, 0.0f, steps);
    EXPECT_TRUE(out.storeLengthAndSpeed && !out.refused);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), t1 + 8.0f);
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 2.0f * 20.0f / 8.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 20.0f);

    control.Run(C::FixWaveSpeed, 0.0f, 0.0f, steps);
    control.Run(C::ReflexPoint, t1 + 10.0f, 0.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 10.0f * 5.0f / 2.0f);

    out = control.Run(C::OnsetPoint, 1.0f, 0.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetOnsetTime(), 1.0f);
    EXPECT_FALSE(out.storeLengthAndSpeed);
}

// A marker that would break t0 < t1 < t2 is refused and said so; nothing moves.
TEST_F(CaseCommands, MarkerBreakingTheOrderIsRefused)
{
    const float t0 = calc->GetOnsetTime();
    const float t1 = calc->GetPeakTime();
    const float t2 = calc->GetReflectTime();
    const struct {
        int command;
        float t;
    } cases[] = {{C::OnsetPoint, t1}, {C::PeakPoint, t0}, {C::PeakPoint, t2 + 1.0f},
                 {C::ReflexPoint, t1}, {C::ReflexPoint, t1 + 0.5f /* 80 km/s */},
                 {C::PeakPoint, -3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.t);
        const C::Outcome out = control.Run(c.command, c.t, 0.0f, steps);
        EXPECT_TRUE(out.refused && out.refreshPage);
        EXPECT_FALSE(out.storeLengthAndSpeed);
        EXPECT_FALSE(control.IsMenuItemEnabled(c.command, c.t, false));
        EXPECT_FLOAT_EQ(calc->GetOnsetTime(), t0);
        EXPECT_FLOAT_EQ(calc->GetPeakTime(), t1);
        EXPECT_FLOAT_EQ(calc->GetReflectTime(), t2);
    }
}

TEST_F(CaseCommands, DefectAndAssistantDetermination)
{
    const float t1 = calc->GetPeakTime();
    const float t2 = calc->GetReflectTime();
    calc->SetBetaMethod(1);  // the automatic BETA search would move the marker
    control.Run(C::Defect, t1 + 3.0f, 0.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), t1 + 3.0f);
    control.Run(C::PeakPoint, t1 + 1.0f, 0.0f, steps);
    control.Run(C::AssistantDetermination, 0.0f, 0.0f, steps);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), t1);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), t2);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
}

// Defect and its onset are grey under automatic defect analysis and at or
// after t2; the marker items only where the order would break.
TEST_F(CaseCommands, ContextMenuGreying)
{
    const float t2 = calc->GetReflectTime();
    const float mid = (calc->GetPeakTime() + t2) / 2.0f;
    for (int item : {C::Defect, C::DefectOnsetPoint}) {
        EXPECT_TRUE(control.IsMenuItemEnabled(item, mid, false));
        EXPECT_FALSE(control.IsMenuItemEnabled(item, mid, true));
        EXPECT_FALSE(control.IsMenuItemEnabled(item, t2, false));
        EXPECT_FALSE(control.IsMenuItemEnabled(item, t2 + 0.00005f, false));
    }
    EXPECT_TRUE(control.IsMenuItemEnabled(C::PeakPoint, mid, true));
    EXPECT_TRUE(control.IsMenuItemEnabled(C::ReflexPoint, t2 + 1.0f, true));
    EXPECT_TRUE(control.IsMenuItemEnabled(C::AssistantDetermination, 0.0f, true));
}

// Switching one Rotate Zero mode on switches the other off; a click then
// zeroes only that curve at the clicked time.
TEST_F(CaseCommands, RotateZeroModesExcludeEachOther)
{
    control.ToggleRotateZero(false);
    control.ToggleRotateZero(true);
    EXPECT_TRUE(control.IsRotateZeroOn(true));
    EXPECT_FALSE(control.IsRotateZeroOn(false));

    const float f = calc->GetForceSeries().ValueAt(64);
    EXPECT_TRUE(control.ApplyRotateZero(8.0f));
    EXPECT_NEAR(calc->GetZVSeries().ValueAt(64), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(calc->GetForceSeries().ValueAt(64), f);

    control.ToggleRotateZero(true);
    EXPECT_FALSE(control.IsRotateZeroOn(true));
    EXPECT_FALSE(control.ApplyRotateZero(8.0f));
    control.ToggleRotateZero(false);
    control.ClearRotateZero();
    EXPECT_FALSE(control.IsRotateZeroOn(false));
}

// Guards the pair the next filter dialog starts from: a refused pair must
// not replace the last good one, and a kept one is what the filters ran with.
TEST_F(CaseCommands, FilterCutoffsKeptOrRefused)
{
    EXPECT_FLOAT_EQ(control.FilterCutoffs(true).lowPass, 1000.0f);
    EXPECT_EQ(control.StoreFilterCutoffs(true, {10.0f, 500.0f}, 1), "");
    EXPECT_EQ(control.StoreFilterCutoffs(false, {-5.0f, 20000.0f}, 1), "");
    EXPECT_EQ(control.StoreFilterCutoffs(true, {100.0f, 50.0f}, 1), "Parameters Setting Error");
    EXPECT_EQ(control.StoreFilterCutoffs(true, {std::nanf(""), 50.0f}, 0), "高通值应该小于低通值");
    EXPECT_FLOAT_EQ(control.FilterCutoffs(true).highPass, 10.0f);
    EXPECT_FLOAT_EQ(control.FilterCutoffs(true).lowPass, 500.0f);
    EXPECT_FLOAT_EQ(control.FilterCutoffs(false).highPass, 0.0f);
    EXPECT_FLOAT_EQ(control.FilterCutoffs(false).lowPass, 10000.0f);
}

TEST(CaseViewTexts, PagesInfoRangeAndStatusText)
{
    const struct {
        int tab, first, last;
    } ranges[] = {{0, 0, 3}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}};
    for (const auto& r : ranges) {
        EXPECT_EQ(PagesInfoRange(r.tab).first, r.first);
        EXPECT_EQ(PagesInfoRange(r.tab).last, r.last);
    }
    for (int bad : {-1, 4})
        EXPECT_GT(PagesInfoRange(bad).first, PagesInfoRange(bad).last);
    EXPECT_EQ(CaseStatusText(3, 12, 1), "No.3 of 12 Blows");
    EXPECT_EQ(CaseStatusText(3, 12, 0), "共12锤,第3锤");
}

} // namespace
