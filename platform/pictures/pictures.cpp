/*
 * Turns day numbers, clock numbers, plain numbers and texts into the form a picture string asks
 * for, and reads typed text back into numbers. Format and Deformat pick the routine by the
 * picture's kind letter; dates and times share one picture parser, while numbers have their own,
 * whose result can be kept and reused for many values. Zero stands for "no date" and "no time", so
 * bad input to the date and time readers gives 0. The two fixed values for tests are plain globals
 * without a lock, read wherever today's date or the clock is needed.
 */
#include "platform/pictures/pictures.h"

#include "platform/eval/eval.h"
#include "platform/pictures/system_formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform::pictures {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Zero means that the real clock is used, which works because 0 is neither a valid day nor a valid
// time.
std::int32_t gFixedToday = 0;
std::int32_t gFixedClock = 0;

// Days from 1 January 1970 to a proleptic Gregorian date (after H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so that the leap day falls at the end of a year: January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. Taking 399 off a negative year makes the division round
    // down, which keeps `yoe` within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 gives the days before a month counted from March as 0. For 28 December
    // the month is 9, so 1379 / 5 = 275 days go before it and `doy` is 302. The -3 wraps as an
    // unsigned number, and the sum wraps back to the right month.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: finds the era, the year within it, the day of that March-based
// year and then month and day. Day -61730 gives era 4, `doe` 73350, `yoe` 200 and `doy` 302, which
// is 28 December 1800.
CivilDate CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days passed so far, so that dividing by 365 does not run
    // into the next year on the last days of a year, a century or an era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Day 0 of the program's count is 28 December 1800.
constexpr std::int64_t kEpoch = DaysFromCivil(1800, 12, 28);

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1 to 12, since it indexes the table; DateNumber checks the month before it calls
// this.
int DaysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

std::string Pad2(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string Pad4(int n)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The run of characters from position `i` on that `belongs` accepts; `i` moves past it.
template <class Belongs> std::string TakeRun(std::string_view text, std::size_t& i, Belongs belongs)
{
    const std::size_t start = i;
    while (i < text.size() && belongs(text[i])) {
        ++i;
    }
    return std::string(text.substr(start, i - start));
}

// A number written in a picture ("10" of "@n10.2"); held at 9999 so that no picture can ask for
// more than a text can sensibly show.
int TakePictureNumber(std::string_view picture, std::size_t& i)
{
    constexpr int kLargest = 9999;
    int n = 0;
    for (const char digit : TakeRun(picture, i, IsDigit)) {
        n = std::min(kLargest, n * 10 + (digit - '0'));
    }
    return n;
}

// A picture taken apart: its kind letter, the "0" flag, its number, the separator modifier, "B".
struct DateTimePicture {
    // Upper-case, whatever the picture's own spelling; 0 when the picture is empty or only "@".
    char kind = 0;
    bool zero = false;
    int number = 0;
    char separator = 0; // as written: '.', '-', '_', '`' or 0
    bool blankWhenZero = false;
};

// Never fails: parts that are absent keep their defaults, and unknown characters after the number
// are skipped. "@d02-" gives kind 'D', the zero flag, number 2 and separator '-'.
DateTimePicture ParseDateTimePicture(std::string_view picture)
{
    DateTimePicture p;
    std::size_t i = 0;
    if (i < picture.size() && picture[i] == '@') {
        ++i;
    }
    if (i < picture.size()) {
        p.kind = Upper(picture[i++]);
    }
    // A "0" is a flag only when another digit follows; alone, as in "@d0", it is the number
    // itself.
    if (i + 1 < picture.size() && picture[i] == '0' && IsDigit(picture[i + 1])) {
        p.zero = true;
        ++i;
    }
    p.number = TakePictureNumber(picture, i);
    for (; i < picture.size(); ++i) {
        const char c = picture[i];
        // The first separator mark counts; later ones are passed over.
        if ((c == '.' || c == '-' || c == '_' || c == '`') && p.separator == 0) {
            p.separator = c;
        } else if (Upper(c) == 'B') {
            p.blankWhenZero = true;
        }
    }
    return p;
}

// `fallback` serves a picture without a separator mark: '/' for dates and ':' for times.
char SeparatorChar(char modifier, char fallback)
{
    switch (modifier) {
    case '.':
        return '.';
    case '-':
        return '-';
    case '_':
        return ' ';
    case '`':
        return ',';
    default:
        return fallback;
    }
}

// The order in which a date picture writes its elements.
std::string OrderOfPicture(int number)
{
    switch (number) {
    case 1:
    case 2:
    case 3:
    case 4:
        return "MDY";
    case 5:
    case 6:
    case 7:
    case 8:
        return "DMY";
    case 13:
    case 14:
        return "MY";
    case 15:
    case 16:
        return "YM";
    case 17:
        return SystemDateOrder(false);
    case 18:
        return SystemDateOrder(true);
    default:
        return "YMD";
    }
}

// Accepts any beginning of an English month name from three letters up, in either case: "Sept"
// gives 9. Three letters are enough to tell the twelve names apart, so the first match is the only
// one. A word longer than the name is no match.
std::optional<int> MonthByName(const std::string& letters)
{
    if (letters.size() < 3) {
        return std::nullopt;
    }
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        const std::string name = kMonthNames[m];
        if (letters.size() > name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < letters.size() && same; ++k) {
            same = Upper(letters[k]) == Upper(name[k]);
        }
        if (same) {
            return static_cast<int>(m) + 1;
        }
    }
    return std::nullopt;
}

