#include "keelmark/view/series_file_commands.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/editing/new_series.h"
#include "keelmark/helper_link/helper_link.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/service_windows/recent_window.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/other_instances.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_folders.h"
#include "keelmark/view/series_view.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

// One Open Series dialog answer opens at most this many files.
constexpr std::size_t kMostFilesOpened = 100;

std::string SeriesFilter()
{
    return sv::Translate("Keelmark Files|*.blw");
}

// With no series open there is nothing unsaved: a changed flag left from before (a cancelled New
// Series window, a series closed without saving) must not mark the next series changed.
void StartClean()
{
    se::SeriesChanged = false;
}

// The Open Series dialog in the current folder. The first chosen file opens here; by the time the
// next one is opened a series is open, so each further one goes to an instance of its own. False
// when the dialog was cancelled; `result` is that of the last open.
bool OpenChosenSeries(SeriesWindow& sw, int& result)
{
    std::vector<std::string> files;
    if (!platform::ui::FileDialog(sv::Translate("Open Series"), files, platform::files::CurrentFolder(),
                                  SeriesFilter())) {
        return false;
    }
    RememberPathsFolder("Open", files.front());
    result = 0;
    for (std::size_t n = 0; n < files.size() && n < kMostFilesOpened; ++n) {
        if (sv::IsBlank(files[n])) {
            break;
        }
        result = OpenSeriesFile(sw, files[n]);
        if (result != 0) {
            break;
        }
    }
    return true;
}

// The series is closed: nothing of it is left for the next one.
void CloseOpenSeries(SeriesWindow& sw)
{
    se::ResetOpenSeries();
    km::series_file::ForgetSeriesFile();
    sw.FileBacked = false;
    se::ClearSeriesGlobals();
    StartClean();
}

} // namespace

// ---- Opening ----------------------------------------------------------------------------------------

int OpenSeriesFile(SeriesWindow& sw, const std::string& path)
{
    sw.filterText.clear();
    const std::string file = sv::FullPathName(path);
    // A folder, a device or a pipe given as the file goes on to the reader, which says why it cannot
    // be opened.
    if (!platform::files::PathExists(file)) {
        sv::MyMessage(sv::Translate("File does not exist:") + " " + file);
        return 0;
    }
    if (se::SeriesIsOpen()) {
        return StartInstanceOpen(sw, file);
    }
    StartClean();
    km::series_file::RememberSeriesFile(file);
    // The reader tells the user why a file could not be opened.
    if (km::series_file::LoadSeries(file, true, true, true) != 0) {
        km::series_file::ForgetSeriesFile();
        return 0;
    }
    // A file read short is never saved over without a question that says what was left out.
    const std::string& leftOut = km::series_file::WhatTheLastLoadLeftOut();
    km::series_file::RememberSeriesFileReadShort(leftOut);
    const bool readShort = !leftOut.empty();
    sw.FileBacked = true;
    se::CurrentSeriesFile = file;
    se::CurrentSeriesFolder = sv::FolderOf(file);
    const int result = AfterSeriesLoaded(sw);
    // The first refresh adds a race (and a competitor) to a series that has none, which marks it
    // changed: a series read short often has none, and a change there would invite a save that
    // cuts the file for good. Opening it changes nothing the user made.
    if (readShort) {
        se::SeriesChanged = false;
        RefreshView(sw);
    }
    return result;
}

int AfterSeriesLoaded(SeriesWindow& sw)
{
    se::SetListDocumentDefaults();
    BuildPublishMenu(sw);
    RefreshView(sw);
    return LayoutView(sw);
}

int OpenSeriesDialog(SeriesWindow& sw)
{
    RememberedFolder remembered;
    platform::files::SetCurrentFolder(PathsFolder("Open", platform::files::CurrentFolder()));
    int result = 0;
    if (!OpenChosenSeries(sw, result)) {
        remembered.leave(); // cancelled: the current folder stays in the folder of the last opened series
    }
    return result;
}

