// "Seed competitor field": one competitor field of the selected competitors, in the order the series
// window shows them, gets a numeric sequence, random whole numbers or values dealt from a list.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/seeding.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

// Writes generated values into one field of the selected competitors. Seed drives the work: it
// turns the packed selection into handles in display order, has SeedValues build a list of values
// in the same order, and stores value k in competitor k through SeedOne. The chosen field and the
// selection live in SeedFieldWindow, while the other choices are read from the controls when
// needed. OnOpened restores the choices of the last run, and Remember saves them only after a
// successful seeding.
constexpr const char* kSection = "Seed";
// This bounds the start and the increment, not the running value: with both at 10000000 the third
// competitor gets 30000000.
constexpr double kSequenceLimit = 10000000;
constexpr int kRandomLimit = 10000000;

// These numbers are the values of the SEEDMETHOD control and are also stored in the settings, so
// renumbering them would change what a remembered choice means.
enum SeedMethod { kSequential = 1, kRandom = 2, kList = 3 };

struct SeedFieldWindow {
    std::string packed;
    std::string field;
    sv::UQ fields;
};

// The fallback is given as text so that a default and a stored setting go through the same
// conversion.
int Setting(const char* key, const char* fallback)
{
    return se::TextToWhole(sv::GetSetting(kSection, key, fallback));
}

// A number of the sequence as typed, held within the range the window allows.
double SequenceNumber(const sv::Window& w, const char* control)
{
    // A typed 20000000 is used as 10000000. Remember calls this too, so the saved number is the
    // one that was used.
    return std::clamp(sv::TextToReal(w.text(control)), -kSequenceLimit, kSequenceLimit);
}

void Refresh(sv::Window& w, const SeedFieldWindow& d)
{
    ShowSelectionText(w, d.packed);
    // The repeat controls are disabled while equal groups is the method. This depends on ALMETHOD,
    // so it must run again whenever that control changes, as OnAccepted does.
    const bool groups = w.value("ALMETHOD") == static_cast<int>(DealMethod::EqualGroups);
    w.setEnabled("ALREPEAT", !groups);
    w.setEnabled("ALREPEATPR", !groups);
}

void OnOpened(sv::Window& w, SeedFieldWindow& d)
{
    d.packed = sv::GetSetting(kSection, "Packed", "");
    d.field = sv::GetSetting(kSection, "Field", "");
    // The stored field code is passed in along with d.fields, the list that ChosenFieldCode later
    // uses to turn the user's choice back into a code.
    FillFieldList(w, "FIELD", d.fields, true, d.field);
    w.setText("SORTSTR", SortOrderText());
    for (const char* spin : {"NRLO", "NRHI"}) {
        w.setRange(spin, 0, kRandomLimit);
    }
    w.setRange("ALREPEAT", 1, kRandomLimit);
    w.setPicture("NSSTART", "n-12.2");
    w.setPicture("NSINCREMENT", "n-12.2");
    // Going through a number means the control receives number text whatever the setting holds.
    w.setText("NSSTART", sv::NumberText(sv::TextToReal(sv::GetSetting(kSection, "nsStart", "1"))));
    w.setText("NSINCREMENT", sv::NumberText(sv::TextToReal(sv::GetSetting(kSection, "nsIncrement", "1"))));
    w.setValue("NRLO", Setting("nrLo", "1"));
    w.setValue("NRHI", Setting("nrHi", "100"));
    w.setText("ALLIST", SettingToList(sv::GetSetting(kSection, "alList", "")));
    // The clamps here and on SEEDMETHOD keep a stored number from selecting a method that does not
    // exist: a SeedMethod of 7 becomes 3 and a 0 becomes 1.
    w.setValue("ALMETHOD", std::clamp(Setting("alMethod", "1"), kFirstDealMethod, kLastDealMethod));
    w.setValue("ALREPEAT", std::max(Setting("alRepeat", "1"), 1));
    w.setValue("SEEDMETHOD", std::clamp(Setting("SeedMethod", "1"), 1, 3));
    // This runs last because it reads the ALMETHOD value and the selection set above.
    Refresh(w, d);
}

// Writes one value into the seeded field of a competitor.
void SeedOne(const std::string& field, std::int32_t comHandle, const std::string& value)
{
    // SetCompField takes no competitor, so the right record must be current before it is called,
    // and put stores the change. A handle without a competitor is skipped, and its value is not
    // passed on to the next one.
    if (se::GetCompetitor(comHandle)) {
        se::SetCompField(field, value);
        se::COMQ.put();
    }
    sv::SpinBusyCursor();
}

