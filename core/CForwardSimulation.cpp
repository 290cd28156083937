// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CForwardSimulation.h"

#include "CShaftSoilElement.h"

#include <cmath>
#include <cstddef>
#include <utility>

float g_PileDamping = 0.02f;

namespace {

constexpr int kToePasses = 5;

// Twice the wave that comes down to a node from the node above, through a
// segment of impedance Z. The node above keeps its wave values in the
// impedance of the segment above it, so at a change of impedance its own wave
// down is not the one that travels on; F + Zv is. In a uniform pile the two
// are the same.
float DownWaveTwice(const PileNodeState& above, float Z)
{
    return above.F + Z * above.v;
}

} // namespace

CForwardSimulation::CForwardSimulation(const SegmentRecord* segments, ToeRecord toe,
                                       float segmentLength, float step, int nodeCount,
                                       int stepCount)
    : m_pSegments(segments),
      m_Toe(toe),
      m_fStep(step),
      m_fSegmentLength(segmentLength),
      m_nNodeCount(nodeCount),
      m_nStepCount(stepCount),
      m_Records(static_cast<std::size_t>(stepCount > 0 ? stepCount : 0))
{
}

void CForwardSimulation::Run(const float* input, int boundaryMode)
{
    if (m_nNodeCount < 2 || m_pSegments == nullptr || input == nullptr)
        return;
    // Both arrays start at zero and nothing survives the run: every run
    // starts from a pile at rest. They are sized once here, so the steps
    // allocate nothing.
    std::vector<PileNodeState> previous(static_cast<std::size_t>(m_nNodeCount));
    std::vector<PileNodeState> next(static_cast<std::size_t>(m_nNodeCount));
    ToeSoilState toeState;
    for (std::size_t k = 0; k < m_Records.size(); ++k) {
        Step(input[k], previous, next, toeState, boundaryMode);
        m_Records[k] = next[0];
        std::swap(previous, next);
    }
}

void CForwardSimulation::CompleteNode(PileNodeState& node, const PileNodeState& old,
                                      const SegmentRecord& segment, bool keepDisplacement) const
{
    if (!keepDisplacement)
        node.u = old.u + (node.v + old.v) / 2.0f * m_fStep;

    CShaftSoilElement shaft;
    shaft.Compute(node, old, segment);
    node.R = shaft.resistance;
    node.p = shaft.plasticSet;
    node.Rx = shaft.remembered;

    // Pile damping pulls both wave values back towards those of the previous
    // step; force and velocity follow from the damped waves.
    const float pd = g_PileDamping;
    const float Z = segment[kSegZ];
    float Wu = (node.F - Z * node.v) / 2.0f;
    float Wd = (node.F + Z * node.v) / 2.0f;
    Wu = Wu - (Wu - old.Wu) * pd;
    Wd = Wd - (Wd - old.Wd) * pd;
    node.Wu = Wu;
    node.Wd = Wd;
    node.F = Wd + Wu;
    node.v = (Wd - Wu) / Z;
}

