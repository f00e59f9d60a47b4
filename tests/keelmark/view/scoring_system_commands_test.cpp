// The series window reaches the scoring-system editor: the Setup menu's item, the toolbar button and
// its right-click pop-up, and the property bar's scoring-system rows.
#include "keelmark/view/scoring_system_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// Every test starts with the club series open in the window; its steps are queued on a Script and
// played by CloseWindow.
class ScoringSystemCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
    }

    // The property-bar row (from 1) whose label is `label`; 0 when there is none.
    int PropertyRow(const std::string& label) const
    {
        // The result is one more than the index into PQ, which leaves 0 free to mean "not found";
        // callers check for 0 before they subtract 1.
        for (std::size_t i = 0; i < sw_.PQ.size(); ++i) {
            if (sw_.PQ[i].PROP == label) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    // Queues the closing of the window and then runs the whole script, so it must come after the
    // last queued step. Pass `changed` as true when the steps alter the series: closing then asks
    // to save, and the question is answered No.
    void CloseWindow(Script& s, bool changed)
    {
        s.window("WinSeries").close();
        if (changed) {
            km::test::AnswerConfirm(s, -1);
        }
        Run();
    }
};

TEST_F(ScoringSystemCommands, TheMenuItemAndTheToolbarButtonOpenTheEditor)
{
    Script s;
    s.window("WinSeries").press("EDITSCORINGSYSTEM");
    s.window("WinscrEdit").expect("NAME", "Appendix A").press("CANCEL");
    s.window("WinSeries").press("SCORINGSYSTEMSBUTTON");
    s.window("WinscrEdit").expect("NAME", "Appendix A").press("CANCEL");
    CloseWindow(s, false);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ScoringSystemCommands, TheRightClickPicksASystemAndTheViewShowsTheChange)
{
    Script s;
    s.window("WinSeries").rightClick("SCORINGSYSTEMSBUTTON").popup("Appendix A");
    // View 3 of MAINVIEW is the tab that holds the discard list, the same one the property-bar
    // test expects.
    s.window("WinscrEdit").pick("MAINVIEW", 3).type("DISCARDLIST", "0,1").press("OK");
    s.window("WinSeries").run([this](Window&) {
        const int row = PropertyRow("Discard profile");
        ASSERT_GT(row, 0);
        // The row counts from 1 and PQ from 0, so row 5 is read at index 4.
        EXPECT_EQ(sw_.PQ[static_cast<std::size_t>(row - 1)].VALUE, "0,1");
    });
    CloseWindow(s, true);
}

TEST_F(ScoringSystemCommands, APropertyBarRowOpensTheEditorOnItsTab)
{
    Script s;
    s.window("WinSeries").run([this](Window& w) {
        // The row is looked up inside the step, while the window is up, and not when the script is
        // queued.
        const int row = PropertyRow("Discard profile");
        ASSERT_GT(row, 0);
        w.select("PQ", row);
    });
    s.pick("PQ", "Discard profile", Key::MouseLeft2);
    // The row must bring up its own tab; MAINVIEW at 3 is the tab where the discard list is typed
    // in the test above.
    s.window("WinscrEdit").run([](Window& w) { EXPECT_EQ(w.value("MAINVIEW"), 3); }).press("CANCEL");
    CloseWindow(s, false);
}

} // namespace
} // namespace km::view::test
