// The windows that add, choose and delete whole races: Add races, Select race and Delete races.
#include "keelmark/editing/race_windows.h"

#include <string>
#include <vector>

#include "keelmark/editing/entry_lists.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using sv::Translate;

using RaceEntry = ListEntry;

// ---- Delete races

enum class TickChoice { ByHand = 1, All, None, Sailed, Unsailed };

void ShowDeleteCount(sv::Window& w, const std::vector<RaceEntry>& races)
{
    // Counted afresh from the entries each time, so it has to be called after every change of a
    // tick. None and one have texts of their own because the general text is a plural.
    const int count = TickedCount(races);
    if (count == 0) {
        w.setText("HOWMANYSTR", Translate("No races will be deleted"));
    } else if (count == 1) {
        w.setText("HOWMANYSTR", Translate("1 race will be deleted"));
    } else {
        w.setText("HOWMANYSTR", std::to_string(count) + " " + Translate("races will be deleted"));
    }
}

// "By hand" leaves the ticks as they are.
void ApplyTickChoice(sv::Window& w, std::vector<RaceEntry>& races, TickChoice choice)
{
    // Each tick is set in the entry and in the window's row together: the deletion goes by the
    // entries, the user by the rows. Rows count from 1, so entry 0 is row 1.
    for (std::size_t i = 0; i < races.size(); ++i) {
        RaceEntry& race = races[i];
        switch (choice) {
        case TickChoice::All:
            race.TICK = 1;
            break;
        case TickChoice::None:
            race.TICK = 0;
            break;
        case TickChoice::Sailed:
            race.TICK = race.SAILED != 0 ? 1 : 0;
            break;
        case TickChoice::Unsailed:
            race.TICK = race.SAILED != 0 ? 0 : 1;
            break;
        default:
            // The choice is the same for every race, so "By hand" returns at the first one, before
            // any tick or the count is touched.
            return;
        }
        w.setRowTicked("RQ", static_cast<int>(i) + 1, race.TICK != 0);
    }
    ShowDeleteCount(w, races);
}

// OK of Delete races: true when the window may close.
bool DeleteTickedRaces(const std::vector<RaceEntry>& races)
{
    // Both refusals, nothing ticked and a question not confirmed, come before the first deletion,
    // so false means that no race was removed and the window stays open for another try.
    const int count = TickedCount(races);
    if (count == 0) {
        sv::MyMessage(Translate("No races selected for deletion!"));
        return false;
    }
    if (sv::Confirm(Translate("Delete the") + " " + std::to_string(count) + " " + Translate("races selected?")) != 1) {
        return false;
    }
    // Walks the window's own list and deletes by handle, so the table can shrink meanwhile without
    // disturbing the loop or the meaning of the remaining entries.
    for (const RaceEntry& race : races) {
        if (race.TICK != 0) {
            se::DeleteRace(race.HANDLE);
        }
    }
    if (se::RACQ.records() == 0) {
        sv::MyMessage(Translate("You have deleted all the races.  Keelmark needs at least one race in a series; a race "
                                "will be created now.  If you intend to merge or import into this series, you can "
                                "delete the created race later."));
    }
    return true;
}

void LoadDeleteRaces(sv::Window& w, std::vector<RaceEntry>& races, std::int32_t raceHandle)
{
    // The sailed marks are worked out before the list is built, because "Sailed races" and
    // "Unsailed races" go by the SAILED value in the entries. The call needs finalsSailed, but it
    // is not used here.
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    races = RacesByRank();
    // 0 when the race is not in the list; then nothing is ticked and no row is selected.
    const int tickedRow = RowOfHandle(races, raceHandle);
    if (tickedRow != 0) {
        races[static_cast<std::size_t>(tickedRow - 1)].TICK = 1;
    }
    ShowEntries(w, "RQ", races, true);
    w.select("RQ", tickedRow);
    // The order must match TickChoice, since the item's number is cast straight to it: "No races"
    // is item 3 and TickChoice::None is 3. A new choice has to be added at the same place in both.
    w.setItems("SELECTSTR1", {Translate("By hand"), Translate("All races"), Translate("No races"),
                              Translate("Sailed races"), Translate("Unsailed races")});
    w.select("SELECTSTR1", static_cast<int>(TickChoice::ByHand));
    ShowDeleteCount(w, races);
    w.focus("RQ");
}

} // namespace

std::int32_t NewRaceUI(std::int32_t raceHandle)
{
    // Stays 0 unless OK is pressed, which is how the caller recognises Cancel.
    std::int32_t result = 0;
    sv::Window w("WinNewRaceUI");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setText("HOWMANYSTR", Translate("Number of existing races:") + " " + std::to_string(se::RACQ.records()));
            w.setValue("NEWRACES", 1);
            w.focus("NEWRACES");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                // Starts from the race passed in, so a count of 0 or less returns it unchanged.
                // With 3 entered, AddRace runs three times and the third handle is returned.
                result = raceHandle;
                for (int i = w.value("NEWRACES"); i > 0; --i) {
                    result = se::AddRace();
                }
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return result;
}

std::int32_t EditRacePreface()
{
    std::int32_t result = 0;
    std::vector<RaceEntry> races;
    sv::Window w("WinEditRacePreface");
    // Shared by OK and the mouse selection in the list. Without a valid row it shows the message
    // and leaves the window open; otherwise it notes the handle before closing, and that handle
    // becomes the function's answer.
    const auto choose = [&] {
        const int row = w.selected("RQ");
        if (row < 1 || row > static_cast<int>(races.size())) {
            sv::MyMessage(Translate("No races selected to edit!"));
            return;
        }
        result = races[static_cast<std::size_t>(row - 1)].HANDLE;
        w.close(platform::ui::kCompleted);
    };
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            races = RacesByRank();
            ShowEntries(w, "RQ", races, false);
            // The first race is selected at the start, so pressing OK at once chooses the race of
            // lowest rank.
            w.select("RQ", races.empty() ? 0 : 1);
            w.focus("RQ");
            break;
        case EventKind::NewSelection:
            if (ev.control == "RQ" && ev.key == Key::MouseLeft2) {
                choose();
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                choose();
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return result;
}

void DeleteRaceUI(std::int32_t raceHandle)
{
    std::vector<RaceEntry> races;
    sv::Window w("WinDeleteRaceUI");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadDeleteRaces(w, races, raceHandle);
            break;
        case EventKind::Accepted:
            // The count is refreshed only when TakeRowTick answers true. When it does not, the
            // branches below test for other controls, so the event has no effect.
            if (ev.control == "RQ" && TakeRowTick(w, "RQ", races, ev.number)) {
                ShowDeleteCount(w, races);
            } else if (ev.control == "SELECTSTR1") {
                ApplyTickChoice(w, races, static_cast<TickChoice>(w.value("SELECTSTR1")));
            } else if (ev.control == "OK") {
                // The window closes only after the races are deleted; a refusal keeps it open with
                // the ticks as they were.
                if (DeleteTickedRaces(races)) {
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