int ToInt(const std::string& digits)
{
    int n = 0;
    for (char c : digits) {
        // Stopping here keeps the next step within an int: at most 100000000 * 10 + 9. The -1 then
        // fails the range checks of the date and time readers.
        if (n > 100000000) {
            return -1;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::int32_t DateNumber(int year, int month, int day)
{
    // The month is tested before DaysInMonth is reached, because that function indexes a table by
    // it. 1 January 1801, the earliest date accepted, gives 4, so the 0 returned for a bad date is
    // never a real day.
    if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return 0;
    }
    return static_cast<std::int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                     kEpoch);
}

std::optional<CivilDate> DateOf(std::int32_t dayNumber)
{
    if (dayNumber < kFirstDate || dayNumber > kLastDate) {
        return std::nullopt;
    }
    return CivilFromDays(kEpoch + dayNumber);
}

std::int32_t Today()
{
    if (gFixedToday != 0) {
        return gFixedToday;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return DateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::int32_t ClockNow()
{
    if (gFixedClock != 0) {
        return gFixedClock;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const long seconds = (local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec;
    // Hundredths of a second since local midnight, plus 1 so that midnight is not 0: 00:00:00.00
    // gives 1 and 23:59:59.99 gives 8640000. Ten million nanoseconds make one hundredth.
    return static_cast<std::int32_t>(seconds * 100 + now.tv_nsec / 10'000'000 + 1);
}

// Passing 0 brings back the real date. A fixed day also moves the century window of FullYear,
// which asks Today.
void SetTodayForTesting(std::int32_t dayNumber)
{
    gFixedToday = dayNumber;
}

void SetClockForTesting(std::int32_t time)
{
    gFixedClock = time;
}

// Places two digits in the hundred years that begin 80 years before the current one. In 2024 the
// window starts at 1944, so 44 gives 1944, while 43 first gives 1943, lies before the window and
// becomes 2043.
int FullYear(int twoDigitYear)
{
    const auto today = DateOf(Today());
    const int current = today ? today->year : 2000;
    const int first = current - 80;
    int year = first - first % 100 + twoDigitYear % 100;
    if (year < first) {
        year += 100;
    }
    return year;
}

// ---- Dates ----------------------------------------------------------------------------------------

std::string FormatDate(std::int32_t dayNumber, std::string_view picture)
{
    // A number outside the range of dates, 0 included, gives an empty text whatever the picture.
    const auto date = DateOf(dayNumber);
    if (!date) {
        return {};
    }
    const DateTimePicture p = ParseDateTimePicture(picture);
    const int y = date->year;
    const int m = date->month;
    const int d = date->day;
    const std::string sep(1, SeparatorChar(p.separator, '/'));
    // The first element carries its leading zero only with the "0" flag.
    auto first = [&](int n) { return p.zero ? Pad2(n) : std::to_string(n); };
    const std::string yy = Pad2(y % 100);
    const std::string yyyy = Pad4(y);
    const std::string mmm = std::string(kMonthNames[static_cast<std::size_t>(m - 1)]).substr(0, 3);
    const std::string month = kMonthNames[static_cast<std::size_t>(m - 1)];
    // Only a leading day or month follows the "0" flag; later elements are padded regardless. 5
    // March 2024 is "3/05/2024" under "@d2" and "03/05/2024" under "@d02".
    switch (p.number) {
    case 1:
        return first(m) + sep + Pad2(d) + sep + yy;
    case 2:
        return first(m) + sep + Pad2(d) + sep + yyyy;
    case 3:
        return mmm + " " + first(d) + ", " + yyyy;
    case 4:
        return month + " " + first(d) + ", " + yyyy;
    case 5:
        return first(d) + sep + Pad2(m) + sep + yy;
    case 6:
        return first(d) + sep + Pad2(m) + sep + yyyy;
    case 7:
        return first(d) + " " + mmm + " " + yy;
    case 8:
        return first(d) + " " + mmm + " " + yyyy;
    case 9:
        return yy + sep + Pad2(m) + sep + Pad2(d);
    case 10:
        return yyyy + sep + Pad2(m) + sep + Pad2(d);
    case 11:
        return yy + Pad2(m) + Pad2(d);
    case 12:
        return yyyy + Pad2(m) + Pad2(d);
    case 13:
        return first(m) + sep + yy;
    case 14:
        return first(m) + sep + yyyy;
    case 15:
        return yy + sep + Pad2(m);
    case 16:
        return yyyy + sep + Pad2(m);
    case 17:
    case 18:
        return SystemDateText(y, m, d, p.number == 18);
    default:
        return yyyy + sep + Pad2(m) + sep + Pad2(d);
    }
}

// Collects the digit runs and at most one month name, matches them to the picture's element order
// and lets DateNumber check the outcome. The separators typed need not be the picture's.
std::int32_t DeformatDate(std::string_view text, std::string_view picture)
{
    const DateTimePicture p = ParseDateTimePicture(picture);
    std::vector<std::string> numbers;
    std::optional<int> namedMonth;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            numbers.push_back(TakeRun(text, i, IsDigit));
        } else if (IsLetter(text[i])) {
            // A word that is no month, such as a weekday, is dropped; a second month name makes
            // the date ambiguous and gives 0.
            if (const auto month = MonthByName(TakeRun(text, i, IsLetter))) {
                if (namedMonth) {
                    return 0;
                }
                namedMonth = month;
            }
        } else {
            ++i;
        }
    }

    std::string order = OrderOfPicture(p.number);
    // Digits without separators ("20210601", "010621"): cut by the picture's order.
    if (numbers.size() == 1 && !namedMonth && order.size() == 3 && (numbers[0].size() == 6 || numbers[0].size() == 8)) {
        const std::string run = numbers[0];
        // Two digits each go to day and month, and the rest, 2 or 4, to the year. "010621" in the
        // order DMY is cut into 01, 06 and 21; "20210601" in the order YMD into 2021, 06 and 01.
        const std::size_t yearLength = run.size() - 4;
        numbers.clear();
        std::size_t at = 0;
        for (char element : order) {
            const std::size_t length = element == 'Y' ? yearLength : 2;
            numbers.push_back(run.substr(at, length));
            at += length;
        }
    }
    if (namedMonth) {
        // The name has supplied the month, so only the other elements still need numbers: "June 1,
        // 2021" with the order MDY leaves DY for 1 and 2021. An order must contain an 'M', because
        // erasing at npos throws.
        order.erase(order.find('M'), 1);
    }
    if (numbers.size() != order.size()) {
        return 0;
    }
    int year = 0;
    int month = namedMonth.value_or(0);
    // A picture of month and year alone stands for the first day of that month.
    int day = order.find('D') == std::string::npos ? 1 : 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int n = ToInt(numbers[k]);
        switch (order[k]) {
        case 'Y':
            // The count of typed digits decides, not the value: "21" is placed in a century, while
            // "021" stays the year 21, which DateNumber rejects.
            year = numbers[k].size() <= 2 ? FullYear(n) : n;
            break;
        case 'M':
            month = n;
            break;
        default:
            day = n;
            break;
        }
    }
    return DateNumber(year, month, day);
}

// ---- Times ----------------------------------------------------------------------------------------

std::string FormatTime(std::int32_t time, std::string_view picture)
{
    if (time <= 0) {
        return {};
    }
    const DateTimePicture p = ParseDateTimePicture(picture);
    // Takes off the 1 that ClockNow and DeformatTime add, drops the hundredths and wraps after a
    // day: 1 is 0:00:00, and so is 8640001.
    const int seconds = ((time - 1) / 100) % 86400;
    const int h = seconds / 3600;
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    const std::string sep(1, SeparatorChar(p.separator, ':'));
    auto hours = [&](int n) { return p.zero ? Pad2(n) : std::to_string(n); };
    // Midnight and noon both show as 12 on the twelve-hour clock, told apart by AM and PM.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const std::string xm = h < 12 ? "AM" : "PM";
    switch (p.number) {
    case 1:
        return hours(h) + sep + Pad2(m);
    case 2:
        return hours(h) + Pad2(m);
    case 3:
        return hours(h12) + sep + Pad2(m) + xm;
    case 4:
        return hours(h) + sep + Pad2(m) + sep + Pad2(s);
    case 5:
        return hours(h) + Pad2(m) + Pad2(s);
    case 6:
        return hours(h12) + sep + Pad2(m) + sep + Pad2(s) + xm;
    case 7:
    case 8:
        return SystemTimeText(h, m, s, p.number == 8);
    default:
        return hours(h) + sep + Pad2(m) + sep + Pad2(s);
    }
}

// Reads a time by its digits alone, whatever the picture: separate numbers are hours, minutes,
// seconds and hundredths, and a single run is split by its length. Returns 0 when there is no
// digit or a part is out of range, whereas a typed midnight gives 1.
std::int32_t DeformatTime(std::string_view text, std::string_view /*picture*/)
{
    std::vector<std::string> numbers;
    bool am = false;
    bool pm = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            numbers.push_back(TakeRun(text, i, IsDigit));
        } else {
            const char u = Upper(text[i]);
            // The "M" must follow directly; an "A" or "P" without it is skipped like other text.
            if ((u == 'A' || u == 'P') && i + 1 < text.size() && Upper(text[i + 1]) == 'M') {
                (u == 'A' ? am : pm) = true;
                ++i;
            }
            ++i;
        }
    }
    if (numbers.empty()) {
        return 0;
    }
    int h = 0;
    int m = 0;
    int s = 0;
    int cs = 0;
    if (numbers.size() == 1) {
        const std::string& run = numbers[0];
        if (run.size() <= 2) {
            h = ToInt(run);
        } else if (run.size() <= 4) {
            h = ToInt(run.substr(0, run.size() - 2));
            m = ToInt(run.substr(run.size() - 2));
        } else if (run.size() <= 6) {
            h = ToInt(run.substr(0, run.size() - 4));
            m = ToInt(run.substr(run.size() - 4, 2));
            s = ToInt(run.substr(run.size() - 2));
        } else {
            return 0;
        }
    } else if (numbers.size() <= 4) {
        h = ToInt(numbers[0]);
        m = ToInt(numbers[1]);
        s = numbers.size() >= 3 ? ToInt(numbers[2]) : 0;
        if (numbers.size() == 4) {
            // Hundredths: "10:30:15.5" is five tenths.
            const std::string frac = (numbers[3] + "00").substr(0, 2);
            cs = ToInt(frac);
        }
    } else {
        return 0;
    }
    if (am || pm) {
        if (h < 1 || h > 12) {
            return 0;
        }
        // The remainder turns 12 into 0 before the afternoon's 12 hours are added: 12 AM is hour
        // 0, 12 PM is 12 and 1 PM is 13.
        h = (h % 12) + (pm ? 12 : 0);
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
        return 0;
    }
    // 10:30:15.5 is 37815 seconds and 50 hundredths, which gives 3781551.
    return (h * 3600 + m * 60 + s) * 100 + cs + 1;
}

