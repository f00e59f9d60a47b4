// Create Alias of competitors and Delete competitors, driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keelmark/editing/competitor_tools.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "tests/keelmark/editing/competitor_tools_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

// CompetitorLabel takes no argument and labels whichever competitor is current, so GetCompetitor
// has to come first. As a side effect com stays the current competitor. An unknown handle fails
// the test, but the label is still built and returned.
std::string Label(std::int32_t com)
{
    EXPECT_TRUE(se::GetCompetitor(com));
    return se::CompetitorLabel();
}

// Rows count from 1 but the vector from 0, so element 0 is row 1. Whole-vector comparisons
// therefore check the number of rows as well as their ticks.
std::vector<bool> Marks(Window& w)
{
    std::vector<bool> marks;
    for (int row = 1; row <= w.rowCount("CQ"); ++row) {
        marks.push_back(w.rowTicked("CQ", row));
    }
    return marks;
}

TEST(MarkCompetitorsLayouts, ControlsAndTextsAreTheWindowsOwn)
{
    // The two windows share every control, so one table serves both, with only the window name and
    // caption changing. A line whose control name is nullptr describes the window itself.
    for (const auto& [key, caption] : {std::pair{"WinNewAliasUI", "Create Alias of competitors"},
                                       std::pair{"WinDeleteCompetitorUI", "Delete competitors"}}) {
        const std::vector<km::test::Shown> shown{
            {key, nullptr, ControlKind::Window, caption},
            {key, "CQ", ControlKind::List, nullptr, "Competitor list"},
            {key, "SELECTSTR1", ControlKind::DropList, nullptr},
            {key, "PROMPT1", ControlKind::Unknown, "Select competitors"},
            {key, "HOWMANYSTR", ControlKind::String, nullptr},
            {key, "OK", ControlKind::Unknown, "&OK"},
            {key, "CANCEL", ControlKind::Unknown, "&Cancel"},
        };
        km::test::ExpectLayout(shown);
    }
}

using CreateAlias = CompetitorToolsTest;

