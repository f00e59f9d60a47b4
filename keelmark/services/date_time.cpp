#include "keelmark/services/date_time.h"

#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "platform/pictures/pictures.h"

#include <array>
#include <utility>

namespace km::services {
namespace {

// Each part of a moment text is held in 32 characters.
constexpr std::size_t kPartWidth = 32;
constexpr std::int64_t kSecondsPerDay = 86400;

// The date and time parts of a [date@]time text: a text that splits at "@" into exactly two
// fields has both; any other text is all time.
std::pair<std::string, std::string> SplitMoment(std::string_view text)
{
    if (FieldCount("@", text) == 2) {
        return {FieldAt("@", text, 1).substr(0, kPartWidth), FieldAt("@", text, 2).substr(0, kPartWidth)};
    }
    return {std::string(), std::string(text.substr(0, kPartWidth))};
}

std::int64_t SecondsOfTime(const std::string& time)
{
    const std::string clipped = Clip(time);
    if (IsNumberText(time) && (clipped.size() == 4 || clipped.size() == 6)) {
        // hhmm or hhmmss
        std::int64_t seconds = 3600 * WholeTimePart(clipped.substr(0, 2)) + 60 * WholeTimePart(clipped.substr(2, 2));
        if (clipped.size() == 6) {
            seconds += WholeTimePart(clipped.substr(4, 2));
        }
        return seconds;
    }
    const std::string sep(1, TimeSeparatorOf(time));
    const std::int64_t h = WholeTimePart(FieldAt(sep, time, 1));
    const std::int64_t m = WholeTimePart(FieldAt(sep, time, 2));
    if (FieldCount(sep, time) == 3) {
        return 3600 * h + 60 * m + WholeTimePart(FieldAt(sep, time, 3));
    }
    return 3600 * h + 60 * m; // only hours and minutes count; "12" alone is 12 hours
}

std::string SeriesDateOrder()
{
    return SeriesOptionText("serdatespec");
}

// The day number of a date text in a date order; 0 when it does not read.
std::int32_t DayOfDate(std::string_view date, std::string_view dateOrder)
{
    return platform::pictures::DeformatDate(date, DatePictureOfOrder(dateOrder));
}

// A time as SecondsOfTime means it: hhmm or hhmmss (any run of digits is hours), or h:m or h:m:s
// with one separator.
bool IsReadableTime(std::string_view time)
{
    const std::string clipped = Trimmed(time);
    if (IsDigits(clipped)) {
        return true;
    }
    const std::string sep(1, TimeSeparatorOf(clipped));
    if (clipped.empty() || clipped.front() == sep[0] || clipped.back() == sep[0]) {
        return false;
    }
    const int parts = FieldCount(sep, clipped);
    if (parts < 2 || parts > 3) {
        return false;
    }
    for (int n = 1; n <= parts; ++n) {
        if (!IsDigits(FieldAt(sep, clipped, n))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string DatePictureOfOrder(std::string_view dateOrder)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPictures = {{
        {"d/m/y", "@D6"},
        {"m/d/y", "@D2"},
        {"y/m/d", "@D10"},
        {"d-m-y", "@D6-"},
        {"m-d-y", "@D2-"},
        {"y-m-d", "@D10-"},
    }};
    const std::string order = Trimmed(dateOrder);
    for (const auto& [spec, picture] : kPictures) {
        if (order == spec) {
            return std::string(picture);
        }
    }
    return "@D17";
}

std::int64_t DeformatDateTime(std::string_view text)
{
    if (IsBlank(text)) {
        return 0;
    }
    const auto [date, time] = SplitMoment(text);
    std::int64_t seconds = 0;
    if (!IsBlank(date)) {
        seconds = static_cast<std::int64_t>(DayOfDate(date, SeriesDateOrder())) * kSecondsPerDay;
    }
    return seconds + SecondsOfTime(time);
}

std::string ElapsedBetween(std::string_view finish, std::string_view start)
{
    std::int64_t elapsed = 0;
    if (!IsBlank(finish) && !IsBlank(start)) {
        const std::int64_t f = DeformatDateTime(finish);
        const std::int64_t s = DeformatDateTime(start);
        elapsed = f - s;
        if (f < s) {
            elapsed += kSecondsPerDay; // a finish after midnight of a race started the day before
        }
        if (elapsed < 0) {
            elapsed = 0;
        }
    }
    auto timePart = [](std::string_view text) {
        return FieldCount("@", text) == 2 ? FieldAt("@", text, 2) : std::string(text);
    };
    const std::string sample = Clip(timePart(start)) + Clip(timePart(finish));
    return FormatElapsed(elapsed, sample);
}

bool IsReadableMoment(std::string_view text)
{
    return IsReadableMoment(text, SeriesDateOrder());
}

bool IsReadableMoment(std::string_view text, std::string_view dateOrder)
{
    if (IsBlank(text)) {
        return true;
    }
    const auto [date, time] = SplitMoment(text);
    if (FieldCount("@", text) == 2 && DayOfDate(date, dateOrder) == 0) {
        return false;
    }
    return IsReadableTime(time);
}

} // namespace km::services
