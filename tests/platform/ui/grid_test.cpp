// The grid control: columns, rows, styles, frozen columns, and the events of clicks, headings and
// column drags, by scripted input and by real mouse clicks.
#include <QAbstractItemModel>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "tests/platform/ui/main_window_support.h"
#include "tests/support/script.h"

using km::test::Holds;
using km::test::RunMainWindow;
using platform::ui::ControlKind;
using platform::ui::GridCellValue;
using platform::ui::GridColumn;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

namespace {

// Other texts in these tests spell these two numbers out: "1.30" is the last cell of row 1, "6.3"
// the third cell of the last row, and the faults say "6 rows" and "30 columns". A change here has
// to be made there too.
constexpr int kColumns = 30;
constexpr int kRows = 6;

// Sail (frozen), Helm (indented), R1 (fixed width, grey), then race columns wide enough to scroll.
std::vector<GridColumn> Columns()
{
    // Widths are in dialog units. A background of -1 means the column has none of its own, any
    // other value is 0xRRGGBB.
    std::vector<GridColumn> columns;
    columns.push_back(GridColumn{40, 'L', 1, true, true, "Sail", -1});
    columns.push_back(GridColumn{60, 'L', 2, true, false, "Helm", -1});
    columns.push_back(GridColumn{30, 'C', 0, false, false, "R1", 0xD7D7D7});
    // Headings run two behind the column number, as Sail and Helm come before the races: column 4
    // is "R2", column 30 is "R28".
    for (int c = 4; c <= kColumns; ++c) {
        columns.push_back(GridColumn{40, 'R', 0, true, false, "R" + std::to_string(c - 2), -1});
    }
    return columns;
}

// Row r holds "r.c" in column c; the last row is short (two cells).
std::vector<std::vector<GridCellValue>> Rows(int count = kRows)
{
    // Texts count rows and columns from 1, as the window's calls do, while the vectors and Qt's
    // model count from 0: rows[1][4] holds "2.5".
    std::vector<std::vector<GridCellValue>> rows;
    for (int r = 1; r <= count; ++r) {
        std::vector<GridCellValue> cells;
        // The short row is the last of this call, not row 6 as such: Rows(3) gives two full rows
        // and "3.1", "3.2". With a count of 0 there are no rows at all.
        const int width = r == count ? 2 : kColumns;
        for (int c = 1; c <= width; ++c) {
            cells.push_back(GridCellValue{std::to_string(r) + "." + std::to_string(c), 0});
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

void FillGrid(Window& w)
{
    w.setGridColumns("VQ", Columns());
    w.setGridRows("VQ", Rows());
}

// Finds the Qt view behind the control by its object name, or null when no WinGrid is open. The
// view belongs to the window, so the pointer holds no longer than the window does.
QTableView* Grid()
{
    QWidget* top = km::test::TopLevel("WinGrid");
    return top != nullptr ? top->findChild<QTableView*>(QStringLiteral("VQ")) : nullptr;
}

// The frozen columns are drawn by a second table view, a child of the grid's own. A test about
// frozen cells has to look at this view or click in it, as it covers the grid's left edge.
QTableView* Frozen(QTableView* grid)
{
    return grid->findChild<QTableView*>(QStringLiteral("qt_frozen"));
}

} // namespace

TEST(Grid, HoldsColumnsAndRowsAndReadsThemBack)
{
    // No script and no event loop here: the window is filled and read directly, and endNow() ends
    // it.
    Window w("WinGrid");
    EXPECT_EQ(w.kind("VQ"), ControlKind::Grid);
    FillGrid(w);
    EXPECT_EQ(w.rowCount("VQ"), kRows);
    EXPECT_EQ(w.cell("VQ", 2, 3), "2.3");
    EXPECT_EQ(w.gridCell("VQ", 1, kColumns).text, "1.30");
    EXPECT_EQ(w.gridCell("VQ", kRows, 3).text, ""); // beyond a short row
    // A row past the last reads as blank, just as a missing cell in a short row does, so a caller
    // need not check the bounds before reading.
    EXPECT_EQ(w.gridCell("VQ", kRows + 1, 1).text, "");
    const auto columns = w.gridColumns("VQ");
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(kColumns));
    // The vector counts from 0, so columns[1] is column 2, Helm.
    EXPECT_EQ(columns[1].width, 60);
    EXPECT_EQ(columns[1].heading, "Helm");
    EXPECT_TRUE(columns[0].frozen);

    QTableView* grid = Grid();
    ASSERT_NE(grid, nullptr);
    // The same model pointer is used again after the refill below, so a refill has to keep the
    // model and change only what it holds.
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("R1"));
    // The role holds horizontal and vertical flags together, so only the bit for the right edge is
    // compared. Index 3 is R2, the first column with 'R'.
    EXPECT_EQ(model->data(model->index(0, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    // Windows-1252 texts are shown as such.
    w.setGridRows("VQ", {{GridCellValue{"Caf\xE9", 0}}});
    // The byte 0xE9 becomes U+00E9 for Qt, while the program reads back the byte it gave. Decoding
    // it as UTF-8 would fail, as a lone 0xE9 is no character there.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(w.gridCell("VQ", 1, 1).text, "Caf\xE9");
    w.endNow();
}

TEST(Grid, StylesFontAndColumnBackgroundsShapeTheCells)
{
    Window w("WinGrid");
    FillGrid(w);
    // The grid's font gives the look of every cell whose style says nothing else: face, size, text
    // colour and the background behind the cells.
    w.setGridFont("VQ", platform::ui::GridFont{"Courier", 11, 0x000080, 0xE0E0E0});
    // A colour of -1 in a style leaves the choice to what lies beneath it: first the column's
    // background, then the grid's. Style 1 sets only a text colour and the strike-out, style 6
    // only a background, bold and italic.
    w.setGridStyle("VQ", 1, platform::ui::GridStyle{0x102030, -1, true, false, false});
    w.setGridStyle("VQ", 6, platform::ui::GridStyle{-1, 0xFFFF00, false, true, true});
    auto rows = Rows();
    rows[0][1].style = 1;
    rows[0][2].style = 1; // in the grey column, without a background of its own
    rows[1][2].style = 6;
    rows[2][3].style = 42; // a style never set looks plain
    w.setGridRows("VQ", std::move(rows));

    QAbstractItemModel* model = Grid()->model();
    // Asks the model what it would tell the view for a cell; row and column count from 0 here.
    const auto look = [&](int row, int column, int role) { return model->data(model->index(row, column), role); };
    const QFont struck = look(0, 1, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(struck.strikeOut());
    EXPECT_EQ(struck.family(), QStringLiteral("Courier"));
    EXPECT_EQ(struck.pointSize(), 11);
    EXPECT_EQ(look(0, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(0x10, 0x20, 0x30));
    // Style 1 has no background, so the grey 0xD7D7D7 of column R1 shows through.
    EXPECT_EQ(look(0, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xD7, 0xD7, 0xD7));
    // Style 6 has a background, and it wins over the grey of the same column.
    EXPECT_EQ(look(1, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0x00));
    const QFont highlighted = look(1, 2, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(highlighted.bold());
    EXPECT_TRUE(highlighted.italic());
    EXPECT_FALSE(highlighted.strikeOut());
    // Plain cells and unknown styles take the grid's font and text colour.
    for (const auto& [row, column] : {std::pair{3, 3}, std::pair{2, 3}}) {
        EXPECT_FALSE(look(row, column, Qt::FontRole).value<QFont>().strikeOut());
        EXPECT_EQ(look(row, column, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0x80));
        // With no background from style or column the model answers with an invalid value, not
        // with the grid's colour. That colour comes from the view's style sheet, checked next.
        EXPECT_FALSE(look(row, column, Qt::BackgroundRole).isValid());
    }
    EXPECT_TRUE(Grid()->styleSheet().contains(QStringLiteral("#e0e0e0")));
    // A style changed later changes the cells that carry it.
    w.setGridStyle("VQ", 1, platform::ui::GridStyle{});
    // The rows are not set again here: cells keep the number of their style and it is looked up
    // when asked for, so the new style 1 takes effect at once.
    EXPECT_FALSE(look(0, 1, Qt::FontRole).value<QFont>().strikeOut());
    w.endNow();
}

TEST(Grid, PickedCellsRaiseNewSelectionWithRowColumnAndHow)
{
    // The steps are only noted down here and are played once RunMainWindow opens the window below.
    Script s;
    s.window("WinGrid")
        .pickCell("VQ", 3, 2)
        .run([](Window& w) {
            EXPECT_EQ(w.selected("VQ"), 3);
            EXPECT_EQ(w.selectedColumn("VQ"), 2);
            // The text of a grid is the text of its selected cell.
            EXPECT_EQ(w.text("VQ"), "3.2");
        })
        .pickCell("VQ", 4, 5, Key::MouseLeft2)
        .pickCell("VQ", 2, 1, Key::MouseRight)
        .run([](Window& w) { EXPECT_EQ(w.selectedColumn("VQ"), 1); })
        .pick("VQ", 5)
        .pick("VQ", "2.1")
        .press("FileExit");
    const auto events = RunMainWindow(FillGrid);
    // The whole list is compared, so each pick must raise exactly one event. A pick by row number
    // or by text lands in column 1: 5 gives "5 c1", and "2.1" is found in row 2.
    const std::vector<std::string> expected{"NewSelection VQ 3 c2 MouseLeft",
                                            "NewSelection VQ 4 c5 MouseLeft2",
                                            "NewSelection VQ 2 c1 MouseRight",
                                            "NewSelection VQ 5 c1 MouseLeft",
                                            "NewSelection VQ 2 c1 MouseLeft",
                                            "Accepted FileExit",
                                            "CloseWindow"};
    EXPECT_EQ(events, expected);
}

TEST(Grid, CellsOutsideTheGridCannotBePicked)
{
    // Declared outside the blocks, so that it still holds the faults of all four runs when they
    // are checked at the end.
    km::test::ScriptFaults faults;
    {
        // Each wrong pick needs a script and a window of its own, as a script that fails goes no
        // further. For the same reason no script presses FileExit.
        Script s;
        s.window("WinGrid").pickCell("VQ", kRows + 1, 1);
        RunMainWindow(FillGrid);
    }
    {
        Script s;
        s.window("WinGrid").pickCell("VQ", 1, kColumns + 1);
        RunMainWindow(FillGrid);
    }
    {
        Script s;
        s.window("WinGrid").run([](Window& w) { w.setEnabled("VQ", false); }).pickCell("VQ", 1, 1);
        RunMainWindow(FillGrid);
    }
    {
        Script s;
        // PQ is a list in the same window, so it has no cells to pick by row and column.
        s.window("WinGrid").pickCell("PQ", 1, 1);
        RunMainWindow(FillGrid);
    }
    EXPECT_TRUE(faults.any("the grid has 6 rows"));
    EXPECT_TRUE(faults.any("it has 30 columns"));
    EXPECT_TRUE(faults.any("cannot click cell 1,1 of VQ in WinGrid: the control is disabled"));
    EXPECT_TRUE(faults.any("PQ in WinGrid: not a grid"));
}

TEST(Grid, HeadingClicksRaiseAlertKeyWithTheColumnAndLeaveTheSelection)
{
    Script s;
    s.window("WinGrid")
        .pickCell("VQ", 2, 2)
        .clickHeading("VQ", 4)
        .clickHeading("VQ", 5, true)
        .clickHeading("VQ", 1, false, Key::MouseRight)
        .run([](Window& w) {
            // Three headings were clicked since the pick, with either button and with Ctrl, and
            // the cell picked before them is still the selected one.
            EXPECT_EQ(w.selected("VQ"), 2);
            EXPECT_EQ(w.selectedColumn("VQ"), 2);
        })
        .press("FileExit");
    const auto events = RunMainWindow(FillGrid);
    // Holds looks for one event among all, so neither the order nor other events matter here.
    EXPECT_TRUE(Holds(events, "AlertKey VQ c4 MouseLeft"));
    EXPECT_TRUE(Holds(events, "AlertKey VQ c5 MouseLeft ctrl"));
    EXPECT_TRUE(Holds(events, "AlertKey VQ c1 MouseRight"));
}

TEST(Grid, ResizedColumnsRaiseColumnResizedInDialogUnits)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid")
        .resizeColumn("VQ", 2, 75)
        .resizeColumn("VQ", 1, 55) // a frozen column: both views follow
        .run([](Window& w) {
            const auto columns = w.gridColumns("VQ");
            // The script's widths and those read back are dialog units. Qt's columnWidth() is in
            // pixels, so the checks on the views below compare pixels with pixels and never with
            // 55 or 75.
            EXPECT_EQ(columns[1].width, 75);
            EXPECT_EQ(columns[0].width, 55);
            QTableView* grid = Grid();
            EXPECT_EQ(Frozen(grid)->columnWidth(0), grid->columnWidth(0));
            // Sail is the only frozen column, so the frozen view must be exactly as wide as it. If
            // it kept its old width, it would cut the column off or cover part of Helm.
            EXPECT_EQ(Frozen(grid)->width(), grid->columnWidth(0));
            w.setGridColumns("VQ", Columns()); // the program's own widths raise nothing
        })
        .resizeColumn("PQ", 1, 50)
        .resizeColumn("VQ", 3, 50); // a fixed column: the script fails and the window closes
    const auto events = RunMainWindow([](Window& w) {
        // PQ needs headings for its column edges to be dragged; the texts between the tildes give
        // them.
        w.setListFormat("PQ", "80L~Property~@s20@60L~Value~@s20@");
        FillGrid(w);
    });
    // Setting the widths back to 60 and 40 from the program adds no event, and neither does the
    // refused drag of column 3. There is no "Accepted" before "CloseWindow", as the failed script
    // closed the window.
    const std::vector<std::string> expected{"ColumnResized VQ 75 c2", "ColumnResized VQ 55 c1",
                                            "ColumnResized PQ 50 c1", "CloseWindow"};
    EXPECT_EQ(events, expected);
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_TRUE(faults.any("cannot resize column 3 of VQ to 50 in WinGrid: the column has a fixed width"));
}

// A column's edge is dragged in the heading row: a list that shows none has no edge to drag, and the
// script fails as the user's mouse would find nothing there.
TEST(Grid, AListWithoutAHeadingRowHasNoColumnEdgeToDrag)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid").resizeColumn("PQ", 1, 50);
    // Both headings are empty between their tildes, and a list without any heading text shows no
    // heading row.
    const auto events = RunMainWindow([](Window& w) { w.setListFormat("PQ", "80L~~@s20@60L~~@s20@"); });
    EXPECT_FALSE(Holds(events, "ColumnResized PQ 50 c1"));
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_TRUE(faults.any("cannot resize column 1 of PQ to 50 in WinGrid: the list shows no heading row"));
}

TEST(Grid, FrozenColumnsStayInViewWhenTheGridScrollsSideways)
{
    Script s;
    s.window("WinGrid")
        .run([](Window&) {
            QTableView* grid = Grid();
            QTableView* frozen = Frozen(grid);
            // The scroll bar has its range only once the view is laid out, so the waiting events
            // are handled before the range is read.
            QCoreApplication::processEvents();
            ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QCoreApplication::processEvents();
            EXPECT_LT(grid->columnViewportPosition(0), 0); // the grid itself has scrolled past it
            EXPECT_TRUE(frozen->isVisible());
            // The frozen view lies just inside the grid's frame, so its left edge is the frame's
            // width and not 0.
            EXPECT_EQ(frozen->geometry().left(), grid->frameWidth());
            EXPECT_EQ(frozen->width(), grid->columnWidth(0));
            EXPECT_EQ(frozen->columnViewportPosition(0), 0);
            EXPECT_FALSE(frozen->isColumnHidden(0));
            // The frozen view hides the columns that are not frozen, and so cannot show Helm
            // beside Sail.
            EXPECT_TRUE(frozen->isColumnHidden(1));
            // What the frozen view shows at the grid's left edge is the first column.
            EXPECT_EQ(frozen->indexAt(QPoint(2, 2)).column(), 0);
            // Showing a frozen cell keeps the sideways position; an other cell comes out from under
            // the frozen columns.
            const int sideways = grid->horizontalScrollBar()->value();
            // Column 0 is scrolled out of the grid's own view, and Qt's plain scrollTo would go
            // back to the left for it. The frozen view shows it already, so only the row may move.
            grid->scrollTo(grid->model()->index(4, 0));
            EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways);
            grid->scrollTo(grid->model()->index(0, 1));
            // Qt counts a cell at position 0 as in view, but there the frozen columns cover it.
            // Helm has to start at the frozen view's width or further right to be seen.
            EXPECT_GE(grid->columnViewportPosition(1), frozen->width());
        })
        .press("FileExit");
    RunMainWindow(FillGrid);
}

TEST(Grid, RefilledGridKeepsTheSelectedCellAsFarAsTheRowsReach)
{
    Script s;
    s.window("WinGrid")
        .run([](Window& w) {
            // Row 0 stands for no selection; real rows start at 1.
            EXPECT_EQ(w.selected("VQ"), 0);
            w.setGridRows("VQ", Rows());
            EXPECT_EQ(w.selected("VQ"), 0); // nothing selected stays so
            w.selectCell("VQ", 5, 3);
            w.setGridRows("VQ", Rows());
            EXPECT_EQ(w.selected("VQ"), 5);
            EXPECT_EQ(w.selectedColumn("VQ"), 3);
            w.setGridRows("VQ", Rows(3));
            // Row 5 is gone, so the selection moves to the last row left. Column 3 stays, although
            // row 3 holds only two cells: the limit is the grid's columns, not the cells of the
            // row.
            EXPECT_EQ(w.selected("VQ"), 3);
            EXPECT_EQ(w.selectedColumn("VQ"), 3);
            w.setGridRows("VQ", {});
            // With no rows left, both row and column go to 0.
            EXPECT_EQ(w.selected("VQ"), 0);
            EXPECT_EQ(w.selectedColumn("VQ"), 0);
            w.setGridRows("VQ", Rows());
            w.selectCell("VQ", 99, 99); // as far as the grid reaches
            EXPECT_EQ(w.selected("VQ"), kRows);
            EXPECT_EQ(w.selectedColumn("VQ"), kColumns);
            w.selectCell("VQ", 0, 1);
            EXPECT_EQ(w.selected("VQ"), 0);
        })
        .press("FileExit");
    // The program's own changes of the selection raise no events.
    const auto events = RunMainWindow(FillGrid);
    // The list is compared as a whole, so a single NewSelection raised by selectCell or by a
    // refill would fail the test.
    EXPECT_EQ(events, (std::vector<std::string>{"Accepted FileExit", "CloseWindow"}));
}

// New columns (a race column no longer grey once it has a result) and a refill with another number
// of rows leave the grid scrolled where the user had it, with the same cell selected: the cell under
// the pointer is the one it was.
TEST(Grid, NewColumnsAndRowsKeepTheScrollPositionAndTheSelectedCell)
{
    // Enough rows to give the grid a vertical scroll range too, which the six usual ones need not
    // do.
    constexpr int kManyRows = 60;
    Script s;
    s.window("WinGrid")
        .run([](Window& w) {
            w.setGridRows("VQ", Rows(kManyRows));
            QTableView* grid = Grid();
            QCoreApplication::processEvents();
            ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
            ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
            w.selectCell("VQ", 40, kColumns - 2);
            // A little short of the end in both directions, so that a jump to the start or to the
            // very end would show as a changed value.
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum() - 7);
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() - 3);
            const int sideways = grid->horizontalScrollBar()->value();
            const int down = grid->verticalScrollBar()->value();
            // The middle of the selected cell in the view's pixels: row 40, column 28 for the
            // window is index 39, 27 for Qt. It is taken before the change, to ask afterwards
            // which cell lies there.
            const QPoint spot = grid->visualRect(grid->model()->index(39, kColumns - 3)).center();

            auto columns = Columns();
            columns[2].background = -1; // R1 sailed
            w.setGridColumns("VQ", columns);
            EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways);
            EXPECT_EQ(grid->verticalScrollBar()->value(), down);
            EXPECT_EQ(grid->indexAt(spot), grid->model()->index(39, kColumns - 3));
            EXPECT_EQ(w.selected("VQ"), 40);
            EXPECT_EQ(w.selectedColumn("VQ"), kColumns - 2);

            // Another number of rows resets the model, and a reset makes a Qt view forget its
            // current cell and selection. The grid has to put them back itself, along with the
            // scroll position.
            w.setGridRows("VQ", Rows(kManyRows + 1));
            EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways);
            EXPECT_EQ(grid->verticalScrollBar()->value(), down);
            EXPECT_EQ(w.selected("VQ"), 40);
            // Fewer rows than the grid had scrolled past: as far down as the rows reach.
            w.setGridRows("VQ", Rows(10));
            EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
            EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways);
        })
        .press("FileExit");
    // The program's own changes raise no events.
    const auto events = RunMainWindow(FillGrid);
    EXPECT_EQ(events, (std::vector<std::string>{"Accepted FileExit", "CloseWindow"}));
}

