// Every window of the program as it opens on the (offscreen) desktop: its controls start at the top
// of the window, not pushed down under an empty band by the spare height of a window taller than
// what it holds.
#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/ui/window.h"

namespace km::view::test {
namespace {

using platform::ui::Window;

QWidget* OpenedWidget(const std::string& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName().toStdString() == key) {
            return top;
        }
    }
    return nullptr;
}

TEST(WindowLayouts, EveryWindowStartsItsControlsAtTheTop)
{
    // The layouts' own top margin and a little more; the band the user met was about 60 pixels.
    constexpr int kHighestTop = 24;
    int windows = 0;
    for (const std::string& key : platform::ui::WindowKeys()) {
        Window w(key);
        ASSERT_TRUE(w.loaded()) << key;
        QWidget* window = OpenedWidget(key);
        ASSERT_NE(window, nullptr) << key;
        window->show();
        QApplication::processEvents();
        QWidget* host = window;
        if (auto* main = qobject_cast<QMainWindow*>(window); main != nullptr && main->centralWidget() != nullptr) {
            host = main->centralWidget();
        }
        int top = INT_MAX;
        for (QWidget* child : host->findChildren<QWidget*>()) {
            if (child->isVisible()) {
                top = std::min(top, child->mapTo(host, QPoint(0, 0)).y());
            }
        }
        if (top != INT_MAX) {
            ++windows;
            EXPECT_LE(top, kHighestTop) << key << ": the first control stands " << top << " pixels down";
        }
        window->hide();
        w.endNow();
    }
    EXPECT_GT(windows, 50);
}

} // namespace
} // namespace km::view::test
