// "Set competitor field" (and "Search and replace", the same window naming fields by their codes):
// one competitor field of every selected competitor is set to a value or to another of its fields,
// replacing the old text, before it or after it; for per-race flights the flight in chosen races.
#include <algorithm>
#include <cstddef>
#include <string>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

// Both windows use this section, so what one remembers is what the other opens with.
constexpr const char* kSection = "SetAll";

// The actions and operations as the settings keep them (the radios count from 1).
enum : int { kSetValue = 0, kCopyField = 1 };
// These numbers are written to the settings, so renumbering them would change what saved choices
// mean. OnOpened clamps to 0 to 2 and must follow if an operation is added.
enum : int { kReplace = 0, kInsertBefore = 1, kAppendAfter = 2 };

struct SetFieldKind {
    const char* key;
    bool withHeadings; // the field lists show headings (else codes)
    // Affects just the message for a missing race result: translated, or the bare word.
    bool translateOops;
};

const SetFieldKind kSetField{"WinEditAllCompetitors", true, true};
const SetFieldKind kSearchAndReplace{"WinSearchandReplace", false, false};

// The state the handlers share while the window is open. Value, races, radios and ticks are not
// copied here; they are read from the controls when needed.
struct SetFieldWindow {
    explicit SetFieldWindow(const SetFieldKind& k) : kind(k) {}
    // A reference, so the kind must outlive the window; both kinds are constants of this file.
    const SetFieldKind& kind;
    // The selection of competitors as condition text, which ChangeCompetitors parses.
    std::string packed;
    std::string field;  // the target field's code
    std::string field2; // the source field's code
    // Filled together with the list FIELD and used by ChosenFieldCode to get from the chosen row
    // to a field code; fields2 does the same for FIELD2.
    sv::UQ fields;
    sv::UQ fields2;
};

// The operation on the current text C with the value V.
std::string Operated(const std::string& current, const std::string& value, int op, bool onlyBlanks)
{
    // With "Gold" as the current text and "A" as the value, inserting before gives "AGold" and
    // appending gives "GoldA", with no space put between. Replacing gives "A", unless only blanks
    // are to be filled; then "Gold" stays. That tick has no effect on the other two operations,
    // and Refresh disables it for them.
    switch (op) {
    case kInsertBefore:
        return sv::Clip(value) + sv::Clip(current);
    case kAppendAfter:
        return sv::Clip(current) + sv::Clip(value);
    default:
        return onlyBlanks && !sv::IsBlank(current) ? current : value;
    }
}

bool IsFlight(const std::string& field)
{
    return sv::SameText(field, "Flight");
}

// Flights that may change from race to race are set per race in the results.
bool PerRace(const SetFieldWindow& d)
{
    // Depends on the target field, so the answer is worked out anew at each use and can change
    // while the window is open.
    return se::SER.serallowfixedflights == 0 && IsFlight(d.field);
}

int Action(const sv::Window& w)
{
    // The radios count from 1 and the constants from 0: the second radio gives kCopyField.
    return w.value("ACTION") - 1;
}

int Op(const sv::Window& w)
{
    return w.value("OP") - 1;
}

std::string Named(const SetFieldWindow& d, const std::string& code)
{
    return d.kind.withHeadings ? FieldHeading(code) : code;
}

void FillValues(sv::Window& w, const SetFieldWindow& d)
{
    sv::UQ values;
    // Offers the values collected for the target field, so it must run again whenever d.field
    // changes.
    se::CollectCompFieldValues(values, d.field);
    w.setFileNameBox("VALUE", se::IsPhotoKey(d.field));
    sv::FillFromUQ(w, "VALUE", values);
}

// Brings the controls into line with the state. It has to follow each change of the selection, the
// target field or either radio, since the enabled and hidden controls depend on these.
void Refresh(sv::Window& w, const SetFieldWindow& d)
{
    ShowSelectionText(w, d.packed);
    const bool copy = Action(w) == kCopyField;
    w.setEnabled("FIELD2", copy);
    w.setEnabled("VALUE", !copy);
    w.setEnabled("ONLYBLANKS", Op(w) == kReplace);
    const bool races = PerRace(d);
    for (const char* control : {"RACES", "RACESPR", "VIEWFLIGHTS"}) {
        w.setHidden(control, !races);
    }
}

