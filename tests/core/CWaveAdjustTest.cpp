// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaveAdjust.h"

#include "CCurveRef.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// dt is a power of two so that times of whole samples divide exactly.
constexpr float kDt = 0.25f;
constexpr int kN = 64;

// The channel side: an output array the adjuster publishes into.
class CWaveAdjustTest : public ::testing::Test {
protected:
    void Load(const std::function<float(int)>& curve, int count = kN)
    {
        loaded.assign(static_cast<size_t>(count), 0.0f);
        for (int i = 0; i < count; ++i)
            loaded[static_cast<size_t>(i)] = curve(i);
        out.fill(-999.0f);
        std::copy(loaded.begin(), loaded.end(), out.begin());
        adjust.Attach(out.data(), count, kDt);
    }
    float Out(int i) const { return out[static_cast<size_t>(i)]; }
    float Loaded(int i) const { return loaded[static_cast<size_t>(i)]; }
    void ExpectOutIsLoaded(float scale = 1.0f)
    {
        for (size_t i = 0; i < loaded.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], loaded[i] * scale) << "sample " << i;
    }

    std::array<float, CWaveAdjust::kMaxSamples> out{};
    std::vector<float> loaded;
    CWaveAdjust adjust;
};

float Linear(int i)
{
    return 2.0f + 0.5f * static_cast<float>(i);
}

} // namespace

TEST_F(CWaveAdjustTest, AttachLeavesTheOutputAndRestorePublishesIt)
{
    Load([](int i) { return static_cast<float>(i % 7) - 3.0f; });
    out[5] = 123.0f;
    adjust.Attach(out.data(), kN, kDt);
    EXPECT_EQ(Out(5), 123.0f);
    loaded[5] = 123.0f;
    adjust.Restore();
    ExpectOutIsLoaded();
}

TEST_F(CWaveAdjustTest, MoveUpAndDown)
{
    // Absolute peak 200 (the dip), so one default step is 2.
    Load([](int i) { return i == 9 ? -200.0f : static_cast<float>(i); });
    adjust.MoveUp(-1.0f);
    EXPECT_FLOAT_EQ(Out(3), 5.0f);
    adjust.MoveDown(5.0f);
    EXPECT_FLOAT_EQ(Out(3), 0.0f);
    adjust.SetMoveStepPercent(10);
    adjust.MoveDown(-1.0f);
    EXPECT_FLOAT_EQ(Out(3), -20.0f);
    EXPECT_FLOAT_EQ(Out(9), -223.0f);
}

TEST_F(CWaveAdjustTest, MoveRightFillsTheStartWithTheFirstSample)
{
    Load([](int i) { return 5.0f + static_cast<float>(i * i % 11); });
    adjust.MoveRight(3.0f * kDt);
    for (int i = 0; i <= 3; ++i)
        EXPECT_FLOAT_EQ(Out(i), Loaded(0)) << "sample " << i;
    for (int i = 4; i < kN; ++i)
        ASSERT_FLOAT_EQ(Out(i), Loaded(i - 3)) << "sample " << i;

    // Back by the same time, then by steps: the shift is in samples.
    adjust.MoveLeft(3.0f * kDt);
    ExpectOutIsLoaded();
    adjust.SetShiftStep(2);
    adjust.MoveRight(-1.0f);
    EXPECT_FLOAT_EQ(Out(5), Loaded(3));
}

TEST_F(CWaveAdjustTest, MoveLeftContinuesTheEndWithItsSlope)
{
    // The last 12 samples rise by 1 per sample.
    Load([](int i) { return static_cast<float>(i); });
    adjust.MoveLeft(20.0f * kDt);
    for (int i = 0; i <= 43; ++i)
        ASSERT_FLOAT_EQ(Out(i), Loaded(i + 20)) << "sample " << i;
    // 10 samples at slope 1 from 63, one level, 3 at 0.2, then level.
    const float tail[] = {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 73, 73.2f, 73.4f, 73.6f, 73.6f};
    for (int k = 0; k < 15; ++k)
        EXPECT_NEAR(Out(44 + k), tail[k], 1e-4f) << "sample " << 44 + k;
    for (int i = 59; i < kN; ++i)
        EXPECT_NEAR(Out(i), 73.6f, 1e-4f) << "sample " << i;
}

