// The set-up commands of the series window reach their windows from the menu and the toolbar:
// Clear results, Rearrange recorded places, User interface, Series properties, Prizes, Columns, and
// Edit column from a field heading's pop-up; the grid follows a column change at once.
#include "keelmark/view/setup_commands.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/refresh.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class SetupCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
    }
    // Selects the first competitor's cell in the race of that rank (0: the first column).
    static Script& SelectCell(Script& s, std::int32_t rank)
    {
        return s.run([rank](Window& w) {
            const int column = rank == 0 ? 1 : se::GetViewColumnIndex(se::kColRaces, std::to_string(RaceAtRank(rank)));
            w.selectCell("VQ", 1, column);
        });
    }
    void CloseWindow(Script& s, bool changed)
    {
        s.window("WinSeries").close();
        if (changed) {
            km::test::AnswerConfirm(s, -1);
        }
        Run();
    }
};

// The key of the window that a window is transient for (the window manager keeps it above that
// one); empty when it is transient for none.
std::string TransientParentOf(const std::string& key)
{
    const QWindow* parent = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QString::fromStdString(key) && top->isVisible() && top->windowHandle() != nullptr) {
            parent = top->windowHandle()->transientParent();
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (parent != nullptr && top->windowHandle() == parent) {
            return top->objectName().toStdString();
        }
    }
    return {};
}

// The heading of a grid column as the window shows it.
std::string Heading(const Window& w, const std::string& code)
{
    const int column = se::GetViewColumnIndex(se::kColField, code);
    const auto columns = w.gridColumns("VQ");
    return column < 1 || column > static_cast<int>(columns.size())
               ? std::string("<none>")
               : columns[static_cast<std::size_t>(column - 1)].heading;
}

TEST_F(SetupCommands, TheWindowsOpenFromTheMenuAndTheToolbar)
{
    struct Opens {
        const char* command;
        const char* window;
        const char* cancel;
    };
    const Opens opens[] = {
        {"SETUPUSERINTERFACE", "WinUI", "CANCEL"},        {"UIBUTTON", "WinUI", "CANCEL"},
        {"EDITPROPERTIES", "WinSeriesOptions", "CANCEL"}, {"PROPBUTTON", "WinSeriesOptions", "CANCEL"},
        {"EDITPRIZES", "WinEditPrizes", "CANCEL"},        {"PRIZESBUTTON", "WinEditPrizes", "CANCEL"},
    };
    Script s;
    for (const Opens& o : opens) {
        s.window("WinSeries").press(o.command);
        s.window(o.window).press(o.cancel);
    }
    CloseWindow(s, false);
}

TEST_F(SetupCommands, ClearResultsOpensOnTheSelectedResult)
{
    Script s;
    SelectCell(s.window("WinSeries"), 1).press("RACECLEAR");
    s.window("WinClearResults").expect("HOWMANYSTR", "1 result will be cleared").press("CANCEL");
    CloseWindow(s, false);
}

TEST_F(SetupCommands, RearrangeOpensOnTheSelectedRaceOrAsksForOne)
{
    Script s;
    SelectCell(s.window("WinSeries"), 2).press("EDITPOSITIONS");
    s.window("WinEditPositions").run([](Window& w) { EXPECT_EQ(w.value("RQ"), 2); }).press("CANCEL");
    SelectCell(s.window("WinSeries"), 0).press("REARRANGEBUTTON");
    s.window("WinEditRacePreface").pick("RQ", 3).press("OK");
    s.window("WinEditPositions").run([](Window& w) { EXPECT_EQ(w.value("RQ"), 3); }).press("CANCEL");
    // No race chosen: nothing opens.
    s.window("WinSeries").press("EDITPOSITIONS");
    s.window("WinEditRacePreface").press("CANCEL");
    CloseWindow(s, false);
}

