#pragma once

// The one series that every scoring, load and save benchmark works on: N competitors sailing 40
// races, each race a random order of finish drawn from a fixed seed, scored low point. The variant
// with codes gives about 3% DNF, 2% DNC and 1% DSQ and counts all races but one (one discard); the
// plain series has no discard. The same shape always gives the same series (its handles aside,
// which come from the process's counter), so runs compare.

#include <cstdint>
#include <string>

namespace km::bench {

struct SeriesShape {
    int competitors = 500;
    int races = 40;
    bool codes = false;
    std::uint64_t seed = 20260701;
};

// The shapes the benchmarks measure: 100, 500 and 2,000 boats, and 500 boats with codes.
inline constexpr SeriesShape kShape100{100};
inline constexpr SeriesShape kShape500{500};
inline constexpr SeriesShape kShape2000{2000};
inline constexpr SeriesShape kShape500Codes{500, 40, true};

// "500x40" or "500x40-codes": the shape's name in file names and reports.
std::string ShapeName(const SeriesShape& shape);
// Parses a name ShapeName gives, of any number of competitors and of 0 to 250 races ("4x40-codes"
// is the small series of many races that the page tests publish, "0x0" the empty series: no
// competitors, no races); false for any other text.
bool ParseShapeName(const std::string& name, SeriesShape& shape);
// The results of the shape: competitors x races.
long ResultCount(const SeriesShape& shape);

// Connects the program's modules without windows and with settings in a folder of their own, once
// per process; the one-time load notices are marked as seen.
void ConnectQuietly();
// Empties every table of the open series, its log included (scoring logs its times there and a
// save would write them), so that each benchmark sees only its own series.
void ClearSeries();
// Replaces the open series by the generated one.
void GenerateSeries(const SeriesShape& shape);
// The generated series saved as a series file, written once per process and shape.
const std::string& SeriesFile(const SeriesShape& shape);
// The folder that holds the benchmarks' files.
const std::string& BenchFolder();

} // namespace km::bench
