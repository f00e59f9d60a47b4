#pragma once

// The column model: which columns the series view shows, in which order, how wide and under which
// heading, and which columns a published results table holds and how their cells are formatted.
//
// COLQ holds the columns in use, one entry per column, identified by (WHAT, SPEC) and kept in that
// order at rest; KOLQ, of the same layout and in RANK order, holds the columns set aside while the
// interface switch that governs them is off. Both are saved with the series. GRIDCOLQ and
// GRIDCOLMAPQ describe the grid as the series view laid it out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"
#include "seriesrecords/column_record.h"

namespace km::series {

// ---- Tables -------------------------------------------------------------------------------------

// VIEW and PUBLISH hold "Yes" or "No". NAME overrides the heading ("BLANK": no heading). HTML is the
// publishing format of a field column: every `name` in it is replaced by that field of the same
// competitor, `*` by the column's own value. UI is not used.
#define KM_COLQ_FIELDS(X)                                                                                              \
    X(RANK, LONG, 0)                                                                                                   \
    X(WHAT, LONG, 0)                                                                                                   \
    X(SPEC, STRING, 100)                                                                                               \
    X(VIEW, STRING, 10)                                                                                                \
    X(PUBLISH, STRING, 10)                                                                                             \
    X(WIDTH, LONG, 0)                                                                                                  \
    X(NAME, STRING, 100)                                                                                               \
    X(UI, LONG, 0)                                                                                                     \
    X(HTML, STRING, 1000)
struct ColRecord {
    KM_COLQ_FIELDS(TABLE_DECLARE_FIELD)
};

// Kinds of column (WHAT).
inline constexpr std::int32_t kColField = 1;   // a competitor field; SPEC is its code ("SailNo")
inline constexpr std::int32_t kColRaces = 2;   // the race columns (one entry, one column per race)
inline constexpr std::int32_t kColClosing = 3; // the closing blank column

inline const Key<ColRecord> ColByKind{Asc<&ColRecord::WHAT>, Asc<&ColRecord::SPEC>};
inline const Key<ColRecord> ColByRank{Asc<&ColRecord::RANK>};

extern Table<ColRecord> COLQ;
extern Table<ColRecord> KOLQ;

// One grid column in screen order: its kind and code (a race's handle in decimal for kind 2, "0"
// for kind 3).
#define KM_GRIDCOLQ_FIELDS(X)                                                                                          \
    X(WHAT, LONG, 0)                                                                                                   \
    X(SPEC, STRING, 100)
struct GridColRecord {
    KM_GRIDCOLQ_FIELDS(TABLE_DECLARE_FIELD)
};
// A grid column's 1-based position COL, kept in (WHAT, SPEC) order.
#define KM_GRIDCOLMAPQ_FIELDS(X)                                                                                       \
    X(WHAT, LONG, 0)                                                                                                   \
    X(SPEC, STRING, 100)                                                                                               \
    X(COL, LONG, 0)
struct GridColMapRecord {
    KM_GRIDCOLMAPQ_FIELDS(TABLE_DECLARE_FIELD)
};
inline const Key<GridColMapRecord> GridColMapByKind{Asc<&GridColMapRecord::WHAT>, Asc<&GridColMapRecord::SPEC>};

extern Table<GridColRecord> GRIDCOLQ;
extern Table<GridColMapRecord> GRIDCOLMAPQ;

std::span<const FieldDesc<ColRecord>> ColFieldDescs();

// ---- Building and merging -----------------------------------------------------------------------

// Rebuilds COLQ as the default column set (213 entries, ranks 1 to 215 with 28 and 39 free); KOLQ
// is left as it is. GRIDCOLQ and GRIDCOLMAPQ are emptied: the grid laid out from the columns
// replaced describes no column of the new set.
void DefaultColumns();
// Adds the 165 person columns, taking ranks from `rank` (advanced by 165); a person column that COLQ
// already holds keeps its entry but still uses up its rank.
void AddPersonColumns(std::int32_t& rank);
// Sets NAME of COLQ's current record from the locale's translation of "^" + SPEC (blank when there
// is none); leaves it alone when no message translations are loaded.
void LocalizeColumnName();
// Redistributes the columns of COLQ and KOLQ by the interface switches and renumbers their ranks 1 to
// n across both; the closing blank column ends last.
void MergeColumns();
// Puts the closing blank column last (rank 1000); with `renumberAll` also renumbers COLQ 1 to n.
void RenumberColumns(bool renumberAll);
// Gives the columns of COLQ, in order of rank, the ranks that the columns of `before` (COLQ as it
// was, the same columns) held, smallest first. RenumberColumns(true) numbers COLQ 1 to n alone, on
// ranks that the columns set aside in KOLQ share; this puts the columns back on their own ranks, in
// their new order, so that each set-aside column stands among them where it stood and the file holds
// no rank twice (a rank held twice reads back renumbered).
void GiveColumnsTheRanksOf(const Table<ColRecord>& before);
// Empties `target` and copies `source` into it in (WHAT, SPEC) order.
void CopyColumnQueue(const Table<ColRecord>& source, Table<ColRecord>& target);
// Exchanges the column's rank with its left (up) or right (down) neighbour's in COLQ.
void MoveColumnUp(std::int32_t what, std::string_view spec);
void MoveColumnDown(std::int32_t what, std::string_view spec);

// Gets the column (what, spec) into COLQ's current record; false when COLQ does not hold it.
bool GetColumn(std::int32_t what, std::string_view spec);

// The column as the series file's "column" record holds it.
seriesrecords::ColumnRecord ColumnRecordOf(const ColRecord& column);
// Cuts the column's texts as the series file's "column" record is written, so that its value fits
// the record (seriesrecords::FitColumnRecord: the longer of the heading and the format). Every store of a
// column's heading or format takes them so: the series then holds what its saved file gives back.
void FitColumnTexts(ColRecord& column);

// ---- Setting one field of a column --------------------------------------------------------------
//
// Each looks the column up in COLQ and stores one field; a column that COLQ does not hold is left
// alone. None marks the series as changed. The race columns are (kColRaces, ""). A heading is
// stored as FitColumnTexts cuts it.

void SetColumnView(std::int32_t what, std::string_view spec, std::string_view view);
void SetColumnPublish(std::int32_t what, std::string_view spec, std::string_view publish);
void SetColumnName(std::int32_t what, std::string_view spec, std::string_view name);
void SetColumnWidth(std::int32_t what, std::string_view spec, std::int32_t width);

// ---- Headings, cells and the grid ---------------------------------------------------------------

// The heading of COLQ's current entry. A NAME of "BLANK" (any case) gives the code when `codeForBlank`
// is true and an empty heading when it is false.
std::string ColumnHeading(bool codeForBlank);
// The heading of a column looked up in COLQ. A column set aside in KOLQ gives its heading from there;
// a column in neither gives its code.
std::string ColumnHeading(std::int32_t what, std::string_view spec, bool codeForBlank);

// The published text of a field column's cell for the competitor in COMQ.rec. `value` is the cell's
// text as published, already HTML (escaped, or a link or flag image); it comes back unchanged when
// the column has no HTML format (or is not in COLQ). Otherwise the result is the format with every
// backquoted name replaced by that competitor field, HTML-escaped, and `*` by `value` as it is. The
// format's own HTML stays as written.
std::string FormatColumnValue(std::string_view code, std::string_view value);
// The HTML format of field column `code`, which it makes COLQ's current entry as GetColumn does;
// empty when COLQ does not hold the column or its format is blank. A caller publishing the column
// for many competitors looks it up once.
std::string ColumnHtmlFormat(std::string_view code);
// FormatColumnValue for the competitor entry `com` and a column's format (not blank) looked up once.
std::string FormatColumnValue(const ComRecord& com, const std::string& format, std::string_view value);

// The kind and code of grid column n (entry n of GRIDCOLQ); false, kind 0 and an empty code when
// there is no such column.
bool GetViewColumn(long n, std::int32_t& what, std::string& spec);
// The 1-based grid position of a column; 0 when it is not on screen.
std::int32_t GetViewColumnIndex(std::int32_t what, std::string_view spec);

// ---- Clearing -----------------------------------------------------------------------------------

// Empties COLQ, KOLQ, GRIDCOLQ and GRIDCOLMAPQ.
void ClearColumns();

} // namespace km::series
