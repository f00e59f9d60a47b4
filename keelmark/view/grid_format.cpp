// The grid's list format: columns, headings with their sort marks, cell styles, font and colours.
#include "keelmark/view/grid_format.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_window.h"
#include "platform/ui/colour.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace ui = platform::ui;

inline constexpr int kClosingColumnWidth = 80;

// The width of a column as COLQ holds it (the race columns share the width of their entry).
int ColumnWidth(std::int32_t what, std::string_view spec)
{
    se::COLQ.clearRecord();
    se::COLQ.rec.WHAT = what;
    se::COLQ.rec.SPEC = spec;
    return se::COLQ.get(se::ColByKind) ? se::COLQ.rec.WIDTH : 0;
}

// The heading of the column with its sort mark: before it when the sort goes up, after it when down.
std::string MarkedHeading(const std::string& heading, const std::string& prefix, std::int32_t direction)
{
    return direction == 1 ? prefix + heading : heading + prefix;
}

void AddColumns(GridFormat& format)
{
    const std::int32_t sort1 = se::SER.sersortcol;
    const std::int32_t sort2 = se::SER.sersortcol2;
    const int raceWidth = ColumnWidth(se::kColRaces, "");
    const bool freeze = sv::Options.Freeze != 0;
    bool raceSeen = false;
    const long columns = std::min<long>(se::GRIDCOLQ.records(), kMaxGridCells);
    for (long c = 1; c <= columns; ++c) {
        const se::GridColRecord& g = se::GRIDCOLQ.at(c);
        const bool sortColumn = c == sort1 || c == sort2;
        ui::GridColumn column;
        if (g.WHAT == se::kColField) {
            column.width = ColumnWidth(se::kColField, g.SPEC);
            column.align = 'L';
            column.indent = 1;
            column.heading = se::ColumnHeading(se::kColField, g.SPEC, false);
            column.frozen = freeze && !raceSeen;
            column.fileNames = se::IsPhotoKey(g.SPEC);
        } else if (g.WHAT == se::kColRaces) {
            raceSeen = true;
            column.width = raceWidth;
            column.align = 'C';
            const bool known = se::GetRace(se::TextToWhole(g.SPEC));
            column.heading = known ? se::RaceLabel() : std::string();
            if (known && se::RACQ.rec.SAILED == 0 && !sortColumn) {
                column.background = kUnsailedRaceColour;
            }
        } else {
            column.width = kClosingColumnWidth;
            column.align = 'L';
            if (!sortColumn) {
                column.background = kClosingColumnColour;
            }
        }
        format.columns.push_back(std::move(column));
    }
}

// The sort marks in the headings of the sort columns, and those headings kept for other windows.
void MarkSortColumns(GridFormat& format)
{
    const auto mark = [&](std::int32_t col, const std::string& prefix, std::int32_t direction) -> std::string {
        if (col < 1 || col > static_cast<std::int32_t>(format.columns.size())) {
            return {};
        }
        std::string& heading = format.columns[static_cast<std::size_t>(col - 1)].heading;
        heading = MarkedHeading(heading, prefix, direction);
        return heading.substr(0, kSortHeadingWidth);
    };
    format.sortHeading1 = mark(se::SER.sersortcol, sv::Options.Sort1Prefix, se::SER.sersortdir);
    format.sortHeading2 = se::SER.sersortcol2 != se::SER.sersortcol
                              ? mark(se::SER.sersortcol2, sv::Options.Sort2Prefix, se::SER.sersortdir2)
                              : format.sortHeading1;
}

void AddStyles(GridFormat& format)
{
    const int text = ui::ToRgb(se::SER.serlistcolour);
    const int row = ui::ToRgb(sv::Options.ColRow);
    const ui::GridStyle plain{text, -1, false};
    const ui::GridStyle struck{text, -1, true};
    const ui::GridStyle dnc{kDncColour, -1, false};
    const ui::GridStyle struckDnc{kDncColour, -1, true};
    format.styles[kStyleDiscarded] = struck;
    format.styles[kStyleDnc] = dnc;
    format.styles[kStyleDiscardedDnc] = struckDnc;
    format.styles[kStyleSort1] = {text, ui::ToRgb(sv::Options.ColSort1), false};
    format.styles[kStyleSort2] = {text, ui::ToRgb(sv::Options.ColSort2), false};
    int n = kHighlightStep;
    for (ui::GridStyle look : {plain, struck, dnc, struckDnc}) {
        look.background = row;
        format.styles[static_cast<std::size_t>(n++)] = look;
    }
}

bool SameColumn(const ui::GridColumn& a, const ui::GridColumn& b)
{
    return std::tie(a.width, a.align, a.indent, a.resizable, a.frozen, a.heading, a.background, a.fileNames) ==
           std::tie(b.width, b.align, b.indent, b.resizable, b.frozen, b.heading, b.background, b.fileNames);
}

bool SameStyle(const ui::GridStyle& a, const ui::GridStyle& b)
{
    return std::tie(a.foreground, a.background, a.strikeOut, a.bold, a.italic) ==
           std::tie(b.foreground, b.background, b.strikeOut, b.bold, b.italic);
}

bool SameFont(const ui::GridFont& a, const ui::GridFont& b)
{
    return sv::SameText(a.face, b.face) &&
           std::tie(a.points, a.colour, a.lineColour) == std::tie(b.points, b.colour, b.lineColour);
}

// The texts a race cell shows at its widest: the codes of the racing rules, points of two digits and
// a finish or elapsed time of the day.
constexpr std::array<const char*, 15> kRaceCellTexts{"DNC", "DNS", "OCS", "ZFP", "UFD", "BFD",  "SCP",     "NSC",
                                                     "DNF", "RET", "DSQ", "DNE", "RDG", "99.0", "23:59:59"};

