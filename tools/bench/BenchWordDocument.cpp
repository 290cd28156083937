// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A long report is written one line at a time through the Word writer's
// cursor (the pile-driving records put one row per blow); this measures
// typing and saving such a document.
#include "WordSelection.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

namespace {

void TypeLongReport(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto doc = WordDocument::CreateBlank();
        WordSelection& s = doc->Selection();
        for (int i = 0; i < lines; ++i) {
            s.TypeText("桩号 P07  blow " + std::to_string(i) + "  RMX = 1200.0 kN");
            s.TypeParagraph();
        }
        benchmark::DoNotOptimize(doc->StoryLength());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(TypeLongReport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void SaveLongReport(benchmark::State& state)
{
    auto doc = WordDocument::CreateBlank();
    WordSelection& s = doc->Selection();
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        s.TypeText("桩号 P07  blow " + std::to_string(i) + "  RMX = 1200.0 kN");
        s.TypeParagraph();
    }
    const std::string path = "/tmp/tarvex-bench-" + std::to_string(::getpid()) + ".docx";
    for (auto _ : state) {
        int error = 0;
        benchmark::DoNotOptimize(doc->Save(path, error));
    }
    ::unlink(path.c_str());
}
BENCHMARK(SaveLongReport)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