// The values of the open tab, one per selected competitor; false when the list tab has no values.
bool SeedValues(sv::Window& w, const std::vector<std::int32_t>& selected, std::vector<std::string>& values)
{
    switch (w.value("SEEDMETHOD")) {
    case kSequential: {
        double value = SequenceNumber(w, "NSSTART");
        const double increment = SequenceNumber(w, "NSINCREMENT");
        // A start of 5 and an increment of 2 give three competitors 5, 7 and 9. A negative
        // increment counts down, and an increment of 0 gives everyone the same value.
        for (std::size_t i = 0; i < selected.size(); ++i, value += increment) {
            values.push_back(sv::NumberText(value));
        }
        return true;
    }
    case kRandom:
        // Each competitor gets a separate draw with no check against earlier ones, so two
        // competitors can end up with the same number.
        for (std::size_t i = 0; i < selected.size(); ++i) {
            values.push_back(std::to_string(RandomWhole(SeedingRandom(), w.value("NRLO"), w.value("NRHI"))));
        }
        return true;
    // Any value other than the two above is treated as the list method, which is worked out below
    // the switch.
    default:
        break;
    }
    // A list of blank lines has no values either: dealing it would never end.
    const std::vector<std::string> list = NonBlankLines(w.text("ALLIST"));
    if (list.empty()) {
        sv::MyMessage(Translate("Please enter a list of values one per line"));
        w.focus("ALLIST");
        return false;
    }
    Deal deal;
    deal.method = w.value("ALMETHOD");
    deal.repeat = w.value("ALREPEAT");
    // This is the number of competitors in the whole series, not of those selected, so the
    // sequence may come out longer than the selection; the loop in Seed ignores the surplus.
    deal.needed = static_cast<std::size_t>(se::COMQ.records());
    for (const std::int32_t handle : selected) {
        // Excluded competitors are not counted as group members, although they still receive a
        // value if selected. Ten selected with two excluded gives 8.
        deal.groupMembers += se::GetCompetitor(handle) && se::COMQ.rec.EXCLUDE == 0 ? 1 : 0;
    }
    values = DealSequence(list, deal, SeedingRandom());
    return true;
}

void Remember(const sv::Window& w, const SeedFieldWindow& d)
{
    sv::PutSetting(kSection, "Packed", d.packed);
    sv::PutSetting(kSection, "Field", d.field);
    sv::PutSetting(kSection, "SeedMethod", std::to_string(w.value("SEEDMETHOD")));
    sv::PutSetting(kSection, "nsStart", sv::NumberText(SequenceNumber(w, "NSSTART")));
    sv::PutSetting(kSection, "nsIncrement", sv::NumberText(SequenceNumber(w, "NSINCREMENT")));
    sv::PutSetting(kSection, "nrLo", std::to_string(w.value("NRLO")));
    sv::PutSetting(kSection, "nrHi", std::to_string(w.value("NRHI")));
    sv::PutSetting(kSection, "alList", ListToSetting(w.text("ALLIST")));
    sv::PutSetting(kSection, "alMethod", std::to_string(w.value("ALMETHOD")));
    sv::PutSetting(kSection, "alRepeat", std::to_string(w.value("ALREPEAT")));
}

// "Seed": true when the field was seeded and the window may close.
bool Seed(sv::Window& w, SeedFieldWindow& d)
{
    // While race flights are in use the Flight field is filled from the flight assignments, so
    // seeded values would not last; the field is refused before anything is asked or changed.
    if (se::SER.serallowfixedflights == 0 && sv::SameText(d.field, "Flight")) {
        platform::ui::Beep();
        sv::MyMessage(Translate(
            "You cannot seed the Flight field because it will be auto populated by the latest flight assignment.  "
            "This is because flights are set up to allow race flight assignments.  To change this setting use the "
            "Flight tab of any Edit+Competitor window.  However the Flight field is intended to be used as a per "
            "race value and it would mbe more usual to use another field for your purposes."));
        return false;
    }
    if (sv::Confirm(Translate("Seed") + " " + FieldHeading(d.field) + " " + Translate("field?")) != 1) {
        w.focus("FIELD");
        return false;
    }
    const std::vector<std::int32_t> selected = SelectedInDisplayOrder(d.packed);
    se::SeriesChanged = true;
    if (sv::IsBlank(d.field)) {
        platform::ui::Beep();
        sv::MyMessage(Translate("Please select a field to seed"));
        return false;
    }
    // All values are worked out before the first one is written, so an empty list stops the run
    // with no competitor changed.
    std::vector<std::string> values;
    if (!SeedValues(w, selected, values)) {
        return false;
    }
    // Both lengths are tested because the two lists need not match: extra values are dropped, and
    // competitors beyond the last value keep what they had.
    for (std::size_t k = 0; k < selected.size() && k < values.size(); ++k) {
        SeedOne(d.field, selected[k], values[k]);
    }
    Remember(w, d);
    // The seeded field is switched on as a column both in the view and in the published results,
    // so that the new values show.
    se::SetColumnView(se::kColField, d.field, "Yes");
    se::SetColumnPublish(se::kColField, d.field, "Yes");
    return true;
}

void OnAccepted(sv::Window& w, SeedFieldWindow& d, const std::string& control)
{
    if (control == "FIELD") {
        const std::string code = ChosenFieldCode(w, "FIELD", d.fields);
        // A blank code leaves the previously chosen field in force.
        if (!sv::IsBlank(code)) {
            d.field = code;
        }
    } else if (control == "BUTTON3") {
        EditSelection(w, Translate("These competitors will be seeded"), d.packed);
    } else if (control == "ALMETHOD") {
        Refresh(w, d);
    }
}

} // namespace

void SeedComField()
{
    SeedFieldWindow d;
    sv::Window w("WinSeedComField");
    // The callbacks hold d and w by reference, so both have to outlive this call. SEED names the
    // control that runs Seed; the last callback gets the names of other controls.
    RunToolWindow(w, "SEED",
                  {[&] { OnOpened(w, d); }, [&] { Refresh(w, d); }, [&] { return Seed(w, d); },
                   [&](const std::string& control) { OnAccepted(w, d, control); }});
}

} // namespace km::editing
