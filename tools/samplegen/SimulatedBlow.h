// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrivingSample.h"

#include <vector>

// What the gauges of a sample pile record for one blow: the force and the
// velocity there, sampled at the record's interval. The independent pile
// simulator (tools/pilesim), with the soil of the blow's depth, is stepped in
// time under a ram that lands on its cushion and then moves with the force
// the cushion passes, so the pulse, the reflections of the shaft, the damage
// and the toe and the pile's set all come from the simulated pile, never
// from the program's own solver. The velocity fades to rest
// over the last samples of the record (see SimulatedBlow.cpp).
struct SimulatedBlow {
    std::vector<float> force;    // kN
    std::vector<float> velocity; // m/s
    float onset = DrivingSample::kOnset; // ms into the record of the impact

    // Simulates the blow with count samples dt ms apart, the ram landing
    // onset ms into the record. False, with both curves empty, when the
    // simulator cannot simulate the pile.
    bool Simulate(const DrivingSample::Blow& blow, int count, float dt, float onset = DrivingSample::kOnset);

    // What one strain transducer reads (as a strain channel holds it:
    // force / (c^2 rho A), c in km/s): the force times gain, plus the share
    // bending of the force that an off-centre impact bends into this side of
    // the pile, fading over the first milliseconds after the impact.
    std::vector<float> Strain(float gain, float bending, float dt) const;
    // What one accelerometer reads (m/s2: the change of velocity from the
    // sample before, 0 at the first), times its gain.
    std::vector<float> Acceleration(float gain, float dt) const;
};
