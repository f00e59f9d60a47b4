#include "platform/ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {

CursorShape current = CursorShape::Arrow;
// Whether this module holds one override cursor frame on the application's stack.
bool overriding = false;

Qt::CursorShape QtShape(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Wait:
        return Qt::WaitCursor;
    case CursorShape::SizeNS:
        return Qt::SizeVerCursor;
    case CursorShape::SizeNESW:
        return Qt::SizeBDiagCursor;
    case CursorShape::SizeWE:
        return Qt::SizeHorCursor;
    case CursorShape::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case CursorShape::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

CursorShape FromQt(Qt::CursorShape shape)
{
    switch (shape) {
    case Qt::WaitCursor:
        return CursorShape::Wait;
    case Qt::SizeVerCursor:
        return CursorShape::SizeNS;
    case Qt::SizeBDiagCursor:
        return CursorShape::SizeNESW;
    case Qt::SizeHorCursor:
        return CursorShape::SizeWE;
    case Qt::SizeFDiagCursor:
        return CursorShape::SizeNWSE;
    default:
        return CursorShape::Arrow;
    }
}

bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void SetProgramCursor(CursorShape shape)
{
    current = shape;
    if (!HaveGuiApplication()) {
        overriding = false;
        return;
    }
    if (shape == CursorShape::Arrow) {
        if (overriding) {
            QGuiApplication::restoreOverrideCursor();
            overriding = false;
        }
        return;
    }
    if (overriding) {
        QGuiApplication::changeOverrideCursor(QCursor(QtShape(shape)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(QtShape(shape)));
        overriding = true;
    }
}

CursorShape ProgramCursor()
{
    return current;
}

}  // namespace platform::ui

namespace platform::ui {

CursorShape ShownCursor()
{
    if (!HaveGuiApplication() || QGuiApplication::overrideCursor() == nullptr) {
        return CursorShape::Arrow;
    }
    return FromQt(QGuiApplication::overrideCursor()->shape());
}

}  // namespace platform::ui
