// The competitor commands of the series window reach Edit competitor: the menu item with "Edit
// next", a double-click on a competitor's field, New competitor (blank and like the selected one)
// from the menu and the toolbar, and the scoring-problem window's Edit competitor button.
#include "keelmark/view/competitor_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/view/refresh.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

constexpr const char* kEdit = "WinEditCompetitor";

class CompetitorCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
    }
    void CloseWindow(Script& s, bool changed)
    {
        s.window("WinSeries").close();
        if (changed) {
            km::test::AnswerConfirm(s, -1);
        }
        Run();
    }
    // The caption Edit competitor shows for the competitor of a grid row.
    std::string CaptionOfRow(int row) const
    {
        se::GetCompetitor(sw_.VQ[static_cast<std::size_t>(row - 1)].COMHANDLE);
        return "Edit competitor :: " + se::CompetitorLabel();
    }
    static Script& Shows(Script& s, const std::function<std::string()>& caption, const std::string& button)
    {
        s.window(kEdit).run([caption](Window& w) { EXPECT_EQ(w.caption(), caption()); });
        return s.press(button);
    }
};

TEST_F(CompetitorCommands, EditCompetitorNeedsACompetitorRow)
{
    // The menu item is disabled without a competitor row; the command itself says why it does nothing.
    Script s;
    km::test::AnswerMyMessage(s, "Select a cell in the appropriate competitor row");
    EXPECT_EQ(EditCompetitorCommand(sw_), 0);
}

TEST_F(CompetitorCommands, EditNextGoesOnRowByRowAndWrapsToTheFirst)
{
    Script s;
    s.window("WinSeries").pickCell("VQ", 3, 2).press("EDITCOMPETITOR");
    s.window(kEdit).tick("GEDITNEXT");
    Shows(
        s, [this] { return CaptionOfRow(3); }, "OK");
    Shows(
        s, [this] { return CaptionOfRow(4); }, "CANCEL");
    Shows(
        s, [this] { return CaptionOfRow(1); }, "CANCEL");
    s.window(kEdit).tick("GEDITNEXT", false);
    Shows(
        s, [this] { return CaptionOfRow(2); }, "CANCEL");
    CloseWindow(s, true);
    EXPECT_FALSE(sv::GEDITNEXT);
}

TEST_F(CompetitorCommands, ADoubleClickOnAFieldOpensEditCompetitorAtThatField)
{
    BuildGridRows(sw_); // the grid's columns, as the window will show them
    const int column = se::GetViewColumnIndex(se::kColField, "SailNo");
    ASSERT_GT(column, 1);
    Script s;
    s.window("WinSeries").pickCell("VQ", 2, column, Key::MouseLeft2);
    s.window(kEdit)
        .run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 1);
            EXPECT_EQ(w.focused(), "SAILNO");
        })
        .press("CANCEL");
    CloseWindow(s, false);
    EXPECT_EQ(sv::GetSetting("Remember", "EditComp", ""), "SailNo");
}

TEST_F(CompetitorCommands, NewCompetitorOpensTheNewOneAndCancelRemovesIt)
{
    sv::Options.ShowNewInUI = 1;
    sv::PutSetting("Remember", "EditComp", "9");
    const long before = se::COMQ.records();
    const long results = se::RESQ.records();
    // The new competitor gets its results only once Edit competitor is closed with OK.
    const auto noNewResults = [results](Window&) { EXPECT_EQ(se::RESQ.records(), results); };
    Script s;
    s.window("WinSeries").press("NEWCOMPETITORBLANK");
    s.window(kEdit)
        .run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 1); })
        .run(noNewResults)
        .expect("SAILNO", "")
        .press("CANCEL");
    s.window("WinSeries").run([before, results](Window&) {
        EXPECT_EQ(se::COMQ.records(), before);
        EXPECT_EQ(se::RESQ.records(), results);
    });
    s.press("NEWCOMPBUTTON");
    s.window(kEdit).run(noNewResults).type("SAILNO", "GBR 999").press("OK");
    s.window("WinSeries").run([this, before, results](Window&) {
        EXPECT_EQ(se::COMQ.records(), before + 1);
        EXPECT_EQ(se::RESQ.records(), results + se::RACQ.records());
        ASSERT_TRUE(se::GetCompetitor(sw_.selectedCompetitor));
        EXPECT_EQ(std::string(se::COMQ.rec.SAILNO), "GBR 999");
        EXPECT_TRUE(se::GetResult(sw_.selectedCompetitor, se::RACQ.at(1).HANDLE));
    });
    // Like the selected one (now the new competitor): a copy of it.
    s.press("LIKECOMPBUTTON");
    s.window(kEdit).expect("SAILNO", "GBR 999").type("SAILNO", "GBR 998").press("OK");
    s.window("WinSeries").press("NEWCOMPETITORCOPY");
    s.window(kEdit).expect("SAILNO", "GBR 998").press("CANCEL");
    s.window("WinSeries").run([before](Window&) { EXPECT_EQ(se::COMQ.records(), before + 2); });
    CloseWindow(s, true);
}

TEST_F(CompetitorCommands, TheScoringProblemWindowsEditCompetitorButtonOpensEditCompetitor)
{
    se::GetCompetitor(3);
    const std::string caption = "Edit competitor :: " + se::CompetitorLabel();
    Script s;
    s.window("WinScoreMessage").press("EDITCOMP");
    s.window(kEdit).run([caption](Window& w) { EXPECT_EQ(w.caption(), caption); }).press("CANCEL");
    s.window("WinScoreMessage").press("OK");
    sv::ScoringProblem("GBR 202 has no rating", 3, 0);
}

} // namespace
} // namespace km::view::test