// ---- Numbers --------------------------------------------------------------------------------------

namespace {

bool IsGroupingMark(char c)
{
    return c == ',' || c == '.' || c == '-' || c == '_';
}

// The digits of a whole number (at most 64 of them), written into `buffer`; 0 when it has more.
std::size_t WholeDigits(long double rounded, char (&buffer)[64])
{
    // A whole number that 64 bits hold exactly is written as one: the same digits, without the C
    // library's formatting of a long double (which dominated the grid's refresh).
    constexpr long double kExactWhole = 18446744073709551615.0L; // 2^64 - 1
    // The test also protects the cast, which is undefined for a value that 64 bits cannot hold.
    // `rounded` must be whole and not negative.
    const auto written = rounded < kExactWhole
                             ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(rounded))
                             : std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    return written.ec == std::errc{} ? static_cast<std::size_t>(written.ptr - buffer) : 0;
}

// Shows that a number does not fit its picture. Without a width there is nothing to fill, so
// nothing is appended.
void AppendHashes(std::string& out, const NumberPicture& p)
{
    out.append(static_cast<std::size_t>(p.width), '#');
}

} // namespace

// Reads the picture strictly from left to right; each part is optional, and an absent one keeps
// its default. "@n-10.2" gives a leading '-', width 10, decimal '.' and 2 places.
NumberPicture ReadNumberPicture(std::string_view picture)
{
    NumberPicture p;
    std::size_t i = 0;
    if (i < picture.size() && picture[i] == '@') {
        ++i;
    }
    if (i < picture.size() && Upper(picture[i]) == 'N') {
        ++i;
    }
    if (i < picture.size() && picture[i] == '$') {
        ++i;
    }
    if (i < picture.size() && (picture[i] == '-' || picture[i] == '(')) {
        p.leadingSign = picture[i++];
    }
    // The fill is taken before the width, so in "@n010" the 0 is the fill and 10 the width.
    if (i < picture.size() && (picture[i] == '0' || picture[i] == '_' || picture[i] == '*')) {
        p.fill = picture[i] == '_' ? ' ' : picture[i];
        ++i;
    }
    p.width = TakePictureNumber(picture, i);
    // Grouping and decimal marks: two marks are grouping then decimal; one "." or "v" is the
    // decimal mark (grouping stays ","); one other mark is the grouping.
    if (i + 1 < picture.size() && IsGroupingMark(picture[i]) &&
        (picture[i + 1] == '.' || picture[i + 1] == ',' || Upper(picture[i + 1]) == 'V')) {
        p.grouping = picture[i] == '_' ? ' ' : picture[i];
        p.decimal = Upper(picture[i + 1]) == 'V' ? 'v' : picture[i + 1];
        i += 2;
    } else if (i < picture.size() && (picture[i] == '.' || Upper(picture[i]) == 'V')) {
        p.decimal = Upper(picture[i]) == 'V' ? 'v' : '.';
        ++i;
    } else if (i < picture.size() && IsGroupingMark(picture[i]) &&
               !(picture[i] == '-' && (i + 1 == picture.size() || !IsDigit(picture[i + 1])))) {
        // A '-' is a grouping mark only with a digit after it, as in "@n10-2"; in "@n10-" it is
        // left for the loop below, which takes it as the trailing sign.
        p.grouping = picture[i] == '_' ? ' ' : picture[i];
        ++i;
    }
    p.places = TakePictureNumber(picture, i);
    for (; i < picture.size(); ++i) {
        if (picture[i] == '-' || picture[i] == ')') {
            p.trailingSign = picture[i];
        } else if (Upper(picture[i]) == 'B') {
            p.blankWhenZero = true;
        }
    }
    // The filling zeros are added without marks, so grouping the number's own digits would give a
    // mixed field such as "0001,234".
    if (p.fill == '0') {
        p.grouping = 0;
    }
    // PowerOfTen goes no further than 15; more places would make AppendDigits set the decimal mark
    // at another scale than the one used for rounding.
    if (p.places > 15) {
        p.places = 15;
    }
    return p;
}

