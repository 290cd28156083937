// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The pile-driving statistics over a whole driving record: spread the
// lengths over the groups (as an edit of every hammer count does), estimate
// the increment, cut the groups again with their averages, and average them
// all, for records of hundreds to many thousands of blows.
#include "CPileDrivingMonitor.h"
#include "CPileDrivingStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Arg: the number of blows, in groups of 12 and 28 blows 0.25 m apart.
void BM_DrivingGroups(benchmark::State& state)
{
    const auto blows = static_cast<std::int32_t>(state.range(0));
    std::vector<std::int32_t> counts;
    for (std::int32_t sum = 0; sum < blows;) {
        const std::int32_t c = counts.size() % 2 == 0 ? 12 : 28;
        counts.push_back(sum + c <= blows ? c : blows - sum);
        sum += counts.back();
    }
    CPileDrivingStats stats;
    for (std::int32_t b = 1; b <= blows; ++b) {
        PileDrivingBlowRecord r;
        r.blowNumber = b;
        r.csx = 10.0f + static_cast<float>(b % 7);
        r.time = 1700000000u + static_cast<std::uint32_t>(b) * 3u;
        stats.Append(r);
    }
    std::vector<PileDrivingBlowEntry> entries;
    for (auto _ : state) {
        std::int32_t next = blows + 1;
        for (std::size_t g = counts.size(); g-- > 0;) {
            next -= counts[g];
            stats.InterpolateLength(next, counts[g], 1.0f + 0.25f * static_cast<float>(g), 0.25f);
        }
        float increment = 0.0f;
        const bool built = stats.BuildEntries(increment, entries);
        benchmark::DoNotOptimize(built);
        benchmark::DoNotOptimize(CPileDrivingStats::AverageAll(entries));
    }
    state.counters["groups"] = static_cast<double>(entries.size());
}

// Hard driving: 12,000 blows at about 600 a metre, counted per metre (587
// to 613 blows), each length typed to the mm (Arg 0) or the cm (Arg 1):
// the step found among the round ones, as the window finds it.
void BM_HardDrivingStep(benchmark::State& state)
{
    const double unit = state.range(0) == 0 ? 0.001 : 0.01;
    const std::int32_t counts[] = {587, 601, 613, 596, 608, 592, 604};
    CPileDrivingStats stats;
    std::int32_t blow = 0;
    for (std::size_t k = 0; blow < 12000; ++k) {
        const std::int32_t c = counts[k % std::size(counts)];
        for (std::int32_t j = 0; j < c && blow < 12000; ++j) {
            PileDrivingBlowRecord r;
            r.blowNumber = ++blow;
            const double at = 5.0 + static_cast<double>(k) + static_cast<double>(j) / static_cast<double>(c);
            r.embeddedLength = static_cast<float>(std::round(at / unit) * unit);
            stats.Append(r);
        }
    }
    CPileDrivingStats::StepFit fit;
    for (auto _ : state) {
        fit = stats.EstimateStep();
        benchmark::DoNotOptimize(fit);
    }
    state.counters["step_mm"] = static_cast<double>(fit.increment) * 1000.0;
}

// Blows going from 3.00 m to 8.00 m over and over, perPass blows a pass,
// each length typed to a share of a metre (100: the cm); every other pass
// from 8.00 m back up to 3.00 m where backAndForth.
std::vector<DrivingBlowValues> DrivenOverAndOver(std::int32_t blows, std::int32_t perPass, double perMetre,
                                                 bool backAndForth)
{
    std::vector<DrivingBlowValues> values;
    for (std::int32_t b = 0; b < blows; ++b) {
        DrivingBlowValues v;
        v.blow = b + 1;
        v.testLength = 19.0f;
        const double along = 5.0 * static_cast<double>(b % perPass) / static_cast<double>(perPass - 1);
        const bool up = backAndForth && (b / perPass) % 2 == 1;
        const double at = up ? 8.0 - along : 3.0 + along;
        v.embeddedLength = static_cast<float>(std::round(at * perMetre) / perMetre);
        v.rmx = 1000.0f + static_cast<float>(b % 13);
        values.push_back(v);
    }
    return values;
}

// Groups the blows as the monitor groups a record on opening, once an
// iteration; the groups made are the benchmark's counter.
void GroupAsOnOpening(benchmark::State& state, const std::vector<DrivingBlowValues>& values, std::int32_t blows)
{
    std::size_t groups = 0;
    for (auto _ : state) {
        CPileDrivingMonitor monitor;
        PileDrivingLengths lengths;
        monitor.BuildBlowRecords(values, 19.0f, blows, lengths, [](float f) { return f; });
        monitor.RebuildGroupTable(lengths);
        groups = monitor.Groups().size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = static_cast<double>(groups);
}

// A record driven again and again: 9,999 blows going from 3.00 m to
// 8.00 m ten times over (the pile pulled and driven anew), each length
// typed to the cm; grouped as the monitor groups a record on opening (the
// blows out of depth order place no step). Its time grows with the blows:
// the search walks a step's blows in strides and tries no round step
// twice. 9,999 blows took 17 ms on one core of a shared 8-core machine on
// 17 December 2026 (RelWithDebInfo), 23 ms before the hard-driving search
// came in and 130 to 170 ms after it, before those.
void BM_RedrivenDrive(benchmark::State& state)
{
    const auto blows = static_cast<std::int32_t>(state.range(0));
    const std::vector<DrivingBlowValues> values = DrivenOverAndOver(blows, (blows + 9) / 10, 100.0, false);
    GroupAsOnOpening(state, values, blows);
}

// A record driven down and back up, 1,000 blows a pass, each length typed
// to the mm, grouped as the monitor groups it on opening: the groups of
// 16,000 blows are a small part of the minute its report may take.
void BM_DrivenBackAndForth(benchmark::State& state)
{
    const auto blows = static_cast<std::int32_t>(state.range(0));
    const std::vector<DrivingBlowValues> values = DrivenOverAndOver(blows, 1000, 1000.0, true);
    GroupAsOnOpening(state, values, blows);
}

} // namespace

BENCHMARK(BM_RedrivenDrive)->Arg(2500)->Arg(9999)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrivenBackAndForth)->Arg(9999)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrivingGroups)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HardDrivingStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
