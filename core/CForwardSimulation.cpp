// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CForwardSimulation.h"

#include "CShaftSoilElement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

float g_PileDamping = kDefaultPileDamping;

namespace {

// The toe's velocity is taken once the velocity its force gives lies within
// kToeSettled (m/s) of it: a step's toe force is then within Z x 1 mm/s of
// the force at the velocity the toe really moves at, a few kN on the stiffest
// pile. Settling to 5 cm/s instead left a stiff or strongly damped toe up to a
// tenth off on a blow's every step, and the fit made up for it with shaft
// resistance that is not there.
constexpr double kToeSettled = 0.001;
// Where the toe law jumps (a toe that lands on the soil meets its damper at
// once), no velocity gives itself: the toe moves at the jump once the bracket
// around it is this narrow (m/s).
constexpr double kToeJump = 1e-6;
// Each pass of the solve either lands on the velocity or narrows its bracket,
// at least by half every other pass: from a bracket of 100 m/s to kToeJump
// takes fewer than 2 x 27 passes.
constexpr int kToePasses = 64;

// The velocity at which a toe settles: the root of gap(v), the velocity the
// toe's force gives when it moves at v less v itself. The toe's resistance
// never falls as the toe moves faster (its spring is pushed further, its
// damper harder), so the gap falls strictly as v rises, and the velocity the
// force of any guess gives lies on the other side of the root from the guess:
// the guess and its answer bracket it. Within the bracket the solve takes the
// secant through its ends, which lands on the root where the law is linear
// in v between them, and halves the end that stays (Illinois), with a
// bisection after each secant that did not halve the bracket; so it settles
// at every resistance, damping and quake, where averaging the guess with its
// answer settles only while the toe's damping and spring over a step stay
// below three times the pile's impedance. The outcome says where the
// bracket closed on a jump of the law instead, and where a law never changed
// the gap's sign within the passes (only where its values overflow) and the
// solve ended at the guess nearer the balance.
enum class ToeOutcome { Settled, Jump, Nearest };
template <class Gap> double SettleToe(double guess, const Gap& gap, ToeOutcome& outcome)
{
    outcome = ToeOutcome::Settled;
    double a = guess;
    double ga = gap(a);
    if (std::fabs(ga) < kToeSettled)
        return a;
    double b = a + ga;
    double gb = gap(b);
    // A law whose resistance may fall as the toe moves (the extended law's
    // own rules) can leave both on one side: step on outwards until the gap
    // changes sign.
    for (int pass = 0; pass < kToePasses && (ga > 0.0) == (gb > 0.0) && std::fabs(gb) >= kToeSettled; ++pass) {
        const double further = b + 2.0 * (b - a);
        a = b;
        ga = gb;
        b = further;
        gb = gap(b);
    }
    if (std::fabs(gb) < kToeSettled)
        return b;
    if ((ga > 0.0) == (gb > 0.0)) {
        // No sign change found: no jump either. The nearer of the two
        // guesses stands, and the toe's force comes from its law there.
        outcome = ToeOutcome::Nearest;
        return std::fabs(ga) <= std::fabs(gb) ? a : b;
    }
    int kept = 0; // +1: a stayed in the last pass, -1: b stayed
    bool bisect = false;
    double width = std::fabs(b - a);
    for (int pass = 0; pass < kToePasses && width >= kToeJump; ++pass) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (bisect || !(c > std::min(a, b) && c < std::max(a, b)))
            c = 0.5 * (a + b);
        const double gc = gap(c);
        if (std::fabs(gc) < kToeSettled)
            return c;
        if ((gc > 0.0) == (ga > 0.0)) {
            a = c;
            ga = gc;
            if (kept == -1)
                gb /= 2.0;
            kept = -1;
        } else {
            b = c;
            gb = gc;
            if (kept == 1)
                ga /= 2.0;
            kept = 1;
        }
        const double before = width;
        width = std::fabs(b - a);
        bisect = !bisect && width > 0.5 * before;
    }
    outcome = ToeOutcome::Jump;
    return 0.5 * (a + b);
}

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

// Four lanes of single precision: the width every x86-64 processor has, so
// the build needs no machine flags. A lane operation rounds exactly as its
// scalar form, so a lane gives the bits of the scalar update.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));
constexpr int kLanes = 4;

