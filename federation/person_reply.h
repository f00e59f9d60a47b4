#pragma once

// The federation data feed's reply to a person query (by id or by name), read person by person: a
// SailingXRR document with one Person element per person, whose attributes give the person and
// whose Other elements carry further facts as kind and value; an empty root element means that
// nobody matched.

#include <optional>
#include <string>

#include "platform/xml/xml_reader.h"

namespace federation {

// What the reply says of one person, each value as the feed wrote it (unescaped, Windows-1252); a
// value the reply does not give stays empty.
struct ReplyPerson {
    std::optional<std::string> id; // IFPersonID
    std::optional<std::string> familyName, givenName, noc, gender;
    std::optional<std::string> dateOfBirth; // the Other element of kind "DOB"
};

enum class ReplyStep {
    Person,    // a person was read into `person`
    NoPersons, // the reply is an empty root element: nobody matched
    End,       // the reply's end
    // Reading stopped where the reply could not be read: it is not XML, is cut short, holds a
    // document type declaration or an element of too many attributes. What was read of the person
    // is in `person`, but nothing of such a reply can be trusted as the federation's word.
    Unreadable,
};

// Reads the reply up to the end of the next person and adds what it says to `person`. Other
// elements outside a Person also count for the person being read; Division elements and every other
// node are skipped.
ReplyStep ReadNextPerson(platform::xml::XmlReader& reader, ReplyPerson& person);

} // namespace federation
