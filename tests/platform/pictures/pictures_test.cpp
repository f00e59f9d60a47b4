/*
 * Checks how dates, times and numbers become text through a picture and are read back from it,
 * mostly as tables of rows run through one test body. A date travels as a day number in which 1
 * January 1801 is 4, a time as hundredths of a second since midnight plus one, and 0 means no date
 * or no time. DateNumber and TimeOf build the values in the later tables, so a failure among the
 * day-number tests at the top can show up again further down. Two-digit years depend on a settable
 * "today" that is shared by the whole process, so whatever sets it must hand it back with 0. The
 * system's own pictures depend on the locale too, and their texts are compared in the C locale
 * only.
 */
#include "platform/pictures/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "tests/support/comma_locale.h"

namespace {

using namespace platform::pictures;

// Every test that reads two-digit years runs on a known day.
class FixedToday : public testing::Test {
protected:
    void SetUp() override { SetTodayForTesting(DateNumber(2024, 6, 1)); }
    // Zero is no date's number, so it can stand for "no fixed day". Without this call the day set
    // above would stay in force for tests that run later in the same process.
    void TearDown() override { SetTodayForTesting(0); }
};

// ---- Day numbers ----------------------------------------------------------------------------------

struct AnchorCase {
    int year;
    int month;
    int day;
    // The expected day number, counted so that 1 January 1801 is 4.
    std::int32_t number;
};

class DayNumberAnchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(DayNumberAnchors, DateAndNumberMeet)
{
    const AnchorCase& c = GetParam();
    EXPECT_EQ(DateNumber(c.year, c.month, c.day), c.number);
    // The ASSERT ends the test on an empty result, because the lines after it dereference the
    // date.
    const auto date = DateOf(c.number);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, c.year);
    EXPECT_EQ(date->month, c.month);
    EXPECT_EQ(date->day, c.day);
}

// The anchors can be checked against each other. 31 December 1801 is 4 + 364 = 368, and 29
// February 2000 is 72687 + 31 + 28 = 72746 with 1 March right behind it. From 1 March 1900 to 1
// January 2000 there are 36524 - 59 = 36465 days, and 36222 + 36465 = 72687, which holds only if
// 1900 has no leap day. The first and last rows are the two ends of the range.
INSTANTIATE_TEST_SUITE_P(Dates, DayNumberAnchors,
                         testing::Values(AnchorCase{1801, 1, 1, 4}, AnchorCase{1801, 1, 2, 5},
                                         AnchorCase{1801, 12, 31, 368}, AnchorCase{1900, 3, 1, 36222},
                                         AnchorCase{2000, 1, 1, 72687}, AnchorCase{2000, 2, 29, 72746},
                                         AnchorCase{2000, 3, 1, 72747}, AnchorCase{9999, 12, 31, 2994626}));

TEST(DayNumber, EveryDayFollowsTheDayBefore)
{
    // Keeps the last number visited. If the loop never ran, it would still be 4 and the check
    // after the loop would fail.
    std::int32_t previous = 4;
    for (std::int32_t n = 5; n <= kLastDate; n += 1) {
        const auto date = DateOf(n);
        ASSERT_TRUE(date);
        // If two numbers gave the same date, DateNumber could return only one of them, so this
        // also rules out repeated days. ASSERT rather than EXPECT stops at the first mismatch
        // instead of reporting up to almost three million.
        ASSERT_EQ(DateNumber(date->year, date->month, date->day), n);
        previous = n;
    }
    EXPECT_EQ(previous, kLastDate);
}

struct InvalidDateCase {
    int year;
    int month;
    int day;
};

class InvalidDates : public testing::TestWithParam<InvalidDateCase> {};

// DateNumber answers an impossible date with 0 and does not roll it over: 31 April does not become
// 1 May.
TEST_P(InvalidDates, HaveNoNumber)
{
    EXPECT_EQ(DateNumber(GetParam().year, GetParam().month, GetParam().day), 0);
}

