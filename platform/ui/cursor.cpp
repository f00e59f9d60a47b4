#include "platform/ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace platform::ui {

namespace {

CursorShape current = CursorShape::Arrow;
// Whether this module holds one override cursor frame on the application's stack.
bool overriding = false;

// Each of the program's shapes and the Qt pointer that shows it.
constexpr std::pair<CursorShape, Qt::CursorShape> kShapes[] = {
    {CursorShape::Arrow, Qt::ArrowCursor},        {CursorShape::Wait, Qt::WaitCursor},
    {CursorShape::Background, Qt::BusyCursor},    {CursorShape::SizeNS, Qt::SizeVerCursor},
    {CursorShape::SizeNESW, Qt::SizeBDiagCursor}, {CursorShape::SizeWE, Qt::SizeHorCursor},
    {CursorShape::SizeNWSE, Qt::SizeFDiagCursor},
};

Qt::CursorShape QtShape(CursorShape shape)
{
    for (const auto& [ours, qt] : kShapes) {
        if (ours == shape) {
            return qt;
        }
    }
    return Qt::ArrowCursor;
}

// Any pointer the program did not set reads as the ordinary arrow.
CursorShape FromQt(Qt::CursorShape shape)
{
    for (const auto& [ours, qt] : kShapes) {
        if (qt == shape) {
            return ours;
        }
    }
    return CursorShape::Arrow;
}

bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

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

CursorShape ShownCursor()
{
    if (!HaveGuiApplication() || QGuiApplication::overrideCursor() == nullptr) {
        return CursorShape::Arrow;
    }
    return FromQt(QGuiApplication::overrideCursor()->shape());
}

} // namespace platform::ui
