// Clearing results: what a cleared result keeps, and that only the chosen results are cleared.
#include "keelmark/series/result_clearing.h"

#include <gtest/gtest.h>

#include "keelmark/series/data_operations.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::ChangeResult;
using test::SeriesTest;

// A result that records everything there is to record.
void RecordEverything(ResRecord& r)
{
    // The two handles are left out on purpose: the second test runs this over all results in RESQ,
    // and each must keep its own competitor and race. A field added to the record should be set
    // here too, otherwise the comparison below cannot notice that clearing missed it.
    r.CODE = "DPI";
    r.POSITION = "3";
    r.POINTS = "4.0";
    r.CACHEPOINTS = "4.0";
    r.CODEPOINTS = "1";
    r.DISCARD = 1;
    r.STARTTIME = "18:30:00";
    r.FINISHTIME = "19:01:02";
    r.ELAPSED = "00:31:02";
    r.CORRECTED = "00:30:00";
    r.LAPS = "2";
    r.RECORDEDPOS = "3";
    r.RESTYPE = kResCode;
    r.RATING = "1100";
    r.STICKYRAT = 1;
    r.RATING2 = "0.95";
    r.EWIN = "1";
    r.RWIN = "2";
    r.AVESPEED = "4.5";
    r.RACEFLIGHT = "Gold";
    r.RESET = 1;
}

TEST_F(SeriesTest, AClearedResultKeepsItsKeysFlightAndRatingsOnly)
{
    ResRecord r;
    r.COMHANDLE = 5;
    r.RACHANDLE = 9;
    RecordEverything(r);
    ClearResultEntry(r);

    // The expected result is a fresh record plus the fields that survive. Comparing through the
    // field descriptions covers each described field, also those not named here.
    ResRecord expected;
    expected.COMHANDLE = 5;
    expected.RACHANDLE = 9;
    expected.RACEFLIGHT = "Gold";
    expected.RATING = "1100";
    expected.STICKYRAT = 1;
    expected.RATING2 = "0.95";
    for (const auto& field : ResFieldDescs()) {
        EXPECT_EQ(StoredFieldText(field.of(r)), StoredFieldText(field.of(expected))) << field.label;
    }
}

TEST_F(SeriesTest, ClearingTouchesOnlyTheChosenCompetitorsAndRacesAndMarksTheChange)
{
    InitSeriesData(3, 3, false);
    SeriesChanged = false;
    const std::int32_t a = COMQ.at(1).HANDLE;
    const std::int32_t race1 = RACQ.at(1).HANDLE;
    const std::int32_t race2 = RACQ.at(2).HANDLE;
    for (long i = 1; i <= RESQ.records(); ++i) {
        RESQ.change(i, RecordEverything);
    }

    // Only competitor a in the two chosen races matches both lists, which makes two. The loop
    // checks that a result matching just one list, such as a in the third race, keeps its code and
    // recorded position.
    EXPECT_EQ(ClearResultEntries({a}, {race1, race2}), 2);
    EXPECT_TRUE(SeriesChanged);
    for (long i = 1; i <= RESQ.records(); ++i) {
        const ResRecord& r = RESQ.at(i);
        const bool chosen = r.COMHANDLE == a && (r.RACHANDLE == race1 || r.RACHANDLE == race2);
        EXPECT_EQ(r.RESTYPE, chosen ? kResNone : kResCode) << r.COMHANDLE << "/" << r.RACHANDLE;
        EXPECT_EQ(r.RECORDEDPOS.str(), chosen ? "" : "3") << r.COMHANDLE << "/" << r.RACHANDLE;
        EXPECT_EQ(r.RACEFLIGHT.str(), "Gold");
    }

    SeriesChanged = false;
    // An empty competitor list means nobody, not everybody: nothing is cleared and the series is
    // not marked as changed.
    EXPECT_EQ(ClearResultEntries({}, {race1}), 0);
    EXPECT_FALSE(SeriesChanged);
}

} // namespace
} // namespace km::series
