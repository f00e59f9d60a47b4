#pragma once

// The folders of the series file commands. The file dialogs start in the process's current folder,
// which a command points at the folder it wants and puts back when it is done; the folders the user
// last chose are kept in the settings section "Paths" (Open, New, SaveAs, xml, json).

#include <string>

namespace km::view {

// Remembers the current folder and puts it back when it goes, unless told to leave it.
class RememberedFolder {
public:
    RememberedFolder();
    ~RememberedFolder();
    RememberedFolder(const RememberedFolder&) = delete;
    RememberedFolder& operator=(const RememberedFolder&) = delete;
    void leave() { restore_ = false; } // the current folder stays where it is now

private:
    std::string folder_;
    bool restore_ = true;
};

// True once a folder has been stored under "Paths"/key.
bool PathsFolderStored(const std::string& key);
// The folder stored under "Paths"/key as a full path, or `fallback` (made full) when there is none.
std::string PathsFolder(const std::string& key, const std::string& fallback);
// Stores the folder of a file the user chose in a dialog (the folder the dialog ended in).
void RememberPathsFolder(const std::string& key, const std::string& chosenFile);
// The folder of a chosen file as a full path.
std::string FolderOfChosen(const std::string& chosenFile);

} // namespace km::view
