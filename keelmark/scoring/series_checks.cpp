#include "keelmark/scoring/series_checks.h"

#include <cmath>
#include <string>
#include <vector>

#include "keelmark/scoring/corrected_times.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::RACQ;

namespace {

bool Fault(ScoringRun& run, const std::string& text, std::int32_t com, std::int32_t rac)
{
    sv::ScoringProblem(text, com, rac);
    return StopScoring(run);
}

bool IsTimeKind(std::int32_t kind)
{
    return kind == se::kResElapsed || kind == se::kResFinish;
}

bool CustomPointsFault(ScoringRun& run)
{
    if (LowerTrim(run.system.POINTSSYSTEM) != "custom") {
        return false;
    }
    const std::string list = run.system.CUSTOMPOINTS.str();
    if (sv::IsBlank(list)) {
        return Fault(run, sv::Translate("Null custom points list!"), 0, 0);
    }
    if (sv::SuppressScoringErrors) {
        return false;
    }
    const int entries = sv::FieldCount(",", list);
    for (int k = 1; k <= entries; ++k) {
        const std::string entry = sv::FieldAt(",", list, k);
        if (sv::IsBlank(entry)) {
            return Fault(run,
                         sv::Translate("Null value in custom points list (check you don't have a trailing comma) -") +
                             " " + sv::Clip(list),
                         0, 0);
        }
        if (!sv::IsNumberText(entry)) {
            return Fault(run, sv::Translate("Invalid custom points list entry -") + " " + entry, 0, 0);
        }
        if (sv::TextToReal(entry) < 0) {
            return Fault(run, sv::Translate("Invalid negative custom points entry -") + " " + entry, 0, 0);
        }
    }
    return false;
}

// The checks of the results find the first fault race by race (RACQ order) and, within a race,
// competitor by competitor. They visit the results competitor by competitor instead, the order the
// results lie in: a race's results lie a whole competitor apart, and visiting them race by race
// misses the cache at every result of a big series. A fault found in an earlier race takes the
// place of one found in a later race, so that the fault reported is the same.
//
// `isFault(i, r, row)` says whether competitor i's result in race r is at fault, from its row (a
// check that keeps state per race sees each race's results in competitor order); `report(i, r,
// res)` reports the first fault from the result itself and stops the run. Only the races that
// `visit` marks (by RACQ position) are checked.
template <class IsFault, class Report>
bool FirstResultFault(ScoringRun& run, const std::vector<char>& visit, IsFault&& isFault, Report&& report)
{
    long faultI = 0;
    long faultR = 0;
    for (long i = 0; i < run.size(); ++i) {
        const long last = faultR == 0 ? run.races() : faultR - 1;
        for (long r = 1; r <= last; ++r) {
            if (visit[static_cast<std::size_t>(r)] != 0 && isFault(i, r, run.row(i, r))) {
                faultI = i;
                faultR = r;
                break;
            }
        }
    }
    return faultR != 0 && report(faultI, faultR, run.resultOf(faultI, faultR));
}

// The races to check, by RACQ position: every race, or the sailed races only.
std::vector<char> RacesToCheck(const ScoringRun& run, bool sailedOnly)
{
    std::vector<char> visit(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        visit[static_cast<std::size_t>(r)] = !sailedOnly || RACQ.at(r).SAILED == 1 ? 1 : 0;
    }
    return visit;
}

std::int32_t CompetitorHandle(const ScoringRun& run, long i)
{
    return run.competitors[static_cast<std::size_t>(i)];
}

bool MixedResultsFault(ScoringRun& run)
{
    run.raceKind.assign(static_cast<std::size_t>(run.races()), 0);
    // The first place or time of a race gives its kind; a result of the other kind is a fault.
    auto isFault = [&run](long, long r, const ResultRow& row) {
        const std::int32_t type = row.kind;
        if (type == se::kResNone || type == se::kResCode) {
            return false;
        }
        std::int32_t& kind = run.raceKind[static_cast<std::size_t>(r - 1)];
        if (kind == 0) {
            kind = type;
            return false;
        }
        return (type == se::kResPlace && IsTimeKind(kind)) ||
               (IsTimeKind(type) && kind == se::kResPlace && !sv::SuppressScoringErrors);
    };
    auto report = [&run](long, long r, const ResRecord&) {
        const auto& race = RACQ.at(r);
        if (run.groupField.empty()) {
            return Fault(run,
                         sv::Translate("Places and elapsed times have both been recorded in this race; this is not "
                                       "allowed, since it is impossible to score across all competitors; perhaps "
                                       "you meant to score by field?"),
                         0, race.HANDLE);
        }
        return Fault(run,
                     sv::Translate("Places and Elapsed times have both been recorded in this race for boats with") +
                         " " + sv::Clip(run.groupField) + "=" + sv::Clip(run.groupValue) +
                         sv::Translate("; this makes it impossible to score by") + " " + run.groupField + ".",
                     0, race.HANDLE);
    };
    return FirstResultFault(run, RacesToCheck(run, true), isFault, report);
}

bool RecordedPlaceFault(ScoringRun& run)
{
    if (!run.rows.any(ResultRow::kRecordedPlaceProblem)) {
        return false;
    }
    std::vector<char> visit = RacesToCheck(run, true);
    for (long r = 1; r <= run.races(); ++r) {
        if (run.raceKind[static_cast<std::size_t>(r - 1)] != se::kResPlace) {
            visit[static_cast<std::size_t>(r)] = 0;
        }
    }
    return FirstResultFault(
        run, visit, [](long, long, const ResultRow& row) { return row.has(ResultRow::kRecordedPlaceProblem); },
        [&run](long i, long r, const ResRecord& res) {
            return Fault(run, sv::Translate(RecordedPlaceProblem(res)), CompetitorHandle(run, i), RACQ.at(r).HANDLE);
        });
}

bool RatingAndLapsFault(ScoringRun& run)
{
    // Without a time, only an invalid rating is a fault.
    if (!run.rows.any(ResultRow::kInvalidRating) && !run.rows.anyTime()) {
        return false;
    }
    // Per race: whether a timed result with laps, and one without, has been seen.
    std::vector<char> withLaps(static_cast<std::size_t>(run.races()) + 1, 0);
    std::vector<char> withoutLaps(withLaps.size(), 0);
    auto isFault = [&](long, long r, const ResultRow& row) {
        if (row.has(ResultRow::kInvalidRating)) {
            return true;
        }
        if (!IsTimeKind(row.kind)) {
            return false;
        }
        (row.has(ResultRow::kBlankLaps) ? withoutLaps : withLaps)[static_cast<std::size_t>(r)] = 1;
        return withLaps[static_cast<std::size_t>(r)] != 0 && withoutLaps[static_cast<std::size_t>(r)] != 0;
    };
    auto report = [&run](long i, long r, const ResRecord& res) {
        const std::int32_t com = CompetitorHandle(run, i);
        if (InvalidRaceRating(res)) {
            return Fault(run, sv::Translate("Invalid race specific rating for competitor/race"), com,
                         RACQ.at(r).HANDLE);
        }
        return Fault(run,
                     sv::Translate(run.groupValue.empty()
                                       ? "Recorded laps must be all null or all defined per race"
                                       : "Recorded laps must be all null or all defined per race or per scored "
                                         "group."),
                     com, RACQ.at(r).HANDLE);
    };
    return FirstResultFault(run, RacesToCheck(run, false), isFault, report);
}

bool LapsAndElapsedFault(ScoringRun& run)
{
    if (!run.rows.any(ResultRow::kLapsOrElapsedProblem)) {
        return false;
    }
    auto timedRace = [&run](long r) { return IsTimeKind(run.raceKind[static_cast<std::size_t>(r - 1)]); };
    return FirstResultFault(
        run, RacesToCheck(run, true),
        [&](long, long r, const ResultRow& row) {
            return row.has(ResultRow::kLapsOrElapsedProblem) && (IsTimeKind(row.kind) || timedRace(r));
        },
        [&](long i, long r, const ResRecord& res) {
            return Fault(run, sv::Translate(LapsAndElapsedProblem(res, timedRace(r))), CompetitorHandle(run, i),
                         RACQ.at(r).HANDLE);
        });
}

bool CodeFault(ScoringRun& run)
{
    if (!run.rows.any(ResultRow::kCodeProblem)) {
        return false;
    }
    auto report = [&run](long i, long r, const ResRecord& res) {
        const std::int32_t com = CompetitorHandle(run, i);
        const std::int32_t rac = RACQ.at(r).HANDLE;
        const std::string code = res.CODE.str();
        switch (CodeProblemOf(res)) {
        case CodeProblem::Unknown:
            return Fault(run, sv::Translate("Invalid code -") + " " + code, com, rac);
        case CodeProblem::NoPoints:
            return Fault(run, sv::Translate("Code must have points -") + " " + code, com, rac);
        case CodeProblem::BadPoints:
        case CodeProblem::None:
            break;
        }
        return Fault(run,
                     sv::Translate("Code has invalid points -") + " " + sv::Clip(code) + " - " + res.CODEPOINTS.str(),
                     com, rac);
    };
    return FirstResultFault(
        run, RacesToCheck(run, true), [](long, long, const ResultRow& row) { return row.has(ResultRow::kCodeProblem); },
        report);
}

} // namespace

bool CheckSeries(ScoringRun& run)
{
    run.raceKind.assign(static_cast<std::size_t>(run.races()), 0);
    if (CustomPointsFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (CodeExists("dnc") == 0) {
        return Fault(
            run, sv::Translate("Cannot find a DNC finishing code; this code must exist before a series can be scored"),
            0, 0);
    }
    sv::SpinBusyCursor();
    if (MixedResultsFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (RecordedPlaceFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (RatingAndLapsFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (LapsAndElapsedFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (CodeFault(run)) {
        return true;
    }
    if (IsKnownRatingSystem(run.ratingSystem) == 0) {
        return Fault(run, sv::Translate("Invalid rating system -") + " " + sv::Clip(run.ratingSystem), 0, 0);
    }
    return false;
}

} // namespace km::scoring
