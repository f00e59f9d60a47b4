#pragma once

// The texts that a series file keeps as parts of one value joined by "|" (a scoring code, a prize, a
// column, each field of a race's start) and, for the starts of a race, joined again by "~". A part
// that holds "|" or "~" is written with those characters as "&#124;" and "&#126;" (and a "&#" of the
// text as "&#38;#"), so that it cannot split the value; reading turns them back. A text without "|",
// "~" or "&#" is written as it stands, so values written before the codes existed read as they did; a
// program that does not know the codes reads the part whole, with the codes in its text.
//
// A joined value lives in one record, which holds a fixed number of bytes (kValueWidth): a text that
// would carry the value past them is cut where it fits as written, at a whole character of the text,
// never inside a code, so that the parts after it are written whole and the value reads back, and is
// written again, as it was written.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace seriesrecords {

// A text as a part of a joined value.
std::string EncodePart(std::string_view text);
// A part of a joined value as the text it was.
std::string DecodePart(std::string_view part);
// The length of EncodePart(text).
std::size_t EncodedSize(std::string_view text);

// One part of a joined value, and what may give way when the value is longer than its record holds.
struct ValuePart {
    enum class Kind {
        AsItStands, // written as it stands (a number, "spare"), never cut
        Text,       // a free text (a heading, a description, a note): encoded; the first to give way
        Kept,       // encoded; cut only when the free texts cannot make room (a selection, a code)
    };
    Kind kind = Kind::Text;
    std::string text; // as held: for the texts, not encoded
    bool cut = false; // set by FitValueParts when the text was cut
};

// Cuts texts of the parts so that the parts, each text encoded, joined by "|" take at most `width`
// bytes. The longest free text as written gives way (of two as long, the later one), cut only as far
// as needed, so a long text is cut and the short ones beside it keep; when that one is empty and the
// value still too long, the next longest, and so on; then the kept texts the same way. A text is cut
// after a whole character, and loses the blanks it then ends with (the records that trim their texts
// would lose them at the next save). Parts that already fit are left as they are, so parts cut once
// are left as they are by every later fit.
void FitValueParts(std::span<ValuePart> parts, std::size_t width);
// The parts, fitted to `width` as above, each text encoded, joined by "|".
std::string JoinParts(std::span<ValuePart> parts, std::size_t width);

} // namespace seriesrecords
