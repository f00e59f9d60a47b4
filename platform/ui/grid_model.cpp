/*
 * Keeps a grid's columns, rows and styles and answers the views' questions about them. Fonts,
 * brushes and alignments are prepared whenever a style, the grid font or the columns change, so
 * data() just looks them up by style number or column. Rows may be shorter or longer than the
 * column list; cell() answers a shared blank value for what a row lacks. Changes by the program
 * reach the views as a reset or as dataChanged, while a text typed by the user comes in through
 * setData, which stores it with setCell and then calls the edited handler.
 */
#include "platform/ui/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

#include "platform/qtext/qt_text.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {

// A negative colour gives an invalid variant, which leaves the choice to the view. The mask keeps
// the 24 bits of 0xRRGGBB.
QVariant Brush(int rgb)
{
    return rgb < 0 ? QVariant() : QVariant(QBrush(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF))));
}

// One lasting object, because cell() and setRows hand out or hold references to it.
const GridCellValue& Blank()
{
    static const GridCellValue blank;
    return blank;
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Makes the look of style 0 at once: lookOf falls back on looks_.front(), so looks_ must not
    // be empty.
    rebuildLooks();
}

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // Done inside the reset: data() and headerData() index these lists by column without a check,
    // so they need one entry per column before the views ask again.
    rebuildColumnLooks();
    endResetModel();
}

bool GridModel::setRows(std::vector<std::vector<GridCellValue>> rows)
{
    // No rows replaced by no rows also takes this path and returns true.
    if (rows.size() != rows_.size() || rows_.empty()) {
        beginResetModel();
        rows_.swap(rows);
        endResetModel();
        // The old rows are freed here, after the views have let go of them.
        return true;
    }
    // Signals must stay within the columns, though a row may hold more cells than that.
    const int lastColumn = columnCount() - 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& shown = rows_[r];
        auto& next = rows[r];
        // The changed cells of a row are told as one span: with changes in cells 1 and 4, first is
        // 1 and last is 4, and the unchanged cells between are redrawn too.
        int first = -1;
        int last = -1;
        for (std::size_t c = 0; c < std::max(shown.size(), next.size()); ++c) {
            const GridCellValue& was = c < shown.size() ? shown[c] : Blank();
            const GridCellValue& is = c < next.size() ? next[c] : Blank();
            if (was.style != is.style || was.text != is.text) {
                first = first < 0 ? static_cast<int>(c) : first;
                last = static_cast<int>(c);
            }
        }
        if (first < 0) {
            continue;
        }
        // The new row is stored even when its changes lie beyond the last column and no signal
        // follows, so that a later setColumns with more columns shows them.
        shown.swap(next);
        if (first <= lastColumn) {
            const int row = static_cast<int>(r);
            // With three columns and changes in cells 1 to 5, the span told is 1 to 2.
            emit dataChanged(index(row, first), index(row, std::min(last, lastColumn)));
        }
    }
    return false;
}

void GridModel::setStyle(int style, const GridStyle& look)
{
    if (style < 0) {
        return;
    }
    // Styles may be set in any order: setting style 5 first grows the list to six, the ones
    // between having the default look.
    if (static_cast<std::size_t>(style) >= styles_.size()) {
        styles_.resize(static_cast<std::size_t>(style) + 1);
    }
    styles_[static_cast<std::size_t>(style)] = look;
    rebuildLooks();
}

void GridModel::setGridFont(const GridFont& font)
{
    font_ = font;
    fontSet_ = true;
    rebuildLooks();
}

// An empty face or a size of 0 or less leaves that part of the application's default font.
QFont GridModel::plainFont() const
{
    QFont font;
    if (fontSet_) {
        if (!font_.face.empty()) {
            font.setFamily(Q(font_.face));
        }
        if (font_.points > 0) {
            font.setPointSize(font_.points);
        }
    }
    return font;
}

