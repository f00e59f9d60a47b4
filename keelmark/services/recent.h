#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace km::services {

// ---- The recently opened series, kept in the settings ("Picklist", keys Pick1 .. Pick20, Pick1 the
// most recent; the helper programs read Pick1 to find the open series).

// One recent series file or folder: its path and its rank (1 = most recently opened or saved).
struct RecentRecord {
    std::string FIL; // 500
    std::int32_t RANK = 0;
};

// A table of recent entries in rank order, with its current record.
struct RecentTable {
    std::vector<RecentRecord> rows;
    RecentRecord rec;

    void clear()
    {
        rows.clear();
        rec = RecentRecord{};
    }
    std::size_t records() const { return rows.size(); }
};

inline constexpr int kRecentFiles = 20;
inline constexpr int kRecentMenuItems = 10;

extern RecentTable OPENEDQ;  // the recent series, at most 20
extern RecentTable FOLDERSQ; // their folders, each with the rank of its most recent series
// The paths of the ten most recent series for the File menu; blank where there are fewer.
extern std::array<std::string, kRecentMenuItems> RecentFileMenuTexts;

// The default file name of a new series: "New series <n>.blw" (translated), n from the setting
// "Counters"/"Newfile", which every call raises by one.
std::string NewSeriesFileName();

// Rebuilds the recent lists from the settings: files that no longer exist drop out, `addName` (when
// not blank) becomes the most recent, `removeName` (when not blank) leaves the list; the settings
// are written back in the new order.
void UpdateRecentFiles(const std::string& removeName, const std::string& addName);

// Empties both lists and blanks the twenty settings.
void ClearRecentFiles();

} // namespace km::services
