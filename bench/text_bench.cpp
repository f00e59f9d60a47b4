// Text helpers that run inside every loop over competitors, races and results.
#include <benchmark/benchmark.h>

#include <string>

#include "keelmark/services/text.h"

namespace {

using namespace km::services;

// A delimited list of n fields such as a column list or a race list: "F1,F2,...".
std::string FieldList(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            text += ',';
        }
        text += "Field" + std::to_string(i);
    }
    return text;
}

// Walks every field of a list with FieldCount and FieldAt, as callers do.
void BM_FieldAtWalk(benchmark::State& state)
{
    const std::string text = FieldList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int n = FieldCount(",", text);
        std::size_t total = 0;
        for (int i = 1; i <= n; ++i) {
            total += FieldAt(",", text, i).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FieldAtWalk)->Arg(10)->Arg(100)->Arg(1000);

// The last field of a long list: the worst single call.
void BM_FieldAtLast(benchmark::State& state)
{
    const std::string text = FieldList(static_cast<int>(state.range(0)));
    const long last = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FieldAt(",", text, last));
    }
}
BENCHMARK(BM_FieldAtLast)->Arg(100)->Arg(1000);

// A padded name as the tables hold it, clipped and upper-cased.
void BM_ClipUpper(benchmark::State& state)
{
    const std::string text = "  Blue Heron " + std::string(static_cast<std::size_t>(state.range(0)), ' ');
    for (auto _ : state) {
        benchmark::DoNotOptimize(Upper(Clip(text)));
    }
}
BENCHMARK(BM_ClipUpper)->Arg(20)->Arg(1000);

// Names compared without case, as look-ups by sail number or name do.
void BM_SameText(benchmark::State& state)
{
    const std::string a = "  GBR 1234 Blue Heron   ";
    const std::string b = "gbr 1234 blue heron";
    for (auto _ : state) {
        benchmark::DoNotOptimize(SameText(a, b));
    }
}
BENCHMARK(BM_SameText);

void BM_TextToReal(benchmark::State& state)
{
    const std::string texts[] = {"12.5", " DNQ ", "12 kts", "1,234"};
    for (auto _ : state) {
        for (const auto& t : texts) {
            benchmark::DoNotOptimize(TextToReal(t));
        }
    }
}
BENCHMARK(BM_TextToReal);

} // namespace
