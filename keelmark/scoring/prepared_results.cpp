/*
 * Gives one result's facts either from the columns held for it or by reading its record afresh.
 */
#include "keelmark/scoring/prepared_results.h"

namespace km::scoring {

ResultFacts PreparedResults::facts(long p) const
{
    ResultFacts f;
    f.kind = kind(p);
    f.recorded = recorded(p);
    f.code = code(p);
    f.facts = takenFacts(p);
    if (discarded(p)) {
        f.facts |= ResultFacts::kDiscarded;
    }
    f.points = points(p);
    return f;
}

ResultFacts PreparedResults::readWithStaleCleared(long p, const series::ResRecord& res) const
{
    ResultFacts f = ReadResultFacts(res);
    // Only the facts returned are cleared; the record keeps its old text and mark.
    if (pointsStale(p)) {
        f.points = 0;
    }
    if (discardStale(p)) {
        f.facts &= static_cast<std::uint16_t>(~ResultFacts::kDiscarded);
    }
    return f;
}

} // namespace km::scoring
