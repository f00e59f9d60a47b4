/*
 * Keeps a run's points, discards and positions in parallel arrays with one slot per cell, and
 * turns them back into record texts at the end. The begin call sizes the arrays, read fills slots
 * and marks them present, and later changes set bits beside the new value. Then store visits the
 * slots whose bits ask for it, going through the prepared columns when they are current and
 * through the records otherwise.
 */
#include "keelmark/scoring/points_sheet.h"

#include <charconv>

#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

namespace {

// The width of the points field of a result: a longer text is cut there.
constexpr std::size_t kPointsWidth = decltype(series::ResRecord::POINTS)::width;

} // namespace

void PointsSheet::begin(const ScoringRun& run)
{
    cells_ = run.cells();
    const std::size_t size = cells_.count();
    values_.assign(size, 0.0);
    // State 0 means no result was read here: set, setPosition and markDiscarded then leave the
    // slot alone.
    state_.assign(size, 0);
    textAt_.assign(size, 0);
    texts_.clear();
    positions_.assign(size, 0);
}

void PointsSheet::read(long i, long r, const series::ResRecord& res)
{
    read(i, r, ReadResultFacts(res));
}

void PointsSheet::setText(std::size_t k, double value)
{
    std::string text = PointsText(value);
    if (text.size() > kPointsWidth) {
        text.resize(kPointsWidth);
    }
    // Reading the cut text back keeps later comparisons in step with the record; the full value
    // could differ in the digits cut off.
    values_[k] = NumberOf(text);
    texts_.push_back(std::move(text));
    textAt_[k] = static_cast<std::uint32_t>(texts_.size());
}

void PointsSheet::markDiscarded(long i, long r)
{
    const std::size_t k = index(i, r);
    if (k < state_.size() && (state_[k] & kPresent) != 0) {
        // The first bit makes discarded answer true at once and outlives store; the second asks
        // store to write the mark and is cleared there.
        state_[k] |= kDiscarded | kNewlyDiscarded;
    }
}

// The view points into texts_ or into digits, so the buffer has to outlive it and no text may be
// added meanwhile.
std::string_view PointsSheet::changedText(std::size_t k, Digits& digits) const
{
    if (textAt_[k] != 0) {
        return texts_[textAt_[k] - 1];
    }
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(values_[k])).ptr;
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

std::string PointsSheet::text(const ScoringRun& run, long i, long r) const
{
    const std::size_t k = index(i, r);
    if (k < state_.size() && (state_[k] & kChanged) != 0) {
        Digits digits;
        return std::string(changedText(k, digits));
    }
    return run.pointsStand(i, r) ? run.resultOf(i, r).POINTS.str() : std::string();
}

void PointsSheet::store(const ScoringRun& run)
{
    // Through the columns when the preparation left the results' points to this write-back: they
    // know which texts the records hold already, and those are not written again.
    PreparedResults* columns = run.prepared != nullptr && run.prepared->current() ? run.prepared : nullptr;
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            const std::size_t k = index(i, r);
            if (k >= state_.size() || (state_[k] & kToStore) == 0) {
                continue;
            }
            const unsigned char state = state_[k];
            // Cleared before writing, so that a second store skips the result until something new
            // is set; the copy above still says what to write.
            state_[k] &= static_cast<unsigned char>(~kToStore);
            if (columns != nullptr) {
                PreparedResults::Written w;
                w.points = (state & kChanged) != 0;
                w.pointsValue = values_[k];
                // Empty for a small whole number, which goes as its value alone: 3 has no kept
                // text, while 2.5 has one.
                w.pointsText =
                    w.points && textAt_[k] != 0 ? std::string_view(texts_[textAt_[k] - 1]) : std::string_view();
                w.position = (state & kPositioned) != 0;
                w.positionValue = positions_[k];
                w.discard = (state & kNewlyDiscarded) != 0;
                columns->write(run.resPos(i, r), w);
                continue;
            }
            Digits pointsDigits;
            const std::string_view text = (state & kChanged) != 0 ? changedText(k, pointsDigits) : std::string_view();
            Digits digits;
            const std::string_view position(
                digits.data(),
                static_cast<std::size_t>(
                    std::to_chars(digits.data(), digits.data() + digits.size(), positions_[k]).ptr - digits.data()));
            run.changeResult(i, r, [&](series::ResRecord& res) {
                if ((state & kChanged) != 0) {
                    res.POINTS = text;
                }
                if ((state & kNewlyDiscarded) != 0) {
                    res.DISCARD = 1;
                }
                if ((state & kPositioned) != 0) {
                    res.POSITION = position;
                }
            });
        }
    }
}

} // namespace km::scoring
