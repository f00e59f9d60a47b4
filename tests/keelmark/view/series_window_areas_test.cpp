// The series window's areas as the user sees them on a real (offscreen) window: with no series open
// the toolbars stay at the top under the menu bar, and with a series open the grid takes the room
// below them.
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "keelmark/series/options.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/shown_label.h"

namespace km::view::test {
namespace {

using platform::ui::Script;
using platform::ui::Window;

using SeriesWindowAreas = SeriesWindowTest;

QWidget* SeriesWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("WinSeries") && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

// How far below the top of the window's client area (under the menu bar) a control stands.
int TopOf(QWidget* window, const char* control)
{
    auto* widget = window->findChild<QWidget*>(QString::fromLatin1(control));
    EXPECT_NE(widget, nullptr) << control;
    return widget == nullptr ? -1 : widget->mapTo(window, QPoint(0, 0)).y();
}

TEST_F(SeriesWindowAreas, WithNoSeriesTheToolbarsStayAtTheTop)
{
    Script s;
    s.window("WinSeries").run([](Window&) {
        QWidget* window = SeriesWidget();
        ASSERT_NE(window, nullptr);
        window->resize(1000, 700);
        QApplication::processEvents();
        auto* central = window->findChild<QWidget*>(QStringLiteral("centralwidget"));
        ASSERT_NE(central, nullptr);
        const int top = central->mapTo(window, QPoint(0, 0)).y();
        // The first toolbar row is the first thing under the menu bar, not pushed down the window.
        EXPECT_LE(TopOf(window, "FILEPICKBUTTON") - top, 16);
        EXPECT_LT(TopOf(window, "FILEPICKBUTTON"), window->height() / 4);
    });
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesWindowAreas, WithASeriesTheGridTakesTheRoomBelowTheToolbars)
{
    OpenFixture("series/club-4x3.blw");
    Script s;
    s.window("WinSeries").run([](Window&) {
        QWidget* window = SeriesWidget();
        ASSERT_NE(window, nullptr);
        window->resize(1000, 700);
        QApplication::processEvents();
        auto* grid = window->findChild<QWidget*>(QStringLiteral("VQ"));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isVisible());
        // The grid reaches down to the status bar: no band of empty room is left under it.
        EXPECT_GT(grid->height(), window->height() / 2);
    });
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

// The event's title heads the window as it stands, even when it looks like markup.
TEST_F(SeriesWindowAreas, TheHeaderShowsAnEventTitleThatLooksLikeMarkupAsItStands)
{
    OpenFixture("series/club-4x3.blw");
    km::series::SER.serevent = km::test::kMarkupTitle;
    km::series::SER.servenue = "Harbour";
    const std::string header = std::string(km::test::kMarkupTitle) + " :: Harbour";
    Script s;
    s.window("WinSeries").run([&header](Window&) {
        const QLabel* label = km::test::ShownLabel("WinSeries", "EVENTSTR");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(km::test::ShowsAsPlainText(*label, header)) << label->text().toStdString();
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
