#pragma once

// The compare of a document's bytes with its reviewed golden file, shared by every test and tool
// that checks one. After a reviewed change, KM_UPDATE_GOLDEN=1 in the environment writes each golden
// file anew from the bytes the run made.

#include <string>

namespace km::test {

struct GoldenCompare {
    enum class Outcome { Same, Differs, Unreadable, Unwritable };
    Outcome outcome = Outcome::Same;
    // What went wrong, for the test's or the tool's report: the first line that differs with both
    // versions of it, or the file that could not be read or written. Blank when the bytes are the
    // same.
    std::string report;
    bool same() const { return outcome == Outcome::Same; }
};

// Whether a file is a series file, by the program's own check: a golden file is never written over
// one.
using SeriesFileCheck = bool (*)(const std::string& path);

// Compares `bytes` with the golden file at `path` (written first from `bytes` under
// KM_UPDATE_GOLDEN=1, its folder made when missing). A series file (by `isSeries`, when given) is
// never written: the outcome is Unwritable, and the report says why.
GoldenCompare CompareWithGolden(const std::string& bytes, const std::string& path, SeriesFileCheck isSeries = nullptr);

} // namespace km::test
