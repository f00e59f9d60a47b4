/*
 * Holds the small helpers imports call to bound numbers read from a file, look up races by rank,
 * show field columns and mark the shared series state as changed.
 */
#include "keelmark/exchange/import_steps.h"

#include <algorithm>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"

namespace km::exchange {

namespace se = km::series;
namespace sv = km::services;

std::int32_t WholeNumberOf(double value)
{
    constexpr double kHeld = 1e9;
    // The test is negated so that a NaN, for which every ordering comparison is false, lands here
    // and gives 0; minus infinity gives -1000000000.
    if (!(value > -kHeld)) { // also a value that is not a number
        return value < 0 ? -static_cast<std::int32_t>(kHeld) : 0;
    }
    // The cap comes before the cast because casting a double beyond the 32-bit range is undefined:
    // 2.9 gives 2, 3e12 gives 1000000000.
    return static_cast<std::int32_t>(std::min(value, kHeld));
}

std::unordered_map<std::int32_t, std::int32_t> RacesByRank()
{
    std::unordered_map<std::int32_t, std::int32_t> races;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        const se::RacRecord& race = se::RACQ.at(i);
        // try_emplace leaves an existing entry alone, so of two races with the same rank the
        // earlier record wins.
        races.try_emplace(race.RANK, race.HANDLE);
    }
    return races;
}

void ShowFieldColumn(std::string_view code, std::string_view heading)
{
    se::SetColumnName(se::kColField, code, heading);
    se::SetColumnView(se::kColField, code, "Yes");
    se::SetColumnPublish(se::kColField, code, "Yes");
}

std::string CompFieldMenu(bool markBlank)
{
    sv::UQ list;
    se::FillCompFieldList(list, false);
    std::string menu;
    for (const sv::UQRecord& row : list.rows) {
        if (!menu.empty()) {
            menu += '|';
        }
        menu += sv::IsBlank(row.STR) && markBlank ? std::string("?????") : sv::Trimmed(row.STR);
    }
    return menu;
}

bool SeriesHasFile()
{
    return se::SeriesIsOpen();
}

void SeriesImported()
{
    se::SeriesChanged = true;
    se::SER.serhideexcluded = 0;
}

} // namespace km::exchange
