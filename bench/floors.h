#pragma once

// The floors that the benchmarks report their times against, each measured in the same run as the
// work it bounds: what the machine needs at least for the same amount of sorting, reading or
// writing, so that a ratio says how far the program stands from it on any machine.

#include <string>
#include <vector>

#include "bench/series_generator.h"

namespace km::bench {

// Seconds to std::sort as many keys as scoring sorts: every race's results (competitors keys per
// race) and then the series totals (competitors keys). The median of a few runs.
double SortFloorSeconds(const SeriesShape& shape);
// Seconds to read the file line by line with the program's line reader (the best of a few).
double LineReadSeconds(const std::string& file);
// Seconds to write the file's bytes to a new file and sync it (the best of a few).
double WriteFloorSeconds(const std::string& file);
// The median of a few values (at least one).
double Median(std::vector<double> values);

} // namespace km::bench
