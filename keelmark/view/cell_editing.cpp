// The selected grid cell edited in place, and cut, copied and pasted through the clipboard. Only
// competitor fields are edited here; a race cell leads to its result, another cell of a competitor
// row to the competitor.
#include "keelmark/view/cell_editing.h"

#include <string>

#include "keelmark/editing/edit_cell.h"
#include "keelmark/editing/edit_result.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "platform/ui/dialogs.h"

namespace km::view {
namespace {

namespace se = km::series;

// The selection, read from the grid: true when it is a competitor field of a competitor.
bool SelectCell(SeriesWindow& sw)
{
    GetSelectedRace(sw);
    return GetSelectedCompetitor(sw) != 0 && !sw.selectedField.empty();
}

// The competitor of the selected field cell made current; a beep and false on any other cell.
bool SelectFieldCellCompetitor(SeriesWindow& sw)
{
    if (!SelectCell(sw) || !se::GetCompetitor(sw.selectedCompetitor)) {
        platform::ui::Beep();
        return false;
    }
    return true;
}

// Stores a text in the selected field of the current competitor.
void StoreSelectedField(const SeriesWindow& sw, const std::string& text)
{
    se::SetCompField(sw.selectedField, text);
    se::COMQ.put();
    se::SeriesChanged = true;
}

} // namespace

int EditCellInPlace(SeriesWindow& sw)
{
    if (!SelectCell(sw)) {
        if (sw.selectedCompetitor != 0 && sw.selectedRace != 0) {
            km::editing::EditResult(sw.selectedCompetitor, sw.selectedRace);
            return RefreshView(sw);
        }
        if (sw.selectedCompetitor != 0) {
            return FindCommand("EDITCOMPETITOR")(sw);
        }
        return 0;
    }
    // The editor opens at its own remembered place, not over the cell.
    const int response = km::editing::EditCell(0, 0, sw.selectedCompetitor, sw.selectedField);
    return response == platform::ui::kCompleted ? RefreshView(sw) : 0;
}

int CopyCell(SeriesWindow& sw)
{
    if (SelectFieldCellCompetitor(sw)) {
        platform::ui::SetClipboardText(se::GetCompField(sw.selectedField));
    }
    return 0;
}

int CutCell(SeriesWindow& sw)
{
    if (SelectFieldCellCompetitor(sw)) {
        platform::ui::SetClipboardText(se::GetCompField(sw.selectedField));
        StoreSelectedField(sw, "");
    }
    return 0;
}

int PasteCell(SeriesWindow& sw)
{
    if (SelectFieldCellCompetitor(sw)) {
        StoreSelectedField(sw, platform::ui::ClipboardText());
    }
    return 0;
}

} // namespace km::view
