// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FilterCutoffs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Guards the order of check and clamp: the pair is compared as entered, so a
// high-pass above the low-pass is refused even where clamping would have
// hidden it, and a pair that passes runs within the filters' range.
TEST(FilterCutoffs, CheckedAsEnteredThenClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        FilterCutoffs entered;
        bool accepted;
        FilterCutoffs run;
    } cases[] = {
        {"high above low", {100.0f, 50.0f}, false, {}},
        {"equal", {500.0f, 500.0f}, true, {500.0f, 500.0f}},
        {"low above its range", {0.0f, 20000.0f}, true, {0.0f, 10000.0f}},
        {"negative high", {-5.0f, 3000.0f}, true, {0.0f, 3000.0f}},
        {"high above its range", {2000.0f, 5000.0f}, true, {1000.0f, 5000.0f}},
        {"both negative, high above low", {-5.0f, -10.0f}, false, {}},
        {"both negative", {-10.0f, -5.0f}, true, {0.0f, 0.0f}},
        {"not a number", {nan, 3000.0f}, false, {}},
        {"infinite low", {0.0f, inf}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AreFilterCutoffsAccepted(c.entered), c.accepted);
        if (!c.accepted)
            continue;
        const FilterCutoffs run = ClampFilterCutoffs(c.entered);
        EXPECT_EQ(run.highPass, c.run.highPass);
        EXPECT_EQ(run.lowPass, c.run.lowPass);
    }
}

} // namespace
