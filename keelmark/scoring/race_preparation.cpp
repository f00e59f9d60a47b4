#include "keelmark/scoring/race_preparation.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;
using se::RACQ;
using se::RESQ;
using se::ResRecord;

namespace {

// Loads competitor i of the run into COMQ.rec with its flight in race r in FLIGHT (not stored).
void LoadCompetitorForRace(const ScoringRun& run, long i, long r)
{
    const long pos = run.comPos(i);
    if (pos == 0 || !COMQ.get(pos)) {
        COMQ.clearRecord();
        COMQ.rec.HANDLE = run.competitors[static_cast<std::size_t>(i)];
    }
    COMQ.rec.FLIGHT = run.resultOf(i, r).RACEFLIGHT.str();
}

// Whether competitor i of the run is in the start whose selection the list holds, in race r. A start
// without conditions holds everyone: the competitor need not be loaded for that.
bool InStart(const ScoringRun& run, ComExprList& condition, long i, long r)
{
    if (condition.records() == 0) {
        return true;
    }
    LoadCompetitorForRace(run, i, r);
    return EvalComExpr(condition) != 0;
}

bool IsRealResult(const ResRecord& res)
{
    if (res.RESET != 0 || res.RESTYPE <= 0) {
        return false;
    }
    switch (res.RESTYPE) {
    case se::kResPlace:
        return !sv::IsBlank(res.RECORDEDPOS) && sv::TextToReal(res.RECORDEDPOS.str()) != 0;
    case se::kResElapsed:
        return !sv::IsBlank(res.ELAPSED) && sv::DeformatElapsed(res.ELAPSED.str()) > 0;
    case se::kResFinish:
        // Races are judged sailed before the elapsed times of finish times are worked out (step 7),
        // so a finish time without a stored elapsed time counts by the one its start and finish give.
        return (!sv::IsBlank(res.ELAPSED) && sv::DeformatElapsed(res.ELAPSED.str()) > 0) ||
               sv::DeformatElapsed(sv::ElapsedBetween(res.FINISHTIME.str(), res.STARTTIME.str())) > 0;
    case se::kResCode:
        return !sv::IsBlank(res.CODE);
    default:
        return false;
    }
}

bool IsDnc(const ResRecord& res)
{
    return res.RESTYPE == se::kResCode && sv::SameText(res.CODE.str(), "DNC");
}

// Race positions of RACQ in rank order.
std::vector<long> RacesInRankOrder()
{
    std::vector<long> order;
    for (long r = 1; r <= RACQ.records(); ++r) {
        order.push_back(r);
    }
    std::stable_sort(order.begin(), order.end(), [](long a, long b) { return RACQ.at(a).RANK < RACQ.at(b).RANK; });
    return order;
}

// Empties a text field; one already empty is left untouched (most are at every rescore, and
// assigning writes the field's memory all the same).
void ClearText(platform::tables::TextField& field)
{
    if (!field.empty()) {
        field.clear();
    }
}

long ResultPosition(std::int32_t com, std::int32_t rac)
{
    ResRecord probe{};
    probe.COMHANDLE = com;
    probe.RACHANDLE = rac;
    return RESQ.find(se::ResByHandles, probe);
}

} // namespace

void ReadScoringStarts(std::vector<ScoringStart>& starts, std::string_view startsText)
{
    starts.clear();
    se::StartList list;
    se::ReadStarts(list, startsText);
    for (long i = 1; i <= list.records(); ++i) {
        const auto& s = list.at(i);
        ScoringStart start;
        start.NAME = s.NAME.str();
        start.PACKED = s.PACKED.str();
        start.DISTANCE = s.DISTANCE.str();
        start.WINDSTRENGTH = s.WINDSTRENGTH.str();
        start.AUTOSCORE = s.AUTOSCORE;
        start.AUTOLIST = s.AUTOLIST.str();
        start.ALWAYSDISCARD = s.ALWAYSDISCARD;
        start.NOTDISCARDABLE = s.NOTDISCARDABLE;
        start.WEIGHT = s.WEIGHT;
        starts.push_back(start);
    }
}

std::string ScoringCompetitorLabel(std::int32_t comHandle)
{
    const long pos = se::CompetitorPosition(comHandle);
    if (pos == 0) {
        return "Ambiguous";
    }
    COMQ.get(pos);
    return se::CompetitorLabel();
}

