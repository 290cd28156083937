// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileDrivingBlowRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// A length out of the depth order of the drive (typed off) is marked " !"
// wherever blows' lengths are listed: the monitor's tables, the workbook,
// the pile-driving report.

// The blows of the records whose lengths break the depth order (those off
// the longest run of blows that never goes up), in blow order.
std::vector<std::int32_t> OutOfDepthOrderBlows(const std::vector<PileDrivingBlowRecord>& blows);
// The mark after such a length.
inline const char* OutOfDepthOrderMark()
{
    return " !";
}
// The line under a table that marks one, saying what the mark means.
std::string OutOfDepthOrderNote(bool chinese);
