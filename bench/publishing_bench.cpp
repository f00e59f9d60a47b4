// Publishing the results page of the generated series (bench/series_generator.h), scored, with every
// table on: 500 and 2,000 boats with 40 races. Beside its time each benchmark reports a warm scoring
// of the same series in the same run (goal: "x_scoring" at most 2) and the
// page's size, so that the cost per kilobyte of page shows whether it grows faster than the page.
// Both are timed in processor time of the thread (bench/floors.h): neither waits for anything, and
// on a shared machine the clock counts the other work too.
// BM_WriteResultsPage times the publish runner writing that page to its file (in UTF-8, with the
// page's declarations made so), in processor time, since the file's sync waits for the disk.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "bench/floors.h"
#include "bench/series_generator.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/publishing/results_page.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/options.h"
#include "keelmark/wiring/modules.h"
#include "tools/headless/publish_series_run.h"

namespace {

namespace kb = km::bench;

// The generated series loaded from its file and scored as publish-series does it (the view laid
// out as the series window lays it out, so that the page follows the view's order), every table of
// the page switched on.
void PrepareSeries(const kb::SeriesShape& shape)
{
    kb::ConnectQuietly();
    PublishSeriesRequest request;
    request.in = kb::SeriesFile(shape);
    for (const char* option : {"serpubincludeseries", "serpubincluderacetables", "serpubincludecodes",
                               "serpubincludenotes", "serpubincluderaces", "serpubincluderaces2"}) {
        request.options.emplace_back(option, "1");
    }
    request.options.emplace_back("sertitle", "Results");
    kb::ClearSeries();
    if (LoadAndScoreSeries(request) != 0) {
        std::fprintf(stderr, "publishing_bench: the generated series did not load and score\n");
    }
}

double WarmScoringSeconds()
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        times.push_back(kb::CpuSeconds([] { benchmark::DoNotOptimize(km::scoring::ScoreSeriesGroups()); }));
    }
    return kb::Median(times);
}

std::size_t PageBytes(const km::publishing::PublishRun& run)
{
    return run.HTMLQ.text().size();
}

void BM_PublishResults(benchmark::State& state, kb::SeriesShape shape)
{
    PrepareSeries(shape);
    const double scoring = WarmScoringSeconds();
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        km::publishing::PublishRun run;
        seconds += kb::CpuSeconds([&run] { km::publishing::ResultsPageWiz(run); });
        bytes = PageBytes(run);
    }
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["scoring_ms"] = scoring * 1e3;
    state.counters["x_scoring"] = each / scoring;
    state.counters["page_kb"] = static_cast<double>(bytes) / 1024.0;
    state.counters["us_per_kb"] = each * 1e6 / (static_cast<double>(bytes) / 1024.0);
    km::wiring::ResetAll();
}
BENCHMARK_CAPTURE(BM_PublishResults, 500x40, kb::kShape500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PublishResults, 2000x40, kb::kShape2000)->Unit(benchmark::kMillisecond);

void BM_WriteResultsPage(benchmark::State& state, kb::SeriesShape shape)
{
    PrepareSeries(shape);
    const double scoring = WarmScoringSeconds();
    km::publishing::PublishRun page;
    km::publishing::ResultsPageWiz(page);
    km::series::SER.serpubwhere = "webdoc";
    double seconds = 0;
    for (auto _ : state) {
        km::publishing::PublishRun run;
        run.HTMLQ = page.HTMLQ;
        run.PublishTitle = page.PublishTitle;
        run.PublishFile = kb::BenchFolder() + "/results.htm";
        seconds += kb::CpuSeconds([&run] { benchmark::DoNotOptimize(km::publishing::PublishRunner(run)); });
    }
    const double each = seconds / static_cast<double>(state.iterations());
    const double kb = static_cast<double>(PageBytes(page)) / 1024.0;
    state.counters["scoring_ms"] = scoring * 1e3;
    state.counters["x_scoring"] = each / scoring;
    state.counters["page_kb"] = kb;
    state.counters["us_per_kb"] = each * 1e6 / kb;
    km::wiring::ResetAll();
}
BENCHMARK_CAPTURE(BM_WriteResultsPage, 500x40, kb::kShape500)->Unit(benchmark::kMillisecond);

} // namespace