TEST_F(CWaveAdjustTest, ShiftBeyondTheCurvePublishesZeros)
{
    Load(Linear);
    adjust.MoveRight(100.0f * kDt);
    for (int i = 0; i < kN; ++i)
        ASSERT_EQ(Out(i), 0.0f);
    adjust.MoveLeft(100.0f * kDt);
    ExpectOutIsLoaded();
}

TEST_F(CWaveAdjustTest, MagnifyAndReduce)
{
    Load(Linear);
    adjust.Magnify(0.0f); // one step of the default 1.05
    ExpectOutIsLoaded(1.05f);
    adjust.Reduce(2.0f);
    ExpectOutIsLoaded(0.525f);
    adjust.SetScaleStepPercent(20);
    adjust.Reduce(1e-4f); // not above 1e-4: one step
    ExpectOutIsLoaded(0.4375f);
    adjust.Magnify(4.0f);
    ExpectOutIsLoaded(1.75f);
}

TEST_F(CWaveAdjustTest, RotateAddsARampFromTheCursor)
{
    // Absolute peak 100, so the default rotate step is 1.
    Load([](int i) { return i == 0 ? 100.0f : 1.0f; });
    adjust.RotateUp(10.0f * kDt, -1.0f);
    for (int j = 1; j < kN; ++j) {
        const float ramp = j > 10 ? static_cast<float>(j - 10) / 64.0f : 0.0f;
        ASSERT_FLOAT_EQ(Out(j), 1.0f + ramp) << "sample " << j;
    }
    adjust.RotateDown(10.0f * kDt, -1.0f);
    ExpectOutIsLoaded();

    // The cursor time is in published time: after a shift of 2 the same
    // sample of the curve sits 2 samples later.
    adjust.MoveRight(2.0f * kDt);
    adjust.SetRotateStepPercent(64);
    adjust.RotateUp(12.0f * kDt, -1.0f);
    EXPECT_FLOAT_EQ(Out(12), 1.0f);
    EXPECT_FLOAT_EQ(Out(22), 1.0f + 10.0f);
}

TEST_F(CWaveAdjustTest, InvertTwiceIsIdentity)
{
    Load(Linear);
    adjust.Invert();
    ExpectOutIsLoaded(-1.0f);
    adjust.Invert();
    ExpectOutIsLoaded();
}

TEST_F(CWaveAdjustTest, ZeroTailRampsTheEndAfterThePeak)
{
    const float curve[] = {0, 4, 10, 8, 6, 5, 4, 3};
    Load([&curve](int i) { return curve[i]; }, 8);
    adjust.ZeroTail();
    const float expected[] = {0, 4, 10, 7.4f, 4.8f, 3.2f, 1.6f, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Out(i), expected[i], 1e-5f) << "sample " << i;

    // Peak at the last sample: nothing to ramp.
    Load([](int i) { return static_cast<float>(i); }, 8);
    adjust.ZeroTail();
    ExpectOutIsLoaded();
}

TEST_F(CWaveAdjustTest, RotateZeroChainsAndIgnoresARepeatedClick)
{
    Load(Linear); // 2 + 0.5 i
    adjust.ZeroAt(20.0f * kDt);
    // Ramp 0..12 over samples 0..20, the rest lowered by 12.
    EXPECT_FLOAT_EQ(Out(0), 2.0f);
    EXPECT_NEAR(Out(10), 1.0f, 1e-5f);
    EXPECT_NEAR(Out(20), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Out(30), 5.0f);
    EXPECT_FLOAT_EQ(Out(63), 21.5f);

    const std::array<float, CWaveAdjust::kMaxSamples> once = out;
    adjust.ZeroAt(20.0f * kDt);
    EXPECT_EQ(out, once);

    // The next click ramps from the previous zero point.
    adjust.ZeroAt(40.0f * kDt);
    EXPECT_NEAR(Out(10), 1.0f, 1e-5f);
    EXPECT_NEAR(Out(20), 0.0f, 1e-5f);
    EXPECT_NEAR(Out(30), 0.0f, 1e-5f); // 5 - 10 * 10 / 20
    EXPECT_NEAR(Out(40), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Out(63), 11.5f);
}

