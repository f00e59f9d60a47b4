#pragma once

// Inside the window runtime: the rows of a grid control as a table model. The rows are kept as the
// program gave them (Windows-1252 texts with a style number each) and converted only when a cell is
// shown; the looks of the styles are worked out once per style, not per cell.

#include <QAbstractTableModel>
#include <QVariant>

#include <functional>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // Replaces the rows. As many rows as before are compared with them, and the views are told only
    // of the cells that changed: a reset makes them lay out and draw every shown cell again, and
    // nothing at all when nothing changed. Another number of rows replaces them in one reset, which
    // ends the views' selection: true then.
    bool setRows(std::vector<std::vector<GridCellValue>> rows);
    void setStyle(int style, const GridStyle& look);
    void setGridFont(const GridFont& font);
    const GridFont& gridFont() const { return font_; }
    QFont plainFont() const; // the grid font of style 0
    // The font the model gives the views for cells of `style`; invalid where they draw in their own.
    const QVariant& styleFont(int style) const { return lookOf(style).font; }
    // The cell at 0-based row and column; a blank one beyond a short row or outside the grid.
    const GridCellValue& cell(int row, int column) const;
    // Replaces one cell within the rows (a short row grows to reach it); false outside them.
    bool setCell(int row, int column, GridCellValue value);
    // The longest text the user may type into a cell of the 0-based column in place: 0 any, -1 the
    // column's cells cannot be changed in place.
    int editLength(int column) const;
    void setEditLength(int column, int length);
    bool anyEditable() const;
    // A cell's text as the grid shows it, and as its editor starts with it.
    QString shownText(int column, const std::string& text) const;
    // Told of every cell whose text the user changed in place (0-based row and column).
    void setEditedHandler(std::function<void(int row, int column)> edited) { edited_ = std::move(edited); }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // What the view asks of a cell of one style, ready to hand out.
    struct Look {
        QVariant font;
        QVariant foreground;
        QVariant background; // invalid: the column's background, if it has one
    };
    void rebuildLooks();
    void rebuildColumnLooks();
    const Look& lookOf(int style) const;

    std::vector<GridColumn> columns_;
    std::vector<QVariant> columnBackgrounds_;
    std::vector<QVariant> alignments_;
    std::vector<std::vector<GridCellValue>> rows_;
    std::vector<GridStyle> styles_; // by style number; 0 is the grid's own look
    std::vector<Look> looks_;
    GridFont font_;
    bool fontSet_ = false;
    std::vector<int> editLengths_; // by column; missing ones -1
    std::function<void(int, int)> edited_;
};

} // namespace platform::ui
