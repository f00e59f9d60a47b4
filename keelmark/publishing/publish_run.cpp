/*
 * Settles the output path for a page writer and does two small chores for a run: turning the busy
 * pointer and clearing the form flags. The path stays in the caller's variable, and the run
 * receives a copy for the later steps.
 */
#include "keelmark/publishing/publish_run.h"

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/text.h"

namespace km::publishing {

namespace sv = km::services;

void SpinForPageLines()
{
    sv::SpinBusyCursor();
}

void DefaultPublishFile(PublishRun& run, std::string_view prefix, std::string& pathVariable)
{
    // A series never saved publishes as "ser1.blw" would, and keeps that name.
    if (sv::Trimmed(km::series::CurrentSeriesFile).empty())
        km::series::CurrentSeriesFile = "ser1.blw";
    if (sv::Trimmed(pathVariable).empty()) {
        std::string folder = km::series::CurrentSeriesFolder;
        // The folder falls back from the open series' folder to the one in the series file's own
        // name, then to the program's.
        if (folder.empty())
            folder = sv::FolderOf(km::series::CurrentSeriesFile);
        if (folder.empty())
            folder = sv::ProgramFolder();
        // Prefix "x" and series "ser1.blw" give "xser1.htm".
        const std::string name = sv::FileNameOf("", km::series::CurrentSeriesFile);
        pathVariable = folder + "/" + std::string(prefix) + sv::ChangeExtension(".htm", name);
        km::series::SeriesChanged = true;
    }
    // A path already present is only made full here, without marking the series as changed.
    pathVariable = sv::FullPathName(pathVariable);
    run.PublishFile = pathVariable;
}

void PublishRun::clearFormFlags()
{
    formResults = formFlights = formCompetitors = formPopulatedOnOff = false;
    formOnOffSheet = formRetirements = formAltPenalties = formNoticePaper = false;
}

} // namespace km::publishing
