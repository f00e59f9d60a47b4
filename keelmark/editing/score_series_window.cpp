// The "Score series" window (WinScoreSeriesUI): the top-level scoring system to apply and how the
// competitors are grouped, then the scoring run.
#include "keelmark/editing/score_series_window.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

constexpr int kOneGroup = 1;
constexpr int kGroups = 2;

// The window's own data: the systems offered and the two field choices, which are kept even while
// the window does not use them (scoring as one group keeps the grouping field, and so on).
struct ScoreSeriesWindow {
    sv::UQ systems;            // STR the name, INT the handle
    std::string groupingField; // the field that splits the series into groups
    std::string sortingField;  // the field the results are ranked within after scoring
    bool opened = false;
    int result = 0;
};

std::string OrFleet(const std::string& field)
{
    return sv::IsBlank(field) ? std::string("Fleet") : sv::Clip(field);
}

std::int32_t HandleOfRow(const ScoreSeriesWindow& d, int row)
{
    return row >= 1 && row <= static_cast<int>(d.systems.records())
               ? d.systems.rows[static_cast<std::size_t>(row - 1)].INT
               : 0;
}

void Refresh(Window& w)
{
    const bool oneGroup = w.value("GROUPING") == kOneGroup;
    const bool extract = oneGroup && w.checked("EXTRACT");
    w.setEnabled("FIELD", !oneGroup);
    w.setEnabled("FIELDPROMPT", !oneGroup);
    w.setEnabled("EXTRACT", oneGroup);
    w.setEnabled("FIELD2", extract);
    w.setEnabled("FIELD2PROMPT", extract);
}

// Shows the choices the system of the list's row was last scored with.
void LoadSystem(Window& w, ScoreSeriesWindow& d, int row)
{
    if (!se::SelectScoringSystem(HandleOfRow(d, row))) {
        return;
    }
    const se::ScrRecord& scr = se::SCRQ.rec;
    d.groupingField = OrFleet(scr.SFIELD.str());
    d.sortingField = OrFleet(scr.SFIELD2.str());
    w.setText("FIELD", d.groupingField);
    w.setText("FIELD2", d.sortingField);
    if (sv::IsBlank(scr.FIELD.str())) {
        w.setValue("GROUPING", kOneGroup);
        w.setChecked("EXTRACT", !sv::IsBlank(scr.FIELD2.str()));
    } else {
        w.setValue("GROUPING", kGroups);
    }
}

void OnOpened(Window& w, ScoreSeriesWindow& d)
{
    d.opened = true;
    sv::UQ fields;
    se::FillCompFieldList(fields, false);
    for (const char* list : {"FIELD", "FIELD2"}) {
        sv::FillFromUQ(w, list, fields);
        w.setValue(list, 0); // until a system is loaded
    }
    se::InheritFleetSettings();
    se::ListTopScoringSystems(d.systems);
    sv::FillFromUQ(w, "SQ", d.systems);
    w.setValue("SQ", 0); // a system is chosen only when it is the series' own
    for (std::size_t i = 0; i < d.systems.records(); ++i) {
        if (d.systems.rows[i].INT == se::SER.serscoringhandle) {
            const int row = static_cast<int>(i) + 1;
            w.setValue("SQ", row);
            LoadSystem(w, d, row);
            break;
        }
    }
    Refresh(w);
}

// A required field left blank: told, and the focus goes to its list.
bool FieldMissing(Window& w, const std::string& field, const char* list)
{
    if (!sv::IsBlank(field)) {
        return false;
    }
    platform::ui::Beep();
    sv::MyMessage(sv::Translate("Please select a field."));
    w.focus(list);
    return true;
}

// "Score series": stores the choices in the chosen system and scores; false when the window stays.
bool ScoreSeries(Window& w, ScoreSeriesWindow& d)
{
    const std::int32_t handle = HandleOfRow(d, w.value("SQ"));
    if (handle == 0) {
        platform::ui::Beep();
        return false;
    }
    const bool oneGroup = w.value("GROUPING") == kOneGroup;
    const bool extract = w.checked("EXTRACT");
    // Checked before anything is stored, so that a refused choice leaves the system as it was.
    if (oneGroup ? extract && FieldMissing(w, d.sortingField, "FIELD2") : FieldMissing(w, d.groupingField, "FIELD")) {
        return false;
    }
    if (!se::SelectScoringSystem(handle)) {
        platform::ui::Beep();
        return false;
    }
    se::ScrRecord& scr = se::SCRQ.rec;
    scr.SFIELD = d.groupingField;
    scr.SFIELD2 = d.sortingField;
    if (oneGroup) {
        scr.FIELD = "";
        scr.FIELD2 = extract ? d.sortingField : std::string();
    } else {
        scr.FIELD = d.groupingField; // FIELD2 keeps what it had
    }
    se::SCRQ.put();
    se::SER.serscoringhandle = handle;
    se::SeriesChanged = true;

    for (const char* control : {"SCORE", "CANCEL", "SQ", "SQPROMPT", "GROUPING"}) {
        w.setEnabled(control, false);
    }
    // A run that stopped has shown its scoring problem; the series was scored as far as it could be.
    (void)km::scoring::ScoreSeriesGroups();
    return true;
}

void OnAccepted(Window& w, ScoreSeriesWindow& d, const std::string& control)
{
    if (control == "SQ") {
        LoadSystem(w, d, w.value("SQ"));
        Refresh(w);
    } else if (control == "GROUPING" || control == "EXTRACT") {
        Refresh(w);
    } else if (control == "FIELD") {
        d.groupingField = w.text("FIELD");
    } else if (control == "FIELD2") {
        d.sortingField = w.text("FIELD2");
    } else if (control == "SCORE") {
        if (ScoreSeries(w, d)) {
            d.result = 1;
            w.close(platform::ui::kCompleted);
        }
    } else if (control == "CANCEL") {
        w.close(platform::ui::kCancelled);
    }
}

} // namespace

int ScoreSeriesUI()
{
    ScoreSeriesWindow d;
    sv::Window w("WinScoreSeriesUI"); // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OnOpened(w, d);
            break;
        case EventKind::Refresh:
            if (!d.opened) {
                OnOpened(w, d);
            } else {
                Refresh(w);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev.control);
            break;
        default:
            break;
        }
    }
    return d.result;
}

} // namespace km::editing
