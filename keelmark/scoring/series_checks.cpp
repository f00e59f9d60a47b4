#include "keelmark/scoring/series_checks.h"

#include <cmath>
#include <string>

#include "keelmark/series/code_lookup.h"
#include "keelmark/scoring/corrected_times.h"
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
    if (LowerTrim(SCRQ.rec.POINTSSYSTEM) != "custom") {
        return false;
    }
    const std::string list = SCRQ.rec.CUSTOMPOINTS.str();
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

bool MixedResultsFault(ScoringRun& run)
{
    run.raceKind.assign(static_cast<std::size_t>(run.races()), 0);
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1) {
            continue;
        }
        std::int32_t& kind = run.raceKind[static_cast<std::size_t>(r - 1)];
        for (long i = 0; i < run.size(); ++i) {
            const std::int32_t type = run.resultOf(i, r).RESTYPE;
            if (type == se::kResNone || type == se::kResCode) {
                continue;
            }
            if (kind == 0) {
                kind = type;
                continue;
            }
            const bool mixed = (type == se::kResPlace && IsTimeKind(kind)) ||
                               (IsTimeKind(type) && kind == se::kResPlace && !sv::SuppressScoringErrors);
            if (!mixed) {
                continue;
            }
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
        }
    }
    return false;
}

bool RecordedPlaceFault(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1 || run.raceKind[static_cast<std::size_t>(r - 1)] != se::kResPlace) {
            continue;
        }
        for (long i = 0; i < run.size(); ++i) {
            const auto& res = run.resultOf(i, r);
            const bool place = res.RESTYPE == se::kResPlace;
            const bool penalty = res.RESTYPE == se::kResCode && CodeHasPenaltyFlag(res.CODE.str()) != 0 &&
                                 !sv::IsBlank(res.RECORDEDPOS);
            if (!place && !penalty) {
                continue;
            }
            const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
            const std::string text = res.RECORDEDPOS.str();
            std::string fault;
            if (place && sv::IsBlank(text)) {
                fault = "Missing recorded place";
            } else if (!sv::IsNumberText(text)) {
                fault = "Non-numeric recorded place";
            } else if (const double value = sv::TextToReal(text); value <= 0) {
                fault = "Recorded places must be positive numbers";
            } else if (value != std::trunc(value)) {
                fault = "Recorded places must be integers";
            }
            if (!fault.empty()) {
                return Fault(run, sv::Translate(fault), com, race.HANDLE);
            }
        }
    }
    return false;
}

bool RatingAndLapsFault(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        bool withLaps = false;
        bool withoutLaps = false;
        for (long i = 0; i < run.size(); ++i) {
            const auto& res = run.resultOf(i, r);
            const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
            if (!sv::IsBlank(res.RATING) && !sv::IsNumberText(res.RATING.str())) {
                return Fault(run, sv::Translate("Invalid race specific rating for competitor/race"), com, race.HANDLE);
            }
            if (!IsTimeKind(res.RESTYPE)) {
                continue;
            }
            (sv::IsBlank(res.LAPS) ? withoutLaps : withLaps) = true;
            if (withLaps && withoutLaps) {
                return Fault(run,
                             sv::Translate(run.groupValue.empty()
                                               ? "Recorded laps must be all null or all defined per race"
                                               : "Recorded laps must be all null or all defined per race or per scored "
                                                 "group."),
                             com, race.HANDLE);
            }
        }
    }
    return false;
}

bool LapsAndElapsedFault(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1) {
            continue;
        }
        const bool timedRace = IsTimeKind(run.raceKind[static_cast<std::size_t>(r - 1)]);
        for (long i = 0; i < run.size(); ++i) {
            const auto& res = run.resultOf(i, r);
            const bool timed = IsTimeKind(res.RESTYPE);
            const bool penalty =
                res.RESTYPE == se::kResCode && timedRace && CodeHasPenaltyFlag(res.CODE.str()) != 0;
            if (!timed && !penalty) {
                continue;
            }
            const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
            if (!sv::IsBlank(res.LAPS) && !sv::IsNumberText(res.LAPS.str())) {
                return Fault(run, sv::Translate("Non-numeric recorded laps"), com, race.HANDLE);
            }
            const std::int32_t seconds = sv::DeformatElapsed(res.ELAPSED.str());
            if (seconds < 0) {
                return Fault(run, sv::Translate("Elapsed time is less than zero"), com, race.HANDLE);
            }
            if (timed && seconds == 0) {
                return Fault(run, sv::Translate("Elapsed time is zero"), com, race.HANDLE);
            }
        }
    }
    return false;
}

bool CodeFault(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.SAILED != 1) {
            continue;
        }
        for (long i = 0; i < run.size(); ++i) {
            const auto& res = run.resultOf(i, r);
            if (res.RESTYPE != se::kResCode) {
                continue;
            }
            const std::int32_t com = run.competitors[static_cast<std::size_t>(i)];
            const std::string code = res.CODE.str();
            if (CodeExists(code) == 0) {
                return Fault(run, sv::Translate("Invalid code -") + " " + code, com, race.HANDLE);
            }
            if (IsSetPointsByHand(code) != 0) {
                if (sv::IsBlank(res.CODEPOINTS)) {
                    return Fault(run, sv::Translate("Code must have points -") + " " + code, com, race.HANDLE);
                }
                if (!sv::IsNumberText(res.CODEPOINTS.str())) {
                    return Fault(run,
                                 sv::Translate("Code has invalid points -") + " " + sv::Clip(code) + " - " +
                                     res.CODEPOINTS.str(),
                                 com, race.HANDLE);
                }
            }
        }
    }
    return false;
}

}  // namespace

bool CheckSeries(ScoringRun& run)
{
    run.raceKind.assign(static_cast<std::size_t>(run.races()), 0);
    if (CustomPointsFault(run)) {
        return true;
    }
    sv::SpinBusyCursor();
    if (CodeExists("dnc") == 0) {
        return Fault(run,
                     sv::Translate("Cannot find a DNC finishing code; this code must exist before a series can be scored"),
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

}  // namespace km::scoring
