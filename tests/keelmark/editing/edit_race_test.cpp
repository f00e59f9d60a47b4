// The Edit race window: the race's fields loaded and stored, its start list edited, starts copied to
// other races, and a cancelled window leaving the race and its results as they were.
#include "keelmark/editing/race_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/series/scrq.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/editing/race_series_support.h"

namespace km::editing::test {
namespace {

using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;
using Names = std::vector<std::string>;

// Drives the Edit race window with scripted input and compares what it shows and what it leaves
// stored. A test queues typing, presses and checks in a Script before it calls EditRaceUI; they
// run while the window is open, so expectations inside run see the window and those after the call
// see the stored race. The fixture gives the tests a series of three races, with three starts in
// the race at rank 3 and two in each of the others. State passes through globals such as se::RACQ,
// se::RESQ and se::SeriesChanged, so a record has to be fetched before its fields are read or set.
class EditRace : public RaceWindowTest {
protected:
    void SetUp() override
    {
        RaceWindowTest::SetUp();
        MakeSeries(3, 4);
        for (std::int32_t rank = 1; rank <= 3; ++rank) {
            GiveStarts(RaceAtRank(rank), {"Start 1", "Start 2"});
        }
        // Replaces the two starts the loop gave this race. The three names are in no alphabetical
        // order, so a list that came back sorted would show up in the comparisons.
        GiveStarts(RaceAtRank(3), {"Juniors", "Seniors", "Masters"}, "Elapsed time");
        race3_ = RaceAtRank(3);
        // Cleared after the setup, so a test that later finds it true knows the window set it.
        se::SeriesChanged = false;
    }

    // Expects the start list to show these names.
    static Script& ExpectStarts(Script& s, const Names& names)
    {
        // The names are captured by value because the step runs only when EditRaceUI plays the
        // script, after the caller's temporary list is gone. Comparing whole lists checks the
        // order and the number of rows as well as the names.
        return s.run([names](Window& w) {
            Names shown;
            for (int row = 1; row <= w.rowCount("SQ"); ++row) {
                shown.push_back(w.cell("SQ", row, 1));
            }
            EXPECT_EQ(shown, names);
        });
    }

