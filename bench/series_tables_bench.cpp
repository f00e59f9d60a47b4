// The series tables in the loops that run over every competitor: fields read and written by key,
// the competitor table sorted by two keys, and published cells formatted through their columns.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"

namespace {

using namespace km::series;

constexpr long kCompetitors = 500;

// A series of n competitors with the fields a club series fills in.
void FillCompetitors(long n)
{
    km::wiring::ResetAll();
    static constexpr std::array<std::string_view, 4> kClasses = {"Laser", "420", "Finn", "49er"};
    static constexpr std::array<std::string_view, 5> kClubs = {"RYC", "SYC", "A&B SC", "Harbour", "Lake"};
    for (long i = 1; i <= n; ++i) {
        COMQ.clearRecord();
        COMQ.rec.HANDLE = static_cast<std::int32_t>(i);
        COMQ.rec.SAILNO = "GBR " + std::to_string(100000 - i * 7919 % 100000);
        COMQ.rec.CLASS = kClasses[static_cast<std::size_t>(i) % kClasses.size()];
        COMQ.rec.CLUB = kClubs[static_cast<std::size_t>(i) % kClubs.size()];
        COMQ.rec.BOAT = "Boat <" + std::to_string(i) + ">";
        COMQ.rec.HELMNAME = "Helm " + std::to_string(i);
        COMQ.rec.CREWNAME = "Crew & " + std::to_string(i);
        COMQ.rec.NAT = "GBR";
        COMQ.rec.RATING = std::to_string(900 + i % 300);
        COMQ.add(ComByHandle);
    }
}

// Every competitor: four fields read by key and one written, the record stored back, as the
// editing and grouping loops do.
void BM_CompFieldByKey(benchmark::State& state)
{
    FillCompetitors(kCompetitors);
    static constexpr std::array<std::string_view, 4> kRead = {"helmname", "SailNo", "crewname", "MaintrimAgeGroup"};
    for (auto _ : state) {
        std::size_t total = 0;
        for (long i = 1; i <= COMQ.records(); ++i) {
            COMQ.get(i);
            for (std::string_view key : kRead) {
                total += GetCompField(key).size();
            }
            SetCompField("Notes", "checked");
            COMQ.put();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCompetitors * 5);
    km::wiring::ResetAll();
}
BENCHMARK(BM_CompFieldByKey);

// The competitor table sorted by two keys, in turn by class and sail number and by club (down) and
// boat, so that every sort has work to do.
void BM_SortCompetitorsByTwoKeys(benchmark::State& state)
{
    FillCompetitors(kCompetitors);
    const Key<ComRecord> byClass{Asc<&ComRecord::CLASS>, Asc<&ComRecord::SAILNO>};
    const Key<ComRecord> byClub{Desc<&ComRecord::CLUB>, Asc<&ComRecord::BOAT>};
    bool flip = false;
    for (auto _ : state) {
        COMQ.sort(flip ? byClub : byClass);
        flip = !flip;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCompetitors);
    km::wiring::ResetAll();
}
BENCHMARK(BM_SortCompetitorsByTwoKeys);

// A published table of 500 competitors and 20 field columns, each column with a format that embeds
// its own value and other fields.
void BM_FormatColumnValue(benchmark::State& state)
{
    FillCompetitors(kCompetitors);
    DefaultColumns();
    static constexpr std::array<std::string_view, 20> kColumns = {
        "Rank",     "Fleet", "Boat",      "Class", "SailNo", "Club", "HelmName", "CrewName", "Rating",    "Nat",
        "Division", "Tally", "BowNumber", "Notes", "Total",  "Nett", "HelmId",   "CrewId",   "AltSailNo", "Medical"};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        ColRecord probe;
        probe.WHAT = kColField;
        probe.SPEC = kColumns[c];
        if (COLQ.get(COLQ.find(ColByKind, probe))) {
            COLQ.rec.HTML = c % 2 == 0 ? "<b>`*`</b><br>`HelmName` (`Club`)" : "`*` <i>`SailNo`</i>";
            COLQ.put();
        }
    }
    for (auto _ : state) {
        std::size_t total = 0;
        for (long i = 1; i <= COMQ.records(); ++i) {
            COMQ.get(i);
            for (std::string_view code : kColumns) {
                total += FormatColumnValue(code, "cell").size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCompetitors * static_cast<long>(kColumns.size()));
    km::wiring::ResetAll();
}
BENCHMARK(BM_FormatColumnValue)->Unit(benchmark::kMillisecond);

} // namespace
