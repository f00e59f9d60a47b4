// The Rearrange recorded places window (WinEditPositions).
#include "keelmark/editing/rearrange_places.h"

#include <array>
#include <string>
#include <vector>

#include "keelmark/editing/entry_lists.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/place_order.h"
#include "keelmark/series/starts.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

// Alerted while no place is being typed, so that pressing one opens the entry. Zero is absent, so
// the digit that opens the entry is 1 to 9.
constexpr std::array kDigitKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                                Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9};
// The controls that rest while a place is typed.
constexpr std::array kRestingControls{"RQ", "SQ", "CQ", "MOVEUP", "MOVEDOWN", "OK", "CANCEL"};

// What the window works on between events. The rows of RQ, SQ and CQ follow the order of races,
// starts and places, so row n of RQ or CQ is element n - 1 of its vector, while starts is itself
// read from 1. Moves and typed places change this copy of the places; OK hands it to StorePlaces.
struct PlacesWindow {
    ListEntries races;
    se::StartList starts;
    se::PlaceList places;
    // Handle of the chosen race; 0 when no row of RQ is chosen.
    std::int32_t race = 0;
    int typingRow = 0; // the row whose place is being typed; 0 none
};

// Rewrites the whole list from d.places, with a place of 0 or less shown blank. It selects no row
// itself, so a caller that needs a certain row selects it afterwards.
void ShowPlaces(Window& w, const PlacesWindow& d)
{
    std::vector<platform::ui::ListRow> rows;
    for (const se::PlaceEntry& e : d.places) {
        rows.push_back({{e.COMPETITOR, e.OLDPLACE, e.PLACE > 0 ? std::to_string(e.PLACE) : std::string(), e.PAD}});
    }
    w.setListRows("CQ", rows);
    w.fitListColumns("CQ");
}

// The finishers of the chosen start of the chosen race.
void FillPlacesOfStart(Window& w, PlacesWindow& d)
{
    const int start = w.value("SQ");
    // With no start chosen, or a row beyond the last start, the selection passed on is empty.
    const std::string selection =
        start >= 1 && start <= d.starts.records() ? d.starts.at(start).PACKED.str() : std::string();
    // This replaces the working copy, so moves made for the former race or start are gone unless
    // OK stored them.
    d.places = se::FillPlaces(d.race, selection);
    ShowPlaces(w, d);
    w.select("CQ", d.places.empty() ? 0 : 1);
}

// The chosen race's starts, its first start chosen.
void ChooseRace(Window& w, PlacesWindow& d)
{
    const int row = w.value("RQ");
    // Rows count from 1 and the vector from 0: row 3 takes races[2]. A row outside the list gives
    // handle 0.
    d.race =
        row >= 1 && row <= static_cast<int>(d.races.size()) ? d.races[static_cast<std::size_t>(row - 1)].HANDLE : 0;
    // Freed before the lookup, so that a race that cannot be read does not keep the starts of the
    // one chosen before.
    d.starts.free();
    if (se::GetRace(d.race)) {
        se::ReadStarts(d.starts, se::RACQ.rec.STARTS.str());
    }
    std::vector<std::string> names;
    for (long i = 1; i <= d.starts.records(); ++i) {
        names.push_back(d.starts.at(i).NAME.str());
    }
    w.setItems("SQ", names);
    // The start must be selected before FillPlacesOfStart, which reads the row back from SQ.
    w.select("SQ", names.empty() ? 0 : 1);
    FillPlacesOfStart(w, d);
}

void LoadPlaces(Window& w, PlacesWindow& d, std::int32_t raceHandle)
{
    d.races = RacesByRank();
    std::vector<std::string> names;
    for (const ListEntry& race : d.races) {
        names.push_back(race.NAME);
    }
    w.setItems("RQ", names);
    const int row = RowOfHandle(d.races, raceHandle);
    // A handle that is not in the list falls back to the first race, and to no row when there are
    // no races.
    w.select("RQ", row != 0 ? row : (d.races.empty() ? 0 : 1));
    ChooseRace(w, d);
    // The four columns must stay in the order of the cells that ShowPlaces writes: competitor,
    // recorded place, new place, edit mark.
    w.setListFormat("CQ", "120L(2)|M~" + sv::Translate("Competitor") + "~@s100@50L(2)|M~" + sv::Translate("Recorded") +
                              "~@s10@40R(2)|M~" + sv::Translate("Place") + "~L(2)@n6@30L(2)|M~~@s10@");
    ShowPlaces(w, d);
    // From here the window is in the state SetTyping gives for row 0: entry hidden, digits
    // alerted.
    w.setHidden("EDITPLACE", true);
    w.setHidden("EDITPLACEPR", true);
    for (const Key digit : kDigitKeys) {
        w.alert(digit);
    }
    w.focus("CQ");
}

