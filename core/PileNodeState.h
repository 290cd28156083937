// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The state of one node of the pile model at one time step. Small and plain
// on purpose: the simulation and the soil laws pass it by value at every node
// of every step.
struct PileNodeState {
    float v = 0.0f;   // velocity (m/s)
    float F = 0.0f;   // force (kN)
    float R = 0.0f;   // soil resistance per metre of pile (kN/m)
    float u = 0.0f;   // displacement (mm)
    float p = 0.0f;   // plastic set of the shaft spring (mm)
    float Wu = 0.0f;  // wave up (kN)
    float Wd = 0.0f;  // wave down (kN)
    float Rx = 0.0f;  // remembered static resistance
};

// A node at rest.
inline void ClearNodeState(PileNodeState& state)
{
    state = PileNodeState{};
}