// The years 1900 and 2100 divide by 100 but not by 400, and 2023 does not divide by 4, so none of
// them has a 29 February. Then come a day past the month's end, months 13 and 0, and day 0. The
// last two rows are the days just outside the range, before 1 January 1801 and after 31 December
// 9999.
INSTANTIATE_TEST_SUITE_P(Dates, InvalidDates,
                         testing::Values(InvalidDateCase{1900, 2, 29}, InvalidDateCase{2100, 2, 29},
                                         InvalidDateCase{2023, 2, 29}, InvalidDateCase{2021, 4, 31},
                                         InvalidDateCase{2021, 13, 1}, InvalidDateCase{2021, 0, 1},
                                         InvalidDateCase{2021, 1, 0}, InvalidDateCase{1800, 12, 31},
                                         InvalidDateCase{10000, 1, 1}));

TEST(DayNumber, LeapDaysOfLeapYearsExist)
{
    EXPECT_NE(DateNumber(2000, 2, 29), 0);
    EXPECT_NE(DateNumber(2024, 2, 29), 0);
    EXPECT_NE(DateNumber(1804, 2, 29), 0);
    // The leap day lies between the two dates in 2024, which makes the step 2; in 2023 they are
    // neighbours.
    EXPECT_EQ(DateNumber(2024, 3, 1) - DateNumber(2024, 2, 28), 2);
    EXPECT_EQ(DateNumber(2023, 3, 1) - DateNumber(2023, 2, 28), 1);
}

TEST(DayNumber, NumbersOutsideTheRangeAreNoDate)
{
    EXPECT_FALSE(DateOf(0));
    // The number just below the first date, which is 4.
    EXPECT_FALSE(DateOf(3));
    EXPECT_FALSE(DateOf(kLastDate + 1));
    EXPECT_FALSE(DateOf(-5));
}

// ---- Two-digit years ------------------------------------------------------------------------------

TEST_F(FixedToday, TwoDigitYearsFallFromEightyYearsBeforeToNineteenAfter)
{
    EXPECT_EQ(FullYear(44), 1944); // 80 years before 2024
    EXPECT_EQ(FullYear(43), 2043); // 19 years after
    EXPECT_EQ(FullYear(0), 2000);
    EXPECT_EQ(FullYear(24), 2024);
    // 2099 would be 75 years ahead, beyond the 19 allowed, so 99 falls back to 1999.
    EXPECT_EQ(FullYear(99), 1999);
}

TEST(TwoDigitYear, WindowMovesWithTheCurrentYear)
{
    // The window is now 2001 to 2100, which shows that it is not tied to a century: 0 meant 2000
    // on the fixture's day and means 2100 here. The test sets a day of its own, so it does not use
    // the fixture and has to hand the day back itself at the end.
    SetTodayForTesting(DateNumber(2081, 1, 1));
    EXPECT_EQ(FullYear(1), 2001); // 80 years before 2081
    EXPECT_EQ(FullYear(0), 2100); // 19 years after
    EXPECT_EQ(FullYear(99), 2099);
    SetTodayForTesting(0);
}

// ---- Dates ----------------------------------------------------------------------------------------

struct FormatDateCase {
    const char* picture;
    int year;
    int month;
    int day;
    const char* text;
};

class FormatDates : public testing::TestWithParam<FormatDateCase> {};

TEST_P(FormatDates, ShowTheDateInThePicture)
{
    const FormatDateCase& c = GetParam();
    EXPECT_EQ(FormatDate(DateNumber(c.year, c.month, c.day), c.picture), c.text) << c.picture;
}

