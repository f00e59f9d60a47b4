/*
 * Pulls one event at a time out of the forward-only XML reply and gathers it into a ShownEvent.
 * ReadNextEvent walks the nodes and hands the attributes of Event, Other and Division elements to
 * a helper each, and the end of an Event returns control to the caller with the reader standing
 * there for the next call. A running row number ties a Division to the Other elements inside it.
 * The caller clears the ShownEvent before each call, since divisions left in it would mix with the
 * new ones.
 */
#include "fedlink/event_reply.h"

#include <algorithm>
#include <cstddef>

#include "fedlink/text_util.h"

namespace fedlink {
namespace {

using platform::xml::XmlReader;

// A feed date ("2013-05-21", perhaps with a time after it) as a calendar day; blank when too short.
std::string DayOf(const std::string& date)
{
    if (date.size() < 10) {
        return {};
    }
    // Only the digits are taken and the dashes are put in anew, so "2013/05/21 10:00" also gives
    // "2013-05-21".
    return date.substr(0, 4) + "-" + date.substr(5, 2) + "-" + date.substr(8, 2);
}

void ReadEvent(XmlReader& reader, ShownEvent& shown)
{
    while (const auto attribute = reader.nextAttribute()) {
        if (attribute->name == "Title") {
            shown.title = attribute->value;
        } else if (attribute->name == "IFEventID") {
            shown.eventId = attribute->value;
        } else if (attribute->name == "Type") {
            shown.type = attribute->value;
        }
    }
    ++reader.eventNumber;
}

// The attributes come in pairs: the first one's value names what the second one's value is.
void ReadOther(XmlReader& reader, ShownEvent& shown, std::size_t row)
{
    for (;;) {
        const auto key = reader.nextAttribute();
        // A missing or empty key ends the element, so pairs after an empty key are not read.
        if (!key || key->value.empty()) {
            return;
        }
        const auto attribute = reader.nextAttribute();
        const std::string value = attribute ? attribute->value : std::string();
        if (key->value == "StartDate") {
            shown.startDate = value;
            shown.firstDay = DayOf(value);
        } else if (key->value == "EndDate") {
            shown.endDate = value;
            shown.lastDay = DayOf(value);
        } else if (key->value == "ISAFRegattaURL") {
            shown.webAddress = value;
            shown.webPageOn = true;
        } else if (key->value == "ISAFResultURL" && row < shown.divisions.size()) {
            shown.divisions[row][kResultsAddressColumn] = Trimmed(value);
        }
    }
}

void ReadDivision(XmlReader& reader, ShownEvent& shown, std::size_t row)
{
    while (const auto attribute = reader.nextAttribute()) {
        if (attribute->name == "Type") {
            // Inserting beyond the end of a vector is undefined, so the position is held to the
            // list's size.
            const std::size_t at = std::min(row, shown.divisions.size());
            DivisionRow made;
            made[0] = attribute->value;
            shown.divisions.insert(shown.divisions.begin() + static_cast<std::ptrdiff_t>(at), made);
            continue;
        }
        std::size_t column = 0;
        if (attribute->name == "IFClassID") {
            column = 1;
        } else if (attribute->name == "Gender") {
            column = 2;
        } else if (attribute->name == "DivisionID") {
            column = 3;
        }
        // Column 0 stands for an attribute the list does not show; the type itself was dealt with
        // above.
        if (column != 0 && row < shown.divisions.size()) {
            shown.divisions[row][column] = attribute->value;
        }
    }
}

} // namespace

void ShownEvent::clear()
{
    // The address is moved out first because the assignment resets every field.
    std::string keptAddress = std::move(webAddress);
    *this = ShownEvent{};
    webAddress = std::move(keptAddress);
}

ReplyEnd ReadNextEvent(XmlReader& reader, ShownEvent& shown)
{
    std::size_t row = 0; // the division being read, from 0
    for (;;) {
        const int type = reader.readNode();
        // Both a finished and a broken document arrive here; the page asks the reader's
        // unreadable() to tell them apart.
        if (type == platform::xml::kNoNode) {
            return ReplyEnd::Ended;
        }
        if (type != platform::xml::kElement && type != platform::xml::kEndElement) {
            continue;
        }
        const bool empty = type == platform::xml::kElement && reader.isEmptyElement();
        const std::string name = reader.localName();
        if (type == platform::xml::kElement) {
            // Tested before the common end handling below, which would report an empty root as
            // AllEvents.
            if (name == "SailingXRR" && empty) {
                return ReplyEnd::NoEvents;
            }
            const bool attributes = reader.attributeCount() > 0;
            if (name == "Event" && attributes) {
                row = 0;
                ReadEvent(reader, shown);
            } else if (name == "Other" && attributes) {
                ReadOther(reader, shown, row);
            } else if (name == "Division" && attributes) {
                ReadDivision(reader, shown, row);
            }
            if (!empty) {
                continue;
            }
        }
        // The end of an element: its end tag, or the element written as one tag, which closes
        // itself (an event or division so written still ends there).
        if (name == "SailingXRR") {
            return ReplyEnd::AllEvents;
        }
        if (name == "Event") {
            // Divisions alone turn the button on, even when the event named no page and the
            // address is an earlier event's.
            shown.webPageOn = shown.webPageOn || !shown.divisions.empty();
            return ReplyEnd::EventShown;
        }
        if (name == "Division") {
            ++row;
        }
    }
}

} // namespace fedlink
