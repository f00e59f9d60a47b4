#include "platform/files/markup_text.h"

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
            out += Reference(byte);
        }
    } else if (byte >= 0x80 && byte <= 0x9F && rule != XmlTextRule::Utf8Attribute) {
        out += Reference(CodePointOfByte(byte));
    } else if (byte >= 0x20) {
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
    for (const char c : text) {
        const std::string_view entity = MarkupEntity(c);
        if (entity.empty()) {
            out.push_back(c);
        } else {
            out.append(entity);
        }
    }
    return out;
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
        AppendXmlCharacter(out, c, XmlTextRule::Latin1Document);
    }
    return out;
}

} // namespace platform::files
