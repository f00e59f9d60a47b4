// The prize windows: Prizes (WinEditPrizes), Edit prize (WinEditPrize) and Select competitors for
// prize (WinSelectCompetitorsForPrize).
#include "keelmark/editing/prize_windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/editing/comp_selection_windows.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

// ---- Prizes

void ShowPrizes(Window& w)
{
    // Rows are built in table order, so row n of the list is record n of SERPRIZEQ. The edit and
    // delete actions rely on this when they pass the selected row number on as a prize number.
    std::vector<platform::ui::ListRow> rows;
    for (long i = 1; i <= se::SERPRIZEQ.records(); ++i) {
        const se::PrizeRecord& prize = se::SERPRIZEQ.at(i);
        rows.push_back({{prize.CATEGORY.str(), prize.COMEXPR.str(), std::to_string(prize.NUM)}});
    }
    w.setListRows("PQ", rows);
}

// The display texts follow the selections, and the table is kept as it is for Cancel.
void LoadPrizes(Window& w)
{
    for (long i = 1; i <= se::SERPRIZEQ.records(); ++i) {
        se::SERPRIZEQ.change(i, [](se::PrizeRecord& prize) { prize.COMEXPR = se::ComExprText(prize.PACKED); });
    }
    // The copy is taken after the texts are rebuilt, so a cancelled window also leaves the table
    // with current texts. It must be taken before any edit, because the window's actions change
    // SERPRIZEQ directly.
    se::SERPRIZEQ2 = se::SERPRIZEQ;
    w.setListFormat("PQ", "120L(2)|M~" + sv::Translate("Category") + "~@s500@200L(2)|M~" +
                              sv::Translate("Eligible competitors") + "~@s500@30R(2)|M~" + sv::Translate("Num") +
                              "~@n6@");
    ShowPrizes(w);
    // Row 0 means no selection, which is what an empty table gets.
    w.select("PQ", se::SERPRIZEQ.records() > 0 ? 1 : 0);
    w.focus("PQ");
}

void EditSelectedPrize(Window& w)
{
    const int row = w.selected("PQ");
    if (row == 0) {
        platform::ui::Beep();
        return;
    }
    // EditPrize writes to the table itself, so the rows are rebuilt afterwards whether or not it
    // was confirmed.
    EditPrize(row);
    ShowPrizes(w);
    w.focus("PQ");
}

// The new prize is appended; the selection moves on by one row.
void NewPrize(Window& w)
{
    const int row = w.selected("PQ");
    se::AddPrize(row);
    ShowPrizes(w);
    w.select("PQ", row + 1);
}

void DeleteSelectedPrize(Window& w)
{
    const int row = w.selected("PQ");
    se::DeletePrize(row);
    if (row != 0) {
        ShowPrizes(w);
    }
}

// ---- Select competitors for prize

struct Candidate {
    // The label is for showing and sorting only; the handle identifies the competitor and is what
    // ends up in HANDLEQ.
    std::string label;
    std::int32_t handle = 0;
};
using Candidates = std::vector<Candidate>;

void SortByLabel(Candidates& list)
{
    // Plain string comparison, so capitals sort before small letters ("Zoe" before "adam").
    // Candidates with the same label keep the order they had.
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.label < b.label; });
}

std::string LabelOf(std::int32_t handle)
{
    // CompetitorLabel takes no argument and describes the current competitor, so the look-up has
    // to come first. It leaves that competitor current.
    se::GetCompetitor(handle);
    return se::CompetitorLabel();
}

void ShowCandidates(Window& w, const char* control, const Candidates& list)
{
    std::vector<platform::ui::ListRow> rows;
    for (const Candidate& c : list) {
        rows.push_back({{c.label}});
    }
    w.setListRows(control, rows);
}

void FillCandidates(Candidates& all, Candidates& chosen)
{
    // HANDLEQ is put in handle order because the find below searches by that same key. Each
    // competitor then goes into exactly one of the two lists. A handle in HANDLEQ that belongs to
    // no competitor appears in neither, so it is gone once OK rebuilds the table.
    se::HANDLEQ.sort(se::HandleByHandle);
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.get(i);
        se::HandleRecord probe;
        probe.HANDLE = se::COMQ.rec.HANDLE;
        const bool isChosen = se::HANDLEQ.find(se::HandleByHandle, probe) != 0;
        (isChosen ? chosen : all).push_back({se::CompetitorLabel(), se::COMQ.rec.HANDLE});
    }
    SortByLabel(all);
    SortByLabel(chosen);
}

