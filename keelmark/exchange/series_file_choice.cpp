/*
 * Runs the open-file dialog with the current folder moved to the starting folder, then moves it
 * back whether or not a file was chosen; only a choice changes the caller's file and the stored
 * folder.
 */
#include "keelmark/exchange/series_file_choice.h"

#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"

namespace km::exchange {
namespace {

namespace sv = km::services;

constexpr const char* kPaths = "Paths";

// The folder to start in: the file's own, else the remembered one, else the current folder.
std::string StartFolder(const std::string& pathsKey, const std::string& file)
{
    const std::string own = sv::FolderOf(file);
    if (!sv::IsBlank(own)) {
        return sv::FullPathName(own);
    }
    return sv::FullPathName(sv::GetSetting(kPaths, pathsKey, platform::files::CurrentFolder()));
}

} // namespace

bool ChooseSeriesFile(const std::string& caption, const std::string& filter, const std::string& pathsKey,
                      std::string& file)
{
    const std::string current = platform::files::CurrentFolder();
    // Worked out before the current folder moves, since the last fallback is the current folder
    // itself.
    const std::string folder = StartFolder(pathsKey, file);
    platform::files::SetCurrentFolder(folder);
    // With no file name to propose, the dialog is given the bare folder.
    std::string path = folder;
    if (!sv::IsBlank(file)) {
        path += "/" + sv::FileNameOf(".blw", file);
    }
    const bool chosen = platform::ui::FileDialog(caption, path, filter);
    if (chosen) {
        file = sv::FullPathName(path);
        sv::PutSetting(kPaths, pathsKey, sv::FolderOf(file));
    }
    platform::files::SetCurrentFolder(current);
    return chosen;
}

} // namespace km::exchange
