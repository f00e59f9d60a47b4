/*
 * Runs the import, export and merge windows for the series view. Five commands go through
 * OpenThenRefresh, which refreshes the view whatever the window returned. The two that can start a
 * series go through ImportIntoSeries, which acts on the wizard's result.
 */
#include "keelmark/view/import_commands.h"

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/merge_series_window.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/recent.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "keelmark/view/series_file_commands.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace ex = km::exchange;

// The imports that work on the open series: the window may change anything it shows.
template <ImportWizard Opens> int OpenThenRefresh(SeriesWindow& sw)
{
    ClearFilter(sw);
    Opens();
    return RefreshView(sw);
}

} // namespace

int MergeSeriesCommand(SeriesWindow& sw)
{
    return OpenThenRefresh<ex::WinMergeUI>(sw);
}

int ExportToClipboardCommand(SeriesWindow& sw)
{
    return OpenThenRefresh<ex::WinExport>(sw);
}

int ImportCompetitorsFromSeriesCommand(SeriesWindow& sw)
{
    return OpenThenRefresh<ex::WinImportBLWCompetitors>(sw);
}

int ImportResultsFromCsvCommand(SeriesWindow& sw)
{
    return OpenThenRefresh<ex::WinImportCSVResults>(sw);
}

int ImportSailNumbersFromCsvCommand(SeriesWindow& sw)
{
    return OpenThenRefresh<ex::WinImportCSVSailNos>(sw);
}

int ImportSeriesFromCsvCommand(SeriesWindow& sw)
{
    // Starts from zero races, so a new series gets one from AddRace below only if the file brought
    // none. The competitor import asks for one race at once.
    return ImportIntoSeries(sw, ex::WinImportCSVSummary, 0);
}

int ImportCompetitorsFromCsvCommand(SeriesWindow& sw)
{
    return ImportIntoSeries(sw, ex::WinImportCSVCompetitors, 1);
}

int ImportIntoSeries(SeriesWindow& sw, ImportWizard wizard, long races)
{
    ClearFilter(sw);
    // Noted before anything is created, because the choice between refreshing and treating the
    // series as newly loaded comes only after the wizard.
    const bool newSeries = !se::SeriesIsOpen();
    if (newSeries) {
        se::InitSeriesData(races, 0, false);
    }
    if (wizard() != platform::ui::kCompleted) {
        return 0;
    }
    // A series always has a race and a competitor for the grid to show.
    if (se::RACQ.records() == 0) {
        se::AddRace();
    }
    if (se::COMQ.records() == 0) {
        se::AddCompetitor(0, false);
    }
    if (!newSeries) {
        return RefreshView(sw);
    }
    // The name, blank folder and FileBacked must be set before AfterSeriesLoaded, so that it finds
    // a series without a file.
    se::CurrentSeriesFile = km::services::NewSeriesFileName();
    se::CurrentSeriesFolder.clear();
    se::SER.serelapsedview = 1;
    sw.FileBacked = false;
    return AfterSeriesLoaded(sw);
}

} // namespace km::view
