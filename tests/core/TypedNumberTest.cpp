// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// How a number typed into any box is read: whole, with a point, whatever
// the desktop's language. "9,81" read up to the comma gave g = 9.00.
#include "TypedNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

TEST(TypedNumberTest, OnlyAWholeDecimalNumberIsANumber)
{
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"3.43", 3.43f}, {" -1.5 ", -1.5f}, {"\t+2", 2.0f}, {"1e2", 100.0f}, {"2.5E-1", 0.25f}, {".5", 0.5f},
        {"5.", 5.0f}, {"007", 7.0f}, {"-0", -0.0f},
        // A comma is no decimal point on any desktop, nor the end of a number.
        {"9,81", std::nullopt}, {"5000,5", std::nullopt}, {"1,000", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"1.2.3", std::nullopt},
        {"1 2", std::nullopt}, {"2.5mm", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
        {"1e", std::nullopt}, {"e5", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"0x10", std::nullopt},
        {"1\n", std::nullopt}, {"１２", std::nullopt}, {"桩基检测", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> read = TypedNumber::Read(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (read) {
            EXPECT_FLOAT_EQ(*read, *c.value);
        }
    }
    // A decimal number beyond a float is a number too large for every
    // box, never "not a number": forty nines, 1e39, past a double; one too
    // small to tell from 0 is 0.
    for (const char* text : {"9999999999999999999999999999999999999999", "1e39", "-1e39", "1e400", "-1e400"}) {
        SCOPED_TRACE(text);
        const std::optional<float> read = TypedNumber::Read(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(std::isinf(*read));
        EXPECT_EQ(*read < 0.0f, text[0] == '-');
    }
    EXPECT_EQ(TypedNumber::Read("1e-400"), 0.0f);
}

// The C library's numbers follow the desktop where a program lets them: a
// comma-decimal desktop changes nothing in how a box reads.
TEST(TypedNumberTest, TheDesktopsDecimalCommaChangesNothing)
{
    const char* desktop = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_NE(desktop, nullptr) << "the de_DE.UTF-8 locale is not generated: run scripts/setup";
    EXPECT_EQ(TypedNumber::Read("9.81"), 9.81f);
    EXPECT_EQ(TypedNumber::Read("9,81"), std::nullopt);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(TypedNumberTest, AWholeNumberHasDigitsOnly)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"25", 25}, {" 3 ", 3}, {"+4", 4}, {"-2", -2}, {"0", 0},
        {"2.5", std::nullopt}, {"1,5", std::nullopt}, {"1e1", std::nullopt}, {"", std::nullopt},
        {"x", std::nullopt}, {"1 000", std::nullopt}, {"+", std::nullopt},
        // Past an int: the largest (least) int, which every range refuses.
        {"2147483648", std::numeric_limits<int>::max()},
        {"99999999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999999", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedNumber::ReadInteger(c.text), c.value);
    }
}
