#pragma once

// New scoring systems: the World Sailing Appendix A defaults, the four standard code sets, copies of
// systems and fleet systems under a top-level system, and the standard descriptions of codes.

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/series/scrq.h"

namespace km::series {

// The standard code configurations that SetCodes writes.
enum CodeConfiguration : int {
    kCodesShortSeries = 0, // "WS Appendix A championship or short series"
    kCodesLongSeries = 1,  // "WS Appendix A long series"
    kCodesFlights = 2,     // "Flights"
    kCodesHighPoint = 3,   // "Typical high point system"
};
// The editor's name of a configuration; blank for another number.
std::string_view CodeConfigurationName(int configuration);

// Writes the Appendix A defaults into the current SCRQ record (the other fields stay); does not
// store it. MEDALRACE becomes the number of races in the series.
void SetDefaultScoringSystem();

// Adds a top-level system and returns its handle; it is current and stored. With a template handle
// it is a copy named "Copy of <name>" with the template's codes; without one (0) it is a default
// system named "Appendix A" (or "Appendix A <n>") with the standard codes of configuration 0.
std::int32_t NewScoringSystem(std::int32_t templateHandle);

// Adds a fleet system under `parent`, made from `templateHandle`, and returns its handle; it is
// current and stored. A top-level template gives a system that follows every section.
std::int32_t NewFleetScoringSystem(std::int32_t templateHandle, std::int32_t parent);

// The target system's codes become a copy of the source system's codes.
void CopySystemCodes(std::int32_t source, std::int32_t target);

// Replaces the codes of a system in a code table or list by the seventeen standard codes of a
// configuration (0 to 3; another number leaves the methods of DNC, DNF and DSQ blank).
void SetCodes(std::int32_t handle, ScrCodeList& target, int configuration);

// The standard description of a code ("DNF" "Started but did not finish"), or a blank text.
std::string StandardCodeDescription(std::string_view code);

} // namespace km::series
