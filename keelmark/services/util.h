#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/services/slot.h"
#include "keelmark/services/uq.h"

namespace km::services {

// ---- Race lists

// A race as a race list sees it: its rank (1 = first race) and its handle.
struct RaceRank {
    std::int32_t RANK = 0;
    std::int32_t HANDLE = 0;
};

// The two ways the program reads a race list.
enum class RaceListRule {
    // The common windows: an item is a race number of digits only, 0 naming no race; a range "a-b"
    // takes each bound as a whole number (what is no number counts as 0) and runs either way. Every
    // number named is kept, repeats too. The numbers are checked once all are read, lowest first;
    // after a missing race the list holds every number read.
    Windows,
    // The scoring run: spaces count for nothing and empty items are skipped; an item, and each bound
    // of a range, must read as a number (IsNumberText) and is taken whole by `wholeNumber`; a range
    // from a higher to a lower number names nothing. Each race is checked as it is read and listed
    // once; after a problem the list holds the races read before it.
    Scoring,
};

struct RaceListOptions {
    RaceListRule rule = RaceListRule::Windows;
    // Scoring: the whole number a number text stands for (the series' own rule).
    std::int32_t (*wholeNumber)(std::string_view text) = nullptr;
    // Where the problem is told; MyMessage when not set.
    std::function<void(const std::string&)> report;
};

// Reads a race list ("*" every race, or race numbers and ranges "1-3,5" separated by commas)
// against `races`: `picked` gets the races it names in rank order. A range reaches at most one past
// the highest race, so "1-2000000000" costs no more than the races that exist. Returns false after
// telling the first problem: an item that is no number, or a race that does not exist.
bool ReadRaceList(std::string_view raceList, const std::vector<RaceRank>& races, const RaceListOptions& options,
                  std::vector<RaceRank>& picked);

// The common windows' race list, read by the Windows rule against the open series' races: one entry
// per race, STR the race number as ten digits with leading zeros, INT the race's handle (0 for race
// 0). Returns 1, or 0 after showing what is wrong.
int ParseRaceList(const std::string& raceList, UQ& list);

// Where ParseRaceList reads the races: the race table lies above this library, so the program's
// wiring connects it once.
extern Slot<std::vector<RaceRank>()> OpenSeriesRaceList;

} // namespace km::services
