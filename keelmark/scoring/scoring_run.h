#pragma once

// The state of one scoring run (one group of competitors scored by RescoreSeries) and the small
// helpers that its 24 steps share. Every step is a function of the run: it reads and writes the run
// and the series tables, and returns false to let the run go on or true to stop it.
//
// Steps visit the group's competitors (`competitors`, ascending handles) and the races in RACQ's
// order at rest (handle order). So that a step does not search RESQ for every competitor and race,
// the run keeps, for each competitor of the list and each race, the position of its result in RESQ;
// scoring never adds or removes results while a run lasts, only rewrites them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/points_sheet.h"
#include "keelmark/scoring/prepared_results.h"
#include "keelmark/scoring/result_rows.h"
#include "keelmark/scoring/run_cells.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"

namespace km::scoring {

// One competitor's start in one sailed race (the start cache of step 4). A row per result: it holds
// numbers only, so that the cache of a big series is small and quick to clear; the start's texts are
// kept once per start (StartTexts).
struct StartCacheRow {
    double WEIGHT = 1;
    std::int32_t STARTNUM = 0; // position of its start in the race's start list (from 1)
    std::int32_t ALWAYSDISCARD = 0;
    std::int32_t NOTDISCARDABLE = 0;
    std::int32_t STARTSIZE = 0; // competitors of the group in that start
    std::uint32_t texts = 0;    // the start's texts (ScoringRun::startTexts); 0: none
    bool present = false;       // the competitor is in a start of the race
};

// The texts of one start of one race, as the start cache gives them.
struct StartTexts {
    std::string DISTANCE;
    std::string WINDSTRENGTH;
};

// One row of the timing table.
struct TimingRow {
    std::int32_t STRT = 0;
    std::int32_t FINS = 0;
    std::int32_t ELAPSED = 0;
    std::string NAME;
};

// The races a group has sailed and what its series score counts of them (step 3).
struct RaceCountsOfGroup {
    std::int32_t racesSailed = 0;
    std::int32_t discards = 0;
    std::int32_t racesToCount = 0;
    std::int32_t racesToQualify = 0;
    std::int32_t finalsDiscardMin = 0;
    std::int32_t finalsDiscards = 0;
};

struct ScoringRun {
    // The scoring system that scores the group: the fleet system chosen for it, or the top-level one.
    explicit ScoringRun(const series::ScrRecord& scoringSystem) : system(scoringSystem) {}

    const series::ScrRecord& system;
    std::string groupValue;
    std::string groupField;
    std::int32_t result = 0;
    // What the preparation walk found of the results, and the points, positions and discard marks
    // it left for the write-back (nullptr: the records hold all, read them).
    PreparedResults* prepared = nullptr;

    std::vector<std::int32_t> competitors; // step 1, ascending handles

    std::int32_t finalsSailedInSeries = 0; // step 3 (with finals only)
    std::int32_t sailedInSeries = 0;
    RaceCountsOfGroup counts;

    std::int32_t mostAtStartArea = 0; // step 10
    std::int32_t largestStart = 0;    // step 4
    std::int32_t medalRace = 0;       // step 4: handle of the sailed medal race, 0 none
    std::int32_t ties = 0;            // step 23

    std::int32_t highPoint = 0;
    std::string ratingSystem;

    // Per race (RACQ position - 1): the race's largest start (-1: no entry, the race was not sailed
    // when step 4 ran) and the kind of its results found by step 9.
    std::vector<std::int32_t> maxStart;
    std::vector<std::int32_t> raceKind;

    std::vector<TimingRow> timing;

    // The results' points as numbers from step 5 on; written into the results when the run ends.
    PointsSheet points;
    // What the steps read of each result from step 5 on (result_rows.h).
    ResultRows rows;

    // ---- Positions ------------------------------------------------------------------------------

    // Builds the result and competitor positions for the competitor list and the races as they are,
    // from the handles in `prepared` when they still stand for RESQ.
    void indexResults();
    long races() const { return static_cast<long>(raceCount_); }
    // The cells of the working set (rows, points, starts, times), laid out race by race.
    const RunCells& cells() const { return cells_; }
    long size() const { return static_cast<long>(competitors.size()); }
    // Position in COMQ of competitor i of the list (0-based); 0 when it has gone.
    long comPos(long i) const { return comPos_[static_cast<std::size_t>(i)]; }
    // Position in RESQ of competitor i's result in race r (RACQ position, from 1); 0 when missing.
    long resPos(long i, long r) const
    {
        if (i < 0 || r < 1 || static_cast<std::size_t>(r) > raceCount_ ||
            static_cast<std::size_t>(i) >= competitors.size()) {
            return 0;
        }
        return resPos_[static_cast<std::size_t>(i) * raceCount_ + static_cast<std::size_t>(r - 1)];
    }
    // The result, read without touching RESQ's current record (an empty result when it is missing).
    const series::ResRecord& resultOf(long i, long r) const
    {
        const long pos = resPos(i, r);
        return pos == 0 ? noResult() : series::RESQ.at(pos);
    }
    // Loads the result into RESQ.rec; false when it is missing (RESQ.rec then holds an empty result).
    bool getResult(long i, long r) const;
    // Calls `change(result)` on the result in place (RESQ.rec is not touched); false when missing.
    template <class F> bool changeResult(long i, long r, F&& change) const
    {
        const long pos = resPos(i, r);
        return pos != 0 && series::RESQ.change(pos, change);
    }
    // Reads every result of the run once, into the rows and the points sheet.
    void readResults();
    // Reads competitor i's result in race r anew, after a step rewrote it.
    void readResultAgain(long i, long r);
    // The facts of the result at RESQ position `pos` as the run sees them: its points and discard
    // mark read as cleared while the preparation left them for the write-back.
    ResultFacts factsAt(long pos) const;
    // Whether the points the record of competitor i's result in race r holds stand (not left for
    // the write-back to clear).
    bool pointsStand(long i, long r) const;
    // The row of competitor i's result in race r (an empty row when it is missing).
    const ResultRow& row(long i, long r) const { return rows.at(cells_.of(i, r)); }
    // The start cache row of competitor i in race r.
    StartCacheRow& start(long i, long r) { return startCache_[cells_.of(i, r)]; }
    const StartCacheRow& start(long i, long r) const { return startCache_[cells_.of(i, r)]; }
    void resetStartCache();
    // Keeps the texts of a start for the rows that name it (StartCacheRow::texts).
    std::uint32_t keepStartTexts(std::string_view distance, std::string_view windStrength);
    // The texts of competitor i's start in race r (empty texts when it is in none).
    const StartTexts& startTexts(long i, long r) const;

