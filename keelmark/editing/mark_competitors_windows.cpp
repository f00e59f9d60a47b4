// "Create Alias of competitors" and "Delete competitors": the competitors in rank order, each with a
// mark, the ways to mark many at once, and the count of those that will be affected.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "keelmark/editing/competitor_tools.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using sv::Translate;

// What tells the two windows apart: their key, which competitors they list, their texts and the
// change their OK makes.
struct MarkWindowKind {
    // The two constants below fill these fields by position, so a new field has to be added to
    // both at the same place.
    const char* key;
    // When false, competitors with a non-zero ALIAS are left out, so that no alias of an alias can
    // be made here.
    bool listsAliases;
    bool translated;   // the ways to mark and the count are translated
    bool shiftExtends; // a click with Shift marks the rows from the last plain click
    const char* none;  // the count texts
    const char* one;
    const char* many; // after the number and a blank
    // This text and the question are translated in both windows, whatever `translated` says.
    const char* nothingMarked;
    const char* question;
    // Called once, after the user has confirmed, with at least one handle in list order. It has to
    // set SeriesChanged itself.
    void (*change)(const std::vector<std::int32_t>& handles);
};

// One row of ?CQ.
struct Marked {
    std::string STR;
    std::int32_t HANDLE = 0;
    std::int32_t MARK = 0;
};

// The state of one open window. Row numbers count from 1, so row n of the list is CQ[n - 1]. The
// kind is held by reference and must outlive the window, as the two constants do.
struct MarkWindow {
    explicit MarkWindow(const MarkWindowKind& k) : kind(k) {}
    const MarkWindowKind& kind;
    std::vector<Marked> CQ;
    sv::UQ ways;        // STR the text, STR2 its code
    // Together with anchorMark = 1 this gives Shift a meaning before any plain click: a first
    // Shift-click on row 4 marks rows 1 to 4.
    int anchor = 1;     // the last row clicked without Shift
    int anchorMark = 1; // its mark after that click
};

// The numbers are the codes that FillWays stores as text in STR2, so the order here and the codes
// there must change together.
enum class MarkWay { ByHand = 1, All, None, Sailed, Unsailed, Included, Excluded };

std::string Shown(const MarkWindowKind& kind, const char* text)
{
    return kind.translated ? Translate(text) : std::string(text);
}

int MarkedCount(const MarkWindow& d)
{
    int count = 0;
    for (const Marked& row : d.CQ) {
        count += row.MARK != 0 ? 1 : 0;
    }
    return count;
}

void ShowCount(sv::Window& w, const MarkWindow& d)
{
    const int count = MarkedCount(d);
    const MarkWindowKind& kind = d.kind;
    if (count == 0) {
        w.setText("HOWMANYSTR", Shown(kind, kind.none));
    } else if (count == 1) {
        w.setText("HOWMANYSTR", Shown(kind, kind.one));
    } else {
        w.setText("HOWMANYSTR", std::to_string(count) + " " + Shown(kind, kind.many));
    }
}

// Changes the mark and the tick together. Counting and OK read only MARK, so a tick set without it
// would have no effect.
void SetMark(sv::Window& w, MarkWindow& d, int row, bool on)
{
    d.CQ[static_cast<std::size_t>(row - 1)].MARK = on ? 1 : 0;
    w.setRowTicked("CQ", row, on);
}

// The competitors in rank order; Create Alias leaves out the aliases.
void FillCompetitors(MarkWindow& d)
{
    // Sorting comes first, since the loop takes its order from SORTQ.
    se::SortCompetitors();
    d.CQ.clear();
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        // GetCompetitor makes the record current in COMQ, so ALIAS may be read only after it
        // succeeds. The label and handle below are also taken while that record is current.
        if (!se::GetCompetitor(se::SORTQ.at(i).HANDLE) || (!d.kind.listsAliases && se::COMQ.rec.ALIAS != 0)) {
            continue;
        }
        d.CQ.push_back({se::CompetitorLabel(), se::COMQ.rec.HANDLE, 0});
    }
}

