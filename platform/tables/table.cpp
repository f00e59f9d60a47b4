#include "platform/tables/table.h"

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

} // namespace platform::tables
