/*
 * Holds the state that page writers and the publish runner share: the line queues, the proposed
 * file, the title and the run's flags. A writer fills the line buffer and appends it line by line,
 * and settles its output path through DefaultPublishFile.
 */
#include "keelmark/publishing/page_queue.h"

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/text.h"

namespace km::publishing {

namespace sv = km::services;

PageLineTable HTMLQ;
PageLineTable TEXTQ;
std::string PublishFile;
std::string PublishTitle;
PublishRunState PublishRun;

void AddHtmlLine()
{
    HTMLQ.add();
    sv::SpinBusyCursor();
    // Cleared after the append, so that the next line does not begin with this one's text.
    HTMLQ.rec.BUF.clear();
}

void DefaultPublishFile(std::string_view prefix, std::string& pathVariable)
{
    // A series never saved publishes as "ser1.blw" would, and keeps that name.
    if (sv::Trimmed(km::series::CurrentSeriesFile).empty())
        km::series::CurrentSeriesFile = "ser1.blw";
    if (sv::Trimmed(pathVariable).empty()) {
        std::string folder = km::series::CurrentSeriesFolder;
        if (folder.empty())
            folder = sv::FolderOf(km::series::CurrentSeriesFile);
        if (folder.empty())
            folder = sv::ProgramFolder();
        const std::string name = sv::FileNameOf("", km::series::CurrentSeriesFile);
        pathVariable = folder + "/" + std::string(prefix) + sv::ChangeExtension(".htm", name);
        // Set only when a default was made up, since the remembered path has then changed.
        km::series::SeriesChanged = true;
    }
    // A path already given is also made full and written back, so the remembered path and
    // PublishFile agree.
    pathVariable = sv::FullPathName(pathVariable);
    PublishFile = pathVariable;
}

void PublishRunState::clearFormFlags()
{
    formResults = formFlights = formCompetitors = formPopulatedOnOff = false;
    formOnOffSheet = formRetirements = formAltPenalties = formNoticePaper = false;
}

void ResetPageQueue()
{
    HTMLQ.clear();
    TEXTQ.clear();
    PublishFile.clear();
    PublishTitle.clear();
    PublishRun = PublishRunState{};
}

}  // namespace km::publishing
