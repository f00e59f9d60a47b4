// Scoring generated series of 100, 500 and 2,000 competitors with 40 races, low point and handicap
// (Portsmouth yardstick), against loading the same series from its file. The scoring benchmarks
// report their growth (Google Benchmark fits the times to n log n over the competitors) and a
// counter "x_load": the time of one scoring divided by the time of loading that series' file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "keelmark/wiring/modules.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/default_system.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/options.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"

namespace {

namespace se = km::series;
namespace sc = km::scoring;
namespace sv = km::services;

constexpr int kRaces = 40;

void QuietServices()
{
    static const bool done = [] {
        static const std::string folder = (std::filesystem::temp_directory_path() / "keelmark-bench-settings").string();
        std::filesystem::create_directories(folder);
        sv::SetSettingsLocation(true, folder);
        km::wiring::ConnectModules(sv::MessageMode::Headless);
        return true;
    }();
    (void)done;
}

// A series of n competitors and 40 races, in one start per race: places (low point) or elapsed times
// with Portsmouth numbers (handicap), every twentieth result a code.
void BuildSeries(int competitors, bool handicap)
{
    QuietServices();
    km::wiring::ResetAll();
    for (int r = 1; r <= kRaces; ++r) {
        se::RACQ.clearRecord();
        se::RACQ.rec.HANDLE = 100000 + r;
        se::RACQ.rec.RANK = r;
        se::RACQ.rec.STARTS = "|18:30:00|Place|Start 1|5||0||0|0||||1";
        se::RACQ.add(se::RacByHandle);
    }
    for (int c = 1; c <= competitors; ++c) {
        se::COMQ.clearRecord();
        se::COMQ.rec.HANDLE = c;
        se::COMQ.rec.SAILNO = "GBR " + std::to_string(c);
        se::COMQ.rec.RATING = std::to_string(950 + (c * 37) % 300);
        se::COMQ.add(se::ComByHandle);
        for (int r = 1; r <= kRaces; ++r) {
            se::RESQ.clearRecord();
            se::RESQ.rec.COMHANDLE = c;
            se::RESQ.rec.RACHANDLE = 100000 + r;
            const int order = (c * 7919 + r * 104729) % competitors + 1;
            if ((c + r) % 20 == 0) {
                se::RESQ.rec.RESTYPE = se::kResCode;
                se::RESQ.rec.CODE = (c + r) % 40 == 0 ? "DNF" : "OCS";
            } else if (handicap) {
                se::RESQ.rec.RESTYPE = se::kResElapsed;
                se::RESQ.rec.ELAPSED = sv::FormatElapsed(3000 + order * 3 + (c % 11), "1:00:00");
            } else {
                se::RESQ.rec.RESTYPE = se::kResPlace;
                se::RESQ.rec.RECORDEDPOS = std::to_string(order);
            }
            se::RESQ.add();
        }
    }
    se::RaiseIdCounter(200000);
    const std::int32_t handle = km::series::NewScoringSystem(0);
    se::SER.serscoringhandle = handle;
    km::series::SCRQ.rec.RATINGSYSTEM = handicap ? "PY" : "None";
    km::series::SCRQ.put();
}

// Seconds to load the series' file (the best of three), written once per size and kind.
double LoadSeconds(int competitors, bool handicap)
{
    static std::map<std::pair<int, bool>, double> known;
    const auto key = std::make_pair(competitors, handicap);
    if (known.count(key) != 0) {
        return known[key];
    }
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("keelmark-bench-" + std::to_string(competitors) + (handicap ? "h" : "l") + ".blw"))
                                 .string();
    BuildSeries(competitors, handicap);
    km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        km::series_file::LoadSeries(file, true, true, false);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove(file);
    return known[key] = best;
}

void Score(benchmark::State& state, bool handicap)
{
    const int competitors = static_cast<int>(state.range(0));
    const double load = LoadSeconds(competitors, handicap);
    BuildSeries(competitors, handicap);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sc::ScoreSeriesGroups());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetComplexityN(competitors);
    state.counters["x_load"] = load > 0 ? seconds / static_cast<double>(state.iterations()) / load : 0;
    km::wiring::ResetAll();
}

void BM_ScoreLowPoint(benchmark::State& state)
{
    Score(state, false);
}
void BM_ScoreHandicap(benchmark::State& state)
{
    Score(state, true);
}
void BM_LoadSeries(benchmark::State& state)
{
    const int competitors = static_cast<int>(state.range(0));
    const std::string file = (std::filesystem::temp_directory_path() / "keelmark-bench-load.blw").string();
    BuildSeries(competitors, false);
    km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile);
    for (auto _ : state) {
        km::series_file::LoadSeries(file, true, true, false);
    }
    std::filesystem::remove(file);
    km::wiring::ResetAll();
}

BENCHMARK(BM_ScoreLowPoint)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ScoreHandicap)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_LoadSeries)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
