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

// a on samples 1..n, then zeros to the end: the recording ends in zeros
// while the velocity holds its pulse.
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

// A pile that comes to rest: a for ten samples from start, -a for the next
// ten, then nothing; plus an accelerometer offset from the impact's peak
// (start) on.
std::vector<float> PulseToRest(float a, int start, int count, float offset = 0.0f)
{
    std::vector<float> v(static_cast<std::size_t>(count), 0.0f);
    for (int i = start; i < count; ++i)
        v[static_cast<std::size_t>(i)] = offset;
    for (int i = start; i < start + 10; ++i) {
        v[static_cast<std::size_t>(i)] += a;
        v[static_cast<std::size_t>(i + 10)] -= a;
    }
    return v;
}

// The velocity the samples integrate to as measured, m/s: every sample's
// acceleration up to and including i, the first one's too.
double MeasuredVelocity(const std::vector<float>& raw, int i)
{
    double sum = 0.0;
    for (int k = 0; k <= i; ++k)
        sum += static_cast<double>(raw[static_cast<std::size_t>(k)]);
    return sum * static_cast<double>(kDt) / 1000.0;
}

} // namespace

// A recording that ends in zeros is integrated as it stands; a velocity
// that holds its pulse to the end says the pile still moves.
TEST_F(CAccelChannelTest, TailAtRestIsIntegratedUnchanged)
{
    // 100 m/s^2 for 10 samples of 0.1 ms: the velocity rises by 0.01 m/s a sample.
    Load(Block(100.0f, 10, 200), 2.0f, 4.0f);
    ASSERT_TRUE(ch->HasCurveToShow());
    EXPECT_TRUE(ch->IsTailAtRest());
    EXPECT_TRUE(ch->EndsBeforeRest());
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

    // Within 1e-5 of zero counts as ending in zeros too, and such a tail is
    // kept as it is rather than made exactly 0.
    std::vector<float> nearRest = PulseToRest(100.0f, 10, 200);
    nearRest[198] = 8e-6f;
    nearRest[199] = -8e-6f;
    Load(nearRest);
    EXPECT_TRUE(ch->IsTailAtRest());
    EXPECT_FALSE(ch->EndsBeforeRest());
    EXPECT_EQ(ch->GetScaledData()[198], 8e-6f);
    EXPECT_EQ(ch->GetScaledData()[199], -8e-6f);
}

// Records whose end does not show the pile at rest are worked as measured,
// whatever their length: no impact to judge from (a constant
// acceleration), a pile still moving at the end, an end no offset from the
// impact explains. Nothing is taken off and the channel says so.
TEST_F(CAccelChannelTest, ARecordThatEndsBeforeRestIsWorkedAsMeasured)
{
    std::vector<float> moving = PulseToRest(100.0f, 50, 400);
    for (std::size_t i = 70; i < moving.size(); ++i)
        moving[i] = 0.5f + 0.001f * static_cast<float>(i); // still moving, and faster
    for (const std::vector<float>& raw : {std::vector<float>(1000, 1.0f), moving}) {
        for (const int count : {static_cast<int>(raw.size()), static_cast<int>(raw.size()) - 37}) {
            SCOPED_TRACE(count);
            ch->SetData(raw.data(), count, kDt, kRho, kC, kArea, 1.0f, 1.0f, -1.0f, -1.0f);
            EXPECT_TRUE(ch->EndsBeforeRest());
            EXPECT_EQ(ch->GetOffsetFrom(), -1);
            for (int i : {0, 1, 60, 300, count - 1}) {
                EXPECT_EQ(At(ch->GetAccelCurve(), i), raw[static_cast<std::size_t>(i)]) << i;
                EXPECT_NEAR(At(ch->GetVelocityCurve(), i), MeasuredVelocity(raw, i), 1e-6) << i;
                EXPECT_EQ(ch->GetDriftZvRemovedAt(i), 0.0f) << i;
            }
            EXPECT_EQ(ch->GetDriftSetRemoved(), 0.0f);
        }
    }
}

