/*
 * Maps each competitor and race of a scoring run to the position of its result in RESQ, and keeps
 * what the steps work out per result: start rows and texts, times and rank orders. indexResults
 * must come first, because it sizes the cells and fills the positions that readResults then
 * follows to load the rows and the points sheet. The index and the start cache are valid only for
 * the competitor list and races they were built from. The free functions at the end judge races by
 * the system's finals settings and mark a run as stopped.
 */
#include "keelmark/scoring/scoring_run.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "keelmark/series/comp_fields.h"
#include "keelmark/services/text.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
using km::series::COMQ;
using km::series::ComRecord;
using km::series::RACQ;
using km::series::RESQ;
using km::series::ResRecord;

void ScoringRun::indexResults()
{
    raceCount_ = static_cast<std::size_t>(RACQ.records());
    cells_ = RunCells(competitors.size(), raceCount_);
    comPos_.assign(competitors.size(), 0);
    // 0 stands for a missing result, since positions in RESQ count from 1; cells that the search
    // below does not fill keep it.
    resPos_.assign(competitors.size() * raceCount_, 0);
    RaceHandleIndex raceIndex;
    for (std::size_t r = 0; r < raceCount_; ++r) {
        raceIndex.add(RACQ.at(static_cast<long>(r) + 1).HANDLE, r);
    }
    raceIndex.sort();
    // The handles as the preparation walk took them, while they still stand for RESQ; otherwise as
    // the records hold them.
    const bool taken = prepared != nullptr && prepared->current();
    auto comAt = [&](long p) { return taken ? prepared->competitor(p) : RESQ.at(p).COMHANDLE; };
    auto raceAt = [&](long p) { return taken ? prepared->race(p) : RESQ.at(p).RACHANDLE; };
    // RESQ rests in (competitor, race) order, so a competitor's results lie together. The table
    // knows when it is in that order; only otherwise are the entries looked at.
    const bool ordered = [&] {
        if (RESQ.inOrderOf(km::series::ResByHandles)) {
            return true;
        }
        for (long p = 2; p <= RESQ.records(); ++p) {
            if (comAt(p - 1) != comAt(p) ? comAt(p - 1) > comAt(p) : raceAt(p - 1) > raceAt(p)) {
                return false;
            }
        }
        return true;
    }();
    // Serves only as a search key for the unordered case: the two handles are filled in and looked
    // up once per competitor and race.
    ResRecord res{};
    // The competitors are in ascending handles, as RESQ's blocks are: each block is looked for from
    // the end of the one before, mostly where it begins.
    long from = 1;
    for (std::size_t i = 0; i < competitors.size(); ++i) {
        comPos_[i] = km::series::CompetitorPosition(competitors[i]);
        if (!ordered) {
            res.COMHANDLE = competitors[i];
            for (std::size_t r = 0; r < raceCount_; ++r) {
                res.RACHANDLE = RACQ.at(static_cast<long>(r) + 1).HANDLE;
                resPos_[i * raceCount_ + r] = RESQ.find(km::series::ResByHandles, res);
            }
            continue;
        }
        long lo = from; // every result before lo is of a smaller handle
        long hi = lo;
        // The step doubles until hi reaches a handle that is not smaller. From 1 the probes are 1,
        // 2, 4, 8; if 8 is the first to stop it, lo is 5 and the halving below searches 5 to 8.
        // The search never goes back, so it relies on ascending competitors.
        for (long step = 1; hi <= RESQ.records() && comAt(hi) < competitors[i]; step *= 2) {
            lo = hi + 1;
            hi += step;
        }
        // The last jump may pass the end: with 6 results and hi at 8, hi becomes 7, one past the
        // last, so mid never reads beyond the table.
        hi = std::min(hi, RESQ.records() + 1);
        while (lo < hi) {
            const long mid = lo + (hi - lo) / 2;
            if (comAt(mid) < competitors[i]) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        long p = lo;
        for (; p <= RESQ.records() && comAt(p) == competitors[i]; ++p) {
            std::size_t r = 0;
            // A result whose race is not in RACQ is passed over, and of two results for the same
            // race the first keeps the cell.
            if (raceIndex.find(raceAt(p), r) && resPos_[i * raceCount_ + r] == 0) {
                resPos_[i * raceCount_ + r] = p;
            }
        }
        // p is now at the first result of a larger handle, or still at lo when this competitor has
        // none, so the next search loses nothing.
        from = p;
    }
    resetStartCache();
}

void ScoringRun::readResults()
{
    rows.reset(cells_.count());
    points.begin(*this);
    // Competitor by competitor, the order the results lie in; from what the preparation walk found
    // while no result has changed since.
    const bool fromFacts = prepared != nullptr && prepared->factsCurrent();
    for (long i = 0; i < size(); ++i) {
        for (long r = 1; r <= races(); ++r) {
            const long pos = resPos(i, r);
            if (pos == 0) {
                continue;
            }
            const ResRecord& res = RESQ.at(pos);
            const ResultFacts facts = fromFacts ? prepared->facts(pos) : factsAt(pos);
            rows.read(cells_.of(i, r), facts, res);
            points.read(i, r, facts);
        }
    }
}

// Goes to the record through factsAt and not to the facts of the preparation walk, which describe
// the result before the step rewrote it.
void ScoringRun::readResultAgain(long i, long r)
{
    const long pos = resPos(i, r);
    if (pos != 0) {
        const ResultFacts facts = factsAt(pos);
        rows.read(cells_.of(i, r), facts, RESQ.at(pos));
        points.read(i, r, facts);
    }
}

ResultFacts ScoringRun::factsAt(long pos) const
{
    const ResRecord& res = RESQ.at(pos);
    return prepared != nullptr && prepared->current() ? prepared->readWithStaleCleared(pos, res) : ReadResultFacts(res);
}

// False for a missing result; without prepared results the points of any existing record stand.
bool ScoringRun::pointsStand(long i, long r) const
{
    const long pos = resPos(i, r);
    return pos != 0 && !(prepared != nullptr && prepared->current() && prepared->pointsStale(pos));
}

void ScoringRun::resetStartCache()
{
    raceOrders_.clear();
    startCache_.assign(cells_.count(), StartCacheRow{});
    // Slot 0 holds the empty texts that a fresh row names with its texts of 0, so startTexts has
    // an entry to fall back on.
    startTexts_.assign(1, StartTexts{});
    // The times' lists are made by the first time set: a series without times never touches them.
    elapsed_.clear();
    corrected_.clear();
}

void ScoringRun::setTimes(long i, long r, double elapsed, double corrected)
{
    const std::size_t k = cells_.of(i, r);
    if (k < cells_.count() && elapsed_.empty()) {
        // Both lists are made together and filled with -1, the value that tells later steps no
        // time was set.
        elapsed_.assign(cells_.count(), -1);
        corrected_.assign(cells_.count(), -1);
    }
    if (k < elapsed_.size()) {
        elapsed_[k] = elapsed;
        corrected_[k] = corrected;
    }
}

void ScoringRun::keepRaceOrder(long r, std::vector<std::int32_t> order)
{
    if (r < 1 || static_cast<std::size_t>(r) > raceCount_) {
        return;
    }
    raceOrders_.resize(raceCount_);
    raceOrders_[static_cast<std::size_t>(r - 1)] = std::move(order);
}

const std::vector<std::int32_t>& ScoringRun::raceOrder(long r) const
{
    static const std::vector<std::int32_t> kNone;
    const auto k = static_cast<std::size_t>(r - 1);
    return r >= 1 && k < raceOrders_.size() ? raceOrders_[k] : kNone;
}

// Numbers start at 1 after a reset because slot 0 is taken. Adding a start can move the list, so a
// reference from startTexts must not be held across this call.
std::uint32_t ScoringRun::keepStartTexts(std::string_view distance, std::string_view windStrength)
{
    startTexts_.push_back({std::string(distance), std::string(windStrength)});
    return static_cast<std::uint32_t>(startTexts_.size() - 1);
}

const StartTexts& ScoringRun::startTexts(long i, long r) const
{
    const std::uint32_t k = start(i, r).texts;
    return startTexts_[k < startTexts_.size() ? k : 0];
}

const ResRecord& ScoringRun::noResult()
{
    static const ResRecord kEmpty{};
    return kEmpty;
}

// Moves RESQ's current record, unlike resultOf. When the result is missing the record is cleared,
// so a caller that ignores the false does not see the previous competitor's values.
bool ScoringRun::getResult(long i, long r) const
{
    const long pos = resPos(i, r);
    if (pos == 0) {
        RESQ.clearRecord();
        return false;
    }
    return static_cast<bool>(RESQ.get(pos));
}

bool IsYesText(std::string_view text)
{
    return sv::SameText(text, "Yes");
}

std::int32_t WholeOf(std::string_view text)
{
    return km::series::TextToWhole(text);
}

std::string LowerTrim(std::string_view text)
{
    return sv::Lower(sv::Trimmed(text));
}

bool IsFinalsRace(const ScoringRun& run, long racePos)
{
    return IsYesText(run.system.FINALS) && RACQ.at(racePos).RANK >= WholeOf(run.system.FINALSFIRST);
}

bool RaceOpenForRescoring(const ScoringRun& run, long racePos)
{
    const auto& race = RACQ.at(racePos);
    if (race.SAILED != 1) {
        return false;
    }
    // With finals sailed, FINALSSTICKYQ on and FINALSFIRST at 6, a sailed race of rank 5 stays
    // closed and one of rank 6 is open. Until finalsSailedInSeries is set, every sailed race
    // counts as open.
    return run.finalsSailedInSeries == 0 || !IsYesText(run.system.FINALSSTICKYQ) ||
           race.RANK >= WholeOf(run.system.FINALSFIRST);
}

std::vector<char> RacesOpenForRescoring(const ScoringRun& run)
{
    std::vector<char> open(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        open[static_cast<std::size_t>(r)] = RaceOpenForRescoring(run, r) ? 1 : 0;
    }
    return open;
}

// Unlike RacesOpenForRescoring, this also marks qualifying races that are closed to rescoring.
std::vector<char> SailedRaces(const ScoringRun& run)
{
    std::vector<char> sailed(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        sailed[static_cast<std::size_t>(r)] = RACQ.at(r).SAILED == 1 ? 1 : 0;
    }
    return sailed;
}

// RescoreGroup returns run.result as soon as a step returns true, so the 1 must be set here: a
// bare true would hand back 0, which callers take as a completed group.
bool StopScoring(ScoringRun& run)
{
    run.result = 1;
    return true;
}

} // namespace km::scoring
