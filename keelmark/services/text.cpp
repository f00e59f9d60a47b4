/*
 * Works on single-byte Windows-1252 text: trimming, case, comparison, delimited fields, numbers,
 * character replacement and choice lists. The small view helpers at the top return parts of the
 * caller's text without copying, and the public functions build on them. Positions and field
 * numbers start at 1, and 0 means not found. Bad input gives an empty text, 0 or false, not an
 * error, and several results are cut at a fixed width.
 */
#include "keelmark/services/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "keelmark/services/log.h"
#include "keelmark/services/translate.h"
#include "platform/eval/number_syntax.h"

namespace km::services {

namespace {

// The first four limit the length of a result or a working text; kDelimiterWidth limits how many
// characters of a delimiter set FieldCount looks at.
constexpr std::size_t kReplaceWidth = 2000;
constexpr std::size_t kNewlinesWidth = 10000;
constexpr std::size_t kAmpersandWidth = 1000;
constexpr std::size_t kShortWidth = 100;
constexpr std::size_t kDelimiterWidth = 20;

// Windows-1252 case tables: ASCII letters, the accented letters 0xC0-0xDE/0xE0-0xFE (without the
// multiplication and division signs) and the pairs S/s, OE/oe, Z/z with caron and Y with diaeresis.
struct CaseTables {
    std::array<char, 256> lower{};
    std::array<char, 256> upper{};
    CaseTables()
    {
        // Every byte first maps to itself, so digits, signs and letters without a partner pass
        // through unchanged.
        for (int i = 0; i < 256; ++i) {
            lower[i] = static_cast<char>(i);
            upper[i] = static_cast<char>(i);
        }
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<char>(low);
            upper[low] = static_cast<char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c) {
            pair(c, c + 32);
        }
        for (int c = 0xC0; c <= 0xDE; ++c) {
            // 0xD7 is the multiplication sign; pairing it would turn it into 0xF7, the division
            // sign, in lower case.
            if (c != 0xD7) {
                pair(c, c + 32);
            }
        }
        // These partners are not 32 apart (0x8A and 0x9A differ by 16), so the loops above cannot
        // cover them.
        pair(0x8A, 0x9A);
        pair(0x8C, 0x9C);
        pair(0x8E, 0x9E);
        pair(0x9F, 0xFF);
    }
};

const CaseTables& Cases()
{
    // Built on the first call, so other modules may change case even while their globals are being
    // initialised.
    static const CaseTables tables;
    return tables;
}

bool IsBlankChar(char c)
{
    // Tabs and NULs count as blank here, but the trimming functions remove only spaces: a text of
    // one tab is blank, yet trimming leaves it as it is.
    return c == ' ' || c == '\t' || c == '\0';
}

// The text without leading and trailing spaces, as a view into the caller's text.
std::string_view TrimView(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string_view ClipView(std::string_view text)
{
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number from the start of the text as far as it forms one; 0 when it does not start one.
double LeadingNumber(std::string_view text)
{
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A second sign is refused; from_chars would otherwise read "--5" as minus 5 and the negation
    // below would make it 5.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return 0;
    }
    double value = 0;
    // Reading stops at the first character that does not fit, so "12.5.3" gives 12.5.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // This also covers a number outside the range of a double, which gives 0.
    if (ec != std::errc{}) {
        return 0;
    }
    (void)ptr;
    return negative ? -value : value;
}

} // namespace

// ---- Trimming and case ------------------------------------------------------------------------

std::string Clip(std::string_view text)
{
    return std::string(ClipView(text));
}

std::string LeftJustify(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : std::string(text.substr(first));
}

std::string Trimmed(std::string_view text)
{
    return std::string(TrimView(text));
}

std::string_view TrimmedView(std::string_view text)
{
    return TrimView(text);
}

char UpperChar(char c)
{
    // The cast matters: where char is signed, an accented letter is negative and would index in
    // front of the table.
    return Cases().upper[static_cast<unsigned char>(c)];
}

char LowerChar(char c)
{
    return Cases().lower[static_cast<unsigned char>(c)];
}

namespace {

std::string MapBytes(std::string_view text, const std::array<char, 256>& table)
{
    std::string out(text);
    for (char& c : out) {
        c = table[static_cast<unsigned char>(c)];
    }
    return out;
}

} // namespace

std::string Upper(std::string_view text)
{
    return MapBytes(text, Cases().upper);
}

std::string Lower(std::string_view text)
{
    return MapBytes(text, Cases().lower);
}

// ---- Blank tests and comparison ---------------------------------------------------------------

bool IsBlank(std::string_view text)
{
    // An empty text counts as blank, since there is no character to fail the test.
    return std::all_of(text.begin(), text.end(), IsBlankChar);
}

bool SameText(std::string_view a, std::string_view b, bool caseSensitive)
{
    // Blank texts are settled first: two of them are equal whatever they consist of, such as a tab
    // and an empty text, and a blank one never equals one with content.
    const bool blankA = IsBlank(a);
    const bool blankB = IsBlank(b);
    if (blankA || blankB) {
        return blankA && blankB;
    }
    a = TrimView(a);
    b = TrimView(b);
    // Case mapping replaces one byte by one byte, so texts of different length cannot match in
    // either mode.
    if (a.size() != b.size()) {
        return false;
    }
    if (caseSensitive) {
        return a == b;
    }
    const auto& table = Cases().lower;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (table[static_cast<unsigned char>(a[i])] != table[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

int ContainsText(std::string_view text, std::string_view part)
{
    // Without this test an empty part would be found at the start of any text.
    if (IsBlank(part)) {
        return 0;
    }
    // Only trailing spaces go, so leading ones count in the position: "b" is found in "  Abc" at
    // 4.
    const std::string haystack = Lower(ClipView(text));
    const std::string needle = Lower(ClipView(part));
    const std::size_t at = haystack.find(needle);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool HasLetter(std::string_view text)
{
    // Only unaccented letters count here, unlike in the case tables.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// ---- Delimited fields -------------------------------------------------------------------------

std::string FieldAt(std::string_view delimiters, std::string_view text, long n)
{
    if (n < 1 || IsBlank(text)) {
        return {};
    }
    // Only the outer ends are trimmed; a field keeps its own spaces, so field 2 of "a; b" is " b"
    // with the delimiter ";".
    text = TrimView(text);
    long field = 1;
    std::size_t start = 0;
    while (field < n) {
        // Any one character of the set ends a field, and neighbours are not merged: in "a;;c"
        // field 2 is empty and field 3 is "c". A number past the last field also gives an empty
        // text.
        const std::size_t at = text.find_first_of(delimiters, start);
        if (at == std::string_view::npos) {
            return {};
        }
        ++field;
        start = at + 1;
    }
    const std::size_t end = text.find_first_of(delimiters, start);
    return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
}

int FieldCount(std::string_view delimiters, std::string_view text)
{
    if (IsBlank(text)) {
        return 0;
    }
    // Trailing spaces of the set are dropped, and a set of nothing but spaces leaves the whole
    // text as one field.
    const std::string_view set = ClipView(delimiters.substr(0, kDelimiterWidth));
    if (set.empty()) {
        return 1;
    }
    text = TrimView(text);
    // There is one field more than there are delimiters, so "a;;c" counts 3, the empty one
    // included.
    int count = 1;
    for (char c : text) {
        if (set.find(c) != std::string_view::npos) {
            ++count;
        }
    }
    return count;
}

int FieldIndex(std::string_view delimiter, std::string_view sought, std::string_view text)
{
    if (IsBlank(text)) {
        return 0;
    }
    // Only the first character of the delimiter is used, and a space when it is empty.
    const char sep = delimiter.empty() ? ' ' : delimiter.front();
    text = TrimView(text);
    int field = 1;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(sep, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // SameText ignores spaces around a field and lets a blank sought text match the first
        // blank field. Of several equal fields the first one wins.
        if (SameText(sought, piece)) {
            return field;
        }
        if (end == std::string_view::npos) {
            return 0;
        }
        ++field;
        start = end + 1;
    }
}

// ---- Numbers ----------------------------------------------------------------------------------

bool IsNumberText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return false;
    }
    text = ClipView(text.substr(first));
    // The number must fill the whole rest of the text; a number followed by anything but spaces
    // fails.
    return platform::eval::NumberLength(text, true) == text.size();
}

// Tries three readings in turn: a proper number, the text "DNQ" as 9999, and last whatever number
// is left when all characters but digits, points and minus signs are dropped. The order matters,
// as the last step would break up a number written in any other form that IsNumberText accepts.
double TextToReal(std::string_view text)
{
    if (IsBlank(text)) {
        return 0;
    }
    if (IsNumberText(text)) {
        const std::size_t first = text.find_first_not_of(" \t");
        std::string_view number = ClipView(text.substr(first));
        const double value = LeadingNumber(number);
        return std::isfinite(value) ? value : 0;
    }
    if (SameText(text, "DNQ")) {
        return 9999;
    }
    std::string kept;
    for (char c : TrimView(text)) {
        if (IsDigit(c) || c == '.' || c == '-') {
            kept.push_back(c);
            if (kept.size() == kShortWidth) {
                break;
            }
        }
    }
    // "about 12.5 kg" leaves "12.5" and gives 12.5; "3-4" gives 3, because reading stops at the
    // minus. A text without any of the kept characters gives 0.
    return kept.empty() ? 0 : LeadingNumber(kept);
}

// Writes whole numbers below 1e15 without decimals and other values with about 15 significant
// digits, never with an exponent. Trailing zeros are then removed. Infinity and NaN come out as
// "0".
std::string NumberText(double value)
{
    if (!std::isfinite(value) || value == 0) {
        return "0";
    }
    // to_chars ignores the C locale, so the point is always ".".
    char buffer[400];
    int decimals = 0;
    if (std::fabs(value) >= 1e15 || value != std::trunc(value)) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // The decimals shrink as the number grows: 12.5 has magnitude 1 and gets 13, 0.1 has
        // magnitude -1 and gets 15. From 1e15 on there are none, and very small values stop at 30.
        decimals = std::clamp(14 - magnitude, 0, 30);
    }
    // The longest finite value has 309 digits and a sign, so the buffer is large enough and the
    // error code needs no test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string out(buffer, result.ptr);
    // Zeros may go only behind a point; without this test "100" would shrink to "1".
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    // A negative value too small for 30 decimals, such as -1e-40, is down to "-0" by now.
    if (out == "-0") {
        out = "0";
    }
    return out;
}

// ---- Yes/No texts -----------------------------------------------------------------------------

bool IsYes(std::string_view text)
{
    if (SameText(text, kYes)) {
        return true;
    }
    if (SameText(text, kNo)) {
        return false;
    }
    // Anything that is neither of the two texts is logged and counts as No.
    AddToLog(Translate("Invalid Yes/No=") + std::string(text));
    return false;
}

std::string YesNo(bool yes)
{
    return std::string(yes ? kYes : kNo);
}

// ---- Texts built piece by piece ---------------------------------------------------------------

std::string FinishSpaceCarrier(std::string work)
{
    // The carriers become spaces before the clipping, so those at the end of the text are removed
    // too.
    std::replace(work.begin(), work.end(), kSpaceCarrier, ' ');
    work.resize(ClipView(work).size());
    return work;
}

// ---- Replacing and removing characters --------------------------------------------------------

std::string ReplaceChar(std::string_view replacement, std::string_view find, std::string_view text)
{
    // The replacement is clipped, so one made only of spaces deletes the character instead. Only
    // the first character of find is looked for, and an empty find replaces nothing.
    const std::string_view with = ClipView(replacement);
    const bool replacing = !find.empty();
    return BuildByPieces(text, kReplaceWidth, PieceOverflow::Cut, [&](const char& c) {
        // The character comes in by reference because the returned view points at it; a view of a
        // local copy would dangle.
        return replacing && c == find.front() ? with : std::string_view(&c, 1);
    });
}

std::string LfToCrLf(std::string_view text)
{
    // The text should have bare line feeds: a "\r\n" already in it would come out as "\r\r\n".
    return ReplaceChar("\r\n", "\n", text);
}

std::string ReplaceNewlines(std::string_view replacement, std::string_view text)
{
    const std::string_view with = ClipView(replacement);
    return BuildByPieces(text, kNewlinesWidth, PieceOverflow::Cut, [&](const char& c) {
        // Dropping every carriage return makes "\r\n" and "\n" each give one replacement.
        if (c == '\r') {
            return std::string_view();
        }
        return c == '\n' ? with : std::string_view(&c, 1);
    });
}

// Moves the kept characters forward in place and fills the rest with spaces, so the size stays the
// same: "a", tab, "b" becomes "ab" and one space. The write position never passes the read
// position, so no character is overwritten before it is read.
void StripControlChars(char* buffer, std::size_t size, bool dropSpaces)
{
    // The limit is the lowest byte kept; 33 drops the space (32) as well. Accented letters stay
    // because bytes are compared unsigned.
    const unsigned char lowest = dropSpaces ? 33 : 32;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(buffer[i]) >= lowest) {
            buffer[kept++] = buffer[i];
        }
    }
    std::memset(buffer + kept, ' ', size - kept);
}

void StripControlChars(std::string& buffer, bool dropSpaces)
{
    StripControlChars(buffer.data(), buffer.size(), dropSpaces);
}

std::string RemoveAmpersands(std::string_view text)
{
    std::string out;
    for (char c : TrimView(text)) {
        if (c != '&') {
            out.push_back(c);
        }
    }
    if (out.size() > kAmpersandWidth) {
        out.resize(kAmpersandWidth);
    }
    // Clipped again because removing an ampersand or cutting can leave a space at the end: "Save
    // &" becomes "Save".
    return Clip(out);
}

std::string NonNumericChars(std::string_view text)
{
    if (IsBlank(text)) {
        // A blank text comes back as it is, not emptied.
        return std::string(text);
    }
    std::string out;
    for (char c : TrimView(text)) {
        // "12.5 kg" gives "kg"; spaces between words are dropped too.
        if (!IsDigit(c) && c != '.' && c != '-' && c != ' ') {
            out.push_back(c);
            if (out.size() == kShortWidth) {
                break;
            }
        }
    }
    return out;
}

std::string ToIdentifier(std::string_view text)
{
    if (IsBlank(text)) {
        return {};
    }
    std::string out;
    // An identifier must not start with a digit, so "2nd Race" becomes "_2nd_race". The added
    // underscore counts towards the width.
    if (IsDigit(text.front())) {
        out.push_back('_');
    }
    for (char c : text) {
        if (out.size() == kShortWidth) {
            break;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            // Setting bit 0x20 makes an ASCII capital lower case and leaves a small letter
            // unchanged. Accented letters do not get here and become underscores.
            out.push_back(static_cast<char>(c | 0x20));
        } else if (IsDigit(c)) {
            out.push_back(c);
        } else {
            out.push_back('_');
        }
    }
    return out;
}

// Appends as much of the text as fits and always ends the buffer with a NUL. The capacity includes
// that NUL: with 8 bytes holding "abcde" there is room for 2, so adding "xyz" gives "abcdexy". The
// text must not overlap the part of the buffer being written.
void AppendCString(char* buffer, std::size_t capacity, std::string_view text)
{
    if (buffer == nullptr || capacity == 0) {
        return;
    }
    const std::size_t used = strnlen(buffer, capacity);
    // No NUL was found within the capacity; the last character is given up for one and nothing is
    // appended.
    if (used >= capacity) {
        buffer[capacity - 1] = '\0';
        return;
    }
    const std::size_t room = capacity - used - 1;
    const std::size_t n = std::min(room, text.size());
    std::memcpy(buffer + used, text.data(), n);
    buffer[used + n] = '\0';
}

void AppendCString(std::string& buffer, std::string_view text)
{
    // The content ends at the first NUL, as in a C string; whatever follows is dropped so that the
    // new text joins on directly.
    const std::size_t end = buffer.find('\0');
    if (end != std::string::npos) {
        buffer.resize(end);
    }
    buffer.append(text);
}

// ---- Choice lists from delimited texts --------------------------------------------------------

void SplitPairsAppend(UQ& list, std::string_view delimiters, std::string_view values, std::string_view labels)
{
    // The labels decide how many entries are added; where the values run out, STR2 is empty.
    // Existing entries stay and blank pairs are added too.
    const int n = FieldCount(delimiters, labels);
    for (int i = 1; i <= n; ++i) {
        list.rec.STR = FieldAt(delimiters, labels, i);
        list.rec.STR2 = FieldAt(delimiters, values, i);
        list.add();
    }
}

void SplitPairsToList(UQ& list, std::string_view delimiters, std::string_view values, std::string_view labels)
{
    list.free();
    const int n = FieldCount(delimiters, labels);
    for (int i = 1; i <= n; ++i) {
        list.rec.STR = FieldAt(delimiters, labels, i);
        list.rec.STR2 = FieldAt(delimiters, values, i);
        // A pair with either half blank is left out without shifting the others: labels "A;;C"
        // with values "1;2;3" give A with 1 and C with 3.
        if (!IsBlank(list.rec.STR) && !IsBlank(list.rec.STR2)) {
            list.add();
        }
    }
}

void SplitToList(UQ& list, std::string_view delimiters, std::string_view text)
{
    list.free();
    const int n = FieldCount(delimiters, text);
    for (int i = 1; i <= n; ++i) {
        list.rec.STR = FieldAt(delimiters, text, i);
        // Empty fields add no entry, so "a;;b" gives two.
        if (!IsBlank(list.rec.STR)) {
            list.add();
        }
    }
}

} // namespace km::services
