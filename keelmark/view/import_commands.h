#pragma once

// The File menu's imports, exports and merge: each opens its window on the open series and the
// view is refreshed afterwards. The two CSV imports that can start a series (a whole series, a
// competitor list) also work with no series open.

#include "keelmark/view/series_window.h"

namespace km::view {

int MergeSeriesCommand(SeriesWindow& sw);
int ExportToClipboardCommand(SeriesWindow& sw);
int ImportCompetitorsFromSeriesCommand(SeriesWindow& sw);
int ImportSeriesFromCsvCommand(SeriesWindow& sw);
int ImportCompetitorsFromCsvCommand(SeriesWindow& sw);
int ImportResultsFromCsvCommand(SeriesWindow& sw);
int ImportSailNumbersFromCsvCommand(SeriesWindow& sw);

// The shape of the two CSV imports that can start a series: with no series open an empty one is
// made first (no competitors, `races` races); when `wizard` completes, the series gets a race and a
// competitor if it has none, and a series that was not open before becomes a new, unsaved series.
using ImportWizard = int (*)();
int ImportIntoSeries(SeriesWindow& sw, ImportWizard wizard, long races);

} // namespace km::view
