#pragma once

// The times a race officer types into the sail-number wizard as boats finish. Digits alone are the
// fast way: 12345 is an elapsed time of 01:23:45 and 1030 a finish at 10:30:00. Times typed with
// separators are kept as typed. A time that no clock can show (75 seconds, 93 hours), or one that
// scoring could not use (an elapsed time of zero), is refused with the reason, so nothing is stored
// that a later scoring run would stop at.

#include <string>
#include <string_view>

namespace km::editing {

// A typed time as it would be stored, or why it cannot be.
struct TypedTime {
    std::string text;    // laid out from digits, or as typed
    std::string problem; // empty when the time can be stored; else the reason (untranslated)
    bool ok() const { return problem.empty(); }
};

// True when the trimmed text is made of digits only.
bool IsDigitsOnly(std::string_view text);

// An elapsed time: three or more digits are laid out from the right as mm:ss (3-4 digits), hh:mm:ss
// (5-6) or dd:hh:mm:ss (7 or more, the days taking any extra digits), empty places 0. Seconds above
// 59, and in the longer layouts minutes above 59 and (dd:hh:mm:ss) hours above 23, are refused; so
// is a time that reads as no time at all (0, 00:00, -5).
TypedTime ElapsedFromTyped(std::string_view typed);

// A finish time: digits are made even in length by a leading 0, padded on the right with zeros to
// six and laid out as hh:mm:ss (930 is 09:30:00, 93 is 93:00:00); more than six digits are refused,
// as are seconds or minutes above 59 and hours above 23.
TypedTime FinishFromTyped(std::string_view typed);

// The finish time stored with a start time: the elapsed time between them (ElapsedBetween) must be
// more than zero, or scoring would stop at it. Gives the elapsed text, or the problem.
TypedTime ElapsedOfFinish(std::string_view finish, std::string_view start);

// A place: a whole number above 0, as scoring ranks them.
TypedTime PlaceFromTyped(std::string_view typed);

} // namespace km::editing
