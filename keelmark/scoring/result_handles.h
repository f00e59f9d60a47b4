#pragma once

// The competitor and race handles of every result, in RESQ's order, as the walk that prepares the
// results for scoring found them. Each group's run finds where its results lie from these instead
// of reading the handles from the records again: at thousands of competitors every record read is
// a miss of the cache, and this walk would be one more through all of them per group.
//
// The handles stand for the table only while it holds the same records in the same places: a
// scoring run adds, removes and moves none and never changes a result's handles, and `current()`
// checks with the table that no entry was added, removed or moved since.

#include <cstdint>
#include <vector>

#include "keelmark/series/tables.h"

namespace km::scoring {

class ResultHandles {
public:
    void clear()
    {
        handles_.clear();
        places_ = 0;
    }
    // The result at the next position of RESQ; the last once all are added.
    void add(const series::ResRecord& res)
    {
        handles_.push_back({res.COMHANDLE, res.RACHANDLE});
        places_ = series::RESQ.placesGeneration();
    }
    // RESQ holds the results taken, each at the position it was taken at.
    bool current() const
    {
        return static_cast<long>(handles_.size()) == series::RESQ.records() &&
               places_ == series::RESQ.placesGeneration();
    }
    // The handles of the result at RESQ position p (from 1).
    std::int32_t competitor(long p) const { return handles_[static_cast<std::size_t>(p - 1)].competitor; }
    std::int32_t race(long p) const { return handles_[static_cast<std::size_t>(p - 1)].race; }

private:
    struct Handles {
        std::int32_t competitor;
        std::int32_t race;
    };
    std::vector<Handles> handles_;
    unsigned long long places_ = 0;
};

} // namespace km::scoring
