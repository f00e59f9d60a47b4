// "Scoring systems" (WinscrEditAll): every top-level system and, on request, its fleet systems; and
// the series window's command that opens it or the editor of the top system.
#include <string>
#include <vector>

#include "keelmark/editing/scoring_snapshot.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::editing {

namespace {

namespace se = km::series;
using km::services::Clip;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

// Lists the scoring systems and carries out the commands on the chosen one. scrEditAll runs the
// event loop; LoadList rebuilds the list box and ListWindow::rows from SCRQ in the same order, so
// list row n is rows[n - 1]. The edit, new, fleet and delete commands find their row through
// ChosenRow, change the shared tables directly and then reload with LoadAndRefresh. Because
// nothing is buffered, the snapshot taken before the window opens is what makes Cancel possible.
// EditScoringFromMenu chooses between this list and the editor of one system.
struct SystemRow {
    std::string text;
    std::int32_t handle = 0;
    std::int32_t parent = 0; // 0 for a top-level system
};

// The selection is kept as a handle, because adding, deleting or showing fleets shifts the row
// numbers between two loads.
struct ListWindow {
    std::vector<SystemRow> rows;
    std::int32_t selected = 0; // the handle to select
};

// A fleet with FIELD "Division" and VALUE "A" reads " + Rule: when Division = A", followed by the
// overrides in brackets. FleetOverridesText takes no argument and so works from shared state,
// which is why LoadList gets the fleet record before calling this.
std::string FleetRowText(const se::ScrRecord& fleet)
{
    return " + Rule: when " + Clip(fleet.FIELD.str()) + " = " + Clip(fleet.VALUE.str()) + "    (" +
           se::FleetOverridesText() + ")";
}

void LoadList(Window& w, ListWindow& d)
{
    // This comes before the loops because it gives a series without a system the default one, so a
    // reload after the last delete has something to list.
    se::InheritFleetSettings();
    w.setText("SCORINGSYSTEM", Clip(se::SCRQ.rec.NAME.str()));
    // The handle is remembered here because SCRQ.get below moves the current record;
    // SelectScoringSystem puts it back after the loops.
    const std::int32_t current = se::CurrentScoringSystemHandle();
    d.rows.clear();
    const bool fleets = w.checked("SEERULES");
    // Each top-level system is followed by its own fleets, whatever their order in SCRQ. With A
    // (handle 1), B (handle 2) and a fleet of A (parent 1) stored in that order, the rows are A,
    // fleet, B, or just A, B while SEERULES is off.
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        const se::ScrRecord top = se::SCRQ.at(i);
        if (top.PARENT != 0) {
            continue;
        }
        d.rows.push_back(SystemRow{Clip(top.NAME.str()), top.HANDLE, 0});
        for (long j = 1; fleets && j <= se::SCRQ.records(); ++j) {
            if (se::SCRQ.at(j).PARENT == top.HANDLE) {
                se::SCRQ.get(j);
                d.rows.push_back(SystemRow{FleetRowText(se::SCRQ.rec), se::SCRQ.rec.HANDLE, top.HANDLE});
            }
        }
    }
    se::SelectScoringSystem(current);
    std::vector<platform::ui::ListRow> list;
    int select = 0;
    for (const SystemRow& r : d.rows) {
        list.push_back(platform::ui::ListRow{{r.text}});
        if (r.handle == d.selected && select == 0) {
            select = static_cast<int>(list.size());
        }
    }
    // A handle that is no longer listed, such as a deleted system or a hidden fleet, falls back to
    // the first row; an empty list selects row 0, meaning none.
    select = select == 0 ? 1 : select;
    w.setListRows("SQ", list);
    w.select("SQ", list.empty() ? 0 : select);
}

void Refresh(Window& w, const ListWindow& d)
{
    const int row = w.selected("SQ");
    // The range test comes first so that having no selection (row 0) never indexes rows; it counts
    // as not being a fleet row and leaves NEW enabled.
    const bool fleetRow =
        row >= 1 && row <= static_cast<int>(d.rows.size()) && d.rows[static_cast<std::size_t>(row - 1)].parent != 0;
    w.setEnabled("NEW", !fleetRow);
    w.setHidden("NEWRULE", !w.checked("SEERULES"));
}

void LoadAndRefresh(Window& w, ListWindow& d)
{
    LoadList(w, d);
    Refresh(w, d);
}

// The chosen row; without one a beep and the focus to the list.
const SystemRow* ChosenRow(Window& w, const ListWindow& d)
{
    const int row = w.selected("SQ");
    if (row < 1 || row > static_cast<int>(d.rows.size())) {
        platform::ui::Beep();
        w.focus("SQ");
        return nullptr;
    }
    return &d.rows[static_cast<std::size_t>(row - 1)];
}

