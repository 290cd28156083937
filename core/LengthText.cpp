// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "LengthText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int kFewestDecimals = 2;
constexpr int kMostDecimals = 4;

} // namespace

int LengthDecimals(float metres)
{
    const auto x = static_cast<double>(metres);
    if (!std::isfinite(x))
        return kFewestDecimals;
    // A decimal the float holds as closely as single precision can: a
    // float typed as 6.01 lies 2e-7 off it.
    const double slack = std::max(1.0e-6, std::abs(x) * 2.4e-7);
    double scale = 100.0;
    for (int decimals = kFewestDecimals; decimals < kMostDecimals; ++decimals, scale *= 10.0) {
        if (std::abs(std::round(x * scale) / scale - x) <= slack)
            return decimals;
    }
    return kMostDecimals;
}

std::string LengthText(float metres)
{
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, static_cast<double>(metres),
                                                       std::chars_format::fixed, LengthDecimals(metres));
    return std::string(text, written.ec == std::errc() ? written.ptr : text);
}