// The script is only a plan until NewAliasUI runs and plays it; the checks after that call see the
// finished tables. The handle passed in decides which row starts marked.
TEST_F(CreateAlias, MarkedCompetitorsGetACopyThatStandsForThem)
{
    const Texts labels{Label(kSally), Label(kTom), Label(kSean), Label(kGbr33)};
    Script s;
    s.window("WinNewAliasUI").run([&](Window& w) {
        EXPECT_EQ(ListedRows(w, "CQ"), labels);
        // The window was opened for kTom, who is second in the list, so row 2 alone is marked and
        // selected, and the count starts at 1.
        EXPECT_EQ(Marks(w), (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(w.selected("CQ"), 2);
        EXPECT_EQ(w.text("SELECTSTR1"), "By hand");
        EXPECT_EQ(w.rowCount("SELECTSTR1"), 7);
        EXPECT_EQ(w.text("HOWMANYSTR"), "1 New Alias competitor will be created");
    });
    // The count text follows each tick and has three wordings: "1 ... competitor", "2 ...
    // competitors" and "No new competitors". Here the marks go from one to two and then to none.
    s.tickRow("CQ", 4).expect("HOWMANYSTR", "2 New Alias competitors will be created");
    s.tickRow("CQ", 4, false).tickRow("CQ", 2, false).expect("HOWMANYSTR", "No new competitors will be created");
    // Both rows are ticked again because the line before left nothing marked, and OK with no marks
    // brings a message instead of the question.
    s.tickRow("CQ", 2).tickRow("CQ", 4).press("OK");
    km::test::AnswerConfirm(s, 1, "Create Alias's of the 2 competitors selected?");
    NewAliasUI(kTom);

    EXPECT_EQ(km::services::WindowResponse, 2);
    EXPECT_TRUE(se::SeriesChanged);
    // Four competitors plus two copies make six. The copies are appended in list order, so Tom's
    // is at 5 and that of kGbr33 at 6. The check is an ASSERT because at(5) and at(6) are read
    // next.
    ASSERT_EQ(se::COMQ.records(), 6);
    const std::int32_t aliasOfTom = se::COMQ.at(5).HANDLE;
    const std::int32_t aliasOfGbr33 = se::COMQ.at(6).HANDLE;
    EXPECT_EQ(se::COMQ.at(5).ALIAS, kTom);
    EXPECT_EQ(se::COMQ.at(6).ALIAS, kGbr33);
    // A copy takes over what the label is built from, but not the results: Tom still has his while
    // his alias has none.
    EXPECT_EQ(Label(aliasOfTom), Label(kTom));
    EXPECT_EQ(Label(aliasOfGbr33), Label(kGbr33));
    EXPECT_EQ(se::CompetitorHasResults(aliasOfTom), 0);
    EXPECT_EQ(se::CompetitorHasResults(kTom), 1);
    // The link runs one way. The copy's ALIAS holds the handle it stands for, and the competitor
    // copied keeps 0.
    EXPECT_EQ(se::COMQ.at(2).ALIAS, 0);
}

// An alias has no row of its own, so a window opened with its handle finds nothing to mark and
// falls back to row 1.
TEST_F(CreateAlias, AliasesAreNotListedAndAnAliasHandleMarksTheFirstRow)
{
    const std::int32_t alias = se::AddCompetitor(kTom, true);
    SetField(alias, "alias", std::to_string(kTom));
    // Cleared after the set-up, so that the last check sees only what the window does.
    se::SeriesChanged = false;
    Script s;
    s.window("WinNewAliasUI").run([](Window& w) {
        EXPECT_EQ(w.rowCount("CQ"), 4);
        EXPECT_EQ(Marks(w), (std::vector<bool>{true, false, false, false}));
    });
    s.press("CANCEL");
    NewAliasUI(alias);
    // Five is the four listed competitors and the alias added above; Cancel adds none.
    EXPECT_EQ(se::COMQ.records(), 5);
    EXPECT_FALSE(se::SeriesChanged);
}

// With shift, the rows from the last clicked row to this one take the mark of that last row,
// whatever mark the click itself would give. The last two arguments of tickRow are the mark and
// shift.
TEST_F(CreateAlias, ShiftClickGivesTheRowsFromTheLastClickItsMark)
{
    Script s;
    s.window("WinNewAliasUI");
    // The first row is the anchor at first, marked.
    s.tickRow("CQ", 3, true, true).run([](Window& w) {
        EXPECT_EQ(Marks(w), (std::vector<bool>{true, true, true, false}));
    });
    // Row 2 is unmarked and becomes the anchor, so the shift-click on row 4 clears rows 2 to 4
    // although it asks for a tick.
    s.tickRow("CQ", 2, false).tickRow("CQ", 4, true, true).run([](Window& w) {
        EXPECT_EQ(Marks(w), (std::vector<bool>{true, false, false, false}));
    });
    // Now row 4 is a marked anchor, so the shift-click on row 1 marks rows 1 to 4 although it asks
    // for no tick.
    s.tickRow("CQ", 4).tickRow("CQ", 1, false, true).run([](Window& w) {
        EXPECT_EQ(Marks(w), (std::vector<bool>{true, true, true, true}));
    });
    s.expect("HOWMANYSTR", "4 New Alias competitors will be created").press("CANCEL");
    NewAliasUI(0);
    EXPECT_EQ(se::COMQ.records(), 4);
}

// Neither refusal ends NewAliasUI: after the message, and again after the question is declined
// with -1, control returns to the window, which is why it is scripted three times. Only Cancel
// leaves it.
TEST_F(CreateAlias, NothingMarkedOrNotConfirmedChangesNothing)
{
    Script s;
    s.window("WinNewAliasUI").pick("SELECTSTR1", "No competitors").press("OK");
    km::test::AnswerMyMessage(s, "No competitors selected for Aliasing!");
    s.window("WinNewAliasUI").pick("SELECTSTR1", "All competitors").press("OK");
    km::test::AnswerConfirm(s, -1, "Create Alias's of the 4 competitors selected?");
    s.window("WinNewAliasUI").press("CANCEL");
    NewAliasUI(kTom);
    EXPECT_EQ(se::COMQ.records(), 4);
    EXPECT_FALSE(se::SeriesChanged);
}

// Gives the competitors different states, so that each way to mark picks a different set: kGbr33
// has not sailed, while kSean has sailed but is excluded.
class DeleteCompetitors : public CompetitorToolsTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the lines below change competitors and results
        // that must already exist.
        CompetitorToolsTest::SetUp();
        // Ann Lee has no result; Sean is excluded.
        for (const std::int32_t race : {kRace1, kRace2}) {
            // The result records stay in the table; only their type becomes kResNone, which is
            // enough to count the competitor as unsailed.
            ChangeResult(kGbr33, race, [](se::ResRecord& r) { r.RESTYPE = se::kResNone; });
        }
        SetField(kSean, "exclude", "1");
        se::SeriesChanged = false;
    }
};

