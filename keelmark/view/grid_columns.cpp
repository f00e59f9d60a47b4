// The grid's columns: the view mode, the columns a new series shows first, the on-screen column
// lists and the sort columns a series starts with.
#include "keelmark/view/grid_rows.h"

#include <optional>
#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/text.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

inline constexpr std::int32_t kNoSortColumn = -1;

// The competitor field the current scoring system splits the series by ("Fleet"); blank for none.
std::string SplitField()
{
    const std::string field = sv::Clip(se::SCRQ.rec.FIELD);
    return !sv::IsBlank(field) ? field : sv::Clip(se::SCRQ.rec.FIELD2);
}

// A grid column by what it shows rather than by where it stands.
struct ShownColumn {
    std::int32_t what = 0;
    std::string spec;
};

// The column at on-screen position n of the grid as it is laid out now; none for a position the
// grid does not have (the -1 of a series without sort columns, the 0 that stands for Rank, a grid not
// laid out yet for this series).
std::optional<ShownColumn> ColumnAt(std::int32_t n)
{
    ShownColumn column;
    if (n < 1 || !se::GetViewColumn(n, column.what, column.spec)) {
        return std::nullopt;
    }
    return column;
}

// A sort column whose column was on screen keeps sorting by that column at its new position; when
// the column has left the grid, the sort falls back to the Rank column.
void FollowSortColumn(std::int32_t& sortColumn, const std::optional<ShownColumn>& column)
{
    if (!column) {
        return;
    }
    const std::int32_t now = se::GetViewColumnIndex(column->what, column->spec);
    sortColumn = now != 0 ? now : se::GetViewColumnIndex(se::kColField, "Rank");
}

void AddGridColumn(std::int32_t what, std::string_view spec, std::int32_t col)
{
    se::GRIDCOLQ.clearRecord();
    se::GRIDCOLQ.rec.WHAT = what;
    se::GRIDCOLQ.rec.SPEC = spec;
    se::GRIDCOLQ.add();
    se::GRIDCOLMAPQ.clearRecord();
    se::GRIDCOLMAPQ.rec.WHAT = what;
    se::GRIDCOLMAPQ.rec.SPEC = spec;
    se::GRIDCOLMAPQ.rec.COL = col;
    se::GRIDCOLMAPQ.add(se::GridColMapByKind);
}

} // namespace

std::int32_t SettleViewMode()
{
    if (se::SER.serelapsedview < 1 || se::SER.serelapsedview > 13) {
        se::SER.serelapsedview = 1;
    }
    return se::SER.serelapsedview;
}

void ShowDefaultSortColumns()
{
    if (se::SER.sersortcol != kNoSortColumn) {
        return;
    }
    se::SetColumnView(se::kColField, "Rank", "Yes");
    if (const std::string split = SplitField(); !split.empty()) {
        se::SetColumnView(se::kColField, split, "Yes");
    }
}

void BuildGridColumns()
{
    // The sort columns are on-screen positions in the grid as it was laid out last. Columns shown,
    // hidden or inserted before them (a race added, an interface switch that brings a column in)
    // move the column a position shows, so the sort is kept on the columns themselves.
    const auto sort1 = ColumnAt(se::SER.sersortcol);
    const auto sort2 = ColumnAt(se::SER.sersortcol2);
    se::GRIDCOLQ.free();
    se::GRIDCOLMAPQ.free();
    std::int32_t col = 0;
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        const se::ColRecord& c = se::COLQ.at(i);
        if (!sv::IsYes(c.VIEW)) {
            continue;
        }
        if (c.WHAT == se::kColField) {
            AddGridColumn(se::kColField, c.SPEC, ++col);
        } else if (c.WHAT == se::kColRaces) {
            for (long r = 1; r <= se::RACQ.records(); ++r) {
                const se::RacRecord& race = se::RACQ.at(r);
                if (race.SAILED == 0 && se::SER.serhideunsailed != 0) {
                    continue;
                }
                AddGridColumn(se::kColRaces, std::to_string(race.HANDLE), ++col);
            }
        } else if (c.WHAT == se::kColClosing) {
            AddGridColumn(se::kColClosing, "0", ++col);
        }
    }
    FollowSortColumn(se::SER.sersortcol, sort1);
    FollowSortColumn(se::SER.sersortcol2, sort2);
}

void ChooseDefaultSortColumns()
{
    if (se::SER.sersortcol != kNoSortColumn) {
        return;
    }
    const std::int32_t rank = se::GetViewColumnIndex(se::kColField, "Rank");
    const std::string split = SplitField();
    se::SER.sersortcol = split.empty() ? rank : se::GetViewColumnIndex(se::kColField, split);
    se::SER.sersortcol2 = rank;
    se::SER.sersortdir = 1;
    se::SER.sersortdir2 = 1;
}

} // namespace km::view
