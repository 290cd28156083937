// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePrintLayout.h"

#include "CWaveSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CapacityScale CapacityChartScale(float largest)
{
    // Below zero no interval count would reach above the largest value
    // from the axis' foot; the axis of zero capacities serves instead.
    const float m = largest > 0.0f ? largest : 0.0f;
    const float s = CWaveSeries::NiceScale(m);
    CapacityScale scale;
    scale.tick = s / 10.0f;
    for (int n = 0; n <= 10; ++n) {
        if (static_cast<float>(n - 1) * scale.tick > m) {
            scale.intervals = n;
            scale.top = static_cast<float>(n) * scale.tick;
            return scale;
        }
    }
    // The grid is labelled up to 11 ticks: the bars are scaled to the same
    // top, or each would stand a tenth above its value on the grid.
    scale.intervals = 11;
    scale.top = 11.0f * scale.tick;
    return scale;
}

std::vector<std::string> CapacityGridLabels(const CapacityScale& scale)
{
    std::vector<std::string> labels;
    for (int i = 0; i <= scale.intervals; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(static_cast<float>(i) * scale.tick));
        labels.emplace_back(text);
    }
    return labels;
}

int CapacityBarHeight(float value, float top, int plotHeight)
{
    if (std::isnan(value) || !(top > 0.0f))
        return -1;
    // Clamped to the plot before the conversion, so that no value overflows
    // it; a value just below zero still truncates to a bar of height 0.
    const double b = std::clamp(static_cast<double>(value) / static_cast<double>(top), -1.0, 1.0) * plotHeight;
    return static_cast<int>(b);
}

std::array<PrintStackRow, 4> PrintStackRows(int top, int height)
{
    const int gap = (height / 10) / 4;
    const int plot = (height - height / 10) / 4;
    std::array<PrintStackRow, 4> rows{};
    for (int k = 0; k < 4; ++k)
        rows[static_cast<std::size_t>(k)] = {top + (k + 1) * gap + k * plot, plot};
    return rows;
}
