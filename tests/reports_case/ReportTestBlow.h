// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"
#include "CCaseCalc.h"

#include <array>
#include <vector>

// A pile of impedance 1024 kN.s/m (rho 2048, c 4 km/s, A 0.125 m2), L 20 m,
// so 2L/c = 10 ms = 80 samples of 1/8 ms. The wave going down is a triangle
// from sample 40 to its peak at sample 64 (t1 = 8 ms) and back at 88; the toe
// sends back reflect times it 80 samples later (t2 = 18 ms). So
// RSP(Jc) = (1 - Jc) peak + (1 + Jc) reflect peak, by hand.
inline bool LoadTriangleBlow(CCaseCalc& calc, float peak, float reflect, float jc)
{
    constexpr std::size_t kCount = 1024;
    std::vector<float> wd(kCount, 0.0f);
    std::vector<float> wu(kCount, 0.0f);
    for (int k = 0; k <= 48; ++k)
        wd[static_cast<std::size_t>(40 + k)] = peak / 24.0f * static_cast<float>(k <= 24 ? k : 48 - k);
    for (std::size_t i = 80; i < kCount; ++i)
        wu[i] = reflect * wd[i - 80];
    std::vector<float> force(kCount);
    std::vector<float> zv(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        force[i] = wd[i] + wu[i];
        zv[i] = wd[i] - wu[i];
    }
    if (!calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, jc, 1.0f, 50.0f)
        || !calc.SetData(force.data(), zv.data(), static_cast<int>(kCount), 0.125f))
        return false;
    calc.SetPileLength(20.0f);
    calc.Recalc();
    return true;
}

// A blow record of 256 samples whose strain and acceleration channels hold
// data exactly where the masks say.
inline CBlowRecord MakeChannelRecord(std::array<bool, 4> strain, std::array<bool, 4> accel)
{
    static const std::vector<float> samples = [] {
        std::vector<float> s(256, 0.0f);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(i % 17);
        return s;
    }();
    CBlowRecord record;
    record.Init(2048.0f, 4.0f, 4.0f, 0.125f, 20.0f, 256, 0.125f, 50.0f);
    CBlowRecord::ChannelSamples strainRaw{};
    CBlowRecord::ChannelSamples accelRaw{};
    for (std::size_t i = 0; i < 4; ++i) {
        strainRaw[i] = strain[i] ? samples.data() : nullptr;
        accelRaw[i] = accel[i] ? samples.data() : nullptr;
    }
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    record.SetStrainData(strainRaw, one, one, none, none);
    record.SetAccelData(accelRaw, one, one, none, none);
    return record;
}
