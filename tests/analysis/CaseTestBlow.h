// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseCalc.h"

#include <vector>

// A pile of impedance 1024 (rho 2048, c 4 km/s, A 0.125 m2), L 20 m, so
// 2L/c = 10 ms = 80 samples of 1/8 ms. The blow going down is a triangle from
// sample 40 to 2400 kN at sample 64 (t1 = 8 ms) and back at 88; a free toe
// sends it back as tension 80 samples later. The peak may be given: the
// blow keeps its shape.
inline bool LoadFreeToeBlow(CCaseCalc& calc, float peak = 2400.0f)
{
    constexpr std::size_t kCount = 1024;
    std::vector<float> wd(kCount, 0.0f);
    std::vector<float> wu(kCount, 0.0f);
    for (int k = 0; k <= 48; ++k)
        wd[static_cast<std::size_t>(40 + k)] = peak * static_cast<float>(k <= 24 ? k : 48 - k) / 24.0f;
    for (std::size_t i = 80; i < kCount; ++i)
        wu[i] = -wd[i - 80];
    std::vector<float> force(kCount);
    std::vector<float> zv(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        force[i] = wd[i] + wu[i];
        zv[i] = wd[i] - wu[i];
    }
    if (!calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 1.0f, 50.0f)
        || !calc.SetData(force.data(), zv.data(), static_cast<int>(kCount), 0.125f))
        return false;
    calc.SetPileLength(20.0f);
    calc.Recalc();
    return true;
}
