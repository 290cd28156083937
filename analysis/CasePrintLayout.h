// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>
#include <vector>

// The arithmetic of the printed CASE charts, apart from any painter: the
// value axis of the capacity bar chart and the places of the four stacked
// printed plots.

// The capacity chart's value axis: intervals of tick from 0 up to top.
struct CapacityScale {
    float tick = 0.0f;
    int intervals = 0;
    float top = 0.0f;
};

// For the largest of the capacities: tick a tenth of its nice scale, and
// the first interval count n (up to 10) whose (n - 1) ticks exceed it;
// else 11 intervals. The top is always n ticks, the value of the top grid
// line, so that every bar stands at its value on the grid. Capacities that are all below
// zero give the axis of zero capacities (0 to 0.2), so the chart keeps a
// positive axis and every bar a scale.
CapacityScale CapacityChartScale(float largest);

// The grid labels from 0 to the top, "%.0f" of i x tick.
std::vector<std::string> CapacityGridLabels(const CapacityScale& scale);

// A bar's height in pixels, trunc(value / top x plotHeight), kept within
// the plot's height either way; below 0 the chart draws a stub instead.
int CapacityBarHeight(float value, float top, int plotHeight);

// One printed plot of the stack: its top and height.
struct PrintStackRow {
    int top = 0;
    int height = 0;
};

// Four plots stacked from top within height: each preceded by a gap, the
// four gaps together a tenth of the height.
std::array<PrintStackRow, 4> PrintStackRows(int top, int height);
