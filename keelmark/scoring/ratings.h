#pragma once

// The rating library: the ratings of boat classes under each rating system (PY, IRC, SCHRS ...),
// read from the comma-delimited files ("*.csv") of the ratings folder. Each line is one record:
//   scheme, class, rating, wind ratings
// A line is skipped when its scheme is blank or begins with ";" (a comment), or when its rating is
// not a number (so a heading line skips itself). A scheme "scr" is stored as "SCHRS".

#include <cstdint>
#include <string_view>

#include "platform/tables/table.h"

namespace km::scoring {

struct RatLibRecord {
    platform::tables::Text<100> CLASS;
    platform::tables::Text<10> SCHEME;
    platform::tables::Text<10> RATING;
    platform::tables::Text<100> WINDRATS;
};

// In the order read: files in name order, lines in file order; duplicates are kept.
extern platform::tables::Table<RatLibRecord> RATLIBQ;

// Reloads the library from the ratings folder: the option MyRatingsPath, or "Ratings" below the
// program folder when that is blank. A configured folder that does not exist is reported and gives
// 1, leaving the library as it was; otherwise 0. A file that cannot be read is reported and ends
// the loading (the files read before it stay). The log book tells what was loaded.
std::int32_t LoadRatings();

// Empties `list` and fills it with copies of library rows, in library order: with a rating system
// named, its rows (case ignored; `all` then does not count); with none, every row when `all`, else
// the rows of the rating systems that the series' scoring systems use. `lowerCase` lower-cases the
// copied class names.
void FillRatingClassList(platform::tables::Table<RatLibRecord>& list, bool all, bool lowerCase,
                         std::string_view ratingSystem);

} // namespace km::scoring
