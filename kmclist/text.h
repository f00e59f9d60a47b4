#pragma once

// Small text steps of the competitor list (texts are Windows-1252).

#include <cstddef>
#include <string>
#include <string_view>

namespace kmclist {

std::string Trimmed(std::string_view text); // blanks cut at both ends
std::string Upper(std::string_view text);   // letters of Windows-1252 in upper case
std::string Lower(std::string_view text);
// Each letter after a non-letter in upper case, the rest in lower case ("helmname3x" -> "Helmname3X").
std::string MixedCase(std::string_view text);

// A file name counted and cut by the characters a window shows of it: a run of the bytes a name
// carries (platform/files/codepage.h) that makes one character counts as one and is never cut apart.
std::size_t ShownLength(std::string_view name);
std::string FirstShown(std::string_view name, std::size_t characters);
std::string LastShown(std::string_view name, std::size_t characters);

} // namespace kmclist
