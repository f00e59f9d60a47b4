#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::services {

// Texts are Windows-1252 bytes. The program's texts are fixed-width and blank-padded; here they are
// stored without padding, so trailing blanks are never significant and every result that is built
// character by character comes back clipped.

// ---- Trimming and case ------------------------------------------------------------------------

// Without trailing spaces.
std::string Clip(std::string_view text);
// Without leading spaces.
std::string LeftJustify(std::string_view text);
// Without leading and trailing spaces.
std::string Trimmed(std::string_view text);
// The same, as a view into the caller's text.
std::string_view TrimmedView(std::string_view text);
// Windows-1252 upper and lower case (ASCII and the accented letters of the code page).
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
char UpperChar(char c);
char LowerChar(char c);

// ---- Blank tests and comparison ---------------------------------------------------------------

// True when every character is a space, a tab or a NUL byte; true for an empty text.
bool IsBlank(std::string_view text);
// Both blank: equal. One blank: different. Otherwise compared left-justified and clipped, without
// regard to case unless caseSensitive.
bool SameText(std::string_view a, std::string_view b, bool caseSensitive = false);
// 1-based position of the clipped, lower-cased part in the clipped, lower-cased text; 0 when absent
// or when the part is blank. Leading spaces count.
int ContainsText(std::string_view text, std::string_view part);
// True when the text holds an ASCII letter.
bool HasLetter(std::string_view text);

// ---- Delimited fields (numbered from 1, empty fields counted) ---------------------------------

// The n-th field of the text split at every character of `delimiters` (trailing spaces of the
// delimiter set included). The text is left-justified first; fields are not trimmed otherwise.
// Empty for a blank text, for n < 1 and for a field beyond the last.
std::string FieldAt(std::string_view delimiters, std::string_view text, long n);
// 0 for a blank text; otherwise 1 plus the number of delimiters in the left-justified, clipped
// text. The delimiter set is clipped (so a space never delimits here) and holds at most 20.
int FieldCount(std::string_view delimiters, std::string_view text);
// Number of the first field (split at the first character of `delimiter`) that is SameText as
// `sought`; 0 when none is or the text is blank.
int FieldIndex(std::string_view delimiter, std::string_view sought, std::string_view text);

// ---- Numbers ----------------------------------------------------------------------------------

// The number a text stands for: a whole number text reads as itself, "DNQ" reads 9999, otherwise
// the digits, points and minus signs of the text are read as far as they form a number ("12 kts"
// is 12, "1,234" is 1234, "DNF" is 0). A blank text is 0.
double TextToReal(std::string_view text);
// True when the whole text (leading blanks and trailing spaces allowed) is one decimal number:
// optional sign, digits with an optional point, optional exponent.
bool IsNumberText(std::string_view text);
// A number as the program writes it into a text: whole numbers without a point ("12", "-3"),
// others with up to 15 significant digits and no trailing zeros ("3.5", "0.125").
std::string NumberText(double value);

// ---- Yes/No texts -----------------------------------------------------------------------------

inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
// True for "Yes" (any case); false for "No"; any other text is false and is noted in the log book
// as "Invalid Yes/No=<text>".
bool IsYes(std::string_view text);
// "Yes" or "No".
std::string YesNo(bool yes);

// ---- Texts built piece by piece ---------------------------------------------------------------

// The byte that stands for a space which must survive in a text built piece by piece: every 0xAC of
// the input or of a piece comes out as a space once the text is complete.
inline constexpr char kSpaceCarrier = static_cast<char>(0xAC);

// What becomes of the first piece that no longer fits the working width: it is cut to the room
// left, or left out whole so that no entity or escape is ever broken.
enum class PieceOverflow { Cut, LeaveOut };

// The finished text of a working text: every 0xAC turned into a space, then clipped.
std::string FinishSpaceCarrier(std::string work);

// Builds a text from the piece that `pieceOf(c)` gives for each character of `text` (a view that
// stays valid until the next call, such as one of `c` itself), in a working text of `width`
// characters; the result is finished with FinishSpaceCarrier.
template <class PieceOf>
std::string BuildByPieces(std::string_view text, std::size_t width, PieceOverflow overflow, PieceOf pieceOf)
{
    std::string work;
    work.reserve(std::min(text.size(), width));
    for (const char& c : text) {
        const std::string_view piece = pieceOf(c);
        const std::size_t room = width - work.size();
        if (piece.size() > room) {
            if (overflow == PieceOverflow::Cut) {
                work.append(piece.substr(0, room));
            }
            break;
        }
        work.append(piece);
    }
    return FinishSpaceCarrier(std::move(work));
}

// ---- Replacing and removing characters --------------------------------------------------------

// Every character equal to the first character of `find` becomes the clipped replacement (a blank
// replacement deletes). The byte 0xAC stands for a space that must survive: every 0xAC of the input
// or the replacement comes out as a space. Result clipped, at most 2000 characters.
std::string ReplaceChar(std::string_view replacement, std::string_view find, std::string_view text);
// Every line feed becomes CR LF (an existing CR LF becomes CR CR LF). At most 2000 characters.
std::string LfToCrLf(std::string_view text);
// Every line feed becomes the clipped replacement, carriage returns are dropped; 0xAC as in
// ReplaceChar. Result clipped, at most 10000 characters.
std::string ReplaceNewlines(std::string_view replacement, std::string_view text);
// In place over `size` bytes: keeps the bytes of value 32 or more (33 or more with dropSpaces), in
// order, at the front and fills the rest with spaces.
void StripControlChars(char* buffer, std::size_t size, bool dropSpaces);
void StripControlChars(std::string& buffer, bool dropSpaces);
// The left-justified, clipped text without "&" (access-key prefixes). At most 1000 characters.
std::string RemoveAmpersands(std::string_view text);
// The characters of the text that are not digits, "." or "-" (spaces dropped too); a blank text
// comes back as passed. At most 100 characters.
std::string NonNumericChars(std::string_view text);
// An element id: ASCII letters (lower-cased) and digits stay, anything else becomes "_", and a "_"
// goes in front of a leading digit. Empty for a blank text; at most 100 characters.
std::string ToIdentifier(std::string_view text);
// Appends the whole text after the NUL-terminated content of the buffer and ends it with a NUL.
// Never writes past `capacity` bytes (the text is cut so that the NUL still fits).
void AppendCString(char* buffer, std::size_t capacity, std::string_view text);
// The same for a text held in a std::string: content after the first NUL is dropped first.
void AppendCString(std::string& buffer, std::string_view text);

// ---- Choice lists from delimited texts --------------------------------------------------------

// Adds one row per label: STR the label, STR2 the value at the same position. Keeps what the list
// held; blank pairs are added too.
void SplitPairsAppend(UQ& list, std::string_view delimiters, std::string_view values, std::string_view labels);
// Empties the list, then adds the pairs whose label and value are both non-blank.
void SplitPairsToList(UQ& list, std::string_view delimiters, std::string_view values, std::string_view labels);
// Empties the list, then adds one row (STR) per non-blank field.
void SplitToList(UQ& list, std::string_view delimiters, std::string_view text);

} // namespace km::services
