// The one HTML escaper and the one XML text escaper with its rules, over a table of tricky texts.
#include "platform/files/markup_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::files::AppendEscapedHtml;
using platform::files::EscapeHtml;
using platform::files::EscapeXmlText;
using platform::files::Latin1XmlOfEscaped;
using platform::files::XmlTextRule;

// One text with the form each rule must give it. The name also becomes the test's name, so it has
// to be unique and made of letters and digits.
struct MarkupCase {
    std::string name;
    std::string text;
    std::string html;
    std::string latin1Document;
    std::string latin1ReadBack;
    std::string utf8Attribute;
};

// The two Latin-1 forms differ only in the Controls row: the document keeps tab, CR and LF as they
// are, while the read-back form writes &#9;, &#13; and &#10;, which an XML parser does not
// normalise away. Both drop 0x01 and 0x1F, which XML 1.0 cannot hold. Bytes 0x80 to 0x9F are read
// as Windows-1252, so 0x80 gives &#8364;, while 0x81, which has no character there, gives &#129;.
// The attribute form leaves these bytes and the apostrophe alone.
const MarkupCase kCases[] = {
    {"Markup", "< \" ' & >", "&lt; &quot; &#039; &amp; &gt;", "&lt; &quot; &#039; &amp; &gt;",
     "&lt; &quot; &#039; &amp; &gt;", "&lt; &quot; ' &amp; &gt;"},
    {"EntitiesAreEscapedAgain", "&amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;"},
    {"Accents", "Caf\xE9 M\xFCller \xC5se \xFF", "Caf\xE9 M\xFCller \xC5se \xFF", "Caf\xE9 M\xFCller \xC5se \xFF",
     "Caf\xE9 M\xFCller \xC5se \xFF", "Caf\xE9 M\xFCller \xC5se \xFF"},
    {"HighControls", "\x80 \x93q\x94 \x81\x9D\x9F", "\x80 \x93q\x94 \x81\x9D\x9F",
     "&#8364; &#8220;q&#8221; &#129;&#157;&#376;", "&#8364; &#8220;q&#8221; &#129;&#157;&#376;",
     "\x80 \x93q\x94 \x81\x9D\x9F"},
    {"Controls", "a\tb\r\nc\x01\x1F\x7F", "a\tb\r\nc\x01\x1F\x7F", "a\tb\r\nc\x7F", "a&#9;b&#13;&#10;c\x7F",
     "a&#9;b&#13;&#10;c\x7F"},
    {"RunsBetweenMarkup", "ab<<c>d&&x'", "ab&lt;&lt;c&gt;d&amp;&amp;x&#039;", "ab&lt;&lt;c&gt;d&amp;&amp;x&#039;",
     "ab&lt;&lt;c&gt;d&amp;&amp;x&#039;", "ab&lt;&lt;c&gt;d&amp;&amp;x'"},
    {"BlanksKept", "  a  ", "  a  ", "  a  ", "  a  ", "  a  "},
    {"Empty", "", "", "", "", ""},
};

class MarkupTexts : public ::testing::TestWithParam<MarkupCase> {};

// The append form starts from a string that already has text, which must stay in front. The last
// check needs Latin1XmlOfEscaped to leave existing references alone: "<" becomes "&lt;" and stays
// so, not "&amp;lt;".
TEST_P(MarkupTexts, EachRuleWritesItsForm)
{
    const MarkupCase& c = GetParam();
    EXPECT_EQ(EscapeHtml(c.text), c.html);
    std::string appended = "<td>";
    AppendEscapedHtml(appended, c.text);
    EXPECT_EQ(appended, "<td>" + c.html);
    EXPECT_EQ(EscapeXmlText(c.text, XmlTextRule::Latin1Document), c.latin1Document);
    EXPECT_EQ(EscapeXmlText(c.text, XmlTextRule::Latin1ReadBack), c.latin1ReadBack);
    EXPECT_EQ(EscapeXmlText(c.text, XmlTextRule::Utf8Attribute), c.utf8Attribute);
    // Escaping for HTML first and then for the document gives what the document's rule gives.
    EXPECT_EQ(Latin1XmlOfEscaped(EscapeHtml(c.text)), c.latin1Document);
}

INSTANTIATE_TEST_SUITE_P(Escaping, MarkupTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MarkupCase>& p) { return p.param.name; });

} // namespace