// ---- Preparations ------------------------------------------------------------------------------

namespace {

// The text a field of `width` bytes keeps of `text`: cut at the width, without trailing spaces.
std::string_view StoredView(std::string_view text, std::size_t width)
{
    text = text.substr(0, std::min(text.size(), width));
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

void ClearCompetitorScores()
{
    for (long i = 1; i <= COMQ.records(); ++i) {
        sv::SpinBusyCursor();
        COMQ.change(i, [](se::ComRecord& com) {
            com.NETT = "";
            com.RANK = "";
            com.TOTAL = "";
            com.ISHIGHPT = 0;
        });
    }
}

// Clears what the last scoring gave the result; with `deferPlaces` its points, position and
// discard mark are left for the write-back (PreparedResults), which writes or clears them. The
// record is written only when something in it changes.
void ClearResultScores(long pos, bool deferPlaces = false)
{
    if ((pos & 1023) == 0) {
        sv::SpinBusyCursor();
    }
    const ResRecord& now = RESQ.at(pos);
    const bool keepPoints = !sv::IsBlank(now.POINTS) && now.CACHEPOINTS != now.POINTS;
    const bool places = !deferPlaces && (!now.POINTS.empty() || !now.POSITION.empty() || now.DISCARD != 0);
    if (!keepPoints && !places && now.CORRECTED.empty() && now.AVESPEED.empty() && now.EWIN.empty() &&
        now.RWIN.empty() && now.RESET == 0) {
        return;
    }
    RESQ.change(pos, [&](ResRecord& res) {
        if (keepPoints) {
            res.CACHEPOINTS = res.POINTS;
        }
        if (!deferPlaces) {
            ClearText(res.POINTS);
            ClearText(res.POSITION);
            res.DISCARD = 0;
        }
        ClearText(res.CORRECTED);
        ClearText(res.AVESPEED);
        ClearText(res.EWIN);
        ClearText(res.RWIN);
        if (res.RESET != 0 && res.RESTYPE > 0 && !IsDnc(res)) {
            res.RESET = 0; // the user replaced the automatic DNC by a result of their own
        }
        if (res.RESET != 0) {
            res.RESET = 0;
            res.RESTYPE = 0;
            ClearText(res.CODE);
            ClearText(res.CODEPOINTS);
        }
    });
}

void ShowFinishesOfChangedSeries()
{
    se::SER.serelapsedview = 1;
    se::SeriesChanged = true;
}

void TidyResult(long pos)
{
    if (!se::TidyEmptiesResult(RESQ.at(pos))) {
        return;
    }
    RESQ.get(pos);
    if (RESQ.rec.RESTYPE != se::kResNone) {
        const std::int32_t com = RESQ.rec.COMHANDLE;
        const std::int32_t rac = RESQ.rec.RACHANDLE;
        RESQ.clearRecord();
        RESQ.rec.COMHANDLE = com;
        RESQ.rec.RACHANDLE = rac;
    }
    RESQ.put();
}

// Carries ratings forward competitor by competitor. The results of one competitor lie together in
// RESQ (competitor, then race handle order): each block of them is one competitor's.
class RatingCarrier {
public:
    RatingCarrier() : order_(RacesInRankOrder()), results_(order_.size(), 0)
    {
        for (std::size_t k = 0; k < order_.size(); ++k) {
            rankIndex_.add(RACQ.at(order_[k]).HANDLE, k);
        }
        rankIndex_.sort();
    }
    // The end of the block of results that begins at `first` (one past its last).
    static long blockEnd(long first)
    {
        const std::int32_t com = RESQ.at(first).COMHANDLE;
        long last = first;
        while (last <= RESQ.records() && RESQ.at(last).COMHANDLE == com) {
            ++last;
        }
        return last;
    }
    // A block none of whose results has a rating or a carried rating (se::HasRatings) has none to
    // carry: without fixed flights, carrying it would write nothing.
    bool fixedFlights() const { return fixedFlights_; }
    // RATING2 (and the flight, with fixed flights) of each result of the block [first, end).
    void carry(long first, long end)
    {
        std::fill(results_.begin(), results_.end(), 0);
        for (long p = first; p < end; ++p) {
            std::size_t k = 0;
            if (rankIndex_.find(RESQ.at(p).RACHANDLE, k)) {
                results_[k] = p;
            }
        }
        const long c = se::CompetitorPosition(RESQ.at(first).COMHANDLE);
        if (c == 0 || COMQ.at(c).EXCLUDE != 0) {
            return;
        }
        const std::string& flight = COMQ.at(c).FLIGHT.str();
        std::string carried;
        for (long pos : results_) {
            if (pos == 0) {
                continue;
            }
            const ResRecord& res = RESQ.at(pos);
            std::string_view rating2 = carried;
            if (!sv::IsBlank(res.RATING)) {
                rating2 = res.RATING.view();
                carried = res.STICKYRAT != 0 ? res.RATING.str() : std::string();
            }
            const std::string_view newRating2 = StoredView(rating2, 10);
            const std::string_view newFlight = fixedFlights_ ? StoredView(flight, 40) : res.RACEFLIGHT.view();
            if (res.RATING2.str() == newRating2 && res.RACEFLIGHT.str() == newFlight) {
                continue; // nothing to write
            }
            RESQ.change(pos, [&](ResRecord& changed) {
                changed.RATING2 = newRating2;
                if (changed.RACEFLIGHT.str() != newFlight) {
                    changed.RACEFLIGHT = newFlight;
                }
            });
        }
    }
    // Leaves the race last in rank order current, as the carrying always has.
    void finish() const
    {
        if (!order_.empty()) {
            RACQ.get(order_.back());
        }
    }

private:
    std::vector<long> order_;
    RaceHandleIndex rankIndex_;
    const bool fixedFlights_ = se::SER.serallowfixedflights != 0;
    std::vector<long> results_;
};

} // namespace

void ClearScores()
{
    ClearCompetitorScores();
    for (long i = 1; i <= RESQ.records(); ++i) {
        ClearResultScores(i);
    }
    ShowFinishesOfChangedSeries();
}

void TidyResults()
{
    for (long i = 1; i <= RESQ.records(); ++i) {
        TidyResult(i);
    }
}

namespace {

// Everything a carry reads: the results' entries, the races' rank order, each competitor's
// exclusion (and flight, with fixed flights). Carrying again over the same inputs writes nothing,
// so while they stand the walk through every result is skipped; the grid carries at every refresh,
// a live-filter keystroke included.
struct CarryInputs {
    struct Competitor {
        std::int32_t handle = 0;
        bool excluded = false;
        std::string flight;
        friend bool operator==(const Competitor&, const Competitor&) = default;
    };
    unsigned long long results = 0;
    bool fixedFlights = false;
    std::vector<std::int32_t> races;
    std::vector<Competitor> competitors;
    friend bool operator==(const CarryInputs&, const CarryInputs&) = default;

