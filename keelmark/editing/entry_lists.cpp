/*
 * Builds snapshots of the race and competitor tables, shows them as rows of a list control and
 * takes the user's ticks back into the snapshot. Row r on the screen is element r - 1 of the
 * vector, so the entries must keep their order and size between ShowEntries and TakeRowTick. New
 * entries start unticked, and ticks live only in the vector, not in the tables.
 */
#include "keelmark/editing/entry_lists.h"

#include <algorithm>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "platform/ui/window.h"

namespace km::editing {

namespace se = km::series;

ListEntries RacesByRank()
{
    ListEntries races;
    se::RACQ.sort(se::RacByRank);
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        se::RACQ.get(i);
        races.push_back({se::RaceLabel(), se::RACQ.rec.HANDLE, se::RACQ.rec.SAILED, 0, 0});
    }
    se::RACQ.sort(se::RacByHandle);
    return races;
}

ListEntries CompetitorsByRank()
{
    ListEntries competitors;
    se::SortCompetitors();
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        // A sorted handle that finds no competitor is left out. A successful lookup makes that
        // competitor current in COMQ, which the EXCLUDE test below relies on.
        if (!se::GetCompetitor(handle)) {
            continue;
        }
        const std::string label = se::CompetitorLabel();
        const std::int32_t excluded = se::COMQ.rec.EXCLUDE != 0 ? 1 : 0;
        competitors.push_back({label, handle, se::CompetitorHasResults(handle), excluded, 0});
    }
    return competitors;
}

void ShowEntries(platform::ui::Window& w, const std::string& control, const ListEntries& entries, bool ticks)
{
    std::vector<platform::ui::ListRow> rows;
    for (const ListEntry& entry : entries) {
        platform::ui::ListRow row{{entry.NAME}};
        row.tick = ticks ? entry.TICK : -1;
        rows.push_back(row);
    }
    w.setListRows(control, rows);
}

int TickedCount(const ListEntries& entries)
{
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const ListEntry& e) { return e.TICK != 0; }));
}

int RowOfHandle(const ListEntries& entries, std::int32_t handle)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [handle](const ListEntry& e) { return e.HANDLE == handle; });
    // Handle 0 gives row 0 even if an entry holds 0. A match at index 2 gives row 3.
    return handle == 0 || found == entries.end() ? 0 : static_cast<int>(found - entries.begin()) + 1;
}

bool TakeRowTick(platform::ui::Window& w, const std::string& control, ListEntries& entries, int row)
{
    // The range is checked first because row 0 would otherwise become a huge index once converted
    // to size_t.
    if (row < 1 || row > static_cast<int>(entries.size())) {
        return false;
    }
    entries[static_cast<std::size_t>(row - 1)].TICK = w.rowTicked(control, row) ? 1 : 0;
    return true;
}

} // namespace km::editing
