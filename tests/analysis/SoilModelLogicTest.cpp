// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SoilModelLogic.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SoilModelLogic;

// A chart 260 x 100 with 20 segments: the plot is 200 pixels wide, bar k
// spans columns 30 + 10k to 39 + 10k.
TEST(SoilModelLogicTest, SegmentAtXCodes)
{
    struct Case {
        const char* name;
        int x, w, h, n;
        int expected;
    };
    const Case cases[] = {
        {"first column of the plot", 30, 260, 100, 20, 0},
        {"last column of bar 0", 39, 260, 100, 20, 0},
        {"first column of bar 1", 40, 260, 100, 20, 1},
        {"last bar", 229, 260, 100, 20, 19},
        {"right of the bars", 230, 260, 100, 20, kRightOfBars},
        {"far right", 259, 260, 100, 20, kRightOfBars},
        // the margin is no bar, however wide the bars are
        {"just left of the plot", 29, 260, 100, 20, kLeftOfBars},
        {"left margin, wide bars", 3, 260, 100, 2, kLeftOfBars},
        {"left of the bars", 19, 260, 100, 20, kLeftOfBars},
        {"chart 59 wide", 40, 59, 100, 20, kChartTooSmall},
        {"chart 39 high", 40, 260, 39, 20, kChartTooSmall},
        {"no segments", 40, 260, 100, 0, kChartTooSmall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentAtX(c.x, c.w, c.h, c.n), c.expected);
    }
    EXPECT_EQ(BarX(0, 260, 20), 30);
    EXPECT_EQ(BarX(20, 260, 20), 230);
    EXPECT_EQ(BarX(1, 260, 3), 96); // 200 / 3 truncated
}

// The top of the slider (position 0) gives the upper end of the range, and
// for R, Q and J that is what a grid cell takes and the model keeps.
TEST(SoilModelLogicTest, SliderMapping)
{
    struct Case {
        char param;
        int pos;
        float expected;
    };
    const float topImpedance = 1568.0f; // 2450 kg/m3 x 4 km/s x 0.16 m2
    const Case cases[] = {
        {'R', 0, 500.0f}, {'R', 1000, 0.0f}, {'R', 500, 250.0f},  {'Z', 0, 2352.0f}, {'Z', 1000, 10.0f},
        // Ql 0.1 to 10 mm and Js 0 to 10 s/m, all the model holds: a fitted
        // quake of 0.5 or 6 mm is on the slider's travel.
        {'Q', 0, 10.0f},  {'Q', 1000, 0.1f}, {'Q', 500, 5.05f},   {'J', 0, 10.0f},   {'J', 750, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.param) + " at " + std::to_string(c.pos));
        EXPECT_FLOAT_EQ(SliderValue(c.pos, SliderRangeFor(c.param, topImpedance)), c.expected);
    }
    // 1.5 x the top impedance is truncated.
    EXPECT_FLOAT_EQ(SliderRangeFor('Z', 1000.5f).hi, 1500.0f);
    for (const char param : {'R', 'Q', 'J'}) {
        EXPECT_EQ(SliderRangeFor(param, topImpedance).lo, GridValueRange(param).lo) << param;
        EXPECT_EQ(SliderRangeFor(param, topImpedance).hi, GridValueRange(param).hi) << param;
    }
}

TEST(SoilModelLogicTest, DragSelectsTheRunBetweenPressAndRelease)
{
    const Selection none;
    // Left to right and right to left give the same run.
    EXPECT_EQ(ButtonUp(ButtonDown(none, 3), 7), (Selection{3, 7}));
    EXPECT_EQ(ButtonUp(ButtonDown(none, 7), 3), (Selection{3, 7}));
    EXPECT_EQ(ButtonUp(ButtonDown(none, 5), 5), (Selection{5, 5}));
    // A press off the bars starts nothing; the release over a bar then
    // selects nothing, and a chosen run stays as it was.
    EXPECT_EQ(ButtonUp(ButtonDown(none, kLeftOfBars), 4), none);
    const Selection run{2, 6};
    EXPECT_EQ(ButtonUp(ButtonDown(run, kRightOfBars), 4), run);
    // A release off the bars clears; a new press over a bar starts afresh.
    EXPECT_EQ(ButtonUp(ButtonDown(none, 3), kRightOfBars), none);
    EXPECT_TRUE(ButtonDown(run, 9).Dragging());
    EXPECT_FALSE(ButtonDown(run, 9).Chosen());
}