void FillWays(sv::Window& w, MarkWindow& d)
{
    const MarkWindowKind& kind = d.kind;
    sv::SplitPairsToList(d.ways, "|", "1|2|3|4|5",
                         Shown(kind, "By hand|All competitors|No competitors|Sailed competitors|Unsailed competitors"));
    // The ways by exclusion are offered only when serhideexcluded is 0; the list then has seven
    // entries, otherwise five.
    if (se::SER.serhideexcluded == 0) {
        sv::SplitPairsAppend(d.ways, "|", "6|7", Shown(kind, "Included competitors|Excluded competitors"));
    }
    sv::FillFromUQ(w, "SELECTSTR1", d.ways);
    w.setValue("SELECTSTR1", 1);
}

void OnOpened(sv::Window& w, MarkWindow& d, std::int32_t comHandle)
{
    FillCompetitors(d);
    FillWays(w, d);
    // Row 1 is the fallback when comHandle is not listed, for example an alias in the Create Alias
    // window. An empty list gives 0, and nothing is marked.
    int row = d.CQ.empty() ? 0 : 1;
    for (std::size_t i = 0; i < d.CQ.size(); ++i) {
        if (d.CQ[i].HANDLE == comHandle) {
            row = static_cast<int>(i) + 1;
        }
    }
    if (row != 0) {
        d.CQ[static_cast<std::size_t>(row - 1)].MARK = 1;
    }
    std::vector<platform::ui::ListRow> rows;
    for (const Marked& m : d.CQ) {
        platform::ui::ListRow listRow{{m.STR}};
        // The opening mark travels with the row data; SetMark would need the rows to be in the
        // list already.
        listRow.tick = m.MARK;
        rows.push_back(listRow);
    }
    w.setListRows("CQ", rows);
    w.select("CQ", row);
    ShowCount(w, d);
    w.focus("CQ");
}

// A click on a row's mark; with Shift (Create Alias) the rows from the anchor take the anchor's mark.
void OnClicked(sv::Window& w, MarkWindow& d, int row, bool shift)
{
    if (row < 1 || row > static_cast<int>(d.CQ.size())) {
        return;
    }
    // The tick is read back as the window now shows it, so a plain click only has to copy it into
    // MARK.
    const bool on = w.rowTicked("CQ", row);
    // The anchor's mark overrides the clicked row's own tick. After a plain click that marks row
    // 3, Shift on row 6 marks 3 to 6. The anchor stays at 3, so Shift on row 5 next sets 3 to 5
    // and leaves row 6 alone.
    if (shift && d.kind.shiftExtends) {
        const int first = std::min(row, d.anchor);
        const int last = std::max(row, d.anchor);
        for (int r = first; r <= last && r <= static_cast<int>(d.CQ.size()); ++r) {
            SetMark(w, d, r, d.anchorMark != 0);
        }
    } else {
        d.CQ[static_cast<std::size_t>(row - 1)].MARK = on ? 1 : 0;
        d.anchor = row;
        d.anchorMark = on ? 1 : 0;
    }
    ShowCount(w, d);
}

bool MarkedBy(MarkWay way, const Marked& row)
{
    switch (way) {
    case MarkWay::All:
        return true;
    case MarkWay::None:
        return false;
    case MarkWay::Sailed:
        return se::CompetitorHasResults(row.HANDLE) != 0;
    case MarkWay::Unsailed:
        return se::CompetitorHasResults(row.HANDLE) == 0;
    case MarkWay::Included:
        // A competitor that cannot be got counts as neither included nor excluded, so both ways
        // leave it unmarked.
        return se::GetCompetitor(row.HANDLE) && se::COMQ.rec.EXCLUDE == 0;
    case MarkWay::Excluded:
        return se::GetCompetitor(row.HANDLE) && se::COMQ.rec.EXCLUDE != 0;
    default:
        return row.MARK != 0;
    }
}

