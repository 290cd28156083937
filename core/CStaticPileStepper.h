// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"
#include "CToeSoilElement.h"
#include "PileNodeState.h"

#include <span>

// One static step of the pile: the toe is held at a prescribed displacement
// and every node above it follows from the node below, its force from the
// soil taken up below and its displacement from the elastic shortening of the
// segment between them. Velocities are zero, so the soil laws give their
// static resistance only; the previous states carry the plastic sets, so
// unloading follows the unloading branches of the laws.
class CStaticPileStepper {
public:
    // segments: nodeCount records, borrowed for the lifetime of the object.
    CStaticPileStepper(const SegmentRecord* segments, ToeRecord toe, float segmentLength,
                       int nodeCount);

    // Both spans hold nodeCount states; next receives the states of this step
    // and GetToeState the toe state it leaves. Does nothing with fewer than
    // two nodes or shorter spans.
    void StepAll(std::span<const PileNodeState> previous, std::span<PileNodeState> next, float x,
                 ToeSoilState toeState);

    const ToeSoilState& GetToeState() const { return m_ToeState; }

private:
    int m_nNodeCount;
    float m_fSegmentLength;
    const SegmentRecord* m_pSegments;
    ToeRecord m_Toe;
    PileNodeState m_Node;
    ToeSoilState m_ToeState;
};
