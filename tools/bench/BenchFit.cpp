// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The signal matching's fits: the optimiser's steps of a single run (each
// one trial with both forward simulations and the match quality) on a blow
// of a known pile and soil (40 segments, 256 model steps), and the automatic
// fit that Auto Calculate runs, on that blow and on the sample record.
#include "../../tests/core/RecoveryBlow.h"

#include "CCaseCalc.h"
#include "CFitFile.h"
#include "CPileSoilModel.h"
#include "CForwardSimulation.h"
#include "CStagedFit.h"
#include "CTvxModel.h"
#include "TestPaths.h"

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

// The program's automatic fit (Auto Calculate) on the blow of a known soil,
// from the defaults of a new model to its end.
void BM_AutoFit(benchmark::State& state)
{
    auto model = std::make_unique<CTvxModel>();
    RecoveryBlow blow;
    blow.Make(*model);
    int trials = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecoveryBlow::SetPileParams(*model);
        model->SetMeasuredArrays(blow.force.data(), blow.zv.data());
        model->SetMatchCurve('F');
        state.ResumeTiming();
        CStagedFit fit(*model);
        trials = fit.Run(nullptr);
        benchmark::DoNotOptimize(model->GetMatchQuality());
    }
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["mq"] = static_cast<double>(model->GetMatchQuality());
    state.counters["total_error_pct"] =
        100.0 * (static_cast<double>(model->GetTotalResistance()) - RecoveryBlow::KnownTotal()) /
        RecoveryBlow::KnownTotal();
}

// Auto Calculate on the sample record P07-20.fit as an engineer opens it: the
// model built from its waves with the stored soil and the ground 2 m below
// the gauges, fitted to its end. The blow was made from 1001.6 kN on the
// shaft and 1360 kN at the toe.
void BM_AutoFitSample(benchmark::State& state)
{
    auto rec = std::make_unique<CFitFile>();
    if (!rec->Read(Sample("P07-20.fit"))) {
        state.SkipWithError("the sample P07-20.fit cannot be read");
        return;
    }
    const FitWaveBlock& w = rec->GetWave();
    auto calc = std::make_unique<CCaseCalc>();
    calc->SetPileParams(w.density, w.waveSpeed, w.waveSpeed, w.area, rec->GetCase().jc, rec->GetCase().dropHeight,
                        rec->GetCase().hammerWeight);
    calc->SetData(w.force.data(), w.zv.data(), w.count, w.dt);
    calc->SetTimes(rec->GetCase().t0, rec->GetCase().t1, rec->GetCase().t2);
    auto model = std::make_unique<CTvxModel>();
    int trials = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->SetPileParams(w.density, w.waveSpeed, calc->GetWaveSpeed(), w.pileLength, w.area, 1.0f, w.count, w.dt);
        model->SetMeasuredRecords(calc->GetForceSeries(), calc->GetZVSeries());
        model->SetMatchWindowTimes(calc->GetOnsetTime(), calc->GetPeakTime());
        ApplyFitLayers(*rec, *model);
        ApplyFitSegmentsAndToe(*rec, rec->GetSoil().quRatio, *model);
        model->SetMatchCurve('F');
        state.ResumeTiming();
        CStagedFit fit(*model);
        trials = fit.Run(nullptr);
        benchmark::DoNotOptimize(model->GetMatchQuality());
    }
    // The node updates of one trial (two simulations): with the trials,
    // what the fit costs at the floor of one node update.
    state.counters["node_updates_per_trial"] =
        2.0 * g_PileSoilModel.stepCount * static_cast<double>(g_PileSoilModel.segmentCount);
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["mq"] = static_cast<double>(model->GetMatchQuality());
    state.counters["shaft_kN"] = static_cast<double>(model->GetShaftResistance());
    state.counters["toe_kN"] = static_cast<double>(model->GetToeResistance());
}

} // namespace

// 800: the automatic fit's worst case, a fit that never settles.
BENCHMARK(BM_FitSteps)->Arg(800)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitSimulations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoFitSample)->Unit(benchmark::kMillisecond);
