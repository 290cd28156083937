// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

// What the soil-model chart, its slider and the model grid decide without a
// widget: where the bars stand, which bar a pointer is over, what the slider
// writes, how a drag selects a run of segments and what the grid shows and
// accepts. Segment letters: 'Z' impedance, 'R' unit shaft resistance (kPa),
// 'Q' quake (mm), 'J' damping.
namespace SoilModelLogic {

// The plot inside a chart of w x h pixels: 30 pixels free left and right,
// 10 above and 20 below.
constexpr int kLeft = 30;
constexpr int kTop = 10;
int PlotWidth(int w);
int PlotBottom(int h);
// Left edge of bar k of n: k pw / n + 30, in integers and in that order.
int BarX(int k, int w, int n);

// The bar under chart column x. Codes when there is none:
constexpr int kChartTooSmall = -1; // chart narrower than 60 or lower than 40
constexpr int kLeftOfBars = -2;
constexpr int kRightOfBars = -3;
int SegmentAtX(int x, int w, int h, int n);

// Below this a chart draws no bars.
bool ChartDrawable(int w, int h);
// The least top of the value scale, so that small values stay readable.
float ScaleFloor(char param);
// Top of the value scale: 1.2 x the larger of the largest value and the floor.
float ScaleTop(char param, float largest);
// Row of the top of a bar of value v on a scale of vmax.
int BarTopY(float v, float vmax, int top, int bottom);

// The slider runs from 0 at the top to 1000 at the bottom; the top gives the
// upper end of the parameter's range.
constexpr int kSliderMax = 1000;
constexpr int kSliderMiddle = 500;
struct SliderRange {
    float lo = 0.0f;
    float hi = 0.0f;
};
// 'Z' 10 to 1.5 x the top impedance (truncated); 'R', 'Q' and 'J' the
// grid's range (GridValueRange), anything else that of 'R'.
SliderRange SliderRangeFor(char param, float topImpedance);
float SliderValue(int pos, SliderRange range);

// A run of segments chosen on the chart. Both -1: none; first set and last
// -1: a drag is in progress; first <= last: the run.
struct Selection {
    int first = -1;
    int last = -1;
    bool Dragging() const { return first >= 0 && last < 0; }
    bool Chosen() const { return first >= 0 && first <= last; }
    bool operator==(const Selection&) const = default;
};
// Button pressed over code k: a bar starts a drag; elsewhere nothing changes.
Selection ButtonDown(Selection sel, int k);
// Button released over code k: off the bars clears; over a bar it ends a
// drag with the run between the pressed and the released bar in either
// order. Without a drag in progress nothing changes, so a release that no
// press on a bar began writes nothing.
Selection ButtonUp(Selection sel, int k);

// The shaded span of the chart: from x0 to x1 (exclusive); none when empty.
struct Span {
    int x0 = 0;
    int x1 = 0;
    bool empty = true;
};
// The chosen run, or during a drag the bars from the pressed one to the one
// under the pointer, both included.
Span SelectionShade(Selection sel, int hover, int w, int n);
// Columns of the selection's edge lines.
std::vector<int> SelectionEdges(Selection sel, int hover, int w, int n);

// The time at which the reflection from the middle of segment k arrives at
// the top: tp + (k + 0.5) 2 dL / c.
float SegmentTime(int k, float tp, float dL, float c);

// The running sum of C(k) R(k) dL over the segments, in kN: the shaft
// resistance from the top down to the bottom of each segment.
std::vector<float> RunningShaftResistance(std::span<const float> perimeter, std::span<const float> unitResistance,
                                          float dL);

// --- The model grid -------------------------------------------------------------
constexpr int kGridColumns = 6;
// The letter each column writes back; 'N' for a column that is only shown.
char GridColumnLetter(int column);
std::string GridHeader(int column, bool chinese);
// One segment's row: number, depth of its bottom, R, the running shaft
// resistance, Q and J, each as the grid shows it.
struct GridRow {
    int number = 0;
    float depth = 0.0f;
    float r = 0.0f;
    float rsSum = 0.0f;
    float q = 0.0f;
    float j = 0.0f;
};
std::array<std::string, kGridColumns> GridRowTexts(const GridRow& row);
// What a grid cell and the slider take for a letter: all that the model
// holds of it (ModelRanges).
SliderRange GridValueRange(char letter);

} // namespace SoilModelLogic
