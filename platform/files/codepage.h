#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// The program's texts are single-byte Windows-1252; these are the only conversions between that
// code page and UTF-8 (file names, the terminal). The conversions to and from Qt's strings build on
// these in a library of their own, which only the code that links Qt uses.
//
// Every byte has a character: the five bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, so any byte string survives the round
// trip through UTF-8 unchanged.
//
// Going the other way, a character that Windows-1252 lacks becomes one "?" (also a character
// outside the Basic Multilingual Plane). A letter followed by combining accents is first composed
// (Unicode NFC, unicode_composition.h), so "e" + U+0301 gives "é". Bytes that are not valid UTF-8
// give one "?" each.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

// File names. The system gives a name as bytes (UTF-8 where the user's system writes UTF-8, and
// whatever a program wrote where it did not); the program holds it as its text. NameFromSystem
// converts it character by character, composing nothing; what a program text cannot hold as a
// character (a byte that is no UTF-8, a character that Windows-1252 lacks, and the mark itself) is
// carried byte by byte, each byte after kNameByteMark (one of the bytes Windows-1252 leaves
// unassigned). NameToSystem gives back exactly the system's bytes, so that a name opens and saves
// the very file it named; a text without marks (a name the user typed) converts as Cp1252ToUtf8.
// The windows show the carried bytes as the characters they make (platform/qtext).
inline constexpr char kNameByteMark = '\x81';
std::string NameFromSystem(std::string_view bytes);
std::string NameToSystem(std::string_view text);

// A program text as the terminal takes it, always UTF-8: a run of carried bytes that makes UTF-8
// characters gives those bytes (the name's own characters), and every other byte its Windows-1252
// character, the mark before a byte that makes none included (so "\x81\xe9" is U+0081 and "é").
// NameToSystem would hand such a byte on bare, which no UTF-8 terminal shows.
std::string TerminalText(std::string_view text);

// Whether the bytes are well-formed UTF-8 throughout (plain ASCII is).
bool IsValidUtf8(std::string_view bytes);

// The Unicode character of one Windows-1252 byte, and the byte of a character ('?' when none).
char32_t CodePointOfByte(unsigned char byte);
char ByteOfCodePoint(char32_t codePoint);

} // namespace platform::files
