#pragma once

// Fleet systems and inheritance: a fleet system takes over each section of its parent whose FOLLOW
// flag is 1 (FOLLOWCODES: the parent's codes), and the run that brings every fleet system up to date.
// Also the overrides summary of a fleet system and look-ups across a system and its fleet systems.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/series/scrq.h"
#include "keelmark/services/uq.h"

namespace km::series {

// Copies into the current SCRQ record (a fleet system) every section of `parent` whose flag in the
// current record is 1; FOLLOWCODES replaces the fleet system's codes in SCRCODEQ by a copy of the
// parent's. Does not store the SCRQ record.
void ApplyFollowFlags(const ScrRecord& parent);
// Sets all fifteen FOLLOW flags of the current record to 1.
void FollowAll();
// Brings every fleet system up to date with its parent (creating a default system in a series that
// has none) and makes the remembered top system current.
void InheritFleetSettings();
// "No overrides", "1 override: Codes", "3 overrides: DProf RatSys Medal" for a fleet system; blank
// for a top-level system.
std::string FleetOverridesText();
// 1 when ratings are to be updated from the rating files: the current system's UPDATERATINGS, or for
// a top-level system that of any of its fleet systems.
int AnyUpdateRatings();
// 1 when the current system and its fleet systems name more than one rating system other than "None".
int RatingSystemsInUse();
// The distinct rating systems of every system, lower-cased, in STR order (not "None", not blank).
void ListRatingSystemsInUse(services::UQ& list);
// The distinct wind strengths of every system (STR), with the system that first lists each (INT) and
// its place in that system's list (INT2), in (INT, INT2) order. A blank WINDSTRENGTHS has no
// entries; an empty entry of a list ("0-1,,4") is listed as a blank strength.
void ListWindStrengths(services::UQ& list);

// ---- The sections ------------------------------------------------------------------------------

// One inheritable section: its FOLLOW flag, the abbreviation of the overrides text and the fields it
// copies (none for FOLLOWCODES, which copies the codes). Listed in the order they are applied.
struct FleetSection {
    std::int32_t ScrRecord::*flag;
    std::string_view abbreviation;
    int summaryOrder;          // place of the abbreviation in the overrides text
    std::array<int, 9> fields; // record indexes (ScrFieldIndex); -1 ends a shorter list
};
const std::array<FleetSection, 15>& FleetSections();

} // namespace km::series
