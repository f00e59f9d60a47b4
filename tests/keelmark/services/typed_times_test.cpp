// Typed start, finish and elapsed times: which texts are times of their kind, and the date order a
// window checks them in.
#include "keelmark/services/typed_times.h"

#include <gtest/gtest.h>

#include "keelmark/services/date_time.h"
#include "keelmark/services/html.h"
#include "keelmark/services/slot.h"

namespace {

using km::services::IsTypedTimeReadable;
using km::services::TimeKind;

struct TypedCase {
    TimeKind kind;
    const char* text;
    const char* order; // the window's date order; "" the series' own (d/m/y here)
    bool readable;
};

class TypedTimes : public testing::TestWithParam<TypedCase> {
protected:
    km::services::ConnectedForTest<std::string(std::string_view)> options_{
        km::services::SeriesOptionReader,
        [](std::string_view name) { return name == "serdatespec" ? std::string("d/m/y") : std::string(); }};
};

TEST_P(TypedTimes, OnlyTimesOfTheirKindRead)
{
    const TypedCase& c = GetParam();
    EXPECT_EQ(IsTypedTimeReadable(c.kind, c.text, c.order), c.readable) << '"' << c.text << "\" in " << c.order;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTimes,
    testing::Values(
        // nothing typed is no time, never refused
        TypedCase{TimeKind::Start, "", "", true}, TypedCase{TimeKind::Finish, "  ", "", true},
        TypedCase{TimeKind::Elapsed, "", "", true},
        // letters where a digit belongs, or no digits at all
        TypedCase{TimeKind::Finish, "abc", "", false}, TypedCase{TimeKind::Finish, "13:1o:55", "", false},
        TypedCase{TimeKind::Start, "soon", "", false}, TypedCase{TimeKind::Elapsed, "1:3O", "", false},
        // times of day: hhmm, h:m:s with any one separator
        TypedCase{TimeKind::Finish, "1030", "", true}, TypedCase{TimeKind::Finish, "10.30.15", "", true},
        TypedCase{TimeKind::Start, "10:30", "", true},
        // an elapsed time may have days; a time of day may not
        TypedCase{TimeKind::Elapsed, "1:02:03:04", "", true}, TypedCase{TimeKind::Finish, "1:02:03:04", "", false},
        TypedCase{TimeKind::Elapsed, "1:2:3:4:5", "", false},
        // a date in the order given, else in the series' order
        TypedCase{TimeKind::Start, "1/6/2021@10:00", "", true}, TypedCase{TimeKind::Start, "2021/6/1@10:00", "", false},
        TypedCase{TimeKind::Start, "2021/6/1@10:00", "y/m/d", true},
        TypedCase{TimeKind::Finish, "1/6/2021@10:00", "y-m-d", false}));

} // namespace
