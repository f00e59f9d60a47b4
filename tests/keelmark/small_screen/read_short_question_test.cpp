// The question before a save over a series file read short, on a small screen at 192 dpi: 1024x600
// pixels, two to a point, so 512x300 points for the windows. The window lies whole on the screen
// however long the file's name; its lines wrap at its width, what its height cannot hold scrolls,
// and its buttons show and answer.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "keelmark/view/program_start.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_read_short.h"
#include "tests/support/fixtures.h"
#include "tests/support/wiring.h"

namespace km::view::test {
namespace {

using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// The platform reads its screens once, as the application is made in main: the screen is chosen
// before that, whatever the environment named.
[[maybe_unused]] const bool kSmallScreen =
    ::setenv("QT_QPA_PLATFORM",
             ("offscreen:configfile=" + km::test::FixturePath("screens/netbook-192dpi.json")).c_str(), 1) == 0;
[[maybe_unused]] const bool kViewReset = km::test::AlsoResetBeforeEachTest(&km::view::ResetView);

std::string Described(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

// An ordinary file's question shows whole; one whose name alone takes more lines than the screen
// has room for scrolls. Either way the window keeps to the screen and no line runs past its edge.
TEST_F(SeriesReadShort, OnASmallScreenTheQuestionKeepsToTheScreenAndItsLinesWrap)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->availableGeometry(), QRect(0, 0, 512, 300));
    const struct {
        const char* label;
        std::string file;
        bool whole;
    } cases[] = {
        {"an ordinary name", file_, true},
        {"a name of over 1,000 characters", FileInLongFolders(), false},
    };
    Script s;
    for (const auto& c : cases) {
        OpenTheFileReadShort(s, c.file);
        s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_S, Qt::ControlModifier); });
        s.window("WinConfirm").run([&](Window& w) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(w.text("STR"), WholeQuestionFor(c.file));
            const QWidget* window = ShownWindow("WinConfirm");
            ASSERT_NE(window, nullptr);
            const QRect available = window->screen()->availableGeometry();
            EXPECT_TRUE(available.contains(window->frameGeometry()))
                << "the window, " << Described(window->frameGeometry()) << ", runs off the screen, "
                << Described(available);
            const auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("STR"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "a line runs past the box's right edge";
            EXPECT_TRUE(window->rect().contains(QRect(box->mapTo(window, QPoint()), box->size())));
            if (c.whole) {
                EXPECT_EQ(LinesOutOfView("WinConfirm"), 0) << "the question shows whole";
            } else {
                EXPECT_GT(LinesOutOfView("WinConfirm"), 0);
                EXPECT_TRUE(box->verticalScrollBar()->isVisible())
                    << "what the box cannot hold is reached by scrolling";
            }
            for (const char* name : {"YES", "NO", "CANCEL"}) {
                const auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size()))) << name;
            }
        });
        s.keyboard("", Key::Enter);
        s.window("WinSeries").run([&](Window& w) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(km::test::ReadBytes(c.file), bytes_);
            EXPECT_EQ(w.statusText(2), "Clean");
        });
        s.window("WinSeries").press("FILECLOSE");
    }
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
