#pragma once

// The series window's view: the grid rows, the grid's list format, the property bar, the window's
// layout and the selected-cell bar, rebuilt from the series tables after every command. Nothing here
// scores.

#include <cstdint>
#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

// The whole rebuild after a command (does nothing while the window accepts everything).
int RefreshView(SeriesWindow& sw);
// "Save needed" or "Clean" in the status bar's second zone.
int ShowSaveStatus(SeriesWindow& sw);
// Rebuilds sw.VQ (and GRIDCOLQ / GRIDCOLMAPQ) from the series tables; no window needed.
int BuildGridRows(SeriesWindow& sw);
// The grid's columns, headings with their sort marks, cell styles, fonts and colours.
int BuildListFormat(SeriesWindow& sw);
// Rebuilds sw.PQ; no window needed.
int FillPropertyBar(SeriesWindow& sw);
// Adds the summary rows of the current scoring-system record to sw.PQ.
int AddScoringSystemProperties(SeriesWindow& sw);
// Places the window's areas after a size change or when the property bar is hidden or shown.
int LayoutView(SeriesWindow& sw);
// The selected-cell bar's texts (selected race, selected competitor).
int ShowSelection(SeriesWindow& sw);
int HighlightSelectedRow(SeriesWindow& sw);
int SelectCompetitorRow(SeriesWindow& sw);
// The selection as the grid shows it: the competitor of the selected row and the race of the
// selected column (0 when none); they also set sw.selectedCompetitor / sw.selectedRace.
std::int32_t GetSelectedCompetitor(SeriesWindow& sw);
std::int32_t GetSelectedRace(SeriesWindow& sw);

// ---- Shared by the routines above

// "Save needed" while the series has unsaved changes, else "Clean" (translated).
std::string SaveStatusText();
// The grid's selected row (from 1, 0 none): the window's, or without a window the row of
// sw.selectedCompetitor.
int SelectedGridRow(SeriesWindow& sw);
// Highlights the selected competitor's row (and takes the highlight off the row that had it); true
// when a cell's style changed. HighlightSelectedRow does this and shows the rows.
bool HighlightRow(SeriesWindow& sw);
// Shows sw.VQ in the window's grid (nothing without a window).
void ShowGridRows(SeriesWindow& sw);

} // namespace km::view
