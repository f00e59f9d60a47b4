#pragma once

// The import step of "Import series": every line a new competitor, its fields and its result in
// each race column.

#include <string>
#include <vector>

#include "keelmark/exchange/csv_column_map.h"
#include "keelmark/exchange/csv_reader.h"

namespace km::exchange {

// What the race columns hold.
inline constexpr int kPlaces = 1;       // places or codes
inline constexpr int kElapsedTimes = 2; // elapsed times (seconds, times, "time|laps") or codes

// The highest race number among the map's race columns ("R<n>"); 0 when there is none.
long HighestRaceColumn(const CsvColumnMap& map);

// The first line with an elapsed time that would be stored but cannot be read, told as
// "Error: Line <n>: " and the time's message; empty when every line can be imported.
std::string UnreadableSeriesLine(const std::vector<CsvLine>& lines, const CsvColumnMap& map, int mode);

// Adds the competitors of the lines, the races up to the highest race column (at most 250) and
// shows the imported field columns; with deleteSeries the competitors, races and results go first.
// Sets the series-changed flag.
void ImportSeriesLines(const std::vector<CsvLine>& lines, const CsvColumnMap& map, int mode, bool deleteSeries);

} // namespace km::exchange
