#pragma once

// The series' results as one XRR document (version 1.3.1): the persons, the boats, the teams (a
// boat with its helm and crew) and one event with one division whose series results rank every
// boat, fleet by fleet in the order the user gave and by rank within a fleet.

#include <string>
#include <vector>

#include "fedlink/boats.h"
#include "fedlink/people.h"
#include "platform/files/file_io.h"

namespace fedlink {

// What the results page gives the document.
struct ResultsIdentity {
    std::string title;
    std::string eventId;
    std::string uploadCode;
    std::string classId;    // the selected class, blank when none
    std::string gender;     // the selected gender, blank when none
    std::string divisionId; // blank unless typed into
    std::string filter;     // the selected filter entry ("Fleet = Gold" keeps only that fleet)
    std::vector<std::string> fleetOrder;
};

inline constexpr const char* kXrrSchema = "https://www.sailing.org/uploads/xml/sailingXRR_v1.3.1.xsd";

// Writes the document to the file (created or replaced); false, with `error` saying why, when the
// file could not be created or written in full. A name the program chose (`by`: an extension it
// added) is never followed through a link.
bool CREATEXM(const std::string& fileName, const cComp& people, cBoat& boats, const ResultsIdentity& identity,
              const std::string& dateTime, std::string& error,
              platform::files::NamedBy by = platform::files::NamedBy::User);

// The same document as its bytes (UTF-8), for a post that sends it from memory.
std::string XrrDocument(const cComp& people, cBoat& boats, const ResultsIdentity& identity,
                        const std::string& dateTime);

// The local date and time as 2013-05-21T09:05:07.
std::string GETDATET();

// The fleet that a filter entry keeps, blank when it keeps every fleet.
std::string FleetFilter(const std::string& filterEntry);

} // namespace fedlink
