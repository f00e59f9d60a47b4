/*
 * Tests of reading typed moments into seconds, of telling which texts are readable, and of working
 * out elapsed times. A text with a date becomes its day number times 86400 plus the time of day,
 * and a text without one gives the time alone. The order of day, month and year comes from the
 * series option serdatespec, which most tests answer through a function connected to
 * SeriesOptionReader. The fixture also fixes today's date, because two-digit years are read in
 * relation to it.
 */
#include "keelmark/services/date_time.h"

#include "keelmark/services/html.h"
#include "platform/pictures/pictures.h"

#include <gtest/gtest.h>

namespace {

using namespace km::services;
using platform::pictures::DateNumber;

// Held in 64 bits so that products with day numbers fit: day 2994626 gives 258735686400 seconds.
constexpr std::int64_t kDay = 86400;

// The series' date order as the series options would give it, and a known today.
class DateTime : public testing::Test {
protected:
    void SetUp() override { platform::pictures::SetTodayForTesting(DateNumber(2024, 6, 1)); }
    void TearDown() override { platform::pictures::SetTodayForTesting(0); }
    std::string order_ = "d/m/y";
    // The function looks at order_ on each call, so a test can change the order after the fixture
    // is set up. It refers to the member above, which must stay declared first so that it outlives
    // the connection.
    ConnectedForTest<std::string(std::string_view)> options_{
        SeriesOptionReader, [this](std::string_view name) { return name == "serdatespec" ? order_ : std::string(); }};
};

struct MomentCase {
    const char* order;
    const char* text;
    std::int64_t seconds;
};

class Moments : public DateTime, public testing::WithParamInterface<MomentCase> {};

TEST_P(Moments, ReadAsSeconds)
{
    order_ = GetParam().order;
    EXPECT_EQ(DeformatDateTime(GetParam().text), GetParam().seconds) << GetParam().order << " " << GetParam().text;
}

// Midnight at the start of that day; adding 36000 gives 10:00.
const std::int64_t k1June2021 = DateNumber(2021, 6, 1) * kDay;

// 1030 is 10 * 3600 + 30 * 60 = 37800, and 103015 adds 15 seconds. With four parts the seconds are
// lost, so 10:30:15:99 gives 37800 again. Text that is no time gives 0. Where the date does not
// exist, as with 29/2/2023, the time still counts and 36000 is left.
INSTANTIATE_TEST_SUITE_P(Texts, Moments,
                         testing::Values(
                             // times alone: hhmm, hhmmss, separated forms, hours alone
                             MomentCase{"d/m/y", "1030", 37800}, MomentCase{"d/m/y", "103015", 37815},
                             MomentCase{"d/m/y", "10:30", 37800}, MomentCase{"d/m/y", "10-30-15", 37815},
                             MomentCase{"d/m/y", "10.30.15", 37815}, MomentCase{"d/m/y", "12", 43200},
                             MomentCase{"d/m/y", "10:30:15:99", 37800},
                             MomentCase{"d/m/y", "930", 930 * 3600} /* three digits are no hhmm: 930 hours */,
                             MomentCase{"d/m/y", "", 0}, MomentCase{"d/m/y", "  ", 0}, MomentCase{"d/m/y", "later", 0},
                             // date and time in each date order
                             MomentCase{"d/m/y", "1/6/2021@10:00", k1June2021 + 36000},
                             MomentCase{"m/d/y", "6/1/2021@10:00", k1June2021 + 36000},
                             MomentCase{"y/m/d", "2021/6/1@10:00", k1June2021 + 36000},
                             MomentCase{"d-m-y", "01-06-2021@1000", k1June2021 + 36000},
                             MomentCase{"m-d-y", "06-01-2021@10:00", k1June2021 + 36000},
                             MomentCase{"y-m-d", "2021-06-01@10.00.00", k1June2021 + 36000},
                             // two-digit years around the window edges (today 1 June 2024: 1944..2043)
                             MomentCase{"d/m/y", "31/12/43@0:00", DateNumber(2043, 12, 31) * kDay},
                             MomentCase{"d/m/y", "1/1/44@0:00", DateNumber(1944, 1, 1) * kDay},
                             // the day-number anchors; no date that does not exist
                             MomentCase{"d/m/y", "1/1/1801@0:00", 4 * kDay},
                             MomentCase{"d/m/y", "31/12/9999@0:00", 2994626 * kDay},
                             MomentCase{"d/m/y", "29/2/2024@0:00", DateNumber(2024, 2, 29) * kDay},
                             MomentCase{"d/m/y", "29/2/2023@10:00", 36000}));

struct ReadableCase {
    const char* text;
    bool readable;
};

class ReadableMoments : public DateTime, public testing::WithParamInterface<ReadableCase> {};

// This check is stricter than DeformatDateTime, which gives a number for any of these texts:
// "later" becomes 0 there and 10:30:15:99 becomes 37800, while both are refused here.
TEST_P(ReadableMoments, OnlyTextsReadAsMeantAreReadable)
{
    EXPECT_EQ(IsReadableMoment(GetParam().text), GetParam().readable) << '"' << GetParam().text << '"';
}

// The eighth-from-last rule to watch is that an empty text passes, since nothing typed is no
// mistake. In 1O:30 the second character is the letter O, not a zero.
INSTANTIATE_TEST_SUITE_P(Texts, ReadableMoments,
                         testing::Values(
                             // nothing typed, every time form, a date in the series' order (d/m/y)
                             ReadableCase{"", true}, ReadableCase{"1030", true}, ReadableCase{"103015", true},
                             ReadableCase{"10:30", true}, ReadableCase{"10.30.15", true}, ReadableCase{"12", true},
                             ReadableCase{" 10:30 ", true}, ReadableCase{"1/6/2021@10:00", true},
                             // letters, mixed or doubled separators, four parts, a date that does not exist
                             ReadableCase{"later", false}, ReadableCase{"1O:30", false},
                             ReadableCase{"10:30.15", false}, ReadableCase{"10::30", false},
                             ReadableCase{"10:30:15:99", false}, ReadableCase{"10:", false},
                             ReadableCase{"29/2/2023@10:00", false}, ReadableCase{"1/6/2021@", false},
                             ReadableCase{"a@b@10:00", false}));

// Day 24856 times 86400 is 2147558400, just above 2147483647, the largest signed 32-bit number.
TEST_F(DateTime, MomentsOfRealDatesDoNotWrap)
{
    // From 16 January 1869 on the seconds no longer fit 32 bits.
    EXPECT_EQ(DeformatDateTime("16/1/1869@0:00"), std::int64_t{24856} * kDay);
    EXPECT_GT(DeformatDateTime("1/6/2021@10:00"), DeformatDateTime("31/5/2021@10:00"));
}

// The finish stands first, as in the arguments of ElapsedBetween.
struct ElapsedCase {
    const char* finish;
    const char* start;
    const char* elapsed;
};

class ElapsedBetweenCases : public DateTime, public testing::WithParamInterface<ElapsedCase> {};

TEST_P(ElapsedBetweenCases, FinishMinusStart)
{
    EXPECT_EQ(ElapsedBetween(GetParam().finish, GetParam().start), GetParam().elapsed)
        << GetParam().finish << " - " << GetParam().start;
}

// Times without dates may cross midnight: 00:30:00 less 23:45:00 is 1800 - 85500 = -83700, and a
// day of 86400 added gives 2700, or 0:45:00. With dates nothing is added, and a finish before the
// start gives 0:00:00. If either text is empty the result is zero too. A difference of 90000
// seconds is written with its days in front, as 1:1:00:00. Dots in the typed times are kept in the
// result, and times without separators get colons.
INSTANTIATE_TEST_SUITE_P(Texts, ElapsedBetweenCases,
                         testing::Values(ElapsedCase{"11:00:00", "10:30:00", "0:30:00"},
                                         ElapsedCase{"00:30:00", "23:45:00", "0:45:00"}, // across midnight
                                         ElapsedCase{"", "10:00", "0:00:00"}, ElapsedCase{"10:00", "", "0:00:00"},
                                         ElapsedCase{"10.45.10", "10.00.00", "0.45.10"},
                                         ElapsedCase{"1045", "1000", "0:45:00"},
                                         ElapsedCase{"10:00", "10:00", "0:00:00"},
                                         ElapsedCase{"2/6/2021@10:00", "1/6/2021@09:00", "1:1:00:00"},
                                         ElapsedCase{"2/6/2021@10.00", "1/6/2021@09.00", "1.1.00.00"},
                                         ElapsedCase{"1/6/2021@09:00", "2/6/2021@10:00", "0:00:00"},
                                         // a finish one second before the start reads as almost a day later
                                         ElapsedCase{"09:59:59", "10:00:00", "23:59:59"}));

TEST_F(DateTime, DatesWhereThirtyTwoBitSecondsChangeSignGiveTheTrueElapsedTime)
{
    // In 32 bits the seconds of 15 January 1869 (day 24855) turn negative at 03:14:08 and those of day 74565
    // (a day of 2004) at 09:42:24: a race across either moment looked a day longer.
    for (const std::int32_t day : {24855, 74565}) {
        // @D6 writes the day first, which matches the fixture's d/m/y order, so the text is read
        // back as the same day.
        const std::string date = platform::pictures::FormatDate(day, "@D6");
        // 03:00 lies before both critical moments and 11:00 after them, so the true difference is
        // 28800 seconds on either day.
        EXPECT_EQ(ElapsedBetween(date + "@11:00", date + "@03:00"), "8:00:00") << date;
    }
}

TEST(DateOrder, EachOrderHasItsPicture)
{
    EXPECT_EQ(DatePictureOfOrder("d/m/y"), "@D6");
    // The month-first order has its own picture, and orders written with dashes use the same
    // pictures with a dash at the end.
    EXPECT_EQ(DatePictureOfOrder("m/d/y"), "@D2");
    EXPECT_EQ(DatePictureOfOrder("y/m/d"), "@D10");
    EXPECT_EQ(DatePictureOfOrder("d-m-y"), "@D6-");
    EXPECT_EQ(DatePictureOfOrder("m-d-y"), "@D2-");
    EXPECT_EQ(DatePictureOfOrder("y-m-d"), "@D10-");
    // An empty order and one that is not among the six both fall back to the same picture.
    EXPECT_EQ(DatePictureOfOrder(""), "@D17");
    EXPECT_EQ(DatePictureOfOrder("dd/mm/yyyy"), "@D17");
}

TEST(DateOrder, ComesFromTheSeriesOption)
{
    std::string order = "d-m-y";
    const ConnectedForTest<std::string(std::string_view)> options(
        SeriesOptionReader, [&order](std::string_view name) { return name == "serdatespec" ? order : std::string(); });
    const std::int64_t june1 = DateNumber(2021, 6, 1) * kDay + 36000;
    EXPECT_EQ(DeformatDateTime("01-06-2021@10:00"), june1);
    // The order changes while the reader stays connected, so the second reading is right only if
    // the option is asked for again and not remembered from the first.
    order = "m/d/y";
    EXPECT_EQ(DeformatDateTime("6/1/2021@10:00"), june1);
}

TEST(DateOrder, ABlankSeriesOptionReadsDatesInTheSystemsShortFormat)
{
    // The open series' own option, as the wiring reads it: blank in a new series.
    const std::string today = platform::pictures::FormatDate(DateNumber(2021, 6, 1), "@D17");
    // The text was written with @D17 and is read back here, so the test holds whatever short date
    // format the system uses. Despite its name, today holds 1 June 2021 and not the current date.
    EXPECT_EQ(DeformatDateTime(today + "@10:00"), DateNumber(2021, 6, 1) * kDay + 36000);
}

} // namespace
