#pragma once

// Whether a person as the main program holds it and as the federation gives it are one person,
// shown as the colour of the person's ISAFID cell on the Sailor ISAFID page: green when the names
// and the gender agree, red when they do not or the federation gave nothing for the id, amber only
// when the user says so. Names are compared leniently: case, surrounding blanks, hyphens,
// apostrophes, accents and a fixed list of common nicknames do not count.

#include <string>
#include <string_view>

#include "fedlink/fedlink_state.h"
#include "fedlink/sailor_grid.h"

namespace fedlink {

// A person's colour state (CompRecord::COLOUR): worked out by the rule (red or green), or chosen by
// the user, whose choice stands whatever the data say until the user gives the row back to the rule.
inline constexpr int kAutoRed = 0;
inline constexpr int kUserRed = 1;
inline constexpr int kUserAmber = 2;
inline constexpr int kUserGreen = 3;
inline constexpr int kAutoGreen = 4;

// The colour numbers painted on an ISAFID cell.
inline constexpr int kGreenPaint = 5;
inline constexpr int kAmberPaint = 14;
inline constexpr int kRedPaint = 3;

// The text with the accented letters of Windows-1252 folded to their plain letters (both cases);
// letters such as ø, æ and ß stay as they are.
std::string REPLACEA(std::string_view text);

// 1 when two given names (or two family names) name the same person, else 0.
int COMPAREN(std::string_view a, std::string_view b);

// Paints the ISAFID cell of a person's row by its colour state and, unless the user chose the
// colour, by the rule, and returns the new colour state. A `row` or `element` of 0 is looked up from
// the other and written back; a row that shows nobody is left as it is (0). Sets `state.changed`
// when the state changes, and each time a row without the federation's family name is coloured.
int COLOURIS(FedlinkState& state, SailorGrid& grid, int& row, int& element);

} // namespace fedlink
