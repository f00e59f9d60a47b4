#include "keelmark/view/series_file_commands.h"

namespace km::view {

// Placeholders until the file commands are built.
int OpenSeriesFile(SeriesWindow&) { return 0; }
int NewSeriesFromProForma(SeriesWindow&) { return 0; }
int StartNewSeries(SeriesWindow&) { return 0; }
int NewSeriesFromProFormaDialog(SeriesWindow&, bool) { return 0; }
int OpenSeriesDialog(SeriesWindow&) { return 0; }
int OpenRecentSeriesCommand(SeriesWindow&) { return 0; }
int OpenRecentSlot(SeriesWindow&, int) { return 0; }
int SaveSeriesCommand(SeriesWindow&) { return 0; }
int SaveSeriesAs(SeriesWindow&) { return 0; }
int SaveSeriesAsExport(SeriesWindow&, ExportKind) { return 0; }
int CloseSeries(SeriesWindow&) { return 0; }
int AfterSeriesLoaded(SeriesWindow&) { return 0; }
long SaveSeriesAsXml(const std::string&) { return 1; }
long SaveSeriesAsJson(const std::string&) { return 1; }

} // namespace km::view
