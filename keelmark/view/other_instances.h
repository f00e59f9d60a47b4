#pragma once

// Other running instances of the program: one process holds one series, so a further series opens
// in a further instance, and the Windows menu lists the others by their window titles and brings the
// chosen one to the front.

#include <string>
#include <vector>

#include "keelmark/view/series_window.h"
#include "platform/link/instances.h"

namespace km::view {

// The colour of a Windows menu item (and of the menu) that shows the file open here.
inline constexpr int kSameFileColour = 0xFF6666; // RGB (255, 102, 102)

// One item of the Windows menu, worked out from another instance's window title.
struct WindowsMenuEntry {
    std::string id;        // the instance, as the instance list names it
    std::string text;      // "&n  " and the series part of its title
    bool sameFile = false; // it shows `currentFile`
};
// The items for the instances in list order: only titles of this program ("Keelmark" and more than
// nine characters), numbered from 1, each showing its title's series part: the whole series file
// after "Keelmark - ". It shows the same file when that names the file `currentFile` names, by
// whatever path (platform::files::SameFile).
std::vector<WindowsMenuEntry> WindowsMenuEntries(const std::vector<platform::link::InstanceEntry>& instances,
                                                 const std::string& currentFile);

// Rebuilds the Windows menu from the running instances.
int BuildWindowsMenu(SeriesWindow& sw);
// The Windows menu item `menuItem` was chosen: its instance comes to the front.
int RaiseOtherInstance(SeriesWindow& sw, const std::string& menuItem);
// Start a further instance with a new series, a series from a pro-forma, or a series file; the new
// window opens a little right of and below this one.
int StartInstanceNew(SeriesWindow& sw);
int StartInstanceProForma(SeriesWindow& sw, const std::string& proForma);
int StartInstanceOpen(SeriesWindow& sw, const std::string& file);

} // namespace km::view
