#pragma once

// Reading the competitor, race and result records of a series file, with the keys that earlier
// versions wrote: older competitor keys set current fields, older race and result keys fill the
// legacy tables (legacy_tables.h) that the load fix-ups convert.

#include <string_view>

#include "keelmark/series_file/series_file_reader.h"

namespace km::series_file {

// Applies a competitor, race or result key, or logs "Unknown field in file = " and the key.
void ReadRaceResultKey(RecordContext& ctx);
// The same for the keys that every competitor, race and result of a file repeats, which no
// series-level key shares: false, and nothing read, for any other key.
bool ReadFrequentRecordKey(RecordContext& ctx);
// Whether ReadRaceResultKey reads the key (in small letters, as the reader takes it): a competitor,
// race or result key of this version or an older one. Nothing is read.
bool IsRaceResultKey(std::string_view key);
// Applies a current competitor key ("comp" + one of the 211 field keys); ctx.recordKeyApplied
// tells whether it was one.
void ReadCompKey(RecordContext& ctx);

} // namespace km::series_file
