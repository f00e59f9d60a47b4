// Save, Save as and Save as XML / JSON of the series window.
#include "keelmark/view/series_file_commands.h"

#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_folders.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

// What Save as XML and Save as JSON differ in.
struct ExportTarget {
    const char* pathsKey;
    const char* extension;
    const char* title;
    const char* filter;
    long (*writer)(const std::string& file);
};

ExportTarget TargetOf(ExportKind kind)
{
    if (kind == ExportKind::Xml) {
        return {"xml", ".xml", "Save series as XML file", "XML Files|*.xml", &SaveSeriesAsXml};
    }
    return {"json", ".txt", "Save series as JSON file", "JSON Files|*.txt", &SaveSeriesAsJson};
}

// The current folder becomes the one last used for this kind of save (`key`), or the one of the last
// opened series while nothing was saved so; the open series' own folder when neither is stored.
void EnterSaveFolder(const std::string& key)
{
    const std::string used = PathsFolderStored(key) ? key : "Open";
    platform::files::SetCurrentFolder(PathsFolder(used, sv::FolderOf(se::CurrentSeriesFile)));
}

// The save dialog, starting in the current folder with the proposed name. The chosen file as a full
// name, or blank when the dialog was cancelled.
std::string AskSaveName(const std::string& title, const std::string& proposed, const std::string& filter)
{
    std::string file = platform::files::CurrentFolder() + "/" + proposed;
    if (!platform::ui::FileDialog(sv::Translate(title), file, sv::Translate(filter), platform::ui::kSaveFile)) {
        return {};
    }
    return sv::FullPathName(file);
}

// Where a saved series writes its printed lists and pages: a copy saved elsewhere must not overwrite
// the files of the series it was copied from.
void BlankOutputPaths()
{
    se::SER.serentrypath = "";
    se::SER.serpoponoffpath = "";
    se::SER.seronoffpath = "";
    se::SER.serdecretpath = "";
    se::SER.serdecaltpath = "";
    se::SER.sersavehtmlpath = "";
    se::SER.serpubflightpath = "";
}

} // namespace

int SaveSeriesCommand(SeriesWindow& sw)
{
    if (sw.FileBacked && km::series_file::SaveOverSeriesFile(se::CurrentSeriesFile) == 0) {
        se::SeriesChanged = false;
    }
    return RefreshView(sw);
}

int SaveSeriesAs(SeriesWindow& sw)
{
    {
        const RememberedFolder remembered;
        const std::string key = "SaveAs";
        EnterSaveFolder(key);
        const std::string chosen =
            AskSaveName("Save series as", sv::FileNameOf(".blw", se::CurrentSeriesFile), "Keelmark Files|*.blw");
        if (!sv::IsBlank(chosen)) {
            const std::string name = sv::ChangeExtension(".blw", chosen);
            // The file chosen is the series' own from now on.
            if (km::series_file::SaveSeriesAsFile(name) == 0) {
                RememberPathsFolder(key, name);
                se::CurrentSeriesFile = name;
                sw.FileBacked = true;
                BlankOutputPaths();
                se::SeriesChanged = false;
            }
        }
        se::CurrentSeriesFolder = sv::FolderOf(se::CurrentSeriesFile);
    }
    return RefreshView(sw);
}

int SaveSeriesAsExport(SeriesWindow& sw, ExportKind kind)
{
    const ExportTarget target = TargetOf(kind);
    sw.filterText.clear();
    std::string written;
    {
        const RememberedFolder remembered;
        EnterSaveFolder(target.pathsKey);
        const std::string proposed = sv::ChangeExtension(target.extension, sv::FileNameOf("", se::CurrentSeriesFile));
        const std::string chosen = AskSaveName(target.title, proposed, target.filter);
        if (!sv::IsBlank(chosen)) {
            const std::string name = sv::ChangeExtension(target.extension, chosen);
            if (target.writer(name) == 0) {
                RememberPathsFolder(target.pathsKey, name);
                written = name;
            }
        }
    }
    // Only a file that was written is shown: a cancelled or failed save has nothing to show, or an
    // older file of that name.
    if (!written.empty()) {
        platform::shell::OpenWithDesktop(written);
    }
    return 0;
}

long SaveSeriesAsXml(const std::string& file)
{
    return km::series_file::SaveSeries(file, km::series_file::kModeXml);
}

long SaveSeriesAsJson(const std::string& file)
{
    return km::series_file::SaveSeries(file, km::series_file::kModeJson);
}

} // namespace km::view
