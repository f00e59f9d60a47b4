// The Clear results window (WinClearResults).
#include "keelmark/editing/clear_results.h"

#include <string>
#include <vector>

#include "keelmark/editing/entry_lists.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_clearing.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

// The choices of the two selectors, in the order they offer them.
enum class CompetitorChoice { ByHand = 1, All, None, Sailed, Included, Excluded };
// The numbers are also the rows of SELECTSTR2, cast straight from the control's value, so the
// texts set in LoadClearResults must keep this order.
enum class RaceChoice { ByHand = 1, All, None, Sailed };

// What the window works on while it is open. The TICK marks in the two lists decide what is
// counted and cleared; the ticks on screen only mirror them. The prompts are kept because
// ShowCounts rewrites both controls, and adding a count to the current text would pile up one
// count after another.
struct ClearWindow {
    ListEntries competitors;
    ListEntries races;
    std::string competitorsPrompt; // ?CPR's own text
    std::string racesPrompt;       // ?RPR's own text
};

// Counts pairs, whether or not a pair holds a result: 3 competitors and 2 races give 6. With
// either list unticked it is 0, which ClearTickedResults refuses.
long ResultCount(const ClearWindow& d)
{
    return static_cast<long>(TickedCount(d.competitors)) * TickedCount(d.races);
}

void ShowCounts(Window& w, const ClearWindow& d)
{
    const long count = ResultCount(d);
    if (count == 0) {
        w.setText("HOWMANYSTR", sv::Translate("No results will be cleared"));
    } else if (count == 1) {
        w.setText("HOWMANYSTR", sv::Translate("1 result will be cleared"));
    } else {
        // The translated text begins with the blank that parts it from the number.
        w.setText("HOWMANYSTR", std::to_string(count) + sv::Translate(" results will be cleared"));
    }
    w.setText("CPR", d.competitorsPrompt + " (" + std::to_string(TickedCount(d.competitors)) + ")");
    w.setText("RPR", d.racesPrompt + " (" + std::to_string(TickedCount(d.races)) + ")");
}

// Ticks the entries for which `ticked` holds (all of them when it is not given).
template <class Rule> void TickWhere(Window& w, const char* control, ListEntries& entries, Rule ticked)
{
    // Sets or removes the tick of every entry, so a choice replaces earlier ticks made by hand
    // instead of adding to them. List rows count from 1: entry 0 is row 1.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].TICK = ticked(entries[i]) ? 1 : 0;
        w.setRowTicked(control, static_cast<int>(i) + 1, entries[i].TICK != 0);
    }
}

void ChooseCompetitors(Window& w, ClearWindow& d, CompetitorChoice choice)
{
    switch (choice) {
    case CompetitorChoice::All:
        TickWhere(w, "CQ", d.competitors, [](const ListEntry&) { return true; });
        break;
    case CompetitorChoice::None:
        TickWhere(w, "CQ", d.competitors, [](const ListEntry&) { return false; });
        break;
    case CompetitorChoice::Sailed:
        TickWhere(w, "CQ", d.competitors, [](const ListEntry& e) { return e.SAILED != 0; });
        break;
    case CompetitorChoice::Included:
        TickWhere(w, "CQ", d.competitors, [](const ListEntry& e) { return e.EXCLUDED == 0; });
        break;
    case CompetitorChoice::Excluded:
        TickWhere(w, "CQ", d.competitors, [](const ListEntry& e) { return e.EXCLUDED != 0; });
        break;
    // ByHand comes here and leaves the ticks as they stand.
    default:
        break;
    }
    ShowCounts(w, d);
}

void ChooseRaces(Window& w, ClearWindow& d, RaceChoice choice)
{
    switch (choice) {
    case RaceChoice::All:
        TickWhere(w, "RQ", d.races, [](const ListEntry&) { return true; });
        break;
    case RaceChoice::None:
        TickWhere(w, "RQ", d.races, [](const ListEntry&) { return false; });
        break;
    case RaceChoice::Sailed:
        TickWhere(w, "RQ", d.races, [](const ListEntry& e) { return e.SAILED != 0; });
        break;
    default:
        break;
    }
    ShowCounts(w, d);
}

// Ticks the entry with this handle and gives its row (0 when none has it).
int TickHandle(ListEntries& entries, std::int32_t handle)
{
    // Changes the entry alone, not the control, so it has to run before ShowEntries puts the list
    // on screen.
    const int row = RowOfHandle(entries, handle);
    if (row != 0) {
        entries[static_cast<std::size_t>(row - 1)].TICK = 1;
    }
    return row;
}

