/*
 * Reads the texts of one result record into numbers and flag bits, and answers yes-or-no questions
 * about the record for the walk and the load. It keeps no state and changes no record, so the
 * calls may come in any order. A recorded place first goes through a quick check for plain digits,
 * and only other texts reach the slower text helpers. Points go through a similar quick number
 * read with the same kind of fallback. The code in the returned facts still points into the
 * record.
 */
#include "keelmark/series/result_facts.h"

#include <charconv>
#include <cmath>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::series {

namespace sv = km::services;

namespace {

// A recorded place as results mostly hold it, one to nine digits: its value; false for any other
// text, which is then read as the checks and the places read it.
bool PlainWhole(std::string_view text, std::int32_t& value)
{
    // Nine digits give at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
    // On false, `value` is left untouched.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    std::int32_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

} // namespace

const char* RecordedPlaceText(std::string_view text)
{
    if (!sv::IsNumberText(text)) {
        return "Non-numeric recorded place";
    }
    const double value = sv::TextToReal(text);
    // Sign is tested before wholeness, so "-1.5" is reported as not positive.
    if (value <= 0) {
        return "Recorded places must be positive numbers";
    }
    if (value != std::trunc(value)) {
        return "Recorded places must be integers";
    }
    return nullptr;
}

bool InvalidRaceRating(const ResRecord& res)
{
    return !sv::IsBlank(res.RATING) && !sv::IsNumberText(res.RATING.str());
}

double NumberOf(std::string_view text)
{
    // The common case, a plain decimal number, is read directly; anything else as the text
    // helpers read numbers.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) {
        ++first;
    }
    while (last > first && text[last - 1] == ' ') {
        --last;
    }
    if (first == last) {
        return 0.0;
    }
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The number must use up the whole text: "3.5x" stops at the x and falls through. from_chars
    // also accepts "inf" and "nan", hence the finite test, and refuses a leading plus, which is
    // left to the helpers.
    if (ec == std::errc() && ptr == end && std::isfinite(value)) {
        return value;
    }
    return sv::IsNumberText(text) ? sv::TextToReal(text) : 0.0;
}

ResultFacts ReadResultFacts(const ResRecord& res)
{
    ResultFacts f;
    f.kind = res.RESTYPE;
    f.code = res.CODE.view();
    std::uint16_t facts = 0;
    const std::string_view recorded = res.RECORDEDPOS.view();
    if (PlainWhole(recorded, f.recorded)) {
        // Of a place in plain digits only a 0 is wrong (not positive).
        facts |= ResultFacts::kPlainPlace;
        facts |= f.recorded == 0 ? ResultFacts::kPlaceProblemAsPlace | ResultFacts::kPlaceProblemAsPenalty : 0;
    } else {
        f.recorded = TextToWhole(recorded);
        const bool blank = sv::IsBlank(recorded);
        const bool wrong = !blank && RecordedPlaceText(recorded) != nullptr;
        // A blank place is a problem for a place but not for a penalty code, while a wrong one
        // such as "2.5" is a problem for both.
        facts |= blank || wrong ? ResultFacts::kPlaceProblemAsPlace : 0;
        facts |= wrong ? ResultFacts::kPlaceProblemAsPenalty : 0;
    }
    if (!res.RATING.empty() && InvalidRaceRating(res)) {
        facts |= ResultFacts::kInvalidRating;
    }
    if (sv::IsBlank(res.LAPS)) {
        facts |= ResultFacts::kBlankLaps;
    } else if (sv::Trimmed(res.LAPS.view()) == "0") {
        facts |= ResultFacts::kZeroLaps;
    }
    // For other kinds both code points bits stay clear, whatever CODEPOINTS holds.
    if (res.RESTYPE == kResCode) {
        if (sv::IsBlank(res.CODEPOINTS)) {
            facts |= ResultFacts::kCodePointsBlank;
        } else if (!sv::IsNumberText(res.CODEPOINTS.view())) {
            facts |= ResultFacts::kCodePointsNotNumber;
        }
    }
    facts |= res.DISCARD != 0 ? ResultFacts::kDiscarded : 0;
    f.facts = facts;
    f.points = res.POINTS.empty() ? 0.0 : NumberOf(res.POINTS.view());
    return f;
}

bool HasRatings(const ResRecord& res)
{
    return !res.RATING.empty() || !res.RATING2.empty();
}

bool TidyEmptiesResult(const ResRecord& res)
{
    switch (res.RESTYPE) {
    case kResNone:
        return false;
    case kResCode:
        return sv::IsBlank(res.CODE);
    case kResPlace: {
        // A place in plain digits, as nearly all are, is 0 only when its value is.
        std::int32_t place = 0;
        if (PlainWhole(res.RECORDEDPOS.view(), place)) {
            return place == 0;
        }
        // NumberOf gives 0 for a text that is not a number, so "abc" is emptied like "0.0", while
        // "2.5" and "-1" are kept.
        return sv::IsBlank(res.RECORDEDPOS) || NumberOf(res.RECORDEDPOS.view()) == 0;
    }
    case kResElapsed:
        return sv::IsBlank(res.ELAPSED);
    case kResFinish:
        return sv::IsBlank(res.STARTTIME) && sv::IsBlank(res.FINISHTIME);
    default:
        return res.RESTYPE < 0;
    }
}

bool QuietResult(const ResRecord& res, bool ratings)
{
    // Points count as kept when blank or already equal to CACHEPOINTS.
    return !ratings && (sv::IsBlank(res.POINTS) || res.CACHEPOINTS == res.POINTS) && res.CORRECTED.empty() &&
           res.AVESPEED.empty() && res.EWIN.empty() && res.RWIN.empty() && res.RESET == 0;
}

} // namespace km::series
