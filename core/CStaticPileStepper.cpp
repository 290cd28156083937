// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStaticPileStepper.h"

#include "CShaftSoilElement.h"

#include <cstddef>

namespace {

// A time step far longer than any dynamic effect of the toe law.
constexpr float kStaticTimeStep = 100.0f;

void ApplyShaft(PileNodeState& node, const PileNodeState& old, const SegmentRecord& segment)
{
    CShaftSoilElement shaft;
    shaft.Compute(node, old, segment);
    node.R = shaft.resistance;
    node.p = shaft.plasticSet;
    node.Rx = shaft.remembered;
}

} // namespace

CStaticPileStepper::CStaticPileStepper(const SegmentRecord* segments, ToeRecord toe,
                                       float segmentLength, int nodeCount)
    : m_nNodeCount(nodeCount), m_fSegmentLength(segmentLength), m_pSegments(segments), m_Toe(toe)
{
}

void CStaticPileStepper::StepAll(std::span<const PileNodeState> previous,
                                 std::span<PileNodeState> next, float x, ToeSoilState toeState)
{
    const int n = m_nNodeCount;
    if (n < 2 || m_pSegments == nullptr || previous.size() < static_cast<std::size_t>(n) ||
        next.size() < static_cast<std::size_t>(n))
        return;
    const float h = m_fSegmentLength;

    // The toe node sits at the prescribed displacement.
    const auto toe = static_cast<std::size_t>(n - 1);
    CToeSoilElement toeLaw;
    toeLaw.Compute(x, toeState, 0.0f, 0.0f, m_Toe, kStaticTimeStep);
    m_ToeState = toeLaw.state;
    m_ToeState.vr = 0.0f;
    m_ToeState.spare = 0.0f;
    ClearNodeState(m_Node);
    m_Node.u = x;
    m_Node.F = toeLaw.resistance;
    ApplyShaft(m_Node, previous[toe], m_pSegments[n - 1]);
    next[toe] = m_Node;

    // Each node above carries the force of the node below plus that node's
    // shaft resistance, and lies higher by the shortening of the segment
    // between them under the mean of the two forces.
    for (int i = n - 2; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        const PileNodeState& below = next[at + 1];
        const SegmentRecord& segment = m_pSegments[i + 1];
        ClearNodeState(m_Node);
        m_Node.F = below.R * h + below.F;
        m_Node.u = (m_Node.F + below.F) * h / (2.0f * segment[kSegA] * segment[kSegModulus]) +
                   below.u;
        ApplyShaft(m_Node, previous[at], m_pSegments[i]);
        next[at] = m_Node;
    }
}