namespace {

// 10 to the power 0 to 15, each exact in a long double.
long double PowerOfTen(int places)
{
    static const auto powers = [] {
        std::array<long double, 16> table{};
        long double power = 1;
        for (long double& entry : table) {
            entry = power;
            power *= 10;
        }
        return table;
    }();
    return powers[static_cast<std::size_t>(std::clamp(places, 0, 15))];
}

// Lays out the digits of a number rounded at the picture's places (its whole count of the last
// place: 1234 is 12.34 at 2 places) as the picture shows it.
void AppendDigits(std::string& out, const char* number, std::size_t count, bool negative, const NumberPicture& p)
{
    // Zeros in front of a number shorter than its places, so that a whole digit stands before the
    // decimal mark.
    const auto places = static_cast<std::size_t>(p.places);
    // Room enough as long as `count` is at most 40 and the places at most 15. Then `body` needs no
    // more than 56 characters: 40 digits, 13 marks, a decimal mark and two brackets.
    char digits[64];
    // "5" at 2 places gets two zeros and becomes "005", which is laid out as 0.05.
    const std::size_t zeros = count <= places ? places + 1 - count : 0;
    std::fill_n(digits, zeros, '0');
    std::copy_n(number, count, digits + zeros);
    count += zeros;
    const std::size_t whole = count - places;

    // The text is built in place: sign, grouped whole digits, decimal mark, places, sign.
    char body[128];
    std::size_t length = 0;
    // One sign form is chosen: brackets when either end asks for them, then the trailing minus,
    // then the leading one. A picture without a sign mark shows the digits alone.
    const bool brackets = negative && (p.leadingSign == '(' || p.trailingSign == ')');
    const bool leadingMinus = negative && !brackets && p.trailingSign != '-' && p.leadingSign == '-';
    const bool trailingMinus = negative && !brackets && p.trailingSign == '-';
    if (brackets) {
        body[length++] = '(';
    } else if (leadingMinus) {
        body[length++] = '-';
    }
    const std::size_t bodyStart = length;
    for (std::size_t k = 0; k < whole; ++k) {
        // A mark goes where the digits still to come are a multiple of three, but not before the
        // first: 1234567 becomes 1,234,567.
        if (k > 0 && p.grouping != 0 && (whole - k) % 3 == 0) {
            body[length++] = p.grouping;
        }
        body[length++] = digits[k];
    }
    if (places > 0) {
        // With 'v' the decimal point is implied, so 12.34 is written "1234"; DeformatNumber
        // divides to get it back.
        if (p.decimal != 'v') {
            body[length++] = p.decimal;
        }
        std::copy_n(digits + whole, places, body + length);
        length += places;
    }
    if (brackets) {
        body[length++] = ')';
    } else if (trailingMinus) {
        body[length++] = '-';
    }
    const auto width = static_cast<std::size_t>(p.width);
    // Digits are never cut to fit: a text too long for the width becomes all hashes. Width 0 sets
    // no limit and adds no padding.
    if (width > 0 && length > width) {
        AppendHashes(out, p);
        return;
    }
    const std::size_t padding = width > length ? width - length : 0;
    if (p.fill == '0' || p.fill == '*') {
        // These fills go between the sign and the digits, so -5 under "@n-06" is "-00005"; blanks
        // go before the sign.
        out.append(body, bodyStart);
        out.append(padding, p.fill);
        out.append(body + bodyStart, length - bodyStart);
        return;
    }
    out.append(padding, ' ');
    out.append(body, length);
}

} // namespace

