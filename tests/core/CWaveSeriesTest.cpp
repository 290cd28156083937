// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaveSeries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Vectors of exactly the curve's length, so that the sanitizers catch any
// read past the end.
CWaveSeries View(std::vector<float>& v, float dt = 0.1f)
{
    return CWaveSeries(v.data(), static_cast<int>(v.size()), dt);
}

} // namespace

// Views of nothing must answer every query without touching memory.
TEST(CWaveSeriesTest, EmptySeriesYieldsZeroAndTinyAbsPeak)
{
    std::vector<float> some{1.0f, 2.0f};
    const CWaveSeries nullView(nullptr, 10, 0.1f);
    const CWaveSeries zeroCount(some.data(), 0, 0.1f);
    const CWaveSeries defaulted;
    for (const CWaveSeries* s : {&nullView, &zeroCount, &defaulted}) {
        EXPECT_EQ(s->ValueAt(0), 0.0f);
        EXPECT_EQ(s->ValueAtTime(0.0f), 0.0f);
        EXPECT_EQ(s->ValueAtFraction(0.5f), 0.0f);
        EXPECT_EQ(s->PeakIndex(false), 0);
        EXPECT_EQ(s->PeakValue(true), 0.0f);
        EXPECT_EQ(s->PeakTime(), 0.0f);
        EXPECT_EQ(s->MinIndex(), 0);
        EXPECT_EQ(s->MinValue(), 0.0f);
        EXPECT_EQ(s->MinTime(), 0.0f);
        EXPECT_EQ(s->OnsetIndex(), 0);
        EXPECT_EQ(s->OnsetTime(), 0.0f);
        EXPECT_EQ(s->AbsPeak(), 1e-5f);
        EXPECT_EQ(s->LastValue(), 0.0f);
        EXPECT_EQ(s->TailMean(), 0.0f);
    }
}

TEST(CWaveSeriesTest, ValueAtIndexOutsideIsZero)
{
    std::vector<float> v{3.0f, -1.0f, 4.0f};
    const CWaveSeries s = View(v);
    EXPECT_EQ(s.ValueAt(-1), 0.0f);
    EXPECT_EQ(s.ValueAt(3), 0.0f);
    EXPECT_EQ(s.ValueAt(0), 3.0f);
    EXPECT_EQ(s.ValueAt(2), 4.0f);
    // A negative interval makes the whole view unusable.
    EXPECT_EQ(CWaveSeries(v.data(), 3, -0.1f).ValueAt(0), 0.0f);
}