    static CarryInputs now()
    {
        CarryInputs in;
        in.results = RESQ.generation();
        in.fixedFlights = se::SER.serallowfixedflights != 0;
        for (long r : RacesInRankOrder()) {
            in.races.push_back(RACQ.at(r).HANDLE);
        }
        in.competitors.reserve(static_cast<std::size_t>(COMQ.records()));
        for (long c = 1; c <= COMQ.records(); ++c) {
            const se::ComRecord& com = COMQ.at(c);
            in.competitors.push_back(
                {com.HANDLE, com.EXCLUDE != 0, in.fixedFlights ? com.FLIGHT.str() : std::string()});
        }
        std::sort(in.competitors.begin(), in.competitors.end(),
                  [](const Competitor& a, const Competitor& b) { return a.handle < b.handle; });
        return in;
    }
};

std::optional<CarryInputs> LastCarried;

} // namespace

void CarryRatingsForward()
{
    CarryInputs inputs = CarryInputs::now();
    RatingCarrier carrier;
    if (LastCarried != inputs) {
        for (long first = 1; first <= RESQ.records();) {
            const long end = RatingCarrier::blockEnd(first);
            carrier.carry(first, end);
            first = end;
        }
        inputs.results = RESQ.generation(); // the carry's own writes are part of what it leaves
        LastCarried = std::move(inputs);
    }
    carrier.finish();
}

void ForgetCarriedRatings()
{
    LastCarried.reset();
}

namespace {

// The results a load took that the walk below would change, walked over as it would walk over them;
// the others it would leave as they are and take as the load took them, quiet. A load with a rating
// in any result gives its columns up, so there is nothing to carry.
void WalkResultsNotQuiet(PreparedResults& prepared)
{
    for (const long p : prepared.notQuietLoaded()) {
        ClearResultScores(p, true);
        TidyResult(p);
        prepared.takeAgain(p, RESQ.at(p), se::QuietResult(RESQ.at(p), false));
    }
    prepared.finish();
}

} // namespace

void PrepareResultsForScoring(PreparedResults* prepared)
{
    // Each result is cleared, tidied and has its rating carried while its competitor's results are
    // at hand, in one walk through the results instead of three; each step touches only the result
    // (or the competitor's block) it is at, so the outcome is that of the three in turn. Where the
    // last walk found every result quiet and nothing has changed them since, the walk would change
    // nothing and is left out.
    ClearCompetitorScores();
    RatingCarrier carrier;
    bool skipped = false;
    if (prepared != nullptr && !carrier.fixedFlights()) {
        // A load that took the results' columns leaves only the results it found not quiet to walk.
        if (prepared->adopt(se::LoadedResultColumns())) {
            WalkResultsNotQuiet(*prepared);
        }
        skipped = prepared->skipWalk();
    }
    if (!skipped) {
        if (prepared != nullptr) {
            prepared->clear();
        }
        for (long first = 1; first <= RESQ.records();) {
            const long end = RatingCarrier::blockEnd(first);
            bool ratings = false;
            for (long p = first; p < end; ++p) {
                ClearResultScores(p, prepared != nullptr);
                TidyResult(p);
                ratings = ratings || se::HasRatings(RESQ.at(p));
            }
            if (prepared != nullptr) {
                const bool carried = ratings || carrier.fixedFlights();
                for (long p = first; p < end; ++p) {
                    prepared->add(RESQ.at(p), se::QuietResult(RESQ.at(p), carried));
                }
            }
            if (ratings || carrier.fixedFlights()) {
                carrier.carry(first, end);
            }
            first = end;
        }
    }
    ShowFinishesOfChangedSeries();
    carrier.finish();
    if (prepared != nullptr && !skipped) {
        prepared->finish();
    }
}

void CopyAliasResults(std::int32_t copyAll)
{
    for (long c = 1; c <= COMQ.records(); ++c) {
        const auto& com = COMQ.at(c);
        if (com.ALIAS == 0 || com.EXCLUDE != 0) {
            continue;
        }
        for (long r = 1; r <= RACQ.records(); ++r) {
            const std::int32_t rac = RACQ.at(r).HANDLE;
            const long from = ResultPosition(com.ALIAS, rac);
            const long to = ResultPosition(com.HANDLE, rac);
            if (to == 0) {
                continue;
            }
            ResRecord source{};
            if (from != 0) {
                source = RESQ.at(from);
            }
            if (copyAll != 1 && source.RESTYPE == 0) {
                continue;
            }
            RESQ.get(to);
            RESQ.rec.RESTYPE = source.RESTYPE;
            RESQ.rec.RECORDEDPOS = source.RECORDEDPOS;
            RESQ.rec.ELAPSED = source.ELAPSED;
            RESQ.rec.LAPS = source.LAPS;
            RESQ.rec.STARTTIME = source.STARTTIME;
            RESQ.rec.FINISHTIME = source.FINISHTIME;
            RESQ.rec.CODE = source.CODE;
            RESQ.rec.CODEPOINTS = source.CODEPOINTS;
            RESQ.put();
        }
    }
}

// ---- Counts -------------------------------------------------------------------------------------

bool InGroup(std::string_view value, std::string_view field)
{
    return COMQ.rec.EXCLUDE == 0 && se::CompFieldDiffers(field, value) == 0;
}

bool InGroupAt(long c, std::string_view value, std::string_view field)
{
    if (sv::IsBlank(field)) {
        return COMQ.at(c).EXCLUDE == 0;
    }
    COMQ.get(c);
    return InGroup(value, field);
}

std::int32_t CountGroupCompetitors(std::string_view value, std::string_view field)
{
    std::int32_t count = 0;
    for (long c = 1; c <= COMQ.records(); ++c) {
        count += InGroupAt(c, value, field) ? 1 : 0;
    }
    return count;
}

std::int32_t SetSailedRaces(std::string_view value, std::string_view field, std::int32_t& finalsSailed)
{
    return SetSailedRaces(SCRQ.rec, value, field, finalsSailed);
}

std::int32_t SetSailedRaces(const se::ScrRecord& system, std::string_view value, std::string_view field,
                            std::int32_t& finalsSailed)
{
    finalsSailed = 0;
    std::unordered_set<std::int32_t> group;
    for (long c = 1; c <= COMQ.records(); ++c) {
        if (InGroupAt(c, value, field)) {
            group.insert(COMQ.at(c).HANDLE);
        }
    }
    RaceHandleIndex raceOf;
    for (long r = 1; r <= RACQ.records(); ++r) {
        raceOf.add(RACQ.at(r).HANDLE, static_cast<std::size_t>(r));
    }
    raceOf.sort();
    std::vector<std::int32_t> sailed(static_cast<std::size_t>(RACQ.records()) + 1, 0);
    // Once every race is found sailed, the results left can change nothing: mostly the first few
    // competitors' results show it.
    long unsailed = RACQ.records();
    for (long i = 1; i <= RESQ.records() && unsailed > 0; ++i) {
        const ResRecord& res = RESQ.at(i);
        std::size_t race = 0;
        if (!raceOf.find(res.RACHANDLE, race) || sailed[race] != 0) {
            continue;
        }
        if (group.count(res.COMHANDLE) != 0 && IsRealResult(res)) {
            sailed[race] = 1;
            --unsailed;
        }
    }
    const bool finals = IsYesText(system.FINALS);
    const std::int32_t first = WholeOf(system.FINALSFIRST);
    std::int32_t count = 0;
    for (long r = 1; r <= RACQ.records(); ++r) {
        RACQ.get(r);
        RACQ.rec.SAILED = sailed[static_cast<std::size_t>(r)];
        RACQ.put();
        count += RACQ.rec.SAILED;
        if (finals && RACQ.rec.RANK >= first) {
            finalsSailed += RACQ.rec.SAILED;
        }
    }
    return count;
}

RaceCountsOfGroup GetRaceCounts(std::string_view value, std::string_view field)
{
    return GetRaceCounts(SCRQ.rec, value, field);
}

RaceCountsOfGroup GetRaceCounts(const se::ScrRecord& system, std::string_view value, std::string_view field)
{
    RaceCountsOfGroup k;
    std::int32_t finalsSailed = 0;
    k.racesSailed = SetSailedRaces(system, value, field, finalsSailed);
    k.discards = DiscardProfileValue(system.DISCARDLIST, k.racesSailed);
    k.finalsDiscards = k.discards;
    k.finalsDiscardMin = 0;
    k.racesToQualify = QualProfileValue(system.QUALPROFILE, k.racesSailed);
    k.racesToCount = k.racesSailed - k.discards;
    if (IsYesText(system.FINALS)) {
        if (!sv::IsBlank(system.FINALSDISCARDP)) {
            k.finalsDiscards = DiscardProfileValue(system.FINALSDISCARDP, finalsSailed);
        }
        if (!sv::IsBlank(system.FINALSDISCARDMIN)) {
            k.finalsDiscardMin = DiscardProfileValue(system.FINALSDISCARDMIN, finalsSailed);
        }
    }
    return k;
}

std::int32_t IsProfileList(std::string_view text)
{
    if (sv::FieldCount(",", text) <= 1) {
        return 0;
    }
    return (sv::IsNumberText(sv::FieldAt(",", text, 1)) && sv::IsNumberText(sv::FieldAt(",", text, 2))) ? 1 : 0;
}

std::int32_t DiscardProfileValue(std::string_view profile, std::int32_t racesSailed)
{
    std::int32_t value = 0;
    if (sv::IsBlank(profile)) {
        return 0;
    }
    if (sv::IsNumberText(profile)) {
        value = static_cast<std::int32_t>(sv::TextToReal(profile));
    } else if (IsProfileList(profile) != 0) {
        if (racesSailed < 1) {
            return 0;
        }
        const int entries = sv::FieldCount(",", profile);
        const std::string entry = sv::LeftJustify(sv::FieldAt(",", profile, std::min(entries, racesSailed)));
        value = sv::IsNumberText(entry) ? static_cast<std::int32_t>(sv::TextToReal(entry)) : 0;
    } else {
        ClearExprVariables();
        BindIntegerVariable("s", racesSailed);
        BindIntegerVariable("r", static_cast<std::int32_t>(RACQ.records()));
        value = EvaluateExpression(profile) != 0 ? 0 : ExprResultInteger();
    }
    return value < 0 ? 0 : value;
}

std::int32_t QualProfileValue(std::string_view profile, std::int32_t racesSailed)
{
    return DiscardProfileValue(profile, racesSailed);
}

std::int32_t CountRaceEntrants(std::int32_t racHandle, std::string_view value, std::string_view field)
{
    std::int32_t count = 0;
    for (long c = 1; c <= COMQ.records(); ++c) {
        COMQ.get(c);
        if (!InGroup(value, field)) {
            continue;
        }
        if (se::SER.serincludedncs != 0) {
            ++count;
            continue;
        }
        const long pos = ResultPosition(COMQ.rec.HANDLE, racHandle);
        if (pos != 0 && RESQ.at(pos).RESTYPE > 0 && !IsDnc(RESQ.at(pos))) {
            ++count;
        }
    }
    return count;
}

// ---- Step 1 -------------------------------------------------------------------------------------

bool CacheCompetitors(ScoringRun& run)
{
    run.competitors.clear();
    const std::int32_t high = PointsRule::Of(run.system).highPoint() ? 1 : 0;
    for (long c = 1; c <= COMQ.records(); ++c) {
        if (!InGroupAt(c, run.groupValue, run.groupField)) {
            continue;
        }
        COMQ.change(c, [high](se::ComRecord& com) { com.ISHIGHPT = high; });
        run.competitors.push_back(COMQ.at(c).HANDLE);
    }
    std::sort(run.competitors.begin(), run.competitors.end());
    run.indexResults();
    return false;
}

// ---- Step 2 -------------------------------------------------------------------------------------

namespace {

// The fault of an accumulation list, or blank.
std::string AccumulationListFault(std::string_view list)
{
    if (sv::IsBlank(list)) {
        return "Null list of races for accumulative elapsed times in start -";
    }
    const int entries = sv::FieldCount(",", list);
    for (int k = 1; k <= entries; ++k) {
        const std::string entry = sv::FieldAt(",", list, k);
        if (sv::IsBlank(entry)) {
            return "Null value in accumulative elapsed time list in start -";
        }
        if (!sv::IsNumberText(entry)) {
            return "Invalid value (not numeric) in accumulative elapsed time list in start -";
        }
        if (sv::TextToReal(entry) < 1) {
            return "Invalid value (less then 1) in accumulative elapsed time list in start -";
        }
    }
    return {};
}

} // namespace

bool AccumulatedElapsed(ScoringRun& run)
{
    std::vector<ScoringStart> starts;
    std::unordered_multimap<std::int32_t, long> raceOfRank;
    for (long r = 1; r <= run.races(); ++r) {
        raceOfRank.emplace(RACQ.at(r).RANK, r);
    }
    ComExprList condition;
    for (long r = 1; r <= run.races(); ++r) {
        ReadScoringStarts(starts, RACQ.at(r).STARTS.str());
        for (const auto& start : starts) {
            if (start.AUTOSCORE == 0) {
                continue;
            }
            const std::string fault = AccumulationListFault(start.AUTOLIST);
            if (!fault.empty()) {
                sv::ScoringProblem(sv::Translate(fault) + " " + sv::Clip(start.NAME), 0, RACQ.at(r).HANDLE);
                return StopScoring(run);
            }
            std::vector<long> sources;
            const int entries = sv::FieldCount(",", start.AUTOLIST);
            for (int k = 1; k <= entries; ++k) {
                const auto rank = static_cast<std::int32_t>(sv::TextToReal(sv::FieldAt(",", start.AUTOLIST, k)));
                auto range = raceOfRank.equal_range(rank);
                for (auto it = range.first; it != range.second; ++it) {
                    sources.push_back(it->second);
                }
            }
            ParseComExpr(condition, start.PACKED);
            for (long i = 0; i < run.size(); ++i) {
                sv::SpinBusyCursor();
                if (!InStart(run, condition, i, r)) {
                    continue;
                }
                std::int64_t total = 0;
                std::string firstCode;
                std::string sample;
                for (long source : sources) {
                    const auto& res = run.resultOf(i, source);
                    if (res.RESTYPE == se::kResElapsed || res.RESTYPE == se::kResFinish) {
                        total += sv::DeformatElapsed(res.ELAPSED.str());
                        if (sample.empty()) {
                            sample = res.ELAPSED.str();
                        }
                    } else if (res.RESTYPE == se::kResCode && firstCode.empty()) {
                        firstCode = res.CODE.str();
                    }
                }
                if (!run.getResult(i, r)) {
                    continue;
                }
                if (firstCode.empty()) {
                    RESQ.rec.RESTYPE = se::kResElapsed;
                    RESQ.rec.ELAPSED = sv::FormatElapsed(total, sample);
                    RESQ.rec.LAPS = "0";
                } else {
                    RESQ.rec.RESTYPE = se::kResCode;
                    RESQ.rec.CODE = firstCode;
                }
                RESQ.put();
            }
        }
    }
    return false;
}

// ---- Step 3 -------------------------------------------------------------------------------------

bool GetRaceData(ScoringRun& run)
{
    if (IsYesText(run.system.FINALS)) {
        run.sailedInSeries = SetSailedRaces(run.system, "", "", run.finalsSailedInSeries);
    }
    run.counts = GetRaceCounts(run.system, run.groupValue, run.groupField);
    return false;
}

// ---- Step 4 -------------------------------------------------------------------------------------

bool BuildCache(ScoringRun& run)
{
    run.medalRace = 0;
    run.largestStart = 0;
    sv::SuppressScoringErrors = false;
    run.resetStartCache();
    run.maxStart.assign(static_cast<std::size_t>(run.races()), -1);

    const bool medal = IsYesText(run.system.MEDAL);
    const std::int32_t medalRank = WholeOf(run.system.MEDALRACE);
    const bool windChecks = IsYesText(run.system.RATINGMODE) && !sv::SameText(run.system.RATINGSYSTEM, "None");
    std::vector<ScoringStart> starts;
    ComExprList condition;
    std::vector<long> members;

    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1) {
            continue;
        }
        if (run.medalRace == 0 && medal && medalRank == race.RANK) {
            run.medalRace = race.HANDLE;
        }
        std::int32_t raceLargest = 0;
        ReadScoringStarts(starts, race.STARTS.str());
        for (std::size_t j = 0; j < starts.size(); ++j) {
            const ScoringStart& start = starts[j];
            const auto startNum = static_cast<std::int32_t>(j + 1);
            if (windChecks && !sv::IsBlank(start.WINDSTRENGTH)) {
                if (sv::IsBlank(run.system.WINDSTRENGTHS)) {
                    sv::ScoringProblem(
                        sv::Translate("Wind strength logged in race but no wind strengths defined in scoring system"),
                        0, race.HANDLE);
                    return StopScoring(run);
                }
                if (sv::FieldIndex(",", start.WINDSTRENGTH, run.system.WINDSTRENGTHS) == 0) {
                    sv::ScoringProblem(sv::Translate("Wind strengths logged in starts must be one of:") + " " +
                                           sv::Clip(run.system.WINDSTRENGTHS) +
                                           sv::Translate(".  As defined in scoring system."),
                                       0, race.HANDLE);
                    return StopScoring(run);
                }
            }
            ParseComExpr(condition, start.PACKED);
            const std::uint32_t texts = run.keepStartTexts(start.DISTANCE, start.WINDSTRENGTH);
            members.clear();
            for (long i = 0; i < run.size(); ++i) {
                if (!InStart(run, condition, i, r)) {
                    continue;
                }
                members.push_back(i);
                StartCacheRow& row = run.start(i, r);
                if (!row.present) {
                    row.present = true;
                    row.STARTNUM = startNum;
                    row.ALWAYSDISCARD = start.ALWAYSDISCARD;
                    row.NOTDISCARDABLE = start.NOTDISCARDABLE;
                    row.WEIGHT = start.WEIGHT;
                    row.texts = texts;
                } else if (!sv::SuppressScoringErrors) {
                    const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
                    sv::ScoringProblem(ScoringCompetitorLabel(com) + " " +
                                           sv::Translate("is in more than one start of race") + " " +
                                           std::to_string(race.RANK) + ".",
                                       com, race.HANDLE);
                }
            }
            const auto count = static_cast<std::int32_t>(members.size());
            if (run.groupField.empty() && count == 0 && !sv::SuppressScoringErrors) {
                sv::ScoringProblem(sv::Translate("No competitors in start -") + " " + sv::Clip(start.NAME) + " " +
                                       sv::Translate("of race") + " " + std::to_string(race.RANK) + ".",
                                   0, race.HANDLE);
            }
            // Each competitor is scored in the first start that holds it, with that start's size.
            for (long i : members) {
                StartCacheRow& row = run.start(i, r);
                if (row.STARTNUM == startNum) {
                    row.STARTSIZE = count;
                }
            }
            raceLargest = std::max(raceLargest, count);
            run.largestStart = std::max(run.largestStart, count);
        }
        run.maxStart[static_cast<std::size_t>(r - 1)] = raceLargest;
    }

    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1) {
            continue;
        }
        for (long i = 0; i < run.size(); ++i) {
            if (run.start(i, r).present) {
                continue;
            }
            if (!sv::SuppressScoringErrors) {
                const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
                sv::ScoringProblem(ScoringCompetitorLabel(com) + " " + sv::Translate("is not in a start for race") +
                                       " " + std::to_string(race.RANK) + ".",
                                   com, race.HANDLE);
            }
            break;
        }
    }
    return false;
}

