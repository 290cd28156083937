// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CForwardSimulation.h"

#include "CShaftSoilElement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

float g_PileDamping = 0.02f;

namespace {

constexpr int kToePasses = 5;

// Twice the wave that comes down to a node from the node above, through the
// segment of impedance z between them. The node above keeps its wave values in
// the impedance zAbove of the segment above it, so where the impedance changes
// its own wave down is not the one that travels on: F + zv is. Where it does
// not change, both are the same and the stored wave is used as it is.
inline float DownWaveTwice(const PileNodeState& above, float zAbove, float z)
{
    if (z == zAbove)
        return 2.0f * above.Wd;
    return above.F + z * above.v;
}

// Shaft law and pile damping of a node whose v, F and u are set. Forced
// inline: it runs at every node of every step, and a call would pass the node
// through memory.
[[gnu::always_inline]] inline void CompleteNode(PileNodeState& node, const PileNodeState& old,
                                               const SegmentRecord& segment, float pd)
{
    CShaftSoilElement shaft;
    shaft.Compute(node, old, segment);
    node.R = shaft.resistance;
    node.p = shaft.plasticSet;
    node.Rx = shaft.remembered;

    // Pile damping pulls both wave values back towards those of the previous
    // step; force and velocity follow from the damped waves.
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

} // namespace

CForwardSimulation::CForwardSimulation(const SegmentRecord* segments, ToeRecord toe,
                                       float segmentLength, float step, int nodeCount,
                                       int stepCount)
    : m_pSegments(segments),
      m_Toe(toe),
      m_fStep(step),
      m_fSegmentLength(segmentLength),
      m_nNodeCount(nodeCount),
      m_Records(static_cast<std::size_t>(stepCount > 0 ? stepCount : 0))
{
}

// The prescribed value and the wave arriving from node 1.
PileNodeState CForwardSimulation::TopNode(float input, const PileNodeState& old,
                                          const PileNodeState& below, int boundaryMode,
                                          float pd) const
{
    const float h = m_fSegmentLength;
    const float Z1 = m_pSegments[1][kSegZ];
    PileNodeState node;
    if (boundaryMode == kVelocityPrescribed) {
        node.v = input;
        node.F = Z1 * input + 2.0f * below.Wu + below.R * h;
    } else {
        node.F = input;
        node.v = (input - 2.0f * below.Wu - below.R * h) / Z1;
    }
    node.u = old.u + (node.v + old.v) / 2.0f * m_fStep;
    CompleteNode(node, old, m_pSegments[0], pd);
    return node;
}

// The wave coming down from the node above and the wave coming up from the
// node below, each with the resistance of its node. Forced inline for the
// same reason as CompleteNode.
[[gnu::always_inline]] inline PileNodeState
CForwardSimulation::InnerNode(int i, const PileNodeState& above, const PileNodeState& old,
                              const PileNodeState& below, float pd) const
{
    const float h = m_fSegmentLength;
    const float Za = m_pSegments[i][kSegZ];
    const float Zb = m_pSegments[i + 1][kSegZ];
    const float down = DownWaveTwice(above, m_pSegments[i - 1][kSegZ], Za);
    PileNodeState node;
    node.v = (down - 2.0f * below.Wu - (above.R + below.R) * h) / (Za + Zb);
    node.F = (Zb * down + 2.0f * Za * below.Wu - (Zb * above.R - Za * below.R) * h) / (Za + Zb);
    node.u = old.u + (node.v + old.v) / 2.0f * m_fStep;
    CompleteNode(node, old, m_pSegments[i], pd);
    return node;
}

// The toe force depends on the toe velocity through the toe displacement, so
// the velocity is found by a short averaged iteration; the displacement stays
// the one of the last guess.
PileNodeState CForwardSimulation::ToeNode(const PileNodeState& above, const PileNodeState& old,
                                          ToeSoilState& toeState, float pd) const
{
    const int last = m_nNodeCount - 1;
    const SegmentRecord& S = m_pSegments[last];
    const float Z = S[kSegZ];
    const float drive =
        DownWaveTwice(above, m_pSegments[last - 1][kSegZ], Z) - above.R * m_fSegmentLength;
    CToeSoilElement toeLaw;
    float vg = (above.v + old.v) / 2.0f;
    for (int pass = 0; pass < kToePasses; ++pass) {
        const float u = old.u + (vg + old.v) / 2.0f * m_fStep;
        toeLaw.Compute(u, toeState, vg, old.v, m_Toe, m_fStep);
        const float v = (drive - toeLaw.resistance) / Z;
        if (std::fabs(static_cast<double>(vg) - static_cast<double>(v)) < 0.05)
            break;
        vg = (v + vg) / 2.0f;
    }
    PileNodeState node;
    node.u = old.u + (vg + old.v) / 2.0f * m_fStep;
    toeLaw.Compute(node.u, toeState, vg, old.v, m_Toe, m_fStep);
    node.F = toeLaw.resistance;
    node.v = (drive - toeLaw.resistance) / Z;
    CompleteNode(node, old, S, pd);
    toeState = toeLaw.state;
    return node;
}

void CForwardSimulation::Run(const float* input, int boundaryMode)
{
    if (m_nNodeCount < 2 || m_pSegments == nullptr || input == nullptr)
        return;
    const int n = m_nNodeCount;
    const float pd = g_PileDamping;

    // Two rows of node states: step s lives in row s % 2 and finds its
    // previous step in the other. Both start at zero and nothing survives the
    // run, so every run starts from a pile at rest; they are sized once here,
    // so the node updates allocate nothing.
    std::vector<PileNodeState> rows(2 * static_cast<std::size_t>(n));
    PileNodeState* const row[2] = {rows.data(), rows.data() + n};
    ToeSoilState toeState;

    // Node j of step s needs node j - 1 of step s and nodes j and j + 1 of
    // step s - 1. A step-by-step sweep is one long chain of dependent
    // divisions; sweeping the steps as a wavefront instead, node j of step s
    // at tick j + 2s, gives every node inputs from earlier ticks while the
    // updates within one tick are independent, so the processor overlaps
    // them. Every node sees exactly the values of the step-by-step sweep, so
    // the results are the same bit for bit. A row entry is overwritten two
    // steps later, at tick j + 2s + 4, after its last reader at j + 2s + 2.
    // Ticks are 64-bit so that no step count can overflow them.
    const std::int64_t nodes = n;
    const auto steps = static_cast<std::int64_t>(m_Records.size());
    const std::int64_t lastTick = (nodes - 1) + 2 * (steps - 1);
    for (std::int64_t t = 0; t <= lastTick; ++t) {
        if (t % 2 == 0 && t / 2 < steps) {
            const auto s = static_cast<std::size_t>(t / 2);
            PileNodeState* const cur = row[s % 2];
            const PileNodeState* const prev = row[1 - s % 2];
            cur[0] = TopNode(input[s], prev[0], prev[1], boundaryMode, pd);
            m_Records[s] = cur[0];
        }
        if (t >= 1) {
            // Inner nodes 1 <= j = t - 2s <= n - 2.
            const std::int64_t sFirst = t > nodes - 2 ? (t - (nodes - 2) + 1) / 2 : 0;
            const std::int64_t sLast = std::min(steps - 1, (t - 1) / 2);
            for (std::int64_t s = sFirst; s <= sLast; ++s) {
                const auto j = static_cast<std::size_t>(t - 2 * s);
                const auto r = static_cast<std::size_t>(s % 2);
                PileNodeState* const cur = row[r];
                const PileNodeState* const prev = row[1 - r];
                cur[j] = InnerNode(static_cast<int>(j), cur[j - 1], prev[j], prev[j + 1], pd);
            }
        }
        const std::int64_t toeTick = t - (nodes - 1);
        if (toeTick >= 0 && toeTick % 2 == 0 && toeTick / 2 < steps) {
            const auto r = static_cast<std::size_t>((toeTick / 2) % 2);
            PileNodeState* const cur = row[r];
            const PileNodeState* const prev = row[1 - r];
            const auto toe = static_cast<std::size_t>(n - 1);
            cur[toe] = ToeNode(cur[toe - 1], prev[toe], toeState, pd);
        }
    }
}

void CForwardSimulation::Step(float input, std::span<const PileNodeState> previous,
                              std::span<PileNodeState> next, ToeSoilState& toeState,
                              int boundaryMode) const
{
    const int n = m_nNodeCount;
    if (n < 2 || m_pSegments == nullptr || previous.size() < static_cast<std::size_t>(n) ||
        next.size() < static_cast<std::size_t>(n))
        return;
    const float pd = g_PileDamping;
    next[0] = TopNode(input, previous[0], previous[1], boundaryMode, pd);
    for (int i = 1; i < n - 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        next[at] = InnerNode(i, next[at - 1], previous[at], previous[at + 1], pd);
    }
    const auto toe = static_cast<std::size_t>(n - 1);
    next[toe] = ToeNode(next[toe - 1], previous[toe], toeState, pd);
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

// Runs the model with input prescribed at the top and writes the given value
// of the top node of every step into output.
bool Simulate(CPileSoilModel& model, const float* input, int boundaryMode, float* output,
              float PileNodeState::*value)
{
    if (!CanSimulate(model))
        return false;
    CForwardSimulation simulation(model.segments.get(), model.toe, model.segmentLength,
                                  model.step, model.segmentCount, model.stepCount);
    simulation.Run(input, boundaryMode);
    const std::span<const PileNodeState> records = simulation.GetRecords();
    for (std::size_t k = 0; k < static_cast<std::size_t>(model.stepCount); ++k)
        output[k] = records[k].*value;
    return true;
}

} // namespace

bool SimulateForceFromVelocity()
{
    CPileSoilModel& model = g_PileSoilModel;
    return Simulate(model, model.velocityAtStep.get(), CForwardSimulation::kVelocityPrescribed,
                    model.computedForce.get(), &PileNodeState::F);
}

bool SimulateVelocityFromForce()
{
    CPileSoilModel& model = g_PileSoilModel;
    return Simulate(model, model.forceAtStep.get(), CForwardSimulation::kForcePrescribed,
                    model.computedVelocity.get(), &PileNodeState::v);
}

void SetPileDamping(float damping)
{
    g_PileDamping = damping;
}

float GetPileDamping()
{
    return g_PileDamping;
}
