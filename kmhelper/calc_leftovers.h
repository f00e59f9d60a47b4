#pragma once

// What a spreadsheet bridge killed outright leaves behind (see kmhelper/bridge/calc_bridge.py): its
// session's folder "kmhelper-calc-*" in the sessions' folder (calc_sessions_folder.h), with Calc's
// profile and temporary files in it, the sockets Calc made where it makes its pipes, which the
// folder lists, and, when its watcher could not end it, the Calc itself. The helper's next start
// ends that Calc and removes the rest.
//
// Folders that bridges of earlier versions left in the shared temporary folder are left alone: a
// cleaner of that folder, or the next boot, removes them, and reading lists in a folder whose names
// others can take is what the sessions' folder is there to avoid.

#include <string>

namespace kmhelper {

// Removes, in the sessions' folder `sessionsFolder` (only where it is the user's own and closed to
// others), the session folders whose bridge no longer runs, with the sockets each lists, after
// ending the processes of this user that still use such a folder.
void RemoveLeftSpreadsheetProfiles(const std::string& sessionsFolder);
// The same in the sessions' folder the bridge uses.
void RemoveLeftSpreadsheetProfiles();

} // namespace kmhelper
