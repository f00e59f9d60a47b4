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
// The notes of the printed forms alone keep their line breaks (KeepsLineBreaks below).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace seriesrecords {

namespace detail {
// AsRead for a field that holds a character below a space.
std::string_view ReadWithControlCharacters(std::string_view field, std::string& buffer);
} // namespace detail

// Whether the text holds a character below a space. Most fields hold none and are read or written as
// they stand, so every field is looked through, in line, eight bytes a step.
inline bool HoldsControlCharacter(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        // A byte below 0x20 borrows in the subtraction and had its high bit clear.
        if (((word - kOnes * ' ') & ~word & kHighs) != 0) {
            return true;
        }
    }
    bool found = false;
    for (; left > 0; ++at, --left) {
        found = found || static_cast<unsigned char>(*at) < ' ';
    }
    return found;
}

// A field as it is read from a file, by the rule above. `buffer` holds the result when a character
// had to go; the field itself is given back when none had.
inline std::string_view AsRead(std::string_view field, std::string& buffer)
{
    return HoldsControlCharacter(field) ? detail::ReadWithControlCharacters(field, buffer) : field;
}

// A field as it is read, as a text of its own: what a window stores of a text typed or pasted into a
// one-line box, and what comes by another road than the file, so that the open series holds it from
// the start as its saved file will give it back. A text without a character below a space is given
// back as it stands.
inline std::string TextAsRead(std::string_view field)
{
    std::string buffer;
    return std::string(AsRead(field, buffer));
}

// The notes of the printed forms (the competitor list, the sign on-off list and sheet, the two
// declarations and the note paper) are typed in multi-line boxes and printed line by line: the file
// keeps their line breaks as CR LF inside the quoted value. Whether a record's key is one of theirs
// (leading and trailing blanks and the letters' case ignored).
bool KeepsLineBreaks(std::string_view key);

// A field of such a note as it is read: every line break (CR LF, or a CR or an LF alone) reads as
// CR LF, and every other character below a space is taken out. What is read reads again as it stands.
std::string_view AsReadWithLineBreaks(std::string_view field, std::string& buffer);

// A record's value as it is read under its key: with its line breaks for the keys that keep them,
// else by AsRead.
inline std::string_view ValueAsRead(std::string_view key, std::string_view value, std::string& buffer)
{
    if (!HoldsControlCharacter(value)) {
        return value;
    }
    return KeepsLineBreaks(key) ? AsReadWithLineBreaks(value, buffer) : AsRead(value, buffer);
}

// The series file's other multi-line texts (the series' notes and its own notes, the flight
// assignments' notes, the mail text, a race's notes, a scoring system's notes, a competitor's private
// and medical notes) are written with each line feed as "|" and every CR left out, and read with each
// "|" as CR LF. Such a text as it reads back, as its window stores it: every line feed and every "|"
// a line break, CR LF; a CR, a tab, a Ctrl-Z and every other character below a space taken out. A
// text without a character below a space or a "|" is given back as it stands.
std::string MultiLineTextAsRead(std::string_view text);

// Whether a key holds only characters that the keys of a series file are written with: none below a
// space, none above the ASCII letters ('z') and no double quote. A key with any other character is
// a byte gone wrong: its record is damaged, not a key the reader does not know.
bool HoldsKeyCharactersOnly(std::string_view key);

} // namespace seriesrecords
