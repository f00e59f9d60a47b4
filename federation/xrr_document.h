#pragma once

// The world federation's XRR results document (version 1.3.1), as Keelmark's XRR export and
// Fedlink's results page both write it: the persons, the boats, the teams (a boat with its crew),
// one event with one division and each team's series result. What the two programs' documents do
// not share (the time stamp, the schema's address, the order of the root's attributes, the event's
// own id and the layout of the lines) is their form.

#include <string>
#include <utility>
#include <vector>

#include "platform/xml/xml_writer.h"

namespace federation {

struct XrrPerson {
    std::string familyName, givenName, ifPersonId, personId;
};

struct XrrBoat {
    std::string boatId, sailNumber;
};

struct XrrCrew {
    std::string personId;
    std::string position; // "S" the helm (or skipper), "C" a crew member
};

struct XrrTeam {
    std::string noc, teamId, boatId;
    std::vector<XrrCrew> crew;
};

struct XrrSeriesResult {
    std::string teamId, totalPoints, netPoints, rank;
};

struct XrrResults {
    // The root's time stamp, as attribute names and values in their order.
    std::vector<std::pair<std::string, std::string>> stamp;
    std::vector<XrrPerson> persons;
    std::vector<XrrBoat> boats;
    std::vector<XrrTeam> teams;
    std::string eventId; // the event's own id, written only by a form that has it
    std::string ifEventId, uploadCode, eventTitle;
    std::string divisionId, divisionTitle, classId, gender;
    std::vector<XrrSeriesResult> seriesResults;
};

struct XrrForm {
    platform::xml::XmlForm xml;
    // The address of the federation's schema file "sailingXRR_v1.3.1.xsd".
    const char* schemaLocation = "";
    // Keelmark's export writes the time stamp right after the namespace and the schema's address
    // last; Fedlink writes the address right after the namespace and the stamp last.
    bool stampBeforeSchema = false;
    // Keelmark's export: the Event carries its own EventID before its Type, and a Team's start tag
    // ends with a blank before ">".
    bool eventIdAttribute = false;
    bool blankEndsTeamStart = false;
};

// The document in the form's encoding, line by line (without line ends).
std::vector<std::string> XrrLines(const XrrResults& results, const XrrForm& form);
// The same as one text, each line ended by a line feed.
std::string XrrBytes(const XrrResults& results, const XrrForm& form);
// Writes the document to the file (created or replaced); false, with `error` saying why, when the
// file could not be created or written in full. A name the program chose (`by`) is never followed
// through a link (platform/files OutputFile::createChosen).
bool WriteXrrFile(const std::string& fileName, const XrrResults& results, const XrrForm& form, std::string& error,
                  platform::files::NamedBy by = platform::files::NamedBy::User);

} // namespace federation
