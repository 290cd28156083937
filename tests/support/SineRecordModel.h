// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxModel.h"

#include <cmath>
#include <cstddef>
#include <vector>

// Gives the model a pile of that length (m), its segment count following
// the length, and a smooth measured record: 1024 samples of a slow sine
// force and cosine ZV of 2000 kN.
inline void SetSineRecord(CTvxModel& model, float length)
{
    constexpr int kSamples = 1024;
    std::vector<float> force(kSamples);
    std::vector<float> zv(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        force[static_cast<std::size_t>(i)] = 2000.0f * std::sin(static_cast<float>(i) / 300.0f);
        zv[static_cast<std::size_t>(i)] = 2000.0f * std::cos(static_cast<float>(i) / 300.0f);
    }
    model.SetPileParams(100.0f, 3.1f, 3.1f, length, 1.0f, 4.0f, kSamples, 0.025f);
    model.SetMeasuredArrays(force.data(), zv.data());
}

// The pile as long as makes that many segments of the model's own length,
// sought in steps of 5 cm from 1 m up to 100 m, with the record above; the
// caller checks the count was reached.
inline void SetSineRecordOfSegments(CTvxModel& model, int segments)
{
    for (int cm = 100; cm < 10000 && model.GetSegmentCount() != segments; cm += 5)
        SetSineRecord(model, static_cast<float>(cm) / 100.0f);
}
