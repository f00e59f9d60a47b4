// The program's own way of running a window: the accept loop waits for real widget events.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using platform::ui::EventKind;
using platform::ui::Window;

class Interactive : public testing::Test {
protected:
    void SetUp() override { platform::ui::ForceInteractiveInput(true); }
    void TearDown() override { platform::ui::ForceInteractiveInput(false); }

    // Runs `action` on the top window once the event loop is idle.
    static void Later(int ms, std::function<void(QWidget*)> action)
    {
        QTimer::singleShot(ms, [action] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->objectName() == QStringLiteral("WinInner")) {
                    action(top);
                    return;
                }
            }
        });
    }
};

TEST_F(Interactive, LoopWaitsForAClickAndEndsOnTheCloseBox)
{
    ASSERT_FALSE(platform::ui::Scripted());
    Later(20, [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("OK"))->click(); });
    Later(60, [](QWidget* w) { w->close(); });
    std::vector<EventKind> kinds;
    Window w("WinInner");
    while (const auto ev = w.accept()) {
        kinds.push_back(ev.kind);
        if (ev.kind == EventKind::Accepted) {
            EXPECT_EQ(ev.control, "OK");
        }
    }
    ASSERT_GE(kinds.size(), 3U);
    EXPECT_EQ(kinds.front(), EventKind::OpenWindow);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), EventKind::Accepted), kinds.end());
    EXPECT_EQ(kinds.back(), EventKind::CloseWindow);
    EXPECT_EQ(w.response(), platform::ui::kCancelled);
}

}  // namespace
