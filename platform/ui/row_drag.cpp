#include "platform/ui/row_drag.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include <memory>

namespace platform::ui {

namespace {

const char* const kWatchName = "qt_row_drag";

// The 1-based top-level row under a point of the list's viewport; 0 below the last row.
int RowAt(QTreeWidget* list, QPoint at)
{
    QTreeWidgetItem* item = list->itemAt(at);
    return item == nullptr ? 0 : list->indexOfTopLevelItem(item) + 1;
}

// What the list's own model puts into a drag of its rows: a drag from anywhere else is not ours.
bool FromThisList(QTreeWidget* list, const QMimeData* data)
{
    const QStringList types = list->model()->mimeTypes();
    return data != nullptr && !types.isEmpty() && data->hasFormat(types.first());
}

} // namespace

RowDrag::RowDrag(QTreeWidget* list, std::function<void(int, int)> dropped)
    : QObject(list), list_(list), dropped_(std::move(dropped))
{
    setObjectName(QLatin1String(kWatchName));
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->viewport()->installEventFilter(this);
}

bool RowDrag::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!FromThisList(list_, drop->mimeData())) {
        return false;
    }
    // The list moves no item itself (a move would also remove the dragged row once the drag ends):
    // the drop is taken here and the program reorders.
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    const int onto = RowAt(list_, drop->position().toPoint());
    QTreeWidgetItem* dragged = list_->currentItem();
    const int from = dragged == nullptr ? 0 : list_->indexOfTopLevelItem(dragged) + 1;
    list_->viewport()->update();
    if (from > 0 && onto > 0) {
        dropped_(from, onto);
    }
    return true;
}

void RowDrag::DragAsUser(QTreeWidget* list, int from, int onto)
{
    QTreeWidgetItem* dragged = list->topLevelItem(from - 1);
    QTreeWidgetItem* target = list->topLevelItem(onto - 1);
    if (dragged == nullptr || target == nullptr) {
        return;
    }
    list->setCurrentItem(dragged);
    list->scrollToItem(target);
    const QPoint at = list->visualItemRect(target).center();
    const std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(from - 1, 0)}));
    QWidget* viewport = list->viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

} // namespace platform::ui