// The settings come first because the lists are filled from the codes in d, and Refresh comes last
// because it reads the radios set here.
void OnOpened(sv::Window& w, SetFieldWindow& d)
{
    d.packed = sv::GetSetting(kSection, "Packed", "");
    d.field = sv::GetSetting(kSection, "Field", "");
    d.field2 = sv::GetSetting(kSection, "Field2", "");
    FillFieldList(w, "FIELD", d.fields, d.kind.withHeadings, d.field);
    FillFieldList(w, "FIELD2", d.fields2, d.kind.withHeadings, d.field2);
    FillValues(w, d);
    w.setText("VALUE", sv::GetSetting(kSection, "Value", ""));
    w.setText("RACES", sv::GetSetting(kSection, "Races", ""));
    // Any saved action but 1 opens as setting a value.
    w.setValue("ACTION", se::TextToWhole(sv::GetSetting(kSection, "Action", "0")) == kCopyField ? 2 : 1);
    // Clamped before 1 is added: a saved 7 becomes 2 and selects the third radio, a saved -1
    // selects the first.
    w.setValue("OP", std::clamp(se::TextToWhole(sv::GetSetting(kSection, "Op", "0")), 0, 2) + 1);
    w.setChecked("VIEWFLIGHTS", se::TextToWhole(sv::GetSetting(kSection, "ViewFlights", "0")) != 0);
    w.setChecked("ONLYBLANKS", se::TextToWhole(sv::GetSetting(kSection, "OnlyBlanks", "0")) != 0);
    Refresh(w, d);
}

void OnFieldChosen(sv::Window& w, SetFieldWindow& d)
{
    const std::string code = ChosenFieldCode(w, "FIELD", d.fields);
    // No code for the choice: the former target stays in force.
    if (sv::IsBlank(code)) {
        return;
    }
    d.field = code;
    FillValues(w, d);
    // Puts in the new field's first value, or nothing if it has none, so that text meant for the
    // former field is not carried over.
    w.setText("VALUE", w.rowCount("VALUE") > 0 ? w.cell("VALUE", 1, 1) : std::string());
    Refresh(w, d);
}

// A refusal: the beep, the message and the focus on the control to mend.
bool Refused(sv::Window& w, const std::string& message, const char* focus)
{
    platform::ui::Beep();
    sv::MyMessage(message);
    // With a null name the focus stays where it is.
    if (focus != nullptr) {
        w.focus(focus);
    }
    // True in every case, so that a check can refuse and return in one statement.
    return true;
}

// Stops at the first fault, so one message appears at a time. Both fields are known to be filled
// by the time they are compared.
bool CopyRefused(sv::Window& w, const SetFieldWindow& d)
{
    if (sv::IsBlank(d.field)) {
        return Refused(w, Translate("Please select a target field"), "FIELD");
    }
    if (sv::IsBlank(d.field2)) {
        return Refused(w, Translate("Please select a field to copy from"), "FIELD2");
    }
    if (sv::SameText(d.field2, d.field)) {
        return Refused(w, Translate("Cannot copy from/to same field!"), "FIELD2");
    }
    return false;
}

std::string Question(const sv::Window& w, const SetFieldWindow& d)
{
    // Built from translated pieces that carry their own quotes. With Flight as the target, 3 in
    // RACES and Gold as the value, the untranslated text reads: Modify Flight for races 3 using
    // "Gold" for selected competitors?
    std::string question = Translate("Modify") + " " + Named(d, d.field);
    if (IsFlight(d.field)) {
        question += " " + Translate("for races") + " " + sv::Clip(w.text("RACES"));
    }
    if (Action(w) == kCopyField) {
        return question + " " + Translate("using") + " " + Named(d, d.field2) + " " +
               Translate("for selected competitors?");
    }
    return question + " " + Translate("using \"") + sv::Clip(w.text("VALUE")) +
           Translate("\" for selected competitors?");
}

// The change of every selected competitor, in table order.
void ChangeCompetitors(const sv::Window& w, const SetFieldWindow& d, const sv::UQ& races)
{
    // The controls are read once, ahead of the loop, so every competitor gets the same treatment.
    const bool perRace = PerRace(d);
    const bool copy = Action(w) == kCopyField;
    const int op = Op(w);
    const bool onlyBlanks = w.checked("ONLYBLANKS");
    const std::string typed = w.text("VALUE");
    se::ComExprList conditions;
    se::ParseComExpr(conditions, d.packed);
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        // Loads the competitor into COMQ.rec. The condition and field calls below take no
        // competitor as argument; they depend on this record being the current one.
        se::COMQ.get(i);
        // Tested before this competitor is changed, so a selection on the target field itself sees
        // the old text.
        if (se::EvalComExpr(conditions) == 0) {
            continue;
        }
        // When copying, the value is read afresh for each competitor.
        const std::string value = copy ? se::GetCompField(d.field2) : typed;
        if (!perRace) {
            se::SetCompField(d.field, Operated(se::GetCompField(d.field), value, op, onlyBlanks));
            // Writes the changed record back to the table.
            se::COMQ.put();
            continue;
        }
        // The handle links the competitor to the results, where a per-race flight is kept; the
        // competitor's own record is not written in this branch.
        const std::int32_t comHandle = se::COMQ.rec.HANDLE;
        for (const sv::UQRecord& race : races.rows) {
            // On success the result is the current record of RESQ. A missing one gives a message,
            // and the next race is still handled.
            if (!se::GetResult(comHandle, race.INT)) {
                sv::PlainMessage(d.kind.translateOops ? Translate("oops") : std::string("oops"));
                continue;
            }
            // The operation works on this race's flight, so appending can give a different text in
            // each race.
            se::RESQ.rec.RACEFLIGHT = Operated(se::RESQ.rec.RACEFLIGHT.str(), value, op, onlyBlanks);
            se::RESQ.put();
        }
    }
}

