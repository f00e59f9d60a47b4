#pragma once

// The federation's reply to an event query, read one event at a time as the Event Finder page
// shows it. The reply is a root SailingXRR holding Event elements; an Event holds Other elements
// (its start and end dates, its web page) and Division elements, and a Division may hold an Other
// element with the address of its results page. A Division's row is made by its "Type", so
// attributes that come before it have no row to go into.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/xml/xml_reader.h"

namespace fedlink {

// One row of the division list: type, class, gender, division id and the results page's address.
using DivisionRow = std::array<std::string, 5>;
inline constexpr std::size_t kResultsAddressColumn = 4;

// What the page shows of one event. The address of the event's web page stays from one event to
// the next when an event names none.
struct ShownEvent {
    std::string title;
    std::string startDate;
    std::string endDate;
    std::string eventId;
    std::string type;
    std::string firstDay; // the days the event runs, "YYYY-MM-DD", blank when the reply gave none
    std::string lastDay;
    std::vector<DivisionRow> divisions;
    std::string webAddress;
    bool webPageOn = false; // "View Web Page" can be pressed

    // Empties everything but the web page's address.
    void clear();
};

enum class ReplyEnd {
    EventShown, // one event read; the reader stands after it
    NoEvents,   // the root was empty
    AllEvents,  // the root ended
    Ended,      // the document ended or could not be read further
};

// Reads on from where the reader stands up to the end of the next event, into `shown`; every
// Event element with attributes counts one in the reader's event number.
ReplyEnd ReadNextEvent(platform::xml::XmlReader& reader, ShownEvent& shown);

} // namespace fedlink
