#pragma once

// The floors that the benchmarks report their times against, each measured in the same run as the
// work it bounds: what the machine needs at least for the same amount of sorting, reading or
// writing, so that a ratio says how far the program stands from it on any machine.

#include <ctime>

#include <chrono>
#include <string>
#include <vector>

#include "bench/series_generator.h"

namespace km::bench {

// Seconds that `work` took on the clock.
template <class F> double Seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of processor time that `work` took in this thread: what the machine spent on it, which
// other processes sharing the cores do not inflate as they do the clock. Work that waits for
// nothing (scoring, sorting, reading a file that is in memory) is measured so; work that waits for
// the disk (a save's sync) is measured on the clock.
template <class F> double CpuSeconds(F&& work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// Processor seconds to std::sort as many keys as scoring sorts: every race's results (competitors keys per
// race) and then the series totals (competitors keys). The median of a few runs.
double SortFloorSeconds(const SeriesShape& shape);
// Processor seconds to read the file line by line with the program's line reader (the best of a few).
double LineReadSeconds(const std::string& file);
// Seconds to write the file's bytes to a new file and sync it (the best of a few).
double WriteFloorSeconds(const std::string& file);
// The median of a few values (at least one).
double Median(std::vector<double> values);

} // namespace km::bench
