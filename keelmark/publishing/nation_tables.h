#pragma once

// The nation tables of a multi-class championship, built from the competitors of each class's own
// series file: the standings (each nation's best place in every class, ordered like a medal table),
// the placings (for each nation and place 1 to 10 the classes where it took that place), the
// results (every competitor grouped by nation) and the leaderboard (the first ten of every class
// side by side). Nation codes that differ only in letter case or surrounding blanks are one nation,
// shown in capitals. Every name, code, caption and sail number is escaped in the page.

#include <string>
#include <vector>

#include "keelmark/publishing/class_series_slots.h"

namespace km::publishing {

struct PublishRun;

enum class NationTable { Standings = 1, Placings = 2, Results = 3, Leaderboard = 4 };

// When the page was made: "d/mm/yy" and "hh:mm".
struct PageStamp {
    std::string date;
    std::string time;
};
PageStamp StampNow();

// One nation's line of the standings, for the page and for tests.
struct NationStanding {
    std::string nation;
    int firsts = 0;
    int seconds = 0;
    int thirds = 0;
    long total = 0;
};
// The nations in standings order (most wins, then seconds, then thirds, then the lowest total).
std::vector<NationStanding> NationStandings(const std::vector<ClassSeries>& classes);

// Appends the chosen table to the run's page.
void AppendNationTable(PublishRun& run, NationTable table, const std::vector<ClassSeries>& classes,
                       const PageStamp& stamp);

} // namespace km::publishing
