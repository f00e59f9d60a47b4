// The Edit competitor window: every field of one competitor, its flight in each race and the two
// series options of competitor editing. The window works on a copy of the competitor and stores it
// only on OK; it never rescores nor refreshes the series view (its callers do).
#include "keelmark/editing/edit_competitor.h"

#include <string>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/list_fillers.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Key;

// The competitors this one can be an alias of: none that is an alias itself, not this one.
void FillAliasList(sv::Window& w, CompetitorEdit& e)
{
    se::FillCompetitorList(e.aliases, 1, e.handle);
    sv::FillFromUQ(w, "FALIAS", e.aliases);
    if (e.work.ALIAS == 0) {
        return;
    }
    if (!se::GetCompetitor(e.work.ALIAS)) {
        return;
    }
    const std::string label = se::CompetitorLabel();
    for (std::size_t i = 0; i < e.aliases.rows.size(); ++i) {
        if (e.aliases.rows[i].STR == label) {
            w.select("FALIAS", static_cast<int>(i + 1));
            return;
        }
    }
}

void LoadCompetitor(sv::Window& w, CompetitorEdit& e)
{
    FillFieldDropLists(w);
    FillPersonDropLists(w);
    se::GetCompetitor(e.handle);
    // The copy and the caption are taken before FillAliasList, which may make another competitor
    // current. From here on the editing is done in e.work.
    e.work = se::COMQ.rec;
    w.setCaption(sv::Clip(w.caption()) + " :: " + se::CompetitorLabel());
    FillAliasList(w, e);
    LoadFields(w, e);
    w.setChecked("HIDEFIELDS", se::SER.serhidefields != 0);
    // Set before RefreshCompetitorWindow runs, which reads this box to decide whether the single
    // flight entry or the race list can be used.
    w.setChecked("ALLOWFIXEDFLIGHTS", se::SER.serallowfixedflights != 0);
    w.setChecked("GEDITNEXT", sv::GEDITNEXT);
    SetPersonPictures(w);
    // The role and the crew tab must agree when LoadPersons fills the person entries; both start
    // at 1.
    e.role = 1;
    w.setValue("CREWSHEET", 1);
    LoadPersons(w, e);
    // With fixed flights on, the rows take their text from the FLIGHT entry, so this follows
    // LoadFields.
    LoadRaceFlights(w, e);
    ShowUsedFields(w);
    SetEntryPrompts(w);
    ApplyInterfaceSwitches(w);
    FillClassList(w, e);
    RefreshCompetitorWindow(w, e);
}

// Moves the window's contents into the series. The order matters in places: the fields must be in
// e.work before the record is replaced, and the flight option must be set before the race flights
// are stored.
void StoreCompetitor(sv::Window& w, CompetitorEdit& e)
{
    StorePersons(w, e);
    se::SeriesChanged = true;
    // StoreRaceFlights asks this option, not the box, whether to write the one FLIGHT text or the
    // text of each row.
    se::SER.serallowfixedflights = w.checked("ALLOWFIXEDFLIGHTS") ? 1 : 0;
    StoreFields(w, e);
    // The whole record is overwritten below, so the copy must carry the handle of the competitor
    // being edited. If that competitor can't be found, its record is not written, but the options
    // and flights still are.
    e.work.HANDLE = e.handle;
    if (se::GetCompetitor(e.handle)) {
        se::COMQ.rec = e.work;
        se::COMQ.put();
    }
    se::SER.serhidefields = w.checked("HIDEFIELDS") ? 1 : 0;
    StoreRaceFlights(w, e);
    sv::PutSetting("Remember", "EditComp", std::to_string(ShowingTab(w)));
}

void ClearAlias(sv::Window& w, CompetitorEdit& e)
{
    // Changes only the working copy and the list; the competitor itself keeps its alias until OK.
    e.work.ALIAS = 0;
    w.select("FALIAS", 0);
    RefreshCompetitorWindow(w, e);
}

