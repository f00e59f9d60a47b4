#pragma once

// Measurements of the first call in a process: the benchmark starts the probe program
// (keelmark_bench_probe) once per measurement and reads what it reports. A first call pays for
// everything a warm benchmark loop hides: the first touch of the heap, lazily built tables and
// caches, the file's pages coming in.

#include <map>
#include <string>
#include <vector>

namespace km::bench {

// Runs the probe with these arguments and returns its "name=value" reports; empty when it failed.
std::map<std::string, double> RunProbe(const std::vector<std::string>& arguments);
// The median of one report over `runs` fresh probes (0 when every run failed).
double MedianOfProbes(const std::vector<std::string>& arguments, const std::string& report, int runs);

} // namespace km::bench
