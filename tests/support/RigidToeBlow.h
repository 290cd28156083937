// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The blow of a pile without shaft resistance on a toe that holds rigid up
// to R and then yields at R, in closed form: the wave down is a triangle
// rising over 3 ms to P at the apex and falling over 3 ms; 2L/c later the
// toe sends up WD while the toe force 2 WD is within R, else R - WD. At
// Jc 0 every pair WD(t) + WU(t + 2L/c) is min(2 WD, R), so the largest,
// RMX, is R once 2P > R; the tension the toe lets through is P - R.
//
// With rho 2048 kg/m3, c 4 km/s and A 0.125 m2 the impedance is 1024.
struct RigidToeBlow {
    static constexpr float kDensity = 2048.0f;
    static constexpr float kWaveSpeed = 4.0f;
    static constexpr float kArea = 0.125f;
    static constexpr float kHalfWidth = 3.0f; // ms, rise and fall of the triangle

    float dt = 0.125f;        // ms
    int count = 1024;
    float apex = 8.0f;        // ms, t1: a sample's time
    float length = 20.0f;     // m; 2L/c is a whole number of samples
    float peak = 2400.0f;     // kN
    float toe = 1500.0f;      // kN

    float Travel() const { return 2.0f * length / kWaveSpeed; }
    float End() const { return static_cast<float>(count - 1) * dt; }

    float Down(int i) const
    {
        const float t = static_cast<float>(i) * dt;
        return peak * std::fmax(0.0f, 1.0f - std::fabs(t - apex) / kHalfWidth);
    }
    float Up(int i) const
    {
        const int n = static_cast<int>(std::lround(Travel() / dt));
        if (i < n)
            return 0.0f;
        const float x = Down(i - n);
        return 2.0f * x <= toe ? x : toe - x;
    }
    std::vector<float> Force() const
    {
        std::vector<float> f;
        for (int i = 0; i < count; ++i)
            f.push_back(Down(i) + Up(i));
        return f;
    }
    std::vector<float> Zv() const
    {
        std::vector<float> v;
        for (int i = 0; i < count; ++i)
            v.push_back(Down(i) - Up(i));
        return v;
    }
    // The blow as the inspection tool reads it: time, force, ZV a line.
    std::string Csv() const
    {
        std::string text = "time_ms,force_kN,zv_kN\n";
        const std::vector<float> f = Force();
        const std::vector<float> v = Zv();
        for (std::size_t i = 0; i < f.size(); ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "%.4f,%.9g,%.9g\n", static_cast<double>(i) * static_cast<double>(dt),
                          static_cast<double>(f[i]), static_cast<double>(v[i]));
            text += line;
        }
        return text;
    }
};
