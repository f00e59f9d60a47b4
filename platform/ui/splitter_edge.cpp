#include "platform/ui/splitter_edge.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSplitter>

#include <algorithm>

namespace platform::ui {

QSplitter* SplitterOf(const QWidget* control, int* index)
{
    auto* splitter = qobject_cast<QSplitter*>(control->parentWidget());
    if (splitter == nullptr) {
        return nullptr;
    }
    *index = splitter->indexOf(const_cast<QWidget*>(control));
    return *index >= 0 ? splitter : nullptr;
}

void SetSplitWidth(QSplitter* splitter, int index, int pixels)
{
    // The splitter keeps the control at this width when the window is resized (the controls with a
    // stretch take the difference), until the user drags the edge.
    QList<int> sizes = splitter->sizes();
    sizes[index] = std::max(pixels, splitter->widget(index)->minimumWidth());
    splitter->setSizes(sizes);
}

bool DragEdgeAsUser(QSplitter* splitter, int index, int pixels)
{
    if (index + 1 >= splitter->count()) {
        return false;
    }
    QWidget* handle = splitter->handle(index + 1);
    QWidget* control = splitter->widget(index);
    // The handle follows the pointer, keeping the place on it where it was pressed.
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const QPoint from = handle->mapToGlobal(grip);
    const QPoint to = splitter->mapToGlobal(QPoint(control->x() + pixels + grip.x(), handle->y() + grip.y()));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    const QPointF there(handle->mapFromGlobal(to));
    QMouseEvent move(QEvent::MouseMove, there, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, there, QPointF(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
    return true;
}

} // namespace platform::ui
