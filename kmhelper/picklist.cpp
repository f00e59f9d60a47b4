#include "kmhelper/picklist.h"

#include "helperlink/ini_values.h"
#include "platform/store/ini_store.h"

namespace kmhelper {

std::string PicklistSeriesFile(const std::string& programFolder, std::string& error)
{
    error.clear();
    std::string pick;
    if (helperlink::IniFileExists(programFolder, "keelmark.ini")) {
        pick = helperlink::IniValue(programFolder, "keelmark.ini", "Picklist", "Pick1", "");
    } else {
        pick = platform::store::RegistryStore().read("Picklist", "Pick1").value_or("");
    }
    // Without a series there is no folder to put the workbook in.
    if (pick.find_first_not_of(' ') == std::string::npos) {
        error = "Keelmark Picklist Registry entries not found";
        return "";
    }
    return pick;
}

} // namespace kmhelper