void AppendNumber(std::string& out, double value, const NumberPicture& p)
{
    if (!std::isfinite(value)) {
        AppendHashes(out, p);
        return;
    }
    // Rounded half away from zero at the picture's places; the tiny nudge keeps values such as
    // 2.675, which binary fractions hold as 2.67499.., rounding as they are written.
    const long double magnitude = std::fabs(static_cast<long double>(value)) * PowerOfTen(p.places);
    // For 2.675 at 2 places the magnitude is a little under 267.5, and the half alone would stop
    // just short of 268. The nudge of about 0.0000000003 carries it over, giving 2.68.
    const long double rounded = std::floor(magnitude + 0.5L + magnitude * 1e-12L);
    // Tested after rounding, so 0.004 at 2 places counts as zero. Nothing is appended then, not
    // even padding to the width.
    if (rounded == 0 && p.blankWhenZero) {
        return;
    }
    char number[64];
    const std::size_t count = WholeDigits(rounded, number);
    // The limit of 40 digits is what keeps the fixed buffers of AppendDigits large enough.
    if (count == 0 || count > 40) {
        AppendHashes(out, p);
        return;
    }
    // A negative value that rounds to zero loses its sign: -0.001 at 2 places is 0.00.
    AppendDigits(out, number, count, value < 0 && rounded != 0, p);
}

