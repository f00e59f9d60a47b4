#pragma once

// What a result's own texts tell the scoring, whatever its scoring system, and whether the walk that
// prepares the results for a scoring would leave the result as it is. Both the scoring's walk and a
// load that reads the results in order take a result's facts here, so that the columns of the
// results (result_columns.h) hold the same numbers however they were filled.

#include <cstdint>
#include <string_view>

namespace km::series {

struct ResRecord;

// How its place and texts would fare as a place, a time or a code with a penalty: which of those
// it is the scoring system then says. The times of a time or a code are not among them: the
// scoring looks at them in the record, so that the elapsed times are read when and as often as its
// steps always read them.
struct ResultFacts {
    enum Fact : std::uint16_t {
        kPlainPlace = 1,            // the recorded place is one to nine digits
        kPlaceProblemAsPlace = 2,   // RecordedPlaceProblem of a place
        kPlaceProblemAsPenalty = 4, // RecordedPlaceProblem of a penalty code
        kInvalidRating = 8,         // InvalidRaceRating
        kBlankLaps = 16,            // no laps
        kZeroLaps = 32,             // laps of 0
        kCodePointsBlank = 64,      // no points given by hand
        kCodePointsNotNumber = 128, // points given by hand that are not a number
        kDiscarded = 256,           // DISCARD
    };
    std::int32_t kind = 0;     // RESTYPE
    std::int32_t recorded = 0; // RECORDEDPOS as a whole number
    std::string_view code;     // CODE, valid while its holder is
    std::uint16_t facts = 0;
    double points = 0; // POINTS as a number

    bool has(Fact fact) const { return (facts & fact) != 0; }
};
// The facts of a result as its record holds them; the code is a view of the record's own.
ResultFacts ReadResultFacts(const ResRecord& res);

// What is wrong with a recorded place that is not blank (not a number, not positive or not whole),
// or nullptr.
const char* RecordedPlaceText(std::string_view text);
// A race rating that is not a number.
bool InvalidRaceRating(const ResRecord& res);
// The number of a points or rating text: its value; blank or not a number gives 0.
double NumberOf(std::string_view text);

// The result has a rating or a carried rating, which the walk carries through its competitor's
// results.
bool HasRatings(const ResRecord& res);
// Tidying empties the result: a kind whose texts say nothing (a code without a code, a place
// without a place or of 0, a time without a time, a kind below none).
bool TidyEmptiesResult(const ResRecord& res);
// A result that clearing, tidying and carrying would leave as it is: nothing of the last scoring
// but its points (kept already), no rating in its competitor's results (`ratings`) to carry.
// Tidying is not asked: the walk asks once it has tidied the result.
bool QuietResult(const ResRecord& res, bool ratings);

} // namespace km::series
