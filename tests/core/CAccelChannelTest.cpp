// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAccelChannel.h"

#include "CBaselineTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 0.1f;
constexpr float kRho = 2500.0f;
constexpr float kC = 4.0f;
constexpr float kArea = 0.1f;
// Z = rho c A
constexpr float kZ = 1000.0f;

float At(CCurveRef* ref, int i)
{
    return ref->GetSeries()->ValueAt(i);
}

// a on samples 1..n, then zeros to the end: at rest at its tail.
std::vector<float> Block(float a, int n, int count)
{
    std::vector<float> v(static_cast<std::size_t>(count), 0.0f);
    for (int i = 1; i <= n; ++i)
        v[static_cast<std::size_t>(i)] = a;
    return v;
}

class CAccelChannelTest : public ::testing::Test {
protected:
    void Load(const std::vector<float>& raw, float s1 = 1.0f, float s2 = 1.0f,
              float s1alt = -1.0f, float s2alt = -1.0f)
    {
        ch->SetData(raw.data(), static_cast<int>(raw.size()), kDt, kRho, kC, kArea, s1, s2, s1alt,
                    s2alt);
    }

    std::unique_ptr<CAccelChannel> ch = std::make_unique<CAccelChannel>();
};

} // namespace

TEST(CBaselineToolTest, FindRiseStart)
{
    struct Case {
        const char* name;
        std::vector<float> x;
        int expected;
    };
    const Case cases[] = {
        {"flat", {1, 1, 1, 1}, 0},
        {"peak first", {5, 1, 2, 3}, 0},
        {"peak at 1", {0, 5, 1, 2}, 0},
        // peak 8 at 4: threshold 2, the first rise above it is 1 -> 4 at 3
        {"rise after a creep", {0, 0.5f, 1, 4, 8, 3}, 3},
        // rise of exactly the threshold does not count
        {"rise equal to threshold", {0, 2, 4, 6, 8, 0}, 0},
        {"empty", {}, 0},
    };
    CBaselineTool tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool.FindRiseStart(c.x.data(), static_cast<int>(c.x.size())), c.expected);
    }
}

TEST(CBaselineToolTest, RemoveTailDriftRampsSampleBeforeLastToZero)
{
    CBaselineTool tool;
    std::vector<float> x{3, 1, 2, 3, 4, 9};
    tool.RemoveTailDrift(x.data(), 6, 0);
    // ramp 0, 1, 2, 3, 4 over samples 0..4 (4 is the value of sample 4)
    EXPECT_EQ(x, (std::vector<float>{3, 0, 0, 0, 0, 0}));

    const std::vector<float> y{1, 2, 3, 4};
    for (int start : {-1, 3, 4}) {
        std::vector<float> z = y;
        tool.RemoveTailDrift(z.data(), 4, start);
        EXPECT_EQ(z, y) << "start " << start;
    }
    // Starting at the sample before the last: nothing to ramp, but the last
    // sample is still tied to it.
    std::vector<float> z = y;
    tool.RemoveTailDrift(z.data(), 4, 2);
    EXPECT_EQ(z, (std::vector<float>{1, 2, 3, 3}));
}

TEST_F(CAccelChannelTest, TailAtRestIsIntegratedUnchanged)
{
    // 100 m/s^2 for 10 samples of 0.1 ms: the velocity rises by 0.01 m/s a sample.
    Load(Block(100.0f, 10, 200), 2.0f, 4.0f);
    ASSERT_TRUE(ch->HasCurveToShow());
    EXPECT_TRUE(ch->IsTailAtRest());
    EXPECT_FLOAT_EQ(ch->GetScaledData()[5], 50.0f);
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 5), 100.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 0), 0.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 4), 0.04f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 10), 0.1f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 199), 0.1f);
    EXPECT_FLOAT_EQ(At(ch->GetZvCurve(), 199), 0.1f * kZ);
    // displacement: (0.01 + ... + 0.1) * 0.1 + 0.1 * 0.1 per later sample
    EXPECT_NEAR(At(ch->GetDisplacementCurve(), 10), 0.055f, 1e-6f);
    EXPECT_NEAR(At(ch->GetDisplacementCurve(), 20), 0.155f, 1e-6f);
    // The velocity's drift start is found but not removed until the record
    // says from where (v[199] above is still the full 0.1).
    EXPECT_GE(ch->GetDriftIndex(), 0);

    // Within 1e-5 of zero counts as at rest too, and such a tail is kept as
    // it is rather than ramped to exactly 0.
    std::vector<float> nearRest = Block(100.0f, 10, 200);
    nearRest[198] = 8e-6f;
    nearRest[199] = -8e-6f;
    Load(nearRest);
    EXPECT_TRUE(ch->IsTailAtRest());
    EXPECT_EQ(ch->GetScaledData()[198], 8e-6f);
    EXPECT_EQ(ch->GetScaledData()[199], -8e-6f);
}

