#pragma once

// Where a run keeps what it knows of each result: one cell per competitor of its list and race, laid
// out race by race. Most steps score a race at a time, walking its competitors; with the cells of
// a race side by side, such a walk reads memory one cell after another instead of a whole
// competitor's races apart, which at thousands of competitors misses the cache at every result.

#include <cstddef>

namespace km::scoring {

class RunCells {
public:
    RunCells() = default;
    RunCells(std::size_t competitors, std::size_t races) : competitors_(competitors), races_(races) {}

    std::size_t count() const { return competitors_ * races_; }
    // The cell of competitor i (0-based) in race r (RACQ position, from 1); count() when either lies
    // outside the run, so that a lookup bounded by count() finds nothing.
    std::size_t of(long i, long r) const
    {
        if (i < 0 || r < 1 || static_cast<std::size_t>(i) >= competitors_ || static_cast<std::size_t>(r) > races_) {
            return count();
        }
        return static_cast<std::size_t>(r - 1) * competitors_ + static_cast<std::size_t>(i);
    }

private:
    std::size_t competitors_ = 0;
    std::size_t races_ = 0;
};

} // namespace km::scoring
