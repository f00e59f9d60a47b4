// Grid cells that the user changes in place, blocks of selected cells, and single cells set by the
// program: by scripted input and by real keys and clicks.
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files/codepage.h"
#include "tests/platform/ui/main_window_support.h"
#include "tests/support/script.h"

using km::test::DescribeEvent;
using platform::ui::EventKind;
using platform::ui::GridBlock;
using platform::ui::GridCellValue;
using platform::ui::GridColumn;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

namespace {

// Four columns: "Nat" takes three characters in place, "Name" any text, "Id" eight, "Kept" none.
void FillCells(Window& w)
{
    w.setGridColumns("CELLS",
                     {GridColumn{30, 'L', 0, true, false, "Nat", -1}, GridColumn{80, 'L', 0, true, false, "Name", -1},
                      GridColumn{40, 'L', 0, true, false, "Id", -1}, GridColumn{40, 'L', 0, true, false, "Kept", -1}});
    std::vector<std::vector<GridCellValue>> rows;
    for (int r = 1; r <= 5; ++r) {
        rows.push_back({{"N" + std::to_string(r), 0}, {"Name " + std::to_string(r), 0}, {"", 0}, {"k", 0}});
    }
    w.setGridRows("CELLS", std::move(rows));
    w.setGridCellEditing("CELLS", 1, 3);
    w.setGridCellEditing("CELLS", 2, 0);
    w.setGridCellEditing("CELLS", 3, 8);
}

// Runs WinCells filled by FillCells and then `init`; OK closes it. Every event after the opening one
// is recorded.
std::vector<std::string> RunCells(const std::function<void(Window&)>& init = {})
{
    std::vector<std::string> events;
    Window w("WinCells");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            FillCells(w);
            if (init) {
                init(w);
            }
            continue;
        }
        events.push_back(DescribeEvent(ev));
        if (ev.kind == EventKind::Accepted && ev.control == "OK") {
            w.close(platform::ui::kCompleted);
        }
    }
    return events;
}

QTableView* CellsView()
{
    QWidget* top = km::test::TopLevel("WinCells");
    return top != nullptr ? top->findChild<QTableView*>(QStringLiteral("CELLS")) : nullptr;
}

// The editor of the cell open for typing (a closed one stays hidden until it is deleted).
QLineEdit* OpenEditor(QTableView* view)
{
    for (auto* editor : view->viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isHidden()) {
            return editor;
        }
    }
    return nullptr;
}

} // namespace

TEST(GridCells, AnEditableColumnTakesTextInPlaceUpToItsLengthAndSaysWhichCellChanged)
{
    Script s;
    s.window("WinCells")
        .editCell("CELLS", 2, 1, "GBRX")             // cut at three characters
        .editCell("CELLS", 3, 2, "Jos\xE9 Mar\xEDn") // Windows-1252 in and out
        .editCell("CELLS", 4, 2, "Caf\x81\xE9\x7F")  // pasted controls go, the letter stays
        .editCell("CELLS", 4, 3, "")                 // emptied
        .editCell("CELLS", 1, 2, "Name 1")           // the same text: no change to tell
        .run([](Window& w) {
            EXPECT_EQ(w.cell("CELLS", 2, 1), "GBR");
            EXPECT_EQ(w.cell("CELLS", 3, 2), "Jos\xE9 Mar\xEDn");
            EXPECT_EQ(w.cell("CELLS", 4, 2), "Caf\xE9");
            EXPECT_EQ(w.cell("CELLS", 1, 2), "Name 1");
        })
        .press("OK");
    const auto events = RunCells([](Window& w) { w.setGridCell("CELLS", 4, 3, GridCellValue{"GBRAB12", 0}); });
    const std::vector<std::string> expected{"NewSelection CELLS 2 c1 MouseLeft2",
                                            "Accepted CELLS 2 c1",
                                            "NewSelection CELLS 3 c2 MouseLeft2",
                                            "Accepted CELLS 3 c2",
                                            "NewSelection CELLS 4 c2 MouseLeft2",
                                            "Accepted CELLS 4 c2",
                                            "NewSelection CELLS 4 c3 MouseLeft2",
                                            "Accepted CELLS 4 c3",
                                            "NewSelection CELLS 1 c2 MouseLeft2",
                                            "Accepted OK",
                                            "CloseWindow"};
    EXPECT_EQ(events, expected);
}

// A column whose cells hold file names shows each as the system names it; a name left as it was
// stays the very name, also where its bytes make no character, and one typed in place with letters
// Windows-1252 lacks is the system's bytes. The other columns show each byte, as ever.
TEST(GridCells, AColumnOfFileNamesShowsAndTakesTheSystemsNames)
{
    const std::string lodz = platform::files::NameFromSystem("\u0141\u00f3d\u017a/burgee.gif");
    const std::string latin = platform::files::NameFromSystem("r\xe9sultat.gif");
    Script s;
    s.window("WinCells")
        .run([&](Window& w) {
            QTableView* view = CellsView();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->model()->index(0, 1).data().toString(),
                      QString::fromUtf8("\u0141\u00f3d\u017a/burgee.gif"));
            EXPECT_EQ(view->model()->index(1, 1).data().toString(), QString::fromUtf8("r\ufffdsultat.gif"));
            EXPECT_EQ(view->model()->index(0, 0).data().toString(), QString::fromUtf8("N1"));
            EXPECT_EQ(w.cell("CELLS", 1, 2), lodz);
        })
        .editCell("CELLS", 2, 2, latin)
        .editCell("CELLS", 3, 2, platform::files::NameFromSystem("\u017bagle2.gif"))
        .run([&](Window& w) {
            EXPECT_EQ(w.cell("CELLS", 2, 2), latin);
            EXPECT_EQ(platform::files::NameToSystem(w.cell("CELLS", 3, 2)), "\u017bagle2.gif");
        })
        .press("OK");
    RunCells([&](Window& w) {
        std::vector<GridColumn> columns = w.gridColumns("CELLS");
        columns[1].fileNames = true;
        w.setGridColumns("CELLS", columns);
        w.setGridCell("CELLS", 1, 2, GridCellValue{lodz, 0});
        w.setGridCell("CELLS", 2, 2, GridCellValue{latin, 0});
    });
    EXPECT_TRUE(s.finished());
}