// The acceleration keeps the recorded samples; the velocity is integrated
// from them with their tail drift removed.
TEST_F(CAccelChannelTest, ConstantAccelerationLosesItsTailDriftOnlyInTheVelocity)
{
    Load(std::vector<float>(1000, 1.0f));
    EXPECT_FALSE(ch->IsTailAtRest());
    for (int i : {0, 1, 499, 997, 998, 999}) {
        EXPECT_EQ(ch->GetScaledData()[i], 1.0f) << "sample " << i;
        EXPECT_EQ(At(ch->GetAccelCurve(), i), 1.0f) << "sample " << i;
    }
    // v[i] = dt/1000 * sum_{j=1..i} (1 - j/998)
    for (int i : {1, 100, 500, 998, 999}) {
        const int k = i > 998 ? 998 : i;
        const double expected = 1e-4 * (k - k * (k + 1) / 1996.0);
        EXPECT_NEAR(At(ch->GetVelocityCurve(), i), expected, 5e-6) << "sample " << i;
    }
}

TEST_F(CAccelChannelTest, AnyOtherTailIsBroughtToZeroBeforeIntegration)
{
    std::vector<float> raw = Block(10.0f, 20, 300);
    for (std::size_t i = 20; i < raw.size(); ++i)
        raw[i] = 0.01f * static_cast<float>(i);
    Load(raw);
    EXPECT_EQ(ch->GetScaledData()[299], 2.99f);
    // The velocity's steps are the corrected acceleration x dt / 1000: its
    // last two samples 0, the ramp anchored at the rise start (0 here: the
    // peak is sample 1).
    const auto step = [this](int i) { return At(ch->GetVelocityCurve(), i) - At(ch->GetVelocityCurve(), i - 1); };
    EXPECT_NEAR(step(298), 0.0f, 1e-9f);
    EXPECT_NEAR(step(299), 0.0f, 1e-9f);
    EXPECT_NEAR(step(1), 9.99e-4f, 1e-8f); // (10 - 1 * 2.98 / 298) * 0.1 / 1000
}

TEST_F(CAccelChannelTest, DriftCorrectionHoldsThroughLaterIntegrations)
{
    std::vector<float> raw = Block(100.0f, 10, 200);
    raw[100] = 5.0f; // a step that leaves the velocity drifting after the pulse
    Load(raw);
    const int index = ch->GetDriftIndex();
    ASSERT_GE(index, 0);
    ch->ApplyDriftCorrection(index);
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 198), 0.0f, 1e-7f);
    EXPECT_NEAR(At(ch->GetDisplacementCurve(), 199) - At(ch->GetDisplacementCurve(), 198), 0.0f, 1e-7f);

    ch->SetSensitivity(2.0f);
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 198), 0.0f, 1e-7f);
    ch->Rescale();
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 198), 0.0f, 1e-7f);
}

