// The race commands of the series window reach the race windows: Edit race (the selected race, the
// race the user picks, the heading's pop-up, "Edit next"), Add races, Delete races, moving a race,
// and the scoring-problem window's Edit race button.
#include "keelmark/view/race_commands.h"
#include "keelmark/view/refresh.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/scoring_problem.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class RaceCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
    }

    static std::int32_t RankOf(std::int32_t race) { return se::GetRace(race) ? se::RACQ.rec.RANK : 0; }
    // The grid column of the race of that rank.
    static int RaceColumn(std::int32_t rank)
    {
        return se::GetViewColumnIndex(se::kColRaces, std::to_string(RaceAtRank(rank)));
    }
    // Selects the first competitor's cell in the column of the race of that rank (rank 0: the first
    // column, a competitor field).
    static Script& SelectRaceCell(Script& s, std::int32_t rank)
    {
        return s.run([rank](Window& w) { w.selectCell("VQ", 1, rank == 0 ? 1 : RaceColumn(rank)); });
    }
    // Edit race shows the race of that rank, then closes with `button`.
    static Script& EditRaceShows(Script& s, const std::string& title, const std::string& button = "CANCEL")
    {
        s.window("WinEditRace").run([title](Window& w) { EXPECT_EQ(w.caption(), title); });
        return s.press(button);
    }
    // Closes the series window, answering No to saving when the series changed.
    void CloseWindow(Script& s, bool changed)
    {
        s.window("WinSeries").close();
        if (changed) {
            km::test::AnswerConfirm(s, -1);
        }
        Run();
    }
};

TEST_F(RaceCommands, EditRaceOpensOnTheSelectedRace)
{
    Script s;
    SelectRaceCell(s.window("WinSeries"), 1).press("EDITRACE");
    EditRaceShows(s, "Edit race :: 1 :: Race 1");
    CloseWindow(s, false);
}

TEST_F(RaceCommands, WithoutARaceColumnEditRaceAsksForTheRace)
{
    Script s;
    SelectRaceCell(s.window("WinSeries"), 0).press("EDITRACE");
    s.window("WinEditRacePreface").pick("RQ", 2).press("OK");
    EditRaceShows(s, "Edit race :: 2");
    // Cancelling the question edits nothing.
    s.window("WinSeries").press("EDITRACE");
    s.window("WinEditRacePreface").press("CANCEL");
    CloseWindow(s, false);
}

TEST_F(RaceCommands, EditNextGoesOnToTheNextRaceByRankAndWrapsToTheFirst)
{
    // Rank order is not handle order.
    se::MoveRace(RaceAtRank(3), true);
    se::SeriesChanged = false;
    Script s;
    SelectRaceCell(s.window("WinSeries"), 2).press("EDITRACE");
    s.window("WinEditRace").tick("GEDITNEXT");
    EditRaceShows(s, "Edit race :: 2", "OK");
    EditRaceShows(s, "Edit race :: 3", "CANCEL");
    EditRaceShows(s, "Edit race :: 1 :: Race 1", "CANCEL");
    s.window("WinEditRace").tick("GEDITNEXT", false);
    EditRaceShows(s, "Edit race :: 2", "CANCEL");
    CloseWindow(s, true);
    EXPECT_FALSE(km::services::GEDITNEXT);
}

TEST_F(RaceCommands, TheNextRaceByRankWrapsFromTheLastToTheFirst)
{
    EXPECT_EQ(NextRaceByRank(RaceAtRank(1)), RaceAtRank(2));
    EXPECT_EQ(NextRaceByRank(RaceAtRank(3)), RaceAtRank(1));
    EXPECT_EQ(NextRaceByRank(0), 0);
}

TEST_F(RaceCommands, ARaceHeadingsPopUpEditsThatRaceWhateverCellIsSelected)
{
    BuildGridRows(sw_); // the grid's columns, as the window will show them
    const int column = RaceColumn(3);
    ASSERT_GT(column, 0);
    Script s;
    SelectRaceCell(s.window("WinSeries"), 1);
    s.clickHeading("VQ", column, false, Key::MouseRight).popup("Edit race...");
    EditRaceShows(s, "Edit race :: 3");
    s.window("WinSeries").run([this](Window&) { EXPECT_EQ(sw_.presetRace, 0); });
    CloseWindow(s, false);
}

TEST_F(RaceCommands, AddRacesFromTheMenuOrTheToolbarSelectsTheLastRaceAdded)
{
    Script s;
    SelectRaceCell(s.window("WinSeries"), 1).press("NEWRACE");
    s.window("WinNewRaceUI").type("NEWRACES", "2").press("OK");
    s.window("WinSeries").run([this](Window& w) {
        EXPECT_EQ(se::RACQ.records(), 5);
        EXPECT_EQ(GetSelectedRace(sw_), RaceAtRank(5));
        EXPECT_EQ(w.selectedColumn("VQ"), RaceColumn(5));
    });
    s.press("NEWRACEBUTTON");
    s.window("WinNewRaceUI").expect("HOWMANYSTR", "Number of existing races: 5").press("OK");
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::RACQ.records(), 6); });
    CloseWindow(s, true);
}

TEST_F(RaceCommands, DeleteRacesTicksTheSelectedRace)
{
    const std::int32_t second = RaceAtRank(2);
    Script s;
    SelectRaceCell(s.window("WinSeries"), 2).press("DELETERACE");
    s.window("WinDeleteRaceUI").run([](Window& w) {
        EXPECT_TRUE(w.rowTicked("RQ", 2));
        EXPECT_FALSE(w.rowTicked("RQ", 1));
    });
    s.press("OK");
    km::test::AnswerConfirm(s, 1, "Delete the 1 races selected?");
    s.window("WinSeries").run([second](Window&) {
        EXPECT_EQ(se::RACQ.records(), 2);
        EXPECT_FALSE(se::GetRace(second));
    });
    CloseWindow(s, true);
}

TEST_F(RaceCommands, DeletingEveryRaceLeavesTheSeriesWithOneNewRace)
{
    Script s;
    s.window("WinSeries").press("DELETERACE");
    s.window("WinDeleteRaceUI").pick("SELECTSTR1", "All races").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "You have deleted all the races.");
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::RACQ.records(), 1); });
    CloseWindow(s, true);
}

TEST_F(RaceCommands, MovingARaceSwapsItWithItsNeighbour)
{
    const std::int32_t second = RaceAtRank(2);
    Script s;
    SelectRaceCell(s.window("WinSeries"), 2).press("RACEMOVERACELEFT");
    s.run([second](Window&) { EXPECT_EQ(RankOf(second), 1); });
    // Without a race column the user picks the race (here the same one, now first).
    SelectRaceCell(s, 0).press("RACEMOVERACERIGHT");
    s.window("WinEditRacePreface").pick("RQ", 1).press("OK");
    s.window("WinSeries").run([second](Window&) { EXPECT_EQ(RankOf(second), 2); });
    CloseWindow(s, true);
}

TEST_F(RaceCommands, TheScoringProblemWindowsEditRaceButtonOpensEditRace)
{
    Script s;
    s.window("WinScoreMessage").press("EDITRACE");
    EditRaceShows(s, "Edit race :: 1 :: Race 1");
    s.window("WinScoreMessage").press("OK");
    km::services::ScoringProblem("Race 1 has no finishers", 0, RaceAtRank(1));
}

} // namespace
} // namespace km::view::test
