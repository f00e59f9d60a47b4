// The Edit result window (WinEditResult): what one competitor recorded in one race, and what scoring
// made of it. The entry is stored only on OK; the window never rescores.
#include "keelmark/editing/edit_result.h"

#include <string>

#include "keelmark/editing/edit_result_window.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/typed_time_check.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using namespace result_window;
using platform::ui::EventKind;
using platform::ui::Window;
using sv::Translate;

// View mode 3 shows scored points, 1 finishes.
constexpr std::int32_t kViewPoints = 3;
constexpr std::int32_t kViewFinishes = 1;

bool IsDncResult(std::int32_t type, const std::string& code)
{
    return type == se::kResCode && sv::SameText(code, "dnc");
}

// ---- Times that cannot be read

// The times the result type lets the user type (the enabled ones) must each read as a time; a
// disabled field is not what OK is about, whatever an older file left in it. False, after the
// message, with the cursor on the first time that cannot be read.
bool TimesAreReadable(Window& w)
{
    struct TimeControl {
        const char* control;
        sv::TimeKind kind;
    };
    constexpr TimeControl kTimes[] = {
        {"ELAPSED", sv::TimeKind::Elapsed},
        {"STARTTIME", sv::TimeKind::Start},
        {"FINISHTIME", sv::TimeKind::Finish},
    };
    for (const TimeControl& t : kTimes) {
        if (w.enabled(t.control) && !sv::CheckTypedTime(w, t.control, t.kind)) {
            return false;
        }
    }
    return true;
}

// ---- OK

// A result for an excluded competitor who has sailed nothing yet includes the competitor, unless
// the result says the competitor did not come.
void IncludeNewlySailedCompetitor(const ResultWindow& d, std::int32_t type, const std::string& code)
{
    if (!d.notSailed || type == se::kResNone || !se::GetCompetitor(d.comHandle) || se::COMQ.rec.EXCLUDE == 0 ||
        IsDncResult(type, code)) {
        return;
    }
    sv::OnceMessage(Translate("When you add a result for an excluded competitor that has not sailed any races "
                              "previously") +
                        Translate(", Keelmark will mark that competitor as included in the series."),
                    Translate("Auto-including competitor..."), "ExitRes3");
    se::GetCompetitor(d.comHandle);
    se::COMQ.rec.EXCLUDE = 0;
    se::COMQ.put();
}

// Scored points no longer match a changed result: the series view goes back to finishes.
void LeaveScoredPointsView()
{
    if (se::SER.serelapsedview != kViewPoints) {
        return;
    }
    se::SER.serelapsedview = kViewFinishes;
    sv::OnceMessage(Translate("When you change a result for a scored series and you are currently viewing scored "
                              "points") +
                        Translate(", Keelmark switches the view back to finishing results.  Score the series again "
                                  "to see the effects of your edit."),
                    Translate("Keelmark is going to change the series view..."), "ExitRes2");
}

void StoreResult(Window& w, const ResultWindow& d)
{
    const std::int32_t type = ShownResultType(w);
    const std::string code = sv::Clip(w.text("CODE"));
    IncludeNewlySailedCompetitor(d, type, code);
    if (type == se::kResFinish) {
        w.setText("ELAPSED", sv::ElapsedBetween(w.text("FINISHTIME"), w.text("STARTTIME")));
    }
    LeaveScoredPointsView();
    if (se::GetResult(d.comHandle, d.raceHandle)) {
        // Every field is stored whatever the type; the type decides which of them scoring uses.
        StoreResultFields(w, se::RESQ.rec);
        se::RESQ.rec.RESET = 0;
        se::RESQ.put();
    }
    if (IsDncResult(type, code)) {
        sv::OnceMessage(Translate("You can score the series without entering the DNC's - Keelmark will automatically "
                                  "convert blank results to DNC.  This is especially useful for club races"),
                        Translate("Keelmark assumes DNC..."), "dncresult");
    }
    se::SeriesChanged = true;
}

// ---- Events

void Opened(Window& w, ResultWindow& d)
{
    if (!LoadResult(w, d)) {
        w.close(platform::ui::kCancelled);
        return;
    }
    w.focus("RECORDEDPOS");
    if (d.tab != kResultTab) {
        w.setValue("SHEET", d.tab);
        return;
    }
    UpdateResultControls(w);
    FocusResultField(w);
}

void Accepted(Window& w, ResultWindow& d, const std::string& control)
{
    if (control == "RESULTTYPE") {
        PrefillResult(w, d);
        UpdateResultControls(w);
        FocusResultField(w);
    } else if (control == "STARTTIME" || control == "FINISHTIME" || control == "CODE") {
        UpdateResultControls(w);
    } else if (control == "OK") {
        if (TimesAreReadable(w)) {
            StoreResult(w, d);
            w.close(platform::ui::kCompleted);
        }
    } else if (control == "CANCEL") {
        w.close(platform::ui::kCancelled);
    }
}

} // namespace

void EditResult(std::int32_t comHandle, std::int32_t raceHandle)
{
    ResultWindow d;
    d.comHandle = comHandle;
    d.raceHandle = raceHandle;
    km::services::Window w("WinEditResult"); // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            Opened(w, d);
            break;
        case EventKind::TabChanged:
        case EventKind::Refresh:
            UpdateResultControls(w);
            break;
        case EventKind::Accepted:
            Accepted(w, d, ev.control);
            break;
        case EventKind::CloseWindow:
            // OK, Cancel and the close box all remember the open tab.
            if (d.loaded) {
                sv::RememberOpenTab(w, "SHEET", "EditResultTab");
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