// Runs after a completed change, so a cancelled or refused one leaves the former settings.
// Operation and action are saved counting from 0, as OnOpened expects.
void Remember(const sv::Window& w, const SetFieldWindow& d)
{
    sv::PutSetting(kSection, "Races", w.text("RACES"));
    sv::PutSetting(kSection, "Packed", d.packed);
    sv::PutSetting(kSection, "Field", d.field);
    sv::PutSetting(kSection, "Field2", d.field2);
    sv::PutSetting(kSection, "Op", std::to_string(Op(w)));
    sv::PutSetting(kSection, "Action", std::to_string(Action(w)));
    sv::PutSetting(kSection, "ViewFlights", w.checked("VIEWFLIGHTS") ? "1" : "0");
    sv::PutSetting(kSection, "Value", w.text("VALUE"));
    sv::PutSetting(kSection, "OnlyBlanks", w.checked("ONLYBLANKS") ? "1" : "0");
}

// OK: true when the change was made and the window may close.
bool Change(sv::Window& w, const SetFieldWindow& d)
{
    // All checks and the question come before the first write, so a false return leaves the
    // competitors and the series as they were.
    sv::UQ races;
    if (PerRace(d)) {
        if (sv::ParseRaceList(w.text("RACES"), races) == 0) {
            return false;
        }
        // Without this an empty list would pass for a change: the loop over races would run zero
        // times for each competitor.
        if (races.records() == 0) {
            Refused(w,
                    Translate("The series is set up such that a competitors flight can change on a per race basis.  "
                              "Please specify the races that you wish make the flight assignment to.  Note that you "
                              "can change this setting so that competitors are always in the same flight from the "
                              "Flight tab of any Edit+Competitor window.  However the Flight field is intended as a "
                              "field for per race changes and so it would be more usual to use a different field."),
                    nullptr);
            return false;
        }
    }
    if (Action(w) == kCopyField && CopyRefused(w, d)) {
        return false;
    }
    // Any answer but 1 keeps the window open with its entries.
    if (sv::Confirm(Question(w, d)) != 1) {
        return false;
    }
    se::SeriesChanged = true;
    ChangeCompetitors(w, d, races);
    if (w.checked("VIEWFLIGHTS")) {
        se::SER.serelapsedview = 9;
    }
    // Turns the target field's column on for viewing and publishing, so that the change can be
    // seen in both.
    se::SetColumnView(se::kColField, d.field, "Yes");
    se::SetColumnPublish(se::kColField, d.field, "Yes");
    Remember(w, d);
    return true;
}

void OnAccepted(sv::Window& w, SetFieldWindow& d, const std::string& control)
{
    if (control == "BUTTON3") {
        // May alter d.packed, hence the refresh that shows the new selection.
        EditSelection(w, Translate("These competitors will be changed"), d.packed);
        Refresh(w, d);
    } else if (control == "FIELD") {
        OnFieldChosen(w, d);
    } else if (control == "FIELD2") {
        // Needs no refresh, as no control's state depends on the source field. A blank code keeps
        // the former one.
        const std::string code = ChosenFieldCode(w, "FIELD2", d.fields2);
        if (!sv::IsBlank(code)) {
            d.field2 = code;
        }
    } else if (control == "ACTION" || control == "OP") {
        Refresh(w, d);
    }
}

void SetFieldUI(const SetFieldKind& kind)
{
    SetFieldWindow d(kind);
    sv::Window w(kind.key);
    // The four callbacks open the window, refresh it, carry out OK and handle the other controls.
    // They hold d and w by reference, and both live until the window is done.
    RunToolWindow(w, "OK",
                  {[&] { OnOpened(w, d); }, [&] { Refresh(w, d); }, [&] { return Change(w, d); },
                   [&](const std::string& control) { OnAccepted(w, d, control); }});
}

} // namespace

void EditAllCompetitors()
{
    SetFieldUI(kSetField);
}

void SearchandReplace()
{
    SetFieldUI(kSearchAndReplace);
}

} // namespace km::editing
