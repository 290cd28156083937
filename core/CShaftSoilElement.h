// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"
#include "PileNodeState.h"

#include <algorithm>
#include <cmath>

// Shaft soil law: 'S' the standard elastic-plastic law with viscous damping,
// 'I' the extended law with its own unloading quake, unloading limit and a
// memory of the largest resistance reached. 'S' at start-up.
extern char g_ShaftModel;

// The shaft resistance of one node: the law turns the motion of the node into
// the resistance per metre of pile (the segment's resistance per unit of shaft
// area times its perimeter), the new plastic set and the new remembered
// resistance. A pure function of its arguments and g_ShaftModel.
class CShaftSoilElement {
public:
    // Reads v and u of the new state and u, p and Rx of the previous state of
    // the same node. Defined here so that the simulation's node loop inlines
    // it; the arguments are read in place, since copying two node states and
    // a segment record for every node of every step cost more than the law.
    void Compute(const PileNodeState& now, const PileNodeState& previous,
                 const SegmentRecord& segment)
    {
        if (g_ShaftModel == 'S')
            ComputeStandard(now, previous, segment);
        else
            ComputeExtended(now, previous, segment);
    }

    float resistance = 0.0f; // static plus damping, per metre of pile
    float plasticSet = 0.0f; // new plastic set p' (mm)
    float remembered = 0.0f; // new remembered static resistance Rx'

private:
    void ComputeStandard(const PileNodeState& now, const PileNodeState& previous,
                         const SegmentRecord& segment)
    {
        const float u = now.u;
        const float p = previous.p;
        const float Q = segment[kSegQ];
        const float Rmax = segment[kSegR] * segment[kSegC];
        float set = p;
        if (u - p > Q)
            set = u - Q;
        else if (u - p < -Q)
            set = u + Q;
        const float Rs = Rmax * (u - set) / Q;
        const float Rd = segment[kSegJ] * now.v * std::fabs(Rmax);
        resistance = Rs + Rd;
        plasticSet = set;
        remembered = Rmax;
    }

    void ComputeExtended(const PileNodeState& now, const PileNodeState& previous,
                         const SegmentRecord& segment)
    {
        const float u = now.u;
        const float v = now.v;
        const float uOld = previous.u;
        const float p = previous.p;
        const float Rx = previous.Rx;
        const float Q = segment[kSegQ];
        const float Qu = segment[kSegQu];
        const float C = segment[kSegC];
        const float Rmax = segment[kSegR] * C;
        const float RuC = segment[kSegRu] * C;
        const float RnC = segment[kSegRn] * C;

        float Rs = 0.0f;
        float set = p;
        if (u - uOld > 0.0f) {
            // Reloading runs up the unloading slope Rmax/Qu until it meets the
            // remembered resistance at ur, then follows the loading slope.
            const float ur = Rx * Qu / Rmax + p;
            if (ur > u) {
                Rs = (u - p) * Rmax / Qu;
            } else if (uOld > ur) {
                Rs = std::min(Rmax, (uOld - p) * Rmax / Qu + (u - uOld) * Rmax / Q);
                set = u - Rs * Qu / Rmax;
            } else if (static_cast<double>(Rmax) < 0.0001) {
                Rs = 0.0f;
                set = u;
            } else {
                Rs = std::min(Rmax, (u - ur) * Rmax / Q + Rx);
                set = u - Rs * Qu / Rmax;
            }
        } else if (u - p < -Qu * RuC / Rmax) {
            // The unloading limit is reached.
            Rs = -RuC;
            set = u + RuC * Qu / Rmax;
        } else {
            Rs = (u - p) * Rmax / Qu;
        }
        const float Rd = v > 0.0f ? segment[kSegJ] * v * std::fabs(Rmax)
                                  : segment[kSegJ] * v * std::fabs(RuC);
        resistance = Rs + Rd;
        plasticSet = set;
        remembered = std::min(RnC, std::max(Rx, Rs));
    }
};
