/*
 * Keeps a list of publish groups and the window control that shows it in step. The vector is the
 * master copy: ticks and moves change it, and ShowPublishGroups rebuilds the rows from it. The
 * owner of the window passes its events to PublishGroupListEvent, which returns false for a
 * control that is not its own.
 */
#include "keelmark/service_windows/publish_group_list.h"

#include <cstddef>
#include <string>
#include <utility>

namespace km::services {

void ShowPublishGroups(platform::ui::Window& w, const std::vector<km::series::PublishGroupRow>& groups)
{
    std::vector<platform::ui::ListRow> rows;
    for (const km::series::PublishGroupRow& row : groups) {
        rows.push_back(platform::ui::ListRow{{row.value}, 1, 0, row.chosen ? 1 : 0});
    }
    w.setListRows("VALUE", rows);
}

void MovePublishGroup(platform::ui::Window& w, std::vector<km::series::PublishGroupRow>& groups, int by)
{
    const int row = w.selected("VALUE");
    const int other = row + by;
    // Rows count from 1, and a value below 1 is no selection. Moving row 3 of 3 down gives 4, so
    // nothing happens.
    if (row < 1 || other < 1 || other > static_cast<int>(groups.size())) {
        return;
    }
    std::swap(groups[static_cast<std::size_t>(row - 1)], groups[static_cast<std::size_t>(other - 1)]);
    // Positions are numbered anew from 1, so they match the order of the vector after the swap.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i].position = static_cast<int>(i) + 1;
    }
    ShowPublishGroups(w, groups);
    // The selection follows the moved group, so pressing the button again moves the same one
    // further.
    w.select("VALUE", other);
}

bool PublishGroupListEvent(platform::ui::Window& w, std::vector<km::series::PublishGroupRow>& groups,
                           const platform::ui::Event& ev)
{
    const std::string& control = ev.control;
    if (control == "NONE" || control == "ALL") {
        for (km::series::PublishGroupRow& row : groups) {
            row.chosen = control == "ALL";
        }
        ShowPublishGroups(w, groups);
    } else if (control == "VALUE") {
        if (ev.number >= 1 && ev.number <= static_cast<int>(groups.size())) {
            // The tick is copied back at once, or the next rebuild of the rows would undo it.
            groups[static_cast<std::size_t>(ev.number - 1)].chosen = w.rowTicked("VALUE", ev.number);
        }
    } else if (control == "BUTTON5") {
        MovePublishGroup(w, groups, -1);
    } else if (control == "BUTTON6") {
        MovePublishGroup(w, groups, 1);
    } else {
        return false;
    }
    return true;
}

} // namespace km::services
