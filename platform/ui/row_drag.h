#pragma once

// Inside the window runtime: rows of a list reordered by drag and drop. The list itself moves
// nothing; a row dropped on another row is reported as (dragged row, row dropped on), and the
// program refills the list in its new order. A list takes part when its layout gives it the
// property rowDrag=true.

#include <QObject>

#include <functional>

class QTreeWidget;

namespace platform::ui {

class RowDrag : public QObject {
public:
    // `dropped` gets the 1-based row dragged and the 1-based row it was dropped on.
    RowDrag(QTreeWidget* list, std::function<void(int from, int onto)> dropped);

    // Drags row `from` onto row `onto` as the user's mouse would (scripted input): the row is
    // pressed on, then the drag enters the list, moves over the other row and drops there.
    static void DragAsUser(QTreeWidget* list, int from, int onto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* list_;
    std::function<void(int, int)> dropped_;
    bool scripted_ = false; // a scripted drag's events are under way
};

} // namespace platform::ui