void OnWayChosen(sv::Window& w, MarkWindow& d)
{
    const int choice = w.value("SELECTSTR1");
    if (choice < 1 || choice > static_cast<int>(d.ways.records())) {
        return;
    }
    // The way comes from the code stored with the entry, not from its position: the sixth entry
    // holds "6", which is Included.
    const auto way = static_cast<MarkWay>(se::TextToWhole(d.ways.rows[static_cast<std::size_t>(choice - 1)].STR2));
    // By hand keeps the present marks. Every other way replaces them all, so choosing Sailed and
    // then Excluded leaves only the excluded marked.
    if (way != MarkWay::ByHand) {
        for (std::size_t i = 0; i < d.CQ.size(); ++i) {
            SetMark(w, d, static_cast<int>(i) + 1, MarkedBy(way, d.CQ[i]));
        }
    }
    ShowCount(w, d);
}

// OK: true when the window may close.
bool ChangeMarked(const MarkWindow& d)
{
    const int count = MarkedCount(d);
    if (count == 0) {
        sv::MyMessage(Translate(d.kind.nothingMarked));
        return false;
    }
    // The question is put together around the number, as in "Delete the 3 competitors selected?".
    // Any answer other than 1 keeps the window open with its marks.
    if (sv::Confirm(Translate(d.kind.question) + " " + std::to_string(count) + " " +
                    Translate("competitors selected?")) != 1) {
        return false;
    }
    // The handles are gathered before anything changes. They identify competitors without relying
    // on positions, which adding or deleting could shift.
    std::vector<std::int32_t> handles;
    for (const Marked& row : d.CQ) {
        if (row.MARK != 0) {
            handles.push_back(row.HANDLE);
        }
    }
    d.kind.change(handles);
    return true;
}

// Each alias is a copy of its competitor with blank results; the scoring copies the results in.
void CreateAliases(const std::vector<std::int32_t>& handles)
{
    for (const std::int32_t handle : handles) {
        const std::int32_t alias = se::AddCompetitor(handle, true);
        // The new record must be current before ALIAS is set, and put() then writes it back. If it
        // cannot be got, this handle is skipped and the rest go on.
        if (se::GetCompetitor(alias)) {
            se::COMQ.rec.ALIAS = handle;
            se::COMQ.put();
        }
    }
    se::SeriesChanged = true;
}

void DeleteCompetitors(const std::vector<std::int32_t>& handles)
{
    for (const std::int32_t handle : handles) {
        se::DeleteCompetitor(handle);
    }
    se::SeriesChanged = true;
    // Tested after the loop, when every chosen competitor has been handled, so the message appears
    // at most once.
    if (se::COMQ.records() == 0) {
        sv::MyMessage(Translate("You have deleted all the competitors.  Keelmark needs at least one competitor in a "
                                "series; a competitor will be created now.  If you intend to merge or import into "
                                "this series, you can delete the created competitor later."));
    }
}

const MarkWindowKind kNewAlias{
    "WinNewAliasUI",
    false,
    true,
    true,
    "No new competitors will be created",
    "1 New Alias competitor will be created",
    "New Alias competitors will be created",
    "No competitors selected for Aliasing!",
    "Create Alias's of the",
    CreateAliases,
};

const MarkWindowKind kDeleteCompetitors{
    "WinDeleteCompetitorUI",
    true,
    false,
    false,
    "No competitors will be deleted",
    "1 competitor will be deleted",
    "competitors will be deleted",
    "No competitors selected for deletion!",
    "Delete the",
    DeleteCompetitors,
};

// Runs either window until it closes; comHandle only decides which row is marked and selected at
// the start.
void MarkCompetitorsUI(const MarkWindowKind& kind, std::int32_t comHandle)
{
    MarkWindow d(kind);
    sv::Window w(kind.key);
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OnOpened(w, d, comHandle);
            break;
        case EventKind::Accepted:
            if (ev.control == "CQ") {
                OnClicked(w, d, ev.number, ev.shift);
            } else if (ev.control == "SELECTSTR1") {
                OnWayChosen(w, d);
            } else if (ev.control == "OK") {
                // With nothing marked, or without confirmation, ChangeMarked returns false and the
                // window stays open.
                if (ChangeMarked(d)) {
                    w.close(platform::ui::kCancelled);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

void NewAliasUI(std::int32_t comHandle)
{
    MarkCompetitorsUI(kNewAlias, comHandle);
}

void DeleteCompetitorUI(std::int32_t comHandle)
{
    MarkCompetitorsUI(kDeleteCompetitors, comHandle);
}

} // namespace km::editing
