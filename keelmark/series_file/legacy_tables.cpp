/*
 * Defines the one global set of legacy data that a load fills; the full reset reuses the
 * table-only one.
 */
#include "keelmark/series_file/legacy_tables.h"

namespace km::series_file {

using namespace km::series;

platform::tables::Table<LSerCodeRecord> LSERCODEQ;
platform::tables::Table<LSerRulesRecord> LSERRULESQ;
platform::tables::Table<LSerFleetRecord> LSERFLEETQ;
platform::tables::Table<LRacRecord> LRACQ{LRacByHandle};
platform::tables::Table<LResRecord> LRESQ{LResByHandles};

LegacyValues Legacy;

void FreeLegacyTables()
{
    LSERCODEQ.clear();
    LSERRULESQ.clear();
    LSERFLEETQ.clear();
    LRACQ.clear();
    LRESQ.clear();
}

void ResetLegacyData()
{
    FreeLegacyTables();
    // Assigning a fresh value restores every declared default, the nested scoring record included.
    Legacy = LegacyValues{};
}

} // namespace km::series_file
