// The Flight tab of Edit competitor: the competitor's flight in each race, edited in a list and
// stored into its result entries on OK.
#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/edit_string.h"
#include "keelmark/services/text.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// Upper limit, in characters and with the separators counted, for the text of the pop-up menu of
// flights.
constexpr std::size_t kMaxFlightMenu = 10000;

// Reads the series option, not the check box. During editing it therefore gives the stored
// setting, and StoreCompetitor has to write the option before it calls StoreRaceFlights.
bool FixedFlights()
{
    return se::SER.serallowfixedflights != 0;
}

// The flight values in use as pop-up items. A value that would not stay one item of the menu
// (holding "|", "{" or "}", or read as a separator or a disabled item) is left out, so that the
// number chosen names the value shown.
std::vector<std::string> FlightMenuValues(std::string& menu)
{
    sv::UQ values;
    se::CollectCompFieldValues(values, "Flight");
    std::vector<std::string> items;
    for (const sv::UQRecord& row : values.rows) {
        const std::string value = sv::Clip(row.STR);
        if (value.find_first_of("|{}") != std::string::npos || value == "-" || value.starts_with('~')) {
            continue;
        }
        const std::string next = (menu.empty() ? "" : "|") + value;
        // The first value that would pass the limit ends the list, so the menu is cut between
        // items and never inside one.
        if (menu.size() + next.size() > kMaxFlightMenu) {
            break;
        }
        menu += next;
        items.push_back(value);
    }
    return items;
}

// The row counts from 1, as the list control does, and must lie within raceFlights. The row is
// selected after the list has been refilled, so the user stays on the race just changed.
void SetRowFlight(sv::Window& w, CompetitorEdit& e, int row, const std::string& flight)
{
    e.raceFlights.rows[static_cast<std::size_t>(row - 1)].STR3 = flight;
    ShowRaceFlights(w, e);
    w.select("RACEFLIGHTQ", row);
}

} // namespace

void LoadRaceFlights(sv::Window& w, CompetitorEdit& e)
{
    e.raceFlights.clear();
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        se::RACQ.get(i);
        const se::RacRecord& race = se::RACQ.rec;
        sv::UQRecord row;
        row.STR = std::to_string(race.RANK);
        // RaceLabel takes no argument and describes the race that RACQ.get has just made current.
        row.STR2 = se::RaceLabel();
        // The handle leads StoreRaceFlights back to the result entry. The rank is kept as a number
        // too, because sorting its text would put "10" before "2".
        row.INT = race.HANDLE;
        row.INT2 = race.RANK;
        row.STR3 = FixedFlights() ? w.text("FLIGHT") : sv::Clip(se::GetResultFlight(e.handle, race.HANDLE));
        e.raceFlights.rows.push_back(row);
    }
    std::stable_sort(e.raceFlights.rows.begin(), e.raceFlights.rows.end(),
                     [](const sv::UQRecord& a, const sv::UQRecord& b) { return a.INT2 < b.INT2; });
    w.setListFormat("RACEFLIGHTQ", "20R(2)|M~~@s5@60L(2)|M~Race~@s20@80L(2)|M~Flight~@s40@");
    ShowRaceFlights(w, e);
}

void ShowRaceFlights(sv::Window& w, const CompetitorEdit& e)
{
    std::vector<platform::ui::ListRow> rows;
    for (const sv::UQRecord& row : e.raceFlights.rows) {
        rows.push_back({{row.STR, row.STR2, row.STR3}});
    }
    w.setListRows("RACEFLIGHTQ", rows);
}

void CopyDefaultFlight(sv::Window& w, CompetitorEdit& e)
{
    // With the option off, the flights edited race by race must survive a refresh of the window,
    // so nothing is copied over them.
    if (!FixedFlights()) {
        return;
    }
    for (sv::UQRecord& row : e.raceFlights.rows) {
        row.STR3 = w.text("FLIGHT");
    }
    ShowRaceFlights(w, e);
}

void RaceFlightEvent(sv::Window& w, CompetitorEdit& e, const platform::ui::Event& ev)
{
    if (ev.key == platform::ui::Key::MouseLeft2) {
        EditRaceFlight(w, e);
    } else if (ev.key == platform::ui::Key::MouseRight) {
        const int row = w.selected("RACEFLIGHTQ");
        std::string menu;
        const std::vector<std::string> values = FlightMenuValues(menu);
        const int chosen = values.empty() ? 0 : platform::ui::PopupMenu(menu);
        // The menu answers with a number from 1, and 0 means no choice: choosing 2 takes
        // values[1]. Without a selected race the choice is dropped.
        if (row > 0 && chosen > 0 && chosen <= static_cast<int>(values.size())) {
            SetRowFlight(w, e, row, values[static_cast<std::size_t>(chosen - 1)]);
        }
    }
}

void EditRaceFlight(sv::Window& w, CompetitorEdit& e)
{
    const int row = w.selected("RACEFLIGHTQ");
    if (row < 1) {
        platform::ui::Beep();
        return;
    }
    const sv::UQRecord& race = e.raceFlights.rows[static_cast<std::size_t>(row - 1)];
    // CompetitorLabel describes the current competitor, so this one is fetched again before the
    // title is built.
    se::GetCompetitor(e.handle);
    const std::string name = "Race " + race.STR + " (" + sv::Clip(race.STR2) + ")" + " for " + se::CompetitorLabel();
    // The dialog edits a copy, so cancelling leaves the row's flight as it was.
    std::string flight = race.STR3;
    if (sv::EditString(name, "Flight assignment", 1000, flight) == platform::ui::kCompleted) {
        SetRowFlight(w, e, row, flight);
    } else {
        w.select("RACEFLIGHTQ", row);
    }
}

void StoreRaceFlights(const sv::Window& w, const CompetitorEdit& e)
{
    for (const sv::UQRecord& row : e.raceFlights.rows) {
        // A race in which the competitor has no result entry is skipped, and no entry is created
        // for it. On success RESQ holds the entry that is changed and put back below.
        if (!se::GetResult(e.handle, row.INT)) {
            continue;
        }
        se::RESQ.rec.RACEFLIGHT = FixedFlights() ? w.text("FLIGHT") : row.STR3.substr(0, 40);
        se::RESQ.put();
    }
}

} // namespace km::editing
