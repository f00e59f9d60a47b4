#include "kmhelper/picklist.h"

#include "helperlink/ini_values.h"
#include "platform/store/ini_store.h"

namespace kmhelper {
namespace {

// A portable installation keeps its settings beside the program; otherwise they are the user's.
std::string MainProgramSetting(const std::string& programFolder, const std::string& section, const std::string& key)
{
    if (helperlink::IniFileExists(programFolder, "keelmark.ini")) {
        return helperlink::IniValue(programFolder, "keelmark.ini", section, key, "");
    }
    return platform::store::RegistryStore().read(section, key).value_or("");
}

} // namespace

std::string PicklistSeriesFile(const std::string& programFolder, std::string& error)
{
    error.clear();
    const std::string pick = MainProgramSetting(programFolder, "Picklist", "Pick1");
    // Without a series there is no folder to put the workbook in.
    if (pick.find_first_not_of(' ') == std::string::npos) {
        error = "Keelmark Picklist Registry entries not found";
        return "";
    }
    return pick;
}

std::string UserTemplatesFolder(const std::string& programFolder)
{
    std::string folder = MainProgramSetting(programFolder, "Options", "MyTemplatesPath");
    const auto last = folder.find_last_not_of(std::string(" /\\\0", 4));
    folder.erase(last == std::string::npos ? 0 : last + 1);
    return folder;
}

} // namespace kmhelper
