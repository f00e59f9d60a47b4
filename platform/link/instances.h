#pragma once

// The running instances of Keelmark on this desktop. Each instance lists itself in the user's
// runtime folder ($XDG_RUNTIME_DIR/keelmark, else a private folder in the temporary folder) as one
// small file, "<pid>.instance", that names its process, the local socket on which it can be asked to
// come to the front, and the title of its main window, kept up to date as the title changes. The
// Windows menu reads the others' titles from there and raises the one the user chooses.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::link {

// One running instance as its file describes it.
struct InstanceEntry {
    std::int64_t pid = 0;
    std::string started; // the process's start mark (tells a reused process number apart)
    std::string server;  // the local socket that raises it
    std::string title;   // its main window's title (Windows-1252)
    std::string id() const { return std::to_string(pid); }
};

// The folder the entries live in (created, readable by the user only); blank when there is none.
std::string InstanceFolder();
// Uses another folder for the entries (tests); blank goes back to the user's runtime folder.
void SetInstanceFolder(const std::string& folder);

// Lists this process, listens for requests to come to the front and follows the title of the top
// window whose key (object name) is `mainWindowKey`. False when the folder cannot be written.
bool RegisterInstance(const std::string& mainWindowKey);
// Takes this process's entry and socket away (at exit).
void UnregisterInstance();
// The title this instance shows in the others' Windows menus.
void SetInstanceTitle(const std::string& title);

// The entries of the other running instances, by process number; entries of processes that have
// ended are removed, and files that are not instance entries are left alone.
std::vector<InstanceEntry> OtherInstances();
// Asks the instance `id` to bring its main window to the front; false when it cannot be reached.
bool RaiseInstance(const std::string& id);

// ---- The entry file itself (also for tests, which list made-up instances)
// This process's entry with its start mark and socket name (its title blank).
InstanceEntry OwnInstanceEntry();
// The start mark of a running process, blank when there is no such process.
std::string ProcessStartMark(std::int64_t pid);
// Writes `entry` as "<pid>.instance" in `folder`, replacing the file whole.
bool WriteInstanceEntry(const std::string& folder, const InstanceEntry& entry);

} // namespace platform::link
