// The grid's columns: the view mode, the columns a new series shows first, the on-screen column
// lists and the sort columns a series starts with.
#include "keelmark/view/grid_rows.h"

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
