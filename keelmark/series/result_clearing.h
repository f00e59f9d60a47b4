#pragma once

// Clearing recorded results: a cleared result records nothing, but keeps the competitor's flight
// and ratings in the race.

#include <cstdint>
#include <vector>

#include "keelmark/series/tables.h"

namespace km::series {

// Every text blank, every number 0 (RESTYPE too) but the keys COMHANDLE and RACHANDLE and the
// fields RACEFLIGHT, RATING, STICKYRAT and RATING2.
void ClearResultEntry(ResRecord& result);
// Clears the result of every competitor in every race given; marks the series as changed when it
// clears any. Gives the number of results cleared.
long ClearResultEntries(const std::vector<std::int32_t>& competitors, const std::vector<std::int32_t>& races);

} // namespace km::series
