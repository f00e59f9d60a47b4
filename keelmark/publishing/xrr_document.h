#pragma once

// The series results as a World Sailing results document (XRR 1.3.1): the persons, boats and teams
// of the chosen competitors and one division with each team's series result. Totals, nett points
// and ranks are those of the last scoring.

#include <cstdint>
#include <string>
#include <vector>

namespace km::publishing {

// What the XRR window asks for.
struct XrrChoices {
    std::string event;      // the event's title
    std::string eventId;    // the federation's event identifier
    std::string date;       // yyyymmdd
    std::string time;       // hhmmss
    std::string gender;     // Men, Women, Open, Mixed
    std::string classId;    // the federation's class
    std::string uploadCode; // "DRYPASS" for a test submission, else blank
    std::string selection;  // packed selection of the competitors; blank: every one
};

// A crew name as the federation keeps it: the given name is the first word; the family name the
// second word, or the third when two blanks follow the first, or the only word (the given name then
// blank).
struct PersonName {
    std::string given;
    std::string family;
};
PersonName SplitPersonName(const std::string& name);

// The document's lines for the competitors of SORTQ (rebuilt first) that the selection picks, in
// rank order; the races' sailed flags are set for the whole series first. A Silver fleet's ranks
// follow the highest Gold rank. A person without an identity gets a PersonID of the program's own
// (the competitor and the role), so that no two persons share one.
std::vector<std::string> XrrDocumentLines(const XrrChoices& choices);

} // namespace km::publishing
