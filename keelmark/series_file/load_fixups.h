#pragma once

// Bringing a freshly loaded series up to date, once at the end of every full load: outdated default
// values are replaced, what older files stored under keys that no longer exist (legacy_tables.h)
// becomes current data (scoring systems, codes, fleet scoring systems, starts, elapsed and
// corrected times, result kinds, race flights), and every scoring system and code gets its current
// defaults. The legacy tables are emptied at the end.

#include <string_view>

namespace km::series_file {

void FixUpLoadedSeries();

// The link patterns of older versions that the fix-ups replace by the present defaults.
inline constexpr std::string_view kOldSailorBioLink = "https://www.sailing.org/bio.asp?ID=";
inline constexpr std::string_view kOldFlagsLink = "https://www.keelmark.net/flags/*.jpg";

} // namespace km::series_file
