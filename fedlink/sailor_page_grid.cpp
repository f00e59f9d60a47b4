#include "fedlink/sailor_page_grid.h"

#include <algorithm>
#include <vector>

#include "fedlink/person_matching.h"

namespace fedlink {
namespace {

using platform::ui::GridCellValue;
using platform::ui::GridColumn;
using platform::ui::Window;

// The cell styles of the three colours.
constexpr int kGreenStyle = 1;
constexpr int kAmberStyle = 2;
constexpr int kRedStyle = 3;

struct ColumnShape {
    const char* heading;
    int width;     // dialog units, widened where the heading needs more
    int maxLength; // the longest text typed in place; 0 any, -1 not changed in place
};
// The row numbers, then the page's columns 1 to 9. The federation's data is only ever fetched, and
// the handle only comes from the main program, so neither is typed into.
constexpr ColumnShape kColumns[] = {
    {"", 18, -1},      {"Nat", 24, 3},        {"SailNo", 32, 0},    {"Name", 86, 0},   {"K-Sex", 26, 0},
    {"ISAFID", 42, 8}, {"FirstName", 54, -1}, {"LastName", 54, -1}, {"I-Sex", 26, -1}, {"KMID", 0, -1},
};

int WindowColumn(int pageColumn)
{
    return pageColumn + 1;
}

GridCellValue Plain(std::string text)
{
    return GridCellValue{std::move(text), 0};
}

// The colour a person's id cell shows as the series comes: the state kept from an earlier run, as
// it was painted then; a person not judged yet shows none.
int StyleOfState(std::int32_t colour)
{
    switch (colour) {
    case kUserRed:
        return kRedStyle;
    case kUserAmber:
        return kAmberStyle;
    case kUserGreen:
    case kAutoGreen:
        return kGreenStyle;
    default:
        return 0;
    }
}

std::vector<GridCellValue> BlankRow(int row)
{
    std::vector<GridCellValue> cells(std::size(kColumns));
    cells[0] = Plain(" " + std::to_string(row));
    return cells;
}

} // namespace

SailorGrid::Selection SailorPageGrid::selection() const
{
    Selection s;
    const auto block = w_.gridSelection(kSailorGridControl);
    const bool oneCell = block.firstRow == block.lastRow && block.firstColumn == block.lastColumn;
    if (!oneCell) {
        s.firstRow = block.firstRow;
        s.lastRow = block.lastRow;
        s.firstColumn = std::max(0, block.firstColumn - 1);
        s.lastColumn = std::max(0, block.lastColumn - 1);
    }
    s.currentRow = w_.selected(kSailorGridControl);
    s.currentColumn = s.currentRow > 0 ? std::max(0, w_.selectedColumn(kSailorGridControl) - 1) : 0;
    return s;
}

std::string SailorPageGrid::cellText(int row, int column) const
{
    return w_.gridCell(kSailorGridControl, row, WindowColumn(column)).text;
}

void SailorPageGrid::setCellText(int row, int column, const std::string& text)
{
    GridCellValue value = w_.gridCell(kSailorGridControl, row, WindowColumn(column));
    value.text = text;
    w_.setGridCell(kSailorGridControl, row, WindowColumn(column), value);
}

void SailorPageGrid::paintIdCell(int row, int colourNumber)
{
    GridCellValue value = w_.gridCell(kSailorGridControl, row, WindowColumn(kIdColumn));
    value.style = colourNumber == kGreenPaint ? kGreenStyle : colourNumber == kAmberPaint ? kAmberStyle : kRedStyle;
    w_.setGridCell(kSailorGridControl, row, WindowColumn(kIdColumn), value);
}

int SailorPageGrid::paintedColour(int row) const
{
    switch (w_.gridCell(kSailorGridControl, row, WindowColumn(kIdColumn)).style) {
    case kGreenStyle:
        return kGreenPaint;
    case kAmberStyle:
        return kAmberPaint;
    case kRedStyle:
        return kRedPaint;
    default:
        return 0;
    }
}

void SailorPageGrid::colourRow(int row)
{
    int element = 0;
    COLOURIS(state_, *this, row, element);
}

void SetUpSailorGrid(Window& w)
{
    std::vector<GridColumn> columns;
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        GridColumn column;
        column.heading = kColumns[c].heading;
        column.width = kColumns[c].width == 0
                           ? 0
                           : std::max(kColumns[c].width, w.gridTextWidth(kSailorGridControl, column.heading));
        column.resizable = c > 0 && kColumns[c].width > 0;
        column.frozen = c == 0;
        columns.push_back(column);
    }
    w.setGridColumns(kSailorGridControl, columns);
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        w.setGridCellEditing(kSailorGridControl, static_cast<int>(c) + 1, kColumns[c].maxLength);
    }
    w.setGridStyle(kSailorGridControl, kGreenStyle, platform::ui::GridStyle{-1, 0x70D070});
    w.setGridStyle(kSailorGridControl, kAmberStyle, platform::ui::GridStyle{-1, 0xFFC040});
    w.setGridStyle(kSailorGridControl, kRedStyle, platform::ui::GridStyle{-1, 0xFF7070});
    std::vector<std::vector<GridCellValue>> rows;
    for (int row = 1; row <= kSailorGridRows; ++row) {
        rows.push_back(BlankRow(row));
    }
    w.setGridRows(kSailorGridControl, std::move(rows));
}

void FillSailorGrid(Window& w, FedlinkState& state)
{
    cComp& people = state.people;
    const int count = std::max(kSailorGridRows, static_cast<int>(people.COUNT()));
    std::vector<std::vector<GridCellValue>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        rows.push_back(BlankRow(row));
    }
    for (std::int32_t i = 1; i <= people.COUNT(); ++i) {
        CompRecord& p = people.at(i);
        p.ROW = i;
        auto& cells = rows[static_cast<std::size_t>(i - 1)];
        cells[WindowColumn(kNatColumn) - 1] = Plain(p.NOC);
        cells[WindowColumn(kSailNoColumn) - 1] = Plain(p.SAILNO);
        cells[WindowColumn(kNameColumn) - 1] = Plain(p.NAME);
        cells[WindowColumn(kMainGenderColumn) - 1] = Plain(p.GENDERS);
        // An id that an earlier person holds as well is shown as such until the user sets another.
        cells[WindowColumn(kIdColumn) - 1] =
            GridCellValue{p.DUPLICATE ? "DUPLICATE" : p.ISAFID, StyleOfState(p.COLOUR)};
    }
    w.setGridRows(kSailorGridControl, std::move(rows));
}

} // namespace fedlink