// ---- Steps 5, 6 and 7 ---------------------------------------------------------------------------

// These steps look at each result on its own: they visit the results competitor by competitor, the
// order the results lie in, so that a big series does not miss the cache at every result.

bool ClearLaps(ScoringRun& run)
{
    // The steps from here on read the results' rows; this one and the next two read each result
    // they rewrite anew.
    run.readResults();
    if (!run.rows.any(ResultRow::kZeroLaps)) {
        return false;
    }
    const std::vector<char> open = RacesOpenForRescoring(run);
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (open[static_cast<std::size_t>(r)] != 0 && run.row(i, r).has(ResultRow::kZeroLaps) &&
                run.getResult(i, r)) {
                RESQ.rec.LAPS = "";
                RESQ.put();
                run.readResultAgain(i, r);
            }
        }
    }
    return false;
}

bool AutoSetDNC(ScoringRun& run)
{
    const std::vector<char> sailed = SailedRaces(run);
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (sailed[static_cast<std::size_t>(r)] != 0 && run.row(i, r).kind <= 0 && run.getResult(i, r)) {
                RESQ.rec.RESTYPE = se::kResCode;
                RESQ.rec.CODE = "DNC";
                RESQ.rec.CODEPOINTS = "";
                RESQ.rec.RESET = 1;
                RESQ.put();
                run.readResultAgain(i, r);
            }
        }
    }
    return false;
}

