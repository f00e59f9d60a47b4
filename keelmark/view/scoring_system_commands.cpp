/*
 * Opens the scoring-system editors from three directions and rebuilds the view after each: the
 * general command, a pop-up that picks one top-level system, and a double-clicked property-bar
 * row. A row is matched by its EDITFUNC against two small tables, which decide between the general
 * command and the editor of the row's own system.
 */
#include "keelmark/view/scoring_system_commands.h"

#include <string>
#include <vector>

#include "keelmark/editing/scoring_systems.h"
#include "keelmark/series/scrq.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "keelmark/view/menu_items.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/dialogs.h"

namespace km::view {

namespace {

namespace se = km::series;

// The property-bar rows that open the editor, and the tab each opens it on (0: the tab it remembers).
struct PropertyEdit {
    std::int32_t editFunc;
    int tab;
};
// For example EDITFUNC 6 remembers tab 3 and then edits the system in the row's SCRHANDLE.
constexpr PropertyEdit kPropertyEdits[] = {{5, 1}, {6, 3}, {7, 2}, {8, 4}, {11, 0}};
// The rows that run the Edit scoring system command itself.
constexpr std::int32_t kScoringSystemsRows[] = {2, 3};

int EditSystem(SeriesWindow& sw, std::int32_t handle)
{
    km::editing::scrEdit(handle);
    return RefreshView(sw);
}

} // namespace

int EditScoringSystemCommand(SeriesWindow& sw)
{
    km::editing::EditScoringFromMenu();
    return RefreshView(sw);
}

int PickScoringSystemToEdit(SeriesWindow& sw)
{
    km::services::UQ systems;
    se::ListTopScoringSystems(systems);
    std::string menu;
    for (const auto& row : systems.rows) {
        menu += (menu.empty() ? "" : "|") + AsOneMenuItem(km::services::Clip(row.STR));
    }
    const int choice = platform::ui::PopupMenu(menu);
    // Menu items follow the order of systems.rows, so choice 3 edits rows[2]; an answer outside
    // the list edits nothing and skips the refresh.
    if (choice < 1 || choice > static_cast<int>(systems.rows.size())) {
        return 0;
    }
    return EditSystem(sw, systems.rows[static_cast<std::size_t>(choice - 1)].INT);
}

bool EditScoringSystemProperty(SeriesWindow& sw, const PropertyRow& row)
{
    // These rows ignore SCRHANDLE, as the general command finds its own system.
    for (const std::int32_t f : kScoringSystemsRows) {
        if (row.EDITFUNC == f) {
            EditScoringSystemCommand(sw);
            return true;
        }
    }
    for (const PropertyEdit& e : kPropertyEdits) {
        if (row.EDITFUNC == e.editFunc) {
            if (e.tab != 0) {
                // Stored before the editor opens, because the editor starts on the remembered tab.
                km::services::RememberTab("MainEditPropTab", e.tab);
            }
            EditSystem(sw, row.SCRHANDLE);
            return true;
        }
    }
    return false;
}

} // namespace km::view
