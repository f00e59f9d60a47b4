#pragma once

// What the windows that work on many competitors share: the selection box ("Select competitors" and
// its display text), the lists of competitor fields by heading, the competitors a selection picks in
// the order the series window shows them, and the text of that order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/uq.h"
#include "platform/ui/window.h"

namespace km::editing {

// ---- The selection of competitors
// ?COMEXPR shows the selection as text ("All competitors" when it picks everyone).
void ShowSelectionText(platform::ui::Window& w, const std::string& packed);
// "Select competitors": edits the selection under `caption`, then shows it.
void EditSelection(platform::ui::Window& w, const std::string& caption, std::string& packed);

// ---- Competitor fields in a drop list
// Fills `fields` (FillCompFieldList: STR what the list shows, STR2 the code when withHeadings) and the
// drop list, and chooses the row of `code` (none when no row has it).
void FillFieldList(platform::ui::Window& w, const char* control, km::services::UQ& fields, bool withHeadings,
                   const std::string& code);
// The code of the list's chosen row; blank when none is chosen.
std::string ChosenFieldCode(const platform::ui::Window& w, const char* control, const km::services::UQ& fields);
// The heading of a field's column (its code when it has none).
std::string FieldHeading(const std::string& code);

// ---- The accept loop the tool windows share
struct ToolWindowSteps {
    std::function<void()> open;                            // fills the controls
    std::function<void()> refresh;                         // redisplays (may be empty)
    std::function<bool()> commit;                          // the OK button's work: true when it was done
    std::function<void(const std::string& control)> other; // any other control accepted
};
// Runs the window until it closes: `commitButton` closes it completed once its work is done,
// "CANCEL" closes it cancelled.
void RunToolWindow(km::services::Window& w, const std::string& commitButton, const ToolWindowSteps& steps);

// ---- Display order
// Rebuilds the rank order and gives the competitors of SORTQ, in order, that the selection picks.
std::vector<std::int32_t> SelectedInDisplayOrder(const std::string& packed);
// The series window's sort order: the heading of its first sort column, and " + " and the second's
// when they differ.
std::string SortOrderText();

} // namespace km::editing
