// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// One optimiser trial of the signal matching runs both forward simulations of
// the pile and soil model; this measures that pair.
#include "CForwardSimulation.h"
#include "CPileSoilModel.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;    // ms
constexpr float kLength = 20.0f; // m, 40 segments of 0.5 m
constexpr float kWaveSpeed = 4.0f;
constexpr float kArea = 0.1f;
constexpr float kDensity = 2450.0f;

// A blow of a 20 m pile: a 4 ms velocity pulse at the top and a force that
// runs above ZV once the soil answers. The measured curves must outlive the
// model's set-up, so they live beside the benchmark.
struct BlowCurves {
    std::vector<float> force = std::vector<float>(kSamples, 0.0f);
    std::vector<float> velocity = std::vector<float>(kSamples, 0.0f);

    BlowCurves()
    {
        const float z = kDensity * kWaveSpeed * kArea;
        for (int i = 0; i < kSamples; ++i) {
            const float t = static_cast<float>(i) * kDt - 2.0f;
            if (t > 0.0f && t < 4.0f) {
                const float s = std::sin(3.14159265f * t / 4.0f);
                velocity[static_cast<std::size_t>(i)] = 3.0f * s;
                force[static_cast<std::size_t>(i)] = 1.1f * z * 3.0f * s;
            }
        }
    }
};

// Arg 0: the standard soil laws; arg 1: the extended ones.
void BM_SimulationTrial(benchmark::State& state)
{
    static const BlowCurves curves;
    const char law = state.range(0) == 0 ? 'S' : 'I';
    g_ShaftModel = law;
    g_ToeModel = law;
    if (!g_PileSoilModel.Setup(kLength, 0.5f, kWaveSpeed, kWaveSpeed, kArea, 1.2f, kDensity, kDt,
                               kSamples, curves.force.data(), curves.velocity.data())) {
        state.SkipWithError("set-up refused");
        return;
    }
    for (auto _ : state) {
        SimulateForceFromVelocity();
        SimulateVelocityFromForce();
        benchmark::DoNotOptimize(g_PileSoilModel.computedForce[0]);
        benchmark::DoNotOptimize(g_PileSoilModel.computedVelocity[0]);
        benchmark::ClobberMemory();
    }
    const double nodeUpdates =
        2.0 * g_PileSoilModel.stepCount * static_cast<double>(g_PileSoilModel.segmentCount);
    state.counters["node_updates"] = nodeUpdates;
    state.counters["per_node_update"] = benchmark::Counter(
        nodeUpdates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g_ShaftModel = 'S';
    g_ToeModel = 'S';
}

} // namespace

BENCHMARK(BM_SimulationTrial)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

