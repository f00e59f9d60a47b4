// "Edit scoring code" (WinscrEditCode): one row of a code list, its method and its properties.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "keelmark/editing/scoring_choices.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "seriesrecords/field_text.h"

namespace km::editing {

namespace {

namespace se = km::series;
using km::services::Clip;
using km::services::IsBlank;
using km::services::Translate;
using platform::ui::EventKind;
using platform::ui::Window;

// The Yes/No properties of a code and their check boxes.
struct CodeFlag {
    const char* control;
    // A pointer to member, so that one loop can reach the field in whichever record it is given.
    platform::tables::Text<10> se::ScrCodeRecord::*field;
};
// Load and Store both walk this table, so a Yes/No property added here is shown and saved without
// further code, provided the window has a check box of that name.
constexpr CodeFlag kCodeFlags[] = {
    {"DISCARDABLE", &se::ScrCodeRecord::DISCARDABLE},
    {"PENALTY", &se::ScrCodeRecord::PENALTY},
    {"CAMETOSTARTAREA", &se::ScrCodeRecord::CAMETOSTARTAREA},
    {"STARTED", &se::ScrCodeRecord::STARTED},
    {"FINISHED", &se::ScrCodeRecord::FINISHED},
};

// The global display format of a code: its own, else the "default" row's, else "p c".
std::string DefaultCodeFormat(const std::string& code)
{
    const auto& formats = km::services::CODEFORMATQ;
    // The whole list is searched for the code's own key before "default" is tried, so a default
    // row that stands earlier cannot win. Only the code is lowered, not KEYCODE: "DNF" finds a row
    // whose key is "dnf".
    for (const std::string& key : {km::services::Lower(Clip(code)), std::string("default")}) {
        for (long i = 1; i <= formats.records(); ++i) {
            if (Clip(formats.at(i).KEYCODE.str()) == key) {
                return Clip(formats.at(i).FORMAT.str());
            }
        }
    }
    return "p c";
}

struct CodeWindow {
    // Load puts the stored value in and MethodChanged adds typed ones; the list lives only as long
    // as the window.
    std::vector<std::string> values; // the drop list of ?VALUE
};

void Refresh(Window& w)
{
    // With no method chosen the radio is 0, ChoiceValue gives an empty text and the race list
    // stays disabled.
    const bool averaged = km::services::SameText(ChoiceValue(CodeMethodChoices(), w.value("METHOD")), "Average (spec)");
    w.setEnabled("RACES", averaged);
    w.setEnabled("RACESPROMPT", averaged);
}

void Load(Window& w, CodeWindow& d, const se::ScrCodeRecord& row)
{
    w.setPicture("CODE", "s10");
    w.setText("CODE", Clip(row.CODE.str()));
    // A stored method that no radio has shows as 0, with none chosen; Store then keeps the stored
    // text.
    w.setValue("METHOD", ChoiceNumber(CodeMethodChoices(), row.METHOD.str()));
    if (!IsBlank(row.VALUE.str())) {
        d.values.push_back(Clip(row.VALUE.str()));
    }
    w.setItems("VALUE", d.values);
    w.setText("VALUE", Clip(row.VALUE.str()));
    w.setText("FORMAT", Clip(row.FORMAT.str()));
    w.setText("DESC", Clip(row.DESC.str()));
    w.setText("RACES", Clip(row.RACES.str()));
    for (const CodeFlag& f : kCodeFlags) {
        w.setChecked(f.control, km::services::IsYes((row.*f.field).str()));
    }
    w.setText("DEFAULTCODEFORMAT", "Default code format is \"" + DefaultCodeFormat(row.CODE.str()) + "\"");
    // Must follow the setting of METHOD, since Refresh reads the radio back from the window.
    Refresh(w);
    km::services::RestoreOpenTab(w, "SHEET", "EditCodeTab");
}

// A new method makes the value typed for the old one a choice of the drop list, and clears it.
void MethodChanged(Window& w, CodeWindow& d)
{
    const std::string value = Clip(w.text("VALUE"));
    if (!value.empty()) {
        // Keeps the list free of duplicates: "2" typed under one method and again under the next
        // is listed once.
        if (std::find(d.values.begin(), d.values.end(), value) == d.values.end()) {
            d.values.push_back(value);
        }
        w.setItems("VALUE", d.values);
        w.setText("VALUE", "");
    }
    Refresh(w);
}

// The row being edited is skipped, so keeping its code, or changing only the case of its letters,
// is not taken for a clash.
bool CodeTakenByAnotherRow(const se::ScrCodeList& codes, long row, const std::string& code)
{
    for (long i = 1; i <= codes.records(); ++i) {
        if (i != row && km::services::SameText(codes.at(i).CODE.str(), code)) {
            return true;
        }
    }
    return false;
}

// Every result of the series that has the old code (in any case) gets the new one.
void RenameResultCodes(const std::string& oldCode, const std::string& newCode)
{
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        if (km::services::SameText(se::RESQ.at(i).CODE.str(), oldCode)) {
            se::RESQ.change(i, [&](se::ResRecord& r) { r.CODE = newCode; });
            // Set only when a result was really renamed; a code that no result uses leaves the
            // flag as it was.
            se::SeriesChanged = true;
        }
    }
}

// Returns false, with no field of the row changed, when another row has the code; the check
// therefore comes before the row is fetched and filled. After true the list has been sorted, so
// the same row number may stand for a different code and must not be used again for this one.
bool Store(Window& w, se::ScrCodeList& codes, long row)
{
    km::services::RememberOpenTab(w, "SHEET", "EditCodeTab");
    // Each text as the saved series file gives it back (seriesrecords/field_text.h).
    const std::string code = Clip(seriesrecords::TextAsRead(w.text("CODE")));
    if (CodeTakenByAnotherRow(codes, row, code)) {
        km::services::MyMessage(Translate("A code called ") + code +
                                Translate(" already exists; please choose another name for this code."));
        return false;
    }
    codes.get(row);
    se::ScrCodeRecord& r = codes.rec;
    // Taken before CODE is overwritten, because the results are found by the old code further
    // down.
    const std::string oldCode = Clip(r.CODE.str());
    r.CODE = code;
    // Derived from the new code, so it has to be set whenever CODE is.
    r.KEYCODE = se::CodeKey(code);
    // With no radio chosen the value is empty and the row keeps the method it had.
    if (const std::string_view method = ChoiceValue(CodeMethodChoices(), w.value("METHOD")); !method.empty()) {
        r.METHOD = method;
    }
    r.VALUE = Clip(seriesrecords::TextAsRead(w.text("VALUE")));
    r.FORMAT = Clip(seriesrecords::TextAsRead(w.text("FORMAT")));
    r.DESC = Clip(seriesrecords::TextAsRead(w.text("DESC")));
    r.RACES = Clip(seriesrecords::TextAsRead(w.text("RACES")));
    for (const CodeFlag& f : kCodeFlags) {
        r.*f.field = km::services::YesNo(w.checked(f.control));
    }
    se::FitScrCodeTexts(r); // a long description is cut where the saved value ends
    // The row is written back before the sort, which may move it.
    codes.put();
    codes.sort(se::ScrCodeKey());
    // An exact comparison, unlike the clash check: turning "dnf" into "DNF" counts as a change and
    // rewrites the results' codes as well.
    if (code != oldCode) {
        RenameResultCodes(oldCode, code);
    }
    return true;
}

} // namespace

// Returns the window's response, or kCancelled without opening a window when the row cannot be
// fetched. The list and the results' codes are changed only when OK is accepted, so Cancel has
// nothing to undo here.
int scrEditCode(se::ScrCodeList& codes, long row)
{
    // The harvest walk opens the window with no code to edit.
    if (!km::services::HarvestMode && !codes.get(row)) {
        return platform::ui::kCancelled;
    }
    // A copy, because codes.rec is the list's working record, which Store fetches into and fills
    // again.
    const se::ScrCodeRecord original = codes.rec;
    km::services::Window w("WinscrEditCode");
    CodeWindow d;
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            Load(w, d, original);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            Refresh(w);
            break;
        case EventKind::Accepted:
            if (ev.control == "METHOD") {
                MethodChanged(w, d);
            } else if (ev.control == "OK") {
                if (Store(w, codes, row)) {
                    w.close(platform::ui::kCompleted);
                } else {
                    // The code was refused: the window stays open with everything typed so far,
                    // and the user is taken to the field to correct.
                    w.focus("CODE");
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::editing