// A move's outcome: the moved competitor's row is selected, or an impossible move beeps.
void ShowMove(Window& w, PlacesWindow& d, int movedRow)
{
    // Row 0 stands for a refused move; the list and its selection are left as they are.
    if (movedRow == 0) {
        platform::ui::Beep();
        return;
    }
    ShowPlaces(w, d);
    w.select("CQ", movedRow);
}

// While a place is typed only the entry takes keys: the digits go into it, Enter and Esc end it.
void SetTyping(Window& w, PlacesWindow& d, int row)
{
    d.typingRow = row;
    const bool typing = row != 0;
    for (const char* control : kRestingControls) {
        w.setEnabled(control, !typing);
    }
    w.setHidden("EDITPLACE", !typing);
    w.setHidden("EDITPLACEPR", !typing);
    for (const Key digit : kDigitKeys) {
        // Alerted digits arrive as AlertKey events and start the typing. They are released during
        // typing, so that further digits reach the entry as text.
        typing ? w.unalert(digit) : w.alert(digit);
    }
    // Enter and Esc go the other way, alerted only during typing. OnKey relies on this when it
    // takes any alerted key but Enter as Esc.
    for (const Key key : {Key::Enter, Key::Escape}) {
        typing ? w.alert(key) : w.unalert(key);
    }
}

// Opens the entry for the selected row. The key press was used up as an alert, so its digit is put
// into the entry here: pressing 4 opens it with "4" already typed. Without a selected row it only
// beeps.
void StartTyping(Window& w, PlacesWindow& d, int digit)
{
    const int row = w.selected("CQ");
    if (row < 1 || row > static_cast<int>(d.places.size())) {
        platform::ui::Beep();
        return;
    }
    d.places[static_cast<std::size_t>(row - 1)].PAD = "Edit";
    ShowPlaces(w, d);
    SetTyping(w, d, row);
    w.setText("EDITPLACE", std::to_string(digit));
    w.focus("EDITPLACE");
}

// Esc, or Enter with a valid place: the typing ends and the list is renumbered.
void EndTyping(Window& w, PlacesWindow& d, std::int32_t place)
{
    // Read first, because SetTyping sets typingRow back to 0.
    const int row = d.typingRow;
    SetTyping(w, d, 0);
    // A place of 0, which Esc passes, skips TypePlace. That case and a refused place both renumber
    // the list and select the row that was being typed.
    const int moved = place > 0 ? se::TypePlace(d.places, row, place) : 0;
    if (moved == 0) {
        se::RenumberPlaces(d.places);
    }
    ShowPlaces(w, d);
    w.select("CQ", moved != 0 ? moved : row);
    w.focus("CQ");
}

// Checks the typed place against the highest one valid for this row. With a highest of 12, typing
// 15 beeps, shows the limit and leaves the entry open for correction. A place of 0 or less passes
// the check and ends the typing as Esc does.
void CompleteTyping(Window& w, PlacesWindow& d)
{
    const std::int32_t place = se::TextToWhole(w.text("EDITPLACE"));
    const std::int32_t highest = se::HighestValidPlace(d.places, d.typingRow);
    if (place > highest) {
        platform::ui::Beep();
        sv::MyMessage(sv::Translate("Max valid place is") + " " + std::to_string(highest));
        w.focus("EDITPLACE");
        return;
    }
    EndTyping(w, d, place);
}

void OnKey(Window& w, PlacesWindow& d, Key key)
{
    if (d.typingRow != 0) {
        key == Key::Enter ? CompleteTyping(w, d) : EndTyping(w, d, 0);
    } else if (const int digit = platform::ui::DigitOf(key); digit != 0) {
        StartTyping(w, d, digit);
    } else {
        platform::ui::Beep();
    }
}

} // namespace

// Runs the window until it closes. The moves, drops and typed places of all events share one
// PlacesWindow, which is dropped on return.
void EditPositions(std::int32_t raceHandle)
{
    PlacesWindow d;
    sv::Window w("WinEditPositions");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadPlaces(w, d, raceHandle);
            break;
        case EventKind::AlertKey:
            OnKey(w, d, ev.key);
            break;
        case EventKind::RowDropped:
            if (ev.control == "CQ") {
                ShowMove(w, d, se::DropPlace(d.places, ev.from, ev.number));
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "RQ") {
                ChooseRace(w, d);
            } else if (ev.control == "SQ") {
                FillPlacesOfStart(w, d);
            } else if (ev.control == "MOVEUP") {
                ShowMove(w, d, se::MovePlaceUp(d.places, w.selected("CQ")));
            } else if (ev.control == "MOVEDOWN") {
                ShowMove(w, d, se::MovePlaceDown(d.places, w.selected("CQ")));
            } else if (ev.control == "OK") {
                // Uses the race handle kept by ChooseRace. CANCEL closes without this call, which
                // leaves the reordered places unstored.
                se::StorePlaces(d.places, d.race);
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

} // namespace km::editing