// The number after D picks the order and the form of the parts. A 0 before it pads the first part,
// so @D2 gives "6/01/2021" and @D02 gives "06/01/2021". A character after it replaces the slash,
// with "_" standing for a blank. The "@" may be left out and the letter may be small, as in "d6-".
// @D11 and @D12 have no separators at all, and @D3, @D4 and @D8 write the month's name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatDates,
    testing::Values(FormatDateCase{"@D2", 2021, 6, 1, "6/01/2021"}, FormatDateCase{"@D02", 2021, 6, 1, "06/01/2021"},
                    FormatDateCase{"@D6", 2021, 6, 1, "1/06/2021"}, FormatDateCase{"@D6", 2021, 12, 25, "25/12/2021"},
                    FormatDateCase{"@D06", 2021, 6, 1, "01/06/2021"}, FormatDateCase{"@D10", 2021, 6, 1, "2021/06/01"},
                    FormatDateCase{"D2-", 2021, 6, 1, "6-01-2021"}, FormatDateCase{"d6-", 2021, 6, 1, "1-06-2021"},
                    FormatDateCase{"@D10-", 2021, 6, 1, "2021-06-01"}, FormatDateCase{"@D6.", 2021, 6, 1, "1.06.2021"},
                    FormatDateCase{"@D6_", 2021, 6, 1, "1 06 2021"}, FormatDateCase{"@D1", 1999, 11, 30, "11/30/99"},
                    FormatDateCase{"@D5", 2005, 3, 4, "4/03/05"}, FormatDateCase{"@D9", 2005, 3, 4, "05/03/04"},
                    FormatDateCase{"@D11", 2005, 3, 4, "050304"}, FormatDateCase{"@D12", 2005, 3, 4, "20050304"},
                    FormatDateCase{"@D4", 2021, 6, 1, "June 1, 2021"}, FormatDateCase{"@D3", 2021, 6, 1, "Jun 1, 2021"},
                    FormatDateCase{"@D8", 2021, 6, 1, "1 Jun 2021"}, FormatDateCase{"@D10", 1801, 1, 1, "1801/01/01"},
                    FormatDateCase{"@D10", 9999, 12, 31, "9999/12/31"},
                    FormatDateCase{"@D6", 2024, 2, 29, "29/02/2024"}));

TEST(FormatDate, NoDateIsAnEmptyText)
{
    EXPECT_EQ(FormatDate(0, "@D6"), "");
    // Negative numbers and numbers past the last date are treated like 0: the result is empty, not
    // an error text.
    EXPECT_EQ(FormatDate(-1, "@D6"), "");
    EXPECT_EQ(FormatDate(kLastDate + 1, "@D10"), "");
}

struct DeformatDateCase {
    const char* picture;
    const char* text;
    int year; // 0: no date
    int month;
    int day;
};

// TestWithParam is itself derived from testing::Test, as FixedToday is, so using both would bring
// in that base twice. WithParamInterface adds only the parameter.
class DeformatDates : public FixedToday, public testing::WithParamInterface<DeformatDateCase> {};

TEST_P(DeformatDates, ReadTheDateInThePicturesOrder)
{
    const DeformatDateCase& c = GetParam();
    // Rows with year 0 expect the plain 0, without asking DateNumber about them.
    const std::int32_t expected = c.year == 0 ? 0 : DateNumber(c.year, c.month, c.day);
    EXPECT_EQ(DeformatDate(c.text, c.picture), expected) << c.picture << " " << c.text;
}

