#pragma once

// The texts of a series file's fields as every program reads them, and as the series file's writer
// writes them: a field is written as it reads back, so that no byte a value was given (typed, pasted,
// imported, sent by a helper) can end the data, end a record or read back otherwise.
//
// A field is read with every character below a space taken out (the CR before a line feed, tabs,
// zero bytes, a Ctrl-Z), save the line breaks a quoted value may hold: a run of CRs and LFs reads as
// one blank where it stands between two characters that are not blanks, so that the lines of an
// address or a note do not run into one word; at the start or the end of a field, or beside a blank,
// it is taken out too. What is read holds no character below a space, and reads again as it stands.

#include <string>
#include <string_view>

namespace seriesrecords {

// Whether the text holds a character below a space; looked for eight bytes a step, since most
// fields hold none and are read or written as they stand.
bool HoldsControlCharacter(std::string_view text);

// A field as it is read from a file, by the rule above. `buffer` holds the result when a character
// had to go; the field itself is given back when none had.
std::string_view AsRead(std::string_view field, std::string& buffer);

// Whether a key holds only characters that the keys of a series file are written with: none below a
// space, none above the ASCII letters ('z') and no double quote. A key with any other character is
// a byte gone wrong: its record is damaged, not a key the reader does not know.
bool HoldsKeyCharactersOnly(std::string_view key);

} // namespace seriesrecords
