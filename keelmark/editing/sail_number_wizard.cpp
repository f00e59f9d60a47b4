// The sail-number wizard (WinSailNoTool): pick the race once, then for each boat type its sail
// number and press Enter; the window's events.
#include "keelmark/editing/sail_number_wizard.h"

#include <algorithm>
#include <string>

#include "keelmark/editing/race_windows.h"
#include "keelmark/editing/sail_number_wizard_window.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/pictures/pictures.h"
#include "platform/ui/dialogs.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

namespace {

// The clock fills the finish time every half second while real-time finish times are on.
constexpr int kClockHundredths = 50;

int Page(const Window& w)
{
    return w.value("SHEET");
}

// The cursor goes into the sail-number box: a "*" (list everyone) and the resolve text are left
// behind.
void EnterSailNo(Window& w)
{
    if (sv::Trimmed(w.text("SAILNO")) == "*") {
        w.setText("SAILNO", "");
    }
    w.setText("RESOLVE", "");
    w.focus("SAILNO");
}

void Next(Window& w, SailNoToolFields& d)
{
    if (Page(w) == kRacePage) {
        // The race number as it stands now: Enter pressed in the number box reaches Next before the
        // box reports its change, and a number past the last race offers that race, not a page on.
        SailNoToolStep(w, d);
    } else if (d.race == 0) {
        ShowSailNoPage(w, d, kRacePage); // the race has gone (deleted in Edit race)
        return;
    }
    if (!w.enabled("NEXT")) {
        if (Page(w) == kRacePage) {
            FocusRaceNumber(w); // the race offered for creation, ready to be typed over
        }
        return;
    }
    switch (Page(w)) {
    case kRacePage:
        d.indexStale = true;
        ShowSailNoPage(w, d, kSailNoPage);
        EnterSailNo(w);
        SailNoToolStep(w, d);
        break;
    case kSailNoPage:
        ProposeResult(w, d);
        break;
    case kResultPage:
        RecordResult(w, d);
        break;
    default:
        break;
    }
}

void Back(Window& w, SailNoToolFields& d)
{
    const int page = Page(w);
    if (page == kRacePage) {
        d.returnValue = 1;
        w.close(platform::ui::kCancelled);
        return;
    }
    ShowSailNoPage(w, d, page - 1);
    if (page - 1 == kSailNoPage) {
        w.focus("SAILNO");
    }
}

void CreateRace(Window& w, SailNoToolFields& d)
{
    if (se::AddRace() != 0) {
        w.setValue("RACENO", static_cast<int>(se::RACQ.records()));
    }
    SailNoToolStep(w, d);
}

// A boat that is not in the series yet: a competitor with the typed value in the chosen field.
void NewCompetitor(Window& w, SailNoToolFields& d)
{
    const std::string typed = sv::Trimmed(ReadTypedSailNo(w.text("SAILNO")).text);
    const std::string field = ChosenField(w);
    if (sv::IsBlank(typed) || typed == "*" || sv::IsBlank(field)) {
        platform::ui::Beep();
        return;
    }
    const std::int32_t handle = se::AddCompetitor(0, false);
    if (handle == 0 || !se::GetCompetitor(handle)) {
        return;
    }
    se::SetCompField(field, typed);
    se::COMQ.rec.NOTES = sv::Translate("Created from sailno wizard");
    se::COMQ.put();
    se::SeriesChanged = true;
    d.indexStale = true;
    d.clickedRow = 0;
    SailNoToolStep(w, d);
    w.focus("SAILNO");
}

// The clock's time as the finish time of the boat crossing the line now.
void ClockTick(Window& w, SailNoToolFields& d)
{
    if (w.checked("REALTIME") && Page(w) == kResultPage && ChosenResultType(w) == se::kResFinish) {
        w.setText("FINISHTIME", platform::pictures::FormatTime(platform::pictures::ClockNow(), "@T04"));
        SailNoToolStep(w, d);
    }
}

// Down in the sail-number box jumps into the list; in the list it moves to the next row.
void JumpIntoList(Window& w, SailNoToolFields& d)
{
    const int rows = w.rowCount("SQ");
    if (rows == 0) {
        return;
    }
    const bool inList = w.focused() == "SQ";
    d.clickedRow = inList ? std::min(w.selected("SQ") + 1, rows) : 1;
    w.focus("SQ");
    SailNoToolStep(w, d);
}

void OnAccepted(Window& w, SailNoToolFields& d, const Event& ev)
{
    const std::string& c = ev.control;
    if (c == "NEXT") {
        Next(w, d);
    } else if (c == "BACK") {
        Back(w, d);
    } else if (c == "CREATERACE") {
        CreateRace(w, d);
    } else if (c == "EDITRACE") {
        EditRaceUI(d.race);
        SailNoToolStep(w, d);
    } else if (c == "NEW") {
        NewCompetitor(w, d);
    } else if (c == "HIDECOMPETITORSWITHRESULTS") {
        w.focus("SAILNO");
        SailNoToolStep(w, d);
    } else if (c == "RESULTTYPE") {
        SailNoToolStep(w, d);
        FocusResultEntry(w);
    } else if (c == "RACENO" || c == "MATCHTAIL" || c == "MATCHINGTAILS" || c == "IGNOREALPHA" || c == "FIELD" ||
               c == "SAILNO" || c == "RESOLVE" || c == "STARTTIME" || c == "FINISHTIME") {
        SailNoToolStep(w, d);
    }
}

void OnNewSelection(Window& w, SailNoToolFields& d, const Event& ev)
{
    if (ev.control == "SQ") {
        d.clickedRow = ev.number;
        SailNoToolStep(w, d);
    } else if (ev.control == "SAILNO" || ev.control == "RESOLVE") {
        if (ev.key == Key::None) { // an edit, not a cursor key
            d.clickedRow = 0;
            SailNoToolStep(w, d);
        }
    } else if (ev.control == "STARTTIME" || ev.control == "FINISHTIME") {
        SailNoToolStep(w, d);
    }
}

} // namespace

int SailNoTool(bool skip, int* response)
{
    SailNoToolFields d;
    sv::Window w("WinSailNoTool"); // in harvest mode it is closed already
    while (const Event ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadSailNoToolSettings(w, d);
            w.setTimer(kClockHundredths);
            if (skip) {
                PostNext(w, d);
            }
            break;
        case EventKind::Posted:
            if (ev.number == kPostedNext) {
                d.nextPosted = false;
                Next(w, d);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev);
            break;
        case EventKind::NewSelection:
            OnNewSelection(w, d, ev);
            break;
        case EventKind::AlertKey:
            if (ev.key == Key::Down && Page(w) == kSailNoPage) {
                JumpIntoList(w, d);
            } else if (ev.key == Key::Enter && Page(w) == kRacePage) {
                Next(w, d); // goes on when the race typed exists, though Next was disabled before
            } else if (ev.key == Key::Escape) {
                // Esc ends the wizard on every page, as the close box does, also from the boxes that
                // report each keystroke (where Esc would otherwise only empty the box).
                w.close();
            }
            break;
        case EventKind::Timer:
            ClockTick(w, d);
            break;
        default:
            break;
        }
    }
    if (response != nullptr) {
        *response = w.response();
    }
    return d.returnValue;
}

} // namespace km::editing
