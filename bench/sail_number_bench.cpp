// One keystroke of the sail-number wizard in a fleet of 2,000 boats (bench/series_generator.h):
// matching the typed text against every boat and making the candidate rows the list shows. The
// competitors are read once when the sail-number page opens (BM_SailNoPageOpens); each keystroke
// then only walks what was read. Goal: under 5 ms a keystroke.
//   BM_SailNoKeystroke/first   "1" with numbers matched without their letters: half the fleet
//   BM_SailNoKeystroke/typing  "1", "12", "123", "1234": a boat typed digit by digit, per keystroke
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/series_generator.h"
#include "keelmark/editing/sail_number_index.h"
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace kb = km::bench;
namespace ke = km::editing;

constexpr ke::SailNoMatching kByNumber{false, 0, true};

std::int32_t FirstRace()
{
    return km::series::RACQ.at(1).HANDLE;
}

// What the window does for each keystroke: match, choose, and make the rows of the list.
std::size_t Keystroke(const ke::SailNoIndex& index, const std::string& typed)
{
    const ke::SailNoMatch match = ke::MatchSailNumbers(index, typed, "", ke::SailNoFilter{});
    const ke::SailNoChoice choice = ke::ChooseSailNoCandidate(index, match, typed, 0);
    std::vector<ke::SailNoCandidate> rows;
    rows.reserve(match.size());
    for (std::size_t i = 0; i < match.size(); ++i) {
        rows.push_back(ke::CandidateOf(index, match, i));
    }
    benchmark::DoNotOptimize(choice);
    return rows.size();
}

void BM_SailNoKeystroke(benchmark::State& state, std::vector<std::string> keystrokes)
{
    kb::GenerateSeries(kb::kShape2000);
    const ke::SailNoIndex index = ke::BuildSailNoIndex(FirstRace(), "SailNo", kByNumber);
    std::size_t candidates = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& typed : keystrokes) {
            candidates += Keystroke(index, typed);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto keys = static_cast<double>(state.iterations() * keystrokes.size());
    state.counters["ms_per_keystroke"] = seconds * 1e3 / keys;
    state.counters["candidates"] = static_cast<double>(candidates) / keys;
    km::wiring::ResetAll();
}
BENCHMARK_CAPTURE(BM_SailNoKeystroke, first, std::vector<std::string>{"1"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SailNoKeystroke, typing, std::vector<std::string>{"1", "12", "123", "1234"})
    ->Unit(benchmark::kMillisecond);

void BM_SailNoPageOpens(benchmark::State& state)
{
    kb::GenerateSeries(kb::kShape2000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ke::BuildSailNoIndex(FirstRace(), "SailNo", kByNumber));
    }
    km::wiring::ResetAll();
}
BENCHMARK(BM_SailNoPageOpens)->Unit(benchmark::kMillisecond);

} // namespace
