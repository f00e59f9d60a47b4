#pragma once

// Texts of the series (Windows-1252) made fit for HTML and XML documents: the one place that knows
// which characters markup gives a meaning to and how each is written instead.

#include <string>
#include <string_view>

namespace platform::files {

// The entity written for one of the five characters that mean something in markup: "&amp;",
// "&lt;", "&gt;", "&quot;" and "&#039;" for the apostrophe; empty for every other character.
std::string_view MarkupEntity(char c);

// A text for HTML: the five markup characters as entities, every other byte as it is.
std::string EscapeHtml(std::string_view text);
// The same appended to `out`, the runs between markup characters copied whole.
void AppendEscapedHtml(std::string& out, std::string_view text);

// The rules by which a Windows-1252 text becomes an XML text. Each says which markup characters
// become entities, how a tab, a line feed and a carriage return are written, and what becomes of the
// characters that Windows-1252 keeps at 0x80-0x9F (the euro sign, typographic quotes). Control
// characters other than those three, which XML 1.0 does not allow, are always left out.
enum class XmlTextRule {
    // A document that declares ISO-8859-1 and escapes as HTML does: the five markup characters as
    // MarkupEntity writes them, line breaks as they are, the bytes 0x80-0x9F as character
    // references (in ISO-8859-1 those bytes are other characters).
    Latin1Document,
    // The same with line breaks as character references, which a reader gives back unchanged (it
    // turns a literal CR LF into LF), for a document read back to the very texts.
    Latin1ReadBack,
    // A double-quoted attribute of a UTF-8 document, as XML requires it: "&", "<", ">" and the
    // double quote as entities, the apostrophe as it is, line breaks as character references (a
    // reader turns literal ones into blanks), the bytes 0x80-0x9F left for the conversion to UTF-8.
    Utf8Attribute,
};

// The text escaped by `rule`.
std::string EscapeXmlText(std::string_view cp1252, XmlTextRule rule);

// The rest of Latin1Document for a text whose markup characters are entities already (escaped
// for HTML first, by a caller's own rule): the bytes 0x80-0x9F as references, the control
// characters other than line breaks left out.
std::string Latin1XmlOfEscaped(std::string_view escaped);

} // namespace platform::files
