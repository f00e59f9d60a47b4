#include "platform/pictures/system_formats.h"

#include "platform/files/codepage.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace platform::pictures {
namespace {

// strftime formats of one locale.
struct Formats {
    std::string shortDate;
    std::string longDate;
    std::string shortTime;
    std::string longTime;
};

// The forms the program has always shown in the C locale.
Formats PlainFormats()
{
    return {"%-d %b %Y", "%A, %-d %B %Y", "%H:%M:%S", "%H:%M:%S %Z"};
}

// The order of day, month and year in a strftime format; "MDY" when it does not hold all three.
std::string OrderOfFormat(std::string_view format)
{
    std::string order;
    auto add = [&order](std::string_view elements) {
        for (const char element : elements) {
            if (order.find(element) == std::string::npos) {
                order += element;
            }
        }
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        while (i < format.size() && std::strchr("-_0^#EO", format[i]) != nullptr) {
            ++i; // flags and modifiers
        }
        if (i == format.size()) {
            break;
        }
        switch (format[i]) {
        case 'd':
        case 'e':
            add("D");
            break;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
            add("M");
            break;
        case 'y':
        case 'Y':
            add("Y");
            break;
        case 'D':
            add("MDY");
            break;
        case 'F':
            add("YMD");
            break;
        default:
            break;
        }
    }
    return order.size() == 3 ? order : "MDY";
}

// The short time without its seconds: "%H:%M:%S" gives "%H:%M", "%r" gives "%I:%M %p".
std::string WithoutSeconds(std::string format)
{
    for (const auto& [whole, parts] :
         {std::pair<std::string_view, std::string_view>{"%T", "%H:%M:%S"}, {"%r", "%I:%M:%S %p"}}) {
        for (auto at = format.find(whole); at != std::string::npos; at = format.find(whole, at)) {
            format.replace(at, whole.size(), parts);
        }
    }
    const auto seconds = format.find("%S");
    if (seconds != std::string::npos) {
        const std::size_t from =
            seconds > 0 && std::strchr(":.", format[seconds - 1]) != nullptr ? seconds - 1 : seconds;
        format.erase(from, seconds + 2 - from);
    }
    return format;
}

// The locale that the environment names for dates and times, as the C library resolves it.
std::string TimeLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

bool IsPlainLocale(std::string_view name)
{
    return name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

struct SystemLocale {
    locale_t locale = static_cast<locale_t>(nullptr); // null: the plain forms
    bool utf8 = false;
    Formats formats = PlainFormats();
};

const SystemLocale& TheSystemLocale()
{
    static const SystemLocale system = [] {
        SystemLocale s;
        const std::string name = TimeLocaleName();
        if (IsPlainLocale(name)) {
            return s;
        }
        s.locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (s.locale == static_cast<locale_t>(nullptr)) {
            return s;
        }
        s.utf8 = std::string_view(nl_langinfo_l(CODESET, s.locale)) == "UTF-8";
        const std::string date = nl_langinfo_l(D_FMT, s.locale);
        const std::string time = nl_langinfo_l(T_FMT, s.locale);
        const std::string order = OrderOfFormat(date);
        s.formats.shortDate = date;
        s.formats.longDate = order == "DMY" ? "%A, %-d %B %Y" : order == "YMD" ? "%A, %Y %B %-d" : "%A, %B %-d, %Y";
        s.formats.shortTime = WithoutSeconds(time);
        s.formats.longTime = time + " %Z";
        return s;
    }();
    return system;
}

std::string Format(const std::string& format, const std::tm& when)
{
    const SystemLocale& system = TheSystemLocale();
    char text[256];
    const std::size_t length = system.locale != static_cast<locale_t>(nullptr)
                                   ? strftime_l(text, sizeof text, format.c_str(), &when, system.locale)
                                   : std::strftime(text, sizeof text, format.c_str(), &when);
    const std::string bytes(text, length);
    return system.utf8 ? files::Utf8ToCp1252(bytes) : bytes;
}

} // namespace

std::string SystemDateText(int year, int month, int day, bool longForm)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_isdst = -1;
    // The weekday and the day of the year, from the calendar alone (timegm counts every year of the
    // proleptic Gregorian calendar).
    std::tm counted = when;
    const std::time_t seconds = timegm(&counted);
    std::tm filled{};
    gmtime_r(&seconds, &filled);
    when.tm_wday = filled.tm_wday;
    when.tm_yday = filled.tm_yday;
    const Formats& formats = TheSystemLocale().formats;
    return Format(longForm ? formats.longDate : formats.shortDate, when);
}

std::string SystemTimeText(int hour, int minute, int second, bool longForm)
{
    // Today's local time, for the time zone's name and whether summer time is in force now.
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    const Formats& formats = TheSystemLocale().formats;
    return Format(longForm ? formats.longTime : formats.shortTime, when);
}

std::string SystemDateOrder(bool longForm)
{
    const Formats& formats = TheSystemLocale().formats;
    return OrderOfFormat(longForm ? formats.longDate : formats.shortDate);
}

} // namespace platform::pictures