template <class T> inline T LoadAt(const float* at);
template <> inline Lanes LoadAt<Lanes>(const float* at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}
inline void StoreAt(float* at, Lanes value) { std::memcpy(at, &value, sizeof value); }

// std::min and std::max as the soil laws call them, NaN cases included.
template <class T> inline T Min(T a, T b) { return b < a ? b : a; }
template <class T> inline T Max(T a, T b) { return a < b ? b : a; }

// The extended shaft law compares the resistance with 0.0001 in double; for
// a float x that is x < the smallest float not below 0.0001.
const float kExtendedLawFloor = [] {
    float f = static_cast<float>(0.0001);
    if (static_cast<double>(f) < 0.0001)
        f = std::nextafter(f, 1.0f);
    return f;
}();

// The node states of one run, field by field, the even nodes in one set of
// columns and the odd ones in another, beside the per-node constants of the
// inner update. Column k of parity P holds node 2k + P. Columns are a stride
// apart and have room for a last vector past their nodes, so a vector load
// never leaves the buffer. Piles of up to a few hundred nodes take one of a
// few fixed strides, so that every column of a tick lies at a constant
// distance from one base and a load needs no address arithmetic.
class NodeColumns {
public:
    static constexpr int kV = 0, kF = 1, kR = 2, kU = 3, kP = 4, kWu = 5, kWd = 6, kRx = 7;
    // Constants, after the state fields.
    static constexpr int kZ = 8, kZAbove = 9, kZBelow = 10, kZSum = 11, kQ = 12, kRmax = 13,
                         kAbsRmax = 14, kJ = 15, kQu = 16, kRuC = 17, kAbsRuC = 18, kRnC = 19;
    static constexpr int kFields = 20;

    void Prepare(const SegmentRecord* segments, int nodeCount)
    {
        const int needed = (nodeCount + 1) / 2 + kLanes;
        m_nStride = needed;
        for (const int fixed : kFixedStrides)
            if (needed <= fixed) {
                m_nStride = fixed;
                break;
            }
        m_Buffer.assign(static_cast<std::size_t>(m_nStride) * 2 * kFields, 0.0f);
        for (int j = 0; j < nodeCount; ++j) {
            const SegmentRecord& S = segments[j];
            const float C = S[kSegC];
            const float Z = S[kSegZ];
            const float zBelow = j + 1 < nodeCount ? segments[j + 1][kSegZ] : 0.0f;
            const float Rmax = S[kSegR] * C;
            const float RuC = S[kSegRu] * C;
            *At(j, kZ) = Z;
            *At(j, kZAbove) = j > 0 ? segments[j - 1][kSegZ] : 0.0f;
            *At(j, kZBelow) = zBelow;
            *At(j, kZSum) = Z + zBelow;
            *At(j, kQ) = S[kSegQ];
            *At(j, kRmax) = Rmax;
            *At(j, kAbsRmax) = std::fabs(Rmax);
            *At(j, kJ) = S[kSegJ];
            *At(j, kQu) = S[kSegQu];
            *At(j, kRuC) = RuC;
            *At(j, kAbsRuC) = std::fabs(RuC);
            *At(j, kRnC) = S[kSegRn] * C;
        }
    }

    PileNodeState Get(int node)
    {
        PileNodeState state;
        state.v = *At(node, kV);
        state.F = *At(node, kF);
        state.R = *At(node, kR);
        state.u = *At(node, kU);
        state.p = *At(node, kP);
        state.Wu = *At(node, kWu);
        state.Wd = *At(node, kWd);
        state.Rx = *At(node, kRx);
        return state;
    }

    void Set(int node, const PileNodeState& state)
    {
        *At(node, kV) = state.v;
        *At(node, kF) = state.F;
        *At(node, kR) = state.R;
        *At(node, kU) = state.u;
        *At(node, kP) = state.p;
        *At(node, kWu) = state.Wu;
        *At(node, kWd) = state.Wd;
        *At(node, kRx) = state.Rx;
    }

