// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SoilModelLogic.h"

#include "ModelRanges.h"
#include "ResultSummary.h"

#include <algorithm>
#include <cmath>

namespace SoilModelLogic {

int PlotWidth(int w)
{
    return w - 2 * kLeft;
}

int PlotBottom(int h)
{
    return h - 20;
}

int BarX(int k, int w, int n)
{
    if (n <= 0)
        return kLeft;
    return k * PlotWidth(w) / n + kLeft;
}

bool ChartDrawable(int w, int h)
{
    return w >= 60 && h >= 40;
}

int SegmentAtX(int x, int w, int h, int n)
{
    const int pw = PlotWidth(w);
    if (!ChartDrawable(w, h) || pw <= 0 || n <= 0)
        return kChartTooSmall;
    // The small lift keeps a column on a bar's left edge on that bar despite
    // rounding. Rounded down, not toward zero: truncation would count the
    // margin left of the plot, up to a bar's width, as the first bar.
    const float q = static_cast<float>(n) * static_cast<float>(x - kLeft) / static_cast<float>(pw) + 0.01f;
    const int k = static_cast<int>(std::floor(q));
    if (k < 0)
        return kLeftOfBars;
    if (k > n - 1)
        return kRightOfBars;
    return k;
}

float ScaleFloor(char param)
{
    switch (param) {
    case 'Z':
        return 500.0f;
    case 'R':
        return 100.0f;
    case 'Q':
        return 2.0f;
    default:
        return 1.0f;
    }
}

float ScaleTop(char param, float largest)
{
    return 1.2f * std::max(largest, ScaleFloor(param));
}

int BarTopY(float v, float vmax, int top, int bottom)
{
    if (!(vmax > 0.0f))
        return bottom;
    const float height = v * static_cast<float>(bottom - top) / vmax;
    if (!std::isfinite(height))
        return bottom;
    // A value far above the scale cannot overflow the row.
    return bottom - static_cast<int>(std::clamp(height, -1.0e6f, 1.0e6f));
}

SliderRange SliderRangeFor(char param, float topImpedance)
{
    switch (param) {
    case 'Z':
        return {10.0f, std::trunc(1.5f * topImpedance)};
    case 'Q':
    case 'J':
        return GridValueRange(param);
    default:
        // The grid's range, which is what the model keeps: a slider running
        // past it would write nothing over the top of its travel, and one
        // short of it could not give the values the fit reaches.
        return GridValueRange('R');
    }
}

float SliderValue(int pos, SliderRange range)
{
    const float f = 1.0f - static_cast<float>(pos) / static_cast<float>(kSliderMax);
    return (range.hi - range.lo) * f + range.lo;
}

Selection ButtonDown(Selection sel, int k)
{
    if (k >= 0)
        return {k, -1};
    return sel;
}

Selection ButtonUp(Selection sel, int k)
{
    if (k < 0)
        return {};
    if (!sel.Dragging())
        return sel;
    if (k <= sel.first)
        return {k, sel.first};
    return {sel.first, k};
}

Span SelectionShade(Selection sel, int hover, int w, int n)
{
    if (n <= 0)
        return {};
    const int barWidth = PlotWidth(w) / n;
    if (sel.Chosen())
        return {BarX(sel.first, w, n), BarX(sel.last + 1, w, n) - 1, false};
    if (sel.Dragging() && hover >= 0) {
        if (hover < sel.first)
            return {BarX(hover, w, n), BarX(sel.first, w, n) + barWidth, false};
        return {BarX(sel.first, w, n), BarX(hover, w, n) + barWidth, false};
    }
    return {};
}

std::vector<int> SelectionEdges(Selection sel, int hover, int w, int n)
{
    std::vector<int> edges;
    if (n <= 0)
        return edges;
    const int barWidth = PlotWidth(w) / n;
    if (sel.first > 0 && sel.last < 0 && hover < sel.first)
        edges.push_back(BarX(sel.first, w, n) + barWidth);
    else if (sel.first >= 0)
        edges.push_back(BarX(sel.first, w, n));
    if (sel.last >= 0)
        edges.push_back(BarX(sel.last + 1, w, n) - 1);
    return edges;
}

float SegmentTime(int k, float tp, float dL, float c)
{
    if (!(c > 0.0f))
        return tp;
    return tp + (static_cast<float>(k) + 0.5f) * 2.0f * dL / c;
}

std::vector<float> RunningShaftResistance(std::span<const float> perimeter, std::span<const float> unitResistance,
                                          float dL)
{
    const std::size_t n = std::min(perimeter.size(), unitResistance.size());
    std::vector<float> sums(n);
    float sum = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        sum += perimeter[k] * unitResistance[k] * dL;
        sums[k] = sum;
    }
    return sums;
}

char GridColumnLetter(int column)
{
    static constexpr char kLetters[] = "NNRNQJ";
    if (column < 0 || column >= kGridColumns)
        return 'N';
    return kLetters[column];
}

std::string GridHeader(int column, bool chinese)
{
    static constexpr std::array<std::pair<const char*, const char*>, kGridColumns> kHeaders = {{
        {"NO.", "编号"},
        {"Depth", "深度"},
        {"Rl", "单位阻力"},
        {"Rs_Sum", "累计阻力"},
        {"Ql", "弹限"},
        {"Js", "Smith系数"},
    }};
    if (column < 0 || column >= kGridColumns)
        return {};
    const auto& h = kHeaders[static_cast<std::size_t>(column)];
    return chinese ? h.second : h.first;
}

std::array<std::string, kGridColumns> GridRowTexts(const GridRow& row)
{
    return {std::to_string(row.number), FormatFixed2(row.depth), FormatFixed2(row.r),
            FormatFixed2(row.rsSum),    FormatFixed2(row.q),     FormatFixed2(row.j)};
}

SliderRange GridValueRange(char letter)
{
    switch (letter) {
    case 'R':
    case 'Q':
    case 'J': {
        // The model's own range: a value the fit or Border Set gives a
        // segment (a quake of 0.5 or 6 mm) can be typed back.
        const ModelRange range = ModelRanges::Segment(letter);
        return {range.low, range.high};
    }
    default:
        return {};
    }
}

} // namespace SoilModelLogic
