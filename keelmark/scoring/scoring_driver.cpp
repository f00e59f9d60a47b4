#include "keelmark/scoring/scoring_driver.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "keelmark/scoring/code_points.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/discards_totals.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/scoring/series_checks.h"
#include "keelmark/scoring/series_positions.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/log.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/tables/large_page_heap.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;

platform::tables::Table<HlpRecord> HlpQ;
platform::tables::Table<HlpComRecord> HlpComQ;
sv::Slot<std::int32_t()> HelperLinkWindow("helper link's window");
sv::Slot<void(platform::link::HelperStartStep step)> HelperLinkStart("helper link's start");
sv::Slot<void(platform::link::Msg message)> HelperLinkSend("helper link's message");

namespace {

std::function<std::int32_t()> gClock;

// Scores one group as RescoreSeries does, from what the preparation walk found of the results
// while it stands (nullptr: read from the records).
std::int32_t RescoreGroup(std::string_view value, std::string_view field, PreparedResults* prepared);
std::int32_t gHlpStart = 0;
std::int32_t gHlpEnd = 0;

// What the last preparation walk found of the results, kept for the next scoring.
PreparedResults& KeptResults()
{
    static PreparedResults kept;
    return kept;
}

std::int32_t ClockNow()
{
    if (gClock) {
        return gClock();
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    return static_cast<std::int32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 + hundredths);
}

const std::array<ScoringStep, 24> kSteps{{
    {"CacheCompetitors", &CacheCompetitors},
    {"AccumulatedElapsed", &AccumulatedElapsed},
    {"GetRaceData", &GetRaceData},
    {"BuildCache", &BuildCache},
    {"ClearLaps", &ClearLaps},
    {"AutoSetDNC", &AutoSetDNC},
    {"SetElapsedTimes", &SetElapsedTimes},
    {"SetRatings", &SetRatings},
    {"CheckSeries", &CheckSeries},
    {"CalcMaxBoatsThatCameToStartArea", &CalcMaxBoatsThatCameToStartArea},
    {"RaceCorrectedTimes", &RaceCorrectedTimes},
    {"RaceAverageSpeed", &RaceAverageSpeed},
    {"RaceType1And2Points", &RaceType1And2Points},
    {"RaceType3Points", &RaceType3Points},
    {"RaceTypeAvePoints", &RaceTypeAvePoints},
    {"RaceTypePenaltyPoints", &RaceTypePenaltyPoints},
    {"RaceWeights", &RaceWeights},
    {"MarkDiscards", &MarkDiscards},
    {"RaceTypeAvePoints2", &RaceTypeAvePoints2},
    {"RacePositions", &RacePositions},
    {"AccumulatePoints", &AccumulatePoints},
    {"Qualification", &Qualification},
    {"SeriesPositions", &SeriesPositions},
    {"ResolveTies", &ResolveTies},
}};

// The distinct non-blank values of a competitor field, in ascending byte order.
std::vector<std::string> FieldValues(std::string_view field)
{
    sv::UQ list;
    se::CollectCompFieldValues(list, field);
    std::vector<std::string> values;
    for (const auto& row : list.rows) {
        values.push_back(row.STR);
    }
    return values;
}

void AddHelperRequest(const std::string& templateName)
{
    HlpQ.clearRecord();
    HlpQ.rec.HLPTEMPLATE = templateName;
    HlpQ.rec.HLPSTART = gHlpStart;
    HlpQ.rec.HLPEND = gHlpEnd;
    HlpQ.add();
}

// KMHelper works the queued competitors fleet by fleet, one pass for each run of competitors of one
// fleet in the list: a fleet whose competitors stood apart (a series scored as one group, its
// fleets mixed in handle order) would be worked once per run. Each fleet's competitors are put
// together, the fleets in the order they first appear and each fleet's competitors in the order
// they were queued. (HLPSTART and HLPEND keep the rows their groups queued.)
void KeepFleetsTogether()
{
    std::unordered_map<std::int32_t, std::string> fleetOf;
    for (long i = 1; i <= COMQ.records(); ++i) {
        fleetOf.emplace(COMQ.at(i).HANDLE, sv::Clip(COMQ.at(i).FLEET.str()));
    }
    std::vector<HlpComRecord> queued;
    std::vector<std::string> fleets; // in the order they first appear
    std::vector<std::size_t> fleetRank;
    for (long i = 1; i <= HlpComQ.records(); ++i) {
        queued.push_back(HlpComQ.at(i));
        const std::string& fleet = fleetOf[queued.back().COMHANDLE];
        const auto at = std::find(fleets.begin(), fleets.end(), fleet);
        fleetRank.push_back(static_cast<std::size_t>(at - fleets.begin()));
        if (at == fleets.end()) {
            fleets.push_back(fleet);
        }
    }
    std::vector<std::size_t> order(queued.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return fleetRank[a] < fleetRank[b]; });
    HlpComQ.free();
    for (const std::size_t k : order) {
        HlpComQ.rec = queued[k];
        HlpComQ.add();
    }
}

