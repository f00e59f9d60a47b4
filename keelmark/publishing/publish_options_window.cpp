// The results options window (WinPublishOptions): the page title and what the results page
// publishes. Every choice is a series option, so the series offers it again next time.
#include "keelmark/publishing/publish_options_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/publish_group_list.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "keelmark/services/util.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using Opt = std::int32_t se::SeriesOptions::*;

// The check boxes and the series option each one edits.
constexpr std::array<std::pair<const char*, Opt>, 19> kChecks{{
    {"INCLUDESERIES", &se::SeriesOptions::serpubincludeseries},
    {"INCLUDERACETABLES", &se::SeriesOptions::serpubincluderacetables},
    {"PUBLISHPRIZES", &se::SeriesOptions::serpubincludeprizes},
    {"INCLUDENOTES", &se::SeriesOptions::serpubincludenotes},
    {"PBREAK", &se::SeriesOptions::serpubpbreak},
    {"INCLUDECONTENTS", &se::SeriesOptions::serpubincludecontents},
    {"INCLUDECODES", &se::SeriesOptions::serpubincludecodes},
    {"PUBLISHDATES", &se::SeriesOptions::serpubincludedates},
    {"PUBLISHTIMES", &se::SeriesOptions::serpubincludetimes},
    {"SEPROW", &se::SeriesOptions::serseprow},
    {"PUBSTARTCOLS", &se::SeriesOptions::serpubstartcols},
    {"INCLUDESTARTTIMES", &se::SeriesOptions::serincludestarttimes},
    {"INCLUDEFINISHTIMES", &se::SeriesOptions::serincludefinishtimes},
    {"INCLUDELAPS", &se::SeriesOptions::serincludelaps},
    {"INCLUDECORRECTED", &se::SeriesOptions::serincludecorrected},
    {"INCLUDESPEED", &se::SeriesOptions::serincludespeed},
    {"INCLUDEEWIN", &se::SeriesOptions::serincludeewin},
    {"INCLUDERWIN", &se::SeriesOptions::serincluderwin},
    {"INCLUDEDNCS", &se::SeriesOptions::serincludedncs},
}};

// The race choices: 1 all races, 2 all sailed races, 3 just the races of the list.
constexpr int kJustTheseRaces = 3;
// INCLUDERACES goes with the race list RACENO of the series summary, INCLUDERACES2 with RACENO2 of
// the race tables; Refresh enables each list by its own choice.
constexpr std::array<std::pair<const char*, Opt>, 2> kRaceChoices{{
    {"INCLUDERACES", &se::SeriesOptions::serpubincluderaces},
    {"INCLUDERACES2", &se::SeriesOptions::serpubincluderaces2},
}};

// What the series window's result cells show, by view mode (1 to 13).
constexpr std::array<const char*, 13> kViewDescriptions{
    "finishes (place/elapsed-time/finish-time/code)",
    "corrected times",
    "scored points",
    "scored rank",
    "race ratings",
    "back calculated elapsed time (BCE)",
    "back calculated rating (BCR)",
    "start times",
    "flight assignments",
    "start names",
    "elapsed times",
    "scored points (no codes)",
    "scored rank (no codes)",
};

// The controls of the group list, usable only when the series has a field to group by.
const std::array<const char*, 6> kGroupControls{"INCLUDESCOREDGROUPSPR", "VALUE", "NONE", "ALL", "BUTTON5", "BUTTON6"};

// What the window keeps besides its controls. The group rows are edited here and reach the series
// only through StorePublishGroups.
struct PublishOptionsWindow {
    std::vector<PublishGroupRow> groups;
    bool hasGroupField = false;
    // Whether OnOpened has filled the controls; until then a Refresh or TabChanged event must load
    // them instead of reading them.
    bool opened = false;
};