// The picture decides the order of the parts, not which separators the text must use: "1.6.2021"
// and "1 June 2021" both read under @D6. Digits without separators are cut up in the picture's
// order, so "01062021" is day 01, month 06, year 2021. Parts are not swapped to rescue a date:
// under @D2, "13/01/2021" has month 13 and gives 0. Two parts or four are no date either.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DeformatDates,
    testing::Values(
        DeformatDateCase{"@D6", "1/06/2021", 2021, 6, 1}, DeformatDateCase{"@D6", "01/06/2021", 2021, 6, 1},
        DeformatDateCase{"@D6", "1/6/2021", 2021, 6, 1}, DeformatDateCase{"@D2", "6/1/2021", 2021, 6, 1},
        DeformatDateCase{"@D10", "2021/06/01", 2021, 6, 1}, DeformatDateCase{"@D6-", "1-6-2021", 2021, 6, 1},
        DeformatDateCase{"@D2-", "06-01-2021", 2021, 6, 1}, DeformatDateCase{"@D10-", "2021-06-01", 2021, 6, 1},
        DeformatDateCase{"@D6", " 1.6.2021 ", 2021, 6, 1}, DeformatDateCase{"@D6", "1 June 2021", 2021, 6, 1},
        DeformatDateCase{"@D4", "June 1, 2021", 2021, 6, 1}, DeformatDateCase{"@D12", "20210601", 2021, 6, 1},
        DeformatDateCase{"@D6", "01062021", 2021, 6, 1}, DeformatDateCase{"@D11", "210601", 2021, 6, 1},
        // Two-digit years on either edge of the window (today is 1 June 2024: 1944..2043).
        DeformatDateCase{"@D6", "31/12/43", 2043, 12, 31}, DeformatDateCase{"@D6", "1/1/44", 1944, 1, 1},
        DeformatDateCase{"@D2", "2/29/00", 2000, 2, 29}, DeformatDateCase{"@D10", "99/12/31", 1999, 12, 31},
        DeformatDateCase{"@D6", "1/6/5", 2005, 6, 1},
        // Leap days and impossible dates.
        DeformatDateCase{"@D6", "29/02/2024", 2024, 2, 29}, DeformatDateCase{"@D6", "29/02/2023", 0, 0, 0},
        DeformatDateCase{"@D6", "29/02/1900", 0, 0, 0}, DeformatDateCase{"@D6", "31/04/2021", 0, 0, 0},
        DeformatDateCase{"@D2", "13/01/2021", 0, 0, 0}, DeformatDateCase{"@D6", "", 0, 0, 0},
        DeformatDateCase{"@D6", "soon", 0, 0, 0}, DeformatDateCase{"@D6", "1/6", 0, 0, 0},
        DeformatDateCase{"@D6", "1/6/2021/7", 0, 0, 0}, DeformatDateCase{"@D6", "31/12/1800", 0, 0, 0}));

TEST_F(FixedToday, EveryDatePictureReadsBackItsOwnText)
{
    for (const char* picture : {"@D1", "@D2", "@D3", "@D4", "@D5", "@D6", "@D7", "@D8", "@D9", "@D10", "@D11", "@D12",
                                "@D2-", "@D6-", "@D10-", "@D06.", "@D17"}) {
        // The first and last days of the 1944 to 2043 window, and a leap day. Pictures with
        // two-digit years can only give back days inside that window: @D1 writes the last one as
        // "12/31/43", and 43 reads as 2043 only because today is fixed in 2024. A day outside it
        // would come back in another century.
        for (const std::int32_t day : {DateNumber(1944, 1, 1), DateNumber(2000, 2, 29), DateNumber(2043, 12, 31)}) {
            EXPECT_EQ(DeformatDate(FormatDate(day, picture), picture), day) << picture << " " << day;
        }
    }
}

// ---- Times ----------------------------------------------------------------------------------------

std::int32_t TimeOf(int h, int m, int s, int cs = 0)
{
    // The added 1 keeps 0 free for "no time", so midnight is 1. For example 9:05:07 is (32400 +
    // 300 + 7) * 100 + 1 = 3270701, and the last hundredth of the day is 8640000.
    return (h * 3600 + m * 60 + s) * 100 + cs + 1;
}

struct FormatTimeCase {
    const char* picture;
    std::int32_t time;
    const char* text;
};

class FormatTimes : public testing::TestWithParam<FormatTimeCase> {};

TEST_P(FormatTimes, ShowTheTimeInThePicture)
{
    EXPECT_EQ(FormatTime(GetParam().time, GetParam().picture), GetParam().text) << GetParam().picture;
}

