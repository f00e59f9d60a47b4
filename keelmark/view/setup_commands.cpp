/*
 * Runs the setup commands of the series window: each hands the work to an editing routine and then
 * refreshes the view, passing on the refresh's result. EditSetupProperty is the way in from the
 * property bar and reaches two of these commands by number.
 */
#include "keelmark/view/setup_commands.h"

#include <string>

#include "keelmark/editing/clear_results.h"
#include "keelmark/editing/column_windows.h"
#include "keelmark/editing/prize_windows.h"
#include "keelmark/editing/rearrange_places.h"
#include "keelmark/editing/series_properties.h"
#include "keelmark/editing/user_interface.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/race_commands.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_view.h"

namespace km::view {

namespace se = km::series;

// The series' one entry of interface switches.
constexpr long kUiEntry = 1;

int ClearResultsCommand(SeriesWindow& sw)
{
    // Fetched in its own statement so that the race is read before the competitor; the evaluation
    // order of two call arguments is unspecified.
    const std::int32_t race = GetSelectedRace(sw);
    km::editing::ClearResults(GetSelectedCompetitor(sw), race);
    return RefreshView(sw);
}

int RearrangePlacesCommand(SeriesWindow& sw)
{
    GetSelectedCompetitor(sw);
    const std::int32_t race = ChosenRace(sw);
    // Without a race the command ends here, with no editing and no refresh; 0 keeps the window
    // open.
    if (race == 0) {
        return 0;
    }
    km::editing::EditPositions(race);
    return RefreshView(sw);
}

int UserInterfaceCommand(SeriesWindow& sw)
{
    km::editing::UserInterfaceOptions(kUiEntry);
    // The menu is rebuilt after the options window returns and before the refresh, so both follow
    // the switches as they now stand.
    BuildPublishMenu(sw);
    return RefreshView(sw);
}

int SeriesPropertiesCommand(SeriesWindow& sw)
{
    km::editing::SeriesOptions();
    return RefreshView(sw);
}

int PrizesCommand(SeriesWindow& sw)
{
    km::editing::EditPrizes();
    return RefreshView(sw);
}

bool EditSetupProperty(SeriesWindow& sw, std::int32_t editFunc)
{
    // The property-bar edit functions of the series properties, with the tab each opens on.
    struct PropertiesRow {
        std::int32_t editFunc;
        int tab;
    };
    for (const PropertiesRow r : {PropertiesRow{1, 1}, PropertiesRow{9, 2}, PropertiesRow{10, 3}}) {
        if (editFunc == r.editFunc) {
            // The tab has to be remembered before the command runs, as the window opens inside it:
            // editFunc 9 stores tab 2, then opens the properties.
            km::services::RememberTab("MainSerOptTab", r.tab);
            SeriesPropertiesCommand(sw);
            return true;
        }
    }
    if (editFunc == 4) {
        PrizesCommand(sw);
        return true;
    }
    // False means the number is none of 1, 4, 9 and 10; true says only that it was recognised, as
    // the command's own result is dropped.
    return false;
}

int ColumnsCommand(SeriesWindow& sw)
{
    // Cancel leaves the series as it was, its changed mark too.
    if (km::editing::colEditAll() == platform::ui::kCompleted) {
        se::SeriesChanged = true;
    }
    return RefreshView(sw);
}

int RenameColumnCommand(SeriesWindow& sw, std::int32_t what, std::string_view spec)
{
    km::editing::colEdit(what, spec);
    return RefreshView(sw);
}

} // namespace km::view
