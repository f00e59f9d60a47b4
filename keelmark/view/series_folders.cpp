/*
 * Stores and looks up dialog folders by key, and guards the current folder across a command. Paths
 * pass through FullPathName both when stored and when read.
 */
#include "keelmark/view/series_folders.h"

#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_system.h"

namespace km::view {
namespace {

constexpr const char* kPaths = "Paths";
// The default that tells a folder never stored from any stored one.
constexpr const char* kNeverSet = "xyzzy";

} // namespace

// Build this before changing the current folder: the folder at this moment is the one the
// destructor returns to.
RememberedFolder::RememberedFolder() : folder_(platform::files::CurrentFolder()) {}

RememberedFolder::~RememberedFolder()
{
    if (restore_) {
        platform::files::SetCurrentFolder(folder_);
    }
}

bool PathsFolderStored(const std::string& key)
{
    return km::services::GetSetting(kPaths, key, kNeverSet) != kNeverSet;
}

std::string PathsFolder(const std::string& key, const std::string& fallback)
{
    return km::services::FullPathName(km::services::GetSetting(kPaths, key, fallback));
}

std::string FolderOfChosen(const std::string& chosenFile)
{
    const std::string file = km::services::FullPathName(chosenFile);
    const std::string folder = km::services::FolderOf(file);
    // For a file directly under the root, such as /a.blw, an empty folder part becomes "/", so the
    // root is still named.
    return folder.empty() && file.starts_with('/') ? std::string("/") : folder;
}

void RememberPathsFolder(const std::string& key, const std::string& chosenFile)
{
    km::services::PutSetting(kPaths, key, FolderOfChosen(chosenFile));
}

} // namespace km::view