TEST_F(CWaveAdjustTest, RotateZeroAtTheEnds)
{
    // At or after the last sample: zero at the last but one, copied on.
    Load(Linear);
    adjust.ZeroAt(1000.0f);
    EXPECT_NEAR(Out(62), 0.0f, 1e-5f);
    EXPECT_NEAR(Out(63), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Out(0), 2.0f);

    // Before the first sample of a curve moved right by 3: zero at sample 1,
    // copied into sample 0, and the exposed start filled with that zero.
    Load(Linear);
    adjust.MoveRight(3.0f * kDt);
    adjust.ZeroAt(1.0f * kDt);
    for (int i = 0; i <= 4; ++i)
        EXPECT_NEAR(Out(i), 0.0f, 1e-6f) << "sample " << i;
    EXPECT_FLOAT_EQ(Out(5), 0.5f);
    EXPECT_FLOAT_EQ(Out(63), 29.5f);
}

TEST_F(CWaveAdjustTest, MoveRightAfterALateZeroExtendsTheStartSlope)
{
    Load(Linear);
    adjust.ZeroAt(20.0f * kDt); // start now falls by 0.1 per sample from 2
    adjust.MoveRight(3.0f * kDt);
    // Filled back from the first shifted sample (2) against the start slope,
    // beginning at that sample itself.
    const float expected[] = {2.4f, 2.3f, 2.2f, 2.1f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Out(i), expected[i], 1e-5f) << "sample " << i;
    EXPECT_NEAR(Out(4), 1.9f, 1e-5f);
}

TEST_F(CWaveAdjustTest, RestoreAfterFilteringKeepsTheFilterOn)
{
    Load([](int i) { return static_cast<float>((i * 37) % 17) - 8.0f; }, 512);
    adjust.FilterOn();
    adjust.ApplyFilters(200.0f, 3000.0f);
    const std::array<float, CWaveAdjust::kMaxSamples> filteredOnce = out;
    ASSERT_NE(Out(100), Loaded(100));

    adjust.MoveUp(7.0f);
    adjust.Restore();
    ExpectOutIsLoaded();
    EXPECT_TRUE(adjust.IsFilterOn());

    // The next Filter works on the restored copy, not on the filtered one.
    adjust.ApplyFilters(200.0f, 3000.0f);
    EXPECT_EQ(out, filteredOnce);
}

TEST_F(CWaveAdjustTest, FilterOffUndoAndKeep)
{
    Load([](int i) { return static_cast<float>((i * 37) % 17) - 8.0f; }, 512);
    adjust.ApplyFilters(200.0f, 3000.0f); // filtering not on: nothing
    ExpectOutIsLoaded();

    adjust.FilterOn();
    adjust.ApplyFilters(200.0f, 3000.0f);
    const std::array<float, CWaveAdjust::kMaxSamples> filtered = out;
    adjust.UndoFilter();
    ExpectOutIsLoaded();
    EXPECT_TRUE(adjust.IsFilterOn());

    adjust.ApplyFilters(200.0f, 3000.0f);
    adjust.FilterOff(true);
    EXPECT_FALSE(adjust.IsFilterOn());
    EXPECT_EQ(out, filtered);
    adjust.MoveUp(0.0f); // republish: the filtered samples are now the curve
    EXPECT_EQ(out, filtered);

    adjust.FilterOn();
    adjust.MoveUp(1.0f);
    adjust.FilterOff(false); // back to the copy saved when switched on
    EXPECT_EQ(out, filtered);
}

