// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Reads a number out of the JSON the command-line tools print.
#include <cmath>
#include <cstdlib>
#include <string>

// The number after "key": in the tool's JSON, from a position on; NaN
// without one.
inline double Value(const std::string& json, const std::string& key, std::size_t from = 0)
{
    const std::string tag = "\"" + key + "\": ";
    const auto at = json.find(tag, from);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(json.c_str() + at + tag.size(), nullptr);
}
