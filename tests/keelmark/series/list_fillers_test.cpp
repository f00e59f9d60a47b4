/*
 * Checks the functions that fill choice lists from the series' own records: codes, start times,
 * wind directions, result kinds and competitors. Each test fills a services::UQ and compares its
 * rows, whose STR holds the shown text. The tests share global tables such as SCRCODEQ and COMQ,
 * so records are put there, or loaded with a fixture, before a filler runs.
 */
#include "keelmark/series/list_fillers.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class ListFillers : public SeriesFileTest {};

std::vector<std::string> Texts(const services::UQ& list)
{
    std::vector<std::string> texts;
    for (const auto& row : list.rows) {
        texts.push_back(row.STR);
    }
    return texts;
}

TEST_F(ListFillers, CodesOfEverySystemOnceInByteOrder)
{
    services::UQ list;
    FillCodeList(list);
    // With no codes recorded the list is empty; there is no built-in set to fall back on.
    EXPECT_TRUE(list.rows.empty());
    // DNF stands under handles 1 and 2 but is listed once. DNC is added after the first DNF and
    // still comes first.
    for (const auto& [code, handle] : {std::pair{"DNF", 1}, std::pair{"DNC", 1}, std::pair{"DNF", 2}}) {
        km::series::SCRCODEQ.clearRecord();
        km::series::SCRCODEQ.rec.CODE = code;
        km::series::SCRCODEQ.rec.HANDLE = handle;
        km::series::AddCodeInKeyOrder(km::series::SCRCODEQ);
    }
    FillCodeList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"DNC", "DNF"}));
}

TEST_F(ListFillers, StartTimesAndWindDirectionsOfTheStarts)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    services::UQ list;
    FillStartTimeList(list);
    // Start times sort as texts; the results' own start times join them.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"18:30:00", "18:35:00", "18:40:00"}));
    // Filling also leaves the first row in the list's record buffer.
    EXPECT_EQ(list.rec.STR, "18:30:00");
    FillWindDirList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"NW"}));
    // Without starts the filler offers the eight compass points instead. The list still holds NW
    // from the call before, so refilling must replace the rows, not append to them.
    km::wiring::ResetAll();
    FillWindDirList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"N", "NE", "E", "SE", "S", "SW", "W", "NW"}));
}

TEST_F(ListFillers, ResultKindsAlwaysFourInTheirOrder)
{
    services::UQ list;
    FillResultKindList(list);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Place", "Elapsed time", "Finish time", "Code"}));
    // STR2 is not the row number: the third row, Finish time, carries 4.
    EXPECT_EQ(list.rows[2].STR2, "4");
}

TEST_F(ListFillers, CompetitorsWithoutAliasesAndTheOneBeingEdited)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    COMQ.clearRecord();
    // The lookup takes its key from the record buffer, so HANDLE is set in a cleared record before
    // get.
    COMQ.rec.HANDLE = 5;
    ASSERT_TRUE(COMQ.get(ComByHandle));
    COMQ.rec.ALIAS = 2;
    COMQ.put();
    services::UQ list;
    // Of the four competitors, 5 is now an alias of 2 and 3 is the one being edited, which leaves
    // two rows. STR2 holds the handle as text. With 0 and 0 below nobody is left out.
    FillCompetitorList(list, 1, 3);
    ASSERT_EQ(list.rows.size(), 2u);
    for (const auto& row : list.rows) {
        EXPECT_NE(row.STR2, "3");
        EXPECT_NE(row.STR2, "5");
    }
    FillCompetitorList(list, 0, 0);
    EXPECT_EQ(list.rows.size(), 4u);
}

} // namespace
} // namespace km::series::test