// Parts that a picture does not show are cut off, not rounded: 9:05:07 is "9:05" under @T1, and
// 23:59:59.99 stays "23:59:59" under @T4 instead of turning into the next day. In the twelve-hour
// forms the hour 0 is written 12 with AM, and noon is 12 with PM. The last two rows keep midnight,
// which is 1 and has a text, apart from 0, which has none.
INSTANTIATE_TEST_SUITE_P(Pictures, FormatTimes,
                         testing::Values(FormatTimeCase{"@T1", TimeOf(9, 5, 7), "9:05"},
                                         FormatTimeCase{"@T01", TimeOf(9, 5, 7), "09:05"},
                                         FormatTimeCase{"@T2", TimeOf(9, 5, 7), "905"},
                                         FormatTimeCase{"@T3", TimeOf(13, 5, 0), "1:05PM"},
                                         FormatTimeCase{"@T3", TimeOf(0, 15, 0), "12:15AM"},
                                         FormatTimeCase{"@T4", TimeOf(9, 5, 7), "9:05:07"},
                                         FormatTimeCase{"@T4", TimeOf(23, 59, 59, 99), "23:59:59"},
                                         FormatTimeCase{"@T05", TimeOf(9, 5, 7), "090507"},
                                         FormatTimeCase{"@T6", TimeOf(12, 0, 1), "12:00:01PM"},
                                         FormatTimeCase{"@T4.", TimeOf(10, 30, 0), "10.30.00"},
                                         FormatTimeCase{"@T4", 1, "0:00:00"}, FormatTimeCase{"@T4", 0, ""}));

// The system's own pictures in the C locale that the tests run in (LANG=C.UTF-8, TZ=UTC): the
// plain English forms the program has always shown there. Another locale (the comma-locale run)
// shows its own forms, so these are checked in the C locale only.
bool InThePlainLocale()
{
    // This is the order in which the C library settles the locale for times: the first variable
    // that is set and not empty decides, and those after it are not looked at. LC_ALL set to ""
    // and LANG set to C.UTF-8 therefore counts as plain.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') {
            const std::string name = value;
            // rfind with position 0 matches only at the start of the name, so "C.UTF-8" passes and
            // a name that merely contains "C." does not.
            return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
        }
    }
    // With none of the three set, the C locale applies.
    return true;
}

struct SystemPictureCase {
    const char* picture;
    std::int32_t value; // a day number for D, a time for T
    const char* text;
};

class SystemPictures : public testing::TestWithParam<SystemPictureCase> {};

TEST_P(SystemPictures, ShowThePlainFormsInTheCLocale)
{
    if (!InThePlainLocale()) {
        GTEST_SKIP() << "the locale has forms of its own";
    }
    const SystemPictureCase& c = GetParam();
    // The letter is at index 1 because every row writes its picture with the leading "@".
    const std::string text = c.picture[1] == 'D' ? FormatDate(c.value, c.picture) : FormatTime(c.value, c.picture);
    EXPECT_EQ(text, c.text) << c.picture;
}

// @T7 pads the hour, unlike @T4, and @T8 adds the name of the time zone, so its row needs TZ=UTC.
// Having no date or no time still gives an empty text, without a zone name. The rows for the first
// and last dates also fix the weekday at both ends of the range.
INSTANTIATE_TEST_SUITE_P(Pictures, SystemPictures,
                         testing::Values(SystemPictureCase{"@D17", DateNumber(2021, 6, 1), "1 Jun 2021"},
                                         SystemPictureCase{"@D18", DateNumber(2021, 6, 1), "Tuesday, 1 June 2021"},
                                         SystemPictureCase{"@D17", DateNumber(2000, 2, 29), "29 Feb 2000"},
                                         SystemPictureCase{"@D18", kFirstDate, "Thursday, 1 January 1801"},
                                         SystemPictureCase{"@D18", kLastDate, "Friday, 31 December 9999"},
                                         SystemPictureCase{"@D17", 0, ""},
                                         SystemPictureCase{"@T7", TimeOf(9, 5, 7), "09:05:07"},
                                         SystemPictureCase{"@T8", TimeOf(23, 59, 59, 99), "23:59:59 UTC"},
                                         SystemPictureCase{"@T7", 1, "00:00:00"}, SystemPictureCase{"@T8", 0, ""}));

