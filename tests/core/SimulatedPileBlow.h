// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Blows "measured" at the top of a pile by a small one-dimensional wave code
// of its own, independent of the program's pile and soil model, for tests
// that judge where the CASE computation reads a blow.
//
// The pile is a chain of elements of equal travel time tau, so waves pass
// from node to node exactly, one node a step (the method of
// characteristics). Each node below the top carries an equal share of an
// elasto-plastic shaft resistance with a viscous damper; the toe node an
// elasto-plastic toe resistance that takes no tension, with its own damper.
// The top is driven by a prescribed force, a half sine, and is free once
// that pulse has ended: the hammer has left the pile. From a given depth
// down to the toe the impedance may be a given fraction of the one above.
//
// Units: ms, m, m/ms for the wave speed, kN, m/s, mm (m/s x ms), kN.s/m for
// impedances and dampers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace simblow {

struct PileBlowSetup {
    float length = 20.0f;
    float waveSpeed = 4.0f;
    float impedance = 1500.0f;
    // The impedance falls to stepRatio times its top value from stepDepth
    // down to the toe; no step while stepDepth < 0.
    float stepDepth = -1.0f;
    float stepRatio = 1.0f;
    float shaftResistance = 0.0f; // kN, in all
    float shaftQuake = 2.5f;      // mm
    float shaftDamping = 0.0f;    // kN.s/m, in all
    float toeResistance = 0.0f;   // kN
    float toeQuake = 2.5f;        // mm
    float toeDamping = 0.0f;      // kN.s/m
    float peakForce = 3000.0f;    // kN
    float riseMs = 1.0f;          // the half sine lasts twice its rise
    float startMs = 4.0f;
    // A dip on the rise of the force: from dipAtMs after the start of the
    // pulse, for dipWidthMs, the force leaves its rise, sinks by dipDepth
    // (kN) below the value it had there and comes back, then goes on rising
    // where it would have been. None while the depth is 0.
    float dipAtMs = 0.0f;
    float dipWidthMs = 0.0f;
    float dipDepth = 0.0f;
    float dt = 0.05f;          // the sample interval, a whole multiple of kTau
    float durationMs = 40.0f;
};

// Fine enough that every sample interval of the tests is a whole number of
// steps and 8 m is a whole number of elements at 4 m/ms.
constexpr float kTau = 0.0125f;

struct PileBlow {
    std::vector<float> force;
    std::vector<float> zv;
    float dt = 0.0f;
};

inline float TopForce(const PileBlowSetup& p, float t)
{
    constexpr float kPi = 3.14159265f;
    const float s = t - p.startMs;
    if (s <= 0.0f || s >= 2.0f * p.riseMs)
        return 0.0f;
    const auto halfSine = [&p](float x) { return p.peakForce * std::sin(kPi * x / (2.0f * p.riseMs)); };
    if (p.dipDepth != 0.0f && s >= p.dipAtMs && s < p.dipAtMs + p.dipWidthMs)
        return halfSine(p.dipAtMs) - p.dipDepth * std::sin(kPi * (s - p.dipAtMs) / p.dipWidthMs);
    return halfSine(s);
}

// An elasto-plastic spring: its force follows the displacement with the
// stiffness Ru/quake between -lowerLimit and Ru; beyond, the soil slips and
// the plastic set moves.
struct SoilSpring {
    float ultimate = 0.0f;
    float quake = 1.0f;
    float lowerLimit = 0.0f;
    double plasticSet = 0.0;

    float Force(double displacement)
    {
        if (ultimate <= 0.0f)
            return 0.0f;
        const double k = static_cast<double>(ultimate / quake);
        const double trial = k * (displacement - plasticSet);
        if (trial > static_cast<double>(ultimate)) {
            plasticSet = displacement - static_cast<double>(ultimate) / k;
            return ultimate;
        }
        if (trial < -static_cast<double>(lowerLimit)) {
            plasticSet = displacement + static_cast<double>(lowerLimit) / k;
            return -lowerLimit;
        }
        return static_cast<float>(trial);
    }
};

inline PileBlow Simulate(const PileBlowSetup& p)
{
    const int elements = static_cast<int>(std::lround(p.length / (p.waveSpeed * kTau)));
    const int stepElement = p.stepDepth < 0.0f
                                ? elements
                                : static_cast<int>(std::lround(p.stepDepth / (p.waveSpeed * kTau)));
    std::vector<double> z(static_cast<std::size_t>(elements));
    for (int k = 0; k < elements; ++k)
        z[static_cast<std::size_t>(k)] =
            static_cast<double>(k >= stepElement ? p.impedance * p.stepRatio : p.impedance);

    // down[k] travels down element k to node k + 1, up[k] up it to node k.
    std::vector<double> down(z.size(), 0.0), up(z.size(), 0.0);
    std::vector<double> newDown(z.size()), newUp(z.size());
    std::vector<double> displacement(static_cast<std::size_t>(elements) + 1, 0.0);
    const int shaftNodes = elements - 1;
    std::vector<SoilSpring> shaft(static_cast<std::size_t>(elements) + 1);
    for (int j = 1; j < elements; ++j) {
        SoilSpring& s = shaft[static_cast<std::size_t>(j)];
        s.ultimate = p.shaftResistance / static_cast<float>(shaftNodes);
        s.quake = p.shaftQuake;
        s.lowerLimit = s.ultimate;
    }
    const double shaftDamper = static_cast<double>(p.shaftDamping) / shaftNodes;
    SoilSpring toe{p.toeResistance, p.toeQuake, 0.0f, 0.0};

    const int every = static_cast<int>(std::lround(p.dt / kTau));
    const int samples = static_cast<int>(p.durationMs / p.dt);
    PileBlow blow;
    blow.dt = p.dt;
    const double tau = static_cast<double>(kTau);
    for (int step = 0; step < samples * every; ++step) {
        const float t = static_cast<float>(step) * kTau;
        for (int j = 0; j <= elements; ++j) {
            const auto at = static_cast<std::size_t>(j);
            double v = 0.0;
            if (j == 0) {
                // The hammer's force; once it is 0 the top is free.
                const double f = static_cast<double>(TopForce(p, t));
                v = (f - 2.0 * up[0]) / z[0];
                newDown[0] = f - up[0];
                if (step % every == 0) {
                    blow.force.push_back(static_cast<float>(f));
                    blow.zv.push_back(static_cast<float>(z[0] * v));
                }
            } else if (j == elements) {
                const double arriving = down[at - 1];
                const double r = static_cast<double>(toe.Force(displacement[at]));
                v = (2.0 * arriving - r) / (z[at - 1] + static_cast<double>(p.toeDamping));
                newUp[at - 1] = arriving - z[at - 1] * v;
            } else {
                const double fromAbove = down[at - 1];
                const double fromBelow = up[at];
                const double r = static_cast<double>(shaft[at].Force(displacement[at]));
                v = (2.0 * fromAbove - 2.0 * fromBelow - r) / (z[at - 1] + z[at] + shaftDamper);
                newUp[at - 1] = fromAbove - z[at - 1] * v;
                newDown[at] = fromBelow + z[at] * v;
            }
            displacement[at] += v * tau;
        }
        std::swap(down, newDown);
        std::swap(up, newUp);
    }
    return blow;
}

} // namespace simblow