// The first scoring of a big series makes megabytes of working lists and columns, about this much
// per result; laid out for large pages in the heap before, they are faulted in by a few large pages
// instead of thousands of small ones, which took the first run several times a warm run's time. The
// memory is the heap's to keep for the next runs in any case.
void ReserveWorkingMemory()
{
    constexpr std::size_t kBytesPerResult = 192;
    constexpr std::size_t kFrom = std::size_t{512} << 10; // less is faulted in quickly enough
    static std::size_t reserved = 0;
    const std::size_t bytes = static_cast<std::size_t>(se::RESQ.records()) * kBytesPerResult;
    if (bytes >= kFrom && bytes > reserved) {
        platform::tables::ReserveHeapInLargePages(bytes);
        reserved = bytes;
    }
}

std::string Seconds(std::int32_t hundredths)
{
    return PointsText(RoundDecimal(hundredths / 100.0, 3));
}

} // namespace

const std::array<ScoringStep, 24>& ScoringSteps()
{
    return kSteps;
}

std::string& HelperOutText()
{
    static std::string text;
    return text;
}

void QueueForHandicapHelper(const std::vector<std::int32_t>& competitors)
{
    gHlpStart = static_cast<std::int32_t>(HlpComQ.records()) + 1;
    for (std::int32_t handle : competitors) {
        HlpComQ.clearRecord();
        HlpComQ.rec.COMHANDLE = handle;
        HlpComQ.add();
    }
    gHlpEnd = static_cast<std::int32_t>(HlpComQ.records());
}

void SetScoringClock(std::function<std::int32_t()> clock)
{
    gClock = std::move(clock);
}

void ResetScoringDriver()
{
    KeptResults().clear();
    HlpQ.clear();
    HlpComQ.clear();
    HelperOutText().clear();
    gHlpStart = gHlpEnd = 0;
}

ScoringOutcome ScoreSeriesGroups()
{
    const sv::SettingsBatch oneWrite; // the settings a run changes are written when it ends
    sv::BeginMessageOperation();      // a rescore tells the user each thing once
    InheritFleetSettings();
    if (AnyUpdateRatings() != 0) {
        LoadRatings();
    }
    SelectTopScoringSystem();
    ReserveWorkingMemory();
    PreparedResults& prepared = KeptResults();
    PrepareResultsForScoring(&prepared);
    // Every result ends written as the runs left it, or cleared where no run wrote it, however the
    // scoring ends.
    const struct Resolve {
        PreparedResults& prepared;
        ~Resolve() { prepared.resolveStale(); }
    } resolve{prepared};
    CopyAliasResults(1);
    std::int32_t cached = 0;
    std::int32_t hits = 0;
    sv::TakeElapsedCacheStats(cached, hits);

    SelectTopScoringSystem();
    HlpComQ.free();
    HlpQ.free();
    gHlpStart = gHlpEnd = 0;
    const std::string field = sv::Clip(SCRQ.rec.FIELD);
    const std::string field2 = sv::Clip(SCRQ.rec.FIELD2);
    if (sv::IsBlank(field)) {
        if (RescoreGroup("", "", &prepared) != 0) {
            prepared.resolveStale();
            ScoringAborted();
            return ScoringOutcome::Stopped;
        }
        if (HlpComQ.records() > 0) {
            AddHelperRequest(SCRQ.rec.EXCELLINK != 0 ? SCRQ.rec.CUSTOMTEMPLATE.str() : std::string("NHC"));
        }
        SelectTopScoringSystem();
        if (!sv::IsBlank(field2)) {
            for (const auto& value : FieldValues(field2)) {
                if (CountGroupCompetitors(value, field2) > 0) {
                    RankSubGroup(value, field2);
                    SelectTopScoringSystem();
                }
            }
        }
    } else {
        for (const auto& value : FieldValues(field)) {
            if (CountGroupCompetitors(value, field) == 0) {
                continue;
            }
            const long queuedBefore = HlpComQ.records();
            if (RescoreGroup(value, field, &prepared) != 0) {
                prepared.resolveStale();
                ScoringAborted();
                return ScoringOutcome::Stopped;
            }
            // The system that scored the group (its fleet system when it has one) is still current.
            if (HlpComQ.records() > queuedBefore) {
                AddHelperRequest(SCRQ.rec.EXCELLINK != 0 ? SCRQ.rec.CUSTOMTEMPLATE.str() : std::string("NHC"));
            } else if (SCRQ.rec.EXCELLINK != 0) {
                AddHelperRequest(SCRQ.rec.CUSTOMTEMPLATE.str());
            }
            SelectTopScoringSystem();
        }
    }

    prepared.resolveStale();
    sv::TakeElapsedCacheStats(cached, hits);
    sv::AddToLog(sv::Translate("Deformat elapsed cache size/hits=") + std::to_string(cached) + "/" +
                 std::to_string(hits));
    SelectTopScoringSystem();
    se::SER.sersortcol = -1;
    se::SER.serelapsedview = 3;
    se::SeriesChanged = true;
    sv::EndMessageOperation();
    KeepFleetsTogether();
    NotifyHandicapHelper();
    if (sv::GetSetting("Remember", "SelClassShowAll", "") != "0") {
        sv::PutSetting("Remember", "SelClassShowAll", "0");
    }
    return ScoringOutcome::Completed;
}

