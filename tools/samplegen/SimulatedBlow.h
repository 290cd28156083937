// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrivingSample.h"

#include <vector>

// What the gauges of the sample pile record for one blow: the force and the
// velocity there, sampled at the record's interval. The program's pile and
// soil model, with the soil of the blow's depth, is stepped in time under a
// hammer that lands on its cushion and then moves with the force the
// cushion passes, so the pulse, the reflections of the shaft and toe and the
// pile's set all come from the model. The velocity fades to rest over the
// last 100 samples of the record (see SimulatedBlow.cpp).
struct SimulatedBlow {
    std::vector<float> force;    // kN
    std::vector<float> velocity; // m/s

    // Simulates the blow with count samples dt ms apart. False, with both
    // curves empty, when the model cannot be built.
    bool Simulate(const DrivingSample::Blow& blow, int count, float dt);

    // Strain (as a strain channel holds it: force / (c^2 rho A), c in km/s)
    // and acceleration (m/s2: the change of velocity from the sample before,
    // 0 at the first) that a transducer reads, times gain for a gauge that
    // bending makes read a little more or less than the mean.
    std::vector<float> Strain(float gain) const;
    std::vector<float> Acceleration(float gain, float dt) const;
};
