#pragma once

// The "Event Finder" tab of the main window: the race officer picks a day in the calendar, the
// page asks the federation's data feed for that day's events and shows them one at a time with
// their divisions ("Next" steps on). Choosing a division keeps the event's and the division's
// identity in the series' extra values, from which the results page takes them. The main window
// also shows here, once the series has come, the event whose federation id the series holds.

#include <functional>
#include <memory>
#include <string>

#include "fedlink/event_reply.h"
#include "fedlink/fedlink_state.h"
#include "platform/ui/window.h"
#include "platform/xml/xml_reader.h"

namespace fedlink {

// The extra value that keeps the chosen division's row in the list, as decimal digits from 0.
inline constexpr int kDivisionRow = 2;

// The feed's event queries, appended to the feed's address; the values are URL-encoded.
std::string EventsOfDayQuery(int year, int month, int day);
std::string EventByIdQuery(const std::string& eventId);

// Where the page shows web pages: the web window, unless a test lends its own (nullptr gives the
// web window back).
void SetEventFinderWebWindow(std::function<void(const std::string& address)> show);

class EventFinderPage {
public:
    EventFinderPage(platform::ui::Window& w, FedlinkState& state) : w_(w), state_(state) {}

    // Sets the tab up as the window opens: the division list's columns, empty fields and the
    // prompt in the title box.
    void open();
    // Handles the window's event when it is the page's (a day picked, a division chosen, a
    // button); false when it is not.
    bool handle(const platform::ui::Event& ev);
    // Shows the event whose federation id the series holds and selects the division row
    // remembered with it; nothing when the series holds no such id.
    void showSeriesEvent();
    // Stops reading the reply: "Next" does nothing until the next search.
    void releaseReply();

private:
    void searchDay();
    bool fetch(const std::string& query);
    void showNextEvent();
    void show();
    void divisionChosen(int row);
    void showWebPage(const std::string& address);

    platform::ui::Window& w_;
    FedlinkState& state_;
    std::unique_ptr<platform::xml::XmlReader> reply_;
    ShownEvent shown_;
};

} // namespace fedlink
