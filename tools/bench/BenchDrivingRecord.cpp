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
#include "TestPaths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

} // namespace
