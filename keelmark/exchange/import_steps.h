#pragma once

// Small steps the imports share: finding races by their place in the series, showing a field
// column, building the competitor-field part of a map menu, and the end of an import that changed
// the series.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace km::exchange {

// The whole part of a number read from a file (towards zero), held within plus or minus a
// thousand million, so that no text can give a number the program cannot hold.
std::int32_t WholeNumberOf(double value);

// The handle of the first race of each rank, read once for a whole import.
std::unordered_map<std::int32_t, std::int32_t> RacesByRank();

// The field column `code` is shown on screen and when publishing, with `heading` as its heading.
void ShowFieldColumn(std::string_view code, std::string_view heading);

// Every competitor-field code of the column table in its list order, joined by "|" ("?????" for a
// blank code when `markBlank`).
std::string CompFieldMenu(bool markBlank);

// Whether the open series has a name (an import into no series builds a new one first).
bool SeriesHasFile();

// After an import that changed the series: the series-changed flag is set and excluded competitors
// are shown.
void SeriesImported();

} // namespace km::exchange
