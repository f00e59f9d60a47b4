/*
 * Converts between the program's single-byte Windows-1252 text and UTF-8, with separate lossless
 * routines for file names and a display form for the terminal. CodePointOfByte and ByteOfCodePoint
 * hold the byte-to-character mapping, while DecodeUtf8 and AppendUtf8 do the UTF-8 side; the
 * public conversions are loops over these four. Names differ from plain text in that a character
 * without a byte is not lost but stored as marked raw bytes, which NameToSystem unwraps and
 * TerminalText joins again into characters. No state is kept between calls.
 */
#include "platform/files/codepage.h"

#include "platform/files/unicode_composition.h"

#include <array>
#include <vector>

namespace platform::files {
namespace {

// Unicode characters of bytes 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes,
// which are carried through as the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, which suffices because callers pass only results of CodePointOfByte,
// the highest being U+2122. The euro sign U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the UTF-8 character at text[pos], advancing pos. A malformed sequence (a stray
// continuation byte, a truncated sequence, an overlong form, an encoded surrogate or a value past
// U+10FFFF) yields kInvalid and advances by one byte, so that decoding resumes at the next byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    // The caller must make sure that pos is below text.size(); the loops here test that before
    // each call.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and so is refused
    // as overlong, while C3 A9 gives 0xE9 and passes.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    // Checked before the loop below, which reads the continuation bytes without a bounds test of
    // its own.
    if (pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

std::string FromCodePoints(const std::vector<char32_t>& codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        out += cp == kInvalid ? '?' : ByteOfCodePoint(cp);
    }
    return out;
}

} // namespace

char32_t CodePointOfByte(unsigned char byte)
{
    // An unassigned byte has 0 in the table and falls through to the last return, so 0x81 gives
    // U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

char ByteOfCodePoint(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    // An unassigned slot matches only the control of its own value: U+0081 gives 0x81, but U+0080
    // gives '?' because slot 0 belongs to the euro sign.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp || (kHighControls[i] == 0 && cp == 0x80 + i)) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text) {
        AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::vector<char32_t> codePoints;
    codePoints.reserve(text.size());
    bool needsComposing = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        // Marks are noted while decoding, so text without any skips the composition step.
        needsComposing = needsComposing || unicode::IsCombiningMark(cp);
        codePoints.push_back(cp);
    }
    // Composition has to come before the conversion to bytes: a combining accent such as U+0301
    // has no byte of its own and would turn into a separate '?'.
    return FromCodePoints(needsComposing ? unicode::CanonicalComposition(codePoints, kInvalid) : codePoints);
}

std::string NameFromSystem(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t cp = DecodeUtf8(bytes, pos);
        const char byte = cp == kInvalid ? '?' : ByteOfCodePoint(cp);
        // A '?' result means "no byte" unless the character really is a question mark. The mark's
        // own character is refused too, since a bare mark in the text could be taken for the start
        // of a carried byte.
        if (cp != kInvalid && (byte != '?' || cp == U'?') && byte != kNameByteMark) {
            text += byte;
            continue;
        }
        // One byte for a malformed sequence, the whole sequence otherwise: U+0100 (C4 80) is
        // stored as 81 C4 81 80. Carried bytes are always 0x80 or above, because ASCII decodes and
        // converts directly; NameToSystem relies on this to recognise them.
        for (std::size_t i = start; i < pos; ++i) {
            text += kNameByteMark;
            text += bytes[i];
        }
    }
    return text;
}

std::string NameToSystem(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A mark at the very end gets 0 here, and so converts as the ordinary character U+0081.
        const auto carried = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (text[i] == kNameByteMark && carried >= 0x80) {
            bytes += text[++i];
        } else {
            AppendUtf8(bytes, CodePointOfByte(static_cast<unsigned char>(text[i])));
        }
    }
    return bytes;
}

std::string TerminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size();) {
        std::string carried;
        // The whole run is collected first, since each byte of a multi-byte character has its own
        // mark and the character can be decoded only once they stand together.
        while (i + 1 < text.size() && text[i] == kNameByteMark && static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            carried += text[i + 1];
            i += 2;
        }
        if (carried.empty()) {
            AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(text[i++])));
            continue;
        }
        for (std::size_t pos = 0; pos < carried.size();) {
            const std::size_t start = pos;
            // On failure pos has moved one byte, so only carried[start] is shown with its mark and
            // decoding resumes right after it.
            if (DecodeUtf8(carried, pos) != kInvalid) {
                out.append(carried, start, pos - start);
            } else {
                AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(kNameByteMark)));
                AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(carried[start])));
            }
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    // Stops at the first malformed sequence; an empty text counts as valid.
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (DecodeUtf8(bytes, pos) == kInvalid) {
            return false;
        }
    }
    return true;
}

} // namespace platform::files
