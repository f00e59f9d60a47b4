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

}  // namespace platform::tables
