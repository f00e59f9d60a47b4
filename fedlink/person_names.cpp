/*
 * Puts names into mixed case byte by byte as Windows-1252, whatever the locale, then adjusts them
 * for the kind of name: small "van" and "von" in family names, hyphens for blanks in given names.
 * Both adjustments search the text MixedCase has already produced.
 */
#include "fedlink/person_names.h"

namespace fedlink {
namespace {

// Windows-1252 pairs outside the two Latin-1 blocks: Š š, Œ œ, Ž ž, Ÿ ÿ.
constexpr unsigned char kOtherUpper[] = {0x8A, 0x8C, 0x8E, 0x9F};
// Paired with kOtherUpper by position, so both tables must keep the same length and order.
constexpr unsigned char kOtherLower[] = {0x9A, 0x9C, 0x9E, 0xFF};

bool IsUpper(unsigned char c)
{
    // 0xD7 is the multiplication sign, which sits among the capitals.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return true;
    }
    for (const unsigned char u : kOtherUpper) {
        if (c == u) {
            return true;
        }
    }
    return false;
}

bool IsLower(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7)) {
        return true;
    }
    for (const unsigned char l : kOtherLower) {
        if (c == l) {
            return true;
        }
    }
    return false;
}

unsigned char ToUpper(unsigned char c)
{
    // The table goes first because ÿ (0xFF) becomes 0x9F, not 0x20 less; the range below therefore
    // stops at 0xFE.
    for (std::size_t i = 0; i < sizeof kOtherLower; ++i) {
        if (c == kOtherLower[i]) {
            return kOtherUpper[i];
        }
    }
    // ß has no capital of its own in Windows-1252 and stays as it is.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<unsigned char>(c - 0x20);
    }
    return c;
}

unsigned char ToLower(unsigned char c)
{
    for (std::size_t i = 0; i < sizeof kOtherUpper; ++i) {
        if (c == kOtherUpper[i]) {
            return kOtherLower[i];
        }
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

std::string ReplacedAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop for ever.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

std::string MixedCase(std::string_view text)
{
    std::string mixed;
    mixed.reserve(text.size());
    bool afterLetter = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool letter = IsUpper(c) || IsLower(c);
        // A letter is a capital unless a letter precedes it: "SMITH-JONES" gives "Smith-Jones".
        mixed += static_cast<char>(!letter ? c : afterLetter ? ToLower(c) : ToUpper(c));
        afterLetter = letter;
    }
    return mixed;
}

std::string FederationFamilyName(std::string_view text)
{
    // The blank in the pattern spares names such as "Vance"; "VAN DAM" gives "van Dam".
    return ReplacedAll(ReplacedAll(MixedCase(text), "Van ", "van "), "Von ", "von ");
}

std::string FederationGivenName(std::string_view text)
{
    return ReplacedAll(MixedCase(text), " ", "-");
}

} // namespace fedlink
