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

} // namespace

RowDrag::RowDrag(QTreeWidget* list, std::function<void(int, int)> dropped)
    : QObject(list), list_(list), dropped_(std::move(dropped))
{
    setObjectName(QLatin1String(kWatchName));
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    // The view takes drags of its own rows (and draws where they would go); a drop is handled here.
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->viewport()->installEventFilter(this);
}

bool RowDrag::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    // The list moves no item itself (a move would also remove the dragged row once the drag ends),
    // and rows dragged from anywhere else are not taken.
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    list_->viewport()->update();
    if (drop->source() != list_ && !scripted_) {
        return true;
    }
    const int onto = RowAt(list_, drop->position().toPoint());
    QTreeWidgetItem* dragged = list_->currentItem();
    const int from = dragged == nullptr ? 0 : list_->indexOfTopLevelItem(dragged) + 1;
    if (from > 0 && onto > 0) {
        dropped_(from, onto);
    }
    return true;
}

void RowDrag::DragAsUser(QTreeWidget* list, int from, int onto)
{
    QTreeWidgetItem* dragged = list->topLevelItem(from - 1);
    QTreeWidgetItem* target = list->topLevelItem(onto - 1);
    auto* watch =
        static_cast<RowDrag*>(list->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
    if (dragged == nullptr || target == nullptr || watch == nullptr) {
        return;
    }
    list->setCurrentItem(dragged);
    list->scrollToItem(target);
    const QPoint at = list->visualItemRect(target).center();
    const std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(from - 1, 0)}));
    QWidget* viewport = list->viewport();
    // The events a drag from this list delivers, which carry the list as their source only while a
    // real drag runs.
    watch->scripted_ = true;
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    watch->scripted_ = false;
}

} // namespace platform::ui
