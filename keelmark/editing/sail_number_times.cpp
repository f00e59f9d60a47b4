/*
 * Turns typed elapsed times, finish times and places into the text to store, or into the reason
 * for refusing them. Digits alone are padded to whole pairs, checked pair by pair from the right
 * and joined with colons; times typed otherwise keep their layout. Elapsed times are filled up on
 * the left, finish times on the right. A refusal travels in the returned TypedTime, whose text is
 * filled even then, so ok() has to be tested first.
 */
#include "keelmark/editing/sail_number_times.h"

#include <algorithm>
#include <cmath>

#include "keelmark/services/date_time.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace sv = km::services;

namespace {

// The clock parts of a digit text, counted from the right in pairs.
enum ClockPart { kSeconds = 0, kMinutes = 1, kHours = 2 };

int PairFromRight(std::string_view digits, int part)
{
    // Needs at least 2 x (part + 1) digits, or the unsigned subtraction wraps round. In "012345"
    // the minutes start at 6 - 4 = 2 and give 23.
    const std::size_t at = digits.size() - 2 * static_cast<std::size_t>(part + 1);
    return (digits[at] - '0') * 10 + (digits[at + 1] - '0');
}

// The first clock part (from seconds up to `highest`) that no clock shows; empty when all fit.
std::string ClockProblem(std::string_view digits, ClockPart highest)
{
    if (PairFromRight(digits, kSeconds) > 59) {
        return "Seconds cannot be more than 59";
    }
    if (highest >= kMinutes && PairFromRight(digits, kMinutes) > 59) {
        return "Minutes cannot be more than 59";
    }
    if (highest >= kHours && PairFromRight(digits, kHours) > 23) {
        return "Hours cannot be more than 23";
    }
    return {};
}

// Digits (already padded to at least 2 x groups) in pairs from the right joined by ":"; the first
// group takes whatever is left.
std::string Grouped(std::string_view digits, std::size_t groups)
{
    // Nine digits in four groups leave 9 - 6 = 3 for the first: "100123045" becomes 100:12:30:45.
    const std::size_t lead = digits.size() - 2 * (groups - 1);
    std::string text(digits.substr(0, lead));
    for (std::size_t at = lead; at < digits.size(); at += 2) {
        text += ':';
        text += digits.substr(at, 2);
    }
    return text;
}

std::string PaddedLeft(std::string_view digits, std::size_t width)
{
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + std::string(digits);
}

} // namespace

bool IsDigitsOnly(std::string_view text)
{
    const std::string t = sv::Trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TypedTime ElapsedFromTyped(std::string_view typed)
{
    const std::string t = sv::Trimmed(typed);
    TypedTime time{sv::Clip(typed), {}};
    if (IsDigitsOnly(t) && t.size() >= 3) {
        const std::size_t groups = t.size() <= 4 ? 2 : t.size() <= 6 ? 3 : 4;
        const std::string digits = PaddedLeft(t, 2 * groups);
        time.text = Grouped(digits, groups);
        // Two groups check the seconds only, three add the minutes and four the hours. The leading
        // group has no upper limit, so 9000 is accepted as 90:00.
        time.problem = ClockProblem(digits, static_cast<ClockPart>(groups - 2));
        if (!time.ok()) {
            return time;
        }
    }
    // Also reached by one or two digits and by times with separators, which skip the layout above.
    if (sv::DeformatElapsed(time.text) <= 0) {
        time.problem = "An elapsed time must be more than zero";
    }
    return time;
}

TypedTime FinishFromTyped(std::string_view typed)
{
    std::string t = sv::Trimmed(typed);
    if (!IsDigitsOnly(t)) {
        return {sv::Clip(typed), {}};
    }
    // Must come before the zeros are added on the right: 930 becomes 0930 and then 093000. The
    // other way round it would read as 93 hours.
    if (t.size() % 2 != 0) {
        t.insert(0, 1, '0');
    }
    if (t.size() > 6) {
        return {t, "A finish time typed as digits alone has at most six of them (hhmmss)"};
    }
    t.append(6 - t.size(), '0');
    return {Grouped(t, 3), ClockProblem(t, kHours)};
}

TypedTime ElapsedOfFinish(std::string_view finish, std::string_view start)
{
    TypedTime elapsed{sv::ElapsedBetween(finish, start), {}};
    if (sv::DeformatElapsed(elapsed.text) <= 0) {
        elapsed.problem = "The elapsed time from the start time to the finish time is zero";
    }
    return elapsed;
}

TypedTime PlaceFromTyped(std::string_view typed)
{
    TypedTime place{sv::Trimmed(typed), {}};
    // Text that is no number counts as 0, so the test below refuses it together with zero,
    // negative and fractional places.
    const double value = sv::IsNumberText(place.text) ? sv::TextToReal(place.text) : 0;
    if (value <= 0 || value != std::trunc(value)) {
        place.problem = "A place must be a whole number above 0";
    }
    return place;
}

} // namespace km::editing