// A click on the series window must not bury Rearrange recorded places under it while its message
// floats on: the message is transient for Rearrange, and Rearrange for the series window, so that
// the window manager keeps each above the window that opened it.
TEST_F(SetupCommands, AMessageStaysAboveTheWindowThatShowsItAndThatAboveTheSeriesWindow)
{
    // The four competitors finished race 3 in places 1 to 4.
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        ASSERT_TRUE(se::GetResult(se::COMQ.at(i).HANDLE, RaceAtRank(3)));
        se::RESQ.rec.RESTYPE = se::kResPlace;
        se::RESQ.rec.RECORDEDPOS = std::to_string(i);
        se::RESQ.put();
    }
    Script s;
    SelectCell(s.window("WinSeries"), 3).press("EDITPOSITIONS");
    s.window("WinEditPositions").key(Key::Digit9, "CQ").key(Key::Enter, "EDITPLACE");
    s.window("WinMyMessage").run([](Window&) {
        EXPECT_EQ(TransientParentOf("WinMyMessage"), "WinEditPositions");
        EXPECT_EQ(TransientParentOf("WinEditPositions"), "WinSeries");
        EXPECT_EQ(TransientParentOf("WinSeries"), "");
    });
    km::test::AnswerMyMessage(s, "Max valid place is 4");
    s.window("WinEditPositions").key(Key::Escape, "EDITPLACE").press("CANCEL");
    CloseWindow(s, false);
}

// Columns > Cancel leaves the series clean, also after an edit of a column in it; OK marks the series
// changed, and the grid follows at once.
TEST_F(SetupCommands, ColumnsCancelLeavesTheSeriesCleanAndOkMarksItChangedWithTheGridFollowingAtOnce)
{
    BuildGridRows(sw_);
    const int sailNo = se::GetViewColumnIndex(se::kColField, "SailNo");
    ASSERT_GT(sailNo, 0);
    Script s;
    s.window("WinSeries").run([](Window& w) {
        EXPECT_EQ(Heading(w, "SailNo"), "Sail No");
        EXPECT_EQ(w.statusText(2), "Clean");
    });
    s.press("VIEWCOLUMNS");
    s.window("WincolEditAll").press("EDITCOL");
    s.window("WincolEdit").type("COLNAME", "Renamed").press("OK");
    s.window("WincolEditAll").press("BUTTON2");
    s.window("WinSeries").run([](Window& w) {
        EXPECT_FALSE(se::SeriesChanged);
        EXPECT_EQ(w.statusText(2), "Clean");
        EXPECT_EQ(Heading(w, "SailNo"), "Sail No");
    });
    s.press("COLSBUTTON");
    s.window("WincolEditAll").run([](Window& w) {
        for (int r = 1; r <= w.rowCount("CQ"); ++r) {
            if (w.cell("CQ", r, 1) == "SailNo") {
                w.select("CQ", r);
            }
        }
    });
    s.press("EDITCOL");
    s.window("WincolEdit").tick("COLVIEW", false).press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    s.window("WinSeries").run([](Window& w) {
        EXPECT_EQ(Heading(w, "SailNo"), "<none>");
        EXPECT_EQ(w.statusText(2), "Save needed");
    });
    CloseWindow(s, true);
}

TEST_F(SetupCommands, RenameColumnFromTheHeadingRenamesItInTheGrid)
{
    BuildGridRows(sw_);
    const int column = se::GetViewColumnIndex(se::kColField, "SailNo");
    ASSERT_GT(column, 0);
    Script s;
    s.window("WinSeries").clickHeading("VQ", column, false, Key::MouseRight).popup("Rename column...");
    s.window("WincolEdit").expect("COLSPEC", "SailNo").type("COLNAME", "Sail number").press("OK");
    s.window("WinSeries").run([](Window& w) { EXPECT_EQ(Heading(w, "SailNo"), "Sail number"); });
    CloseWindow(s, true);
}

} // namespace
} // namespace km::view::test