// Takes the number already counted in units of the picture's last place, so there is no rounding:
// 1234 at 2 places is 12.34. The caller must have scaled it by the same places.
void AppendScaledNumber(std::string& out, std::uint64_t scaled, bool negative, const NumberPicture& p)
{
    if (scaled == 0 && p.blankWhenZero) {
        return;
    }
    // The largest 64-bit number has 20 digits, so the conversion always fits.
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, scaled);
    AppendDigits(out, number, static_cast<std::size_t>(written.ptr - number), negative && scaled != 0, p);
}

std::string FormatNumber(double value, std::string_view picture)
{
    std::string out;
    AppendNumber(out, value, ReadNumberPicture(picture));
    return out;
}

// Keeps the digits and the first decimal mark and ignores the rest, so grouping marks and currency
// signs do no harm: "1,234.50" is read as 1234.50 when the decimal mark is '.'. A '-' or '('
// anywhere makes the result negative, and text without digits gives 0.
double DeformatNumber(std::string_view text, std::string_view picture)
{
    const NumberPicture p = ReadNumberPicture(picture);
    const char decimal = p.decimal == ',' ? ',' : '.';
    std::string number;
    bool negative = false;
    bool seenPoint = false;
    for (char c : text) {
        if (IsDigit(c)) {
            number += c;
        } else if (c == decimal && p.decimal != 'v' && !seenPoint) {
            number += '.';
            seenPoint = true;
        } else if (c == '-' || c == '(') {
            negative = true;
        }
    }
    if (number.empty() || number == ".") {
        return 0;
    }
    double value = 0;
    platform::eval::ReadsAsNumber(number, &value);
    // The typed digits hold an implied point: "1234" at 2 places is 12.34.
    if (p.decimal == 'v') {
        value /= std::pow(10.0, p.places);
    }
    return negative ? -value : value;
}

