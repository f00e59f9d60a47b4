/*
 * Builds the HTML pieces of result pages and checks the exact text that comes out: table cells,
 * headings, links, image addresses and escaped values. Template lines fill the global table GSTR,
 * and the cell builders look there for a class or a heading under a key derived from the column's
 * key. Flag and biography addresses take their patterns from series options, read through a
 * connectable slot that tests replace for a limited time. Length limits recur throughout, and the
 * cases at those limits make sure that no entity or escape is cut in half.
 */
#include "keelmark/services/html.h"
#include "keelmark/services/slot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keelmark/services/json.h"
#include "tests/support/wiring.h"

using namespace km::services;
using namespace std::string_literals;

namespace {

// The table is cleared on both sides of a test, so that definitions neither come in from earlier
// tests nor reach later ones that build cells.
class TemplateStrings : public ::testing::Test {
protected:
    void SetUp() override { GSTR.clear(); }
    void TearDown() override { GSTR.clear(); }
};

// ---- Template strings -------------------------------------------------------------------------

TEST_F(TemplateStrings, DefinitionKeepsEverySpaceOfTheValue)
{
    // The name is trimmed and lower-cased, while the value keeps its blanks. They are stored as
    // backticks, so the one at the end of the value is not lost as a trailing blank, and the
    // lookup turns them back.
    AddTemplateString("`string.set \" Codes.Title \" \"Codes  used \"");
    ASSERT_EQ(GSTR.records(), 1u);
    EXPECT_EQ(GSTR.rows[0].SKEY, "codes.title");
    EXPECT_EQ(GSTR.rows[0].SVALUE, "Codes``used`");
    EXPECT_EQ(TemplateString("x", "CODES.TITLE"), "Codes  used ");
    EXPECT_EQ(TemplateString("x", "codes.title   "), "Codes  used ");
    // An undefined name returns the default exactly as passed, trailing blanks included.
    EXPECT_EQ(TemplateString("x  ", "other"), "x  ");
}

TEST_F(TemplateStrings, TableStaysInNameOrderAndTheLatestDefinitionWins)
{
    AddTemplateString("`string.set \"prize.title\" \"Prizes\"");
    AddTemplateString("`string.set \"codes.title\" \"Codes\"");
    AddTemplateString("`string.set \"overall\" \"Overall\"");
    AddTemplateString("`string.set \"codes.title\" \"Scoring codes\"");
    // Three names but four rows: a second definition of codes.title is added beside the first and
    // does not replace it.
    ASSERT_EQ(GSTR.records(), 4u);
    for (std::size_t i = 1; i < GSTR.records(); ++i) {
        // Equality is allowed because the two codes.title rows are neighbours. The lookup then has
        // to pick the later of them.
        EXPECT_LE(GSTR.rows[i - 1].SKEY, GSTR.rows[i].SKEY);
    }
    EXPECT_EQ(TemplateString("", "codes.title"), "Scoring codes");
}

TEST_F(TemplateStrings, NamesAreCutAt40AndValuesAt100)
{
    const std::string name(45, 'n');
    // The name is stored with 40 of its 45 characters, the value with 100 of its 120.
    AddTemplateString("`string.set \"" + name + "\" \"" + std::string(120, 'v') + "\"");
    ASSERT_EQ(GSTR.records(), 1u);
    EXPECT_EQ(GSTR.rows[0].SKEY.size(), 40u);
    EXPECT_EQ(TemplateString("d", name), std::string(100, 'v')); // the looked-up name is cut the same way
}

TEST_F(TemplateStrings, ALineWithoutAValueDefinesABlankString)
{
    // Class lines go into the same table as string lines. A definition without a value differs
    // from no definition: the lookup gives an empty text here and not the default.
    AddTemplateString("`class.set \"race.col.finish.td\"");
    EXPECT_EQ(TemplateString("default", "race.col.finish.td"), "");
}

// ---- Cells ------------------------------------------------------------------------------------

struct CellCase {
    std::string name;
    std::string text, key;
    std::string html;
};

// Takes the table clearing from TemplateStrings, so the one class defined in the test body is the
// only entry a case can find.
class HtmlCells : public TemplateStrings, public ::testing::WithParamInterface<CellCase> {};

TEST_P(HtmlCells, BuildsTheDataCell)
{
    // Stored with the suffix .td, which the data cell adds to the column key that it is given.
    AddTemplateString("`class.set \"race.col.finish.td\" \"right bold\"");
    EXPECT_EQ(HtmlCell(GetParam().text, GetParam().key), GetParam().html);
}

// The order of cutting and escaping shows in the last case. The text of 149 letters and two <
// signs is cut to 150 characters, which leaves one <, and that grows into &lt; afterwards. The
// finished cell text may therefore exceed 150 characters but holds whole entities. Leading blanks
// stay, trailing ones go, and a blank text becomes &nbsp; so the cell is not empty.
INSTANTIATE_TEST_SUITE_P(
    HtmlCell, HtmlCells,
    ::testing::Values(CellCase{"BlankWithoutClass", "", "race.col.start", "<td>&nbsp;</td>"},
                      CellCase{"BlankWithClass", "", "race.col.finish", "<td class=\"right bold\">&nbsp;</td>"},
                      CellCase{"KeyLeftJustifiedAndLowerCased", "12:01:05", "  Race.Col.Finish",
                               "<td class=\"right bold\">12:01:05</td>"},
                      CellCase{"TextClipped", "  Blue Heron   ", "x", "<td>  Blue Heron</td>"},
                      CellCase{"SeriesTextEscaped", "<script>alert('x')</script>", "x",
                               "<td>&lt;script&gt;alert(&#039;x&#039;)&lt;/script&gt;</td>"},
                      CellCase{"AmpersandEscaped", "Smith & Sons", "x", "<td>Smith &amp; Sons</td>"},
                      CellCase{"TabsAreBlank", "\t ", "x", "<td>&nbsp;</td>"},
                      CellCase{"CutAt150BeforeEscaping", std::string(149, 'a') + "<<", "x",
                               "<td>" + std::string(149, 'a') + "&lt;</td>"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(TemplateStrings, MarkupCellTakesPageHtmlAsItIs)
{
    AddTemplateString("`class.set \"summary.col.nat.td\" \"nat\"");
    // Nothing is escaped here, so any series text has to be escaped before it is put into this
    // markup.
    EXPECT_EQ(HtmlMarkupCell("<img class=\"natflag\" src=\"a.jpg\">", "summary.col.nat"),
              "<td class=\"nat\"><img class=\"natflag\" src=\"a.jpg\"></td>");
    EXPECT_EQ(HtmlMarkupCell("   ", "summary.col.nat"), "<td class=\"nat\">&nbsp;</td>");
}

// The heading is looked up under the plain key and the class under the key with .th, so a template
// can set either one alone. The passed heading is used where the template has none, as with
// race.col.laps.
TEST_F(TemplateStrings, HeaderCellTakesTheTemplatesHeadingAndClass)
{
    AddTemplateString("`string.set \"race.col.elapsed\" \"Elapsed time\"");
    AddTemplateString("`class.set \"race.col.elapsed.th\" \"time head\"");
    EXPECT_EQ(HtmlHeaderCell("Elapsed", "race.col.elapsed"), "<th class=\"time head\">Elapsed time</th>");
    EXPECT_EQ(HtmlHeaderCell("Elapsed", "  RACE.COL.ELAPSED"), "<th class=\"time head\">Elapsed time</th>");
    EXPECT_EQ(HtmlHeaderCell("Laps", "race.col.laps"), "<th>Laps</th>");
    EXPECT_EQ(HtmlHeaderCell("", "race.col.laps"), "<th>&nbsp;</th>");
    // a default built by the page code keeps its markup
    EXPECT_EQ(HtmlHeaderCell("<a class=\"racelink\" href=\"#r1\">R1</a><br />", "summary.col.race"),
              "<th><a class=\"racelink\" href=\"#r1\">R1</a><br /></th>");
    // The heading is cut at 150 characters, the same limit as for data cells.
    EXPECT_EQ(HtmlHeaderCell(std::string(200, 'h'), "k"), "<th>" + std::string(150, 'h') + "</th>");
}

// ---- Links and addresses ----------------------------------------------------------------------

struct LinkCase {
    std::string name;
    std::string address, text;
    std::string html;
};

class HtmlLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HtmlLinks, BuildsAnEscapedLink)
{
    EXPECT_EQ(HtmlLink(GetParam().address, GetParam().text), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    HtmlLink, HtmlLinks,
    ::testing::Values(LinkCase{"Plain", "www.club.org/team.htm", "Team Blue",
                               "<a href=\"http://www.club.org/team.htm\" target=\"_blank\">Team Blue</a>"},
                      LinkCase{"HttpsKept", "https://club.org/a?x=1&y=2  ", "website",
                               "<a href=\"https://club.org/a?x=1&amp;y=2\" target=\"_blank\">website</a>"},
                      LinkCase{"BlankAddressGivesText", "  ", "website", "website"},
                      LinkCase{"BlankAddressAndText", "", "", "&nbsp;"},
                      LinkCase{"BlankText", "club.org", " ", "&nbsp;"},
                      LinkCase{"QuoteCannotLeaveTheAttribute", "x.org/\" onmouseover=\"alert(1)", "Bob",
                               "<a href=\"http://x.org/&quot; onmouseover=&quot;alert(1)\" target=\"_blank\">Bob</a>"},
                      LinkCase{"TextEscaped", "x.org", "<b>Bob</b>",
                               "<a href=\"http://x.org\" target=\"_blank\">&lt;b&gt;Bob&lt;/b&gt;</a>"},
                      LinkCase{"TextWithoutAddressEscaped", "", "Bob & Ann", "Bob &amp; Ann"},
                      LinkCase{"ScriptAddressMadeHarmless", "javascript:alert(1)//http://", "Bob",
                               "<a href=\"http://javascript:alert(1)//http://\" target=\"_blank\">Bob</a>"}),
    [](const auto& testCase) { return testCase.param.name; });

struct HttpCase {
    std::string address, result;
};

class EnsureHttpCases : public ::testing::TestWithParam<HttpCase> {};

TEST_P(EnsureHttpCases, PutsAWebSchemeInFront)
{
    EXPECT_EQ(EnsureHttp(GetParam().address), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(EnsureHttp, EnsureHttpCases,
                         ::testing::Values(HttpCase{"www.club.org/page.htm  ", "http://www.club.org/page.htm"},
                                           HttpCase{"http://club.org", "http://club.org"},
                                           HttpCase{"https://club.org ", "https://club.org "},
                                           HttpCase{"HTTPS://CLUB.ORG", "HTTPS://CLUB.ORG"}, HttpCase{"", ""},
                                           HttpCase{"   ", "   "},
                                           HttpCase{"javascript:x('http:')", "http://javascript:x('http:')"},
                                           HttpCase{"file:///etc/passwd", "http://file:///etc/passwd"}));

class SeriesPatterns : public ::testing::Test {
protected:
    void Options(std::string flags, std::string bio)
    {
        // Ends the earlier connection before the next one is made, so the two do not overlap.
        options_.reset();
        // The reader captures both texts by value, because it is called after this function has
        // returned.
        options_.emplace(SeriesOptionReader, [flags, bio](std::string_view name) {
            return name == "serflagslink" ? flags : name == "serisaflink" ? bio : std::string{};
        });
    }
    // Held as a member so that the connection lasts through the test body and ends with the
    // fixture.
    std::optional<ConnectedForTest<std::string(std::string_view)>> options_;
};

// A pattern of blanks counts as no pattern, just like an empty one. The trailing blanks of the
// codes do not reach the address.
TEST_F(SeriesPatterns, BlankPatternsGiveTheDefaultAddresses)
{
    Options("", "  ");
    const std::string flag = FlagImageUrl("GBR  ");
    EXPECT_TRUE(flag.starts_with("https://")) << flag;
    EXPECT_TRUE(flag.ends_with("/small/GBR.jpg")) << flag;
    const std::string bio = SailorBioUrl("GBRJS12 ");
    EXPECT_TRUE(bio.starts_with("http://")) << bio;
    EXPECT_TRUE(bio.ends_with("/bio.asp?ID=GBRJS12")) << bio;
}

TEST_F(SeriesPatterns, EveryStarOfThePatternTakesTheCode)
{
    Options("https://flags.example/*/*.png  ", "https://bio.example/?id=*");
    // A leading blank of the code is kept and a trailing one dropped, in both places where the
    // star stood. The trailing blanks of the pattern go as well.
    EXPECT_EQ(FlagImageUrl(" NZL "), "https://flags.example/ NZL/ NZL.png");
    EXPECT_EQ(FlagImageUrl("NZL"), "https://flags.example/NZL/NZL.png");
    EXPECT_EQ(SailorBioUrl("AUSXY1"), "https://bio.example/?id=AUSXY1");
}

TEST(SeriesOptionReader, WithoutAReaderTheWiringFaultIsReportedAndOptionsReadBlank)
{
    std::vector<std::string> faults;
    // Collects the reported names, so that the missing reader does not fail this test.
    SetUnconnectedSlotHandler([&](std::string_view name) { faults.emplace_back(name); });
    {
        // The slot has no reader until the end of this block. The option then reads blank, which
        // leads to the default address.
        const ConnectedForTest<std::string(std::string_view)> unconnected(SeriesOptionReader, nullptr);
        EXPECT_TRUE(FlagImageUrl("FRA").ends_with("/small/FRA.jpg"));
    }
    EXPECT_TRUE(FlagImageUrl("FRA").ends_with("/small/FRA.jpg")); // the wiring's reader again
    // The handler above refers to the local list, so it must be replaced before the list goes out
    // of scope.
    SetUnconnectedSlotHandler(&km::test::FailOnUnconnectedSlot);
    // Exactly one report: the call inside the block made it, and the one after the block found a
    // reader again.
    EXPECT_EQ(faults, std::vector<std::string>{"series option reader"});
}

// ---- Escaping ---------------------------------------------------------------------------------

struct EscapeCase {
    std::string text, escaped;
};

class HtmlEscapeCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeCases, WritesEntities)
{
    EXPECT_EQ(HtmlEscape(GetParam().text), GetParam().escaped);
}

// The character \xAC comes out as a blank, which gives two blanks before the exclamation mark,
// while \xE9 passes unchanged. Line feeds stay as they are in HTML, unlike in the JSON escape
// below.
INSTANTIATE_TEST_SUITE_P(HtmlEscape, HtmlEscapeCases,
                         ::testing::Values(EscapeCase{"< \" ' & >", "&lt; &quot; &#039; &amp; &gt;"},
                                           EscapeCase{"  lead kept, trail dropped   ", "  lead kept, trail dropped"},
                                           EscapeCase{"caf\xE9 \xAC!", "caf\xE9  !"}, EscapeCase{"a\nb", "a\nb"},
                                           EscapeCase{"", ""}));

TEST(HtmlEscape, CutsAt2000WithoutBreakingAnEntity)
{
    // After 1998 letters there is room for two more characters, but &amp; needs five. The output
    // stops there, and the b is dropped too although it would fit.
    const std::string text = std::string(1998, 'a') + "&b";
    EXPECT_EQ(HtmlEscape(text), std::string(1998, 'a'));
    EXPECT_EQ(HtmlEscape(std::string(2500, 'x')).size(), 2000u);
}

class JsonEscapeCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapeCases, KeepsAValueOnItsLine)
{
    EXPECT_EQ(JsonEscape(GetParam().text), GetParam().escaped);
}

// The s suffix on the text with \0 matters: without it the string would end before the zero byte
// and the case would test nothing. The literal with \xAC is split because the a after it would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(JsonEscape, JsonEscapeCases,
                         ::testing::Values(EscapeCase{"a\"b\\c", "a\\\"b\\\\c"}, EscapeCase{"a\nb", "a\\nb"},
                                           EscapeCase{"a\r\n\tb", "a\\r\\n\\tb"},
                                           EscapeCase{"x\x01y\x1f"s, "x\\u0001y\\u001f"},
                                           EscapeCase{"nul\0"s, "nul\\u0000"}, EscapeCase{"tail   ", "tail"},
                                           EscapeCase{"\xAC"
                                                      "a",
                                                      " a"},
                                           EscapeCase{"caf\xE9/<>", "caf\xE9/<>"}));

TEST(JsonEscape, NeverEndsInHalfAnEscape)
{
    // A backslash cut off from its pair would escape the closing quote of the JSON string.
    const std::string text = std::string(1999, 'a') + "\"";
    // The escaped quote takes two characters and would bring the length to 2001, so the pair is
    // left out as a whole.
    const std::string escaped = JsonEscape(text);
    EXPECT_EQ(escaped, std::string(1999, 'a'));
    EXPECT_EQ(JsonEscape(std::string(1996, 'a') + "\x02").size(), 1996u);
}

TEST(SpacesToNbsp, TurnsEverySpaceIntoAnEntity)
{
    EXPECT_EQ(SpacesToNbsp(" a b "), "&nbsp;a&nbsp;b&nbsp;");
    EXPECT_EQ(SpacesToNbsp(""), "");
    // The entity takes six characters and would lengthen the 997 letters to 1003, so the output
    // ends before it and the b after it is lost.
    const std::string cut = SpacesToNbsp(std::string(997, 'a') + " b");
    EXPECT_EQ(cut, std::string(997, 'a')); // no "&nb" at the end
}

TEST(NbspIfBlank, StandsInForBlankTexts)
{
    EXPECT_EQ(NbspIfBlank(" \t"), "&nbsp;");
    // A text that is not blank comes back with its outer blanks intact.
    EXPECT_EQ(NbspIfBlank(" x "), " x ");
}

// ---- Names in texts ---------------------------------------------------------------------------

struct ExpandCase {
    std::string name;
    std::string text, result;
};

class ExpandNames : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandNames, ReplacesNamesBetweenBackticks)
{
    // Three rows are enough to tell the cases apart: a normal value, a known name with an empty
    // value, and a second spelling of the first name. Because case is ignored and the first match
    // wins, the row named Boat is not reached.
    UQ list;
    list.rec.STR = "boat";
    list.rec.STR2 = "Blue Heron  ";
    list.add();
    list.rec.STR = "empty";
    list.rec.STR2 = "";
    list.add();
    list.rec.STR = "Boat";
    list.rec.STR2 = "second row";
    list.add();
    EXPECT_EQ(ExpandBacktickNames(list, GetParam().text), GetParam().result);
}

// A known name with an empty value vanishes together with its backticks, while an unknown one
// stays visible between error marks. CR, LF and tab each become one blank, so x and y end up three
// blanks apart. A name without a closing backtick is dropped to the end of the text.
INSTANTIATE_TEST_SUITE_P(ExpandBacktickNames, ExpandNames,
                         ::testing::Values(ExpandCase{"KnownName", "Boat: `Boat`", "Boat: Blue Heron"},
                                           ExpandCase{"NameTrimmed", "[` boat `]", "[Blue Heron]"},
                                           ExpandCase{"UnknownName", "Hi `nobody`!", "Hi `!ERR!nobody!ERR!`!"},
                                           ExpandCase{"BlankValue", "a`empty`b", "ab"},
                                           ExpandCase{"OpenNameDropped", "a `boat", "a"},
                                           ExpandCase{"LineEndsBecomeSpaces", "  x\r\n\ty `boat`", "x   y Blue Heron"},
                                           ExpandCase{"NameWithLineBreak", "`bo\nat`", "`!ERR!bo at!ERR!`"},
                                           ExpandCase{"Cut1000", std::string(1200, 'z'), std::string(1000, 'z')}),
                         [](const auto& testCase) { return testCase.param.name; });

} // namespace
