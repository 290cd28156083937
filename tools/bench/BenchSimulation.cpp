// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// One optimiser trial of the signal matching runs both forward simulations of
// the pile and soil model; this measures that pair.
#include "CForwardSimulation.h"
#include "CPileSoilModel.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