// A refill with as many rows as the grid shows tells the views of the cells that changed and of no
// others (a refresh that changed nothing draws nothing again); every value of the new rows is shown.
TEST(Grid, RefillWithAsManyRowsTellsTheViewsOfEveryChangedCellAlone)
{
    // One refill: `change` edits a fresh copy of the usual rows, `told` lists the dataChanged
    // signals expected in row order, and `reset` says that the model is reset instead, in which
    // case no cells are told.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::vector<GridCellValue>>&)> change;
        std::vector<std::array<int, 3>> told; // 0-based row, first and last column told changed
        bool reset = false;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](auto&) {}, {}},
        {"one text", [](auto& rows) { rows[1][4].text = "new"; }, {{1, 4, 4}}},
        {"one style", [](auto& rows) { rows[2][0].style = 1; }, {{2, 0, 0}}},
        {"two cells of a row apart",
         [](auto& rows) {
             // One signal covers a row from its first to its last changed cell, so columns 2 to 6
             // are told as well, though they stayed as they were.
             rows[0][1].text = "a";
             rows[0][7].text = "b";
         },
         {{0, 1, 7}}},
        {"cells of two rows",
         [](auto& rows) {
             // Changes in different rows are never joined: each row has its own signal, and the
             // unchanged rows between them are left out.
             rows[0][0].text = "a";
             rows[3][2].text = "b";
         },
         {{0, 0, 0}, {3, 2, 2}}},
        {"a short row grows",
         [](auto& rows) {
             // The last row had two cells, so the new one has index 2, where the view showed a
             // blank.
             rows[kRows - 1].push_back({"6.3", 0});
         },
         {{kRows - 1, 2, 2}}},
        {"a row ends short", [](auto& rows) { rows[0].resize(kColumns - 1); }, {{0, kColumns - 1, kColumns - 1}}},
        {"a cell beyond the columns",
         [](auto& rows) {
             // The grid has 30 columns and this is a 31st cell: no view shows it, so none is told.
             // The window still reads it back, which the loop below checks.
             rows[0].push_back({"beyond", 0});
         },
         {}},
        {"a row fewer", [](auto& rows) { rows.pop_back(); }, {}, true},
    };
    Window w("WinGrid");
    FillGrid(w);
    // Taken once for all cases, as the model outlives every refill, a reset included.
    QAbstractItemModel* model = Grid()->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same rows. This refill has to come before the spies are made,
        // or its own signals would be counted with those of the case.
        w.setGridRows("VQ", Rows());
        auto rows = Rows();
        c.change(rows);
        const QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        const QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // Passed without a move, as `rows` is still needed below to compare with what the grid
        // holds.
        w.setGridRows("VQ", rows);
        EXPECT_EQ(reset.count(), c.reset ? 1 : 0);
        std::vector<std::array<int, 3>> told;
        for (const QList<QVariant>& signal : changed) {
            // The first two arguments of dataChanged are the top left and the bottom right cell of
            // the changed block.
            const auto from = signal.at(0).value<QModelIndex>();
            const auto to = signal.at(1).value<QModelIndex>();
            EXPECT_EQ(from.row(), to.row());
            told.push_back({from.row(), from.column(), to.column()});
        }
        EXPECT_EQ(told, c.told);
        // Stops the test when the row count is wrong, as the loop below would then only repeat
        // that fault for each cell.
        ASSERT_EQ(w.rowCount("VQ"), static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t k = 0; k <= rows[r].size(); ++k) { // and the blank one past each row's end
                const GridCellValue want = k < rows[r].size() ? rows[r][k] : GridCellValue{};
                const GridCellValue shown = w.gridCell("VQ", static_cast<int>(r) + 1, static_cast<int>(k) + 1);
                EXPECT_EQ(shown.text, want.text) << "row " << r + 1 << " column " << k + 1;
                EXPECT_EQ(shown.style, want.style) << "row " << r + 1 << " column " << k + 1;
                // The model has indexes only for the grid's own columns, so the blank after a full
                // row and the cell beyond are checked through the window alone.
                if (k < static_cast<std::size_t>(kColumns)) {
                    const auto index = model->index(static_cast<int>(r), static_cast<int>(k));
                    EXPECT_EQ(model->data(index).toString(), QString::fromStdString(want.text));
                }
            }
        }
    }
    w.endNow();
}

