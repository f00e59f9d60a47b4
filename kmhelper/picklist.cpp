#include "kmhelper/picklist.h"

#include "helperlink/ini_values.h"
#include "platform/store/ini_store.h"

namespace kmhelper {

std::string PicklistSeriesFile(const std::string& programFolder, std::string& error)
{
    error.clear();
    if (helperlink::IniFileExists(programFolder, "keelmark.ini")) {
        return helperlink::IniValue(programFolder, "keelmark.ini", "Picklist", "Pick1", "");
    }
    const auto pick = platform::store::RegistryStore().read("Picklist", "Pick1");
    if (!pick) {
        error = "Keelmark Picklist Registry entries not found";
        return "";
    }
    return *pick;
}

} // namespace kmhelper
