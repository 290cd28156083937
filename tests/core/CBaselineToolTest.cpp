// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaselineTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.1f; // ms
constexpr int kCount = 600;
constexpr float kPeak = 100.0f;
// The impact's pulse: a half sine up over kHalf samples from kStart (the
// velocity rises), then one down (it falls back to 0); its samples above 5 %
// of the peak run from kStart + 1 to kStart + kHalf - 1.
constexpr int kStart = 50;
constexpr int kHalf = 20;

std::vector<float> Pulse(int start = kStart, int count = kCount)
{
    std::vector<float> x(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < kHalf && start + kHalf + i < count; ++i) {
        const float s = kPeak * static_cast<float>(std::sin(std::numbers::pi * i / kHalf));
        if (start + i >= 0)
            x[static_cast<std::size_t>(start + i)] += s;
        if (start + kHalf + i >= 0)
            x[static_cast<std::size_t>(start + kHalf + i)] -= s;
    }
    return x;
}

// A steady offset of the accelerometer from sample from on.
std::vector<float> WithOffset(std::vector<float> x, int from, float offset)
{
    for (std::size_t i = static_cast<std::size_t>(from); i < x.size(); ++i)
        x[i] += offset;
    return x;
}

// The noise of an accelerometer at rest: sigma a sample, from a seed.
std::vector<float> WithNoise(std::vector<float> x, float sigma, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> normal(0.0f, sigma);
    for (float& v : x)
        v += normal(random);
    return x;
}

// The velocity peak of the pulse, in summed samples: the up half sine's
// sum, 100 * cot(pi / 40) = 1270.6.
constexpr double kTopSum = 1270.6;

// The pile still moving at the end: its velocity taken up after the pulse
// (from sample 120 on, over 20 samples) into a tail. The acceleration is
// the change of that velocity.
std::vector<float> WithMotion(std::vector<float> x, const char* kind)
{
    std::vector<double> v(x.size());
    const std::string k = kind;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) - 120.0;
        const double s = std::clamp(t / 20.0, 0.0, 1.0);
        const double moving = 0.1 * kTopSum;
        double tail = 0.0;
        if (k == "steady")
            tail = moving;
        else if (k == "slowing") // to a stop 100 samples after the record
            tail = moving * (1.0 - std::max(t, 0.0) / (static_cast<double>(x.size()) - 20.0));
        else if (k == "ringing") // every 80 samples, fading over 400
            tail = moving * std::sin(2.0 * std::numbers::pi * std::max(t, 0.0) / 80.0) * std::exp(-std::max(t, 0.0) / 400.0);
        v[i] = tail * s * s * (3.0 - 2.0 * s);
    }
    for (std::size_t i = 1; i < x.size(); ++i)
        x[i] += static_cast<float>(v[i] - v[i - 1]);
    return x;
}

} // namespace

// The impact is the record's largest excursion held over several samples,
// and it begins with the first held excursion above 5 % of its peak: a
// glitch of one sample, however large and wherever away from the blow,
// moves neither; an impact at the record's first samples begins there.
TEST(CBaselineToolTest, TheImpactIsFoundFromAHeldExcursionThatNoGlitchMoves)
{
    // The second peak of a helmet's blow is the larger; the blow begins
    // with the first, at 50 (its sample 50 is 0, 51 is 15.6).
    std::vector<float> helmet = Pulse();
    for (int i = 0; i < kHalf; ++i)
        helmet[static_cast<std::size_t>(kStart + kHalf + i)] = 0.0f;
    for (int i = 0; i < kHalf; ++i)
        helmet[static_cast<std::size_t>(kStart + kHalf + i)] +=
            1.6f * kPeak * static_cast<float>(std::sin(std::numbers::pi * i / kHalf));
    std::vector<float> lateUp = Pulse();
    lateUp[500] = 1.5f * kPeak;
    std::vector<float> lateDown = Pulse();
    lateDown[500] = -1.5f * kPeak;
    std::vector<float> earlyUp = Pulse();
    earlyUp[20] = 1.5f * kPeak;
    std::vector<float> atEnd = Pulse();
    atEnd[kCount - 1] = 3.0f * kPeak;
    std::vector<float> noisy = WithNoise(Pulse(), 0.3f, 5);
    struct Case {
        const char* name;
        std::vector<float> x;
        bool found;
        int first;
        int rise;
    };
    const Case cases[] = {
        {"half sine from 50", Pulse(), true, 51, 50},
        {"a glitch up late", lateUp, true, 51, 50},
        {"a glitch down late", lateDown, true, 51, 50},
        {"a glitch up before the impact", earlyUp, true, 51, 50},
        {"a glitch at the last sample", atEnd, true, 51, 50},
        {"noise at rest of 0.3 % of the peak", noisy, true, 51, 50},
        {"a helmet's lower first peak", helmet, true, 51, 50},
        // Rising in one sample: 0 up to 49, the peak held from 50.
        {"rise in one sample", {0, 0, 0, 8, 8, 6, 3, 0}, true, 3, 2},
        // The record starts in the rise, or one sample before it.
        {"rising at sample 0", {5, 8, 8, 6, 3, 0, 0}, true, 0, 0},
        {"rising at sample 1", {0, 5, 8, 8, 6, 3, 0}, true, 1, 0},
        {"nothing above 0", {0, -1, -2, -1, 0}, false, 0, 0},
        {"one sample only above 0", {0, 0, 9, 0, 0}, false, 0, 0},
        {"shorter than a held excursion", {0, 5}, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    CBaselineTool tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = static_cast<int>(c.x.size());
        const CBaselineTool::Impact impact = tool.FindImpact(c.x.data(), n);
        EXPECT_EQ(impact.found, c.found);
        if (c.found) {
            EXPECT_EQ(impact.first, c.first);
        }
        EXPECT_EQ(tool.FindRiseStart(c.x.data(), n), c.rise);
    }
}

// What a record's end says of its drift. A pile at rest tells the offset
// the accelerometer took in the impact and where it began: from the rise's
// first sample, half-way up, at the peak (sample 60) or half a millisecond
// after it, either sign. One that began later is no offset the end can place
// in the impact's rise (the pile slowing steadily after its pulse ends the
// same), and is refused.
TEST(CBaselineToolTest, AnEndAtRestTellsTheOffsetAndWhereItBegan)
{
    struct Case {
        const char* name;
        int start;
        float offset;
        bool taken;
    };
    const Case cases[] = {
        {"from the rise's first sample", 51, 1.0f, true},
        {"from half-way up", 55, 0.5f, true},
        {"from the peak", 60, 3.0f, true},
        {"from just after the peak", 62, 1.0f, true},
        {"from the pulse's end, past the rise", 69, 1.0f, false},
        {"below 0 from the first sample", 51, -3.0f, true},
        {"3 ms after the pulse", 99, 1.0f, false},
        {"long after the impact", 300, 3.0f, false},
    };
    CBaselineTool tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> x = WithOffset(Pulse(), c.start, c.offset);
        const CBaselineTool::TailDrift drift = tool.FindTailDrift(x.data(), kCount, kDt, false);
        EXPECT_EQ(drift.atRest, c.taken);
        EXPECT_EQ(drift.from, c.taken ? c.start : -1);
        EXPECT_NEAR(drift.offset, c.taken ? c.offset : 0.0f, 1e-4f);
    }
    // No offset: at rest, nothing to take off; and a recording that ends
    // in zeros states rest without an offset looked for.
    const std::vector<float> x = Pulse();
    for (const bool zeros : {false, true}) {
        const CBaselineTool::TailDrift drift = tool.FindTailDrift(x.data(), kCount, kDt, zeros);
        EXPECT_TRUE(drift.atRest);
        EXPECT_EQ(drift.from, -1);
    }
}

