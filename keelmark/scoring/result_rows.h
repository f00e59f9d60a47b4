#pragma once

// What the scoring steps read of each result, read once per run into rows of numbers. From the
// series checks on, the steps score the results race by race; a race's results lie a whole
// competitor apart in RESQ, so reading a kind or a place from each would miss the cache at every
// result. A row holds the result's kind, its recorded place as a whole number, its code (an index
// into the run's list of the codes its results use, each asked of the scoring system once) and what
// the checks need to know of its texts. The texts themselves are read from the result only where a
// step needs them, for the few results it scores from them.
//
// The rows are read by the first step that rewrites results (laps of 0); that step and the next
// two (automatic DNCs, elapsed times of finish times) read each result they rewrite anew. The
// later steps change only points, positions, discards and times, which the rows do not hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series/result_facts.h"

namespace km::scoring {

// What the current scoring system says of one code.
struct RunCode {
    std::string text; // the code as the results hold it
    bool exists = false;
    bool penalty = false; // has the penalty flag
    bool dnc = false;     // "DNC" in any case
    bool averaging = false;
    bool setByHand = false;
    std::int32_t cameToStartArea = 0;
    std::int32_t countsAsStarted = 0;
    std::int32_t countsAsFinished = 0;
    bool discardable = false;
    bool averageExceptDiscards = false;
    double averageExceptDiscardsN = 0;
    bool fixedPenalty = false;     // the method "Fixed penalty":
    double fixedPenaltyPoints = 0; //   the points it adds
};

struct ResultRow {
    // Facts about the result's texts, worked out as the checks would.
    enum Mark : std::uint8_t {
        kRecordedPlaceProblem = 1, // a place, or a penalty code with a place, whose place is wrong
        kInvalidRating = 2,        // a race rating that is not a number
        kBlankLaps = 4,
        kLapsOrElapsedProblem = 8, // non-numeric laps or an elapsed time the result's kind refuses
        kCodeProblem = 16,         // an unknown code, or one set by hand without good points
        kZeroLaps = 32,            // laps of 0, which mean none
    };
    std::int32_t kind = 0;     // RESTYPE
    std::int32_t recorded = 0; // RECORDEDPOS as a whole number
    std::uint32_t code = 0;    // the code (ResultRows::code), 0: none
    std::uint8_t marks = 0;

    bool has(Mark mark) const { return (marks & mark) != 0; }
};

// What the checks find wrong with a result's texts (nullptr or None: nothing); the rows' marks say
// whether there is anything, these say what, for the result a check reports.
// The recorded place of a place, or of a penalty code given a place.
const char* RecordedPlaceProblem(const series::ResRecord& res);
using series::InvalidRaceRating;
// The laps or elapsed time of a time, or of a penalty code in a race sailed on times (`timedRace`).
const char* LapsAndElapsedProblem(const series::ResRecord& res, bool timedRace);
enum class CodeProblem { None, Unknown, NoPoints, BadPoints };
CodeProblem CodeProblemOf(const series::ResRecord& res);

// What the result alone decides of its row and its points, whatever the scoring system (taken as
// the walk preparing the results takes them, or as a load in order takes them): read from the
// record, or kept in the columns of the results.
using series::ReadResultFacts;
using series::ResultFacts;

class ResultRows {
public:
    // Forgets every row and code; `results` rows of empty results.
    void reset(std::size_t results);
    // Reads the result at row k.
    void read(std::size_t k, const series::ResRecord& res);
    // Makes row k of the facts of the result `res` (whose times are read only when it is a time or
    // a penalty code).
    void read(std::size_t k, const ResultFacts& facts, const series::ResRecord& res);

    const ResultRow& at(std::size_t k) const { return k < rows_.size() ? rows_[k] : kEmpty; }
    // The code of a row (code 0: the empty code of no code).
    const RunCode& code(const ResultRow& row) const { return codes_[row.code < codes_.size() ? row.code : 0]; }

    // A code result whose code has the penalty flag.
    bool isPenaltyCode(const ResultRow& row) const;
    // A result that has a time to correct: an elapsed or finish time, or a code whose penalty keeps
    // the boat's time.
    bool isTimed(const ResultRow& row) const;
    // A code result of the code DNC.
    bool isDnc(const ResultRow& row) const;

    // Whether a row read since the reset had the mark, was a time, or was timed (isTimed). A row
    // read again keeps what it added, so a false answer is sure: no row is so, and a step that
    // looks only at such rows has nothing to do.
    bool any(ResultRow::Mark mark) const { return (anyMarks_ & mark) != 0; }
    bool anyTime() const { return anyTime_; }
    bool anyTimed() const { return anyTimed_; }

private:
    std::uint32_t codeOf(std::string_view text);
    static const ResultRow kEmpty;
    std::vector<ResultRow> rows_;
    std::vector<RunCode> codes_; // [0]: no code
    std::uint8_t anyMarks_ = 0;
    bool anyTime_ = false;
    bool anyTimed_ = false;
};

} // namespace km::scoring