TEST(CWaveSeriesTest, ValueAtTimeClampsAndInterpolates)
{
    std::vector<float> v{10.0f, 20.0f, 40.0f, 80.0f, 100.0f};
    const CWaveSeries s = View(v, 0.5f);
    struct Case {
        const char* name;
        float t;
        float expected;
    };
    const Case cases[] = {
        {"time 0 is the first sample", 0.0f, 10.0f},
        {"negative time is the first sample", -3.0f, 10.0f},
        {"below a fifth of dt is the first sample", 0.09f, 10.0f},
        {"at a fifth of dt interpolates", 0.1f, 12.0f},
        {"on a sample reads it", 1.0f, 40.0f},
        {"a quarter past sample 1", 0.625f, 25.0f},
        {"between samples 2 and 3", 1.25f, 60.0f},
        {"on the last interior limit", 1.5f, 80.0f},
        {"beyond (count-2) dt is the last sample", 1.51f, 100.0f},
        {"far beyond", 1000.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(s.ValueAtTime(c.t), c.expected);
    }
    // Within 1e-4 samples of an index the sample is taken unblended.
    EXPECT_EQ(s.ValueAtTime(1.0f + 0.5f * 5e-5f), 40.0f);
}

TEST(CWaveSeriesTest, CursorFractions)
{
    std::vector<float> v{0.0f, 2.0f, 4.0f, 6.0f, 8.0f};
    const CWaveSeries s = View(v, 0.5f);
    // Half of the length (4 intervals) is sample 2.
    EXPECT_FLOAT_EQ(s.ValueAtFraction(0.5f), 4.0f);
    // 0.375 of the length is 1.5 samples: between 2 and 4.
    EXPECT_FLOAT_EQ(s.ValueAtFraction(0.375f), 3.0f);
    EXPECT_FLOAT_EQ(s.ValueAtFraction(1.0f), 8.0f);
    // The time readout counts all samples, not the intervals.
    EXPECT_FLOAT_EQ(s.TimeAtFraction(0.5f), 1.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
}

TEST(CWaveSeriesTest, PeakAndMinimumSearches)
{
    std::vector<float> v{1.0f, 5.0f, -2.0f, 5.0f, 9.0f, -2.0f, 9.0f};
    const CWaveSeries s = View(v, 0.25f);
    EXPECT_EQ(s.PeakIndex(false), 4); // ties keep the earliest
    EXPECT_EQ(s.PeakValue(false), 9.0f);
    EXPECT_EQ(s.PeakIndex(true), 1); // limit 3: indices 0..2
    EXPECT_EQ(s.PeakValue(true), 5.0f);
    EXPECT_FLOAT_EQ(s.PeakTime(), 1.0f);
    EXPECT_EQ(s.MinIndex(), 2);
    EXPECT_EQ(s.MinValue(), -2.0f);
    EXPECT_FLOAT_EQ(s.MinTime(), 0.5f);

    // First half of three samples looks only at index 0.
    std::vector<float> three{1.0f, 7.0f, 3.0f};
    EXPECT_EQ(View(three).PeakIndex(true), 0);

    // A zero interval passes the basic guard but not the strict one.
    const CWaveSeries zeroDt(v.data(), 7, 0.0f);
    EXPECT_EQ(zeroDt.PeakValue(false), 9.0f);
    EXPECT_EQ(zeroDt.MinValue(), 0.0f);
    EXPECT_EQ(zeroDt.OnsetIndex(), 0);
}

TEST(CWaveSeriesTest, AllEqualSamplesSitAtIndexZero)
{
    std::vector<float> v(50, 3.5f);
    const CWaveSeries s = View(v);
    EXPECT_EQ(s.PeakIndex(false), 0);
    EXPECT_EQ(s.MinIndex(), 0);
    EXPECT_EQ(s.OnsetIndex(), 0);
}

TEST(CWaveSeriesTest, OnsetOfAPulse)
{
    // Flat, then a rise 1, 3, 6 to the peak 10: the band (5, 6.67) first
    // holds sample 7 (slope 3); walking down, sample 4 is the knee where
    // the rise out (1) exceeds 2.5 times the rise in (0).
    std::vector<float> v{0, 0, 0, 0, 0, 1, 3, 6, 10, 8, 6, 4, 2, 0};
    const CWaveSeries s = View(v, 0.2f);
    EXPECT_EQ(s.OnsetIndex(), 4);
    EXPECT_FLOAT_EQ(s.OnsetTime(), 0.8f);
}

TEST(CWaveSeriesTest, OnsetEdgeCases)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
    };
    Case cases[] = {
        // No sample lies strictly between 0.5 and 0.667.
        {"rectangle", {0, 0, 0, 1, 1, 1, 1}},
        // The band sample comes after the peak, the walk stops after it.
        {"stop after the peak", {0, 10, 0, 0, 6, 0}},
        // The band sample is the last one: there is no rise out of it.
        {"band sample is last", {0, 10, 0, 6}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(View(c.samples).OnsetIndex(), 0);
    }
}

// The first peak ends the rise: the first maximum that reaches a third of
// the largest sample and is followed by a dip of more than 3 % of it. Here
// the largest sample is 100, so a dip must exceed 3.
TEST(CWaveSeriesTest, FirstPeakAndTheOnsetOfItsRise)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
        int firstPeak;
        int onset;
    };
    Case cases[] = {
        // The onset rule against the peak 60 (not 100): the band (30, 40)
        // holds sample 3; walking down, sample 1 is below 60/15.
        {"reflection above the impact", {0, 2, 20, 35, 60, 40, 10, 0, 50, 100, 60}, 4, 1},
        {"largest sample first", {0, 2, 20, 35, 60, 100, 40, 10, 0, 50, 90}, 5, 1},
        {"ripple of 3 on the rise", {0, 2, 20, 35, 60, 57, 70, 100, 60}, 7, 1},
        {"dip of 4 on the rise", {0, 2, 20, 35, 60, 56, 70, 100, 60}, 4, 1},
        // A bump below a third of the largest sample comes before the blow.
        {"bump ahead of the blow", {0, 30, 0, 0, 2, 20, 35, 60, 100, 40}, 8, 4},
        {"no dip after the largest", {0, 2, 20, 35, 60, 100, 99}, 5, 1},
        {"nothing above 0", {-5, -1, -3, -1}, 1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CWaveSeries s = View(c.samples, 0.5f);
        EXPECT_EQ(s.FirstPeakIndex(), c.firstPeak);
        EXPECT_FLOAT_EQ(s.FirstPeakTime(), 0.5f * static_cast<float>(c.firstPeak));
        EXPECT_FLOAT_EQ(s.FirstPeakOnsetTime(), 0.5f * static_cast<float>(c.onset));
    }

    // Where the largest sample is the first peak, the onset is the usual one;
    // the guards are those of the peak and onset times.
    std::vector<float> pulse{0, 0, 0, 0, 0, 1, 3, 6, 10, 8, 6, 4, 2, 0};
    EXPECT_EQ(View(pulse).OnsetIndex(View(pulse).FirstPeakIndex()), View(pulse).OnsetIndex());
    const CWaveSeries zeroDt(pulse.data(), 14, 0.0f);
    EXPECT_EQ(zeroDt.FirstPeakTime(), 0.0f);
    EXPECT_EQ(zeroDt.FirstPeakOnsetTime(), 0.0f);
    const CWaveSeries empty;
    EXPECT_EQ(empty.FirstPeakIndex(), 0);
    EXPECT_EQ(empty.OnsetIndex(3), 0);
    EXPECT_EQ(View(pulse).OnsetIndex(14), 0);
}