// ---- Any picture ----------------------------------------------------------------------------------

namespace {

char KindOf(std::string_view picture)
{
    const std::size_t i = !picture.empty() && picture[0] == '@' ? 1 : 0;
    return i < picture.size() ? Upper(picture[i]) : 0;
}

int TextWidth(std::string_view picture)
{
    // A text picture has the same start as a date picture, a kind letter and a number, so the same
    // parser finds its width.
    const DateTimePicture p = ParseDateTimePicture(picture);
    return p.number;
}

} // namespace

std::string Format(double value, std::string_view picture)
{
    // Day and time numbers are whole 32-bit numbers; anything beyond that range (or no number at
    // all) is no date or time, and the conversion must not be asked to hold it.
    const std::int32_t whole = value > -2147483648.0 && value < 2147483648.0 ? static_cast<std::int32_t>(value) : 0;
    switch (KindOf(picture)) {
    case 'D':
        return FormatDate(whole, picture);
    case 'T':
        return FormatTime(whole, picture);
    case 'N':
        return FormatNumber(value, picture);
    default: {
        char buffer[64];
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as
        // 0.3.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        return FormatText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), picture);
    }
    }
}

std::string FormatText(std::string_view text, std::string_view picture)
{
    if (KindOf(picture) != 'S') {
        return std::string(text);
    }
    const auto width = static_cast<std::size_t>(TextWidth(picture));
    // Cuts or pads to exactly the width, counted in bytes: under "@s5" the text "abcdefg" becomes
    // "abcde" and "ab" gets three blanks. Width 0 gives an empty text.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Dates and times come back as whole numbers in a double, with 0 for text that is neither. A
// picture of any other kind, or an empty one, is read as a number.
double Deformat(std::string_view text, std::string_view picture)
{
    switch (KindOf(picture)) {
    case 'D':
        return DeformatDate(text, picture);
    case 'T':
        return DeformatTime(text, picture);
    default:
        return DeformatNumber(text, picture);
    }
}

} // namespace platform::pictures
