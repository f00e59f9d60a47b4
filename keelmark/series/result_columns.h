#pragma once

// What a walk over RESQ took of each result, held as columns of numbers by result position: its
// competitor and race handles, what the scoring read of its texts (its kind, recorded place, code
// and the facts the scoring's checks need), and its points, race position and discard mark as the
// record holds them. The scoring finds where a group's results lie from the handles and makes its
// rows from the rest, instead of reading the records again; the grid and the live filter show the
// points, positions, discard marks and codes from here. At thousands of competitors every record
// read is a miss of the cache, and each would be one more walk through all of them.
//
// The columns outlive the scoring run that took them. The handles stand for the table while it
// holds the same records in the same places (`current()`); the rest while no result has been
// rewritten since, other than by the writes made through the columns (`factsCurrent()`). A warm
// scoring of a series that nothing has changed since the last one therefore reads no record at
// all: the walk is left out where it would change nothing, and the write-back compares numbers and
// writes only the fields whose texts differ. A reader showing the results reads a result here only
// while the columns show what the records hold (`shownCurrent()`) and know the field (`shown()`),
// and the record otherwise.
//
// Clearing a result's points, position and discard mark is put off: the walk marks them stale, a
// scoring reads them as cleared, each group's write-back writes what the run gave or the cleared
// field, and `resolveStale()` clears whatever no run wrote, so that every result ends as if it had
// been cleared before the run and written after it, a run stopped part-way included. A points text
// kept here is the number with its exact text where that is not the number's own digits ("3.50",
// "13.0"), so that the write-back knows a text given by a file or a user from the one it would
// write, and a reader shows that very text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series/tables.h"

namespace km::series {

class ResultColumns {
public:
    ResultColumns() = default;
    ResultColumns(const ResultColumns&) = delete;
    ResultColumns& operator=(const ResultColumns&) = delete;
    ~ResultColumns();

    // Forgets every column.
    void clear();
    // The result at the next position of RESQ, once the walk is through with it, with the facts of
    // its texts (ReadResultFacts); `quiet` when a walk over it again would write nothing to it. The
    // walk has left its points, position and discard mark to the write-back: they are noted stale.
    void add(const ResRecord& res, bool quiet);
    // Call once the walk has ended.
    void finish();
    // A walk left out because every result is quiet and the columns still stand for RESQ: their
    // points, positions and discard marks become stale, as the walk would have made them.
    bool skipWalk();

    // ---- Filled by a load
    //
    // A load that empties RESQ and reads the file's results in the order RESQ keeps them takes each
    // result once it has read the whole of it, while its record is still in the cache, as a walk
    // would take it; its quiet bit says whether a walk would leave it as it is (QuietResult, and
    // not emptied by tidying). Whatever the load cannot know so (a result with a rating, which the
    // walk carries through its competitor's results; results read out of order, or one read again
    // after another) gives the columns up: the first scoring walks as always. Changes after the
    // load (its repairs included) give RESQ a new generation, and the columns no longer stand.

    // A load into an emptied RESQ begins; about `expected` results are coming.
    void startLoad(std::size_t expected);
    // The load has read the results up to RESQ position `last` whole, in RESQ's order; `inOrder`
    // false when it did not (the columns are given up).
    void loadedUpTo(long last, bool inOrder);
    // The load has read the last result: the columns stand for RESQ as the load leaves it.
    void finishLoad();
    // Gives up the columns of a load (its results are not known as a walk would take them).
    void giveUpLoad();
    // Takes the columns a load filled, when they still stand for RESQ; `loaded` is left empty.
    bool adopt(ResultColumns& loaded);
    // The positions of the results a load took that a walk would still change (not quiet), while
    // the columns are those of the load; a walk over them alone, each taken again (`takeAgain`),
    // leaves the columns a walk over all of them would leave.
    const std::vector<long>& notQuietLoaded() const { return notQuiet_; }
    // The result at p, walked over again, as add() takes it.
    void takeAgain(long p, const ResRecord& res, bool quiet);

    // RESQ holds the results taken, each at the position it was taken at.
    bool current() const
    {
        return static_cast<long>(handles_.size()) == RESQ.records() && places_ == RESQ.placesGeneration();
    }
    // No result has been changed since the walk ended either, but through the columns.
    bool factsCurrent() const { return current() && finished_ && generation_ == RESQ.generation(); }
    // What `shown()` gives is what the records hold: the facts are current, or every result has
    // been written through the columns (its kind and code taken again) after the last change made
    // to any result otherwise, as when a scoring's steps rewrote results before its write-back.
    bool shownCurrent() const
    {
        return factsCurrent() || (current() && rewrittenCount_ == handles_.size() && rewrittenAt_ == RESQ.generation());
    }

