#pragma once

// The grid's rows and columns as the series tables give them, without a window: the steps of
// BuildGridRows and the cell routines that the row highlight shares with it.

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/series/result_columns.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/series_window.h"

namespace km::view {

// ---- The cell routines: cell n (1 to kMaxGridCells) of a row; any other n does nothing.

// Stores a cell's text (at most 250 characters) and style.
void StoreGridCell(GridRow& row, int n, std::string_view text, std::int32_t style);
// Plain styles 0-3 become their highlighted styles 6-9.
void SetRowHighlight(GridRow& row, int n);
// Highlighted styles 6-9 become the plain styles 0-3 again.
void ClearRowHighlight(GridRow& row, int n);

// ---- The columns

// The series' view mode, 1-13; any other serelapsedview becomes 1 (and is stored so).
std::int32_t SettleViewMode();
// A series that has no sort column chosen yet (sersortcol -1) shows the Rank column and the column
// of the field that the current scoring system splits the series by.
void ShowDefaultSortColumns();
// Rebuilds GRIDCOLQ and GRIDCOLMAPQ from the visible columns; COLQ and RACQ are sorted by RANK.
// The sort columns (sersortcol, sersortcol2) stay on the columns they numbered in the grid laid out
// before, at their new positions; one whose column is no longer shown falls back to the Rank column.
void BuildGridColumns();
// A series without sort columns sorts by the split field (when there is one), then by Rank, both
// ascending.
void ChooseDefaultSortColumns();

// ---- The rows

// The competitor shows under the live filter: `lowerFilter` (lower case, at most 32 characters)
// occurs in one of the eleven fields that people search by. A blank filter lets everyone through.
bool MatchesFilter(const series::ComRecord& c, std::string_view lowerFilter);
// The filter text as MatchesFilter takes it.
std::string FilterKey(std::string_view filterText);
// The style of a race cell: DNC results grey (not in the views of ratings, start times, flights and
// start names), discarded results struck out while discards show struck out, and otherwise the sort
// column's style (`sortStyle`, 0 outside the sort columns).
std::int32_t ResultCellStyle(const series::ResRecord& r, std::int32_t viewMode, std::int32_t sortStyle);
// The same of a result given by the texts those styles depend on (its kind, code and discard mark).
std::int32_t ScoresCellStyle(const series::ResultColumns::Shown& r, std::int32_t viewMode, std::int32_t sortStyle);

} // namespace km::view
