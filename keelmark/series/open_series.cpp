/*
 * Keeps the open series' names; the file name alone, trailing blanks ignored, decides whether a
 * series is open.
 */
#include "keelmark/series/open_series.h"

#include "keelmark/services/text.h"

namespace km::series {

std::string CurrentSeriesFile;
std::string CurrentSeriesFolder;

bool SeriesIsOpen()
{
    return !km::services::Clip(CurrentSeriesFile).empty();
}

void ResetOpenSeries()
{
    CurrentSeriesFile.clear();
    CurrentSeriesFolder.clear();
}

} // namespace km::series
