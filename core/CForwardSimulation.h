// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"
#include "CToeSoilElement.h"
#include "PileNodeState.h"

#include <span>
#include <vector>

// Damping of the pile material: the share by which the wave values of a node
// are pulled back towards their values of the previous step. 0.02 at start-up.
extern float g_PileDamping;
// Its value at start-up, which every new analysis of a blow starts from.
constexpr float kDefaultPileDamping = 0.02f;

// One run of the one-dimensional wave equation of the segmented pile with its
// shaft and toe soil, driven at the top by one measured curve. Node i lies at
// the bottom of segment i: node 0 is the top, node nodeCount - 1 the toe, and
// the element between nodes i and i + 1 has the impedance of segment i + 1.
// A run records the top node of every step.
class CForwardSimulation {
public:
    enum BoundaryMode : int {
        kForcePrescribed = 0,
        kVelocityPrescribed = 1,
    };

    // segments: nodeCount records, borrowed for the lifetime of the object;
    // the records of stepCount steps start at zero.
    CForwardSimulation(const SegmentRecord* segments, ToeRecord toe, float segmentLength,
                       float step, int nodeCount, int stepCount);

    // Steps the pile from rest through stepCount steps with input[k]
    // prescribed at the top, recording node 0 of every step; the same as
    // stepCount calls of Step. Does nothing when there are fewer than two
    // nodes or no input.
    void Run(const float* input, int boundaryMode);
    // One time step over all nodes, top-down: every node uses the new state of
    // the node above and the old state of the node below. toeState goes in as
    // the toe state of the previous step and comes out as that of this one.
    // Both spans hold nodeCount states.
    void Step(float input, std::span<const PileNodeState> previous,
              std::span<PileNodeState> next, ToeSoilState& toeState, int boundaryMode) const;

    // The top node of every step of the last run.
    std::span<const PileNodeState> GetRecords() const { return m_Records; }

private:
    PileNodeState TopNode(float input, const PileNodeState& old, const PileNodeState& below,
                          int boundaryMode, float pd) const;
    PileNodeState InnerNode(int i, const PileNodeState& above, const PileNodeState& old,
                            const PileNodeState& below, float pd) const;
    PileNodeState ToeNode(const PileNodeState& above, const PileNodeState& old,
                          ToeSoilState& toeState, float pd) const;

    const SegmentRecord* m_pSegments;
    ToeRecord m_Toe;
    float m_fStep;
    float m_fSegmentLength;
    int m_nNodeCount;
    std::vector<PileNodeState> m_Records;
};

// Prescribes the measured velocity of g_PileSoilModel at the top and writes
// the computed top force of every step into its computedForce. False, writing
// nothing, when the model has fewer than two segments or no steps.
bool SimulateForceFromVelocity();
// Prescribes the measured force and writes the computed top velocity into
// computedVelocity; false as above.
bool SimulateVelocityFromForce();

void SetPileDamping(float damping);
float GetPileDamping();