// A record whose impact starts at its first sample is judged on the
// velocity it sums to, that sample included: ending in zeros, it ends at
// rest; with an offset from its first sample, the offset is taken off from
// the first sample after it, so that the velocity still ends at rest.
TEST(CBaselineToolTest, AnImpactAtTheFirstSampleIsJudgedOnEverySample)
{
    CBaselineTool tool;
    const std::vector<float> x = Pulse(-1);
    const CBaselineTool::TailDrift zeros = tool.FindTailDrift(x.data(), kCount, kDt, true);
    EXPECT_TRUE(zeros.atRest);
    const std::vector<float> offset = WithOffset(x, 0, 2.0f);
    const CBaselineTool::TailDrift drift = tool.FindTailDrift(offset.data(), kCount, kDt, false);
    ASSERT_TRUE(drift.atRest);
    EXPECT_EQ(drift.from, 1);
    // 2 x 600 samples taken off 599 of them.
    EXPECT_NEAR(drift.offset, 2.0f * 600.0f / 599.0f, 1e-3f);
}

// A pile that still moves at the end, steadily, slowing or ringing, with
// an accelerometer's noise at rest up to 0.1 % of the impact's peak, is
// never taken for an offset, whatever the draw of the noise: the less
// surely the end places a start, the less it is taken. An offset the noise
// leaves the end unable to place within a quarter of the pulse is refused
// too; one it places is taken off from within a sample or two of its start.
TEST(CBaselineToolTest, MotionAndAnEndTooNoisyToPlaceAStartAreNeverCorrected)
{
    CBaselineTool tool;
    for (const char* kind : {"steady", "slowing", "ringing"}) {
        for (const float sigma : {0.0f, 0.004f, 0.01f, 0.1f}) {
            for (unsigned seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE(std::string(kind) + ", noise " + std::to_string(sigma) + ", seed " +
                             std::to_string(seed));
                const std::vector<float> x = WithNoise(WithMotion(Pulse(), kind), sigma, seed);
                const CBaselineTool::TailDrift drift = tool.FindTailDrift(x.data(), kCount, kDt, false);
                EXPECT_FALSE(drift.atRest);
                ASSERT_EQ(drift.from, -1);
            }
        }
    }
    // Offsets from the rise's first sample: 3 % of the peak under noise of
    // 0.01 % stands out of the noise the end sums and is placed; 0.5 %
    // under noise of 0.1 % does not (its start is placed only to about 24
    // samples, three standard errors, in a pulse of 19) and is refused.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<float> large = WithNoise(WithOffset(Pulse(), 51, 3.0f), 0.01f, seed);
        const CBaselineTool::TailDrift drift = tool.FindTailDrift(large.data(), kCount, kDt, false);
        EXPECT_TRUE(drift.atRest);
        EXPECT_NEAR(drift.from, 51, 1);
        EXPECT_NEAR(drift.offset, 3.0f, 0.02f);
        const std::vector<float> small = WithNoise(WithOffset(Pulse(), 51, 0.5f), 0.1f, seed);
        const CBaselineTool::TailDrift refused = tool.FindTailDrift(small.data(), kCount, kDt, false);
        EXPECT_FALSE(refused.atRest);
        EXPECT_EQ(refused.from, -1);
    }
}
