#pragma once

// What a spreadsheet bridge killed outright leaves behind (see kmhelper/bridge/calc_bridge.py): its
// Calc profile folder "kmhelper-calc-*" in the temporary folder, with Calc's temporary files in it,
// the sockets Calc made in /tmp, which the folder lists, and, when its watcher could not end it,
// the Calc itself. The helper's next start ends that Calc and removes the rest.

#include <string>

namespace kmhelper {

// Removes, in `tempFolder`, the profile folders of this user whose bridge no longer runs, with the
// sockets each lists, after ending the processes of this user that still use such a folder.
void RemoveLeftSpreadsheetProfiles(const std::string& tempFolder);
// The same in the temporary folder that the bridge uses ($TMPDIR, else /tmp).
void RemoveLeftSpreadsheetProfiles();

} // namespace kmhelper
