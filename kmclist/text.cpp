/*
 * Trims texts, changes their case and cuts names to a shown length, taking Windows-1252 bytes
 * without regard to the locale. The case functions share two byte mappings, which MixedCase also
 * uses to tell letters from other characters. The functions for shown names first find where each
 * visible character starts, then count those places or cut at one of them.
 */
#include "kmclist/text.h"

#include <vector>

#include "platform/files/codepage.h"

namespace kmclist {
namespace {

unsigned char UpperByte(unsigned char c)
{
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 32);
    }
    // Windows-1252: the accented small letters lie 32 above their capitals, except the division
    // sign; the few letters outside that block have capitals of their own.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<unsigned char>(c - 32);
    }
    // 0xFF needs its own entry: 32 below it lies 0xDF, which is another letter and not its
    // capital.
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

unsigned char LowerByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned char>(c + 32);
    }
    // 0xD7 is the multiplication sign, and 0xDF, just past the range, is a small letter already.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<unsigned char>(c + 32);
    }
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool IsLetter(unsigned char c)
{
    // A byte counts as a letter when one of the two mappings changes it; digits and blanks pass
    // through both unchanged.
    return UpperByte(c) != c || LowerByte(c) != c;
}

// Where each shown character of a name starts. A carried byte that continues a UTF-8 character
// (0x80 to 0xBF) belongs to the carried character before it.
std::vector<std::size_t> ShownStarts(std::string_view name)
{
    std::vector<std::size_t> starts;
    bool carrying = false;
    for (std::size_t i = 0; i < name.size();) {
        const bool carried = name[i] == platform::files::kNameByteMark && i + 1 < name.size() &&
                             static_cast<unsigned char>(name[i + 1]) >= 0x80;
        if (!carried) {
            starts.push_back(i++);
            carrying = false;
            continue;
        }
        const bool continues = (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80;
        // Mark, 0xC3, mark, 0xA9 give one start, at 0, and a plain byte after them starts at 4. A
        // continuing byte with no carried character before it starts one of its own.
        if (!(carrying && continues)) {
            starts.push_back(i);
        }
        carrying = true;
        i += 2;
    }
    return starts;
}

} // namespace

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        // A text of blanks alone ends here, since substr would throw on npos.
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string MixedCase(std::string_view text)
{
    std::string out(text);
    bool afterLetter = false;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(afterLetter ? LowerByte(byte) : UpperByte(byte));
        afterLetter = IsLetter(byte);
    }
    return out;
}

std::size_t ShownLength(std::string_view name)
{
    return ShownStarts(name).size();
}

std::string FirstShown(std::string_view name, std::size_t characters)
{
    const std::vector<std::size_t> starts = ShownStarts(name);
    // The cut falls where the first character left out starts, so 0 gives an empty text.
    return std::string(characters < starts.size() ? name.substr(0, starts[characters]) : name);
}

std::string LastShown(std::string_view name, std::size_t characters)
{
    const std::vector<std::size_t> starts = ShownStarts(name);
    if (characters >= starts.size()) {
        return std::string(name);
    }
    // For 0 the index would be one past the last start, so that case is answered apart.
    return characters == 0 ? std::string() : std::string(name.substr(starts[starts.size() - characters]));
}

} // namespace kmclist
