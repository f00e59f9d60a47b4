#pragma once

// Personal handicaps: a competitor's rating for one race worked out from an expression over its
// earlier races.

#include <cstdint>
#include <string_view>
#include <vector>

namespace km::editing {

// The races' handles in rank order.
std::vector<std::int32_t> RaceHandlesByRank();

// Sets up the expression's context for a competitor in the race of rank `rank` (1-based, in
// `racesByRank`): "default" the competitor's rating, "prevbcr" its latest back-calculated rating
// before that race, "prevrac" its effective rating in the race before (each the default when no
// earlier race gives one). The competitor, the race and the competitor's result in it are left
// current, as the expression's functions (avebcr) read them.
void SetHandicapContext(std::int32_t comHandle, const std::vector<std::int32_t>& racesByRank, int rank);

// The rating the expression gives in that context, to three decimals; 1 when it cannot be evaluated.
double PersonalHandicap(std::string_view expression);

} // namespace km::editing
