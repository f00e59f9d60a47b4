// Add races, Select race and Delete races, driven by scripted input.
#include "keelmark/editing/race_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "tests/keelmark/editing/race_series_support.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;
using Names = std::vector<std::string>;

// The labels a race list shows, in order.
Names ListedRaces(Window& w)
{
    // Rows and columns count from 1, and column 1 holds the label. An empty list gives an empty
    // vector, since the loop is never entered.
    Names shown;
    for (int row = 1; row <= w.rowCount("RQ"); ++row) {
        shown.push_back(w.cell("RQ", row, 1));
    }
    return shown;
}

TEST(RaceWindowLayouts, ControlsAndTextsAreTheWindowsOwn)
{
    using platform::ui::ControlKind;
    // Each entry gives a window, a control, its kind and its text. A null control name stands for
    // the window itself, so that entry's text is the title. The ampersands belong to the texts and
    // are compared with them.
    const std::vector<km::test::Shown> shown{
        {"WinEditRace", nullptr, ControlKind::Window, "Edit race"},
        {"WinEditRace", "DATEPROMPT", ControlKind::Prompt, "Published &date or day"},
        {"WinEditRace", "TIMEPROMPT", ControlKind::Prompt, "Published &start time of first race"},
        {"WinEditRace", "NAMEPROMPT", ControlKind::Prompt, "N&ame of race"},
        {"WinEditRace", "DATE", ControlKind::Entry, ""},
        {"WinEditRace", "TIME", ControlKind::Entry, ""},
        {"WinEditRace", "NAME", ControlKind::Entry, ""},
        {"WinEditRace", "SAILED", ControlKind::Check, "Sailed"},
        {"WinEditRace", "FINALS", ControlKind::Check, "This is a finals race"},
        {"WinEditRace", "SQ", ControlKind::List, ""},
        {"WinEditRace", "BUTTON3", ControlKind::Button, "&New"},
        {"WinEditRace", "EDITSTART", ControlKind::Button, "&Edit"},
        {"WinEditRace", "BUTTON5", ControlKind::Button, "&Delete"},
        {"WinEditRace", "BUTTON7", ControlKind::Button, "&Up"},
        {"WinEditRace", "BUTTON8", ControlKind::Button, "Do&wn"},
        {"WinEditRace", "COPYTORANKBUTTON", ControlKind::Button, "Cop&y starts"},
        {"WinEditRace", "COPYTORANK", ControlKind::Entry, ""},
        {"WinEditRace", "NOTESTAB", ControlKind::Tab, "Not&es"},
        {"WinEditRace", "NOTES", ControlKind::Text, ""},
        {"WinEditRace", "RESULTSTAB", ControlKind::Tab, "&Results"},
        {"WinEditRace", "GEDITNEXT", ControlKind::Check, "Edit ne&xt"},
        {"WinEditRace", "OK", ControlKind::Button, "&OK"},
        {"WinEditRace", "CANCEL", ControlKind::Button, "&Cancel"},
        {"WinNewRaceUI", nullptr, ControlKind::Window, "Add races"},
        {"WinNewRaceUI", "HOWMANYSTR", ControlKind::String, ""},
        {"WinNewRaceUI", "NEWRACES", ControlKind::Spin, "0"},
        {"WinNewRaceUI", "OK", ControlKind::Button, "&OK"},
        {"WinNewRaceUI", "CANCEL", ControlKind::Button, "&Cancel"},
        {"WinEditRacePreface", nullptr, ControlKind::Window, "Select race"},
        {"WinEditRacePreface", "RQ", ControlKind::List, ""},
        {"WinEditRacePreface", "OK", ControlKind::Button, "&OK"},
        {"WinEditRacePreface", "CANCEL", ControlKind::Button, "&Cancel"},
        {"WinDeleteRaceUI", nullptr, ControlKind::Window, "Delete races"},
        {"WinDeleteRaceUI", "RQ", ControlKind::List, ""},
        {"WinDeleteRaceUI", "SELECTSTR1", ControlKind::DropList, ""},
        {"WinDeleteRaceUI", "HOWMANYSTR", ControlKind::String, ""},
        {"WinDeleteRaceUI", "OK", ControlKind::Button, "&OK"},
        {"WinDeleteRaceUI", "CANCEL", ControlKind::Button, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
    // These two windows are built directly and not through the functions that normally run them,
    // so no script is needed to read their texts, and each is ended by hand once read.
    Window select("WinEditRacePreface");
    EXPECT_EQ(select.text("PROMPT"),
              "This window is being displayed because the currently selected table cell was not in a race column.  "
              "Please select a race from the list or Cancel and try the operation again after selecting an "
              "appropriate table cell.");
    select.endNow();
    Window del("WinDeleteRaceUI");
    EXPECT_NE(del.tip("RQ").find("the navigation keys and the space bar"), std::string::npos);
    del.endNow();
}

// ---- Add races

using AddRaces = RaceWindowTest;

// The script is written in full before NewRaceUI is called, because the call returns only when the
// window has closed. Three existing races plus three asked for make six, and the race given back
// is the one ranked 6, not the one passed in.
TEST_F(AddRaces, OkAddsTheNumberAskedForAndGivesTheLastRaceAdded)
{
    MakeSeries(3, 4);
    // Rank 2 is neither the first race nor the last one added, so a function that merely handed
    // back its argument would fail the check on `last`.
    const std::int32_t selected = RaceAtRank(2);
    Script s;
    s.window("WinNewRaceUI").expect("HOWMANYSTR", "Number of existing races: 3").expect("NEWRACES", "1");
    s.type("NEWRACES", "3").press("OK");
    const std::int32_t last = NewRaceUI(selected);
    EXPECT_EQ(se::RACQ.records(), 6);
    EXPECT_EQ(last, RaceAtRank(6));
    EXPECT_EQ(se::RESQ.records(), 6 * 4); // a blank result for every competitor
    EXPECT_TRUE(se::SeriesChanged);
}

// Two ways of adding nothing give different answers: OK with 0 hands back the race passed in,
// while Cancel gives 0 even though 5 had been typed. A caller can therefore tell "carry on with
// this race" from "stop".
TEST_F(AddRaces, NoRaceToAddGivesTheRacePassedInAndCancelGivesNone)
{
    MakeSeries(3, 4);
    const std::int32_t selected = RaceAtRank(2);
    Script s;
    s.window("WinNewRaceUI").type("NEWRACES", "0").press("OK");
    EXPECT_EQ(NewRaceUI(selected), selected);
    s.window("WinNewRaceUI").type("NEWRACES", "5").press("CANCEL");
    EXPECT_EQ(NewRaceUI(selected), 0);
    // Checked once after both calls, so it covers the typed 0 as well as the cancelled 5.
    EXPECT_EQ(se::RACQ.records(), 3);
    EXPECT_FALSE(se::SeriesChanged);
}

// There is room for one race and three are asked for. The one that fits is added, which fills the
// table to kMaxRaces, yet the answer is 0, so 0 from NewRaceUI does not prove that the series is
// unchanged.
TEST_F(AddRaces, BeyondTheLastRaceAllowedTheWindowStillClosesAndGivesNone)
{
    MakeSeries(se::kMaxRaces - 1, 1);
    Script s;
    s.window("WinNewRaceUI").type("NEWRACES", "3").press("OK");
    EXPECT_EQ(NewRaceUI(RaceAtRank(1)), 0);
    EXPECT_EQ(se::RACQ.records(), se::kMaxRaces);
}

// ---- Select race

class SelectRace : public RaceWindowTest {
protected:
    void SetUp() override
    {
        RaceWindowTest::SetUp();
        MakeSeries(3, 2);
        // Rank order differs from the table's handle order.
        se::MoveRace(RaceAtRank(3), true);
        // The look-up by rank comes after the move, so the name goes to the race that is first in
        // the new order. The other two keep their default labels, which follow rank: the list
        // shows R2 and R3 although the handles run differently.
        se::GetRace(RaceAtRank(1));
        se::RACQ.rec.NAME = "Windward";
        se::RACQ.put();
    }
};

// The first window is answered with a picked row and OK, the second by picking row 3 with
// MouseLeft2, which closes the window and gives the race without OK.
TEST_F(SelectRace, ListsTheRacesInRankOrderAndGivesTheOneChosen)
{
    // RaceAtRank searches the table by the RANK field, so it finds the right race whichever way
    // the table happens to be sorted.
    const std::int32_t second = RaceAtRank(2);
    Script s;
    s.window("WinEditRacePreface").run([](Window& w) {
        EXPECT_EQ(ListedRaces(w), (Names{"Windward", "R2", "R3"}));
        EXPECT_EQ(w.selected("RQ"), 1);
    });
    s.pick("RQ", 2).press("OK");
    EXPECT_EQ(EditRacePreface(), second);
    // The race table is back in handle order.
    for (long i = 2; i <= se::RACQ.records(); ++i) {
        EXPECT_LT(se::RACQ.at(i - 1).HANDLE, se::RACQ.at(i).HANDLE);
    }
    s.window("WinEditRacePreface").pick("RQ", 3, Key::MouseLeft2);
    EXPECT_EQ(EditRacePreface(), RaceAtRank(3));
}

// One call to EditRacePreface plays all the steps: OK is refused with a message, the window stays
// open, and Cancel then ends it with 0.
TEST_F(SelectRace, OkWithoutASelectionSaysSoAndCancelGivesNone)
{
    Script s;
    // The window opens with row 1 selected, so the selection has to be cleared before OK can be
    // refused.
    s.window("WinEditRacePreface").run([](Window& w) { w.select("RQ", 0); }).press("OK");
    km::test::AnswerMyMessage(s, "No races selected to edit!");
    s.window("WinEditRacePreface").press("CANCEL");
    EXPECT_EQ(EditRacePreface(), 0);
}

// ---- Delete races

class DeleteRaces : public RaceWindowTest {
protected:
    void SetUp() override
    {
        RaceWindowTest::SetUp();
        MakeSeries(4, 2);
        // Races 1 and 3 have been sailed.
        for (const std::int32_t rank : {1, 3}) {
            // GetResult brings the result into RESQ.rec, the fields are changed there and put()
            // writes them back. One recorded place from one of the two competitors is enough for
            // the window to count the race as sailed.
            se::GetResult(se::COMQ.at(1).HANDLE, RaceAtRank(rank));
            se::RESQ.rec.RESTYPE = se::kResPlace;
            se::RESQ.rec.RECORDEDPOS = "1";
            se::RESQ.put();
        }
        // Cleared after the results are written, so that a test reading the flag sees what the
        // window did and not this preparation.
        se::SeriesChanged = false;
    }

    static Script& ExpectTicks(Script& s, const std::vector<bool>& ticks)
    {
        // The lambda runs later, when the window plays the script, so it holds its own copy of
        // `ticks`; the vector passed in is usually a temporary that is gone by then. Comparing
        // whole vectors also checks the number of rows.
        return s.run([ticks](Window& w) {
            std::vector<bool> shown;
            for (int row = 1; row <= w.rowCount("RQ"); ++row) {
                shown.push_back(w.rowTicked("RQ", row));
            }
            EXPECT_EQ(shown, ticks);
        });
    }
};

TEST_F(DeleteRaces, TheRacePassedInIsTickedAndTheTickedRacesAreDeletedOnceConfirmed)
{
    // Both handles are taken before the deletion. Afterwards the two races left are ranked 1 and
    // 2, and a search for rank 4 would find nothing.
    const std::int32_t second = RaceAtRank(2);
    const std::int32_t fourth = RaceAtRank(4);
    Script s;
    s.window("WinDeleteRaceUI").run([](Window& w) {
        EXPECT_EQ(ListedRaces(w), (Names{"R1", "R2", "R3", "R4"}));
        EXPECT_EQ(w.selected("RQ"), 2);
        EXPECT_EQ(w.text("SELECTSTR1"), "By hand");
    });
    ExpectTicks(s, {false, true, false, false}).expect("HOWMANYSTR", "1 race will be deleted");
    s.tickRow("RQ", 4).expect("HOWMANYSTR", "2 races will be deleted").press("OK");
    // The answer -1 deletes nothing and leaves the window open with its ticks: the next OK asks
    // about the same 2 races, and only the answer 1 deletes them.
    km::test::AnswerConfirm(s, -1, "Delete the 2 races selected?");
    s.window("WinDeleteRaceUI").press("OK");
    km::test::AnswerConfirm(s, 1, "Delete the 2 races selected?");
    DeleteRaceUI(second);
    EXPECT_EQ(se::RACQ.records(), 2);
    EXPECT_FALSE(se::GetRace(second));
    EXPECT_FALSE(se::GetRace(fourth));
    // Results go with their races: two races left for two competitors make 4 of the original 8.
    EXPECT_EQ(se::RESQ.records(), 2 * 2);
    EXPECT_EQ(Race(RaceAtRank(2)).SAILED, 1); // the old race 3, renumbered
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(DeleteRaces, TheChoicesTickAllNoneSailedOrUnsailedRacesAndByHandLeavesTheTicks)
{
    // All the choices are tried in one open window, so each tick pattern also shows that a choice
    // replaces the ticks left by the one before. "By hand" is the exception: with row 1 unticked
    // after "Sailed races", only race 3 stays ticked.
    Script s;
    s.window("WinDeleteRaceUI").pick("SELECTSTR1", "Unsailed races");
    ExpectTicks(s, {false, true, false, true}).expect("HOWMANYSTR", "2 races will be deleted");
    s.pick("SELECTSTR1", "Sailed races");
    ExpectTicks(s, {true, false, true, false});
    s.tickRow("RQ", 1, false).pick("SELECTSTR1", "By hand");
    ExpectTicks(s, {false, false, true, false}).expect("HOWMANYSTR", "1 race will be deleted");
    s.pick("SELECTSTR1", "All races");
    ExpectTicks(s, {true, true, true, true}).expect("HOWMANYSTR", "4 races will be deleted");
    s.pick("SELECTSTR1", "No races");
    ExpectTicks(s, {false, false, false, false}).expect("HOWMANYSTR", "No races will be deleted");
    s.press("OK");
    km::test::AnswerMyMessage(s, "No races selected for deletion!");
    // The refused OK left the window open. Two races are ticked again before Cancel, so the four
    // races counted at the end show that ticks alone delete nothing.
    s.window("WinDeleteRaceUI").pick("SELECTSTR1", "Unsailed races").press("CANCEL");
    DeleteRaceUI(0);
    EXPECT_EQ(se::RACQ.records(), 4);
    EXPECT_FALSE(se::SeriesChanged);
}

// The message speaks of needing a race, but DeleteRaceUI itself adds none: it returns with both
// the race and the result table empty, and its caller has to be ready for that.
TEST_F(DeleteRaces, DeletingEveryRaceSaysThatOneWillBeCreated)
{
    Script s;
    s.window("WinDeleteRaceUI").pick("SELECTSTR1", "All races").press("OK");
    km::test::AnswerConfirm(s, 1, "Delete the 4 races selected?");
    km::test::AnswerMyMessage(s, "You have deleted all the races.  Keelmark needs at least one race in a series");
    DeleteRaceUI(RaceAtRank(1));
    EXPECT_EQ(se::RACQ.records(), 0);
    EXPECT_EQ(se::RESQ.records(), 0);
}

TEST_F(DeleteRaces, CancelDeletesNothing)
{
    Script s;
    s.window("WinDeleteRaceUI").pick("SELECTSTR1", "All races").press("OK");
    // The answer 0 returns to the window just as -1 does, so a Cancel step is still needed to
    // close it.
    km::test::AnswerConfirm(s, 0);
    s.window("WinDeleteRaceUI").press("CANCEL");
    DeleteRaceUI(RaceAtRank(1));
    EXPECT_EQ(se::RACQ.records(), 4);
}

} // namespace
} // namespace km::editing::test
