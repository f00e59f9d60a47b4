/*
 * Connects the controls shared by the windows for many competitors to the series tables. A
 * selection travels as packed text: EditSelection changes the caller's string and shows it in
 * words, and SelectedInDisplayOrder parses that string and tests competitors against it.
 * FillFieldList and ChosenFieldCode work as a pair on one list, which must stay unchanged between
 * the two calls because the drop list gives back only a row number. RunToolWindow owns the event
 * loop and calls the window's own steps. Looking up competitors and races moves the current
 * records, so callers should fetch theirs again afterwards.
 */
#include "keelmark/editing/competitor_tool_support.h"

#include <cstddef>

#include "keelmark/editing/comp_selection_windows.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;

void ShowSelectionText(platform::ui::Window& w, const std::string& packed)
{
    w.setText("COMEXPR", se::ComExprText(packed));
}

void EditSelection(platform::ui::Window& w, const std::string& caption, std::string& packed)
{
    comExprEditPacked(caption, se::kComExprWidth, packed);
    packed = sv::Clip(packed);
    ShowSelectionText(w, packed);
}

void FillFieldList(platform::ui::Window& w, const char* control, sv::UQ& fields, bool withHeadings,
                   const std::string& code)
{
    se::FillCompFieldList(fields, withHeadings);
    sv::FillFromUQ(w, control, fields);
    int chosen = 0;
    for (std::size_t i = 0; i < fields.records(); ++i) {
        const sv::UQRecord& row = fields.rows[i];
        // With headings the code is in STR2, without them STR is the code itself. The first match
        // wins, and a blank code leaves 0, which ChosenFieldCode turns back into a blank code.
        if (!sv::IsBlank(code) && sv::SameText(withHeadings ? row.STR2 : row.STR, code)) {
            chosen = static_cast<int>(i) + 1;
            break;
        }
    }
    w.setValue(control, chosen);
}

std::string ChosenFieldCode(const platform::ui::Window& w, const char* control, const sv::UQ& fields)
{
    const int row = w.value(control);
    if (row < 1 || row > static_cast<int>(fields.records())) {
        return {};
    }
    const sv::UQRecord& chosen = fields.rows[static_cast<std::size_t>(row - 1)];
    return sv::IsBlank(chosen.STR2) ? chosen.STR : chosen.STR2;
}

std::string FieldHeading(const std::string& code)
{
    return se::ColumnHeading(se::kColField, code, true);
}

std::vector<std::int32_t> SelectedInDisplayOrder(const std::string& packed)
{
    se::SortCompetitors();
    se::ComExprList conditions;
    se::ParseComExpr(conditions, packed);
    std::vector<std::int32_t> handles;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        // EvalComExpr receives only the conditions and judges the current competitor, so
        // GetCompetitor has to come first. A handle that no longer finds a competitor is left out.
        if (se::GetCompetitor(handle) && se::EvalComExpr(conditions) != 0) {
            handles.push_back(handle);
        }
    }
    return handles;
}

// The steps open, commit and other are called without a test and must be set. The outcome stays in
// the window's response for the caller to read.
void RunToolWindow(km::services::Window& w, const std::string& commitButton, const ToolWindowSteps& steps)
{
    bool opened = false;
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case platform::ui::EventKind::OpenWindow:
            opened = true;
            steps.open();
            break;
        case platform::ui::EventKind::Refresh:
            // A refresh that arrives before the window has opened is ignored, since the controls
            // have not been filled yet.
            if (opened && steps.refresh) {
                steps.refresh();
            }
            break;
        case platform::ui::EventKind::Accepted:
            if (ev.control == commitButton) {
                // When commit returns false the window stays open, so the user can correct the
                // entries and try again.
                if (steps.commit()) {
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            } else {
                steps.other(ev.control);
            }
            break;
        default:
            break;
        }
    }
}

namespace {

std::string SortColumnHeading(long column)
{
    std::int32_t what = 0;
    std::string spec;
    if (!se::GetViewColumn(column, what, spec)) {
        return {};
    }
    // For a race column the spec is the race's number as text. If that race is not found, the
    // general heading below is used.
    if (what == se::kColRaces && se::GetRace(se::TextToWhole(spec))) {
        return se::RaceLabel();
    }
    return se::ColumnHeading(what, spec, true);
}

} // namespace

std::string SortOrderText()
{
    std::string text = SortColumnHeading(se::SER.sersortcol);
    // Compares column numbers, not headings: columns headed "Sail" and "Club" give "Sail + Club",
    // the same column twice gives "Sail".
    if (se::SER.sersortcol2 != se::SER.sersortcol) {
        text += " + " + SortColumnHeading(se::SER.sersortcol2);
    }
    return text;
}

} // namespace km::editing
