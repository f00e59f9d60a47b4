/*
 * Puts the state that scoring keeps between runs back to its start, through its owners' reset
 * functions and directly for RATLIBQ and NhcRatingKind.
 */
#include "keelmark/scoring/reset_scoring.h"

#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/scoring/scoring_driver.h"

namespace km::scoring {

void ResetScoring()
{
    ResetExpressions();
    RATLIBQ.clear();
    NhcRatingKind = 0;
    ResetScoringDriver();
    ForgetCarriedRatings();
}

} // namespace km::scoring
