/*
 * Numbers table generations from one counter and stops the program on bad positions.
 */
#include "platform/tables/table.h"

#include <cstdio>
#include <cstdlib>

namespace platform::tables {

unsigned long long NextGeneration()
{
    // Shared by tables of all record types; the first call returns 1.
    static unsigned long long last = 0;
    return ++last;
}

void PositionOutOfRange(long n, long records)
{
    std::fprintf(stderr, "table position %ld is outside 1..%ld\n", n, records);
    std::abort();
}

} // namespace platform::tables
