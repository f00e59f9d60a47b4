#pragma once

// Inside the window runtime: the grid control, a table view over a GridModel. Leading columns marked
// frozen stay in view when the grid scrolls sideways: a second table view over the same model and
// selection shows them above the left edge of the grid. The grid turns the user's clicks, keys and
// column drags into window events; scripted input plays the same actions through the same calls.

#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

class GridModel;

class GridView : public QTableView {
public:
    explicit GridView(QWidget* parent);

    // Where the grid's events go; the window fills in the control's name.
    void setReporter(std::function<void(Event)> report) { report_ = std::move(report); }

    GridModel& gridModel() const { return *model_; }
    QTableView* frozenView() const { return frozen_; }
    int frozenCount() const { return frozenCount_; }

    // New columns keep the selected cell (as far as they reach) and the scroll position, as new rows do.
    void setColumns(std::vector<GridColumn> columns);
    std::vector<GridColumn> columns() const; // widths as the user left them
    // The width in dialog units that a column with `indent` dialog units of indent needs to show `text`
    // whole in a cell of `cellStyle`: the text as the cell draws it, in the style's font, with the margins
    // that a cell keeps on either side of its text and the grid line.
    int textWidth(const std::string& text, int cellStyle = 0, int indent = 0) const;
    // The width in dialog units that a column needs to show each line of `heading` whole in the heading
    // row, in the heading's font and within its margins.
    int headingWidth(const std::string& heading) const;
    // The font a cell of `style` is drawn in.
    QFont cellFont(int style) const;
    // The width in dialog units that the grid shows its columns in.
    int viewWidth() const;
    // Replaces every row; the selected cell stays at the same row number and column, as far as the
    // new rows and columns reach, and the grid keeps its scroll position.
    void setRows(std::vector<std::vector<GridCellValue>> rows);
    void setGridFont(const GridFont& font);

    // The selected cell, 1-based; 0 when none is selected.
    int selectedRow() const;
    int selectedColumn() const;
    // Selects a cell without an event; a row or column below 1 (or an empty grid) clears the
    // selection, others are taken as far as the grid reaches.
    void selectCell(int row, int column);

    // Lets the user change a column's cells in place (GridModel::editLength).
    void setEditLength(int column, int length);
    // True while a cell is open for the user's typing, in the editor openEditor gives.
    bool editing() const { return state() == EditingState; }
    QLineEdit* openEditor() const;
    // Lets the user select a block of cells instead of one cell.
    void setBlockSelection(bool on);
    bool blockSelection() const { return selectionMode() == ContiguousSelection; }
    // The selected block (1-based); all 0 when nothing is selected.
    GridBlock selectedBlock() const;

    // What the user does, by mouse or by scripted input. A right click inside the selected block
    // keeps the block and moves only the current cell.
    void pickCell(int row, int column, Key how);
    // After a double click on the cell (pickCell): the text typed (as far as the column takes it)
    // and Enter; false when the cell cannot be changed in place.
    bool editCellAsUser(int row, int column, const std::string& text);
    // A drag from the first cell to the last; false without block selection.
    bool selectBlockAsUser(const GridBlock& block);
    void clickHeading(int column, Key how, bool ctrl);
    void resizeColumnAsUser(int column, int dialogUnits);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the grid stands: how far it has scrolled sideways and down, and its selected cell (row
    // 0 for none).
    struct Standing {
        int sideways = 0;
        int down = 0;
        int row = 0;
        int column = 0;
    };
    Standing standing() const;
    // After the model was reset, which takes the views back to the first row and column and clears
    // the selection.
    void standAgain(const Standing& was);
    void watch(QTableView* view);
    void report(Event ev) const;
    void placeFrozenView();
    int frozenWidth() const;

    GridModel* model_ = nullptr;
    QTableView* frozen_ = nullptr;
    std::function<void(Event)> report_;
    int frozenCount_ = 0;
    bool quiet_ = false; // set while the grid itself moves the selection
};

} // namespace platform::ui
