// The selected cell: which competitor and race it stands for, the selected-cell bar's texts, the
// highlight of the selected row, and selecting the row of a competitor.
#include <string>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/grid_rows.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

inline constexpr std::size_t kSelectedBarWidth = 100;

// Row of the competitor in the grid (from 1); 0 when it has none.
int RowOf(const SeriesWindow& sw, std::int32_t comHandle)
{
    // The grid counts rows from 1 and VQ from 0: a match at VQ[4] gives row 5.
    for (std::size_t i = 0; i < sw.VQ.size(); ++i) {
        if (sw.VQ[i].COMHANDLE == comHandle) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Passes every cell of row n but those of the two sort columns, which keep their own colour,
// through `pass`; true when a style changed.
bool PassRow(SeriesWindow& sw, int n, void (*pass)(GridRow&, int))
{
    // Row 0 means no row, and a remembered row can lie past the end once the grid has been rebuilt
    // with fewer rows; neither changes anything.
    if (n < 1 || n > static_cast<int>(sw.VQ.size())) {
        return false;
    }
    GridRow& row = sw.VQ[static_cast<std::size_t>(n - 1)];
    bool changed = false;
    for (int c = 1; c <= static_cast<int>(row.cells.size()); ++c) {
        // Columns count from 1 here to match the sort settings. With sort columns 2 and 5, a row
        // of six cells passes cells 1, 3, 4 and 6.
        if (c == se::SER.sersortcol || c == se::SER.sersortcol2) {
            continue;
        }
        const std::int32_t before = row.cells[static_cast<std::size_t>(c - 1)].style;
        pass(row, c);
        // Comparing styles, not counting calls, means that highlighting an already highlighted row
        // reports no change, and HighlightSelectedRow then leaves the grid alone.
        changed = changed || row.cells[static_cast<std::size_t>(c - 1)].style != before;
    }
    return changed;
}

std::string RaceSelectionText(std::int32_t race)
{
    // GetRace also makes the race the current RACQ record, which the date and time below are read
    // from.
    if (race == 0 || !se::GetRace(race)) {
        return {};
    }
    std::string text = sv::Translate("Selected race ::") + " " + se::RaceLabel();
    if (!sv::IsBlank(se::RACQ.rec.DATE)) {
        text += " " + sv::Clip(se::RACQ.rec.DATE);
    }
    if (!sv::IsBlank(se::RACQ.rec.TIME)) {
        text += " " + sv::Clip(se::RACQ.rec.TIME);
    }
    return text.substr(0, kSelectedBarWidth);
}

std::string CompetitorSelectionText(std::int32_t competitor)
{
    if (competitor == 0 || !se::GetCompetitor(competitor)) {
        return {};
    }
    return (sv::Translate("Selected competitor ::") + " " + se::CompetitorLabel()).substr(0, kSelectedBarWidth);
}

} // namespace

int SelectedGridRow(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        return sw.window->selected("VQ");
    }
    // Without a window the row is searched for afresh, so it stays right after VQ is rebuilt in
    // another order.
    return sw.selectedCompetitor != 0 ? RowOf(sw, sw.selectedCompetitor) : 0;
}

std::int32_t GetSelectedCompetitor(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        const int row = sw.window->selected("VQ");
        // A row outside VQ clears the selected competitor to 0. Without a window the stored value
        // is returned as it stands.
        sw.selectedCompetitor =
            row >= 1 && row <= static_cast<int>(sw.VQ.size()) ? sw.VQ[static_cast<std::size_t>(row - 1)].COMHANDLE : 0;
    }
    return sw.selectedCompetitor;
}

std::int32_t GetSelectedRace(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        std::int32_t what = 0;
        std::string spec;
        se::GetViewColumn(sw.window->selectedColumn("VQ"), what, spec);
        // For a race column the spec is the race's handle as text; for a field column it names the
        // field. At most one of the two is set, so choosing a field column drops the selected race
        // and the other way round.
        sw.selectedRace = what == se::kColRaces ? se::TextToWhole(spec) : 0;
        sw.selectedField = what == se::kColField ? spec : std::string();
    }
    return sw.selectedRace;
}

int ShowSelection(SeriesWindow& sw)
{
    sw.raceString = RaceSelectionText(GetSelectedRace(sw));
    sw.compString = CompetitorSelectionText(GetSelectedCompetitor(sw));
    if (sw.window != nullptr) {
        sw.window->setText("RACESTRING", sw.raceString);
        sw.window->setText("COMPSTRING", sw.compString);
    }
    return 0;
}

bool HighlightRow(SeriesWindow& sw)
{
    const std::int32_t selected = GetSelectedCompetitor(sw);
    if (selected == 0) {
        return false;
    }
    bool changed = false;
    if (sw.highlightedCompetitor != 0 && sw.highlightedCompetitor != selected) {
        // Must run before highlightedRow is overwritten below, since that still holds the row of
        // the previous competitor.
        changed = PassRow(sw, sw.highlightedRow, ClearRowHighlight);
    }
    sw.highlightedCompetitor = selected;
    sw.highlightedRow = SelectedGridRow(sw);
    // PassRow stands first because || stops at the first true operand: with `changed` in front, a
    // cleared old row would keep the new one from being highlighted.
    return PassRow(sw, sw.highlightedRow, SetRowHighlight) || changed;
}

int HighlightSelectedRow(SeriesWindow& sw)
{
    if (HighlightRow(sw)) {
        ShowGridRows(sw);
    }
    return 0;
}

int SelectCompetitorRow(SeriesWindow& sw)
{
    if (sw.selectedCompetitor == 0) {
        return 0;
    }
    // A grid with a single row selects that row even when it belongs to another competitor;
    // otherwise a competitor without a row leaves the selection untouched.
    const int row = sw.VQ.size() == 1 ? 1 : RowOf(sw, sw.selectedCompetitor);
    if (row == 0) {
        return 0;
    }
    if (sw.window == nullptr) {
        // Matters for the single-row case, where the row's competitor may differ from the one that
        // was selected.
        sw.selectedCompetitor = sw.VQ[static_cast<std::size_t>(row - 1)].COMHANDLE;
        return 0;
    }
    const int column = sw.window->selectedColumn("VQ");
    // The selected column is kept, so a selected race stays selected; with no column selected the
    // first is used.
    sw.window->selectCell("VQ", row, column > 0 ? column : 1);
    return 0;
}

} // namespace km::view