// Sailing and exclusion are judged separately: kSean is marked by both "Sailed" and "Excluded",
// and kGbr33 by both "Unsailed" and "Included".
TEST_F(DeleteCompetitors, EachWayToMarkMarksItsCompetitors)
{
    struct Way {
        const char* text;
        std::vector<bool> marks;
        const char* count;
    };
    // The marks are in list order: Sally, Tom, Sean, kGbr33. The order of the ways matters at the
    // end, since "By hand" changes no marks and so shows those left by "Excluded competitors".
    const Way ways[] = {
        {"All competitors", {true, true, true, true}, "4 competitors will be deleted"},
        {"No competitors", {false, false, false, false}, "No competitors will be deleted"},
        {"Sailed competitors", {true, true, true, false}, "3 competitors will be deleted"},
        {"Unsailed competitors", {false, false, false, true}, "1 competitor will be deleted"},
        {"Included competitors", {true, true, false, true}, "3 competitors will be deleted"},
        {"Excluded competitors", {false, false, true, false}, "1 competitor will be deleted"},
        {"By hand", {false, false, true, false}, "1 competitor will be deleted"},
    };
    Script s;
    // Handle 0 matches no competitor, so one row is marked at the start and the count is 1.
    s.window("WinDeleteCompetitorUI").expect("HOWMANYSTR", "1 competitor will be deleted");
    for (const Way& way : ways) {
        // The callback runs later, inside DeleteCompetitorUI. Capturing way by reference works
        // because it refers to an element of ways, which lives until the test ends.
        s.pick("SELECTSTR1", way.text).expect("HOWMANYSTR", way.count).run([&way](Window& w) {
            EXPECT_EQ(Marks(w), way.marks) << way.text;
        });
    }
    s.press("CANCEL");
    DeleteCompetitorUI(0);
    EXPECT_EQ(se::COMQ.records(), 4);
    EXPECT_FALSE(se::SeriesChanged);
}

// Without kSean three of the four rows remain. The seven ways shrink to five, because "Included"
// and "Excluded" have no use when excluded competitors are hidden, and "Unsailed competitors"
// becomes the last.
TEST_F(DeleteCompetitors, HidingExcludedCompetitorsDropsThemAndTheirWaysToMark)
{
    se::SER.serhideexcluded = 1;
    Script s;
    s.window("WinDeleteCompetitorUI").run([](Window& w) {
        EXPECT_EQ(w.rowCount("CQ"), 3);
        ASSERT_EQ(w.rowCount("SELECTSTR1"), 5);
        EXPECT_EQ(w.cell("SELECTSTR1", 5, 1), "Unsailed competitors");
    });
    s.press("CANCEL");
    DeleteCompetitorUI(kSean);
}

// Tom is marked through the handle passed in and Sean by the tick on row 3, which together make
// the 2 in the texts.
TEST_F(DeleteCompetitors, MarkedCompetitorsGoWithTheirResults)
{
    // Taken before the window runs, as the check below needs the count from before the deletion.
    const long results = se::RESQ.records();
    Script s;
    s.window("WinDeleteCompetitorUI")
        .tickRow("CQ", 3)
        .expect("HOWMANYSTR", "2 competitors will be deleted")
        .press("OK");
    km::test::AnswerConfirm(s, 1, "Delete the 2 competitors selected?");
    DeleteCompetitorUI(kTom);
    EXPECT_EQ(km::services::WindowResponse, 2);
    EXPECT_TRUE(se::SeriesChanged);
    ASSERT_EQ(se::COMQ.records(), 2);
    // The rows left close up and keep their order, so kGbr33 moves from position 4 to 2.
    EXPECT_EQ(se::COMQ.at(1).HANDLE, kSally);
    EXPECT_EQ(se::COMQ.at(2).HANDLE, kGbr33);
    // Two competitors with three results each, so six records go.
    EXPECT_EQ(se::RESQ.records(), results - 2 * 3);
    EXPECT_FALSE(se::GetResult(kTom, kRace1));
    EXPECT_FALSE(se::GetResult(kSean, kRace1));
}

// OK with nothing marked only gives a message and returns to the window. Once everyone is deleted
// a notice follows, and DeleteCompetitorUI itself returns with both tables still empty.
TEST_F(DeleteCompetitors, DeletingEveryoneSaysACompetitorWillBeCreated)
{
    Script s;
    s.window("WinDeleteCompetitorUI").pick("SELECTSTR1", "No competitors").press("OK");
    km::test::AnswerMyMessage(s, "No competitors selected for deletion!");
    s.window("WinDeleteCompetitorUI").pick("SELECTSTR1", "All competitors").press("OK");
    km::test::AnswerConfirm(s, 1, "Delete the 4 competitors selected?");
    km::test::AnswerMyMessage(s, "You have deleted all the competitors.  Keelmark needs at least one competitor");
    DeleteCompetitorUI(0);
    EXPECT_EQ(se::COMQ.records(), 0);
    EXPECT_EQ(se::RESQ.records(), 0);
}

} // namespace
} // namespace km::editing::test
