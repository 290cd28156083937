// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileDrivingBlowRecord.h"

#include <cstdint>

// One group of consecutive blows driven over one step of embedded length:
// blows firstBlow .. firstBlow + hammerCount - 1 by their own numbers
// (blows the record marks invalid have no record but still count).
struct PileDrivingBlowEntry {
    std::int32_t number = 0;        // 1 = shallowest group
    float embeddedLength = 0.0f;    // m, at the group's first blow
    std::int32_t hammerCount = 0;   // blows in the group
    std::int32_t firstBlow = PileDrivingBlowRecord::kNoBlow;
    PileDrivingBlowRecord average;  // see CPileDrivingStats::AverageRange

    bool IsValid() const { return firstBlow >= 1 && hammerCount >= 1; }
};
