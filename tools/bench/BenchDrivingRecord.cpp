// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE values of every blow of a long driving record, as the
// pile-driving monitor computes them when its mode is entered: each blow
// read from the file, its channels combined by its own choices, its CASE
// values computed. One thread, as the worker runs it.
#include "CVmdFile.h"
#include "DrivingRecordJob.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "RecordedNothing.h"
#include "TestPaths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A record of `blows` blows made from the sample's last blow, in the
// system's temporary folder.
std::string MakeRecord(int blows)
{
    const std::string sample = Sample("P07.VMDX");
    CVmdFile file;
    if (!file.Read(sample, 20))
        return {};
    file.GetTestInfo().blowCount = blows;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tarvex-bench-" + std::to_string(blows) + ".VMDX")).string();
    return file.WriteFX(path, file.GetKind()) ? path : std::string();
}

void BM_DrivingRecord(benchmark::State& state)
{
    InitGlobalTables();
    const int blows = static_cast<int>(state.range(0));
    const std::string path = MakeRecord(blows);
    auto frame = std::make_unique<FrameState>();
    if (path.empty() || !frame->OpenDataFile(path)) {
        state.SkipWithError("the record could not be made");
        return;
    }
    for (auto _ : state) {
        DrivingRecordJob job(*frame);
        const bool done = job.Run();
        benchmark::DoNotOptimize(done);
        if (!done || static_cast<int>(job.Values().size()) != blows) {
            state.SkipWithError("not every blow was computed");
            break;
        }
        benchmark::DoNotOptimize(job.Values().back().rmx);
    }
    state.SetItemsProcessed(state.iterations() * blows);
    std::filesystem::remove(path);
}
BENCHMARK(BM_DrivingRecord)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// A drive of 2,001 blows worked with the judgement of which channels
// measured each blow and without it (every channel taken as measured, as
// before there was one), side by side in one run: the judgement should
// cost no more than a tenth of the drive. The counter "judgement_share"
// of the judged run is its processor time over the unjudged one's, less 1
// (processor time: the machine's other work leaves it as it is).
// Measured in a Release build on a shared 8-core machine on 17 December
// 2026: 370 ms without the judgement and 402 ms with it, the best of 14
// runs each (0.09; 360 and 408 ms, 0.13, before the look at a channel was
// made cheaper). The runs of a busy machine scatter from -0.09 to 0.23:
// the judged and the unjudged run do not share its load, so compare the
// best of several runs, or a profile's share of the judged run.
double g_unjudgedSeconds = 0.0;

void BM_DrivingJudgement(benchmark::State& state)
{
    InitGlobalTables();
    const bool judged = state.range(0) != 0;
    constexpr int kBlows = 2001;
    const std::string path = MakeRecord(kBlows);
    SetChannelJudgementOn(judged);
    auto frame = std::make_unique<FrameState>();
    if (path.empty() || !frame->OpenDataFile(path)) {
        SetChannelJudgementOn(true);
        state.SkipWithError("the record could not be made");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        DrivingRecordJob job(*frame);
        const bool done = job.Run();
        seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(done);
        if (!done || static_cast<int>(job.Values().size()) != kBlows) {
            state.SkipWithError("not every blow was computed");
            break;
        }
    }
    SetChannelJudgementOn(true);
    const double perRun = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    if (!judged)
        g_unjudgedSeconds = perRun;
    else if (g_unjudgedSeconds > 0.0)
        state.counters["judgement_share"] = perRun / g_unjudgedSeconds - 1.0;
    state.SetItemsProcessed(state.iterations() * kBlows);
    std::filesystem::remove(path);
}
// Unjudged first, so that the judged run can say its share.
BENCHMARK(BM_DrivingJudgement)->ArgName("judged")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
