// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A number read back from a text a test did not write: a cell of a workbook
// as the office suite converts it, a value in a document's XML. It is read
// with a point for the decimal sign whatever the desktop's, and the whole
// text must be the number. std::stod reads by the C library's locale and
// stops at the first character it does not take: a cell written "-5,25" on
// a German desktop read -5, and a check within a tolerance passed on it.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

// The number the text is; nothing where it is anything else ("", "19,00",
// "12 kN").
inline std::optional<double> ReadDecimal(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The number the text is. Where it is none, the test fails naming the text,
// and the value is NaN, which no comparison after it passes.
inline double Decimal(std::string_view text)
{
    if (const std::optional<double> value = ReadDecimal(text))
        return *value;
    ADD_FAILURE() << "\"" << text << "\" is not a number written with a decimal point";
    return std::nan("");
}