namespace {

// The floor of one node update: the arithmetic a node update of the pile
// model cannot do without, in the loop that does least besides. Per node and
// step it computes what the simulation computes for an inner node under the
// standard law: the wave arriving from above, velocity and force from it and
// the wave arriving from below (two divisions by the summed impedance), the
// displacement by the trapezoidal rule, the elastic-plastic shaft spring with
// its plastic set and viscous damping (one division by the quake), and the
// pile damping of both waves with velocity and force back from them (one
// division by the impedance). It leaves out what the program adds around
// that: impedance and soil that differ from node to node (here one value of
// each, held in registers), the prescribed top, the toe law and its
// iteration, and the record of the top node. The nodes are ordered as the
// simulation orders them, a wavefront in which the nodes of one tick are
// independent, four to a vector of the same width. The velocity of every
// node after the last step goes into a sum that the benchmark keeps, so the
// compiler cannot drop any update.
using FloorLanes = float __attribute__((vector_size(16)));

struct FloorColumns {
    std::vector<float> v, F, R, u, p, Wu, Wd;
    explicit FloorColumns(std::size_t size)
        : v(size), F(size), R(size), u(size), p(size), Wu(size), Wd(size) {}
};

template <class T> inline T FloorLoad(const std::vector<float>& c, std::size_t at)
{
    T value;
    std::memcpy(&value, c.data() + at, sizeof value);
    return value;
}
template <class T> inline void FloorStore(std::vector<float>& c, std::size_t at, T value)
{
    std::memcpy(c.data() + at, &value, sizeof value);
}

constexpr float kFloorZ = 980.0f, kFloorH = 0.5f, kFloorDt = 0.25f, kFloorPd = 0.02f;

// The shaft spring and the pile damping of a node whose v, F and u are set.
template <class T>
inline void FloorComplete(FloorColumns& self, std::size_t k, T v, T F, T u)
{
    constexpr float Q = 2.5f, Rmax = 60.0f, J = 0.5f;
    const T p = FloorLoad<T>(self.p, k);
    const T set = u - p > Q ? u - Q : (u - p < -Q ? u + Q : p);
    FloorStore(self.R, k, T(Rmax * (u - set) / Q + J * v * Rmax));
    FloorStore(self.p, k, set);
    T Wu = (F - kFloorZ * v) / 2.0f;
    T Wd = (F + kFloorZ * v) / 2.0f;
    Wu = Wu - (Wu - FloorLoad<T>(self.Wu, k)) * kFloorPd;
    Wd = Wd - (Wd - FloorLoad<T>(self.Wd, k)) * kFloorPd;
    FloorStore(self.Wu, k, Wu);
    FloorStore(self.Wd, k, Wd);
    FloorStore(self.F, k, T(Wd + Wu));
    FloorStore(self.v, k, T((Wd - Wu) / kFloorZ));
    FloorStore(self.u, k, u);
}

// An inner node: the waves from above and below, velocity, force and
// displacement, then the spring and damping.
template <class T>
inline void FloorInner(FloorColumns& self, const FloorColumns& other, std::size_t k,
                       std::size_t above, std::size_t below)
{
    constexpr float Z = kFloorZ, h = kFloorH;
    const T down = 2.0f * FloorLoad<T>(other.Wd, above);
    const T bWu = FloorLoad<T>(other.Wu, below);
    const T rSum = FloorLoad<T>(other.R, above) + FloorLoad<T>(other.R, below);
    const T rDiff = Z * FloorLoad<T>(other.R, above) - Z * FloorLoad<T>(other.R, below);
    const T v = (down - 2.0f * bWu - rSum * h) / (2.0f * Z);
    const T F = (Z * down + 2.0f * Z * bWu - rDiff * h) / (2.0f * Z);
    const T u = FloorLoad<T>(self.u, k) + (v + FloorLoad<T>(self.v, k)) / 2.0f * kFloorDt;
    FloorComplete(self, k, v, F, u);
}

// The toe: its velocity found by the averaged iteration of an elastic-plastic
// toe spring with viscous damping, settled to 1 mm/s in at most 20 passes.
inline void FloorToe(FloorColumns& self, const FloorColumns& other, std::size_t k,
                     std::size_t above, float& toeSet)
{
    constexpr float R = 900.0f, Q = 2.5f, J = 0.3f;
    const float drive = 2.0f * other.Wd[above] - other.R[above] * kFloorH;
    const float oldV = self.v[k];
    const float oldU = self.u[k];
    float vg = (other.v[above] + oldV) / 2.0f;
    float resistance = 0.0f;
    float set = toeSet;
    for (int pass = 0; pass <= 20; ++pass) {
        const float u = oldU + (vg + oldV) / 2.0f * kFloorDt;
        set = u - toeSet > Q ? u - Q : toeSet;
        const float d = u - set;
        const float rs = d <= 0.0f ? 0.0f : (d > Q ? R : d * R / Q);
        resistance = d <= 0.0f ? 0.0f : rs + std::max(-rs, R * J * vg);
        const float v = (drive - resistance) / kFloorZ;
        if (pass == 20 || std::fabs(vg - v) < 0.001f)
            break;
        vg = (v + vg) / 2.0f;
    }
    toeSet = set;
    FloorComplete(self, k, (drive - resistance) / kFloorZ, resistance,
                  oldU + (vg + oldV) / 2.0f * kFloorDt);
}

void BM_NodeUpdateFloor(benchmark::State& state)
{
    // The pile and blow of BM_SimulationTrial: 40 nodes (node 0 the top,
    // node 39 the toe), a step of 2h/c, the same number of steps.
    constexpr int kNodes = 40;
    const int steps = static_cast<int>(kSamples * kDt / (2.0f * 0.5f / kWaveSpeed));
    const std::size_t stride = (kNodes + 1) / 2 + 4;
    FloorColumns even(stride);
    FloorColumns odd(stride);
    std::vector<float> velocity(static_cast<std::size_t>(steps));
    for (std::size_t k = 0; k < velocity.size(); ++k) {
        const float s = static_cast<float>(k) * kFloorDt;
        velocity[k] = s < 4.0f ? 3.0f * std::sin(3.14159265f * s / 4.0f) : 0.0f;
    }
    std::vector<float> top(velocity.size());
    double kept = 0.0;
    for (auto _ : state) {
        float toeSet = 0.0f;
        for (FloorColumns* c : {&even, &odd})
            for (std::vector<float>* column : {&c->v, &c->F, &c->R, &c->u, &c->p, &c->Wu, &c->Wd})
                std::fill(column->begin(), column->end(), 0.0f);
        const std::int64_t lastTick = (kNodes - 1) + 2 * (steps - 1);
        for (std::int64_t t = 0; t <= lastTick; ++t) {
            const int parity = static_cast<int>(t % 2);
            // The toe, node 39: column 19 of the odd nodes, below column 19
            // of the even ones.
            const std::int64_t toeTick = t - (kNodes - 1);
            if (toeTick >= 0 && toeTick % 2 == 0 && toeTick / 2 < steps)
                FloorToe(odd, even, kNodes / 2 - 1, kNodes / 2 - 1, toeSet);
            // The top: velocity prescribed, the force from the wave below.
            if (parity == 0 && t / 2 < steps) {
                const float v = velocity[static_cast<std::size_t>(t / 2)];
                const float F = kFloorZ * v + 2.0f * odd.Wu[0] + odd.R[0] * kFloorH;
                FloorComplete(even, 0, v, F, even.u[0] + (v + even.v[0]) / 2.0f * kFloorDt);
                top[static_cast<std::size_t>(t / 2)] = even.F[0];
            }
            const std::int64_t jLow = std::max<std::int64_t>(1, t - 2 * (steps - 1));
            const std::int64_t jHigh = std::min<std::int64_t>(kNodes - 2, t);
            const std::int64_t kLow = (jLow - parity + 1) / 2;
            const std::int64_t kHigh = jHigh >= parity ? (jHigh - parity) / 2 : -1;
            FloorColumns& self = parity == 0 ? even : odd;
            const FloorColumns& other = parity == 0 ? odd : even;
            const std::size_t aboveShift = parity == 0 ? std::size_t(-1) : 0;
            const std::size_t belowShift = parity == 0 ? 0 : 1;
            auto k = static_cast<std::size_t>(kLow);
            const auto end = static_cast<std::size_t>(kHigh + 1);
            for (; k + 4 <= end; k += 4)
                FloorInner<FloorLanes>(self, other, k, k + aboveShift, k + belowShift);
            for (; k < end; ++k)
                FloorInner<float>(self, other, k, k + aboveShift, k + belowShift);
        }
        for (const float F : top)
            kept += static_cast<double>(F);
        benchmark::DoNotOptimize(kept);
    }
    const double nodeUpdates = static_cast<double>(steps) * kNodes;
    state.counters["node_updates"] = nodeUpdates;
    state.counters["per_node_update"] = benchmark::Counter(
        nodeUpdates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_NodeUpdateFloor)->Unit(benchmark::kMicrosecond);
