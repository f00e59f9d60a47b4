#pragma once

// The Nations Trophy of a multi-class championship: the class series files are read into one
// combined series (races matched by their place), and in every counted race each nation's best few
// race scores across all classes earn trophy points (a score p, up to `worse`, earns worse - p + 1).
// The nation with the most trophy points wins; equal totals are parted by the points of the last
// counted race, then the race before it, and so on. Nation codes that differ only in letter case or
// surrounding blanks are one nation, shown in capitals.

#include <functional>
#include <string>
#include <vector>

#include "keelmark/publishing/class_series_slots.h"

namespace km::publishing {

struct PublishRun;

struct TrophyOptions {
    std::vector<SeriesSlot> slots; // the class series files (captions unused)
    std::string skip;              // race numbers left out, separated by commas
    long best = 4;                 // scores counted per nation and race
    long worse = 10;               // only race scores up to this count
    bool contested = false;        // also list every contributing score
};

struct TrophyNation {
    std::string nation;
    double points = 0;
    std::string tieKey;
    std::string position;           // the rank as an ordinal
    std::vector<double> racePoints; // per counted race, in race order
};

struct TrophyResult {
    long error = 0;                    // 0, or kNothingRead / kReadFailed
    std::vector<std::string> races;    // the counted races' labels
    std::vector<TrophyNation> nations; // in ranking order
};
inline constexpr long kNothingRead = 1;
inline constexpr long kReadFailed = 2;

// `progress` is told "Reading series n - <file>" before each slot and "" at the end. With
// `run`, the trophy table (and, when contested, the contributing scores) is appended to its page.
// The open series is put back whole before this returns.
TrophyResult NationsTrophy(const TrophyOptions& options, PublishRun* run,
                           const std::function<void(const std::string&)>& progress = {});

} // namespace km::publishing
