// The series window's refresh on the generated series of 2,000 boats and 100 races with codes, scored
// once: the grid's rows, its format and the property bar in each of the 13 view modes (goal: under
// 100 ms), and one keystroke of the live filter, which rebuilds the rows (goal: under 30 ms). The
// integrity repair, which a refresh runs once in 101, is left out; BM_GridRefreshWithRepair measures
// such a refresh.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/series_generator.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/col.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/grid_format.h"
#include "keelmark/view/refresh.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace kb = km::bench;
namespace se = km::series;
namespace kv = km::view;

inline constexpr kb::SeriesShape kShape{2000, 100, true};

// The generated series, shown as a new series shows it: the default columns and a scoring.
void PrepareSeries()
{
    kb::GenerateSeries(kShape);
    se::DefaultColumns();
    se::MergeColumns();
    (void)km::scoring::ScoreSeriesGroups();
    se::CurrentSeriesFile = "bench.blw";
    se::SER.sersortcol = -1;
}

// A series window that has refreshed once, so that the first refresh's repair is behind it.
kv::SeriesWindow RefreshedWindow()
{
    kv::SeriesWindow sw;
    kv::BuildGridRows(sw);
    return sw;
}

// Whether the scoring's columns of the results still stand, so that the points and positions views
// read them instead of the result records.
bool ResultColumnsStand()
{
    return se::ColumnsOfResults() != nullptr && se::ColumnsOfResults()->shownCurrent();
}

void Refresh(kv::SeriesWindow& sw)
{
    kv::BuildGridRows(sw);
    benchmark::DoNotOptimize(kv::MakeGridFormat());
    kv::FillPropertyBar(sw);
}

void BM_GridRefresh(benchmark::State& state)
{
    PrepareSeries();
    se::SER.serelapsedview = static_cast<std::int32_t>(state.range(0));
    kv::SeriesWindow sw = RefreshedWindow();
    for (auto _ : state) {
        sw.integrityCountdown = 50;
        Refresh(sw);
    }
    state.counters["rows"] = static_cast<double>(sw.VQ.size());
    state.counters["columns"] = static_cast<double>(se::GRIDCOLQ.records());
    state.counters["from_result_columns"] = ResultColumnsStand() ? 1 : 0;
    km::wiring::ResetAll();
}
BENCHMARK(BM_GridRefresh)->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

void BM_GridRefreshWithRepair(benchmark::State& state)
{
    PrepareSeries();
    kv::SeriesWindow sw = RefreshedWindow();
    for (auto _ : state) {
        sw.integrityCountdown = 0;
        Refresh(sw);
    }
    km::wiring::ResetAll();
}
BENCHMARK(BM_GridRefreshWithRepair)->Unit(benchmark::kMillisecond);

// A keystroke in the filter box: "surname" lets every boat through (the worst case), "gbr 15" few.
void BM_FilterKeystroke(benchmark::State& state, std::string filter)
{
    PrepareSeries();
    kv::SeriesWindow sw = RefreshedWindow();
    sw.filterText = filter;
    for (auto _ : state) {
        sw.integrityCountdown = 50;
        kv::BuildGridRows(sw);
    }
    state.counters["rows"] = static_cast<double>(sw.VQ.size());
    state.counters["from_result_columns"] = ResultColumnsStand() ? 1 : 0;
    km::wiring::ResetAll();
}
BENCHMARK_CAPTURE(BM_FilterKeystroke, every_boat, std::string("surname"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeystroke, few_boats, std::string("gbr 15"))->Unit(benchmark::kMillisecond);

} // namespace