// Moves the selected row of one list to the other; the same row number stays selected.
void MoveCandidate(Window& w, const char* fromControl, Candidates& from, const char* toControl, Candidates& to)
{
    const int row = w.selected(fromControl);
    // Row 0, no selection, is refused here too, which keeps the index row - 1 inside the list.
    if (row < 1 || row > static_cast<int>(from.size())) {
        platform::ui::Beep();
        return;
    }
    // The handle is copied out before the erase, which removes the entry it came from. The other
    // list is sorted again after the push, so the moved competitor appears at its place by label
    // and not at the end.
    const std::int32_t handle = from[static_cast<std::size_t>(row - 1)].handle;
    from.erase(from.begin() + row - 1);
    to.push_back({LabelOf(handle), handle});
    SortByLabel(to);
    ShowCandidates(w, fromControl, from);
    ShowCandidates(w, toControl, to);
    // The row that moved up into the gap becomes selected, so repeated presses move one competitor
    // after another. Taking row 3 of 3 selects row 2, and taking the only row gives 0, no
    // selection.
    w.select(fromControl, std::min(row, static_cast<int>(from.size())));
}

} // namespace

int EditPrizes()
{
    sv::Window w("WinEditPrizes");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadPrizes(w);
            break;
        case EventKind::NewSelection:
            if (ev.control == "PQ" && ev.key == Key::MouseLeft2) {
                EditSelectedPrize(w);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "EDIT") {
                EditSelectedPrize(w);
            } else if (ev.control == "NEW") {
                NewPrize(w);
            } else if (ev.control == "DELETE") {
                DeleteSelectedPrize(w);
            } else if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    // Only OK keeps the edits; the series stays marked as changed all the same.
    if (w.response() != platform::ui::kCompleted) {
        se::SERPRIZEQ = se::SERPRIZEQ2;
    }
    return w.response();
}

void EditPrize(long n)
{
    // Together with the window's entries this is the whole working state: nothing reaches the
    // table before OK, so Cancel has nothing to undo.
    std::string packed; // the prize's selection while the window edits it
    sv::Window w("WinEditPrize");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            se::SERPRIZEQ.get(n);
            w.setValue("NUM", se::SERPRIZEQ.rec.NUM);
            w.setText("CATEGORY", se::SERPRIZEQ.rec.CATEGORY);
            packed = se::SERPRIZEQ.rec.PACKED.str();
            w.setText("COMEXPR", se::ComExprText(packed));
            w.focus("NUM");
            break;
        case EventKind::Refresh:
            w.setText("COMEXPR", se::ComExprText(packed));
            break;
        case EventKind::Accepted:
            if (ev.control == "SELECT") {
                comExprEditPacked(sv::Translate("Eligible competitors"), se::kComExprWidth, packed);
                // Clipped before it is shown or kept, so the displayed text and the value stored
                // by OK come from the same selection.
                packed = sv::Clip(packed);
                w.setText("COMEXPR", se::ComExprText(packed));
            } else if (ev.control == "OK") {
                // The prize is fetched again because rec is shared and may no longer hold prize n
                // after the selection window has run. If the fetch fails nothing is written, but
                // the window still closes and the series is marked as changed.
                if (se::SERPRIZEQ.get(n)) {
                    se::SERPRIZEQ.rec.NUM = w.value("NUM");
                    // As the saved series file gives it back (seriesrecords/field_text.h).
                    se::SERPRIZEQ.rec.CATEGORY = seriesrecords::TextAsRead(w.text("CATEGORY"));
                    se::SERPRIZEQ.rec.PACKED = packed;
                    // COMEXPR is derived from PACKED, so the two are stored together; otherwise
                    // the list of prizes would show the text of an earlier selection.
                    se::SERPRIZEQ.rec.COMEXPR = se::ComExprText(packed);
                    se::FitPrizeTexts(se::SERPRIZEQ.rec); // a long category is cut where the saved value ends
                    se::SERPRIZEQ.put();
                }
                se::SeriesChanged = true;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

int SelectCompetitorsForPrize()
{
    // Competitors move between these two local lists only. HANDLEQ is read when the window opens
    // and rewritten on OK, so after Cancel it holds the same handles, though sorted by handle.
    Candidates all;
    Candidates chosen;
    sv::Window w("WinSelectCompetitorsForPrize");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            FillCandidates(all, chosen);
            ShowCandidates(w, "ALLQ", all);
            ShowCandidates(w, "SELQ", chosen);
            // The first row of the competitors not yet chosen is selected, or of the chosen ones
            // when everybody is chosen already. With no competitors at all nothing is selected.
            if (!all.empty()) {
                w.select("ALLQ", 1);
            } else if (!chosen.empty()) {
                w.select("SELQ", 1);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "ADD") {
                MoveCandidate(w, "ALLQ", all, "SELQ", chosen);
            } else if (ev.control == "REMOVE") {
                MoveCandidate(w, "SELQ", chosen, "ALLQ", all);
            } else if (ev.control == "OK") {
                // Emptied first so that the choice replaces the earlier handles instead of adding
                // to them. The new ones go in by label order, which is why FillCandidates sorts
                // the table before searching it.
                se::HANDLEQ.free();
                for (const Candidate& c : chosen) {
                    se::HANDLEQ.rec.HANDLE = c.handle;
                    se::HANDLEQ.add();
                }
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::editing
