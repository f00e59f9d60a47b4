#pragma once

// The series-file slots of the nations wizards: each slot names the series file of one class, a
// caption for the class (the nation tables only) and whether it is left out. They read the files
// with the open series set aside and put it back whole afterwards.

#include <cstddef>
#include <string>
#include <vector>

#include "keelmark/series/tables.h"

namespace km::publishing {

struct SeriesSlot {
    std::string file;
    std::string caption;
    bool ignored = false;
};

// The slots kept in a settings section: f1.., c1.. (when `captions`) and if1...
std::vector<SeriesSlot> LoadSlots(const std::string& section, std::size_t count, bool captions);
void StoreSlots(const std::string& section, const std::vector<SeriesSlot>& slots, bool captions);

// The slots, not ignored, whose file is named but does not exist, as "These files do not exist: "
// and their numbers separated by commas; empty when every such file exists.
std::string MissingFilesText(const std::vector<SeriesSlot>& slots);

// The file of a slot as the wizards show it while reading: ".blw" added when it has no extension.
std::string SlotFileName(const std::string& file);

// One class read: its caption and its competitors as the file holds them.
struct ClassSeries {
    std::string caption;
    km::series::Table<km::series::ComRecord> competitors;
};

// Reads every slot that is not ignored, each on its own into the emptied series tables, and gives
// its caption and competitors; a slot without a file, or whose file cannot be read, gives its caption
// with no competitors. The open series is put back whole before this returns.
std::vector<ClassSeries> ReadClassSeries(const std::vector<SeriesSlot>& slots);

} // namespace km::publishing
