// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePrintLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The capacity axis: the first interval count whose (n - 1) ticks exceed
// the largest capacity; zero and all-negative capacities get 0 to 0.2 (a
// top of 0 would leave the bars without a scale).
TEST(CasePrintLayout, CapacityScale)
{
    const struct {
        float largest;
        float tick;
        int intervals;
        float top;
    } cases[] = {
        {1234.0f, 200.0f, 8, 1600.0f},
        {0.0f, 0.1f, 2, 0.2f},
        {-500.0f, 0.1f, 2, 0.2f},
        {-0.01f, 0.1f, 2, 0.2f},
        // No count up to 10 reaches past 1900 in steps of 200: eleven
        // intervals, the top where the grid's top label (2200) stands.
        {1900.0f, 200.0f, 11, 2200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        const CapacityScale s = CapacityChartScale(c.largest);
        EXPECT_FLOAT_EQ(s.tick, c.tick);
        EXPECT_EQ(s.intervals, c.intervals);
        EXPECT_FLOAT_EQ(s.top, c.top);
    }
    EXPECT_EQ(CapacityGridLabels(CapacityChartScale(1234.0f)),
              (std::vector<std::string>{"0", "200", "400", "600", "800", "1000", "1200", "1400", "1600"}));
}

// Bar heights: truncated, a value just below zero is a bar of height 0, a
// clearly negative one a stub; nothing outside the plot.
TEST(CasePrintLayout, CapacityBarHeight)
{
    const struct {
        float value;
        float top;
        int height;
        int bar;
    } cases[] = {
        {1234.0f, 1600.0f, 300, 231},
        {0.0f, 0.2f, 300, 0},
        {-0.001f, 1600.0f, 300, 0},
        {-500.0f, 0.2f, 300, -300},
        {1e30f, 0.2f, 300, 300},
        {std::numeric_limits<float>::quiet_NaN(), 0.2f, 300, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapacityBarHeight(c.value, c.top, c.height), c.bar) << c.value;
}

// Four stacked plots in 1000 pixels: gaps of 25, plots of 225.
TEST(CasePrintLayout, StackedPlots)
{
    const std::array<PrintStackRow, 4> rows = PrintStackRows(0, 1000);
    const int tops[] = {25, 275, 525, 775};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rows[k].top, tops[k]);
        EXPECT_EQ(rows[k].height, 225);
    }
    EXPECT_EQ(PrintStackRows(100, 1000)[3].top, 875);
}

} // namespace
