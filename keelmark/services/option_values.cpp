/*
 * Holds the option values the program runs with and puts them back to their defaults together.
 */
#include "keelmark/services/option_values.h"

namespace km::services {

GlobalOptionValues Options;
bool LocaleChanged = false;
platform::tables::Table<CodeFormatRecord> CODEFORMATQ;

void ClearOptionValues()
{
    Options = GlobalOptionValues{};
    LocaleChanged = false;
    CODEFORMATQ.free();
}

} // namespace km::services