TEST(SystemPictures, DatesReadBackInTheirOwnOrder)
{
    if (!InThePlainLocale()) {
        GTEST_SKIP() << "the locale has forms of its own";
    }
    // Day, month, year: a date written "1/6/2021" in the system's picture is the first of June.
    EXPECT_EQ(DeformatDate("1/6/2021", "@D17"), DateNumber(2021, 6, 1));
    // A month's name is understood here as well, though @D18 itself writes the weekday and the
    // full month name.
    EXPECT_EQ(DeformatDate("1 Jun 2021", "@D18"), DateNumber(2021, 6, 1));
}

TEST(Clock, NowIsATimeOfToday)
{
    // Read before ClockNow, so that it can serve as a lower bound for it.
    const std::time_t before = std::time(nullptr);
    const std::int32_t now = ClockNow();
    std::tm local{};
    localtime_r(&before, &local);
    const std::int32_t secondsBefore = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    EXPECT_GE(now, 1);
    // 24 * 3600 * 100, the value of 23:59:59.99 once the extra 1 is added.
    EXPECT_LE(now, 8640000);
    // Hundredths of a second since midnight, local time: not before the clock read just before
    // (unless midnight came between the two).
    EXPECT_TRUE(now / 100 >= secondsBefore || secondsBefore > 86400 - 60) << now << " " << secondsBefore;
}

struct DeformatTimeCase {
    const char* text;
    std::int32_t time;
};

class DeformatTimes : public testing::TestWithParam<DeformatTimeCase> {};

TEST_P(DeformatTimes, ReadTheTime)
{
    // Each text is read with the same picture, so the table shows how far a text may stray from
    // "h:mm:ss".
    EXPECT_EQ(DeformatTime(GetParam().text, "@T4"), GetParam().time) << GetParam().text;
}

// Bare digits are split by their count: two are an hour, three or four are hours and minutes
// ("930" is 9:30), six include the seconds, and seven are refused. A fraction is a decimal part of
// a second, so ".5" is 50 hundredths and "10:30:15.5" is 3781551. Hour 24, minute 60 and hour 13
// with PM give 0, whereas a real midnight gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeformatTimes,
    testing::Values(DeformatTimeCase{"9:05:07", TimeOf(9, 5, 7)}, DeformatTimeCase{"09:05", TimeOf(9, 5, 0)},
                    DeformatTimeCase{"10.30.15", TimeOf(10, 30, 15)}, DeformatTimeCase{"1030", TimeOf(10, 30, 0)},
                    DeformatTimeCase{"930", TimeOf(9, 30, 0)}, DeformatTimeCase{"103015", TimeOf(10, 30, 15)},
                    DeformatTimeCase{"12", TimeOf(12, 0, 0)}, DeformatTimeCase{"1:05PM", TimeOf(13, 5, 0)},
                    DeformatTimeCase{"12:15 am", TimeOf(0, 15, 0)},
                    DeformatTimeCase{"10:30:15.5", TimeOf(10, 30, 15, 50)}, DeformatTimeCase{"0:00:00", 1},
                    DeformatTimeCase{"24:00", 0}, DeformatTimeCase{"10:60", 0}, DeformatTimeCase{"13:00PM", 0},
                    DeformatTimeCase{"", 0}, DeformatTimeCase{"noon", 0}, DeformatTimeCase{"1234567", 0}));

// ---- Numbers --------------------------------------------------------------------------------------

