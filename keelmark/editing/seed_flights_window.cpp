// "Flight assignments": flight names dealt out to the selected competitors, in the order the series
// window shows them, as their race flight in a set of races.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/seeding.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

// Deals flight names to the selected competitors and stores them as the race flight of their
// results. AssignFlights does the work in order: it checks the series setting, asks for
// confirmation, splits the typed list into a fixed head and the flights to deal, resolves the race
// list to handles, and lets DealSequence produce one name per place. AssignFlight then writes each
// competitor's name into all the chosen races. A refusal shows a message and leaves the window
// open, and the choices are remembered only after a completed deal.
constexpr const char* kSection = "Flight";
constexpr const char* kHeadEnd = "----";

// The selection is kept here because it has no control of its own to be read back from;
// seriesFlights is collected once on opening and serves the menu in Populate.
struct SeedFlightsWindow {
    std::string packed;
    sv::UQ seriesFlights; // the distinct flights the competitors have
};

void OnOpened(sv::Window& w, SeedFlightsWindow& d)
{
    d.packed = sv::GetSetting(kSection, "Packed", "");
    w.setText("RACES", sv::GetSetting(kSection, "Races", "1"));
    // The stored method is not brought into range here; AssignFlights checks the range before
    // dealing.
    w.setValue("METHOD", se::TextToWhole(sv::GetSetting(kSection, "Method", "1")));
    w.setChecked("VIEWFLIGHTS", se::TextToWhole(sv::GetSetting(kSection, "ViewFlights", "1")) != 0);
    w.setText("FQTEXT", SettingToList(sv::GetSetting(kSection, "List", "")));
    se::CollectCompFieldValues(d.seriesFlights, "Flight");
    w.setText("SORTSTR", SortOrderText());
    ShowSelectionText(w, d.packed);
}

void Populate(sv::Window& w, const SeedFlightsWindow& d)
{
    // The order must match the first three entries of the popup menu below, since the choice is
    // used as an index: choice 2 takes lists[1], the list from Gold to Emerald.
    const char* lists[] = {"Yellow\r\nBlue\r\nRed\r\nGreen", "Gold\r\nSilver\r\nBronze\r\nEmerald",
                           "Gold\r\nSilver\r\nBronze"};
    const int choice = platform::ui::PopupMenu(
        "Yellow,Blue,Red,Green|Gold,Silver,Bronze,Emerald|Gold,Silver,Bronze|From series flights");
    if (choice >= 1 && choice <= 3) {
        w.setText("FQTEXT", lists[choice - 1]);
    } else if (choice == 4) {
        std::string text;
        for (const sv::UQRecord& flight : d.seriesFlights.rows) {
            // The line break goes in front of a flight once there is text before it, so the list
            // neither starts nor ends with a break of its own.
            text += (text.empty() ? "" : "\r\n") + flight.STR;
        }
        w.setText("FQTEXT", text);
    }
    // A choice of 0 means the menu was dismissed, and both the text and the focus stay as they
    // were.
    if (choice != 0) {
        w.focus("FQTEXT");
    }
}

// The result is always false, so that a caller can show the message, set the focus and refuse in a
// single return statement.
bool Refused(sv::Window& w, const std::string& message, const char* focus)
{
    sv::MyMessage(message);
    w.focus(focus);
    return false;
}

// The races a typed race list names, without telling the user; false when it names no valid list.
bool RacesOf(const std::string& raceList, std::vector<std::int32_t>& handles)
{
    std::vector<sv::RaceRank> races;
    // ReadRaceList works on ranks, so each race is handed over as a pair of rank and handle, and
    // the handle is carried through to the picked races.
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        races.push_back({se::RACQ.at(i).RANK, se::RACQ.at(i).HANDLE});
    }
    sv::RaceListOptions options;
    // The empty callback swallows the parser's own messages; the caller shows a single general one
    // instead.
    options.report = [](const std::string&) {};
    std::vector<sv::RaceRank> picked;
    if (!sv::ReadRaceList(raceList, races, options, picked)) {
        return false;
    }
    for (const sv::RaceRank& race : picked) {
        // Picked entries without a race handle are dropped, so a valid list can yield fewer
        // handles than it names.
        if (race.HANDLE != 0) {
            handles.push_back(race.HANDLE);
        }
    }
    return true;
}

