/*
 * Turns each result into a small row of numbers and marks, with one shared entry per distinct
 * code, so that later steps can test a result without going back to its texts. reset() must size
 * the rows first; read() then fills row k, finds its code through codeOf and adds to the flags
 * kept for the whole run. The free functions work from the record itself and say what is wrong
 * with it, where a mark says only that something is.
 */
#include "keelmark/scoring/result_rows.h"

#include <cmath>

#include "keelmark/scoring/scoring_run.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/text.h"

namespace km::scoring {

namespace se = km::series;
namespace sv = km::services;

namespace {

bool IsTimeKind(std::int32_t kind)
{
    return kind == se::kResElapsed || kind == se::kResFinish;
}

bool IsPenaltyCodeResult(const se::ResRecord& res)
{
    return res.RESTYPE == se::kResCode && se::CodeHasPenaltyFlag(res.CODE.str()) != 0;
}

} // namespace

const ResultRow ResultRows::kEmpty{};

// A place needs a recorded place, but a penalty code may go without one: blank text gives "Missing
// recorded place" for the first and nullptr for the second.
const char* RecordedPlaceProblem(const se::ResRecord& res)
{
    const bool place = res.RESTYPE == se::kResPlace;
    const bool penalty = IsPenaltyCodeResult(res) && !sv::IsBlank(res.RECORDEDPOS);
    if (!place && !penalty) {
        return nullptr;
    }
    const std::string_view text = res.RECORDEDPOS.view();
    if (place && sv::IsBlank(text)) {
        return "Missing recorded place";
    }
    return se::RecordedPlaceText(text);
}

// `timedRace` matters only for penalty codes; times are checked whatever it says. Laps are tested
// first, so they are what is reported when the elapsed time is wrong too. An elapsed time of 0 is
// a problem for a time but passes for a penalty code.
const char* LapsAndElapsedProblem(const se::ResRecord& res, bool timedRace)
{
    const bool timed = IsTimeKind(res.RESTYPE);
    if (!timed && !(timedRace && IsPenaltyCodeResult(res))) {
        return nullptr;
    }
    if (!sv::IsBlank(res.LAPS) && !sv::IsNumberText(res.LAPS.str())) {
        return "Non-numeric recorded laps";
    }
    const std::int32_t seconds = sv::DeformatElapsed(res.ELAPSED.str());
    if (seconds < 0) {
        return "Elapsed time is less than zero";
    }
    if (timed && seconds == 0) {
        return "Elapsed time is zero";
    }
    return nullptr;
}

CodeProblem CodeProblemOf(const se::ResRecord& res)
{
    if (res.RESTYPE != se::kResCode) {
        return CodeProblem::None;
    }
    const std::string& code = res.CODE.str();
    if (se::CodeExists(code) == 0) {
        return CodeProblem::Unknown;
    }
    if (se::IsSetPointsByHand(code) != 0) {
        if (sv::IsBlank(res.CODEPOINTS)) {
            return CodeProblem::NoPoints;
        }
        if (!sv::IsNumberText(res.CODEPOINTS.str())) {
            return CodeProblem::BadPoints;
        }
    }
    return CodeProblem::None;
}

void ResultRows::reset(std::size_t results)
{
    rows_.assign(results, ResultRow{});
    // Entry 0 stands for no code, which is why codeOf searches from 1 and a row with code 0 still
    // has an entry to refer to.
    codes_.assign(1, RunCode{});
    anyMarks_ = 0;
    anyTime_ = false;
    anyTimed_ = false;
}

void ResultRows::read(std::size_t k, const se::ResRecord& res)
{
    read(k, ReadResultFacts(res), res);
}

void ResultRows::read(std::size_t k, const ResultFacts& facts, const se::ResRecord& res)
{
    if (k >= rows_.size()) {
        return;
    }
    ResultRow& row = rows_[k];
    row.kind = facts.kind;
    row.recorded = facts.recorded;
    // A code result with empty text gets entry 0, whose `exists` is false, so it ends up marked
    // kCodeProblem below.
    row.code = facts.code.empty() ? 0 : codeOf(facts.code);
    row.marks = 0;
    // Most results are places or times with good texts; the checks' own questions are asked only
    // of the kinds each check looks at.
    const bool codeResult = row.kind == se::kResCode;
    // This reference is taken after codeOf has run, because adding a code can move the whole list
    // and leave an earlier reference dangling.
    const RunCode& runCode = code(row);
    const bool penalty = codeResult && runCode.penalty;
    if (row.kind == se::kResPlace) {
        row.marks |= facts.has(ResultFacts::kPlaceProblemAsPlace) ? ResultRow::kRecordedPlaceProblem : 0;
    } else if (penalty) {
        // The facts hold both verdicts on the place, since they are worked out without the scoring
        // system; only here is it known whether the code has the penalty flag.
        row.marks |= facts.has(ResultFacts::kPlaceProblemAsPenalty) ? ResultRow::kRecordedPlaceProblem : 0;
    }
    row.marks |= facts.has(ResultFacts::kInvalidRating) ? ResultRow::kInvalidRating : 0;
    row.marks |= facts.has(ResultFacts::kBlankLaps) ? ResultRow::kBlankLaps : 0;
    row.marks |= facts.has(ResultFacts::kZeroLaps) ? ResultRow::kZeroLaps : 0;
    if (IsTimeKind(row.kind) || penalty) {
        // Passing true marks penalty codes as if the race were timed. In a race that is not,
        // LapsAndElapsedProblem can still answer nullptr for a marked row, so the mark alone does
        // not settle it.
        row.marks |= LapsAndElapsedProblem(res, true) != nullptr ? ResultRow::kLapsOrElapsedProblem : 0;
    }
    if (codeResult) {
        const bool badPoints = facts.has(ResultFacts::kCodePointsBlank) || facts.has(ResultFacts::kCodePointsNotNumber);
        row.marks |= !runCode.exists || (runCode.setByHand && badPoints) ? ResultRow::kCodeProblem : 0;
    }
    anyMarks_ |= row.marks;
    anyTime_ = anyTime_ || IsTimeKind(row.kind);
    anyTimed_ = anyTimed_ || IsTimeKind(row.kind) || penalty;
}

std::uint32_t ResultRows::codeOf(std::string_view text)
{
    // A run meets few codes: a look along the list finds each.
    for (std::size_t c = 1; c < codes_.size(); ++c) {
        // The match is exact, so "DNC" and "dnc" take two entries; both have `dnc` set, as that
        // test ignores case.
        if (codes_[c].text == text) {
            return static_cast<std::uint32_t>(c);
        }
    }
    RunCode code;
    code.text = std::string(text);
    code.exists = se::CodeExists(text) != 0;
    code.penalty = se::CodeHasPenaltyFlag(text) != 0;
    code.dnc = sv::SameText(text, "DNC");
    code.averaging = se::IsAverageCode(text) != 0;
    code.setByHand = se::IsSetPointsByHand(text) != 0;
    code.cameToStartArea = se::CodeCameToStartArea(text);
    code.countsAsStarted = se::CodeCountsAsStarted(text);
    code.countsAsFinished = se::CodeCountsAsFinished(text);
    code.discardable = se::CodeIsDiscardable(text) != 0;
    code.averageExceptDiscards = se::IsAverageExceptDiscards(text, code.averageExceptDiscardsN) != 0;
    std::string penalty;
    code.fixedPenalty = se::GetFixedPenalty(text, penalty) != 0;
    code.fixedPenaltyPoints = NumberOf(penalty);
    codes_.push_back(std::move(code));
    return static_cast<std::uint32_t>(codes_.size() - 1);
}

bool ResultRows::isPenaltyCode(const ResultRow& row) const
{
    return row.kind == se::kResCode && code(row).penalty;
}

// The same rule sets anyTimed_ in read(). The two must change together, or a step trusting a false
// anyTimed() would pass over rows that count as timed.
bool ResultRows::isTimed(const ResultRow& row) const
{
    return IsTimeKind(row.kind) || isPenaltyCode(row);
}

bool ResultRows::isDnc(const ResultRow& row) const
{
    return row.kind == se::kResCode && code(row).dnc;
}

} // namespace km::scoring
