#pragma once

// What the walk that prepares the results for scoring found of each result, in RESQ's order: its
// competitor and race handles and its facts (result_rows.h). Each group's run finds where its
// results lie from the handles, and the first group makes its rows from the facts, instead of
// reading the records again: at thousands of competitors every record read is a miss of the
// cache, and each would be one more walk through all of them.
//
// The handles stand for the table while it holds the same records in the same places: a scoring
// run adds, removes and moves none and never changes a result's handles, and `current()` checks
// with the table that no entry was added, removed or moved since. The facts stand for it only while
// no result has been rewritten since the walk ended (`factsCurrent()`).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/result_rows.h"
#include "keelmark/series/tables.h"

namespace km::scoring {

class PreparedResults {
public:
    void clear();
    // The result at the next position of RESQ, once the walk is through with it.
    void add(const series::ResRecord& res);
    // Call once the walk has ended.
    void finish();

    // RESQ holds the results taken, each at the position it was taken at.
    bool current() const
    {
        return static_cast<long>(handles_.size()) == series::RESQ.records() &&
               places_ == series::RESQ.placesGeneration();
    }
    // No result has been changed since the walk ended either.
    bool factsCurrent() const { return current() && finished_ && generation_ == series::RESQ.generation(); }

    // The handles of the result at RESQ position p (from 1).
    std::int32_t competitor(long p) const { return handles_[static_cast<std::size_t>(p - 1)].competitor; }
    std::int32_t race(long p) const { return handles_[static_cast<std::size_t>(p - 1)].race; }
    // The facts of the result at RESQ position p; its code is a view of a text kept here.
    ResultFacts facts(long p) const;

private:
    struct Handles {
        std::int32_t competitor;
        std::int32_t race;
    };
    struct Facts {
        std::int32_t kind;
        std::int32_t recorded;
        std::uint32_t code; // 1 + its place in codes_; 0: none
        std::uint16_t facts;
        double points;
    };
    std::uint32_t codeOf(std::string_view text);

    std::vector<Handles> handles_;
    std::vector<Facts> facts_;
    std::vector<std::string> codes_;
    unsigned long long places_ = 0;
    unsigned long long generation_ = 0;
    bool finished_ = false;
};

} // namespace km::scoring
