// Opening the sail-number wizard, and the choices it remembers from one boat to the next (and from
// one session to the next) in the "Remember" section of the settings.
#include <array>
#include <string>
#include <vector>

#include "keelmark/editing/sail_number_wizard_window.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/list_fillers.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace sv = km::services;
using platform::ui::Window;

namespace {

constexpr const char* kSection = "Remember";

// How a control's value is turned into the settings text and back. A new kind needs a case in both
// LoadRemembered and StoreSailNoToolSettings.
enum class Held { Number, Tick, Text, FieldChoice };

// Ties one setting to the control that shows it; defaultValue is handed to GetSetting along with
// the key.
struct Remembered {
    const char* key;
    const char* defaultValue;
    const char* control;
    Held held;
};

// Loading and storing both walk this table, so a choice is read back under the key it was written
// to. Another choice of an existing kind needs only a row here and the array size raised.
constexpr std::array<Remembered, 9> kRemembered{{
    {"SailNoToolRace", "1", "RACENO", Held::Number},
    {"SailNoToolMatchTail", "0", "MATCHTAIL", Held::Tick},
    {"SailNoToolMatchingTails", "0", "MATCHINGTAILS", Held::Number},
    {"SailNoToolIgnoreAlpha", "0", "IGNOREALPHA", Held::Tick},
    {"SailNoToolRealTime", "0", "REALTIME", Held::Tick},
    {"SailNoToolHideWithResults", "0", "HIDECOMPETITORSWITHRESULTS", Held::Tick},
    {"SailNoToolField", "SailNo", "FIELD", Held::FieldChoice},
    {"SailNoToolSailNo", "", "PREVIOUSSAILNO", Held::Text},
    {"SailNoToolIncludeExcluded", "1", "INCLUDEEXCLUDED", Held::Tick},
}};

// The remembered field among the field columns; the first column when the series has no longer a
// column for it.
void ChooseField(Window& w, const SailNoToolFields& d, const std::string& field)
{
    // List items count from 1; 0 selects nothing when there are no field columns.
    int item = d.fields.rows.empty() ? 0 : 1;
    for (std::size_t i = 0; i < d.fields.rows.size(); ++i) {
        if (sv::SameText(d.fields.rows[i].STR, field)) {
            item = static_cast<int>(i) + 1;
            break;
        }
    }
    w.setValue("FIELD", item);
}

// FIELD must have its items and d.fields its rows before this runs, because ChooseField looks the
// remembered name up there.
void LoadRemembered(Window& w, const SailNoToolFields& d)
{
    for (const Remembered& r : kRemembered) {
        const std::string value = sv::GetSetting(kSection, r.key, r.defaultValue);
        switch (r.held) {
        case Held::Number:
            // The cast drops any fraction, so a setting of "3.7" gives 3.
            w.setValue(r.control, static_cast<int>(sv::TextToReal(value)));
            break;
        case Held::Tick:
            // Any number other than 0 ticks the box, though storing writes only "1" or "0".
            w.setChecked(r.control, sv::TextToReal(value) != 0);
            break;
        case Held::Text:
            w.setText(r.control, value);
            break;
        case Held::FieldChoice:
            ChooseField(w, d, value);
            break;
        }
    }
}

} // namespace

// Prepares the wizard in a fixed order: the field list and the number ranges come first, then the
// remembered choices that depend on them, and the race page is shown last.
void LoadSailNoToolSettings(Window& w, SailNoToolFields& d)
{
    w.setTabBarHidden("SHEET", true);
    km::series::FillCompFieldList(d.fields, false);
    std::vector<std::string> fields;
    for (const auto& row : d.fields.rows) {
        fields.push_back(row.STR);
    }
    w.setItems("FIELD", fields);
    // Stays 1 until RecordResult has stored a result and sets it to 0.
    d.returnValue = 1;
    // The range reaches one past kMaxRaces.
    w.setRange("RACENO", 0, static_cast<int>(km::series::kMaxRaces) + 1);
    w.setRange("MATCHINGTAILS", 0, 20);
    LoadRemembered(w, d);
    km::series::FillCodeList(d.codes);
    sv::FillFromUQ(w, "FINISHTIME", d.codes);
    // The button's caption is kept as it stands before the first page is shown.
    d.createRaceCaption = w.text("CREATERACE");
    ShowSailNoPage(w, d, kRacePage);
}

// RecordResult calls this just before closing the window, while the controls can still be read, so
// the next boat starts from the same choices.
void StoreSailNoToolSettings(const Window& w)
{
    for (const Remembered& r : kRemembered) {
        std::string value;
        switch (r.held) {
        case Held::Number:
            value = std::to_string(w.value(r.control));
            break;
        case Held::Tick:
            value = w.checked(r.control) ? "1" : "0";
            break;
        case Held::Text:
        case Held::FieldChoice:
            // The field is stored by its text and not by its position, so the choice still holds
            // when the columns are in another order.
            value = w.text(r.control);
            break;
        }
        sv::PutSetting(kSection, r.key, value);
    }
}

} // namespace km::editing
