#pragma once

// The points of a run's results as numbers, which results are discarded and their positions in the race. The steps that
// score races work out, adjust, average and compare points many times over; held as the texts of the results they would
// be parsed and written again at every step. The sheet reads the texts once, holds each result's points as the number
// its text reads as, and writes the texts changed back once when the run ends.
//
// A value set is held exactly as it will read back from the result: the text it is written as
// (PointsText, cut to the field's width) is worked out where it is set, so that every later step
// sees the number it would have parsed from the result.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/result_rows.h"
#include "keelmark/scoring/run_cells.h"

namespace km::series {
struct ResRecord;
}

namespace km::scoring {

struct ScoringRun;

class PointsSheet {
public:
    // Forgets every value and sizes the sheet for the run (competitor list and races as they are
    // now); the run reads the results (ScoringRun::readResults) and hands each to `read`, which
    // takes the points of competitor i's result in race r (again to read it anew).
    void begin(const ScoringRun& run);
    void read(long i, long r, const series::ResRecord& res);
    void read(long i, long r, const ResultFacts& facts)
    {
        const std::size_t k = index(i, r);
        if (k < state_.size()) {
            state_[k] = facts.has(ResultFacts::kDiscarded) ? kPresent | kDiscarded : kPresent;
            values_[k] = facts.points;
            textAt_[k] = 0;
        }
    }
    // The points of competitor i's result in race r (RACQ position, from 1); 0 when missing.
    double at(long i, long r) const
    {
        const std::size_t k = index(i, r);
        return k < values_.size() ? values_[k] : 0.0;
    }
    // The text that competitor i's result in race r holds, or will hold once stored.
    std::string text(const ScoringRun& run, long i, long r) const;
    // Gives the result new points; a missing result is left alone. Most points are small whole
    // numbers, written as their digits: those are set here without a call.
    void set(long i, long r, double value)
    {
        const std::size_t k = index(i, r);
        if (k >= state_.size() || (state_[k] & kPresent) == 0) {
            return;
        }
        state_[k] |= kChanged;
        if (IsSmallWhole(value)) {
            values_[k] = value + 0.0; // a negative zero is written, and reads back, as 0
            textAt_[k] = 0;
            return;
        }
        setText(k, value);
    }
    // Whether competitor i's result in race r is discarded; false when missing.
    bool discarded(long i, long r) const
    {
        const std::size_t k = index(i, r);
        return k < state_.size() && (state_[k] & kDiscarded) != 0;
    }
    // Notes that the result is discarded; its own mark is set when the sheet is stored.
    void markDiscarded(long i, long r);
    // Gives the result its position in the race (written as its digits); a missing result is left
    // alone.
    void setPosition(long i, long r, std::int32_t position)
    {
        const std::size_t k = index(i, r);
        if (k < state_.size() && (state_[k] & kPresent) != 0) {
            state_[k] |= kPositioned;
            positions_[k] = position;
        }
    }
    // Writes the points of every result given new ones, the mark of every result newly discarded
    // and every position given into the result, in one visit of each result, then forgets them.
    void store(const ScoringRun& run);

private:
    enum : unsigned char { kPresent = 1, kChanged = 2, kDiscarded = 4, kNewlyDiscarded = 8, kPositioned = 16 };
    static constexpr unsigned char kToStore = kChanged | kNewlyDiscarded | kPositioned;
    std::size_t index(long i, long r) const { return cells_.of(i, r); }
    // Whole numbers below 10^9 in magnitude are written as their digits within the field's width.
    static bool IsSmallWhole(double value)
    {
        return value < 1e9 && value > -1e9 && value == static_cast<double>(static_cast<std::int64_t>(value));
    }
    // Sets points that are not a small whole number: their text, cut to the field's width, is kept
    // and the value is the number it reads as.
    void setText(std::size_t k, double value);
    // The text of a changed result: a kept text, or a whole number written into `digits`.
    using Digits = std::array<char, 24>;
    std::string_view changedText(std::size_t k, Digits& digits) const;

    RunCells cells_;
    std::vector<double> values_;
    std::vector<unsigned char> state_;
    // For a changed result whose value is not a small whole number: 1 + its text's place in
    // texts_; 0 for a small whole number, written as its digits.
    std::vector<std::uint32_t> textAt_;
    std::vector<std::string> texts_;
    std::vector<std::int32_t> positions_; // given positions (kPositioned)
};

} // namespace km::scoring