    // Updates the inner nodes of columns kBegin .. kEnd - 1 of one parity.
    template <bool kStandardLaw>
    void UpdateInner(int parity, int kBegin, int kEnd, float h, float dt, float pd)
    {
        switch (m_nStride) {
        case kFixedStrides[0]:
            return UpdateRange<kStandardLaw, kFixedStrides[0]>(parity, kBegin, kEnd, h, dt, pd);
        case kFixedStrides[1]:
            return UpdateRange<kStandardLaw, kFixedStrides[1]>(parity, kBegin, kEnd, h, dt, pd);
        case kFixedStrides[2]:
            return UpdateRange<kStandardLaw, kFixedStrides[2]>(parity, kBegin, kEnd, h, dt, pd);
        case kFixedStrides[3]:
            return UpdateRange<kStandardLaw, kFixedStrides[3]>(parity, kBegin, kEnd, h, dt, pd);
        default:
            return UpdateRange<kStandardLaw, 0>(parity, kBegin, kEnd, h, dt, pd);
        }
    }

private:
    static constexpr int kFixedStrides[] = {16, 32, 64, 128};

    float* At(int node, int field)
    {
        return &m_Buffer[(static_cast<std::size_t>(node & 1) * kFields + static_cast<std::size_t>(field)) *
                             static_cast<std::size_t>(m_nStride) +
                         static_cast<std::size_t>(node >> 1)];
    }

    // kStride: the columns' stride when it is one of the fixed ones, else 0.
    template <bool kStandardLaw, int kStride>
    void UpdateRange(int parity, int kBegin, int kEnd, float h, float dt, float pd)
    {
        const std::size_t stride = kStride != 0 ? kStride : static_cast<std::size_t>(m_nStride);
        float* const own = m_Buffer.data() + static_cast<std::size_t>(parity) * kFields * stride;
        const float* const other =
            m_Buffer.data() + static_cast<std::size_t>(1 - parity) * kFields * stride;
        // Node 2k reads odd columns k - 1 (above) and k (below); node
        // 2k + 1 reads even columns k and k + 1.
        const int aboveShift = parity == 0 ? -1 : 0;
        const int belowShift = parity == 0 ? 0 : 1;
        int k = kBegin;
        for (; k + kLanes <= kEnd; k += kLanes)
            UpdateAt<kStandardLaw>(own, other, stride, k, aboveShift, belowShift, h, dt, pd,
                                   nullptr);
        // The last one to three nodes as one vector whose other lanes keep
        // their states: a scalar division costs as much as a vector one. The
        // lanes past the end read the columns' spare room or nodes outside
        // this tick; what they compute is dropped.
        if (k < kEnd) {
            const int count = kEnd - k;
            const LaneMask keep = {-(count <= 0), -(count <= 1), -(count <= 2), -(count <= 3)};
            UpdateAt<kStandardLaw>(own, other, stride, k, aboveShift, belowShift, h, dt, pd,
                                   &keep);
        }
    }