    // Seconds that step 11 worked out for competitor i in race r, so that steps 12 and 13 need not
    // read the texts again; negative when step 11 left none.
    double elapsedSeconds(long i, long r) const { return timeAt(elapsed_, i, r); }
    double correctedSeconds(long i, long r) const { return timeAt(corrected_, i, r); }
    void setTimes(long i, long r, double elapsed, double corrected);

    // The order in which step 13 ranked the results of race r (competitor indices, every competitor
    // once), which step 20 tries before sorting: the points mostly keep it, and checking an order
    // takes one look at each result where sorting takes many. Empty when none was kept.
    void keepRaceOrder(long r, std::vector<std::int32_t> order);
    const std::vector<std::int32_t>& raceOrder(long r) const;

private:
    static const series::ResRecord& noResult();
    double timeAt(const std::vector<double>& times, long i, long r) const
    {
        const std::size_t k = cells_.of(i, r);
        return k < times.size() ? times[k] : -1;
    }
    std::vector<double> elapsed_;
    std::vector<double> corrected_;
    std::size_t raceCount_ = 0;
    RunCells cells_;
    std::vector<long> comPos_;
    std::vector<long> resPos_; // [i * races + (r - 1)]
    std::vector<StartCacheRow> startCache_;
    std::vector<StartTexts> startTexts_;                // [0]: the empty texts of no start
    std::vector<std::vector<std::int32_t>> raceOrders_; // [r - 1]
};

// ---- Shared helpers ---------------------------------------------------------------------------

// Finds a value kept for each race handle (a race's RACQ position, its rank order, ...). A
// competitor's results lie in race handle order, so the handle looked for is mostly the one after
// the last found: that one is tried first, before a binary search.
class RaceHandleIndex {
public:
    void add(std::int32_t handle, std::size_t value) { entries_.push_back({handle, value}); }
    // Call once every race is added. A handle added twice keeps the value added last.
    void sort()
    {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.handle < b.handle; });
        std::size_t kept = 0;
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            if (k + 1 < entries_.size() && entries_[k + 1].handle == entries_[k].handle) {
                continue;
            }
            entries_[kept++] = entries_[k];
        }
        entries_.resize(kept);
    }
    // The value of the race; false when no race has the handle.
    bool find(std::int32_t handle, std::size_t& value)
    {
        std::size_t k = next_;
        if (k >= entries_.size() || entries_[k].handle != handle) {
            const auto at = std::lower_bound(entries_.begin(), entries_.end(), handle,
                                             [](const Entry& e, std::int32_t h) { return e.handle < h; });
            if (at == entries_.end() || at->handle != handle) {
                return false;
            }
            k = static_cast<std::size_t>(at - entries_.begin());
        }
        value = entries_[k].value;
        next_ = k + 1;
        return true;
    }

private:
    struct Entry {
        std::int32_t handle;
        std::size_t value;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

// "Yes" in any case, surrounding blanks ignored; anything else (blank included) is no, silently.
bool IsYesText(std::string_view text);
// The whole number of a text as the scoring settings hold them ("3", " 2 "); 0 when not a number.
std::int32_t WholeOf(std::string_view text);
// The number of a points or rating text: its value; blank or not a number gives 0.
using series::NumberOf;
// The trimmed, lower-cased text.
std::string LowerTrim(std::string_view text);

// A race is open for rescoring: sailed, and not a qualifying race kept as it was once finals are
// under way with FINALSSTICKYQ set.
bool RaceOpenForRescoring(const ScoringRun& run, long racePos);
// For each RACQ position (index 0 unused): 1 when the race is open for rescoring, or sailed.
std::vector<char> RacesOpenForRescoring(const ScoringRun& run);
std::vector<char> SailedRaces(const ScoringRun& run);
// 1 when the race at this RACQ position is a finals race of the run's system.
bool IsFinalsRace(const ScoringRun& run, long racePos);

// StopScoring: the run's result becomes 1; returns true.
bool StopScoring(ScoringRun& run);

} // namespace km::scoring
