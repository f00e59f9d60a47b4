#include "platform/tables/table.h"

#include <cstdio>
#include <cstdlib>

namespace platform::tables {

const char* TableErrorText(int code)
{
    switch (code) {
    case 0:
        return "";
    case kEntryNotFound:
        return "Entry Not Found";
    default:
        return "Table Error";
    }
}

unsigned long long NextGeneration()
{
    static unsigned long long last = 0;
    return ++last;
}

void PositionOutOfRange(long n, long records)
{
    std::fprintf(stderr, "table position %ld is outside 1..%ld\n", n, records);
    std::abort();
}

} // namespace platform::tables