// Brings the enabled state of the dependent controls in line with the choices they depend on. It
// changes no series option, so it can run after any event once the controls are loaded.
void Refresh(sv::Window& w, const PublishOptionsWindow& d)
{
    for (const char* control : kGroupControls) {
        w.setEnabled(control, d.hasGroupField);
    }
    w.setEnabled("PUBLISHPRIZES", se::SERPRIZEQ.records() > 0);
    const bool tables = w.checked("INCLUDERACETABLES");
    w.setEnabled("INCLUDERACES2", tables);
    // The list needs both its section ticked and choice 3: with the race tables off, RACENO2 stays
    // disabled even if "just these races" is chosen.
    w.setEnabled("RACENO2", tables && w.value("INCLUDERACES2") == kJustTheseRaces);
    const bool summary = w.checked("INCLUDESERIES");
    w.setEnabled("INCLUDERACES", summary);
    w.setEnabled("RACENO", summary && w.value("INCLUDERACES") == kJustTheseRaces);
    const std::string raceNo = sv::Trimmed(w.text("RACENO"));
    // Only a text that is a single number is held to the number of races: with 8 races, "12"
    // becomes "8" with a beep. Other texts are left for ParseRaceList to judge on Next.
    if (sv::IsNumberText(raceNo) && sv::TextToReal(raceNo) > static_cast<double>(se::RACQ.records())) {
        platform::ui::Beep();
        w.setText("RACENO", std::to_string(se::RACQ.records()));
    }
    // Applies when dates or times are published; one of them is enough.
    w.setEnabled("SEPROW", w.checked("PUBLISHDATES") || w.checked("PUBLISHTIMES"));
}

// Fills the controls from the series options. Refresh comes last because it reads the check boxes,
// choices and race list set before it, and needs hasGroupField.
void OnOpened(sv::Window& w, PublishOptionsWindow& d)
{
    d.opened = true;
    // Done before ScoredViewText, which takes the scoring system's name from the current SCRQ
    // record.
    se::SelectTopScoringSystem();
    w.setText("VENUE",
              !sv::IsBlank(se::SER.servenue)
                  ? sv::Clip(se::SER.servenue)
                  : sv::Translate("No venue name set up - Setup+SeriesProperties menu to do so (recommended)"));
    w.setText("EVENT",
              !sv::IsBlank(se::SER.serevent)
                  ? sv::Clip(se::SER.serevent)
                  : sv::Translate("No event name set up - Setup+SeriesProperties menu to do so (recommended)"));
    w.setText("SCORED", ScoredViewText());
    const std::vector<std::string> titles = TitleHistory();
    w.setItems("TITLE", titles);
    // The first title of the history is the one offered; with no history the title starts blank.
    w.setText("TITLE", titles.empty() ? std::string() : titles.front());
    for (const auto& [control, option] : kChecks) {
        w.setChecked(control, se::SER.*option != 0);
    }
    for (const auto& [control, option] : kRaceChoices) {
        const std::int32_t choice = se::SER.*option;
        // A stored value other than 1 or 2, such as 0, shows as choice 3, and Next then stores it
        // as 3.
        w.setValue(control, choice == 1 || choice == 2 ? choice : kJustTheseRaces);
    }
    w.setText("RACENO", sv::Clip(se::SER.serpubincludedrace));
    w.setText("RACENO2", sv::Clip(se::SER.serpubincludedrace2));
    w.setValue("FIRSTN", se::SER.serpubfirstn);
    w.setText("NOTES", se::SER.sernotes.str());
    d.hasGroupField = !PublishGroupField().empty();
    d.groups = LoadPublishGroups();
    sv::ShowPublishGroups(w, d.groups);
    Refresh(w, d);
}

// Next: true when the choices are stored and the window may close.
bool StorePublishOptions(sv::Window& w, PublishOptionsWindow& d)
{
    sv::UQ races;
    // Checked before anything is stored, so a wrong list leaves the series options as they were
    // and the window open at the field. Only the count returned matters here; the parsed races are
    // not used further.
    if (sv::ParseRaceList(w.text("RACENO"), races) == 0) {
        sv::MyMessage(sv::Translate("The format of the races to publish is not correct"));
        w.focus("RACENO");
        return false;
    }
    StoreTitle(w.text("TITLE"));
    // The same table that filled the check boxes stores them, so a new entry in kChecks is loaded
    // and saved without further code.
    for (const auto& [control, option] : kChecks) {
        se::SER.*option = w.checked(control) ? 1 : 0;
    }
    for (const auto& [control, option] : kRaceChoices) {
        se::SER.*option = w.value(control);
    }
    se::SER.serpubincludedrace = sv::Clip(w.text("RACENO"));
    se::SER.serpubincludedrace2 = sv::Clip(w.text("RACENO2"));
    se::SER.serpubfirstn = w.value("FIRSTN");
    // As the saved series file gives the notes back: their lines kept, a pasted tab or Ctrl-Z left out.
    se::SER.sernotes = seriesrecords::MultiLineTextAsRead(w.text("NOTES"));
    // The groups come last and decide the result: when they are not stored the window stays open,
    // though the other choices are already in the series options.
    return StorePublishGroups(d.groups);
}

