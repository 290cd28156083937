// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"

#include <algorithm>

// Toe soil law: 'S' the standard elastic-plastic law with a gap and viscous
// damping, 'I' the extended law with its own unloading quake, a memory of the
// largest resistance reached, soil-plug inertia and radiation damping. 'S' at
// start-up.
extern char g_ToeModel;

// What the toe law carries from one step to the next.
struct ToeSoilState {
    float u = 0.0f;     // toe displacement at the previous call (mm)
    float s = 0.0f;     // plastic set of the toe spring (mm)
    float Rx = 0.0f;    // remembered static toe resistance (kN)
    float vr = 0.0f;    // velocity of the radiation mass (m/s)
    float spare = 0.0f; // always 0
};

// The toe resistance: the law turns the toe motion into the total toe
// resistance (kN) and the toe state for the next step. A pure function of its
// arguments and g_ToeModel.
class CToeSoilElement {
public:
    // u toe displacement (mm), v and vOld the toe velocity now and at the
    // previous step (m/s), dt the time step (ms). Defined here so that the
    // simulation's toe iteration inlines it; previous and toe are read in
    // place (the iteration calls it up to six times a step), so previous must
    // not be this element's own state.
    void Compute(float u, const ToeSoilState& previous, float v, float vOld, const ToeRecord& toe,
                 float dt)
    {
        state = ToeSoilState{};
        state.u = u;
        if (g_ToeModel == 'S')
            ComputeStandard(u, previous, v, toe);
        else
            ComputeExtended(u, previous, v, vOld, toe, dt);
    }

    float resistance = 0.0f; // total toe resistance (kN)
    ToeSoilState state;      // the state for the next step

private:
    void ComputeStandard(float u, const ToeSoilState& previous, float v, const ToeRecord& toe)
    {
        const float G = toe[kToeG];
        const float R = toe[kToeR];
        const float Q = toe[kToeQ];
        float set = previous.s;
        if (G > u)
            set = 0.0f; // the gap is open
        else if (u - set - G > Q)
            set = u - G - Q;
        // A toe that rises off the soil leaves it where it was pushed to: the
        // set stays, and the toe meets the soil again only once it is back
        // down there (unless it rises back past the gap, which forgets it).
        const float d = u - set - G;
        float Rs = 0.0f;
        if (d <= 0.0f)
            Rs = 0.0f;
        else if (d > Q)
            Rs = R;
        else
            Rs = d * R / Q;
        // The damper works between the toe and the soil it is on, either way
        // the toe moves; the toe takes no tension, so on a toe that springs
        // back fast it can take the resistance down to nothing but never pulls.
        const float Rd = d > 0.0f ? std::max(-Rs, R * toe[kToeJ] * v) : 0.0f;
        resistance = Rs + Rd;
        state.s = set;
    }

    // The extended law keeps rules of its own: its set follows a toe that
    // rises off the soil, and its plug and radiation terms may pull.
    void ComputeExtended(float u, const ToeSoilState& previous, float v, float vOld,
                         const ToeRecord& toe, float dt)
    {
        const float G = toe[kToeG];
        const float R = toe[kToeR];
        const float Q = toe[kToeQ];
        const float Qu = toe[kToeQu];
        const float M = toe[kToePlugWeight];
        const float m = toe[kToeRadiationWeight];
        const float j = toe[kToeRadiationDamping];
        const float uo = previous.u;
        const float s = previous.s;
        const float Rx = previous.Rx;

        const float vr = previous.vr + j * dt * (vOld - previous.vr) / m;
        if (G > u) {
            // An open gap forgets the set, the memory and the radiation mass.
            resistance = 0.0f;
            return;
        }
        float Rs = 0.0f;
        float set = s;
        if (u - uo < 0.0f) {
            if (u - s - G < 0.0f) {
                set = u - G;
                Rs = 0.0f;
            } else {
                Rs = (u - s - G) * R / Qu;
            }
        } else {
            // Reloading runs up the unloading slope R/Qu until it meets the
            // remembered resistance at ur, then follows the loading slope.
            const float ur = Rx * Qu / R + s + G;
            if (ur > u) {
                Rs = (u - G - s) * R / Qu;
            } else if (static_cast<double>(R) < 1e-6) {
                Rs = 0.0f;
                set = u;
            } else if (uo > ur) {
                Rs = std::min(R, (uo - s - G) * R / Qu + (u - uo) * R / Q);
                set = u - Rs * Qu / R - G;
            } else {
                Rs = std::min(R, (u - ur) * R / Q + Rx);
                set = u - Rs * Qu / R - G;
            }
        }
        state.s = set;
        state.Rx = std::min(toe[kToeRn], std::max(Rx, Rs));
        state.vr = vr;
        // With dt in ms, M in kg and velocities in m/s the plug term is in kN.
        const float Rd = v > 0.0f ? toe[kToeJ] * v * R : 0.0f;
        resistance = Rs + Rd + (v - vr) * j + (v - vOld) * M / dt;
    }
};
