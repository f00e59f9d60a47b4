#include "platform/ui/text_fit.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "tests/platform/ui/main_window_support.h"
#include "tests/support/script.h"

namespace {

using platform::ui::EventKind;
using platform::ui::Window;

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// The test window holds one cramped control of each kind beside roomy ones (a short prompt, a
// narrow button whose short text fits, a sheet whose tabs fit), and a cramped prompt on a tab that
// is not shown at first.
TEST(TextFit, NamesEachControlThatShowsLessThanItsWholeTextOnEveryTab)
{
    ASSERT_TRUE(kFolderAdded);
    Window w("WinCramped");
    ASSERT_EQ(w.accept().kind, EventKind::OpenWindow);
    const int shownTab = w.value("ROWS");

    std::vector<std::string> named;
    for (const auto& cut : platform::ui::CutTexts(w)) {
        named.push_back(cut.substr(0, cut.find(':')));
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named,
              (std::vector<std::string>{"GROUP", "HIDDENPROMPT", "NOTE", "PROMPT", "PUSH", "RADIO", "ROWS", "TICK"}));

    // The window is left on its tab, and its procedure hears nothing of the tabs looked at.
    EXPECT_EQ(w.value("ROWS"), shownTab);
    w.close();
    EXPECT_EQ(w.accept().kind, EventKind::CloseWindow);
    w.endNow();
}

// The texts of a list's cut cells, from the lines that name them.
std::vector<std::string> CutCellTexts(Window& w, const std::string& list = "CELLS")
{
    std::vector<std::string> texts;
    const std::string start = list + ": \"";
    for (const auto& cut : platform::ui::CutTexts(w)) {
        if (cut.starts_with(start)) {
            texts.push_back(cut.substr(start.size(), cut.find('"', start.size()) - start.size()));
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A list's cells are looked at row by row: a text wider than its column, or than the part of the list
// in view, is cut; the rows under a closed row are not shown and so not looked at. Given the widths
// that its texts need, the list shows them all whole.
TEST(TextFit, NamesEachListCellThatShowsLessThanItsWholeTextUntilTheListTakesItsTextsWidths)
{
    ASSERT_TRUE(kFolderAdded);
    Window w("WinCramped");
    ASSERT_EQ(w.accept().kind, EventKind::OpenWindow);
    w.setListFormat("CELLS", "40L|T~~@s60@40L~~@s60@");
    w.setListRows("CELLS", {
                               {{"Short", "Ok"}},
                               {{"A label far too long for its column", "x"}},
                               {{"Closed", "y"}, -1},
                               {{"A row under a closed one, too long to show whole", "z"}, 2},
                               {{"Fine", "A value that reaches far beyond the list's right edge"}},
                           });
    EXPECT_EQ(CutCellTexts(w), (std::vector<std::string>{"A label far too long for its column",
                                                         "A value that reaches far beyond the list's right edge"}));

    const std::vector<int> columns{w.listTextWidth("CELLS", 1), w.listTextWidth("CELLS", 2)};
    w.setListFormat("CELLS", std::to_string(columns[0]) + "L|T~~@s60@" + std::to_string(columns[1]) + "L~~@s60@");
    w.setControlWidth("CELLS", w.listControlWidth("CELLS", columns));
    EXPECT_EQ(CutCellTexts(w), std::vector<std::string>{});
    w.endNow();
}

// A list fitted to its texts gives each column the width its heading and its rows' texts need, and
// its window widens to show the columns side by side.
TEST(TextFit, AListFittedToItsTextsShowsEveryRowAndHeadingWholeAndItsWindowWidens)
{
    ASSERT_TRUE(kFolderAdded);
    Window w("WinExample");
    ASSERT_EQ(w.accept().kind, EventKind::OpenWindow);
    const std::string heading = "A heading wider than its column's texts";
    w.setListFormat("ITEMS", "20L(2)|M~" + heading + "~@s10@20L(2)|M~Name~@s60@");
    w.setListRows("ITEMS",
                  {{{"1", "Short"}}, {{"2", "A name far wider than its column and than the window as it opened"}}});
    const int opened = w.geometry().width;
    EXPECT_EQ(CutCellTexts(w, "ITEMS"),
              std::vector<std::string>{"A name far wider than its column and than the window as it opened"});

    w.fitListColumns("ITEMS");
    EXPECT_EQ(CutCellTexts(w, "ITEMS"), std::vector<std::string>{});
    EXPECT_GT(w.geometry().width, opened);
    const auto* list = km::test::TopLevel("WinExample")->findChild<QTreeWidget*>("ITEMS");
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->columnWidth(0), list->header()->fontMetrics().horizontalAdvance(QString::fromStdString(heading)));

    // A text wider than the screen widens the window to the screen's width only, on the screen: the
    // list scrolls.
    w.setListRows("ITEMS", {{{"3", std::string(400, 'W')}}});
    w.fitListColumns("ITEMS");
    EXPECT_EQ(CutCellTexts(w, "ITEMS"), std::vector<std::string>{std::string(400, 'W')});
    const platform::ui::Rect shown = w.geometry();
    EXPECT_GE(shown.x, 0);
    EXPECT_LE(shown.x + shown.width, Window::screen().width);
    w.endNow();
}

} // namespace