int OpenRecentSeriesCommand(SeriesWindow& sw)
{
    std::int32_t kind = 0;
    const std::string picked = sv::OpenRecentSeries(kind);
    if (sv::IsBlank(picked)) {
        return 0;
    }
    if (kind == 1) {
        sv::PutSetting("Paths", "Open", FolderOfChosen(picked));
        return OpenSeriesFile(sw, picked);
    }
    RememberedFolder remembered;
    platform::files::SetCurrentFolder(sv::FullPathName(picked));
    int result = 0;
    OpenChosenSeries(sw, result);
    return result;
}

int OpenRecentSlot(SeriesWindow& sw, int slot)
{
    if (slot < 1 || slot > sv::kRecentMenuItems || sv::IsBlank(sv::RecentFileMenuTexts[slot - 1])) {
        return 0; // the item is hidden
    }
    return OpenSeriesFile(sw, sv::RecentFileMenuTexts[slot - 1]);
}

// ---- New series -------------------------------------------------------------------------------------

int StartNewSeries(SeriesWindow& sw)
{
    if (se::SeriesIsOpen()) {
        return StartInstanceNew(sw);
    }
    if (km::editing::NewSeries() != 0) {
        return 0;
    }
    se::CurrentSeriesFile = sv::NewSeriesFileName();
    se::CurrentSeriesFolder.clear();
    se::SER.serelapsedview = 1;
    sw.FileBacked = false;
    return AfterSeriesLoaded(sw);
}

int NewSeriesFromProFormaDialog(SeriesWindow& sw, bool standard)
{
    sw.filterText.clear();
    const RememberedFolder remembered;
    std::string file = standard ? sv::ProgramFolder() + "/New" : PathsFolder("New", platform::files::CurrentFolder());
    if (!platform::ui::FileDialog(sv::Translate("Pick an existing series to base the new file on"), file,
                                  SeriesFilter())) {
        return 0;
    }
    if (!standard) {
        RememberPathsFolder("New", file);
    }
    return NewSeriesFromProForma(sw, file);
}

int NewSeriesFromProForma(SeriesWindow& sw, const std::string& proForma)
{
    if (se::SeriesIsOpen()) {
        return StartInstanceProForma(sw, proForma);
    }
    StartClean();
    if (km::series_file::LoadSeries(proForma, true, true, false) != 0) {
        return RefreshView(sw); // the reader told the user why
    }
    se::CurrentSeriesFile = "New " + sv::FileNameOf(".blw", proForma);
    se::CurrentSeriesFolder.clear();
    sw.FileBacked = false;
    if (!sv::IsBlank(se::SER.sermynotes)) {
        km::editing::ProFormaOptions();
    }
    return AfterSeriesLoaded(sw);
}

// ---- Closing ----------------------------------------------------------------------------------------

bool SaveChangesBeforeClosing(SeriesWindow& sw)
{
    if (!se::SeriesIsOpen()) {
        return false;
    }
    if (!sw.FileBacked) {
        switch (sv::Confirm(sv::Translate("Save changes to new file?"))) {
        case 1:
            SaveSeriesAs(sw);
            return sw.FileBacked;
        case -1:
            return true;
        default:
            return false;
        }
    }
    if (!se::SeriesChanged) {
        return true;
    }
    switch (sv::Confirm(sv::Translate("Save changes to") + " " + se::CurrentSeriesFile + "?")) {
    case 1: {
        const long saved = km::series_file::SaveOverSeriesFile(se::CurrentSeriesFile);
        // The user kept what another program wrote to the file: the series stays, to be saved
        // elsewhere or closed without saving.
        if (saved == km::series_file::kNotReplaced) {
            return false;
        }
        if (saved != 0) {
            sv::PlainMessage(sv::Translate("There was a problem saving your file.  Try a different location."));
            return false;
        }
        return true;
    }
    case -1:
        return true;
    default:
        return false;
    }
}

int CloseSeries(SeriesWindow& sw)
{
    if (SaveChangesBeforeClosing(sw)) {
        CloseOpenSeries(sw);
        km::helper_link::TellHelperClosing(); // a helper works on the series that has gone
    }
    return RefreshView(sw);
}

} // namespace km::view
