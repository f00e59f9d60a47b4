// Moving on from a chosen boat: the result page proposes what the boat's start suggests, and Finish
// records the result as if the result cell had been edited.
#include <initializer_list>
#include <string>
#include <utility>

#include "keelmark/editing/sail_number_times.h"
#include "keelmark/editing/sail_number_wizard_window.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/typed_time_check.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;
using km::services::Translate;
using platform::ui::Window;

namespace {

// A typed time or place that cannot be stored: the user is told why, and the result page stays with
// the cursor on the text to mend.
bool Refuse(Window& w, const std::string& typed, const TypedTime& time, const char* control)
{
    platform::ui::Beep();
    std::string shown = sv::Trimmed(typed);
    if (time.text != shown) {
        shown += " (" + time.text + ")";
    }
    sv::MyMessage(Translate("This result cannot be recorded:") + " " + shown + "\r\n" + Translate(time.problem) + ".");
    w.focus(control);
    return false;
}

// Each typed time reads as a time; else the user is told which one does not and the cursor is on it.
bool TimesRead(Window& w, std::initializer_list<std::pair<const char*, sv::TimeKind>> times)
{
    for (const auto& [control, kind] : times) {
        if (!sv::CheckTypedTime(w, control, kind)) {
            platform::ui::Beep();
            return false;
        }
    }
    return true;
}

// The result as the page shows it, checked as scoring will read it and put into RESQ.rec; false
// (the user told) when it cannot be stored.
bool FillResult(Window& w, const BuiltResult& r)
{
    const std::string typed = w.text("FINISHTIME");
    const std::string laps = sv::Clip(w.text("LAPS"));
    se::ResRecord& res = se::RESQ.rec;
    switch (r.type) {
    case se::kResCode:
        res.RESTYPE = se::kResCode;
        res.CODE = r.code;
        return true;
    case se::kResElapsed: {
        if (!TimesRead(w, {{"FINISHTIME", sv::TimeKind::Elapsed}})) {
            return false;
        }
        const TypedTime elapsed = ElapsedFromTyped(r.elapsed);
        if (!elapsed.ok()) {
            return Refuse(w, typed, elapsed, "FINISHTIME");
        }
        res.RESTYPE = se::kResElapsed;
        res.ELAPSED = elapsed.text;
        res.STARTTIME = "";
        res.FINISHTIME = "";
        res.LAPS = laps;
        return true;
    }
    case se::kResFinish: {
        if (!TimesRead(w, {{"STARTTIME", sv::TimeKind::Start}, {"FINISHTIME", sv::TimeKind::Finish}})) {
            return false;
        }
        const TypedTime finish = FinishFromTyped(r.finishTime);
        if (!finish.ok()) {
            return Refuse(w, typed, finish, "FINISHTIME");
        }
        const TypedTime elapsed = ElapsedOfFinish(finish.text, r.startTime);
        if (!elapsed.ok()) {
            return Refuse(w, typed, TypedTime{finish.text, elapsed.problem}, "FINISHTIME");
        }
        res.RESTYPE = se::kResFinish;
        res.ELAPSED = elapsed.text;
        res.STARTTIME = r.startTime;
        res.FINISHTIME = finish.text;
        res.LAPS = laps;
        return true;
    }
    default: {
        const TypedTime place = PlaceFromTyped(r.place);
        if (!place.ok()) {
            return Refuse(w, typed, place, "FINISHTIME");
        }
        res.RESTYPE = se::kResPlace;
        res.RECORDEDPOS = place.text;
        return true;
    }
    }
}

} // namespace

void ProposeResult(Window& w, SailNoToolFields& d)
{
    if (d.competitor == 0 || !se::GetCompetitor(d.competitor)) {
        platform::ui::Beep();
        return;
    }
    const se::ResultDefaults proposed = se::GetResultDefaults(d.competitor, d.race);
    w.setText("LAPS", proposed.laps != 0 ? std::to_string(proposed.laps) : std::string());
    w.setText("STARTTIME", proposed.startTime);
    w.setText("FINISHTIME", "");
    std::int32_t type = proposed.kind;
    if (type == se::kResPlace) {
        w.setText("FINISHTIME", std::to_string(proposed.recordedPlace));
    } else if (type == se::kResCode) {
        w.setText("FINISHTIME", proposed.code);
        type = se::kResPlace;
    }
    ChooseResultType(w, type);
    ShowSailNoPage(w, d, kResultPage);
    FocusResultEntry(w);
}

bool RecordResult(Window& w, SailNoToolFields& d)
{
    SailNoToolStep(w, d); // the text as it stands now, whether or not its last keystroke was reported
    if (!w.enabled("NEXT") || d.competitor == 0 || d.race == 0) {
        platform::ui::Beep();
        return false;
    }
    const bool stored = se::GetResult(d.competitor, d.race);
    if (!FillResult(w, d.result)) {
        return false;
    }
    se::RESQ.rec.RESET = 0;
    if (stored) {
        se::RESQ.put();
    } else {
        se::RESQ.add(se::ResByHandles);
    }
    // A boat that finishes takes part in the series.
    if (se::GetCompetitor(d.competitor)) {
        se::COMQ.rec.EXCLUDE = 0;
        se::COMQ.put();
        w.setText("PREVIOUSSAILNO", se::GetCompField(ChosenField(w)));
    }
    se::SeriesChanged = true;
    sv::OnceMessage(Translate("This result has now been recorded as if you had edited the result cell directly.  The "
                              "Wizard will now restart so you can enter more results.  Press Cancel when done.  "
                              "Things like race number, resolve string, laps and start time are remembered for the "
                              "next boat."),
                    Translate("Sail number wizard..."), "reswiz");
    w.setText("RESOLVE", "");
    StoreSailNoToolSettings(w);
    d.returnValue = 0;
    w.close(platform::ui::kCompleted);
    return true;
}

} // namespace km::editing