TEST(GridCells, ColumnsNotOpenedForEditingRefuseIt)
{
    km::test::ScriptFaults faults;
    {
        Script s;
        s.window("WinCells").editCell("CELLS", 1, 4, "x");
        RunCells();
    }
    {
        Script s;
        s.window("WinCells").editCell("CELLS", 1, 1, "x");
        RunCells([](Window& w) { w.setGridCellEditing("CELLS", 1, -1); });
    }
    EXPECT_TRUE(faults.any("cannot type \"x\" into cell 1,4 of CELLS in WinCells: the cell cannot be changed"));
    EXPECT_TRUE(faults.any("cell 1,1 of CELLS in WinCells: the cell cannot be changed"));
}

// The user's own mouse and keys: a double click or F2 opens a cell; Esc drops the typing without
// closing the window, Enter keeps it without pressing the window's default button.
TEST(GridCells, EscDropsAndEnterKeepsTheTypingInACellAndNeitherReachesTheWindow)
{
    Script s;
    s.window("WinCells")
        .run([](Window&) {
            QTableView* view = CellsView();
            ASSERT_NE(view, nullptr);
            QCoreApplication::processEvents(); // the cells are laid out
            const auto at = view->visualRect(view->model()->index(1, 1)).center();
            // A double click as the mouse gives it: a click, then the second press.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            auto* editor = OpenEditor(view);
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, "Dropped");
            QTest::keyClick(editor, Qt::Key_Escape);
            view->setCurrentIndex(view->model()->index(2, 1));
            QTest::keyClick(view, Qt::Key_F2);
            editor = OpenEditor(view);
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, "Kept");
            QTest::keyClick(editor, Qt::Key_Return);
        })
        .run([](Window& w) {
            EXPECT_EQ(w.cell("CELLS", 2, 2), "Name 2");
            EXPECT_EQ(w.cell("CELLS", 3, 2), "Kept");
        })
        .press("OK");
    const auto events = RunCells();
    EXPECT_TRUE(km::test::Holds(events, "Accepted CELLS 3 c2"));
    EXPECT_FALSE(km::test::Holds(events, "Accepted CELLS 2 c2"));
    // The window closed only when OK was pressed.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "CloseWindow"), 1);
    EXPECT_EQ(events[events.size() - 2], "Accepted OK");
}

TEST(GridCells, ABlockOfCellsIsSelectedAndARightClickInsideItKeepsIt)
{
    Script s;
    s.window("WinCells")
        .run([](Window& w) { EXPECT_EQ(w.gridSelection("CELLS"), GridBlock{}); })
        .selectCells("CELLS", 2, 2, 4, 3)
        .run([](Window& w) {
            EXPECT_EQ(w.gridSelection("CELLS"), (GridBlock{2, 2, 4, 3}));
            EXPECT_EQ(w.selected("CELLS"), 4);
            EXPECT_EQ(w.selectedColumn("CELLS"), 3);
        })
        .pickCell("CELLS", 3, 2, Key::MouseRight)
        .run([](Window& w) {
            EXPECT_EQ(w.gridSelection("CELLS"), (GridBlock{2, 2, 4, 3}));
            EXPECT_EQ(w.selected("CELLS"), 3);
            EXPECT_EQ(w.selectedColumn("CELLS"), 2);
            // A cell set by the program leaves the block as it is.
            w.setGridCell("CELLS", 3, 2, GridCellValue{"Set", 0});
            EXPECT_EQ(w.cell("CELLS", 3, 2), "Set");
            EXPECT_EQ(w.gridSelection("CELLS"), (GridBlock{2, 2, 4, 3}));
            // Beyond the rows nothing is set.
            w.setGridCell("CELLS", 6, 1, GridCellValue{"Lost", 0});
            EXPECT_EQ(w.rowCount("CELLS"), 5);
        })
        .pickCell("CELLS", 1, 1, Key::MouseRight)
        .run([](Window& w) {
            EXPECT_EQ(w.gridSelection("CELLS"), (GridBlock{1, 1, 1, 1}));
        })
        .press("OK");
    const auto events = RunCells();
    const std::vector<std::string> expected{"NewSelection CELLS 4 c3 MouseLeft", "NewSelection CELLS 3 c2 MouseRight",
                                            "NewSelection CELLS 1 c1 MouseRight", "Accepted OK", "CloseWindow"};
    EXPECT_EQ(events, expected);
}

TEST(GridCells, AGridWithoutBlockSelectionSelectsOneCell)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid")
        .pickCell("VQ", 2, 3)
        .run([](Window& w) {
            EXPECT_EQ(w.gridSelection("VQ"), (GridBlock{2, 3, 2, 3}));
        })
        .selectCells("VQ", 1, 1, 2, 2);
    km::test::RunMainWindow([](Window& w) {
        w.setGridColumns("VQ", {GridColumn{}, GridColumn{}, GridColumn{}});
        w.setGridRows("VQ", {{}, {}, {}});
    });
    EXPECT_TRUE(faults.any("cannot select cells 1,1 to 2,2 of VQ in WinGrid: the grid selects one cell"));
}
