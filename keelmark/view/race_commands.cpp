/*
 * Runs the race commands in one pattern: settle which race is meant, hand its handle to an editing
 * dialog or to the series data, then call RefreshView so that the grid is rebuilt from the changed
 * tables. A handle of 0 stands for no race throughout. Commands share the window's selectedRace
 * and presetRace, and the refresh has to come before any cell is selected by column.
 */
#include "keelmark/view/race_commands.h"

#include <algorithm>
#include <string>

#include "keelmark/editing/race_windows.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;

// The race a race command works on: the selected race, else the one the user picks; 0 when none.
std::int32_t ChosenRace(SeriesWindow& sw)
{
    const std::int32_t race = GetSelectedRace(sw);
    return race != 0 ? race : km::editing::EditRacePreface();
}

// The grid's selected cell moves to the race's column, in the same row.
void SelectRaceColumn(SeriesWindow& sw, std::int32_t race)
{
    const std::int32_t column = race == 0 ? 0 : se::GetViewColumnIndex(se::kColRaces, std::to_string(race));
    if (sw.window == nullptr || column < 1) {
        return;
    }
    // With no row selected, SelectedGridRow gives 0 and the maximum makes it row 1.
    sw.window->selectCell("VQ", std::max(SelectedGridRow(sw), 1), column);
    ShowSelection(sw);
}

int MoveRaceCommand(SeriesWindow& sw, bool toLeft)
{
    const std::int32_t race = ChosenRace(sw);
    if (race == 0) {
        return 0;
    }
    se::MoveRace(race, toLeft);
    return RefreshView(sw);
}

} // namespace

std::int32_t NextRaceByRank(std::int32_t raceHandle)
{
    if (!se::GetRace(raceHandle)) {
        return 0;
    }
    const std::int32_t rank = se::RACQ.rec.RANK;
    const se::RacRecord* next = nullptr;
    const se::RacRecord* first = nullptr;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        const se::RacRecord& race = se::RACQ.at(i);
        // Keeps the smallest rank above the current one, so table order does not matter: with
        // ranks 3, 1, 2, rank 1 leads to 2, and 3 wraps round to 1.
        if (race.RANK > rank && (next == nullptr || race.RANK < next->RANK)) {
            next = &race;
        }
        if (first == nullptr || race.RANK < first->RANK) {
            first = &race;
        }
    }
    return next != nullptr ? next->HANDLE : first->HANDLE;
}

int EditRaceCommand(SeriesWindow& sw)
{
    std::int32_t race = sw.presetRace;
    sw.presetRace = 0;
    if (race == 0) {
        race = ChosenRace(sw);
    }
    int result = 0;
    while (race != 0 && result == 0) {
        km::editing::EditRaceUI(race);
        result = RefreshView(sw);
        // Looked up after the edit and refresh, so a changed rank counts and a race that is gone
        // ends the round. A lone race follows itself.
        race = km::services::GEDITNEXT ? NextRaceByRank(race) : 0;
    }
    return result;
}

int AddRaceCommand(SeriesWindow& sw)
{
    const std::int32_t race = km::editing::NewRaceUI(GetSelectedRace(sw));
    sw.selectedRace = race;
    const int result = RefreshView(sw);
    // Needs the rebuilt grid, since a new race has no column before the refresh.
    SelectRaceColumn(sw, race);
    return result;
}

int DeleteRaceCommand(SeriesWindow& sw)
{
    // Unlike editing and moving, this asks for no race first: 0 is passed on when none is
    // selected.
    km::editing::DeleteRaceUI(GetSelectedRace(sw));
    return RefreshView(sw);
}

int MoveRaceLeftCommand(SeriesWindow& sw)
{
    return MoveRaceCommand(sw, true);
}

int MoveRaceRightCommand(SeriesWindow& sw)
{
    return MoveRaceCommand(sw, false);
}

} // namespace km::view
