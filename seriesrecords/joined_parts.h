#pragma once

// The texts that a series file keeps as parts of one value joined by "|" (a scoring code, a prize, a
// column, each field of a race's start) and, for the starts of a race, joined again by "~". A part
// that holds "|" or "~" is written with those characters as "&#124;" and "&#126;" (and a "&#" of the
// text as "&#38;#"), so that it cannot split the value; reading turns them back. A text without "|",
// "~" or "&#" is written as it stands, so values written before the codes existed read as they did; a
// program that does not know the codes reads the part whole, with the codes in its text.

#include <string>
#include <string_view>

namespace seriesrecords {

// A text as a part of a joined value.
std::string EncodePart(std::string_view text);
// A part of a joined value as the text it was.
std::string DecodePart(std::string_view part);

} // namespace seriesrecords