    // What EditRaceUI takes to find the race at rank 3; it is not the rank, which goes to
    // RaceAtRank instead.
    std::int32_t race3_ = 0;
};

TEST_F(EditRace, TheTitleNamesTheRankAndTheNameOnceTheRaceHasOne)
{
    Script s;
    s.window("WinEditRace").run([](Window& w) { EXPECT_EQ(w.caption(), "Edit race :: 3"); });
    // OK stores the name, which is why the second opening has a third part in its caption.
    s.type("NAME", "Windward").press("OK");
    EditRaceUI(race3_);
    s.window("WinEditRace").run([](Window& w) { EXPECT_EQ(w.caption(), "Edit race :: 3 :: Windward"); });
    s.press("CANCEL");
    EditRaceUI(race3_);
}

TEST_F(EditRace, OkStoresTheFieldsStartsAndRaceListAndMarksTheSeriesChanged)
{
    // Makes this race the current record, so that the put below writes the new fields to it and
    // not to another race.
    se::GetRace(race3_);
    se::RACQ.rec.DATE = "12/06/2024";
    se::RACQ.rec.TIME = "18:30";
    se::RACQ.rec.NOTES = "Light winds";
    se::RACQ.put();
    // The race list comes from the settings, not from the race, so it is seeded there for the
    // window to show.
    km::services::PutSetting("EditRace", "CopyToRank", "1-2");
    Script s;
    s.window("WinEditRace")
        .expect("DATE", "12/06/2024")
        .expect("TIME", "18:30")
        .expect("NAME", "")
        .expect("NOTES", "Light winds")
        .expect("COPYTORANK", "1-2")
        .run([](Window& w) {
            EXPECT_EQ(w.selected("SQ"), 1);
            EXPECT_EQ(w.cell("SQ", 2, 2), "All competitors");
            EXPECT_EQ(w.cell("SQ", 2, 4), "Elapsed time");
            EXPECT_FALSE(w.checked("SAILED"));
            EXPECT_TRUE(w.hidden("FINALS")); // the system has no finals
        })
        .type("DATE", "13/06/2024")
        .type("TIME", "19:00")
        .type("NAME", "Round the cans")
        .type("NOTES", "Wind 12 knots\r\nFlood tide|Rig by 10") // the file writes a line break as "|"
        .type("COPYTORANK", "2")
        .press("OK");
    EditRaceUI(race3_);
    const se::RacRecord race = Race(race3_);
    EXPECT_EQ(race.DATE, "13/06/2024");
    EXPECT_EQ(race.TIME, "19:00");
    EXPECT_EQ(race.NAME, "Round the cans");
    // The bar typed between "tide" and "Rig" counts as a line break too, so the two lines typed
    // come back as three.
    EXPECT_EQ(race.NOTES, "Wind 12 knots\r\nFlood tide\r\nRig by 10"); // as the saved file gives it back
    EXPECT_EQ(StartNames(race3_), (Names{"Juniors", "Seniors", "Masters"}));
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(Setting("EditRace", "CopyToRank"), "2");
}

TEST_F(EditRace, CancelLeavesTheRaceAsItWasAndKeepsTheRaceList)
{
    const se::RacRecord before = Race(race3_);
    Script s;
    // BUTTON3 adds a start, so Cancel has a changed start list to drop as well as a changed name.
    s.window("WinEditRace").type("NAME", "Gone").type("COPYTORANK", "1, 2").press("BUTTON3").press("CANCEL");
    EditRaceUI(race3_);
    const se::RacRecord after = Race(race3_);
    EXPECT_EQ(after.NAME, before.NAME);
    EXPECT_EQ(after.STARTS, before.STARTS);
    EXPECT_FALSE(se::SeriesChanged);
    // The race list is a setting of the window rather than part of the race, so Cancel keeps what
    // was typed.
    EXPECT_EQ(Setting("EditRace", "CopyToRank"), "1, 2");
}

// Edit start updates the start and elapsed times of the race's finish-time results at once; a
// cancelled Edit race puts them back, whether by Cancel or by the close box.
TEST_F(EditRace, CancellingPutsBackWhatEditStartChangedInTheRacesResults)
{
    const std::int32_t competitor = se::COMQ.at(1).HANDLE;
    const std::int32_t race1 = RaceAtRank(1);
    // Both results begin with the same times. The one in race 1 later shows how the window treats
    // a result outside its own race.
    for (const std::int32_t race : {race3_, race1}) {
        se::GetResult(competitor, race);
        se::RESQ.rec.RESTYPE = se::kResFinish;
        se::RESQ.rec.STARTTIME = "10:00:00";
        se::RESQ.rec.FINISHTIME = "11:00:00";
        se::RESQ.rec.ELAPSED = "1:00:00";
        se::RESQ.put();
    }
    // What Edit start does to a result of its race when its start time changes to 10:05.
    const auto startMovedTo1005 = [competitor](std::int32_t race) {
        // Captured by value, since the step runs later, inside the open window. The change must
        // fall there: made before the opening, it would be part of the state that Cancel restores.
        // With the finish still at 11:00:00, a start at 10:05:00 gives 0:55:00 elapsed.
        return [competitor, race](Window&) {
            se::GetResult(competitor, race);
            se::RESQ.rec.STARTTIME = "10:05:00";
            se::RESQ.rec.ELAPSED = "0:55:00";
            se::RESQ.put();
        };
    };
    // The second pass relies on the first having put the times back, as the results are not set up
    // again between them.
    for (const bool closeBox : {false, true}) {
        Script s;
        s.window("WinEditRace").run(startMovedTo1005(race3_));
        if (closeBox) {
            s.close();
        } else {
            s.press("CANCEL");
        }
        EditRaceUI(race3_);
        // Fetched again because RESQ.rec may still hold the values the step wrote; only the stored
        // record shows whether they were put back.
        ASSERT_TRUE(se::GetResult(competitor, race3_));
        EXPECT_EQ(se::RESQ.rec.STARTTIME, "10:00:00") << closeBox;
        EXPECT_EQ(se::RESQ.rec.ELAPSED, "1:00:00") << closeBox;
    }
    // OK keeps them; a result of another race is none of this window's business.
    Script s;
    s.window("WinEditRace").run(startMovedTo1005(race3_)).run(startMovedTo1005(race1)).press("OK");
    EditRaceUI(race3_);
    for (const std::int32_t race : {race3_, race1}) {
        ASSERT_TRUE(se::GetResult(competitor, race));
        EXPECT_EQ(se::RESQ.rec.STARTTIME, "10:05:00") << race;
        EXPECT_EQ(se::RESQ.rec.ELAPSED, "0:55:00") << race;
    }
}

TEST_F(EditRace, NewCopiesTheSelectedStartAfterItOrAppendsOneWithTheLastStartsFinishes)
{
    Script s;
    // BUTTON3 is New. With row 2 selected the new start goes in at row 3, and as the fourth start
    // it is called "Start 4".
    s.window("WinEditRace").pick("SQ", 2).press("BUTTON3");
    ExpectStarts(s, {"Juniors", "Seniors", "Start 4", "Masters"});
    s.run([](Window& w) {
        EXPECT_EQ(w.selected("SQ"), 3);
        EXPECT_EQ(w.cell("SQ", 3, 4), "Elapsed time");
        // Clears the selection, so the next New has no row to insert after and must append at row
        // 5.
        w.select("SQ", 0);
    });
    s.press("BUTTON3");
    ExpectStarts(s, {"Juniors", "Seniors", "Start 4", "Masters", "Start 5"});
    s.run([](Window& w) {
        EXPECT_EQ(w.selected("SQ"), 5);
        EXPECT_EQ(w.cell("SQ", 5, 4), "Elapsed time");
    });
    s.press("OK");
    EditRaceUI(race3_);
    EXPECT_EQ(StartNames(race3_), (Names{"Juniors", "Seniors", "Start 4", "Masters", "Start 5"}));
}

TEST_F(EditRace, UpAndDownMoveTheSelectedStartAndTheSelectionFollows)
{
    Script s;
    // BUTTON7 moves a start up and BUTTON8 moves it down. Masters goes from row 3 to row 2 here.
    s.window("WinEditRace").pick("SQ", 3).press("BUTTON7");
    ExpectStarts(s, {"Juniors", "Masters", "Seniors"});
    // The first press takes Masters to row 1 and the second finds it at the top already, so the
    // order stays. Nothing is picked again between presses, which works only if the selection
    // moves with the start.
    s.press("BUTTON7").press("BUTTON7");
    ExpectStarts(s, {"Masters", "Juniors", "Seniors"});
    s.press("BUTTON8");
    ExpectStarts(s, {"Juniors", "Masters", "Seniors"});
    s.run([](Window& w) { EXPECT_EQ(w.selected("SQ"), 2); });
    s.press("OK");
    EditRaceUI(race3_);
    EXPECT_EQ(StartNames(race3_), (Names{"Juniors", "Masters", "Seniors"}));
}

TEST_F(EditRace, EditDeleteAndMovesWithoutASelectedStartOnlyBeep)
{
    // The counter may already hold beeps from earlier, so the test compares against this value
    // rather than zero.
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinEditRace").run([](Window& w) { w.select("SQ", 0); });
    // Edit, Delete, Up and Down in turn, one beep for each, hence the four expected at the end.
    s.press("EDITSTART").press("BUTTON5").press("BUTTON7").press("BUTTON8");
    ExpectStarts(s, {"Juniors", "Seniors", "Masters"});
    s.press("CANCEL");
    EditRaceUI(race3_);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 4);
}

TEST_F(EditRace, DeletingStartsAsksFirstAndTheLastOneLeavesTheRaceWithoutStarts)
{
    Script s;
    s.window("WinEditRace").pick("SQ", 2).press("BUTTON5");
    // An answer of -1 declines and 1 accepts. The same deletion is tried both ways, so the list
    // must first stay whole and then lose Seniors.
    km::test::AnswerConfirm(s, -1, "Delete \"Seniors?");
    s.window("WinEditRace");
    ExpectStarts(s, {"Juniors", "Seniors", "Masters"});
    s.press("BUTTON5");
    km::test::AnswerConfirm(s, 1, "Delete \"Seniors?");
    s.window("WinEditRace");
    ExpectStarts(s, {"Juniors", "Masters"});
    // Row 2 was deleted and the selection went to row 1, so the loop below can go on deleting
    // without picking a row.
    s.run([](Window& w) { EXPECT_EQ(w.selected("SQ"), 1); });
    // Removes Juniors and then Masters. The message about needing a start comes only after the
    // second deletion, when the list is empty.
    for (int i = 0; i < 2; ++i) {
        s.window("WinEditRace").press("BUTTON5");
        km::test::AnswerConfirm(s, 1);
    }
    km::test::AnswerMyMessage(s, "Each race must have at least one start.");
    s.window("WinEditRace").run([](Window& w) {
        EXPECT_EQ(w.rowCount("SQ"), 0);
        EXPECT_FALSE(w.enabled("COPYTORANK"));
        EXPECT_FALSE(w.enabled("COPYTORANKBUTTON"));
    });
    // A new start gives the copy controls back.
    s.press("BUTTON3").run([](Window& w) { EXPECT_TRUE(w.enabled("COPYTORANKBUTTON")); });
    // Deletes the new start as well, so the list is empty again when OK is pressed.
    s.run([](Window& w) { w.select("SQ", 1); }).press("BUTTON5");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Each race must have at least one start.");
    s.window("WinEditRace").press("OK");
    EditRaceUI(race3_);
    // The message does not hold OK back: the race is stored with an empty start list.
    EXPECT_EQ(Race(race3_).STARTS, "");
}

TEST_F(EditRace, CopyStartsReplacesTheStartsOfTheRacesNamedAndStoresThisRaceFirst)
{
    struct Case {
        const char* raceList;
        const char* message;
        Names copiedTo; // by rank
    };
    // One race is named by its rank, while several are counted with the list quoted as typed. "*"
    // counts three because it takes in the edited race itself, whose starts are the ones being
    // copied.
    const Case cases[] = {
        {"2", "3 starts copied to race 2 OK.", {"2"}},
        {"1 - 2", "3 starts copied to 2 races (1 - 2) OK.", {"1", "2"}},
        {"*", "3 starts copied to 3 races (*) OK.", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // Every case needs fresh starts, because the one before left this race reordered and
        // copied its starts over others.
        GiveStarts(race3_, {"Juniors", "Seniors", "Masters"});
        for (std::int32_t rank = 1; rank <= 2; ++rank) {
            GiveStarts(RaceAtRank(rank), {"Start 1"});
        }
        se::SeriesChanged = false;
        Script s;
        // Moves Masters above Seniors without pressing OK. The copies must show this new order,
        // which proves that the list in the window is copied and not the one stored earlier.
        s.window("WinEditRace").type("NAME", "Windward").pick("SQ", 3).press("BUTTON7");
        s.type("COPYTORANK", c.raceList).press("COPYTORANKBUTTON");
        km::test::AnswerMyMessage(s, c.message);
        // The copy has already stored this race, so there is no longer anything for Cancel to
        // undo.
        s.window("WinEditRace").run([](Window& w) { EXPECT_FALSE(w.enabled("CANCEL")); });
        s.close(); // the close box: the race was stored already
        EditRaceUI(race3_);
        const Names copied{"Juniors", "Masters", "Seniors"};
        for (std::int32_t rank = 1; rank <= 2; ++rank) {
            // For the list "2", rank 1 is not named and must keep "Start 1", while rank 2 must
            // have the three copied starts.
            const bool named =
                std::find(c.copiedTo.begin(), c.copiedTo.end(), std::to_string(rank)) != c.copiedTo.end();
            EXPECT_EQ(StartNames(RaceAtRank(rank)), named ? copied : Names{"Start 1"}) << c.raceList << rank;
        }
        EXPECT_EQ(StartNames(race3_), copied) << c.raceList;
        EXPECT_EQ(Race(race3_).NAME, "Windward") << c.raceList;
        EXPECT_TRUE(se::SeriesChanged) << c.raceList;
        EXPECT_EQ(Setting("EditRace", "CopyToRank"), c.raceList);
    }
}

TEST_F(EditRace, CopyStartsRefusesABlankOrUselessRaceListAndCopiesNothing)
{
    const int beeps = platform::ui::BeepCount();
    const std::string before = Race(RaceAtRank(1)).STARTS;
    Script s;
    // The race list is still blank here, so the press gets only the hint about the field.
    s.window("WinEditRace").press("COPYTORANKBUTTON");
    km::test::AnswerMyMessage(
        s, "Use the field under the Copy starts button to specify which races to copy the starts to.");
    s.window("WinEditRace").type("COPYTORANK", "7");
    s.press("COPYTORANKBUTTON");
    // A list with no usable race gives two messages: first the race that is missing, then that the
    // list as a whole is not valid.
    km::test::AnswerMyMessage(s, "race 7 does not exist");
    km::test::AnswerMyMessage(s, "The field under the Copy starts button does not contain a valid race list.");
    // A race that exists beside one that does not: the problem is told and nothing is copied.
    s.window("WinEditRace").type("COPYTORANK", "1,9").press("COPYTORANKBUTTON");
    km::test::AnswerMyMessage(s, "race 9 does not exist");
    s.window("WinEditRace").run([](Window& w) {
        // The focus goes to the field that needs correcting, and Cancel stays enabled because a
        // refused copy has stored nothing.
        EXPECT_EQ(w.focused(), "COPYTORANK");
        EXPECT_TRUE(w.enabled("CANCEL"));
    });
    s.press("CANCEL");
    EditRaceUI(race3_);
    // The three refused presses add two beeps between them.
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 2);
    EXPECT_EQ(Race(RaceAtRank(1)).STARTS, before);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(EditRace, TheFinalsBoxShowsWhetherTheRaceIsAFinalsRaceOfASystemWithFinals)
{
    se::SCRQ.rec.FINALS = "Yes";
    // Finals begin at rank 2, so of the two races opened below, rank 1 must show the box clear and
    // rank 3 must show it ticked.
    se::SCRQ.rec.FINALSFIRST = "2";
    for (const std::int32_t rank : {1, 3}) {
        Script s;
        s.window("WinEditRace").run([rank](Window& w) {
            EXPECT_FALSE(w.hidden("FINALS"));
            EXPECT_EQ(w.checked("FINALS"), rank >= 2) << rank;
        });
        s.press("OK");
        EditRaceUI(RaceAtRank(rank));
    }
}

TEST_F(EditRace, EditNextFollowsItsBoxAndIsNeverStored)
{
    Script s;
    // The box is ticked and the window then cancelled, to show that Cancel does not take the tick
    // back.
    s.window("WinEditRace").expect("GEDITNEXT", "Edit ne&xt").tick("GEDITNEXT").press("CANCEL");
    EditRaceUI(race3_);
    EXPECT_TRUE(km::services::GEDITNEXT);
    // The steps of the first opening are used up, so the same script can be filled again for the
    // second.
    s.window("WinEditRace").run([](Window& w) { EXPECT_TRUE(w.checked("GEDITNEXT")); });
    s.tick("GEDITNEXT", false).press("OK");
    EditRaceUI(race3_);
    EXPECT_FALSE(km::services::GEDITNEXT);
    // The choice lives in the global flag only, so no setting may appear for it even after OK.
    EXPECT_FALSE(Stored("EditRace", "GEDITNEXT"));
}

TEST_F(EditRace, ARaceThatDoesNotExistOnlyBeeps)
{
    const int beeps = platform::ui::BeepCount();
    EditRaceUI(race3_ + 1000); // no window: the script would fail on one
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
}

TEST_F(EditRace, EveryTabShowsAndTheResultsTabIsAPlaceholder)
{
    Script s;
    s.window("WinEditRace").expect("NOTESTAB", "Not&es").expect("RESULTSTAB", "&Results");
    // Tabs are picked by number, counted from 1, and the sheet's value is the number of the tab
    // showing.
    s.pick("SHEET", 2).run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); });
    s.pick("SHEET", 3).expect("RESULTSWIP", "WIP").pick("SHEET", 1).press("CANCEL");
    EditRaceUI(race3_);
}

} // namespace
} // namespace km::editing::test
