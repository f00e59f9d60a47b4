#pragma once

// The series file commands of the series window: new series (empty or from a pro-forma), open (a
// file, a dialog, a recent series), save, save as (series file, XML, JSON) and close. A process
// holds at most one series: a command that would open or create another one while a series is open
// starts a further instance of the program instead.

#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

int OpenSeriesFile(SeriesWindow& sw, const std::string& path);
int NewSeriesFromProForma(SeriesWindow& sw, const std::string& proForma);
int StartNewSeries(SeriesWindow& sw);
// New series from a pro-forma chosen in a file dialog: the program's own pro-formas (standard) or
// any series of the user's.
int NewSeriesFromProFormaDialog(SeriesWindow& sw, bool standard);
int OpenSeriesDialog(SeriesWindow& sw);
int OpenRecentSeriesCommand(SeriesWindow& sw);
int OpenRecentSlot(SeriesWindow& sw, int slot); // recent-series menu item 1-10
int SaveSeriesCommand(SeriesWindow& sw);
int SaveSeriesAs(SeriesWindow& sw);
enum class ExportKind { Xml, Json };
int SaveSeriesAsExport(SeriesWindow& sw, ExportKind kind); // Save as XML / JSON
int CloseSeries(SeriesWindow& sw);
// Before the open series goes (Close, the end of the program): asks whether to save it when it has
// changes or no file of its own, and saves it on Yes. True when it may go: nothing to save, saved, or
// the user said No; false when the user cancelled or the save failed (the series stays as it was).
bool SaveChangesBeforeClosing(SeriesWindow& sw);
int AfterSeriesLoaded(SeriesWindow& sw);

// The writers of Save as XML and Save as JSON: 0 on success.
long SaveSeriesAsXml(const std::string& file);
long SaveSeriesAsJson(const std::string& file);

} // namespace km::view