    // The inner node update of InnerNode and CompleteNode for four nodes;
    // keep, where given, marks the lanes whose nodes keep their states.
    template <bool kStandardLaw>
    [[gnu::always_inline]] inline void UpdateAt(float* own, const float* other, std::size_t stride,
                                               int k, int aboveShift, int belowShift, float h,
                                               float dt, float pd, const LaneMask* keep)
    {
        using T = Lanes;
        const auto self = static_cast<std::size_t>(k);
        const auto above = static_cast<std::size_t>(k + aboveShift);
        const auto below = static_cast<std::size_t>(k + belowShift);
        const auto column = [&](int field) { return static_cast<std::size_t>(field) * stride; };
        const auto state = [&](int field) { return LoadAt<T>(own + column(field) + self); };
        const auto store = [&](int field, T value) {
            float* const to = own + column(field) + self;
            StoreAt(to, keep != nullptr ? (*keep ? LoadAt<T>(to) : value) : value);
        };

        const T aboveF = LoadAt<T>(other + column(kF) + above);
        const T aboveV = LoadAt<T>(other + column(kV) + above);
        const T aboveWd = LoadAt<T>(other + column(kWd) + above);
        const T aboveR = LoadAt<T>(other + column(kR) + above);
        const T belowWu = LoadAt<T>(other + column(kWu) + below);
        const T belowR = LoadAt<T>(other + column(kR) + below);
        const T oldV = state(kV);
        const T oldU = state(kU);
        const T oldP = state(kP);
        const T oldWu = state(kWu);
        const T oldWd = state(kWd);
        const T Za = state(kZ);
        const T Zb = state(kZBelow);

        // DownWaveTwice and InnerNode.
        const T down = Za == state(kZAbove) ? 2.0f * aboveWd : aboveF + Za * aboveV;
        T v = (down - 2.0f * belowWu - (aboveR + belowR) * h) / state(kZSum);
        T F = (Zb * down + 2.0f * Za * belowWu - (Zb * aboveR - Za * belowR) * h) / state(kZSum);
        const T u = oldU + (v + oldV) / 2.0f * dt;

        // The shaft law of CShaftSoilElement.
        const T Q = state(kQ);
        const T Rmax = state(kRmax);
        T resistance;
        T set;
        T remembered;
        if constexpr (kStandardLaw) {
            set = u - oldP > Q ? u - Q : (u - oldP < -Q ? u + Q : oldP);
            const T Rs = Rmax * (u - set) / Q;
            const T Rd = state(kJ) * v * state(kAbsRmax);
            resistance = Rs + Rd;
            remembered = Rmax;
        } else {
            // Every branch of the extended law is evaluated and the lanes
            // pick theirs; a branch's value is the same expression the law
            // computes, so the picked value is the law's bit for bit.
            const T oldRx = state(kRx);
            const T Qu = state(kQu);
            const T RuC = state(kRuC);
            const T ur = oldRx * Qu / Rmax + oldP;
            const T elastic = (u - oldP) * Rmax / Qu;
            const T crossed = Min(Rmax, (oldU - oldP) * Rmax / Qu + (u - oldU) * Rmax / Q);
            const T beyond = Min(Rmax, (u - ur) * Rmax / Q + oldRx);
            T rising = Rmax < kExtendedLawFloor ? T{} : beyond;
            T risingSet = Rmax < kExtendedLawFloor ? u : u - beyond * Qu / Rmax;
            rising = oldU > ur ? crossed : rising;
            risingSet = oldU > ur ? u - crossed * Qu / Rmax : risingSet;
            rising = ur > u ? elastic : rising;
            risingSet = ur > u ? oldP : risingSet;
            const auto limit = u - oldP < -Qu * RuC / Rmax;
            const T falling = limit ? -RuC : elastic;
            const T fallingSet = limit ? u + RuC * Qu / Rmax : oldP;
            const auto loading = u - oldU > 0.0f;
            const T Rs = loading ? rising : falling;
            set = loading ? risingSet : fallingSet;
            const T J = state(kJ);
            const T Rd = v > 0.0f ? J * v * state(kAbsRmax) : J * v * state(kAbsRuC);
            resistance = Rs + Rd;
            remembered = Min(state(kRnC), Max(oldRx, Rs));
        }
        store(kR, resistance);
        store(kP, set);
        store(kRx, remembered);

        // The pile damping of CompleteNode.
        T Wu = (F - Za * v) / 2.0f;
        T Wd = (F + Za * v) / 2.0f;
        Wu = Wu - (Wu - oldWu) * pd;
        Wd = Wd - (Wd - oldWd) * pd;
        store(kWu, Wu);
        store(kWd, Wd);
        store(kF, Wd + Wu);
        store(kV, (Wd - Wu) / Za);
        store(kU, u);
    }