void LoadClearResults(Window& w, ClearWindow& d, std::int32_t comHandle, std::int32_t raceHandle)
{
    // The call needs somewhere to put this number; it is not used here.
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    // Both prompts have to be read before the first ShowCounts, which adds the counts to them.
    d.competitorsPrompt = w.text("CPR");
    d.racesPrompt = w.text("RPR");
    d.competitors = CompetitorsByRank();
    d.races = RacesByRank();
    const int competitorRow = TickHandle(d.competitors, comHandle);
    TickHandle(d.races, raceHandle);
    ShowEntries(w, "CQ", d.competitors, true);
    ShowEntries(w, "RQ", d.races, true);
    // Row 0 when the window was opened without a competitor of the list.
    w.select("CQ", competitorRow);
    // The selectors' texts are the same in every language.
    std::vector<std::string> competitorChoices{"By hand", "All competitors", "No competitors", "Sailed competitors"};
    // These two stand last in the selector, so leaving them out does not shift the numbers of the
    // first four choices.
    if (se::SER.serhideexcluded == 0) {
        competitorChoices.insert(competitorChoices.end(), {"Included competitors", "Excluded competitors"});
    }
    w.setItems("SELECTSTR1", competitorChoices);
    // Opening on ByHand fits the lists, where at most the one competitor and the one race passed
    // in are ticked.
    w.select("SELECTSTR1", static_cast<int>(CompetitorChoice::ByHand));
    w.setItems("SELECTSTR2", {"By hand", "All races", "No races", "Sailed races"});
    w.select("SELECTSTR2", static_cast<int>(RaceChoice::ByHand));
    ShowCounts(w, d);
    w.focus("CQ");
}

// Gives handles instead of row numbers, since a row is only a place in this window's rank order.
// The handles keep the order of the list.
std::vector<std::int32_t> TickedHandles(const ListEntries& entries)
{
    std::vector<std::int32_t> handles;
    for (const ListEntry& e : entries) {
        if (e.TICK != 0) {
            handles.push_back(e.HANDLE);
        }
    }
    return handles;
}

// OK: true when the results were cleared and the window may close.
bool ClearTickedResults(const ClearWindow& d)
{
    // Counted afresh from the entries, so it agrees with the lists passed on below. Nothing ticked
    // ends here, before the user is asked anything.
    const long count = ResultCount(d);
    if (count == 0) {
        sv::MyMessage(sv::Translate("No results to clear!"));
        return false;
    }
    // Any answer but 1 leaves the results alone and, through the false returned, keeps the window
    // open with its ticks.
    if (sv::Confirm("Clear " + std::to_string(count) + " results?") != 1) {
        return false;
    }
    // The two lists are passed separately and not as pairs; the count the user confirmed is the
    // product of their lengths.
    se::ClearResultEntries(TickedHandles(d.competitors), TickedHandles(d.races));
    return true;
}

} // namespace

// Runs the window until it is closed. The entries are filled at OpenWindow, and the later events
// change ticks in `d` and refresh the counts. Results are cleared only through OK; Cancel closes
// the window and the ticks go with `d`.
void ClearResults(std::int32_t comHandle, std::int32_t raceHandle)
{
    ClearWindow d;
    sv::Window w("WinClearResults");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadClearResults(w, d, comHandle, raceHandle);
            break;
        case EventKind::Accepted:
            // The counts are redrawn only when TakeRowTick reports true. When it gives false the
            // tests below are tried, but none of them names CQ.
            if (ev.control == "CQ" && TakeRowTick(w, "CQ", d.competitors, ev.number)) {
                ShowCounts(w, d);
            } else if (ev.control == "RQ" && TakeRowTick(w, "RQ", d.races, ev.number)) {
                ShowCounts(w, d);
            } else if (ev.control == "SELECTSTR1") {
                ChooseCompetitors(w, d, static_cast<CompetitorChoice>(w.value("SELECTSTR1")));
            } else if (ev.control == "SELECTSTR2") {
                ChooseRaces(w, d, static_cast<RaceChoice>(w.value("SELECTSTR2")));
            } else if (ev.control == "OK") {
                // The window closes as completed only after the clearing; otherwise the user can
                // change the ticks and press OK again.
                if (ClearTickedResults(d)) {
                    w.close(platform::ui::kCompleted);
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

} // namespace km::editing