bool SetElapsedTimes(ScoringRun& run)
{
    if (!run.rows.anyTime()) {
        return false; // no finish time to work an elapsed time from
    }
    const std::vector<char> open = RacesOpenForRescoring(run);
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (open[static_cast<std::size_t>(r)] != 0 && run.row(i, r).kind == se::kResFinish && run.getResult(i, r)) {
                RESQ.rec.ELAPSED = sv::ElapsedBetween(RESQ.rec.FINISHTIME.str(), RESQ.rec.STARTTIME.str());
                RESQ.put();
                run.readResultAgain(i, r);
            }
        }
    }
    return false;
}

// ---- Step 10 ------------------------------------------------------------------------------------

bool CalcMaxBoatsThatCameToStartArea(ScoringRun& run)
{
    run.mostAtStartArea = 0;
    // Counted competitor by competitor, the order steps 5 to 7 visit the results in.
    const std::vector<char> sailed = SailedRaces(run);
    std::vector<std::int32_t> count(sailed.size(), 0);
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (sailed[static_cast<std::size_t>(r)] == 0) {
                continue;
            }
            const ResultRow& row = run.row(i, r);
            if (row.kind != se::kResCode || run.rows.code(row).cameToStartArea != 0) {
                ++count[static_cast<std::size_t>(r)];
            }
        }
    }
    for (long r = 1; r <= run.races(); ++r) {
        if (sailed[static_cast<std::size_t>(r)] != 0) {
            run.mostAtStartArea = std::max(run.mostAtStartArea, count[static_cast<std::size_t>(r)]);
        }
    }
    return false;
}

} // namespace km::scoring
