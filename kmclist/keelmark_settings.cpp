/*
 * Finds the settings store, reads the recent series and the styles folder from it, and shortens
 * paths for display. The store is opened read-only. Failures do not stop the program: they are
 * gathered as notices for the caller to show, and the result is then empty or lacks the entries
 * concerned.
 */
#include "kmclist/keelmark_settings.h"

#include <algorithm>

#include "kmclist/text.h"
#include "platform/files/file_system.h"

namespace kmclist {
namespace {

constexpr int kRecentSeries = 20;
// The code the settings give for a value that is not there ("file not found").
constexpr const char* kNotFoundCode = " 2";

// Section names are compared without regard to case.
bool HasSection(const platform::store::IniStore& store, const std::string& name)
{
    const std::vector<std::string> sections = store.sections();
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& section) { return Lower(section) == Lower(name); });
}

} // namespace

platform::store::IniStore KeelmarkSettingsStore(bool stick, const std::string& programFolder)
{
    const std::string portable = programFolder + "/keelmark.ini";
    // With stick set, the portable file is chosen even when it does not exist; the readers then
    // find no section and report that.
    if (stick || platform::files::FileExists(portable)) {
        return platform::store::IniStore(portable, {.readOnly = true, .userOnly = true});
    }
    return platform::store::IniStore(platform::store::RegistryStore().path(), {.readOnly = true, .userOnly = true});
}

RecentSeries ReadRecentSeries(const platform::store::IniStore& store)
{
    RecentSeries recent;
    if (!HasSection(store, "Picklist")) {
        recent.notices.push_back({"Keelmark Picklist Registry entries not found", "KMCList Error"});
        return recent;
    }
    for (int n = 1; n <= kRecentSeries; ++n) {
        const auto value = store.read("Picklist", "Pick" + std::to_string(n));
        // A missing entry costs one notice and the loop goes on, so later entries are still read.
        // For entry 7 the text ends in "7 2", the blank coming from kNotFoundCode.
        if (!value) {
            recent.notices.push_back(
                {"Failed to read Picklist  " + std::to_string(n) + kNotFoundCode, "KMCList Error"});
            continue;
        }
        const std::string path = Trimmed(*value);
        if (path.size() > 1) {
            recent.paths.push_back(path);
        }
    }
    return recent;
}

std::string RecentDisplayText(const std::string& path)
{
    const std::string trimmed = Trimmed(path);
    if (ShownLength(trimmed) <= 60) {
        return trimmed;
    }
    // A text of 60 characters stays whole; one of 61 shrinks to 6 + 5 + 40 = 51, keeping the drive
    // and the file's end of the path.
    return FirstShown(trimmed, 6) + "....." + LastShown(trimmed, 40);
}

std::string ReadStylesPath(const platform::store::IniStore& store, std::vector<Notice>& notices)
{
    if (!HasSection(store, "Options")) {
        notices.push_back({"Keelmark Options Registry entries not found", "KMClist Error"});
        return {};
    }
    const auto value = store.read("Options", "Mystylespath");
    if (!value) {
        notices.push_back({std::string("Failed to read Style Path ") + kNotFoundCode, "KMClist Error"});
        return {};
    }
    const std::string path = Trimmed(*value);
    return path.size() > 1 ? path : std::string();
}

} // namespace kmclist
