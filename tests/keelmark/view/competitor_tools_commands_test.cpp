// The series window's commands that work on many competitors reach their windows.
#include "keelmark/view/competitor_tools_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/refresh.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

// Drives the real series window through a script: commands are pressed in WinSeries and the
// windows they open are answered. Queued steps do nothing until CloseWindow adds the closing of
// the window and calls Run, so checks on a state between two commands sit in run callbacks, and
// CloseWindow comes last in each test.
class CompetitorToolsCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
        ShowFlightAndAliasItems();
    }
    // Pass changed as true only when the queued commands leave the series needing a save, because
    // the answer to the closing question is queued just in that case.
    void CloseWindow(Script& s, bool changed)
    {
        s.window("WinSeries").close();
        if (changed) {
            km::test::AnswerConfirm(s, -1);
        }
        Run();
    }
};

TEST_F(CompetitorToolsCommands, EachCommandOpensItsWindow)
{
    const std::pair<const char*, const char*> commands[] = {
        {"EDITALLCOMPETITORS", "WinEditAllCompetitors"},
        {"TOOLSSETTALLYNUMBERS", "WinSeedComField"},
        {"TOOLSFLIGHTASSIGNMENTS", "WinSeedFlights"},
        {"TOOLSASSIGNRACERATINGS", "WinSeedRatings"},
        {"NEWALIAS", "WinNewAliasUI"},
        {"DELETECOMPETITOR", "WinDeleteCompetitorUI"},
        {"DELETECOMPBUTTON", "WinDeleteCompetitorUI"},
    };
    Script s;
    for (const auto& [command, window] : commands) {
        s.window("WinSeries").press(command);
        // Each window is cancelled, so the series stays unchanged and closes without a question.
        s.window(window).press("CANCEL");
    }
    CloseWindow(s, false);
}

TEST_F(CompetitorToolsCommands, AliasAndDeleteMarkTheSelectedCompetitor)
{
    Script s;
    // The row is selected before the command is pressed, since the new window takes its tick from
    // it. Row 1 is checked as unticked to show that the tick follows the selection, which still
    // holds for the delete command further down.
    s.window("WinSeries").run([](Window& w) { w.selectCell("VQ", 2, 1); }).press("NEWALIAS");
    s.window("WinNewAliasUI").run([](Window& w) {
        EXPECT_FALSE(w.rowTicked("CQ", 1));
        EXPECT_TRUE(w.rowTicked("CQ", 2));
    });
    s.press("CANCEL");
    s.window("WinSeries").press("DELETECOMPETITOR");
    s.window("WinDeleteCompetitorUI").run([](Window& w) { EXPECT_TRUE(w.rowTicked("CQ", 2)); }).press("CANCEL");
    CloseWindow(s, false);
}

TEST_F(CompetitorToolsCommands, AfterDeletingEveryoneTheRefreshCreatesACompetitor)
{
    Script s;
    s.window("WinSeries").press("DELETECOMPBUTTON");
    s.window("WinDeleteCompetitorUI").pick("SELECTSTR1", "All competitors").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "You have deleted all the competitors.");
    s.window("WinSeries").run([](Window& w) {
        // One record, not zero: the refresh after the deletion has already added a competitor.
        EXPECT_EQ(se::COMQ.records(), 1);
        EXPECT_EQ(w.statusText(2), SaveStatusText());
    });
    CloseWindow(s, true);
}

TEST_F(CompetitorToolsCommands, PersonalHandicapsShowTheRaceRatingsWhenAsked)
{
    Script s;
    s.window("WinSeries").press("TOOLSASSIGNRACERATINGS");
    s.window("WinSeedRatings").press("OK");
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::SER.serelapsedview, 5); });
    s.press("E1").press("TOOLSASSIGNRACERATINGS");
    // The same command with the box unticked must end in view 1, where the first pass, which left
    // the box as it opened, ended in view 5.
    s.window("WinSeedRatings").tick("VIEWRATINGS", false).press("OK");
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::SER.serelapsedview, 1); });
    CloseWindow(s, true);
}

TEST_F(CompetitorToolsCommands, MarkingSailedCompetitorsIncludedBringsThemBackAndMustBeSaved)
{
    // Every competitor of the fixture sailed a race; all are excluded first.
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        // Written straight to the table, which leaves SeriesChanged down; the callbacks below rely
        // on that to tell which command raised it.
        se::COMQ.get(i);
        se::COMQ.rec.EXCLUDE = 1;
        se::COMQ.put();
    }
    Script s;
    s.window("WinSeries").press("TOOLSITEM51").run([](Window&) {
        EXPECT_FALSE(se::SeriesChanged); // nobody is unsailed: nothing changes
    });
    s.press("TOOLSITEM52").run([](Window&) {
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            EXPECT_EQ(se::COMQ.at(i).EXCLUDE, 0) << i;
        }
        EXPECT_TRUE(se::SeriesChanged);
    });
    CloseWindow(s, true);
}

} // namespace
} // namespace km::view::test
