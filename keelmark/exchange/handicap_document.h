#pragma once

// The handicap results of one race as the document of the national handicap results interface
// (scheme "RYA-PYS", interface version 1.3): the club and event, then per start of the race its
// wind and start time and an entry per competitor it selects that did not score a code, with the
// class's configuration, the rating that applied and the elapsed and corrected times. The results
// are those of the last scoring; nothing is rescored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km::exchange {

// How a class is rigged, as the results service classifies it.
struct ClassConfig {
    std::string CLASS; // 100, the class as entered for the competitors
    std::string PER;   // persons on board
    std::string RIG;
    std::string SPIN; // spinnaker
    std::string ENG;  // engine
    std::string KEEL;
    std::string CAT; // category
};
using ClassConfigList = std::vector<ClassConfig>;

// The identifiers as the service reads them: without blanks and control characters.
std::string IdentifierText(std::string_view text);

// The document's lines for the race (by handle), in UTF-8 (the document declares no encoding), its
// competitors in the rank order of SORTQ. A
// competitor whose class has no configuration is told ("Missing config data for " and the class;
// once per class within a message operation) and sent with blank values.
std::vector<std::string> HandicapRaceLines(std::int32_t raceHandle, const ClassConfigList& configs,
                                           std::string_view clubId, std::string_view seriesId);

// What is wrong with a sailed race's date for the service (yyyy-mm-dd, dd-mm-yyyy or dd-mm-yy, with
// "-" or "/" throughout, a year from 2001 to this year); blank when nothing is.
std::string RaceDateProblem(std::int32_t rank, std::string_view date);

} // namespace km::exchange