std::int32_t RescoreSeries(std::string_view value, std::string_view field)
{
    return RescoreGroup(value, field, nullptr);
}

namespace {

std::int32_t RescoreGroup(std::string_view value, std::string_view field, PreparedResults* prepared)
{
    const sv::SettingsBatch oneWrite;
    SelectFleetScoringSystem(SCRQ.rec.HANDLE, field, value);
    ScoringRun run(SCRQ.rec);
    run.prepared = prepared;
    run.groupValue = std::string(value);
    run.groupField = std::string(field);
    se::SeriesChanged = true;
    run.highPoint = PointsRule::Of(run.system).highPoint() ? 1 : 0;
    run.ratingSystem = run.system.RATINGSYSTEM.str();

    for (std::size_t k = 0; k < kSteps.size(); ++k) {
        const ScoringStep& step = kSteps[k];
        if (k == kSteps.size() - 1 && !(run.ties > 0 || (IsYesText(run.system.MEDAL) && run.medalRace == 0))) {
            continue;
        }
        TimingRow row;
        row.NAME = std::string(step.name).substr(0, 20);
        row.STRT = ClockNow();
        if (step.run(run)) {
            run.points.store(run);
            return run.result;
        }
        row.FINS = ClockNow();
        run.timing.push_back(row);
    }
    run.points.store(run);

    std::int32_t total = 0;
    for (auto& row : run.timing) {
        row.ELAPSED = row.FINS - row.STRT;
        total += row.ELAPSED;
    }
    std::stable_sort(run.timing.begin(), run.timing.end(),
                     [](const TimingRow& a, const TimingRow& b) { return a.ELAPSED > b.ELAPSED; });
    if (run.groupField.empty()) {
        sv::AddToLog(sv::Translate("Scoring time is") + " " + Seconds(total) + "s");
    } else {
        sv::AddToLog(sv::Translate("Scoring time for") + " " + sv::Clip(run.groupField) + "=" +
                     sv::Clip(run.groupValue) + " is " + Seconds(total) + "s");
    }
    if (!run.timing.empty()) {
        const TimingRow& worst = run.timing.front();
        const double share = total == 0 ? 0.0 : RoundDecimal(worst.ELAPSED * 100.0 / total, 3);
        sv::AddToLog(sv::Translate("Scoring bottleneck is") + " " + worst.NAME + " (" + PointsText(share) + "%)");
    }
    run.result = 0;
    return 0;
}

} // namespace

void RankSubGroup(std::string_view value, std::string_view field)
{
    struct Entry {
        long pos;
        std::int32_t rank;
    };
    std::vector<Entry> cq;
    for (long c = 1; c <= COMQ.records(); ++c) {
        COMQ.get(c);
        if (!InGroup(value, field) || !sv::IsNumberText(COMQ.rec.RANK.str())) {
            continue;
        }
        cq.push_back({c, static_cast<std::int32_t>(sv::TextToReal(COMQ.rec.RANK.str()))});
    }
    std::stable_sort(cq.begin(), cq.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
    std::int32_t previous = std::numeric_limits<std::int32_t>::max();
    std::int32_t shared = previous;
    for (std::size_t k = 0; k < cq.size(); ++k) {
        COMQ.get(cq[k].pos);
        if (cq[k].rank != previous) {
            previous = cq[k].rank;
            shared = static_cast<std::int32_t>(k + 1);
        }
        COMQ.rec.RANK = std::to_string(shared);
        COMQ.put();
    }
}

bool ScoringAborted()
{
    sv::EndMessageOperation();
    SelectTopScoringSystem();
    se::SER.serelapsedview = 1;
    return true;
}

bool NotifyHandicapHelper()
{
    const std::int32_t window = HelperLinkWindow();
    if (HlpQ.records() > 0) {
        HlpQ.get(1);
        if (window != 0) {
            HelperOutText().clear();
        } else {
            HelperLinkStart(HlpQ.rec.HLPTEMPLATE.str() == "NHC" ? platform::link::HelperStartStep::ProgressiveHandicap
                                                                : platform::link::HelperStartStep::CustomTemplate);
        }
    } else if (window != 0) {
        HelperOutText().clear();
        HelperLinkSend(platform::link::Msg::NothingQueued);
    }
    return false;
}

} // namespace km::scoring
