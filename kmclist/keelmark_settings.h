#pragma once

// What KMCList reads of Keelmark's settings, never writing them: the recent-series list and the
// folder of the user's own styles. Keelmark keeps its settings in the user's settings tree, or,
// when it runs portable (/stick), in "keelmark.ini" in its own folder, which is KMCList's folder
// too: that file, when it is there (or when KMCList itself is started with /stick), is the one read.

#include <string>
#include <vector>

#include "platform/store/ini_store.h"

namespace kmclist {

// A message for the user: its text and its window's caption.
struct Notice {
    std::string text;
    std::string caption;
};

platform::store::IniStore KeelmarkSettingsStore(bool stick, const std::string& programFolder);

struct RecentSeries {
    std::vector<std::string> paths; // full paths, most recent first
    std::vector<Notice> notices;    // what went wrong while reading them
};
// The recent series, Pick1 to Pick20; values of one character are not paths and are skipped.
RecentSeries ReadRecentSeries(const platform::store::IniStore& store);

// How a recent path shows in the series box: a path longer than 60 characters (as the box shows
// them) as its first 6, "....." and its last 40.
std::string RecentDisplayText(const std::string& path);

// The user's styles folder ("Options", "Mystylespath"); empty when not set.
std::string ReadStylesPath(const platform::store::IniStore& store, std::vector<Notice>& notices);

} // namespace kmclist