struct NumberCase {
    // After the n come, where present, a sign or an opening bracket, a fill (0 or *), the width,
    // the decimals, and a trailing sign or b. The width counts the whole text, with separators,
    // decimals and sign.
    const char* picture;
    double value;
    const char* text;
};

class FormatNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumbers, ShowTheNumberInThePicture)
{
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().picture), GetParam().text)
        << GetParam().picture << " " << GetParam().value;
}

// Runs the same rows through the other route, a picture read beforehand and a text that already
// has content. The "<td>" shows that the fill and the # signs are worked out for the number alone
// and leave the earlier text as it was.
TEST_P(FormatNumbers, AppendTheSameTextAfterWhatIsThere)
{
    std::string out = "<td>";
    AppendNumber(out, GetParam().value, ReadNumberPicture(GetParam().picture));
    EXPECT_EQ(out, std::string("<td>") + GetParam().text) << GetParam().picture << " " << GetParam().value;
}

// A number too wide for its picture becomes # signs and is never cut: 12,345,678.90 needs 13
// places and has 10. Halves round up as the decimal is written, so 2.675 gives 2.68 although the
// nearest double lies slightly below it. Without a sign in the picture, -5 shows as 5.00, and a
// value that rounds to zero loses its minus. Zero fill drops the grouping, "b" turns zero into an
// empty text rather than blanks, and "v" leaves out the decimal point, so 7.5 is "750".
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatNumbers,
    testing::Values(NumberCase{"@n10.2", 1234.5, "  1,234.50"}, NumberCase{"@n10.2", 12.5, "     12.50"},
                    NumberCase{"@n10.2", 0.125, "      0.13"}, NumberCase{"@n10.2", 2.675, "      2.68"},
                    NumberCase{"@n10.2", -5, "      5.00"}, NumberCase{"@n10.0", 1234567, " 1,234,567"},
                    NumberCase{"@n10.1", 0.05, "       0.1"}, NumberCase{"@n10.2", 12345678.9, "##########"},
                    NumberCase{"n020.4", 1234.5, "000000000001234.5000"},
                    NumberCase{"n020.4", -3.25, "000000000000003.2500"}, NumberCase{"n-14", -1234, "        -1,234"},
                    NumberCase{"n-14", 1234, "         1,234"}, NumberCase{"@n-6.1", -0.04, "   0.0"},
                    NumberCase{"n5b", 0, ""}, NumberCase{"n5b", 12, "   12"}, NumberCase{"@n5", 0, "    0"},
                    NumberCase{"@n3", 12345, "###"}, NumberCase{"@n9_", 4550000, "4 550 000"},
                    NumberCase{"@n10.,2", 1234.5, "  1.234,50"}, NumberCase{"@n(10.2)", -7.5, "    (7.50)"},
                    NumberCase{"@n10.2-", -7.5, "     7.50-"}, NumberCase{"@n*8.2", 7.5, "****7.50"},
                    NumberCase{"@n6v2", 7.5, "   750"}, NumberCase{"@n.3", 1.0 / 3.0, "0.333"}));

struct DeformatNumberCase {
    const char* picture;
    const char* text;
    double value;
};

class DeformatNumbers : public testing::TestWithParam<DeformatNumberCase> {};

TEST_P(DeformatNumbers, ReadTheNumber)
{
    // Allows for the last few bits of a double, since the value is put together from decimal
    // digits.
    EXPECT_DOUBLE_EQ(DeformatNumber(GetParam().text, GetParam().picture), GetParam().value) << GetParam().text;
}