void EditRow(Window& w, ListWindow& d)
{
    if (const SystemRow* r = ChosenRow(w, d)) {
        // The handle is copied out of the row first, since the reload clears d.rows and leaves r
        // dangling.
        d.selected = r->handle;
        scrEdit(d.selected);
        LoadAndRefresh(w, d);
    }
}

void NewSystem(Window& w, ListWindow& d)
{
    if (const SystemRow* r = ChosenRow(w, d)) {
        // From a fleet row the parent's handle is passed, so the new system is always based on a
        // top-level one.
        d.selected = se::NewScoringSystem(r->parent != 0 ? r->parent : r->handle);
        se::SeriesChanged = true;
        LoadAndRefresh(w, d);
    }
}

void NewFleet(Window& w, ListWindow& d)
{
    if (const SystemRow* r = ChosenRow(w, d)) {
        // The first argument is the chosen row, the second the top-level system above it. A fleet
        // with handle 7 under system 2 passes (7, 2); system 2 itself passes (2, 2).
        d.selected = se::NewFleetScoringSystem(r->handle, r->parent != 0 ? r->parent : r->handle);
        se::SeriesChanged = true;
        LoadAndRefresh(w, d);
    }
}

void DeleteRow(Window& w, ListWindow& d)
{
    const SystemRow* r = ChosenRow(w, d);
    if (r == nullptr) {
        return;
    }
    if (km::services::Confirm("Delete " + r->text + "?") != 1) {
        return;
    }
    se::DeleteScoringSystem(r->handle);
    se::SeriesChanged = true;
    // The message has to come before the reload, because LoadList is what brings in the
    // replacement system and the count would no longer be 0 afterwards.
    if (se::SCRQ.records() == 0) {
        km::services::MyMessage(km::services::Translate(
            "You have deleted all the scoring systems.  Keelmark will add one based on RRS Appendix A.  You can "
            "rename it and reconfigure it as you wish."));
    }
    LoadAndRefresh(w, d);
    w.focus("SQ");
}

void LoadSystemList(Window& w, ListWindow& d)
{
    // The check box is set before the first load because LoadList reads it to decide whether
    // fleets are listed.
    w.setChecked("SEERULES", km::services::GetSetting("AllSys", "SeeRules", "0") == "1");
    w.setListFormat("SQ", "146L(2)|M@s200@");
    se::InheritFleetSettings();
    const std::int32_t top = se::SER.serscoringhandle;
    bool topLevel = false;
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        topLevel = topLevel || (se::SCRQ.at(i).HANDLE == top && se::SCRQ.at(i).PARENT == 0);
    }
    // The series' own system is preselected only if it is present and top-level; otherwise the
    // first record is, and 0 stands for an empty table.
    d.selected = topLevel ? top : (se::SCRQ.records() > 0 ? se::SCRQ.at(1).HANDLE : 0);
    LoadAndRefresh(w, d);
}

} // namespace

void scrEditAll()
{
    // The snapshot must be built before the window handles its first event, since LoadSystemList
    // may already change the systems.
    const ScoringSnapshot snapshot;
    ListWindow d;
    bool opened = false;
    km::services::Window w("WinscrEditAll");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
        case EventKind::Refresh:
            // Only the first of these events loads the list, so later refreshes keep the user's
            // current row and check box.
            if (!opened) {
                opened = true;
                LoadSystemList(w, d);
            }
            break;
        case EventKind::NewSelection:
            Refresh(w, d);
            if (ev.control == "SQ" && (ev.key == Key::MouseLeft2 || ev.key == Key::Enter)) {
                EditRow(w, d);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "EDIT") {
                EditRow(w, d);
            } else if (ev.control == "NEW") {
                NewSystem(w, d);
            } else if (ev.control == "NEWRULE") {
                NewFleet(w, d);
            } else if (ev.control == "DELETE") {
                DeleteRow(w, d);
            } else if (ev.control == "SEERULES") {
                LoadAndRefresh(w, d);
            } else if (ev.control == "OK") {
                // The SEERULES choice is stored on OK only, so a cancelled window leaves the
                // remembered one alone.
                km::services::PutSetting("AllSys", "SeeRules", w.checked("SEERULES") ? "1" : "0");
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    snapshot.RestoreUnlessCompleted(w.response()); // Cancel: every change since opening is undone
}

void EditScoringFromMenu()
{
    if (se::uiProp(1) != 0) {
        scrEditAll();
        return;
    }
    se::InheritFleetSettings(); // a series without a system gets the default one first
    // The handle passed to scrEdit is read only after this call, so that the top system is the one
    // edited.
    se::SelectTopScoringSystem();
    scrEdit(se::SER.serscoringhandle);
}

} // namespace km::editing
