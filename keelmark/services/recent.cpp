/*
 * Keeps the list of recently opened series in the settings and derives the folder list and the
 * File menu texts from it. Each update reads the stored keys again, so the settings, not the
 * tables, carry the list from one update to the next. While an update runs, ranks only give the
 * order and may have gaps; they become 1, 2, 3 and so on just before the list is written back.
 */
#include "keelmark/services/recent.h"

#include <algorithm>
#include <filesystem>

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"

namespace km::services {

RecentTable OPENEDQ;
RecentTable FOLDERSQ;
std::array<std::string, kRecentMenuItems> RecentFileMenuTexts;

namespace {

constexpr char kPickList[] = "PickList";
constexpr std::size_t kPathWidth = 500;

std::string PickKey(int i)
{
    return "Pick" + std::to_string(i);
}

void SortByRank(RecentTable& table)
{
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const RecentRecord& a, const RecentRecord& b) { return a.RANK < b.RANK; });
}

RecentRecord* FindPath(RecentTable& table, const std::string& path)
{
    // Both sides are clipped, so trailing spaces make no difference; otherwise the paths must
    // match exactly.
    const std::string wanted = Clip(path);
    for (auto& row : table.rows) {
        if (Clip(row.FIL) == wanted) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::string NewSeriesFileName()
{
    const long n = static_cast<long>(TextToReal(GetSetting("Counters", "Newfile", "1")));
    PutSetting("Counters", "Newfile", std::to_string(n + 1));
    return Translate("New series") + " " + std::to_string(n) + ".blw";
}

void UpdateRecentFiles(const std::string& removeName, const std::string& addName)
{
    RecentFileMenuTexts.fill(std::string());
    OPENEDQ.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        SpinBusyCursor();
        const std::string value = Clip(GetSetting(kPickList, PickKey(i), ""));
        if (IsBlank(value)) {
            continue;
        }
        const std::string path = FullPathName(value).substr(0, kPathWidth);
        // Of two keys with the same path the lower numbered one is kept, which is the more recent.
        if (platform::files::FileExists(path) && FindPath(OPENEDQ, path) == nullptr) {
            OPENEDQ.rows.push_back(RecentRecord{path, i});
        }
    }
    SortByRank(OPENEDQ);
    if (!IsBlank(addName)) {
        const std::string added = Clip(addName).substr(0, kPathWidth);
        if (RecentRecord* found = FindPath(OPENEDQ, added)) {
            // Rank 0 sorts ahead of the stored ranks, which start at 1.
            found->RANK = 0;
        } else if (OPENEDQ.records() >= static_cast<std::size_t>(kRecentFiles)) {
            // The table was sorted just above, so the last row is the oldest entry and the one to
            // give up.
            OPENEDQ.rows.back() = RecentRecord{added, 0};
        } else {
            OPENEDQ.rows.push_back(RecentRecord{added, 0});
        }
    }
    // Removal comes after adding, so a name passed as both ends up off the list.
    if (!IsBlank(removeName)) {
        const std::string removed = Clip(removeName);
        OPENEDQ.rows.erase(std::remove_if(OPENEDQ.rows.begin(), OPENEDQ.rows.end(),
                                          [&](const RecentRecord& r) { return Clip(r.FIL) == removed; }),
                           OPENEDQ.rows.end());
    }
    // With stored ranks 1 and 3 and a new file at 0, the order becomes 0, 1, 3, and the loop below
    // renumbers it 1, 2, 3.
    SortByRank(OPENEDQ);
    for (std::size_t i = 0; i < OPENEDQ.rows.size(); ++i) {
        SpinBusyCursor();
        OPENEDQ.rows[i].RANK = static_cast<std::int32_t>(i) + 1;
        if (i < RecentFileMenuTexts.size()) {
            RecentFileMenuTexts[i] = OPENEDQ.rows[i].FIL;
        }
    }
    // Keys beyond the end of the list are blanked too; otherwise entries that dropped out would be
    // read again at the next update.
    for (int i = 1; i <= kRecentFiles; ++i) {
        SpinBusyCursor();
        const auto index = static_cast<std::size_t>(i - 1);
        PutSetting(kPickList, PickKey(i), index < OPENEDQ.rows.size() ? OPENEDQ.rows[index].FIL : std::string());
    }
    FOLDERSQ.clear();
    for (const auto& row : OPENEDQ.rows) {
        SpinBusyCursor();
        const std::string folder = FolderOf(row.FIL);
        // The rows are in rank order, so the first series met in a folder is its most recent one
        // and gives the folder its rank.
        if (FindPath(FOLDERSQ, folder) == nullptr) {
            FOLDERSQ.rows.push_back(RecentRecord{folder, row.RANK});
        }
    }
    SortByRank(FOLDERSQ);
}

void ClearRecentFiles()
{
    OPENEDQ.clear();
    FOLDERSQ.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        PutSetting(kPickList, PickKey(i), "");
    }
    ClearBusyCursor();
}

} // namespace km::services