// A pulse on a record cut while the pile still moves: the acceleration
// does not end at rest, so both corrections act (its ramp off the
// acceleration, a curve in velocity, and then the velocity's own ramp). What
// they took off each sample's velocity and ZV and off the set is what the
// record integrated as it stands gives less what the channel keeps: sums of
// the raw samples, worked out here, against the channel's curves.
TEST_F(CAccelChannelTest, SaysWhatTheDriftCorrectionsTookOffVelocityZvAndSet)
{
    std::vector<float> raw = Block(100.0f, 10, 400);
    for (std::size_t i = 11; i < raw.size(); ++i)
        raw[i] = 0.5f + 0.001f * static_cast<float>(i); // still moving, and faster
    Load(raw);
    ASSERT_FALSE(ch->IsTailAtRest());
    ch->ApplyDriftCorrection(ch->GetDriftIndex());
    double velocity = 0.0;
    double set = 0.0;
    for (int i = 1; i < static_cast<int>(raw.size()); ++i) {
        velocity += static_cast<double>(raw[static_cast<std::size_t>(i)]) * static_cast<double>(kDt) / 1000.0;
        set += velocity * static_cast<double>(kDt);
        const double removed = velocity - static_cast<double>(At(ch->GetVelocityCurve(), i));
        if (i % 50 == 0 || i == 399) {
            EXPECT_NEAR(ch->GetDriftVelocityRemovedAt(i), removed, 1e-5 + 1e-4 * std::fabs(removed)) << i;
            const double zv = removed * static_cast<double>(kZ);
            EXPECT_NEAR(ch->GetDriftZvRemovedAt(i), zv, 1e-2 + 1e-4 * std::fabs(zv)) << i;
        }
    }
    const double keptSet = static_cast<double>(At(ch->GetDisplacementCurve(), 399));
    EXPECT_NEAR(ch->GetDriftSetRemoved(), set - keptSet, 1e-4 + 1e-4 * std::fabs(set - keptSet));
    EXPECT_GT(ch->GetDriftSetRemoved(), 0.1f); // the motion at the end is taken off
    // A record that ends at rest and is not corrected took nothing off.
    Load(Block(100.0f, 10, 400));
    EXPECT_EQ(ch->GetDriftSetRemoved(), 0.0f);
    EXPECT_EQ(ch->GetDriftZvRemovedAt(300), 0.0f);
}

TEST_F(CAccelChannelTest, SensitivityScalesEveryCurveAndImpedanceOnlyZv)
{
    Load(Block(100.0f, 10, 200));
    ch->SetImpedanceParams(2000.0f, 4.0f, 0.1f);
    EXPECT_FLOAT_EQ(At(ch->GetZvCurve(), 50), 0.1f * 800.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.1f);
    ch->SetImpedanceParams(2000.0f, 4.0f, 5e-8f);
    EXPECT_FLOAT_EQ(At(ch->GetZvCurve(), 50), 0.1f * 800.0f);

    const float disp = At(ch->GetDisplacementCurve(), 50);
    ch->SetSensitivity(2.0f);
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 5), 50.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.05f);
    EXPECT_FLOAT_EQ(At(ch->GetDisplacementCurve(), 50), disp / 2.0f);
    EXPECT_FLOAT_EQ(At(ch->GetZvCurve(), 50), 0.05f * 800.0f);
    ch->SetBaseSensitivity(4.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.2f);
    ch->SetSensitivity(0.00009f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.2f);
}

TEST_F(CAccelChannelTest, VelocityEditSurvivesItsOwnCarryButNotAnAccelerationRescale)
{
    Load(Block(100.0f, 10, 200));
    // Raise the velocity by 0.1 m/s (a sum of 1000): the acceleration has no
    // sample that carries a constant, so only the edited sum holds it.
    ch->GetVelocityAdjust().MoveUp(1000.0f);
    ch->ApplyVelocityEdit();
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 150), 0.2f);
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 5), 100.0f);
    EXPECT_FLOAT_EQ(At(ch->GetZvCurve(), 150), 0.2f * kZ);

    // Integrating the acceleration again (as after an acceleration edit)
    // starts the velocity from 0 and drops the raise.
    ch->Rescale();
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 150), 0.1f);

    // A change of shape, though, is carried into the acceleration and stays.
    CWaveAdjust& vel = ch->GetVelocityAdjust();
    vel.SetRotateStepPercent(100);
    vel.RotateUp(100 * kDt); // adds (j - 100) * 1000 / 200 to the sum from sample 100 on
    ch->ApplyVelocityEdit();
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 150), 5.0f);
    // That acceleration no longer ends at rest: it loses its tail drift as
    // a recording of it, the file Save As writes, would (x[198] = 5 ramped
    // off from the rise at 0), at once and integrated again alike:
    // v[150] = 1e-4 (10 x 100 + 50 x 5 - 5 / 198 x 150 x 151 / 2), not the
    // 0.125 the edit drew.
    const double recorded = 1e-4 * (1250.0 - 5.0 / 198.0 * 11325.0);
    EXPECT_FALSE(ch->IsTailAtRest());
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 150), recorded, 1e-6);
    ch->Rescale();
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 150), recorded, 1e-6);
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 150), 5.0f);
}

