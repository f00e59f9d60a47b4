/*
 * Empties the series tables, then the scoring tables, and last resets the open series.
 */
#include "keelmark/series/reset_series.h"

#include "keelmark/series/open_series.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"

namespace km::series {

void ResetSeries()
{
    ResetSeriesTables();
    ClearScoringTables();
    ResetOpenSeries();
}

} // namespace km::series
