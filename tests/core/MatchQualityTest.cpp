// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MatchQuality.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CMatchWindows Windows(MatchWindows w, int stepCount)
{
    CMatchWindows windows;
    windows.w = w;
    windows.stepCount = stepCount;
    return windows;
}

} // namespace

TEST(MatchQualityTest, IdenticalCurvesMatchPerfectly)
{
    std::vector<float> m(40);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<float>(i % 7) - 2.0f;
    EXPECT_EQ(ComputeMatchQuality(Windows({2, 5, 12, 20, 25, 39}, 40), m.data(), m.data()), 0.0f);
}

// Level 10 at onset and peak; differences 1, 2 and 3 in the three windows
// give means 0.1, 0.2 and 0.3, weighted 2, 4 and 1. Differences outside the
// windows, and in w3 (which no window uses), do not count.
TEST(MatchQualityTest, WeightsTheThreeWindows)
{
    std::vector<float> m(20, 10.0f);
    std::vector<float> c(20, 10.0f);
    for (int i = 2; i < 6; ++i)
        c[static_cast<std::size_t>(i)] += 1.0f;
    for (int i = 6; i < 10; ++i)
        c[static_cast<std::size_t>(i)] -= 2.0f;
    for (int i = 10; i < 14; ++i)
        c[static_cast<std::size_t>(i)] += 3.0f;
    c[0] = c[1] = 500.0f;
    for (int i = 14; i < 20; ++i)
        c[static_cast<std::size_t>(i)] = -500.0f;
    EXPECT_FLOAT_EQ(ComputeMatchQuality(Windows({2, 4, 6, 8, 10, 14}, 20), m.data(), c.data()),
                    2.0f * 0.1f + 4.0f * 0.2f + 0.3f);

    // With w2 = w0 the first window contributes nothing.
    EXPECT_FLOAT_EQ(ComputeMatchQuality(Windows({6, 4, 6, 8, 10, 14}, 20), m.data(), c.data()),
                    4.0f * 0.2f + 0.3f);
}

// A measured level that cancels at onset and peak is replaced by 0.001.
TEST(MatchQualityTest, TinyLevelUsesTheNormaliser)
{
    std::vector<float> m(10, 0.0f);
    m[1] = 5.0f;
    m[3] = -5.0f;
    std::vector<float> c = m;
    for (int i = 1; i < 5; ++i)
        c[static_cast<std::size_t>(i)] += 0.001f;
    // Mean difference 0.001 over the first window, divided by 0.001, weight 2.
    EXPECT_NEAR(ComputeMatchQuality(Windows({1, 3, 5, 5, 5, 5}, 10), m.data(), c.data()), 2.0f,
                1e-3f);
}

// Windows set from times outside the curves are held to them.
TEST(MatchQualityTest, WindowsOutsideTheCurvesAreHeldToThem)
{
    std::vector<float> m(20, 1.0f);
    std::vector<float> c(20, 2.0f);
    // w0 -> 0, the rest -> 19: one window of 19 samples, mean 1, level 1.
    EXPECT_FLOAT_EQ(ComputeMatchQuality(Windows({-3, 50, 100, 100, 100, 100}, 20), m.data(), c.data()),
                    2.0f);
    EXPECT_EQ(ComputeMatchQuality(Windows({0, 1, 2, 3, 4, 5}, 0), m.data(), c.data()), 0.0f);
}

TEST(BoundPenaltyTest, BoundExcess)
{
    struct Case {
        float x, upper, lower, expected;
    };
    const Case cases[] = {
        {50.0f, 45.0f, 0.0f, 5.0f / 22.5f},
        {-1.0f, 45.0f, 5.0f, 6.0f / 25.0f},
        {45.0f, 45.0f, 0.0f, 0.0f},
        {0.0f, 45.0f, 0.0f, 0.0f},
        {20.0f, 45.0f, 0.0f, 0.0f},
        {0.5f, 0.004f, -0.004f, 0.496f / 0.01f}, // bounds around zero: 0.01
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in [" << c.lower << ", " << c.upper << "]");
        EXPECT_FLOAT_EQ(BoundExcess(c.x, c.upper, c.lower), c.expected);
    }
}

// Only J, Q and R of the segments and the toe are penalised, each relative
// to the middle of its bounds, times the factor 20.
TEST(BoundPenaltyTest, PenalisesJQRBeyondTheirBounds)
{
    constexpr int n = 3;
    SegmentRecord upper[n];
    SegmentRecord lower[n];
    SegmentRecord segments[n];
    for (int s = 0; s < n; ++s) {
        upper[s][kSegJ] = 1.5f;
        lower[s][kSegJ] = 0.3f;
        upper[s][kSegQ] = 5.0f;
        lower[s][kSegQ] = 1.5f;
        upper[s][kSegR] = 45.0f;
        lower[s][kSegR] = 0.0f;
        segments[s][kSegJ] = 1.5f; // on its bound
        segments[s][kSegQ] = 1.5f; // on its bound
        segments[s][kSegR] = 45.0f;
        segments[s][kSegZ] = 1e9f; // Z is not penalised
        segments[s][kSegRu] = -1e9f;
    }
    ToeRecord toeUpper;
    ToeRecord toeLower;
    toeUpper[kToeJ] = 1.5f;
    toeLower[kToeJ] = 0.3f;
    toeUpper[kToeQ] = 3.5f;
    toeLower[kToeQ] = 1.5f;
    toeUpper[kToeR] = 1000.0f;
    toeLower[kToeR] = 500.0f;
    ToeRecord toe;
    toe[kToeJ] = 0.7f;
    toe[kToeQ] = 2.5f;
    toe[kToeR] = 600.0f;
    toe[kToeG] = 1e9f;

    CMatchWindows windows;
    windows.upper = upper;
    windows.lower = lower;
    windows.toeUpper = &toeUpper;
    windows.toeLower = &toeLower;
    windows.segmentCount = n;

    ASSERT_EQ(g_BoundPenaltyFactor, 20.0f);
    EXPECT_EQ(ComputeBoundPenalty(windows, segments, toe), 0.0f);

    segments[1][kSegR] = 50.0f;
    EXPECT_FLOAT_EQ(ComputeBoundPenalty(windows, segments, toe), 20.0f * 5.0f / 22.5f);

    // The toe: R 1150 is 150 over a middle of 750.
    toe[kToeR] = 1150.0f;
    EXPECT_FLOAT_EQ(ComputeBoundPenalty(windows, segments, toe),
                    20.0f * (5.0f / 22.5f + 150.0f / 750.0f));

    // The bounds are read where they live, so an edit after the windows were
    // filled counts.
    toeUpper[kToeR] = 1150.0f;
    EXPECT_FLOAT_EQ(ComputeBoundPenalty(windows, segments, toe), 20.0f * 5.0f / 22.5f);
}