void OnAccepted(sv::Window& w, PublishOptionsWindow& d, const platform::ui::Event& ev)
{
    // The group list sees each accepted event first; one that it handles goes no further.
    if (sv::PublishGroupListEvent(w, d.groups, ev)) {
        return;
    }
    const std::string& control = ev.control;
    if (control == "BUTTON8") {
        // The marks stay in the title as typed and are what ExpandTitle replaces: at 14:05 it
        // would give "Results are final as of 14:05 on December 15, 2026".
        w.setText("TITLE", "Results are final as of @ on #");
    } else if (control == "BUTTON7") {
        w.setText("TITLE", "Results are provisional as of @ on #");
    } else if (control == "BUTTON2") {
        if (StorePublishOptions(w, d)) {
            w.close(platform::ui::kCompleted);
        }
    } else if (control == "BUTTON1") {
        // Closes without StorePublishOptions, so what was changed in the controls is dropped.
        w.close(platform::ui::kCancelled);
    } else if (control == "INCLUDERACETABLES" || control == "INCLUDERACES" || control == "INCLUDERACES2" ||
               control == "INCLUDESERIES" || control == "PUBLISHDATES" || control == "PUBLISHTIMES") {
        // These are the check boxes and choices whose values Refresh reads. A control that others
        // come to depend on must be added both there and here.
        Refresh(w, d);
    }
}

// Without windows (tools): the options as they stand, stored as Next would store them; the
// response Next or Cancel would give.
int AcceptAsTheyStand()
{
    se::SelectTopScoringSystem();
    const std::vector<std::string> titles = TitleHistory();
    // The newest choice of title is not asked for here, so the first of the history is stored
    // again, or a blank one when there is none.
    StoreTitle(titles.empty() ? std::string() : titles.front());
    return StorePublishGroups(LoadPublishGroups()) ? platform::ui::kCompleted : platform::ui::kCancelled;
}

} // namespace

// Names the scoring system and the view. With system "Fleet" and view mode 3 the untranslated text
// is "Scored by Fleet, viewing scored points"; with a blank system name it is "Viewing scored
// points".
std::string ScoredViewText()
{
    // Modes count from 1 and the table from 0, so mode 3 reads entry 2. The mode must lie in 1 to
    // 13; a new mode needs its description added at the end of the table.
    const std::string view = sv::Translate(kViewDescriptions[static_cast<std::size_t>(se::ElapsedViewMode() - 1)]);
    if (sv::IsBlank(se::SCRQ.rec.FIELD)) {
        return sv::Translate("Viewing") + " " + view;
    }
    return sv::Translate("Scored by") + " " + sv::Clip(se::SCRQ.rec.FIELD) + sv::Translate(", viewing") + " " + view;
}

int WinPublishOptions()
{
    // Decided before the window is made, so that a run without windows never waits for events.
    if (sv::GetMessageMode() == sv::MessageMode::Headless) {
        return AcceptAsTheyStand();
    }
    PublishOptionsWindow d;
    sv::Window w("WinPublishOptions"); // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OnOpened(w, d);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            // If one of these events comes before OpenWindow, the controls are filled first;
            // otherwise Refresh would work on controls that do not yet show the series options.
            if (!d.opened) {
                OnOpened(w, d);
            } else {
                Refresh(w, d);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev);
            break;
        default:
            break;
        }
    }
    // The code given to close() in OnAccepted: completed after a successful Next, cancelled after
    // Cancel.
    return w.response();
}

} // namespace km::publishing