TEST(Grid, EnterRaisesAlertKeyWhenTheWindowAlertedIt)
{
    Script s;
    s.window("WinGrid").pickCell("VQ", 2, 2).key(Key::Enter, "VQ").press("FileExit");
    const auto events = RunMainWindow([](Window& w) {
        FillGrid(w);
        // Enter on a grid raises an event only because the window asks for the key here.
        w.alert(Key::Enter);
    });
    EXPECT_TRUE(Holds(events, "AlertKey VQ Enter"));
}

TEST(Grid, MouseClicksOnCellsAndHeadingsRaiseTheirEvents)
{
    Script s;
    s.window("WinGrid")
        .run([](Window&) {
            QTableView* grid = Grid();
            QCoreApplication::processEvents();
            // Takes row and column from 0, so centre(1, 2) is the cell that the events call row 2,
            // column 3.
            const auto centre = [grid](int row, int column) {
                return grid->visualRect(grid->model()->index(row, column)).center();
            };
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(1, 2));
            // QTest's double click is sent apart from the single click before it, as a real mouse
            // gives both. The grid answers with one event for each, MouseLeft and then MouseLeft2.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(1, 2));
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, centre(3, 3));
            QTableView* frozen = Frozen(grid);
            // A click on a frozen cell lands in the frozen view, not in the grid's. It still has
            // to come out as an event of VQ with the same row and column numbers.
            QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                              frozen->visualRect(frozen->model()->index(4, 0)).center());
            QHeaderView* header = grid->horizontalHeader();
            // Section 3 is column 4. The header has a viewport of its own, and the position takes
            // sideways scrolling into account.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
        })
        .press("FileExit");
    const auto events = RunMainWindow(FillGrid);
    const std::vector<std::string> expected{"NewSelection VQ 2 c3 MouseLeft",
                                            "NewSelection VQ 2 c3 MouseLeft2",
                                            "NewSelection VQ 4 c4 MouseRight",
                                            "NewSelection VQ 5 c1 MouseLeft",
                                            "AlertKey VQ c4 MouseLeft ctrl",
                                            "Accepted FileExit",
                                            "CloseWindow"};
    EXPECT_EQ(events, expected);
}
