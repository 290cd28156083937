// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <limits>

// The capacity calls of CCaseCalc read a Jc of 0 as "the stored Jc". A table
// of capacities by Jc passes its Jc through here: the smallest positive float
// is a Jc the calls take as given, and 1 - j and 1 + j round to exactly 1
// with it (the damping term underflows to 0), so its first row is the value
// at Jc 0 and not a repeat of the stored Jc.
inline float JcTakenAsGiven(float jc)
{
    return jc > 0.0f ? jc : std::numeric_limits<float>::denorm_min();
}
