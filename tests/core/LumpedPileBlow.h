// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// A blow on a known pile and soil simulated apart from the program: the pile
// is a chain of point masses joined by springs, 5 cm apart, stepped in time
// by central differences at a fraction of a segment's travel time, in SI
// units; the program's model is a wave lattice of half-metre segments. The
// soil acts on every mass as the program's standard laws define it: a shaft
// spring of its quake that slips at its ultimate resistance, with damping J x
// v x ultimate, and a toe that pushes only (no tension), static up to its
// ultimate at its quake, with damping J x v x ultimate either way while it is
// on the soil; a toe that rises off the soil meets it again where it left it.
//
// The top moves with a prescribed velocity, a half sine of 6 ms; the force
// there is what the chain needs for it.
// The gauges record force and velocity at the top, every 0.05 ms.
struct LumpedPileBlow {
    // Input: the pile (m, km/s, kg/m3, m2, m) and the soil below the ground.
    double length = 20.0;
    double waveSpeed = 4.0;
    double density = 2450.0;
    double area = 0.16;
    double perimeter = 1.6;
    double gradeDepth = 0.0;       // the ground below the gauges (m)
    double shaftTop = 10.0;        // unit shaft resistance at the ground (kPa)
    double shaftGrowth = 2.0;      // and its growth with depth (kPa/m)
    double shaftQuake = 2.5;       // mm
    double shaftDamping = 0.4;     // s/m
    double toeResistance = 800.0;  // kN
    double toeQuake = 3.0;         // mm
    double toeDamping = 0.5;       // s/m
    double peakVelocity = 3.0;     // m/s

    static constexpr int kSamples = 1024;
    static constexpr float kDt = 0.05f; // ms

    std::vector<float> force;
    std::vector<float> zv;

    double UnitShaftAt(double depthBelowGauges) const
    {
        const double z = depthBelowGauges - gradeDepth;
        return z > 0.0 ? shaftTop + shaftGrowth * z : 0.0;
    }
    // The shaft resistance (kN) over the pile below the ground.
    double Shaft() const
    {
        double sum = 0.0;
        const int parts = 20000;
        const double dz = length / parts;
        for (int k = 0; k < parts; ++k)
            sum += UnitShaftAt((k + 0.5) * dz) * perimeter * dz;
        return sum;
    }

    void Simulate()
    {
        constexpr double dx = 0.05;
        const int masses = static_cast<int>(std::lround(length / dx)) + 1;
        const double c = waveSpeed * 1000.0;                 // m/s
        const double ea = density * c * c * area;            // N
        const double z = density * c * area;                  // N s/m
        const double k = ea / dx;                             // N/m
        const double dt = 0.4 * dx / c;                       // s
        std::vector<double> u(masses, 0.0), v(masses, 0.0), set(masses, 0.0);
        std::vector<double> mass(masses, density * area * dx);
        mass.front() /= 2.0;
        mass.back() /= 2.0;
        // Ultimate shaft resistance of each mass (N): its share of the shaft.
        std::vector<double> ultimate(masses, 0.0);
        for (int i = 0; i < masses; ++i) {
            const double share = (i == 0 || i == masses - 1) ? dx / 2.0 : dx;
            ultimate[i] = UnitShaftAt(i * dx) * 1000.0 * perimeter * share;
        }
        const double toeUltimate = toeResistance * 1000.0;
        double toeSet = 0.0;

        const auto topVelocity = [&](double tMs) {
            const double t = tMs - 2.0;
            return t > 0.0 && t < 6.0 ? peakVelocity * std::sin(3.14159265358979 * t / 6.0) : 0.0;
        };
        const auto shaftForce = [&](int i) {
            const double q = shaftQuake / 1000.0;
            const double d = u[i] - set[i];
            if (d > q)
                set[i] = u[i] - q;
            else if (d < -q)
                set[i] = u[i] + q;
            return ultimate[i] * (u[i] - set[i]) / q + shaftDamping * v[i] * ultimate[i];
        };
        const auto toeForce = [&]() {
            const double q = toeQuake / 1000.0;
            const double ut = u.back();
            if (ut - toeSet > q)
                toeSet = ut - q;
            const double d = ut - toeSet;
            if (d <= 0.0)
                return 0.0;
            const double rs = toeUltimate * std::min(d / q, 1.0);
            return std::max(0.0, rs + toeUltimate * toeDamping * v.back());
        };

        const double recordStep = static_cast<double>(kDt) / 1000.0;
        const int steps = static_cast<int>(std::ceil(kSamples * recordStep / dt)) + 2;
        force.assign(kSamples, 0.0f);
        zv.assign(kSamples, 0.0f);
        std::vector<double> resistance(masses, 0.0);
        int next = 0;
        for (int s = 0; s <= steps && next < kSamples; ++s) {
            const double t = s * dt;
            // The top follows the prescribed velocity.
            v[0] = topVelocity(t * 1000.0);
            for (int i = 0; i < masses; ++i)
                resistance[i] = shaftForce(i);
            resistance.back() += toeForce();
            // The force the top needs: the spring below it, its own soil
            // and the inertia of its half mass (its velocity is known).
            const double topSpring = k * (u[0] - u[1]);
            const double vNext = topVelocity((t + dt) * 1000.0);
            const double topForce = topSpring + resistance[0] + mass[0] * (vNext - v[0]) / dt;
            while (next < kSamples && next * recordStep <= t + 1e-12) {
                force[static_cast<std::size_t>(next)] = static_cast<float>(topForce / 1000.0);
                zv[static_cast<std::size_t>(next)] = static_cast<float>(z * v[0] / 1000.0);
                ++next;
            }
            for (int i = 1; i < masses; ++i) {
                const double above = k * (u[i - 1] - u[i]);
                const double below = i + 1 < masses ? k * (u[i] - u[i + 1]) : 0.0;
                v[i] += (above - below - resistance[i]) / mass[i] * dt;
            }
            v[0] = vNext;
            for (int i = 0; i < masses; ++i)
                u[i] += v[i] * dt;
        }
    }
};