TEST(CWaveSeriesTest, AbsPeak)
{
    std::vector<float> swing{0.0f, 2.0f, 1.0f, -3.0f, 0.5f};
    EXPECT_FLOAT_EQ(View(swing).AbsPeak(), 3.0f);
    std::vector<float> positive{0.0f, 2.0f, -1.0f};
    EXPECT_FLOAT_EQ(View(positive).AbsPeak(), 2.0f);
    std::vector<float> zeros(20, 0.0f);
    EXPECT_EQ(View(zeros).AbsPeak(), 1e-5f);
}

TEST(CWaveSeriesTest, NiceScale)
{
    struct Case {
        float v;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f}, {-5.0f, 1.0f}, {5e-7f, 1.0f}, {1.0f, 2.0f}, {5.0f, 6.0f}, {7.9f, 8.0f},
        {10.0f, 20.0f}, {95.0f, 100.0f}, {250.0f, 400.0f}, {0.3f, 0.4f}, {1500.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // The power of ten builds up in float, so allow its rounding.
        EXPECT_NEAR(CWaveSeries::NiceScale(c.v), c.expected, c.expected * 1e-5f);
    }

    std::vector<float> v(101, 0.0f);
    v[30] = 7.9f;
    const CWaveSeries s = View(v, 0.05f); // duration 5 ms
    EXPECT_NEAR(s.PeakNiceScale(), 8.0f, 1e-4f);
    EXPECT_NEAR(s.DurationNiceScale(), 6.0f, 1e-4f);
}

TEST(CWaveSeriesTest, FinalValues)
{
    std::vector<float> ramp(150);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    const CWaveSeries s = View(ramp);
    EXPECT_EQ(s.LastValue(), 149.0f);
    // Mean of 50..149.
    EXPECT_FLOAT_EQ(s.TailMean(), 99.5f);

    // Fewer than 100 samples: the mean of those there are.
    std::vector<float> shortCurve{1.0f, 2.0f, 6.0f};
    EXPECT_FLOAT_EQ(View(shortCurve).TailMean(), 3.0f);
    EXPECT_EQ(View(shortCurve).LastValue(), 6.0f);
}

TEST(CWaveSeriesTest, CopiesShareTheArray)
{
    std::vector<float> v{1.0f, 2.0f, 3.0f};
    CWaveSeries a = View(v);
    const CWaveSeries b = a;
    v[1] = 8.0f;
    EXPECT_EQ(b.ValueAt(1), 8.0f);
    a.SetData(v.data() + 1, 2, 0.5f);
    EXPECT_EQ(a.ValueAt(0), 8.0f);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetDt(), 0.5f);
    EXPECT_EQ(b.GetCount(), 3);
}
