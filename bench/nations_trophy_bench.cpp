// The Nations Trophy over ten class series of 100 boats and 40 races each (the generated series of
// bench/series_generator.h, each with its own seed, scored and saved), against loading the same ten
// files one after the other as the program opens a series. Goal: the trophy costs at most twice the
// loads ("x_loads" at most 2). Beside them: the ten files appended into one series alone
// ("appends_ms") and read without their settings ("dataloads_ms"), which tell the reading from the
// counting. All in processor time of the thread, the medians of five runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/series_generator.h"
#include "keelmark/exchange/series_merge.h"
#include "keelmark/publishing/nations_trophy.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace kb = km::bench;
namespace kp = km::publishing;

constexpr int kClasses = 10;

// The ten class files, written once per process.
const std::vector<std::string>& ClassFiles()
{
    static std::vector<std::string> files;
    if (files.empty()) {
        for (int i = 1; i <= kClasses; ++i) {
            kb::SeriesShape shape = kb::kShape100;
            shape.seed += static_cast<std::uint64_t>(i);
            kb::GenerateSeries(shape);
            benchmark::DoNotOptimize(km::scoring::ScoreSeriesGroups());
            files.push_back(kb::BenchFolder() + "/trophy-class-" + std::to_string(i) + ".blw");
            km::series_file::SaveSeries(files.back(), km::series_file::kModeSeriesFile);
        }
        kb::ClearSeries();
    }
    return files;
}

double LoadSeconds(const std::vector<std::string>& files)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        times.push_back(kb::CpuSeconds([&files] {
            for (const std::string& file : files) {
                km::series_file::LoadSeries(file, true, true, false);
            }
        }));
    }
    kb::ClearSeries();
    return kb::Median(times);
}

void BM_NationsTrophy(benchmark::State& state)
{
    kb::ConnectQuietly();
    const std::vector<std::string>& files = ClassFiles();
    const double loads = LoadSeconds(files);
    kp::TrophyOptions options;
    for (const std::string& file : files) {
        options.slots.push_back(kp::SeriesSlot{file, "", false});
    }
    options.contested = true;
    std::vector<double> times;
    for (auto _ : state) {
        kp::PublishRun run;
        times.push_back(kb::CpuSeconds([&] { benchmark::DoNotOptimize(kp::NationsTrophy(options, &run)); }));
    }
    const double trophy = kb::Median(times);
    std::vector<double> appends;
    for (int run = 0; run < 5; ++run) {
        kb::ClearSeries();
        appends.push_back(kb::CpuSeconds([&files] {
            for (const std::string& file : files) {
                benchmark::DoNotOptimize(km::exchange::AppendSeriesFile(file));
            }
        }));
    }
    state.counters["appends_ms"] = kb::Median(appends) * 1e3;
    std::vector<double> dataLoads;
    for (int run = 0; run < 5; ++run) {
        kb::ClearSeries();
        dataLoads.push_back(kb::CpuSeconds([&files] {
            for (const std::string& file : files) {
                km::series_file::LoadSeries(file, false, true, false);
            }
        }));
    }
    state.counters["dataloads_ms"] = kb::Median(dataLoads) * 1e3;
    state.counters["trophy_ms"] = trophy * 1e3;
    state.counters["loads_ms"] = loads * 1e3;
    state.counters["x_loads"] = trophy / loads;
    km::wiring::ResetAll();
}
BENCHMARK(BM_NationsTrophy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
