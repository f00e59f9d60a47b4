#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pictures {

// Display pictures: how the program shows dates, times and numbers as text and reads them back.
// A picture is written as the program writes it, with or without the leading "@" and in any case:
// "@D6", "d10-", "@T4", "@n10.2", "n020.4", "n-14", "n5b", "s100".
//
// Dates are day numbers counted from 28 December 1800 (1 January 1801 is day 4, 31 December 9999
// day 2994626); 0 is no date. Times of day are hundredths of a second since midnight plus one
// (midnight is 1); 0 is no time.

// ---- Day numbers ------------------------------------------------------------------------------
inline constexpr std::int32_t kFirstDate = 4;      // 1 January 1801
inline constexpr std::int32_t kLastDate = 2994626; // 31 December 9999

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

// The day number of a calendar date; 0 when the date does not exist or lies outside 1801..9999.
std::int32_t DateNumber(int year, int month, int day);
// The calendar date of a day number; nothing for 0 or a number outside the valid range.
std::optional<CivilDate> DateOf(std::int32_t dayNumber);

// Today's day number and the time of day now (local time), unless fixed for a test.
std::int32_t Today();
std::int32_t ClockNow();
// Fixes today's date for everything that depends on it (the two-digit year window); 0 goes back
// to the real clock.
void SetTodayForTesting(std::int32_t dayNumber);
// Fixes the time of day likewise (documents that carry the time they were written); 0 goes back to
// the real clock.
void SetClockForTesting(std::int32_t time);

// A two-digit year placed in the window from 80 years before to 19 years after the current year.
int FullYear(int twoDigitYear);

// ---- Dates: D1..D18 ---------------------------------------------------------------------------
// D1 m/dd/yy, D2 m/dd/yyyy, D3 mmm dd, yyyy, D4 mmmmmmmmm d, yyyy, D5 d/mm/yy, D6 d/mm/yyyy,
// D7 d mmm yy, D8 d mmm yyyy, D9 yy/mm/dd, D10 yyyy/mm/dd, D11 yymmdd, D12 yyyymmdd, D13 mm/yy,
// D14 mm/yyyy, D15 yy/mm, D16 yyyy/mm, D17 the system's short date, D18 its long date.
// A "0" before the number ("@D06") gives the first element its leading zero too; a separator
// after it changes "/": "." a point, "-" a hyphen, "_" a space, "`" a comma. "B" at the end and
// the date 0 both give an empty text.
std::string FormatDate(std::int32_t dayNumber, std::string_view picture);
// Reads a date written in the order of the picture. Any of "/", "-", ".", ",", blanks separates;
// day and month may have one digit; a one- or two-digit year is placed with FullYear; a month may
// be written by name. An empty or impossible date gives 0.
std::int32_t DeformatDate(std::string_view text, std::string_view picture);

// ---- Times: T1..T8 ----------------------------------------------------------------------------
// T1 h:mm, T2 hmm, T3 h:mmXM, T4 h:mm:ss, T5 hmmss, T6 h:mm:ssXM, T7 the system's short time,
// T8 its long time. "0" before the number gives the hours their leading zero ("@T05" hhmmss);
// separators as for dates (":" by default). The time 0 and "B" give an empty text.
std::string FormatTime(std::int32_t time, std::string_view picture);
// Reads h:m[:s] (any non-digit separates), or the digits alone (hmm, hhmm, hhmmss); "AM"/"PM"
// count. An empty text or an impossible time gives 0.
std::int32_t DeformatTime(std::string_view text, std::string_view picture);

// ---- Numbers: N -------------------------------------------------------------------------------
// @N[-][0|_|*]width[grouping][.|,|v places][-][B]: "-" shows a minus sign (without it negative
// numbers show none); "0" fills with leading zeros (and groups nothing), "*" with asterisks,
// otherwise blanks; grouping "," by default ("_" a blank, "." a point, with "," then the decimal
// mark); places rounded half away from zero; "B" leaves zero blank. The text is right-aligned in
// the width; a number that does not fit gives "#" characters.
std::string FormatNumber(double value, std::string_view picture);

// A number picture read once, for code that writes many numbers in one picture.
struct NumberPicture {
    char leadingSign = 0;  // '-' or '('
    char trailingSign = 0; // '-' or ')'
    char fill = ' ';       // ' ', '0' or '*'
    int width = 0;
    char grouping = ','; // 0 for none
    char decimal = '.';  // '.', ',' or 'v' (implied)
    int places = 0;
    bool blankWhenZero = false;
};
NumberPicture ReadNumberPicture(std::string_view picture);
// Appends to `out` what FormatNumber gives for the picture, without a text of its own.
void AppendNumber(std::string& out, double value, const NumberPicture& picture);
// The same for a number already rounded at the picture's places, given as its whole count of the
// last place (12.34 at 2 places is 1234) and its sign.
void AppendScaledNumber(std::string& out, std::uint64_t scaled, bool negative, const NumberPicture& picture);
// Reads a number shown in that picture: grouping marks are skipped, the decimal mark read, "-" or
// "(" make it negative. A text without digits gives 0.
double DeformatNumber(std::string_view text, std::string_view picture);

// ---- Any picture ------------------------------------------------------------------------------
// Dispatches on the picture's letter: D, T, N, or S (a text of that width, cut and blank-padded).
std::string Format(double value, std::string_view picture);
std::string FormatText(std::string_view text, std::string_view picture);
double Deformat(std::string_view text, std::string_view picture);

} // namespace platform::pictures
