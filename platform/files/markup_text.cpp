/*
 * Turns Windows-1252 texts into HTML or XML text byte by byte. MarkupEntity holds the entities
 * that both sides use. EscapeXmlText asks EntityOf about each byte first and passes those without
 * an entity to AppendXmlCharacter, which Latin1XmlOfEscaped calls directly.
 */
#include "platform/files/markup_text.h"

#include <array>

#include "platform/files/codepage.h"

namespace platform::files {
namespace {

std::string Reference(char32_t codePoint)
{
    return "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
}

// Appends a byte that is not a markup character of the rule.
void AppendXmlCharacter(std::string& out, char ch, XmlTextRule rule)
{
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\t' || ch == '\n' || ch == '\r') {
        if (rule == XmlTextRule::Latin1Document) {
            out += ch;
        } else {
            // A CR LF becomes "&#13;&#10;", which an XML reader does not normalize as it does
            // literal line breaks.
            out += Reference(byte);
        }
    } else if (byte >= 0x80 && byte <= 0x9F && rule != XmlTextRule::Utf8Attribute) {
        // The reference carries the Unicode number, not the byte: the euro sign at 0x80 is U+20AC,
        // written "&#8364;".
        out += Reference(CodePointOfByte(byte));
    } else if (byte >= 0x20) {
        // Remaining bytes below 0x20 match no branch and are dropped; under Utf8Attribute,
        // 0x80-0x9F pass here unchanged.
        out += ch;
    }
}

std::string_view EntityOf(char c, XmlTextRule rule)
{
    if (c == '\'' && rule == XmlTextRule::Utf8Attribute) {
        return {};
    }
    return MarkupEntity(c);
}

} // namespace

std::string_view MarkupEntity(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#039;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return {};
    }
}

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscapedHtml(out, text);
    return out;
}

void AppendEscapedHtml(std::string& out, std::string_view text)
{
    // Pages escape every cell: the bytes are looked up in a table and copied a run at a time.
    static constexpr auto kMarkup = [] {
        std::array<bool, 256> markup{};
        for (const unsigned char c : std::string_view("&\"'<>")) {
            markup[c] = true;
        }
        return markup;
    }();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        if (kMarkup[static_cast<unsigned char>(text[i])]) {
            // For "a<b" this adds "a", then the entity follows and start moves to 2; the append
            // after the loop adds "b".
            out.append(text.substr(start, i - start));
            out.append(MarkupEntity(text[i]));
            start = i + 1;
        }
    }
    out.append(text.substr(start));
}

std::string EscapeXmlText(std::string_view cp1252, XmlTextRule rule)
{
    std::string out;
    out.reserve(cp1252.size() + 16);
    for (const char c : cp1252) {
        const std::string_view entity = EntityOf(c, rule);
        if (entity.empty()) {
            AppendXmlCharacter(out, c, rule);
        } else {
            out.append(entity);
        }
    }
    return out;
}

std::string Latin1XmlOfEscaped(std::string_view escaped)
{
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped) {
        // No entity lookup here, as the "&" of an existing "&lt;" would become "&amp;lt;".
        AppendXmlCharacter(out, c, XmlTextRule::Latin1Document);
    }
    return out;
}

} // namespace platform::files