void GridModel::rebuildLooks()
{
    if (styles_.empty()) {
        styles_.resize(1);
    }
    const QFont plain = plainFont();
    looks_.clear();
    looks_.reserve(styles_.size());
    for (const GridStyle& style : styles_) {
        Look look;
        QFont font = plain;
        font.setStrikeOut(style.strikeOut);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        // Without a grid font, a style that alters nothing hands out no font, and the view draws
        // in its own.
        look.font = fontSet_ || font != plain ? QVariant(font) : QVariant();
        // The style's own colour goes first, then the grid font's, then none.
        look.foreground = Brush(style.foreground >= 0 ? style.foreground : (fontSet_ ? font_.colour : -1));
        look.background = Brush(style.background);
        looks_.push_back(std::move(look));
    }
    if (!rows_.empty() && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void GridModel::rebuildColumnLooks()
{
    columnBackgrounds_.clear();
    alignments_.clear();
    for (const GridColumn& column : columns_) {
        columnBackgrounds_.push_back(Brush(column.background));
        alignments_.emplace_back(static_cast<int>(AlignOf(column.align)));
    }
    if (looks_.empty()) {
        rebuildLooks();
    }
}

// A negative number, or one no style was set for, gets the look of style 0.
const GridModel::Look& GridModel::lookOf(int style) const
{
    if (style > 0 && static_cast<std::size_t>(style) < looks_.size()) {
        return looks_[static_cast<std::size_t>(style)];
    }
    return looks_.front();
}

// The reference points into rows_ and holds until the rows or that row's cells are replaced; copy
// the value before changing the grid.
const GridCellValue& GridModel::cell(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return Blank();
    }
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : Blank();
}

bool GridModel::setCell(int row, int column, GridCellValue value)
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return false;
    }
    auto& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    cells[static_cast<std::size_t>(column)] = std::move(value);
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

int GridModel::editLength(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < editLengths_.size()
               ? editLengths_[static_cast<std::size_t>(column)]
               : -1;
}

// Works before the columns are set, since the list grows by itself; skipped columns get -1 and
// stay closed to editing.
void GridModel::setEditLength(int column, int length)
{
    if (column < 0) {
        return;
    }
    if (static_cast<std::size_t>(column) >= editLengths_.size()) {
        editLengths_.resize(static_cast<std::size_t>(column) + 1, -1);
    }
    editLengths_[static_cast<std::size_t>(column)] = length < 0 ? -1 : length;
}

bool GridModel::anyEditable() const
{
    return std::any_of(editLengths_.begin(), editLengths_.end(), [](int length) { return length >= 0; });
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && editLength(index.column()) >= 0) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// The user's text for a cell, from its editor. Only a changed text counts as an edit.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || editLength(index.column()) < 0) {
        return false;
    }
    // A copy, so the cell keeps its style number when only its text is replaced.
    GridCellValue changed = cell(index.row(), index.column());
    const QString typed = value.toString();
    const bool names = columns_[static_cast<std::size_t>(index.column())].fileNames;
    // A name left as it was shown is the name it was, also where its bytes make no character.
    if (names && typed == shownText(index.column(), changed.text)) {
        return true;
    }
    const std::string text = names ? qtext::NameFromQString(typed) : Typed(typed);
    // The texts are compared again as the program holds them, since two different shown texts can
    // convert to the same one. An unchanged text is accepted without a signal or a call of the
    // handler.
    if (text == changed.text) {
        return true;
    }
    changed.text = text;
    // Stored before the handler runs, so the handler reads the new text from the model.
    setCell(index.row(), index.column(), std::move(changed));
    if (edited_) {
        edited_(index.row(), index.column());
    }
    return true;
}

QString GridModel::shownText(int column, const std::string& text) const
{
    const bool names = column >= 0 && column < columnCount() && columns_[static_cast<std::size_t>(column)].fileNames;
    return names ? QName(text) : Q(text);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const GridCellValue& value = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The editor starts with the same text the cell shows, which setData relies on to
        // recognise a name left as it was.
        return shownText(index.column(), value.text);
    case Qt::FontRole:
        return lookOf(value.style).font;
    case Qt::ForegroundRole:
        return lookOf(value.style).foreground;
    case Qt::BackgroundRole: {
        const QVariant& own = lookOf(value.style).background;
        // A style's own background covers the column's; if neither is set, the invalid variant
        // leaves the view's.
        return own.isValid() ? own : columnBackgrounds_[static_cast<std::size_t>(index.column())];
    }
    case Qt::TextAlignmentRole:
        return alignments_[static_cast<std::size_t>(index.column())];
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Q(columns_[static_cast<std::size_t>(section)].heading);
    }
    if (role == Qt::TextAlignmentRole) {
        return alignments_[static_cast<std::size_t>(section)];
    }
    return {};
}

} // namespace platform::ui
