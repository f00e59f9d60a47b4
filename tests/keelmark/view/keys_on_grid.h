#pragma once

// A key pressed on the series window's grid as the user presses it: the window's shortcuts and the
// grid's own keys see it as they would see the keyboard's.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace km::view::test {

inline void PressOnGrid(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("WinSeries") && top->isWindow() && top->isVisible()) {
            QApplication::setActiveWindow(top);
            auto* grid = top->findChild<QWidget*>(QStringLiteral("VQ"));
            ASSERT_NE(grid, nullptr);
            grid->setFocus();
            QTest::keyClick(grid, key, modifiers);
            return;
        }
    }
    ADD_FAILURE() << "no series window";
}

} // namespace km::view::test