// The shading follows the pointer during a drag, either way, and covers the
// chosen run afterwards.
TEST(SoilModelLogicTest, SelectionShadeAndEdges)
{
    const int w = 260;
    const int n = 20;
    const Span run = SelectionShade({3, 7}, 0, w, n);
    EXPECT_FALSE(run.empty);
    EXPECT_EQ(run.x0, 60);
    EXPECT_EQ(run.x1, 109);
    const Span rightwards = SelectionShade({3, -1}, 7, w, n);
    EXPECT_EQ(rightwards.x0, 60);
    EXPECT_EQ(rightwards.x1, 110);
    const Span leftwards = SelectionShade({7, -1}, 3, w, n);
    EXPECT_EQ(leftwards.x0, 60);
    EXPECT_EQ(leftwards.x1, 110);
    EXPECT_TRUE(SelectionShade({}, 5, w, n).empty);
    EXPECT_TRUE(SelectionShade({3, -1}, kRightOfBars, w, n).empty);

    EXPECT_EQ(SelectionEdges({3, 7}, 0, w, n), (std::vector<int>{60, 109}));
    EXPECT_EQ(SelectionEdges({7, -1}, 3, w, n), (std::vector<int>{110}));
    EXPECT_EQ(SelectionEdges({3, -1}, 7, w, n), (std::vector<int>{60}));
    EXPECT_TRUE(SelectionEdges({}, 7, w, n).empty());
}

// The floors keep small values readable: a largest R of 40 kPa still gets
// a scale top of 120.
TEST(SoilModelLogicTest, ScaleTopAndBars)
{
    EXPECT_FLOAT_EQ(ScaleTop('R', 40.0f), 120.0f);
    EXPECT_FLOAT_EQ(ScaleTop('R', 150.0f), 180.0f);
    EXPECT_FLOAT_EQ(ScaleTop('Z', 100.0f), 600.0f);
    EXPECT_FLOAT_EQ(ScaleTop('Q', 1.0f), 2.4f);
    EXPECT_FLOAT_EQ(ScaleTop('J', 0.2f), 1.2f);
    // Plot rows 10 to 80: half the scale stands 35 rows high.
    EXPECT_EQ(BarTopY(60.0f, 120.0f, 10, 80), 45);
    EXPECT_EQ(BarTopY(0.0f, 120.0f, 10, 80), 80);
    EXPECT_EQ(BarTopY(60.0f, 0.0f, 10, 80), 80);
}

TEST(SoilModelLogicTest, SegmentTimeIsTheMiddleOfItsReflection)
{
    // tp 5 ms, dL 1 m, c 4 m/ms: 0.5 ms a segment.
    EXPECT_FLOAT_EQ(SegmentTime(0, 5.0f, 1.0f, 4.0f), 5.25f);
    EXPECT_FLOAT_EQ(SegmentTime(3, 5.0f, 1.0f, 4.0f), 6.75f);
    EXPECT_FLOAT_EQ(SegmentTime(3, 5.0f, 1.0f, 0.0f), 5.0f);
}

// Rs_Sum: perimeter 1.6 m, 0.5 m segments, R 10, 20, 30 kPa give
// 8, 16 and 24 kN, summed down the pile.
TEST(SoilModelLogicTest, RunningShaftResistance)
{
    const std::vector<float> c = {1.6f, 1.6f, 1.6f};
    const std::vector<float> r = {10.0f, 20.0f, 30.0f};
    const std::vector<float> sums = RunningShaftResistance(c, r, 0.5f);
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_FLOAT_EQ(sums[0], 8.0f);
    EXPECT_FLOAT_EQ(sums[1], 24.0f);
    EXPECT_FLOAT_EQ(sums[2], 48.0f);
    // Arrays of different lengths sum the common part only.
    EXPECT_EQ(RunningShaftResistance(c, std::vector<float>{10.0f}, 0.5f).size(), 1u);
}

TEST(SoilModelLogicTest, GridColumnsAndTexts)
{
    const std::string letters = "NNRNQJ";
    for (int col = 0; col < kGridColumns; ++col)
        EXPECT_EQ(GridColumnLetter(col), letters[static_cast<std::size_t>(col)]) << col;
    EXPECT_EQ(GridColumnLetter(6), 'N');
    EXPECT_EQ(GridColumnLetter(-1), 'N');
    EXPECT_EQ(GridHeader(3, false), "Rs_Sum");
    EXPECT_EQ(GridHeader(5, true), "Smith系数");
    const auto texts = GridRowTexts({3, 1.5f, 12.5f, 48.0f, 2.5f, 0.75f});
    EXPECT_EQ(texts, (std::array<std::string, 6>{"3", "1.50", "12.50", "48.00", "2.50", "0.75"}));
    // What a cell takes: all the model holds (Rl 0 to 500 kPa, Ql 0.1 to
    // 10 mm, Js 0 to 10 s/m), the slider's range too.
    EXPECT_FLOAT_EQ(GridValueRange('R').hi, 500.0f);
    EXPECT_FLOAT_EQ(GridValueRange('Q').lo, 0.1f);
    EXPECT_FLOAT_EQ(GridValueRange('Q').hi, 10.0f);
    EXPECT_FLOAT_EQ(GridValueRange('J').hi, 10.0f);
}
