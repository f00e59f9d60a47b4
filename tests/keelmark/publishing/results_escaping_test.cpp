// What reaches the results page from the series is escaped; what the template defines is HTML and
// passes as it is; a place is a prize place 1 to 3 by its number, not by its text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(ResultsPageTest, SeriesTextsAreEscapedWhereverTheyReachThePage)
{
    // Notes, contents, race tables and prizes each carry one of the texts changed below, so all of
    // them must be on the page.
    IncludeEverything();
    se::SER.serincludedncs = 1;
    se::SER.sertitle = "<script>alert(1)</script> & Co";
    se::SER.sernotes = "Jury: <b>J. Smith</b>";
    ChangeCompetitor(kSally, [](se::ComRecord& c) {
        c.HELMNAME = "Sally <i>\"Fast\"</i> O'Neil";
        c.BOAT = "Tom & Jerry";
    });
    // GetRace brings the race into RACQ.rec; the edits there reach the series with put().
    ASSERT_TRUE(se::GetRace(kRace1));
    se::RACQ.rec.NAME = "Race <1>";
    se::RACQ.rec.NOTES = "Start <late>";
    se::RACQ.put();
    ASSERT_TRUE(se::SERPRIZEQ.get(1));
    se::SERPRIZEQ.rec.CATEGORY = "Best <overall>";
    se::SERPRIZEQ.put();
    const std::string page = Publish();

    EXPECT_THAT(page, Not(HasSubstr("<script>")));
    EXPECT_THAT(page, Not(HasSubstr("<i>")));
    // Looks for the tag together with its text, so a plain <b> elsewhere on the page would not
    // fail the test.
    EXPECT_THAT(page, Not(HasSubstr("<b>J. Smith")));
    EXPECT_THAT(page, Not(HasSubstr("<late>")));
    EXPECT_THAT(page, Not(HasSubstr("<overall>")));
    EXPECT_THAT(page, Not(HasSubstr("Race <1>")));
    // Also shows that escaping happens once and in the right order: were the ampersand replaced
    // after the angle brackets, or the text escaped twice, `&lt;` would come out as `&amp;lt;`.
    EXPECT_THAT(page, HasSubstr("&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"));
    EXPECT_THAT(page, HasSubstr("Jury: &lt;b&gt;J. Smith&lt;/b&gt;"));
    EXPECT_THAT(page, HasSubstr("Sally &lt;i&gt;&quot;Fast&quot;&lt;/i&gt; O&#039;Neil"));
    EXPECT_THAT(page, HasSubstr("Tom &amp; Jerry"));
    EXPECT_THAT(page, HasSubstr("Race &lt;1&gt;</a>"));
    EXPECT_THAT(page, HasSubstr("Start &lt;late&gt;"));
    EXPECT_THAT(page, HasSubstr("<td>Best &lt;overall&gt;</td>"));
}

// A competitor's field cells are made once and shown in the summary and in each race table the
// competitor sailed: escaped alike in every one of them, the Windows-1252 accents kept as they are.
TEST_F(ResultsPageTest, ACompetitorFieldIsEscapedAlikeInEveryTableItStandsIn)
{
    IncludeEverything();
    ChangeCompetitor(kSean, [](se::ComRecord& c) {
        // A hex escape in a C++ literal swallows every hex digit that follows it. Here n, l and r
        // come next, which are not hex digits, so each escape stays one byte; take care when
        // changing the letters.
        c.HELMNAME = "S\xe9\xe1n <\"\xc9lan\"> & 'Ast\xfcrias' \x80";
        c.SAILNO = "IRL <7> & \xd8";
    });
    const std::string page = Publish();
    const std::string name = "S\xe9\xe1n &lt;&quot;\xc9lan&quot;&gt; &amp; &#039;Ast\xfcrias&#039; \x80";
    const std::string sailNo = "IRL &lt;7&gt; &amp; \xd8";
    // Sean has a result in both sailed races, so his cells are due in the summary and in the
    // tables with the ids r1 and r2.
    const std::string tables[] = {
        Between(page, "<table class=\"summarytable\"", "</table>"),
        Between(page, "id=\"r1\"", "</table>"),
        Between(page, "id=\"r2\"", "</table>"),
    };
    for (const std::string& table : tables) {
        // Between gives an empty string when its start is missing, so a renamed class or id is
        // reported here and not as a wrong count.
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(Count(table, name), 1) << table;
        EXPECT_EQ(Count(table, "<td>" + sailNo + "</td>"), 1) << table;
    }
    // Searches the whole page, which covers places outside the three tables as well.
    EXPECT_THAT(page, Not(HasSubstr("<7>")));
    EXPECT_THAT(page, Not(HasSubstr("\"\xc9lan\"")));
}