// An offset the accelerometer took in the impact, on a record that comes to
// rest, is taken off from where it began, and only from there: the
// velocity before the impact is the measured one, the pulse's top and the
// rest are the pile's own, and it holds through later integrations. What
// the correction took off each sample's velocity and ZV and the set is the
// record integrated as it stands less what the channel keeps.
TEST_F(CAccelChannelTest, AnOffsetOnARecordAtRestIsTakenOffFromTheImpact)
{
    const std::vector<float> raw = PulseToRest(100.0f, 50, 400, 0.8f);
    Load(raw);
    EXPECT_FALSE(ch->EndsBeforeRest());
    EXPECT_EQ(ch->GetOffsetFrom(), 50);
    EXPECT_FLOAT_EQ(ch->GetOffsetRemoved(), 0.8f);
    const auto expectThePilesOwn = [this] {
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(At(ch->GetVelocityCurve(), i), 0.0f) << i;
        EXPECT_NEAR(At(ch->GetVelocityCurve(), 59), 0.1f, 1e-6f);
        EXPECT_NEAR(At(ch->GetVelocityCurve(), 399), 0.0f, 1e-6f);
    };
    expectThePilesOwn();
    double set = 0.0;
    for (int i = 1; i < static_cast<int>(raw.size()); ++i) {
        set += MeasuredVelocity(raw, i) * static_cast<double>(kDt);
        const double removed = MeasuredVelocity(raw, i) - static_cast<double>(At(ch->GetVelocityCurve(), i));
        if (i % 50 == 0 || i == 399) {
            EXPECT_NEAR(ch->GetDriftVelocityRemovedAt(i), removed, 1e-6 + 1e-4 * std::fabs(removed)) << i;
            const double zv = removed * static_cast<double>(kZ);
            EXPECT_NEAR(ch->GetDriftZvRemovedAt(i), zv, 1e-3 + 1e-4 * std::fabs(zv)) << i;
        }
    }
    const double keptSet = static_cast<double>(At(ch->GetDisplacementCurve(), 399));
    EXPECT_NEAR(ch->GetDriftSetRemoved(), set - keptSet, 1e-4 + 1e-4 * std::fabs(set - keptSet));

    ch->SetSensitivity(2.0f);
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 399), 0.0f, 1e-6f);
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 59), 0.05f, 1e-6f);
    ch->SetSensitivity(1.0f);
    ch->Rescale();
    expectThePilesOwn();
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
    // That acceleration no longer ends in zeros, and its velocity, rising to
    // the end, shows a pile still moving: it is worked as the edit drew it,
    // at once and integrated again alike (a recording of it, the file Save
    // As writes, is read the same way).
    EXPECT_FALSE(ch->IsTailAtRest());
    EXPECT_TRUE(ch->EndsBeforeRest());
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 150), 0.125, 1e-6);
    ch->Rescale();
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 150), 0.125, 1e-6);
    EXPECT_FLOAT_EQ(At(ch->GetAccelCurve(), 150), 5.0f);
}

// A record with an offset that comes to rest: the acceleration its curve
// hands out (to the pages, the writers and a copy) is the one recorded,
// with the engineer's edits; a channel loaded from that curve, as a file
// written from it is read again, integrates the same velocity and says the
// correction took off the same.
TEST_F(CAccelChannelTest, ACorrectedRecordHandsOutTheRecordedAccelerationWithItsEdits)
{
    const std::vector<float> raw = PulseToRest(100.0f, 50, 400, 0.5f);
    const auto reloaded = [](CAccelChannel& from) {
        std::vector<float> curve(static_cast<std::size_t>(from.GetCount()));
        for (int i = 0; i < from.GetCount(); ++i)
            curve[static_cast<std::size_t>(i)] = At(from.GetAccelCurve(), i);
        auto again = std::make_unique<CAccelChannel>();
        again->SetData(curve.data(), from.GetCount(), kDt, kRho, kC, kArea, 1.0f, 1.0f, -1.0f, -1.0f);
        return again;
    };
    const auto sameAs = [](CAccelChannel& a, CAccelChannel& b) {
        EXPECT_EQ(b.GetOffsetFrom(), a.GetOffsetFrom());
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

    // Moved right by 3 ms: the curve is the recording moved, and the
    // correction is worked out from it again, from the impact's new place.
    ch->GetAccelAdjust().MoveRight(30 * kDt);
    ch->Rescale();
    EXPECT_EQ(ch->GetOffsetFrom(), 80);
    sameAs(*ch, *reloaded(*ch));

    // An edit of the velocity is carried into the curve the same way.
    const float v70 = At(ch->GetVelocityCurve(), 85);
    ch->GetVelocityAdjust().Magnify(1.5f);
    ch->ApplyVelocityEdit();
    EXPECT_NEAR(At(ch->GetVelocityCurve(), 85), 1.5f * v70, 1e-5f);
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
    EXPECT_FALSE(ch->EndsBeforeRest());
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
