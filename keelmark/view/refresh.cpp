// The refresh after every command: the grid, its format, the property bar, the title and menus, the
// selection and the bars' texts, rebuilt from the series tables. Nothing here scores.
#include "keelmark/view/refresh.h"

#include <string>
#include <utility>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/grid_rows.h"
#include "keelmark/view/other_instances.h"
#include "keelmark/view/series_view.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

inline constexpr std::size_t kViewingWidth = 60;
inline constexpr int kSaveStatusZone = 2;
inline constexpr int kViewModes = 13;

void ShowToolbarChecks(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return;
    }
    sw.window->setChecked("HIDEUNSAILED", se::SER.serhideunsailed != 0);
    sw.window->setChecked("HIDEEXCLUDED", se::SER.serhideexcluded != 0);
    sw.window->setChecked("HIDEDISCARDS", se::SER.serhidediscards != 0);
}

// The menu item of the view mode is ticked and its text names the view.
void ShowViewMode(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return;
    }
    platform::ui::Window& w = *sw.window;
    const std::int32_t mode = SettleViewMode();
    for (int n = 1; n <= kViewModes; ++n) {
        w.setChecked("E" + std::to_string(n), n == mode);
    }
    sw.viewingString = sv::RemoveAmpersands(w.text("E" + std::to_string(mode))).substr(0, kViewingWidth);
    w.setText("SERVIEWING", sw.viewingString);
}

void ShowEventBar(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        sw.window->setText("EVENTSTR", sw.eventString);
        sw.window->setText("SCORSTRING", sw.scoringString);
    }
}

// With nothing selected, the first cell is: the grid's, or without a window its competitor and
// column become the selection.
void SelectFirstCell(SeriesWindow& sw)
{
    if (sw.VQ.empty()) {
        return;
    }
    if (sw.window != nullptr) {
        sw.window->selectCell("VQ", 1, 1);
        return;
    }
    sw.selectedCompetitor = sw.VQ.front().COMHANDLE;
    std::int32_t what = 0;
    std::string spec;
    se::GetViewColumn(1, what, spec);
    sw.selectedField = what == se::kColField ? spec : std::string();
    sw.selectedRace = what == se::kColRaces ? se::TextToWhole(spec) : 0;
}

} // namespace

std::string SaveStatusText()
{
    return sv::Translate(se::SeriesChanged ? "Save needed" : "Clean");
}

int ShowSaveStatus(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        sw.window->setStatusText(kSaveStatusZone, SaveStatusText());
    }
    return 0;
}

void ShowGridRows(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return;
    }
    std::vector<std::vector<platform::ui::GridCellValue>> rows;
    rows.reserve(sw.VQ.size());
    for (const GridRow& row : sw.VQ) {
        std::vector<platform::ui::GridCellValue> cells;
        cells.reserve(row.cells.size());
        for (const GridCell& cell : row.cells) {
            cells.push_back({cell.text, cell.style});
        }
        rows.push_back(std::move(cells));
    }
    sw.window->setGridRows("VQ", std::move(rows));
}

int RefreshView(SeriesWindow& sw)
{
    sv::SetBusyCursor();
    ShowToolbarChecks(sw);
    if (se::SeriesIsOpen()) {
        se::UIQ.get(1);
        ShowSaveStatus(sw);
        BuildGridRows(sw);
        ShowViewMode(sw);
        ShowEventBar(sw);
        BuildListFormat(sw);
        FillPropertyBar(sw);
        UpdateTitleAndMenus(sw);
        // The title and menus show every bar of an open series: those that the options hide go again.
        LayoutView(sw);
        HighlightRow(sw);
        ShowGridRows(sw);
        ShowSelection(sw);
        if (SelectedGridRow(sw) == 0 && sv::IsBlank(sw.filterText)) {
            SelectFirstCell(sw);
        }
    } else {
        UpdateTitleAndMenus(sw);
    }
    BuildWindowsMenu(sw);
    sv::ClearBusyCursor();
    return 0;
}

} // namespace km::view
