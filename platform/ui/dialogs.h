#pragma once

// The common dialogs, pop-up menus, the clipboard and the beep. Under scripted input (tests) each
// dialog takes the next queued answer from platform/ui/script.h; one the script did not expect fails
// the test.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

// The plain system message box: the text and one OK button.
void MessageBox(const std::string& text, const std::string& caption = "");
// Closes every message box that is open, each as if OK had been pressed: for a program that has to
// end while a box waits for the user.
void CloseMessageBoxes();

// A pop-up menu built from a text: items separated by "|", "-" a separator line, a leading "~" a
// disabled item, "{Title|a|b}" a sub-menu. Returns the number of the chosen item, counting the
// items that can be chosen in order (separators and sub-menu titles are not counted), or 0 when the
// menu was dismissed.
int PopupMenu(const std::string& items);
// The texts of the items PopupMenu counts, in their numbering order ("~" and "&" kept).
std::vector<std::string> PopupMenuItems(const std::string& items);

// File dialogs. `filter` pairs a description with patterns: "Series files|*.blw|All files|*.*".
enum FileDialogFlags {
    kOpenFile = 0,
    kSaveFile = 1,
    kMultipleFiles = 2, // `paths` gets every chosen file
};
// Shows the dialog starting at `path` (file or folder); on OK `path` is the chosen file.
bool FileDialog(const std::string& caption, std::string& path, const std::string& filter, int flags = kOpenFile);
bool FileDialog(const std::string& caption, std::vector<std::string>& paths, const std::string& folder,
                const std::string& filter);
bool FolderDialog(const std::string& caption, std::string& folder);
// What the last file dialog was asked to show: its caption, the path it started at (a folder, or a
// folder and the proposed name), its filter and flags. Kept for tests, which cannot see the dialog.
struct FileDialogRequest {
    std::string caption;
    std::string path;
    std::string filter;
    int flags = 0;
};
const FileDialogRequest& LastFileDialog();
// No file dialog asked for and no beep counted, as in a fresh process.
void ResetDialogRecords();

struct FontChoice {
    std::string family;
    int points = 8;
    bool bold = false;
    bool italic = false;
    int colour = 0; // 0xRRGGBB
};
bool FontDialog(const std::string& caption, FontChoice& font);
bool ColourDialog(const std::string& caption, int& rgb); // 0xRRGGBB

// The clipboard's plain text (Windows-1252 here, Unicode on the clipboard); what is taken from it
// comes as a text typed (platform/qtext's FromTypedQString).
void SetClipboardText(const std::string& text);
std::string ClipboardText();

// The default system beep. BeepCount counts them for tests.
void Beep();
int BeepCount();

} // namespace platform::ui