void CForwardSimulation::Step(float input, std::span<const PileNodeState> previous,
                              std::span<PileNodeState> next, ToeSoilState& toeState,
                              int boundaryMode) const
{
    const float h = m_fSegmentLength;
    const int last = m_nNodeCount - 1;
    const SegmentRecord* seg = m_pSegments;

    // Top node: the prescribed value and the wave arriving from node 1.
    {
        const PileNodeState& B = previous[1];
        const float Z1 = seg[1][kSegZ];
        PileNodeState node;
        if (boundaryMode == kVelocityPrescribed) {
            node.v = input;
            node.F = Z1 * input + 2.0f * B.Wu + B.R * h;
        } else {
            node.F = input;
            node.v = (input - 2.0f * B.Wu - B.R * h) / Z1;
        }
        CompleteNode(node, previous[0], seg[0], false);
        next[0] = node;
    }

    // Inner nodes: the wave coming down from the node above and the wave
    // coming up from the node below, each with the resistance of its node.
    for (int i = 1; i < last; ++i) {
        const PileNodeState& A = next[static_cast<std::size_t>(i - 1)];
        const PileNodeState& B = previous[static_cast<std::size_t>(i + 1)];
        const float Za = seg[i][kSegZ];
        const float Zb = seg[i + 1][kSegZ];
        const float down = DownWaveTwice(A, Za);
        PileNodeState node;
        node.v = (down - 2.0f * B.Wu - (A.R + B.R) * h) / (Za + Zb);
        node.F = (Zb * down + 2.0f * Za * B.Wu - (Zb * A.R - Za * B.R) * h) / (Za + Zb);
        CompleteNode(node, previous[static_cast<std::size_t>(i)], seg[i], false);
        next[static_cast<std::size_t>(i)] = node;
    }

    // Toe node: the toe force depends on the toe velocity through the toe
    // displacement, so the velocity is found by a short averaged iteration.
    {
        const PileNodeState& A = next[static_cast<std::size_t>(last - 1)];
        const PileNodeState& O = previous[static_cast<std::size_t>(last)];
        const SegmentRecord& S = seg[last];
        const float Z = S[kSegZ];
        const float drive = DownWaveTwice(A, Z) - A.R * h;
        CToeSoilElement toeLaw;
        float vg = (A.v + O.v) / 2.0f;
        for (int pass = 0; pass < kToePasses; ++pass) {
            const float u = O.u + (vg + O.v) / 2.0f * m_fStep;
            toeLaw.Compute(u, toeState, vg, O.v, m_Toe, m_fStep);
            const float v = (drive - toeLaw.resistance) / Z;
            if (std::fabs(static_cast<double>(vg) - static_cast<double>(v)) < 0.05)
                break;
            vg = (v + vg) / 2.0f;
        }
        PileNodeState node;
        node.u = O.u + (vg + O.v) / 2.0f * m_fStep;
        toeLaw.Compute(node.u, toeState, vg, O.v, m_Toe, m_fStep);
        node.F = toeLaw.resistance;
        node.v = (drive - toeLaw.resistance) / Z;
        CompleteNode(node, O, S, true);
        next[static_cast<std::size_t>(last)] = node;
        toeState = toeLaw.state;
    }
}

namespace {

// The model can be simulated only with a top node, a toe node and at least
// one step; a model whose set-up was refused has neither.
bool CanSimulate(const CPileSoilModel& model)
{
    return model.segmentCount >= 2 && model.stepCount >= 1 && model.segments != nullptr &&
           model.forceAtStep != nullptr && model.velocityAtStep != nullptr &&
           model.computedForce != nullptr && model.computedVelocity != nullptr;
}

} // namespace

bool SimulateForceFromVelocity()
{
    CPileSoilModel& model = g_PileSoilModel;
    if (!CanSimulate(model))
        return false;
    CForwardSimulation simulation(model.segments.get(), model.toe, model.segmentLength,
                                  model.step, model.segmentCount, model.stepCount);
    simulation.Run(model.velocityAtStep.get(), CForwardSimulation::kVelocityPrescribed);
    const std::span<const PileNodeState> records = simulation.GetRecords();
    for (int k = 0; k < model.stepCount; ++k)
        model.computedForce[k] = records[static_cast<std::size_t>(k)].F;
    return true;
}

bool SimulateVelocityFromForce()
{
    CPileSoilModel& model = g_PileSoilModel;
    if (!CanSimulate(model))
        return false;
    CForwardSimulation simulation(model.segments.get(), model.toe, model.segmentLength,
                                  model.step, model.segmentCount, model.stepCount);
    simulation.Run(model.forceAtStep.get(), CForwardSimulation::kForcePrescribed);
    const std::span<const PileNodeState> records = simulation.GetRecords();
    for (int k = 0; k < model.stepCount; ++k)
        model.computedVelocity[k] = records[static_cast<std::size_t>(k)].v;
    return true;
}

void SetPileDamping(float damping)
{
    g_PileDamping = damping;
}

float GetPileDamping()
{
    return g_PileDamping;
}
