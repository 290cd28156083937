// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "NumericGuards.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

} // namespace

// Times and lengths from a file may be anything; the index must be the
// truncation where it is one, and a value held at the bound (not a wrapped
// or undefined one) where it is not.
TEST(NumericGuardsTest, TruncToIndexTruncatesAndHoldsTheBound)
{
    struct Case {
        float x;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 0},           {2.9f, 2},           {-2.9f, -2},
        {60.0f, 60},         {1e9f, 1000000000},  {3e9f, 1000000000},
        {-3e9f, -1000000000}, {kInf, 1000000000}, {-kInf, -1000000000},
        {kNan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TruncToIndex(c.x), c.expected);
    }
}

TEST(NumericGuardsTest, AddClampedNeverWraps)
{
    EXPECT_EQ(AddClamped(3, -5), -2);
    EXPECT_EQ(AddClamped(INT_MAX, INT_MAX), 1000000000);
    EXPECT_EQ(AddClamped(INT_MIN, -1), -1000000000);
    EXPECT_EQ(AddClamped(999999999, 2), 1000000000);
}

// The edges of int: -2^31 fits, 2^31 does not; anything past them, and NaN,
// gives the caller's fallback.
TEST(NumericGuardsTest, TruncOrGivesTheFallbackOutsideInt)
{
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {
        {7.99, 7},
        {-7.99, -7},
        {2147483647.9, INT_MAX},
        {2147483648.0, -5},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, -5},
        {static_cast<double>(kInf), -5},
        {static_cast<double>(kNan), -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TruncOr(c.x, -5), c.expected);
        EXPECT_EQ(TruncFitsInt(c.x), c.expected != -5);
    }
}

TEST(NumericGuardsTest, ClampIndexStaysOnTheCurve)
{
    EXPECT_EQ(ClampIndex(-3, 10), 0);
    EXPECT_EQ(ClampIndex(4, 10), 4);
    EXPECT_EQ(ClampIndex(10, 10), 9);
    EXPECT_EQ(ClampIndex(INT_MIN, 10), 0);
    // An empty curve has no last sample: index 0, never -1.
    EXPECT_EQ(ClampIndex(5, 0), 0);
}