    int m_nStride = 0;
    std::vector<float> m_Buffer;
};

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
// the velocity is the root of the toe's balance, found by SettleToe.
PileNodeState CForwardSimulation::ToeNode(const PileNodeState& above, const PileNodeState& old,
                                          ToeSoilState& toeState, float pd) const
{
    const int last = m_nNodeCount - 1;
    const SegmentRecord& S = m_pSegments[last];
    const float Z = S[kSegZ];
    const float drive =
        DownWaveTwice(above, m_pSegments[last - 1][kSegZ], Z) - above.R * m_fSegmentLength;
    CToeSoilElement toeLaw;
    const auto displacement = [&](float v) { return old.u + (v + old.v) / 2.0f * m_fStep; };
    const auto gap = [&](double guess) {
        const auto v = static_cast<float>(guess);
        toeLaw.Compute(displacement(v), toeState, v, old.v, m_Toe, m_fStep);
        return static_cast<double>((drive - toeLaw.resistance) / Z) - static_cast<double>(v);
    };
    ToeOutcome outcome = ToeOutcome::Settled;
    const auto vg = static_cast<float>(SettleToe(static_cast<double>((above.v + old.v) / 2.0f), gap, outcome));
    PileNodeState node;
    node.u = displacement(vg);
    toeLaw.Compute(node.u, toeState, vg, old.v, m_Toe, m_fStep);
    if (outcome == ToeOutcome::Settled) {
        node.F = toeLaw.resistance;
        node.v = (drive - toeLaw.resistance) / Z;
    } else if (outcome == ToeOutcome::Nearest) {
        // The toe moves at the guess it was placed by, with its law's force.
        node.v = vg;
        node.F = toeLaw.resistance;
    } else {
        // On a jump of the law the toe moves at the jump, and its force is
        // what the balance leaves, between the law's values on either side.
        node.v = vg;
        node.F = drive - Z * vg;
    }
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
    const auto steps = static_cast<std::int64_t>(m_Records.size());
    if (steps == 0)
        return;

    // The buffers of the last run on this thread are reused: a fit runs two
    // simulations per trial, hundreds of trials, on one pile.
    thread_local NodeColumns columns;
    ToeSoilState toeState;
    columns.Prepare(m_pSegments, n);
    const bool standardLaw = g_ShaftModel == 'S';
    const float h = m_fSegmentLength;
    const float dt = m_fStep;

    // Node j of step s needs node j - 1 of step s and nodes j and j + 1 of
    // step s - 1. A step-by-step sweep is one long chain of dependent
    // divisions; sweeping the steps as a wavefront instead, node j of step s
    // at tick j + 2s, every node of one tick has the parity of the tick and
    // reads only nodes of the other parity, each holding exactly the step it
    // needs (its last update was one or two ticks earlier). So one state per
    // node suffices, updated in place, and the nodes of a tick are
    // independent: with the even and the odd nodes in columns of their own,
    // they are consecutive and run four to a vector. Every node sees exactly
    // the values of the step-by-step sweep, and a lane rounds exactly as the
    // scalar operation, so the results are the same bit for bit. Ticks are
    // 64-bit so that no step count can overflow them.
    const std::int64_t nodes = n;
    const std::int64_t lastTick = (nodes - 1) + 2 * (steps - 1);
    for (std::int64_t t = 0; t <= lastTick; ++t) {
        // The toe first: its iteration is a chain of dependent divisions,
        // which the processor overlaps with the inner nodes of the tick, none
        // of which reads the toe.
        const std::int64_t toeTick = t - (nodes - 1);
        if (toeTick >= 0 && toeTick % 2 == 0 && toeTick / 2 < steps) {
            const int toe = n - 1;
            columns.Set(toe, ToeNode(columns.Get(toe - 1), columns.Get(toe), toeState, pd));
        }
        if (t % 2 == 0 && t / 2 < steps) {
            const auto s = static_cast<std::size_t>(t / 2);
            const PileNodeState node =
                TopNode(input[s], columns.Get(0), columns.Get(1), boundaryMode, pd);
            columns.Set(0, node);
            m_Records[s] = node;
        }
        // Inner nodes 1 <= j <= n - 2 of the tick's parity whose step
        // s = (t - j) / 2 lies in 0 .. steps - 1.
        const auto parity = static_cast<int>(t % 2);
        const std::int64_t jLow = std::max<std::int64_t>(1, t - 2 * (steps - 1));
        const std::int64_t jHigh = std::min(nodes - 2, t);
        // Column index k of node j = 2k + parity.
        const std::int64_t kLow = (jLow - parity + 1) / 2;
        const std::int64_t kHigh = jHigh >= parity ? (jHigh - parity) / 2 : -1;
        if (kLow <= kHigh) {
            if (standardLaw)
                columns.UpdateInner<true>(parity, static_cast<int>(kLow),
                                          static_cast<int>(kHigh + 1), h, dt, pd);
            else
                columns.UpdateInner<false>(parity, static_cast<int>(kLow),
                                           static_cast<int>(kHigh + 1), h, dt, pd);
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
