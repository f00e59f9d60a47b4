// The program's own way of running a window: the accept loop waits for real widget events.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"

namespace {

using platform::ui::EventKind;
using platform::ui::Window;

class Interactive : public testing::Test {
protected:
    void SetUp() override { platform::ui::ForceInteractiveInput(true); }
    void TearDown() override { platform::ui::ForceInteractiveInput(false); }

    // Runs `action` on the window as the user's next input: a posted event that the event loop plays
    // after what it has queued already. Each step is queued when the window has answered the one
    // before, so the order never depends on the clock.
    static void Next(std::function<void(QWidget*)> action)
    {
        QMetaObject::invokeMethod(
            qApp,
            [action] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->objectName() == QStringLiteral("WinInner")) {
                        action(top);
                        return;
                    }
                }
            },
            Qt::QueuedConnection);
    }
};

TEST_F(Interactive, AMessageThatLooksLikeMarkupIsShownAsItStands)
{
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
                    format = box->textFormat();
                    shown = box->text();
                    box->accept();
                }
            }
        },
        Qt::QueuedConnection);
    platform::ui::MessageBox("<b>Error</b> <img src=\"x\">", "Server");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("<b>Error</b> <img src=\"x\">"));
}

// A message belongs to the active window. Before any window is active (a program's first window,
// just shown, that the window manager has not activated yet) it belongs to a shown window that
// stays above the others, and stays above them too, so that it does not open hidden behind it;
// without such a window it belongs to none, as before.
TEST_F(Interactive, AMessageBelongsToTheActiveWindowElseToOneThatStaysOnTop)
{
    struct Case {
        const char* what;
        bool oneStaysOnTop;
        bool ordinaryActive;
        const char* owner; // blank: none
    };
    const Case cases[] = {
        {"a window is active", true, true, "Ordinary"},
        {"none is active yet, one stays on top", true, false, "Above"},
        {"none is active, none stays on top", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget ordinary;
        ordinary.setObjectName(QStringLiteral("Ordinary"));
        QWidget above;
        above.setObjectName(QStringLiteral("Above"));
        above.setWindowFlag(Qt::WindowStaysOnTopHint, c.oneStaysOnTop);
        ordinary.show();
        above.show();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(c.ordinaryActive ? &ordinary : nullptr);
        QString owner = QStringLiteral("(no box)");
        bool boxOnTop = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
                        owner = box->parentWidget() != nullptr ? box->parentWidget()->objectName() : QString();
                        boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                        box->accept();
                    }
                }
            },
            Qt::QueuedConnection);
        platform::ui::MessageBox("Saved", "Keelmark");
        EXPECT_EQ(owner.toStdString(), c.owner);
        EXPECT_EQ(boxOnTop, std::string(c.owner) == "Above");
    }
}

TEST_F(Interactive, LoopWaitsForAClickAndEndsOnTheCloseBox)
{
    ASSERT_FALSE(platform::ui::Scripted());
    std::vector<EventKind> kinds;
    Window w("WinInner");
    while (const auto ev = w.accept()) {
        kinds.push_back(ev.kind);
        if (ev.kind == EventKind::OpenWindow) {
            Next([](QWidget* top) { top->findChild<QPushButton*>(QStringLiteral("OK"))->click(); });
        } else if (ev.kind == EventKind::Accepted) {
            EXPECT_EQ(ev.control, "OK");
            Next([](QWidget* top) { top->close(); });
        }
    }
    ASSERT_GE(kinds.size(), 3U);
    EXPECT_EQ(kinds.front(), EventKind::OpenWindow);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), EventKind::Accepted), kinds.end());
    EXPECT_EQ(kinds.back(), EventKind::CloseWindow);
    EXPECT_EQ(w.response(), platform::ui::kCancelled);
}

// The user types into an entry and leaves it: what its number picture refuses is rejected (beeped
// and put back as it last was); what it takes is accepted and becomes the value to go back to.
TEST_F(Interactive, TypedTextTheNumberPictureRefusesIsRejectedAndRestored)
{
    auto typeAndLeave = [](const QString& text) {
        return [text](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("VALUE"));
            edit->selectAll();
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
            QMetaObject::invokeMethod(edit, "editingFinished");
        };
    };
    const int beeps = platform::ui::BeepCount();
    std::vector<std::string> seen;
    Window w("WinInner");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            w.setPicture("VALUE", "n5");
            Next(typeAndLeave(QStringLiteral("42")));
        } else if (ev.kind == EventKind::Accepted || ev.kind == EventKind::Rejected) {
            seen.push_back((ev.kind == EventKind::Accepted ? "Accepted " : "Rejected ") + w.text("VALUE"));
            if (ev.kind == EventKind::Accepted) {
                Next(typeAndLeave(QStringLiteral("4x")));
            } else {
                Next([](QWidget* top) { top->close(); });
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Accepted 42", "Rejected 42"}));
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
}

} // namespace
