/*
 * Clears in one call the state that loading and saving keep between calls, so that nothing read or
 * remembered for one series carries over to the next.
 */
#include "keelmark/series_file/reset_series_file.h"

#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/reader_series_keys.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"

namespace km::series_file {

void ResetSeriesFile()
{
    ResetLegacyData();
    SeriesVersion.clear();
    ResetLoadState();
    BLWF = SeriesRecord{};
    ForgetSeriesFile();
}

} // namespace km::series_file