TEST_F(ResultsPageTest, CodesAndDiscardFormatsAreEscapedInResultCells)
{
    se::SER.serpubincludeseries = 1;
    // Sean's result in this race is a DNF already, so replacing the code text is enough and the
    // result type can stay.
    ChangeResult(kSean, kRace1, [](se::ResRecord& r) { r.CODE = "<x>"; });
    const std::string page = Publish();
    EXPECT_THAT(page, Not(HasSubstr("<x>")));
    EXPECT_THAT(page, HasSubstr("&lt;x&gt;"));
}

TEST_F(ResultsPageTest, TemplateStringsPassAsTheTemplateWroteThem)
{
    IncludeEverything();
    DefineTemplateString("prize.title", "<em>Winners</em>");
    DefineTemplateString("overall", "<span>Everyone</span>");
    DefineTemplateString("summary.caption.sailed", "Races sailed: ");
    // A column takes two strings: the plain name gives the heading text, and the one ending in
    // `.td` gives the class of the cells below it.
    DefineTemplateString("race.col.points", "Pts");
    DefineTemplateString("race.col.points.td", "pts");
    const std::string page = Publish();
    EXPECT_THAT(page, HasSubstr("<h3 class=\"prizestitle\"><em>Winners</em></h3>"));
    EXPECT_THAT(page, HasSubstr("<span>Everyone</span>"));
    // The 2 is the number of races sailed, since race 3 is not; the template text replaces the
    // words in front of it.
    EXPECT_THAT(page, HasSubstr("caption summarycaption\">Races sailed: 2,"));
    EXPECT_THAT(page, HasSubstr("<th>Pts</th>"));
    EXPECT_THAT(page, HasSubstr("<td class=\"pts\">"));
}

TEST_F(ResultsPageTest, OnlyPlacesOneToThreeTakeTheirRankClass)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "1";
    DefineTemplateString("summary.col.race.td", "race");
    DefineTemplateString("summary.col.race.rank1.td", "gold");
    DefineTemplateString("summary.col.race.rank2.td", "silver");
    // A trap: if the class name were built from the position text, Ann's "12" would pick up this
    // string and "wrong" would show on the page.
    DefineTemplateString("summary.col.race.rank12.td", "wrong");
    ChangeResult(kAnn, kRace1, [](se::ResRecord& r) { r.POSITION = "12"; });
    const std::string page = Publish();
    // Sally's 1st is the one gold cell. Judging by the first digit would make Ann's 12 a second
    // one. With Tom's silver and two plain cells, this accounts for the four competitors in the
    // single race column.
    EXPECT_EQ(Count(page, "<td class=\"gold\">"), 1);
    EXPECT_EQ(Count(page, "<td class=\"silver\">"), 1);
    EXPECT_THAT(page, Not(HasSubstr("wrong")));
    // Ann's 12 and Sean's DNF are plain race cells.
    EXPECT_EQ(Count(page, "<td class=\"race\">"), 2);
}

} // namespace
} // namespace km::publishing::test
