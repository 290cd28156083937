// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A blow of the sizes the gauges of a driven pile record, loaded into a
// frame state with the writer fixture's test information and parameters.

#include "CBlowRecord.h"
#include "FrameState.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace sampleblow {

// sin^2 rise and fall over width ms from start, and its slope (per ms).
inline float Pulse(float t, float start, float width)
{
    if (t < start || t > start + width)
        return 0.0f;
    const float s = std::sin(std::numbers::pi_v<float> * (t - start) / width);
    return s * s;
}

inline float PulseSlope(float t, float start, float width)
{
    if (t < start || t > start + width)
        return 0.0f;
    const float x = std::numbers::pi_v<float> * (t - start) / width;
    return 2.0f * std::sin(x) * std::cos(x) * std::numbers::pi_v<float> / width;
}

// A blow of the sizes a gauge records: 1024 samples 0.05 ms apart, quiet
// for the first 6 ms (a format takes its zero line from the first 80
// samples), a 4 ms pulse of 0.25 (strain, in thousandths) and 3 m/s, its
// toe reflection 9.5 ms later, and at rest again from 20 ms on. Channel k
// reads (1 - 0.05 k) times the pulse, so that every channel differs.
inline void LoadSampleBlow(FrameState& frame)
{
    constexpr int n = 1024;
    constexpr float dt = 0.05f;
    CBlowRecord& rec = frame.GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, n, dt, 60.0f));
    std::array<std::vector<float>, 4> accel;
    std::array<std::vector<float>, 4> strain;
    CBlowRecord::ChannelSamples accelRaw{};
    CBlowRecord::ChannelSamples strainRaw{};
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    for (std::size_t k = 0; k < 4; ++k) {
        const float gain = 1.0f - 0.05f * static_cast<float>(k);
        accel[k].resize(n);
        strain[k].resize(n);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * dt;
            const auto j = static_cast<std::size_t>(i);
            strain[k][j] = gain * (0.25f * Pulse(t, 6.0f, 4.0f) - 0.05f * Pulse(t, 15.5f, 4.0f));
            accel[k][j] = gain * 1000.0f * (3.0f * PulseSlope(t, 6.0f, 4.0f) - 0.6f * PulseSlope(t, 15.5f, 4.0f));
        }
        accelRaw[k] = accel[k].data();
        strainRaw[k] = strain[k].data();
    }
    rec.SetAccelData(accelRaw, one, one, none, none);
    rec.SetStrainData(strainRaw, one, one, none, none);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    frame.SetTestInfo(writerfix::Info());
    frame.ApplyTestParams(writerfix::Params());
    frame.SetCurrentBlow(1);
}

} // namespace sampleblow
