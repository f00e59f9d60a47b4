#pragma once

// What the walk that prepares the results for scoring found of each result, in RESQ's order, held
// as columns of numbers by result position: its competitor and race handles, its facts
// (result_rows.h), and its points, race position and discard mark as the record holds them. Each
// group's run finds where its results lie from the handles and makes its rows from the facts,
// instead of reading the records again: at thousands of competitors every record read is a miss of
// the cache, and each would be one more walk through all of them.
//
// The columns outlive the run. The handles stand for the table while it holds the same records in
// the same places (`current()`); the facts while no result has been rewritten since, other than by
// the writes made through the columns (`factsCurrent()`). A warm scoring of a series that nothing
// has changed since the last one therefore reads no record at all: the walk is left out where it
// would change nothing, and the write-back compares numbers and writes only the fields whose texts
// differ.
//
// Clearing a result's points, position and discard mark is put off: the walk marks them stale, the
// run reads them as cleared (`ReadWithStaleCleared`), each group's write-back writes what the run
// gave or the cleared field, and `resolveStale()` clears whatever no run wrote, so that every
// result ends as if it had been cleared before the run and written after it, a run stopped part-way
// included. A points text kept here is the number with its exact text where that is not the
// number's own digits ("3.50", "13.0"), so that the write-back knows a text given by a file or a
// user from the one it would write.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/result_rows.h"
#include "keelmark/series/tables.h"

namespace km::scoring {

class PreparedResults {
public:
    // Forgets every column.
    void clear();
    // The result at the next position of RESQ, once the walk is through with it; `quiet` when a
    // walk over it again would write nothing to it. The walk has left its points, position and
    // discard mark to the write-back: they are noted stale.
    void add(const series::ResRecord& res, bool quiet);
    // Call once the walk has ended.
    void finish();
    // A walk left out because every result is quiet and the columns still stand for RESQ: their
    // points, positions and discard marks become stale, as the walk would have made them.
    bool skipWalk();

    // RESQ holds the results taken, each at the position it was taken at.
    bool current() const
    {
        return static_cast<long>(handles_.size()) == series::RESQ.records() &&
               places_ == series::RESQ.placesGeneration();
    }
    // No result has been changed since the walk ended either, but through the columns.
    bool factsCurrent() const { return current() && finished_ && generation_ == series::RESQ.generation(); }

    // The handles of the result at RESQ position p (from 1).
    std::int32_t competitor(long p) const { return handles_[static_cast<std::size_t>(p - 1)].competitor; }
    std::int32_t race(long p) const { return handles_[static_cast<std::size_t>(p - 1)].race; }
    // The facts of the result at RESQ position p; its code is a view of a text kept here.
    ResultFacts facts(long p) const;
    // The facts of `res`, the result at RESQ position p, with a stale points text and discard mark
    // read as cleared.
    ResultFacts readWithStaleCleared(long p, const series::ResRecord& res) const;
    // Whether the points of the result at p are stale (read as blank).
    bool pointsStale(long p) const { return stale(p, kPointsStale); }
    // A write of the record's points outside the columns (the run restored them itself): they are
    // no longer stale, and the columns no longer know the record.
    void pointsWrittenElsewhere(long p);

    // Writes the result at p as the run leaves it: its points (those the run gave, or else the
    // record's kept, or cleared when stale), its position (likewise) and its discard mark (set, or
    // else kept or cleared when stale). A field whose text is already the one to write is not
    // written: the texts are formatted only for the fields written.
    struct Written {
        bool points = false;         // the run gave points:
        double pointsValue = 0;      //   their number,
        std::string_view pointsText; //   their text, or empty for the digits of a whole number
        bool position = false;       // the run gave a position:
        std::int32_t positionValue = 0;
        bool discard = false;
    };
    void write(long p, const Written& w);
    // Clears the stale points, positions and discard marks no write-back wrote.
    void resolveStale();

private:
    enum : std::uint8_t {
        kPointsStale = 1,
        kPositionStale = 2,
        kDiscardStale = 4,
        kStale = 7,
        kQuiet = 8,
    };
    enum : std::uint8_t { kBlank = 0, kDigits = 1, kText = 2, kUnknown = 3 };
    struct Handles {
        std::int32_t competitor;
        std::int32_t race;
    };
    struct Facts {
        std::int32_t kind;
        std::int32_t recorded;
        std::uint32_t code; // 1 + its place in codes_; 0: none
        std::uint16_t facts;
    };
    // What the record holds of the fields a run writes.
    struct Scores {
        double points = 0;         // the number the text reads as
        std::uint32_t text = 0;    // kText: 1 + the exact text's place in texts_
        std::int32_t position = 0; // kDigits: the number its digits give
        std::uint8_t pointsForm = kBlank;
        std::uint8_t positionForm = kBlank;
        std::int32_t discard = 0;
        std::uint8_t state = 0;
    };
    std::uint32_t codeOf(std::string_view text);
    bool stale(long p, std::uint8_t bit) const
    {
        const auto k = static_cast<std::size_t>(p - 1);
        return k < scores_.size() && (scores_[k].state & bit) != 0;
    }
    void notePoints(Scores& s, std::string_view text);
    void notePosition(Scores& s, std::string_view text);

    std::vector<Handles> handles_;
    std::vector<Facts> facts_;
    std::vector<Scores> scores_;
    std::vector<std::string> codes_;
    std::vector<std::string> texts_;
    unsigned long long places_ = 0;
    unsigned long long generation_ = 0;
    bool finished_ = false;
    bool allQuiet_ = false;
    bool anyStale_ = false;
};

} // namespace km::scoring
