// Setting the open series aside while other files use the tables, and putting it back whole.
#include "keelmark/series/set_aside_series.h"

#include <gtest/gtest.h>

#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"

namespace km::series {
namespace {

class SetAside : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSeriesData(2, 3, false);
        SER.serevent = "Open";
        SCRQ.rec.POINTSPLACES = "1";
        SeriesChanged = true;
    }
};

// Everything a reader of other files changes.
void ChangeEverything()
{
    COMQ.free();
    RACQ.free();
    RESQ.free();
    AddRace();
    SORTQ.free();
    COLQ.free();
    KOLQ.free();
    SER.serevent = "Other";
    SER.serelapsedview = 9;
    SCRQ.rec.POINTSPLACES = "2";
    SeriesChanged = false;
}

void ExpectOpenSeries()
{
    EXPECT_EQ(COMQ.records(), 3);
    EXPECT_EQ(RACQ.records(), 2);
    EXPECT_EQ(RESQ.records(), 6);
    EXPECT_GT(COLQ.records(), 0);
    EXPECT_EQ(SER.serevent, "Open");
    EXPECT_EQ(SCRQ.rec.POINTSPLACES, "1");
    EXPECT_TRUE(SeriesChanged);
}

TEST_F(SetAside, TakesTheTablesOutAndPutsEverythingBackEachTime)
{
    SetAsideSeries open;
    EXPECT_EQ(COMQ.records(), 0);
    EXPECT_EQ(RESQ.records(), 0);
    EXPECT_EQ(SER.serevent, "Open"); // the options stay in place until changed
    ChangeEverything();
    open.PutBack();
    ExpectOpenSeries();
    ChangeEverything();
    open.PutBack();
    ExpectOpenSeries();
    // The tables put back are in key order, as the program finds entries in them.
    EXPECT_TRUE(GetResult(COMQ.at(2).HANDLE, RACQ.at(2).HANDLE));
}

TEST_F(SetAside, MoveBackPutsTheSeriesBackOnce)
{
    SetAsideSeries open;
    ChangeEverything();
    open.MoveBack();
    ExpectOpenSeries();
    EXPECT_EQ(open.competitors().records(), 0);
}

} // namespace
} // namespace km::series