    // The handles of the result at RESQ position p (from 1).
    std::int32_t competitor(long p) const { return handles_[static_cast<std::size_t>(p - 1)].competitor; }
    std::int32_t race(long p) const { return handles_[static_cast<std::size_t>(p - 1)].race; }
    // What the walk took of the result at p: its kind, recorded place, code (a text kept here) and
    // the scoring's facts.
    std::int32_t kind(long p) const { return facts_[static_cast<std::size_t>(p - 1)].kind; }
    std::int32_t recorded(long p) const { return facts_[static_cast<std::size_t>(p - 1)].recorded; }
    std::string_view code(long p) const
    {
        const std::uint32_t c = facts_[static_cast<std::size_t>(p - 1)].code;
        return c == 0 ? std::string_view() : std::string_view(codes_[c - 1]);
    }
    std::uint16_t takenFacts(long p) const { return facts_[static_cast<std::size_t>(p - 1)].facts; }
    // Its points as a number and its discard mark, a stale one read as cleared.
    double points(long p) const { return pointsStale(p) ? 0.0 : scores_[static_cast<std::size_t>(p - 1)].points; }
    bool discarded(long p) const { return !discardStale(p) && scores_[static_cast<std::size_t>(p - 1)].discard != 0; }
    // Whether the points or the discard mark of the result at p are stale (read as cleared).
    bool pointsStale(long p) const { return stale(p, kPointsStale); }
    bool discardStale(long p) const { return stale(p, kDiscardStale); }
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
    void write(long p, const Written& w)
    {
        // A warm scoring of an unchanged series mostly gives a result the whole points and position
        // it holds, and the discard mark it has: nothing is written, only the stale marks settled.
        const auto k = static_cast<std::size_t>(p - 1);
        if (k < scores_.size() && holdsAlready(scores_[k], w) && factsCurrent()) {
            scores_[k].state &= static_cast<std::uint8_t>(~kStale);
            return;
        }
        writeChanged(p, w);
    }
    // Clears the stale points, positions and discard marks no write-back wrote.
    void resolveStale();

    // ---- Showing the results

    // What a reader shows of the result at p, read from the columns, its texts exactly those the
    // record holds; `known` false where the columns do not know one of them (read the record).
    struct Shown {
        bool known = false;
        std::int32_t kind = 0;
        std::string_view code;     // CODE
        std::string_view points;   // POINTS
        std::string_view position; // POSITION
        bool discard = false;      // DISCARD != 0
    };
    // Valid while the columns are shownCurrent() and until the next call with the same `digits`,
    // which hold the digits of whole points and of the position.
    using Digits = std::array<char, 32>;
    Shown shown(long p, Digits& digits) const;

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
        std::int32_t discard = 0;
        std::uint8_t pointsForm = kBlank;
        std::uint8_t positionForm = kBlank;
        std::uint8_t state = 0;
    };
    std::uint32_t codeOf(std::string_view text);
    // The columns of the result at k (its handles already taken), its state bits `state`.
    void take(std::size_t k, const ResRecord& res, std::uint8_t state);
    // The result's handles and columns at the next position.
    void append(const ResRecord& res, std::uint8_t state);
    void release();
    bool stale(long p, std::uint8_t bit) const
    {
        const auto k = static_cast<std::size_t>(p - 1);
        return k < scores_.size() && (scores_[k].state & bit) != 0;
    }
    void notePoints(Scores& s, std::string_view text, double number);
    // The record holds the whole points, the position and the discard mark to write already (as
    // far as the columns know it).
    static bool holdsAlready(const Scores& s, const Written& w)
    {
        return w.points && w.pointsText.empty() && w.position && s.pointsForm == kDigits && s.points == w.pointsValue &&
               s.positionForm == kDigits && s.position == w.positionValue && s.discard == (w.discard ? 1 : 0);
    }
    void writeChanged(long p, const Written& w);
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
    bool loading_ = false;
    std::vector<long> notQuiet_; // of a load: the results not quiet
    // The writes made while the facts were not current: the run of rewrites (`rewrites_`) each
    // result was last written in, how many results the present run has written, and the
    // generation the last write left.
    std::vector<std::uint32_t> rewritten_;
    std::uint32_t rewrites_ = 0;
    std::size_t rewrittenCount_ = 0;
    unsigned long long rewrittenAt_ = 0;
};

// The columns the last walk over RESQ finished with (nullptr before any): those a reader showing the
// results asks, while they are shownCurrent().
const ResultColumns* ColumnsOfResults();
// The columns the last load filled, until a scoring adopts them.
ResultColumns& LoadedResultColumns();

} // namespace km::series