void OnAccepted(sv::Window& w, CompetitorEdit& e, const Event& ev)
{
    const std::string& c = ev.control;
    if (c == "OK") {
        StoreCompetitor(w, e);
        w.close(platform::ui::kCompleted);
    } else if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "GEDITNEXT") {
        // Takes effect at once, so Cancel does not bring back the earlier setting.
        sv::GEDITNEXT = w.checked("GEDITNEXT");
    } else if (c == "BOATCLASS") {
        RatingFromClass(w, e);
        RefreshCompetitorWindow(w, e);
    } else if (c == "HIDEFIELDS") {
        // Changes only what is shown; the series option follows when OK stores the competitor.
        ShowUsedFields(w);
    } else if (c == "HELM" || c == "CREW") {
        HelmOrCrewAccepted(w, e, c);
    } else if (c == "PERNAME") {
        PersonNameAccepted(w, e);
    } else if (c == "BUTTON6") {
        ClearAlias(w, e);
    } else if (c == "EDITFLIGHT") {
        EditRaceFlight(w, e);
    } else if (c == "GETISAF") {
        // Handled here although EnableLinkButtons switches this button, because it is not in the
        // table that LinkButtonPressed searches.
        LookUpPerson(w, e);
    } else if (!LinkButtonPressed(w, e, c)) {
        // LinkButtonPressed returns false for a control that is not one of its own, and then the
        // refresh is done here. For its own buttons it has already refreshed the window.
        RefreshCompetitorWindow(w, e);
    }
}

void OnNewSelection(sv::Window& w, CompetitorEdit& e, const Event& ev)
{
    if (ev.control == "FALIAS") {
        const int row = w.selected("FALIAS");
        // STR2 holds the alias's handle as text: row 3 with STR2 "17" sets ALIAS to 17. No
        // selected row means no alias.
        e.work.ALIAS = row > 0 ? se::TextToWhole(e.aliases.rows[static_cast<std::size_t>(row - 1)].STR2) : 0;
    } else if (ev.control == "RACEFLIGHTQ") {
        RaceFlightEvent(w, e, ev);
    } else if (ev.control == "PERID") {
        PersonIdTyped(w);
    } else if (ev.control == "SHEET" || ev.control == "CREWSHEET") {
        RefreshCompetitorWindow(w, e);
    }
}

void OnTabChanged(sv::Window& w, CompetitorEdit& e, const Event& ev)
{
    if (ev.control == "CREWSHEET") {
        // The role changes before the refresh, because the refresh takes the photo and the state
        // of the link buttons from the person entries.
        ChangeCrewRole(w, e, ev.number);
    }
    RefreshCompetitorWindow(w, e);
}

} // namespace

void RefreshCompetitorWindow(sv::Window& w, CompetitorEdit& e)
{
    CopyDefaultFlight(w, e);
    EnableLinkButtons(w);
    // Follows the check box, so ticking it switches the controls before anything is stored. Either
    // the one FLIGHT entry is open or the race list and its button, never both.
    const bool fixed = w.checked("ALLOWFIXEDFLIGHTS");
    w.setEnabled("FLIGHT", fixed);
    w.setEnabled("RACEFLIGHTQ", !fixed);
    w.setEnabled("EDITFLIGHT", !fixed);
    ShowPhoto(w);
}

// Returns the window's response, or kCancelled with a beep when the handle finds no competitor.
// The editing state lives in e for as long as the loop runs and is dropped on return, so what was
// not stored by OK is lost with it.
int EditCompetitor(std::int32_t handle)
{
    // The harvest walk opens every window, whatever competitor it is given.
    if (!sv::HarvestMode && !se::GetCompetitor(handle)) {
        platform::ui::Beep();
        return platform::ui::kCancelled;
    }
    CompetitorEdit e;
    e.handle = handle;
    sv::Window w("WinEditCompetitor");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            // The entries must be filled before FocusOnOpening chooses where the user starts.
            LoadCompetitor(w, e);
            FocusOnOpening(w, e);
            break;
        case EventKind::Refresh:
            RefreshCompetitorWindow(w, e);
            break;
        case EventKind::TabChanged:
            OnTabChanged(w, e, ev);
            break;
        case EventKind::NewSelection:
            OnNewSelection(w, e, ev);
            break;
        case EventKind::Accepted:
            OnAccepted(w, e, ev);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::editing
