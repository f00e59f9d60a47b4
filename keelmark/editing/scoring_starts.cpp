/*
 * Supplies the scoring run with a reader that parses a race's starts text into a StartList and
 * copies the fields scoring needs, start by start. ConnectStartsToScoring registers it, and has to
 * be called before a run that depends on it.
 */
#include "keelmark/editing/scoring_starts.h"

#include <string_view>
#include <vector>

#include "keelmark/editing/starts.h"
#include "keelmark/scoring/race_preparation.h"

namespace km::editing {
namespace {

// The starts of a race's starts text, with the fields the scoring run uses.
void ReadStartsForScoring(std::vector<km::scoring::ScoringStart>& starts, std::string_view text)
{
    StartList list;
    ReadStarts(list, text);
    for (long i = 1; i <= list.records(); ++i) {
        const auto& s = list.at(i);
        km::scoring::ScoringStart start;
        start.NAME = s.NAME.str();
        start.PACKED = s.PACKED.str();
        start.DISTANCE = s.DISTANCE.str();
        start.WINDSTRENGTH = s.WINDSTRENGTH.str();
        start.AUTOSCORE = s.AUTOSCORE;
        start.AUTOLIST = s.AUTOLIST.str();
        start.ALWAYSDISCARD = s.ALWAYSDISCARD;
        start.NOTDISCARDABLE = s.NOTDISCARDABLE;
        start.WEIGHT = s.WEIGHT;
        // Appended in list order; whatever the caller's vector already holds is kept.
        starts.push_back(start);
    }
}

}  // namespace

void ConnectStartsToScoring()
{
    km::scoring::SetStartsReader(&ReadStartsForScoring);
}

}  // namespace km::editing