// Splits off the fixed head: the lines above a "----" that stands after at least one line.
std::vector<std::string> TakeHead(std::vector<std::string>& flights)
{
    // The lines Gold, ----, Red, Blue give the head {Gold} and leave {Red, Blue} to deal. Starting
    // at 1 means a "----" on the first line is not a separator and stays in the list as a flight,
    // as does a second one further down.
    for (std::size_t i = 1; i < flights.size(); ++i) {
        if (sv::SameText(flights[i], kHeadEnd)) {
            std::vector<std::string> head(flights.begin(), flights.begin() + static_cast<std::ptrdiff_t>(i));
            // The head has been copied by now; the extra 1 removes the separator itself along with
            // it.
            flights.erase(flights.begin(), flights.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return head;
        }
    }
    return {};
}

void AssignFlight(std::int32_t comHandle, const std::vector<std::int32_t>& races, const std::string& flight)
{
    for (const std::int32_t race : races) {
        // A missing result is reported and skipped, and the competitor's remaining races are still
        // assigned.
        if (!se::GetResult(comHandle, race)) {
            sv::MyMessage("Implementation problem - cannot find race with handle=" + std::to_string(race));
            continue;
        }
        se::RESQ.rec.RACEFLIGHT = flight;
        se::RESQ.put();
    }
    sv::SpinBusyCursor();
}

void Remember(const sv::Window& w, const SeedFlightsWindow& d)
{
    // The text is saved as typed, with the head and its separator, so the next opening shows the
    // same list.
    sv::PutSetting(kSection, "List", ListToSetting(w.text("FQTEXT")));
    sv::PutSetting(kSection, "Method", std::to_string(w.value("METHOD")));
    sv::PutSetting(kSection, "Packed", d.packed);
    sv::PutSetting(kSection, "ViewFlights", w.checked("VIEWFLIGHTS") ? "1" : "0");
    sv::PutSetting(kSection, "Races", w.text("RACES"));
}

// OK: true when the flights were dealt and the window may close.
bool AssignFlights(sv::Window& w, const SeedFlightsWindow& d)
{
    // With fixed flights a competitor has one flight for all races, so there is no per-race value
    // to assign. Seeding the Flight field is allowed in exactly this case and refused in the
    // other.
    if (se::SER.serallowfixedflights != 0) {
        return Refused(w,
                       Translate("You cannot assign race flights.  Flights are currently setup such that competitors "
                                 "have the same value for all races (an unusual setting).  Use the Flight tab of any "
                                 "Edit+Competitor window to allow flight assignments on a per race basis."),
                       "FQTEXT");
    }
    const std::string raceList = sv::Clip(w.text("RACES"));
    if (sv::Confirm(Translate("Assign flights for races") + " " + raceList + "?") != 1) {
        w.focus("RACES");
        return false;
    }
    const std::vector<std::int32_t> selected = SelectedInDisplayOrder(d.packed);
    se::SeriesChanged = true;
    // Blank lines go first, so that TakeHead counts only real lines when it decides whether
    // something stands above the separator.
    std::vector<std::string> flights = NonBlankLines(w.text("FQTEXT"));
    const std::vector<std::string> head = TakeHead(flights);
    // A list of blank lines, or one with nothing below its fixed head, has no flights to deal: dealing
    // it would never end.
    if (flights.empty()) {
        return Refused(w, Translate("Please enter a list of flights one per line."), "FQTEXT");
    }
    std::vector<std::int32_t> races;
    if (raceList.empty()) {
        return Refused(w,
                       Translate("Please specify the races to assign flight to.  Hover the mouse over the field to "
                                 "see the format required or click F2."),
                       "RACES");
    }
    if (!RacesOf(raceList, races)) {
        return Refused(w,
                       Translate("Invalid race list.  Hover the mouse over the field to see the format "
                                 "required or click F2."),
                       "RACES");
    }
    Deal deal;
    deal.method = w.value("METHOD");
    // The count of all competitors is used, which may exceed the selection; the loop below stops
    // at the shorter of the two lists.
    deal.needed = static_cast<std::size_t>(se::COMQ.records());
    deal.groupMembers = selected.size();
    // This catches a METHOD value outside the known range, which a stored setting could have put
    // into the control.
    if (deal.method < kFirstDealMethod || deal.method > kLastDealMethod) {
        platform::ui::Beep();
        sv::MyMessage(Translate("Unknown method"));
        return false;
    }
    // The head goes in as a separate argument because TakeHead has already removed it from
    // flights.
    const std::vector<std::string> sequence = DealSequence(flights, deal, SeedingRandom(), head);
    for (std::size_t k = 0; k < selected.size() && k < sequence.size(); ++k) {
        AssignFlight(selected[k], races, sequence[k]);
    }
    // The series view is switched only when the box is ticked; clearing the box does not switch it
    // back.
    if (w.checked("VIEWFLIGHTS")) {
        se::SER.serelapsedview = 9;
    }
    Remember(w, d);
    return true;
}

} // namespace

// The window's response is returned so that the caller can tell how it was closed. The nullptr
// stands for the refresh step, which this window does not use.
int SeedFlights()
{
    SeedFlightsWindow d;
    sv::Window w("WinSeedFlights");
    RunToolWindow(w, "OK",
                  {[&] { OnOpened(w, d); }, nullptr, [&] { return AssignFlights(w, d); },
                   [&](const std::string& control) {
                       if (control == "BUTTON3") {
                           EditSelection(w, Translate("These competitors will be seeded"), d.packed);
                       } else if (control == "POPULATE") {
                           Populate(w, d);
                       }
                   }});
    return w.response();
}

} // namespace km::editing
