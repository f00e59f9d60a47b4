// What each document and page makes of tricky series texts: the five markup characters,
// Windows-1252 accents and the characters it keeps at 0x80-0x9F, control characters and line
// breaks, blanks at the ends and the byte 0xAC that the program's texts carry spaces in.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/exchange/export_files.h"
#include "keelmark/services/html.h"
#include "platform/files/markup_text.h"

namespace km::exchange::test {
namespace {

namespace sv = km::services;

struct TrickyText {
    std::string name;
    std::string text;
    std::string html;          // a page's text (HtmlEscape: clipped, 0xAC a blank)
    std::string markup;        // a link's text where the address is blank (every byte kept)
    std::string documentValue; // a value of the results, handicap and XRR documents
    std::string seriesValue;   // a value of the series as XML (read back to the same text)
};

const TrickyText kTexts[] = {
    {"Markup", "< \" ' & >", "&lt; &quot; &#039; &amp; &gt;", "&lt; &quot; &#039; &amp; &gt;",
     "&lt; &quot; &#039; &amp; &gt;", "&lt; &quot; &#039; &amp; &gt;"},
    {"Accents", "Caf\xE9 M\xFCller \xC5se", "Caf\xE9 M\xFCller \xC5se", "Caf\xE9 M\xFCller \xC5se",
     "Caf\xE9 M\xFCller \xC5se", "Caf\xE9 M\xFCller \xC5se"},
    {"HighControls", "\x80 \x93q\x94 \x81\x9D\x9F", "\x80 \x93q\x94 \x81\x9D\x9F", "\x80 \x93q\x94 \x81\x9D\x9F",
     "&#8364; &#8220;q&#8221; &#129;&#157;&#376;", "&#8364; &#8220;q&#8221; &#129;&#157;&#376;"},
    {"Controls", "a\tb\r\nc\x01\x1F\x7F", "a\tb\r\nc\x01\x1F\x7F", "a\tb\r\nc\x01\x1F\x7F", "a\tb\r\nc\x7F",
     "a&#9;b&#13;&#10;c\x7F"},
    {"Blanks", "  lead, trail   ", "  lead, trail", "  lead, trail   ", "  lead, trail", "  lead, trail   "},
    {"SpaceCarrier", "\xAC not", "  not", "\xAC not", "  not", "\xAC not"},
    {"Empty", "", "", "&nbsp;", "", ""},
};

class TrickyTexts : public ::testing::TestWithParam<TrickyText> {};

TEST_P(TrickyTexts, EachDocumentWritesItsOwnForm)
{
    const TrickyText& t = GetParam();
    EXPECT_EQ(sv::HtmlEscape(t.text), t.html);
    EXPECT_EQ(sv::HtmlLink("", t.text), t.markup);
    EXPECT_EQ(XmlText(t.text), t.documentValue);
    EXPECT_EQ(platform::files::EscapeXmlText(t.text, platform::files::XmlTextRule::Latin1ReadBack), t.seriesValue);
}

INSTANTIATE_TEST_SUITE_P(Escaping, TrickyTexts, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TrickyText>& p) { return p.param.name; });

TEST(TrickyTexts, ADataCellEscapesItsClippedTextAndShowsABlankOneAsASpace)
{
    EXPECT_EQ(sv::HtmlCell("O'Brien & <Sons>  ", "x"), "<td>O&#039;Brien &amp; &lt;Sons&gt;</td>");
    EXPECT_EQ(sv::HtmlCell("   ", "x"), "<td>&nbsp;</td>");
}

TEST(TrickyTexts, ADocumentValueIsCutAt2000WithoutBreakingAnEntityBeforeItsReferences)
{
    // The cut counts a byte of 0x80-0x9F as one character; its reference is written after it.
    const std::string text = "\x80" + std::string(1997, 'a') + "&b";
    EXPECT_EQ(XmlText(text), "&#8364;" + std::string(1997, 'a'));
}

} // namespace
} // namespace km::exchange::test
