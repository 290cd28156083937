// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"

#include <cmath>
#include <numbers>

// A blow whose force and ZV are known at every sample: 1024 samples of
// 0.05 ms (51.15 ms), a 20 m pile with c = c_L = 4 km/s (2L/c = 10 ms, 200
// samples), density 2450 kg/m3 and area 0.1 m2.
//
// ZV is a half sine of 1000 kN over samples 80..160 (peak at sample 120,
// 6 ms); F = ZV - 100 kN there, -300 kN over samples 200..279 and 0
// elsewhere. So at sample 120: F 900, ZV 1000, WD 950, WU -50; at sample
// 240: F -300, ZV 0, WD -150, WU -150.
//
// The curves are written straight into the record's chosen force and ZV
// curves. With no blow number set the record leaves those two curves as
// they are when it updates its derived curves, so the pages read exactly
// these values.
struct SyntheticBlow {
    static constexpr int kSamples = 1024;
    static constexpr float kDt = 0.05f;
    static constexpr float kLength = 20.0f;
    static constexpr float kWaveSpeed = 4.0f;
    static constexpr float kDensity = 2450.0f;
    static constexpr float kArea = 0.1f;
    static constexpr int kPeakIndex = 120;

    static float Zv(int i)
    {
        if (i < 80 || i > 160)
            return 0.0f;
        if (i == kPeakIndex)
            return 1000.0f;
        return 1000.0f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i - 80) / 80.0f);
    }

    static float Force(int i)
    {
        if (i >= 80 && i <= 160)
            return Zv(i) - 100.0f;
        if (i >= 200 && i < 280)
            return -300.0f;
        return 0.0f;
    }

    // zvScale 0 gives a blow without any ZV, whose peak the window cannot
    // find; later moves the whole blow that many samples later in the
    // record.
    static void Fill(CBlowRecord& record, float zvScale = 1.0f, int later = 0)
    {
        record.Init(kDensity, kWaveSpeed, kWaveSpeed, kArea, kLength, kSamples, kDt, 10.0f);
        auto* force = const_cast<float*>(record.GetDerivedData(CBlowRecord::kChosenForce));
        auto* zv = const_cast<float*>(record.GetDerivedData(CBlowRecord::kChosenZv));
        for (int i = 0; i < kSamples; ++i) {
            force[i] = Force(i - later);
            zv[i] = zvScale * Zv(i - later);
        }
    }
};
