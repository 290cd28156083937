// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A whole automatic fit of the signal matching: build the model from a blow
// of a known pile and soil (40 segments, 256 model steps), then run the fit
// steps, each one optimiser trial with both forward simulations and the match
// quality.
#include "../../tests/core/RecoveryBlow.h"

#include "CAutoFitRule.h"
#include "CForwardSimulation.h"
#include "CTvxModel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Arg: the number of fit steps.
void BM_FitSteps(benchmark::State& state)
{
    const auto steps = static_cast<int>(state.range(0));
    auto model = std::make_unique<CTvxModel>();
    RecoveryBlow blow;
    blow.Make(*model);
    for (auto _ : state) {
        // Every fit starts from a fresh build, as a new analysis does.
        state.PauseTiming();
        RecoveryBlow::SetPileParams(*model);
        model->SetMeasuredArrays(blow.force.data(), blow.zv.data());
        model->SetMatchCurve('F');
        model->Run();
        state.ResumeTiming();
        model->BeginFit();
        for (int s = 0; s < steps; ++s)
            model->FitStep();
        model->EndFit();
        benchmark::DoNotOptimize(model->GetMatchQuality());
    }
    state.counters["trials_per_s"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["mq"] = static_cast<double>(model->GetMatchQuality());
    state.counters["total_error_pct"] =
        100.0 * (static_cast<double>(model->GetTotalResistance()) - RecoveryBlow::KnownTotal()) /
        RecoveryBlow::KnownTotal();
}

// The two forward simulations of one trial on the pile of BM_FitSteps: a
// trial costs these and what it adds (the next point of the simplex, the
// model set from it, the top curves and the match quality).
void BM_FitSimulations(benchmark::State& state)
{
    auto model = std::make_unique<CTvxModel>();
    RecoveryBlow blow;
    blow.Make(*model);
    RecoveryBlow::SetPileParams(*model);
    model->SetMeasuredArrays(blow.force.data(), blow.zv.data());
    model->SetMatchCurve('F');
    model->Run();
    for (auto _ : state) {
        SimulateForceFromVelocity();
        SimulateVelocityFromForce();
        benchmark::ClobberMemory();
    }
}

// The program's automatic fit: the steps run until the stop rule ends them
// (at most 800, the worst case), as Auto Calculate runs them on its worker.
void BM_AutoFit(benchmark::State& state)
{
    auto model = std::make_unique<CTvxModel>();
    RecoveryBlow blow;
    blow.Make(*model);
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecoveryBlow::SetPileParams(*model);
        model->SetMeasuredArrays(blow.force.data(), blow.zv.data());
        model->SetMatchCurve('F');
        model->Run();
        state.ResumeTiming();
        model->BeginFit();
        steps = RunAutoFitSteps(*model, [](int, float) { return true; });
        model->EndFit();
        benchmark::DoNotOptimize(model->GetMatchQuality());
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["mq"] = static_cast<double>(model->GetMatchQuality());
}

} // namespace

// 800: the automatic fit's worst case, a fit that never settles.
BENCHMARK(BM_FitSteps)->Arg(800)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitSimulations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoFit)->Unit(benchmark::kMillisecond);