// The columns as the grid shows them. A race column keeps the series' width (dialog units of the
// grid's font) unless its heading, a code or a text its cells show would be cut, when it is as wide
// as they need. A competitor field's column widens to show its heading and texts whole, as far as a
// third of the grid's visible width, so that one long text (a note) leaves the other columns in
// view. `wanted` gives per column the width its heading and texts want, 0 for none.
std::vector<ui::GridColumn> ShownColumns(const ui::Window& w, const std::string& grid,
                                         std::vector<ui::GridColumn> columns, const std::vector<int>& wanted)
{
    int cells = 0;
    for (const char* text : kRaceCellTexts) {
        cells = std::max(cells, w.gridTextWidth(grid, text));
    }
    const int widest = w.gridViewWidth(grid) / 3;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ui::GridColumn& column = columns[i];
        const int texts = i < wanted.size() ? wanted[i] : 0;
        if (column.align != 'C') { // the race columns are the centred ones
            column.width = std::max(column.width, std::min(texts, widest));
        } else {
            column.width = std::max({column.width, cells, texts});
        }
    }
    return columns;
}

// The width each column wants: a competitor field's column its heading and every cell, unless the
// user has sized it; a race column its heading and the widest text of any race cell, as the race
// columns share one width; 0 for the closing column. Each cell is measured in the font of its own
// style, as it is drawn. A refresh follows every command and shows mostly the texts of the last
// one, so each text is measured once for as long as the grid keeps its font.
std::vector<int> WantedWidths(SeriesWindow& sw, const GridFormat& format, bool newFont)
{
    constexpr std::size_t kMostTextsKept = 100000;
    if (newFont || sw.textWidths.size() > kMostTextsKept) {
        sw.textWidths.clear();
    }
    // The cache's keys: a heading, or a cell's text after its style and its column's indent.
    const auto kept = [&sw](std::string key, const auto& measured) {
        const auto [at, added] = sw.textWidths.try_emplace(std::move(key), 0);
        if (added) {
            at->second = measured();
        }
        return at->second;
    };
    const auto heading = [&sw, &kept](const std::string& text) {
        return text.empty() ? 0 : kept("h" + text, [&] { return sw.window->gridHeadingWidth("VQ", text); });
    };
    const auto widestCell = [&sw, &kept](std::size_t column, int indent) {
        int width = 0;
        for (const GridRow& row : sw.VQ) {
            if (column >= row.cells.size() || row.cells[column].text.empty()) {
                continue;
            }
            const GridCell& cell = row.cells[column];
            std::string key{'c', static_cast<char>(cell.style), static_cast<char>(indent)};
            key += cell.text;
            width = std::max(width, kept(std::move(key), [&] {
                                 return sw.window->gridTextWidth("VQ", cell.text, cell.style, indent);
                             }));
        }
        return width;
    };
    std::vector<int> wanted(format.columns.size(), 0);
    int races = 0;
    for (std::size_t i = 0; i < wanted.size() && static_cast<long>(i) < se::GRIDCOLQ.records(); ++i) {
        const se::GridColRecord& g = se::GRIDCOLQ.at(static_cast<long>(i) + 1);
        const ui::GridColumn& column = format.columns[i];
        if (g.WHAT == se::kColRaces) {
            races = std::max(races, widestCell(i, column.indent));
            wanted[i] = heading(column.heading);
        } else if (g.WHAT == se::kColField && !sw.userSizedColumns.contains(g.SPEC)) {
            wanted[i] = std::max(heading(column.heading), widestCell(i, column.indent));
        }
    }
    for (std::size_t i = 0; i < wanted.size() && static_cast<long>(i) < se::GRIDCOLQ.records(); ++i) {
        if (se::GRIDCOLQ.at(static_cast<long>(i) + 1).WHAT == se::kColRaces) {
            wanted[i] = std::max(wanted[i], races);
        }
    }
    return wanted;
}

} // namespace

GridFormat MakeGridFormat()
{
    GridFormat format;
    AddColumns(format);
    MarkSortColumns(format);
    AddStyles(format);
    format.font.face = sv::Clip(se::SER.serlistface);
    format.font.points = se::SER.serlistsize;
    format.font.colour = ui::ToRgb(se::SER.serlistcolour);
    format.font.lineColour = kGridLineColour;
    return format;
}

void ApplyGridFormat(ui::Window& w, const std::string& grid, const GridFormat& format, GridFormat& shown,
                     const WantedWidthsOf& wanted)
{
    // The font first: the columns' widths are measured in it.
    const bool newFont = !SameFont(format.font, shown.font);
    if (newFont) {
        w.setGridFont(grid, format.font);
    }
    std::vector<ui::GridColumn> columns = ShownColumns(w, grid, format.columns, wanted(newFont));
    if (newFont ||
        !std::equal(columns.begin(), columns.end(), shown.columns.begin(), shown.columns.end(), SameColumn)) {
        w.setGridColumns(grid, columns);
    }
    for (int s = 1; s <= kGridStyles; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (!SameStyle(format.styles[i], shown.styles[i])) {
            w.setGridStyle(grid, s, format.styles[i]);
        }
    }
    shown = format;
    shown.columns = std::move(columns);
}

int BuildListFormat(SeriesWindow& sw)
{
    GridFormat format = MakeGridFormat();
    sw.sortHeading1 = format.sortHeading1;
    sw.sortHeading2 = format.sortHeading2;
    if (sw.window != nullptr) {
        ApplyGridFormat(*sw.window, "VQ", format, sw.shownGridFormat,
                        [&sw, &format](bool newFont) { return WantedWidths(sw, format, newFont); });
    }
    return 0;
}

} // namespace km::view