// The picture says which mark is the decimal one: "1.234,50" is 1234.5 under "@n10.,2". It also
// places the point that "v" left out, so "750" becomes 7.5. Brackets and a trailing minus both
// make the value negative. An empty or unreadable text gives 0, which a caller cannot tell from a
// zero that was really written.
INSTANTIATE_TEST_SUITE_P(Pictures, DeformatNumbers,
                         testing::Values(DeformatNumberCase{"@n10.2", "  1,234.50", 1234.5},
                                         DeformatNumberCase{"@n-14", "-1,234", -1234},
                                         DeformatNumberCase{"@n10.,2", "1.234,50", 1234.5},
                                         DeformatNumberCase{"@n(10.2)", "(7.50)", -7.5},
                                         DeformatNumberCase{"@n10.2-", "7.50-", -7.5},
                                         DeformatNumberCase{"n020.4", "000000000001234.5000", 1234.5},
                                         DeformatNumberCase{"@n6v2", "750", 7.5}, DeformatNumberCase{"@n10.2", "", 0},
                                         DeformatNumberCase{"@n10.2", "abc", 0}));

// ---- Any picture ----------------------------------------------------------------------------------

TEST(Format, ChoosesByThePicturesLetter)
{
    // Day numbers and times go in as plain numbers, so the picture's letter alone decides whether
    // a value is shown as a date, a time or a number.
    EXPECT_EQ(Format(DateNumber(2021, 6, 1), "@D10-"), "2021-06-01");
    EXPECT_EQ(Format(TimeOf(10, 30, 0), "@T1"), "10:30");
    EXPECT_EQ(Format(1234.5, "@n10.2"), "  1,234.50");
    // An s picture fills with blanks on the right and cuts what is too long, where an n picture
    // fills on the left and shows # signs.
    EXPECT_EQ(FormatText("abc", "@s5"), "abc  ");
    EXPECT_EQ(FormatText("abcdef", "s3"), "abc");
    EXPECT_EQ(Deformat("2021-06-01", "@D10-"), DateNumber(2021, 6, 1));
    EXPECT_EQ(Deformat("10:30", "@T1"), TimeOf(10, 30, 0));
    EXPECT_EQ(Deformat("1,234.50", "@n10.2"), 1234.5);
}

class UnderACommaLocale : public km::test::CommaDecimalLocale {};

TEST_F(UnderACommaLocale, NumbersFollowThePictureNotTheLocale)
{
    // A number under an s picture is written out as plain text, the step where a locale's decimal
    // comma could slip in.
    EXPECT_EQ(Format(2.5, "@s6"), "2.5   ");
    EXPECT_EQ(Format(1234.5, "@n10.2"), "  1,234.50");
    EXPECT_EQ(Format(1234.5, "@n10.,2"), "  1.234,50");
    EXPECT_EQ(Deformat("7.50", "@n10.2"), 7.5);
    EXPECT_EQ(Deformat("1.234,50", "@n10.,2"), 1234.5);
}

TEST(Format, NumbersBeyondDaysAndTimesAreNoDateOrTime)
{
    // The values lie outside a 32-bit integer, 2147483648 by just one, or are no finite number at
    // all. Converting such a double to an integer is undefined in C++, so they have to be sorted
    // out before any conversion.
    for (const double value : {1e12, -1e12, 2147483648.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Format(value, "@D6"), "") << value;
        EXPECT_EQ(Format(value, "@T4"), "") << value;
    }
}

TEST(Format, OversizedPictureNumbersAreHeldAtALimit)
{
    // The width has more digits than a 32-bit integer can hold. It is held at 9999, and the number
    // still stands at the right end of the text.
    const std::string shown = FormatNumber(5, "@n99999999999999");
    EXPECT_EQ(shown.size(), 9999u);
    EXPECT_EQ(shown.back(), '5');
    // A huge count of decimals gives the same text as 15.
    EXPECT_EQ(FormatNumber(1.5, "@n8.99999999999"), FormatNumber(1.5, "@n8.15"));
    EXPECT_EQ(FormatText("ab", "@s99999999999").size(), 9999u);
    // A date picture number this large shows the year-first form that @D10 has.
    EXPECT_EQ(FormatDate(DateNumber(2021, 6, 1), "@D99999999999"), "2021/06/01");
}

} // namespace