// A copy (the CASE computation copies its adjusters) must filter its own
// working copy and leave the source's alone.
TEST_F(CWaveAdjustTest, CopyFiltersItsOwnWorkingCopy)
{
    Load([](int i) { return static_cast<float>((i * 37) % 17) - 8.0f; }, 512);
    adjust.FilterOn();
    CWaveAdjust copied(adjust);
    copied.ApplyFilters(200.0f, 3000.0f);
    adjust.Rebuild();
    ExpectOutIsLoaded();

    CWaveAdjust assigned;
    assigned = adjust;
    assigned.ApplyFilters(200.0f, 3000.0f);
    adjust.Rebuild();
    ExpectOutIsLoaded();
}

TEST_F(CWaveAdjustTest, EdgeSlopes)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
        float start;
        float end;
    };
    const Case cases[] = {
        {"flat", std::vector<float>(20, 0.0f), 0.0f, 0.0f},
        // A dip in the last sample of the start window is left out.
        {"dip at the window's inner end",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1.0f, 0.0f},
        // Shorter than the window: the samples there are.
        {"five samples", {1, 3, 5, 7, 9}, 2.0f, 2.0f},
        {"one sample", {4}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = c.samples;
        Load([&s](int i) { return s[static_cast<size_t>(i)]; }, static_cast<int>(s.size()));
        EXPECT_FLOAT_EQ(adjust.GetBaseline(1), c.start);
        EXPECT_FLOAT_EQ(adjust.GetBaseline(0), c.end);
    }
    Load(Linear);
    EXPECT_FLOAT_EQ(adjust.GetBaseline(1), 0.5f);
    EXPECT_FLOAT_EQ(adjust.GetBaseline(0), 0.5f);
}

TEST_F(CWaveAdjustTest, NotReadyEditsDoNothing)
{
    Load(Linear);
    adjust.SetDt(0.0f);
    adjust.MoveUp(5.0f);
    adjust.MoveRight(1.0f);
    adjust.Magnify(2.0f);
    adjust.RotateUp(1.0f, -1.0f);
    adjust.ZeroAt(3.0f);
    ExpectOutIsLoaded();
    adjust.Invert(); // needs no interval
    ExpectOutIsLoaded(-1.0f);
}

// The arrays are 4096 samples: a longer curve is cut, never overrun.
TEST_F(CWaveAdjustTest, AttachCutsAtTheFixedLength)
{
    std::vector<float> big(5000, 1.0f);
    big[4096] = 42.0f;
    adjust.Attach(big.data(), 5000, kDt);
    adjust.MoveUp(1.0f);
    adjust.MoveLeft(30.0f * kDt);
    adjust.FilterOn();
    adjust.ApplyFilters(100.0f, 2000.0f);
    adjust.FilterOff(false);
    EXPECT_EQ(big[4096], 42.0f);
    EXPECT_FLOAT_EQ(big[0], 2.0f);
}

TEST(CCurveRefTest, ValidOnlyWithSamplesCountAndInterval)
{
    float samples[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    CWaveAdjust owner;
    struct Case {
        const char* name;
        float* samples;
        int count;
        float dt;
        bool valid;
    };
    const Case cases[] = {
        {"usable", samples, 4, 0.1f, true},
        {"one sample", samples, 1, 1e-10f, true},
        {"no samples", nullptr, 4, 0.1f, false},
        {"count 0", samples, 0, 0.1f, false},
        {"interval too small", samples, 4, 1e-11f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCurveRef ref;
        EXPECT_FALSE(ref.IsValid());
        ref.Set(c.samples, c.count, c.dt, &owner);
        EXPECT_EQ(ref.IsValid(), c.valid);
        EXPECT_EQ(ref.GetOwner(), &owner);
        EXPECT_EQ(ref.GetSeries()->GetCount(), c.count);
    }
    CCurveRef ref;
    ref.Set(samples, 4, 0.1f, nullptr);
    EXPECT_EQ(ref.GetOwner(), nullptr);
    EXPECT_EQ(ref.GetSeries()->ValueAt(2), 3.0f);
}
