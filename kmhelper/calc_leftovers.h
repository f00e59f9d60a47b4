#pragma once

// What a spreadsheet bridge killed outright leaves behind (see kmhelper/bridge/calc_bridge.py): its
// Calc profile folder "kmhelper-calc-*" in the temporary folder, with Calc's temporary files in it,
// and the sockets Calc made in /tmp, which the folder lists. The helper's next start removes them.

#include <string>

namespace kmhelper {

// Removes, in `tempFolder`, the profile folders of this user whose bridge no longer runs and that
// no running process uses, with the sockets each lists.
void RemoveLeftSpreadsheetProfiles(const std::string& tempFolder);
// The same in the temporary folder that the bridge uses ($TMPDIR, else /tmp).
void RemoveLeftSpreadsheetProfiles();

} // namespace kmhelper
