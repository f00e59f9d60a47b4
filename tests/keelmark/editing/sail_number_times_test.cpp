// The times and places typed into the sail-number wizard: digits laid out as clock times, times no
// clock shows refused, and times scoring could not use refused with their reason.
#include "keelmark/editing/sail_number_times.h"

#include <gtest/gtest.h>

#include <string>

namespace km::editing {
namespace {

struct Case {
    const char* typed;
    const char* stored;  // the text as laid out (or as typed)
    const char* problem; // "" when it can be stored
};

void Check(TypedTime (*rule)(std::string_view), const Case& c)
{
    const TypedTime t = rule(c.typed);
    EXPECT_EQ(t.text, c.stored) << "typed " << c.typed;
    EXPECT_EQ(t.problem, c.problem) << "typed " << c.typed;
}

TEST(SailNoTimes, ElapsedDigitsAreLaidOutFromTheRight)
{
    const Case cases[] = {
        {"12345", "01:23:45", ""},
        {"123", "01:23", ""},
        {"4500", "45:00", ""},
        {"9959", "99:59", ""}, // minutes are not limited in mm:ss
        {"123456", "12:34:56", ""},
        {"1234512", "01:23:45:12", ""},
        {"123012345", "123:01:23:45", ""}, // the days take the extra digits
        {"45", "45", ""},                  // fewer than three digits: as typed
        {"1:02:03", "1:02:03", ""},        // separators: as typed
        {" 12345 ", "01:23:45", ""},
        {"1275", "12:75", "Seconds cannot be more than 59"},
        {"16045", "01:60:45", "Minutes cannot be more than 59"},
        {"1006000", "01:00:60:00", "Minutes cannot be more than 59"},
        {"1240000", "01:24:00:00", "Hours cannot be more than 23"},
        {"12400000", "12:40:00:00", "Hours cannot be more than 23"},
        // What no clock reads as any time at all would stop scoring ("Elapsed time is zero").
        {"0", "0", "An elapsed time must be more than zero"},
        {"000", "00:00", "An elapsed time must be more than zero"},
        {"00:00:00", "00:00:00", "An elapsed time must be more than zero"},
        {"-5", "-5", "An elapsed time must be more than zero"},
    };
    for (const Case& c : cases) {
        Check(&ElapsedFromTyped, c);
    }
}

TEST(SailNoTimes, FinishDigitsAreHoursMinutesAndSeconds)
{
    const Case cases[] = {
        {"1030", "10:30:00", ""},
        {"930", "09:30:00", ""},
        {"103015", "10:30:15", ""},
        {"9", "09:00:00", ""},
        {"23595", "02:35:95", "Seconds cannot be more than 59"},
        {"93", "93:00:00", "Hours cannot be more than 23"},
        {"1061", "10:61:00", "Minutes cannot be more than 59"},
        {"0000", "00:00:00", ""},
        {"10:30", "10:30", ""}, // separators: as typed
        // More digits than a clock has would not be stored at all: refused, not dropped.
        {"1030150", "01030150", "A finish time typed as digits alone has at most six of them (hhmmss)"},
    };
    for (const Case& c : cases) {
        Check(&FinishFromTyped, c);
    }
}

TEST(SailNoTimes, AFinishAtTheStartTimeGivesNoElapsedTime)
{
    EXPECT_EQ(ElapsedOfFinish("10:58:00", "10:00:00").text, "0:58:00");
    EXPECT_TRUE(ElapsedOfFinish("10:58:00", "10:00:00").ok());
    // After midnight the finish is the next day.
    EXPECT_EQ(ElapsedOfFinish("00:10:00", "23:50:00").text, "0:20:00");
    EXPECT_EQ(ElapsedOfFinish("10:00:00", "10:00:00").problem,
              "The elapsed time from the start time to the finish time is zero");
}

TEST(SailNoTimes, APlaceIsAWholeNumberAboveZero)
{
    const Case cases[] = {
        {"3", "3", ""},
        {" 12 ", "12", ""},
        {"0", "0", "A place must be a whole number above 0"},
        {"-2", "-2", "A place must be a whole number above 0"},
        {"1.5", "1.5", "A place must be a whole number above 0"},
        {"3/4", "3/4", "A place must be a whole number above 0"},
    };
    for (const Case& c : cases) {
        Check(&PlaceFromTyped, c);
    }
}

} // namespace
} // namespace km::editing
