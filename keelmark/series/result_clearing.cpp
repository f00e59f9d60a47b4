/*
 * Replaces results by blank records that carry over a few fields, for each pairing of the given
 * competitors and races.
 */
#include "keelmark/series/result_clearing.h"

namespace km::series {

void ClearResultEntry(ResRecord& result)
{
    ResRecord cleared;
    cleared.COMHANDLE = result.COMHANDLE;
    cleared.RACHANDLE = result.RACHANDLE;
    cleared.RACEFLIGHT = result.RACEFLIGHT;
    cleared.RATING = result.RATING;
    cleared.STICKYRAT = result.STICKYRAT;
    cleared.RATING2 = result.RATING2;
    result = cleared;
}

long ClearResultEntries(const std::vector<std::int32_t>& competitors, const std::vector<std::int32_t>& races)
{
    long cleared = 0;
    for (const std::int32_t competitor : competitors) {
        for (const std::int32_t race : races) {
            // A pair without a result is skipped and not counted; a pair given twice is cleared
            // and counted twice.
            if (GetResult(competitor, race)) {
                ClearResultEntry(RESQ.rec);
                RESQ.put();
                ++cleared;
            }
        }
    }
    if (cleared != 0) {
        SeriesChanged = true;
    }
    return cleared;
}

} // namespace km::series