// A record that ends while the pile still moves: the acceleration its
// curve hands out (to the pages, the writers and a copy) is the one
// recorded, with the engineer's edits; a channel loaded from that curve,
// as a file written from it is read again, integrates the same velocity and
// says the corrections took off the same.
TEST_F(CAccelChannelTest, LoudRecordHandsOutTheRecordedAccelerationWithItsEdits)
{
    std::vector<float> raw = Block(100.0f, 10, 400);
    for (std::size_t i = 11; i < raw.size(); ++i)
        raw[i] = 0.5f + 0.001f * static_cast<float>(i);
    const auto reloaded = [](CAccelChannel& from) {
        std::vector<float> curve(static_cast<std::size_t>(from.GetCount()));
        for (int i = 0; i < from.GetCount(); ++i)
            curve[static_cast<std::size_t>(i)] = At(from.GetAccelCurve(), i);
        auto again = std::make_unique<CAccelChannel>();
        again->SetData(curve.data(), from.GetCount(), kDt, kRho, kC, kArea, 1.0f, 1.0f, -1.0f, -1.0f);
        return again;
    };
    const auto sameAs = [](CAccelChannel& a, CAccelChannel& b) {
        for (int i : {0, 5, 50, 200, 398, 399}) {
            EXPECT_NEAR(At(b.GetVelocityCurve(), i), At(a.GetVelocityCurve(), i), 1e-6f) << i;
            EXPECT_NEAR(b.GetDriftZvRemovedAt(i), a.GetDriftZvRemovedAt(i), 1e-3f) << i;
        }
        EXPECT_NEAR(b.GetDriftSetRemoved(), a.GetDriftSetRemoved(), 1e-5f);
    };
    Load(raw, 2.0f, 1.0f);
    ASSERT_FALSE(ch->IsTailAtRest());
    for (int i : {0, 5, 100, 399})
        EXPECT_EQ(At(ch->GetAccelCurve(), i), raw[static_cast<std::size_t>(i)]) << i;
    ASSERT_GT(ch->GetDriftSetRemoved(), 0.1f);
    sameAs(*ch, *reloaded(*ch));

    // Moved up by 1 m/s2 (2 scaled): the curve is the recording moved, and
    // the correction is worked out from it again.
    ch->GetAccelAdjust().MoveUp(2.0f);
    ch->Rescale();
    for (int i : {0, 5, 100, 399})
        EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), i), raw[static_cast<std::size_t>(i)] + 1.0f) << i;
    sameAs(*ch, *reloaded(*ch));

    // An edit of the velocity is carried into the curve the same way.
    const float v200 = At(ch->GetVelocityCurve(), 200);
    ch->GetVelocityAdjust().Magnify(1.5f);
    ch->ApplyVelocityEdit();
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 200), 1.5f * v200, 1e-6f);
    sameAs(*ch, *reloaded(*ch));
}

TEST_F(CAccelChannelTest, LoadsAtMost4096SamplesAndRefusesUnusableOnes)
{
    Load(Block(1.0f, 10, 5000));
    EXPECT_EQ(ch->GetCount(), 4096);
    EXPECT_EQ(ch->GetVelocityCurve()->GetSeries()->GetCount(), 4096);

    const std::vector<float> raw = Block(1.0f, 10, 100);
    ch->SetData(raw.data(), 100, 5e-7f, kRho, kC, kArea, 1.0f, 1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(ch->HasCurveToShow());
    EXPECT_EQ(ch->GetDriftIndex(), -1);
    EXPECT_EQ(At(ch->GetVelocityCurve(), 50), 0.0f);
    Load(raw, 1.0f, 0.00005f, 1.0f, 1.0f);
    EXPECT_FALSE(ch->HasCurveToShow());
    ch->SetData(nullptr, 100, kDt, kRho, kC, kArea, 1.0f, 1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(ch->HasCurveToShow());
}

TEST_F(CAccelChannelTest, AlternativePairAndModeOne)
{
    Load(Block(100.0f, 10, 200), 1.0f, 1.0f, 3.0f, 2.0f);
    EXPECT_FLOAT_EQ(ch->GetScaledData()[3], 150.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.1f);

    // Mode 1 takes new factors without touching the curves.
    const std::vector<float> other = Block(7.0f, 10, 200);
    ch->SetDataEx(1, other.data(), 200, kDt, kRho, kC, kArea, 6.0f, 2.0f, -1.0f, -1.0f);
    EXPECT_EQ(ch->GetSensitivity(), 6.0f);
    EXPECT_FLOAT_EQ(ch->GetScaledData()[3], 150.0f);
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.1f);
    ch->Rescale();
    EXPECT_FLOAT_EQ(At(ch->GetVelocityCurve(), 50), 0.05f);
}
