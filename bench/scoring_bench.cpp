// Scoring the generated series (bench/series_generator.h) of 100, 500 and 2,000 boats with 40 races,
// and 500 boats with codes and a discard. Each benchmark reports beside its time the floor of the
// same run: std::sort of as many keys as scoring sorts ("floor_ms", "x_floor"). Both are processor
// time of the thread (bench/floors.h), so that a machine shared with other work changes them little.
// BM_ScoringGoals measures the goals as ratios in one run:
//   warm_500_ms        a warm scoring of 500 x 40 (goal 2.1 ms)
//   warm_2000_ms       a warm scoring of 2,000 x 40 (goal 12 ms)
//   warm_500_codes_ms  a warm scoring of 500 x 40 with codes and a discard (goal 2.4 ms)
//   growth             the cost per result at 2,000 boats over that at 100 (goal 1.3)
//   first_x_warm_*     the first scoring in a fresh process over a warm one there (goal 2)
//   first_loaded_x_warm_*  the same for the first scoring of the series saved and loaded back
//   x_floor_*          a warm scoring over its sort floor (aim 5)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/fresh_process.h"
#include "bench/series_generator.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace kb = km::bench;

double ScoreOnce()
{
    return kb::CpuSeconds([] { benchmark::DoNotOptimize(km::scoring::ScoreSeriesGroups()); });
}

// The median of warm scorings of the open series, after one that warms it: at least seven, and
// enough for a quarter of a second, so that the small series is measured as steadily as the big one.
double WarmSeconds()
{
    ScoreOnce();
    std::vector<double> times;
    double total = 0;
    while (times.size() < 7 || total < 0.25) {
        times.push_back(ScoreOnce());
        total += times.back();
    }
    return kb::Median(times);
}

void BM_Score(benchmark::State& state, kb::SeriesShape shape)
{
    const double floor = kb::SortFloorSeconds(shape);
    kb::GenerateSeries(shape);
    ScoreOnce();
    double seconds = 0;
    for (auto _ : state) {
        seconds += ScoreOnce();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["us_per_result"] = each * 1e6 / static_cast<double>(kb::ResultCount(shape));
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = each / floor;
    km::wiring::ResetAll();
}
BENCHMARK_CAPTURE(BM_Score, 100x40, kb::kShape100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Score, 500x40, kb::kShape500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Score, 2000x40, kb::kShape2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Score, 500x40_codes, kb::kShape500Codes)->Unit(benchmark::kMillisecond);

void BM_ScoringGoals(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> warm;
        for (const auto& shape : {kb::kShape100, kb::kShape500, kb::kShape2000, kb::kShape500Codes}) {
            kb::GenerateSeries(shape);
            warm.push_back(WarmSeconds());
            const std::string name = kb::ShapeName(shape);
            state.counters["x_floor_" + name] = warm.back() / kb::SortFloorSeconds(shape);
            // The first and the warm scoring of the same fresh process; the median of three processes.
            std::vector<double> ratios;
            std::vector<double> loadedRatios;
            for (int run = 0; run < 3; ++run) {
                const auto reports = kb::RunProbe({"score", name});
                if (reports.count("first") != 0 && reports.count("warm") != 0 && reports.at("warm") > 0) {
                    ratios.push_back(reports.at("first") / reports.at("warm"));
                    if (reports.count("first_loaded") != 0) {
                        loadedRatios.push_back(reports.at("first_loaded") / reports.at("warm"));
                    }
                }
            }
            state.counters["first_x_warm_" + name] = kb::Median(ratios);
            state.counters["first_loaded_x_warm_" + name] = kb::Median(loadedRatios);
        }
        state.counters["warm_100_ms"] = warm[0] * 1e3;
        state.counters["warm_500_ms"] = warm[1] * 1e3;
        state.counters["warm_2000_ms"] = warm[2] * 1e3;
        state.counters["warm_500_codes_ms"] = warm[3] * 1e3;
        state.counters["growth"] = (warm[2] / static_cast<double>(kb::ResultCount(kb::kShape2000))) /
                                   (warm[0] / static_cast<double>(kb::ResultCount(kb::kShape100)));
    }
    km::wiring::ResetAll();
}
BENCHMARK(BM_ScoringGoals)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
