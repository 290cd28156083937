// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxModel.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

// A blow "measured" on a known pile and soil, for tests that fit the model
// and check that it finds the soil again: a 20 m pile (c = cL = 4 km/s,
// density 2450 kg/m3, area 0.1 m2, a square section's perimeter), 40
// segments of 0.5 m, shaft resistance 8 + 4 d kPa at the segment's top depth
// d, shaft quake 2.2 mm and damping 0.6 s/m, a toe of 750 kN with quake
// 2.8 mm and damping 0.6 s/m, standard soil laws.
//
// The top velocity is a 3 m/s half sine of 4 ms starting at 2 ms; the force is
// what the model computes for it. The model's step is the travel time of the
// pile, 2 L / c, over its 39 steps from the top node down to the toe node;
// the record's interval is half of it, so the model's resampling takes back
// the simulated values and a perfect match exists.
struct RecoveryBlow {
    static constexpr int kSamples = 512;
    static constexpr float kLength = 20.0f;
    static constexpr float kWaveSpeed = 4.0f;
    static constexpr float kDt = kLength / 39.0f / kWaveSpeed;
    static constexpr float kDensity = 2450.0f;
    static constexpr float kArea = 0.1f;
    static constexpr float kShaftQuake = 2.2f;
    static constexpr float kDamping = 0.6f;
    static constexpr float kToeResistance = 750.0f;
    static constexpr float kToeQuake = 2.8f;

    static float Perimeter() { return 4.0f * std::sqrt(kArea); }
    static float ShaftResistanceAt(float topDepth) { return 8.0f + 4.0f * topDepth; }
    // Sum over segments i = 0..39 of (8 + 4 x 0.5 i) x C x 0.5 m, with
    // sum (8 + 2 i) = 320 + 2 x 780 = 1880.
    static double KnownShaft() { return 1880.0 * static_cast<double>(Perimeter()) * 0.5; }
    static double KnownTotal() { return KnownShaft() + static_cast<double>(kToeResistance); }

    std::vector<float> force = std::vector<float>(kSamples, 0.0f);
    std::vector<float> zv = std::vector<float>(kSamples, 0.0f);

    // Loads the pile parameters into the model (without building it).
    static void SetPileParams(CTvxModel& model)
    {
        model.SetPileParams(kDensity, kWaveSpeed, kWaveSpeed, kLength, kArea, Perimeter(),
                            kSamples, kDt);
    }

    // Gives the model's segments and toe the known soil.
    static void ApplyKnownSoil(CTvxModel& model)
    {
        for (int i = 0; i < model.GetSegmentCount(); ++i) {
            const float depth = static_cast<float>(i) * model.GetSegmentLength();
            model.SetSegmentValue('R', i, ShaftResistanceAt(depth));
            model.SetSegmentValue('Q', i, kShaftQuake);
            model.SetSegmentValue('J', i, kDamping);
        }
        model.SetToeValue('R', kToeResistance);
        model.SetToeValue('Q', kToeQuake);
        model.SetToeValue('J', kDamping);
    }

    // Simulates the force with the model (and leaves it built on the blow).
    void Make(CTvxModel& model)
    {
        const float z = kDensity * kWaveSpeed * kArea;
        for (std::size_t i = 0; i < zv.size(); ++i) {
            const float t = static_cast<float>(i) * kDt - 2.0f;
            const float v = t > 0.0f && t < 4.0f ? 3.0f * std::sin(3.14159265f * t / 4.0f) : 0.0f;
            zv[i] = z * v;
            force[i] = zv[i];
        }
        SetPileParams(model);
        model.SetMeasuredArrays(force.data(), zv.data());
        ApplyKnownSoil(model);
        model.Run();
        // Even samples take the computed force at the model step, odd samples
        // lie halfway; past the last step the last value holds.
        const CWaveSeries& computed = model.GetComputedForce();
        const int last = computed.GetCount() - 1;
        for (int k = 0; k < kSamples; ++k) {
            const int j = k / 2;
            float value = 0.0f;
            if (j >= last)
                value = computed.ValueAt(last);
            else if (k % 2 == 0)
                value = computed.ValueAt(j);
            else
                value = (computed.ValueAt(j) + computed.ValueAt(j + 1)) / 2.0f;
            force[static_cast<std::size_t>(k)] = value;
        }
        SetPileParams(model);
        model.SetMeasuredArrays(force.data(), zv.data());
    }
};
