// The results page's frame and summary tables: the style block, the title, the summary per group
// with its caption, columns and rows, the contents list, first-N, page breaks and the notes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "platform/pictures/pictures.h"
#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks the frame and the summary tables of the results page as text. A test sets options in the
// shared series record SER, publishes, and searches the returned page, or reads the same page line
// by line through Lines and the run's own fields through run_. SER keeps its options between two
// publishings in one test, so the second half of such a test builds on the first and changes only
// what it names. The tests that look at race tables do so where links, group anchors, row limits
// or page breaks depend on them.
TEST_F(ResultsPageTest, CancelledOptionsWindowPublishesNothing)
{
    // With every part of the page switched on, an empty queue can only come from the cancelled
    // window.
    IncludeEverything();
    platform::ui::Script s;
    s.window("WinPublishOptions").press("BUTTON1");
    PublishRun run;
    EXPECT_EQ(ResultsPageWiz(run), 2);
    EXPECT_EQ(run.HTMLQ.records(), 0);
}

TEST_F(ResultsPageTest, PageOpensWithStyleBlockAndTitleAndRemembersItsFile)
{
    // The title field holds a list separated by commas; the page is expected to take its first
    // entry.
    se::SER.sertitle = "Final Results,Provisional Results";
    const std::string page = Publish();
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[0], "<style>");
    EXPECT_EQ(lines[1], "div.applicant-break {page-break-after:always;}");
    EXPECT_EQ(lines[2], "</style>");
    EXPECT_EQ(lines[3], "<h3 class=\"seriestitle\">");
    EXPECT_EQ(lines[4], "Final Results");
    EXPECT_EQ(lines[5], "</h3>");
    EXPECT_EQ(run_.PublishTitle, "Final Results");
    EXPECT_THAT(se::SER.sersavehtmlpath.str(), HasSubstr(".htm"));
    EXPECT_EQ(run_.PublishFile, se::SER.sersavehtmlpath.str());
    EXPECT_TRUE(run_.formResults);
}

TEST_F(ResultsPageTest, TitleTakesTheTimeAndTheLongDate)
{
    // Fixing the day makes the # in the title predictable: 5 June 2026 becomes June 5, 2026. The @
    // takes the running clock, so the pattern accepts any two digits on either side of the colon.
    platform::pictures::SetTodayForTesting(platform::pictures::DateNumber(2026, 6, 5));
    se::SER.sertitle = "Results as of @ on #";
    Publish();
    // The day was set through a free function and not on the fixture, so it is cleared here and
    // not left in force for later tests.
    platform::pictures::SetTodayForTesting(0);
    EXPECT_THAT(run_.PublishTitle, ::testing::MatchesRegex("Results as of [0-9][0-9]:[0-9][0-9] on June 5, 2026"));
}

TEST_F(ResultsPageTest, SummaryWithoutGroupsIsHeadedOverallAndListsEveryCompetitorInRankOrder)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecontents = 1; // one summary: no contents block
    const std::string page = Publish();
    EXPECT_THAT(page, HasSubstr("<h3 class=\"summarytitle\">\nOverall\n</h3>\n"));
    // Two of the three races are sailed and none is discarded, so 2 - 0 = 2 count.
    EXPECT_THAT(page, HasSubstr("<div class=\"caption summarycaption\">Sailed: 2, Discards: 0, To count: 2, "
                                "Entries: 4, Scoring system: Appendix A</div>"));
    EXPECT_THAT(page, HasSubstr("<table class=\"summarytable\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">"));
    EXPECT_THAT(page, Not(HasSubstr("class=\"contents\"")));
    // The searched text starts inside the class attribute, after the word odd or even, so both
    // kinds of row are counted.
    EXPECT_EQ(Count(page, "summaryrow\">"), 4);
    // Rows alternate odd and even; ranks come in order.
    const std::string table = Between(page, "<tbody>", "</tbody>");
    EXPECT_LT(table.find("<tr class=\"odd summaryrow\">"), table.find("<tr class=\"even summaryrow\">"));
    EXPECT_LT(table.find("GBR 202"), table.find("GBR 33"));
}

TEST_F(ResultsPageTest, SummaryColumnsFollowThePublishedColumnsAndTheChosenRaces)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderaces = 2; // sailed races: 1 and 2
    std::string page = Publish();
    long published = 0;
    // COLQ.at counts from 1, so the last index is records() itself.
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        published += se::COLQ.at(i).WHAT == se::kColField && se::COLQ.at(i).PUBLISH == "Yes" ? 1 : 0;
    }
    // The span must be the published field columns plus the two chosen races; a column missing
    // from the count or counted twice would change it.
    EXPECT_THAT(page, HasSubstr("<colgroup span=\"" + std::to_string(published + 2) + "\">"));
    EXPECT_EQ(Count(Between(page, "<colgroup", "</colgroup>"), "<col class=\"race\" />"), 2);
    EXPECT_THAT(page, HasSubstr("<col class=\"sailno\" />"));
    EXPECT_THAT(page, HasSubstr("<th>Race 1</th>"));

    // The value 3 takes the races listed in serpubincludedrace. The range 2-3 again gives two
    // columns, now with the unsailed R3, which the choice of sailed races had left out.
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "2-3";
    page = Publish();
    EXPECT_EQ(Count(Between(page, "<colgroup", "</colgroup>"), "<col class=\"race\" />"), 2);
    EXPECT_THAT(page, Not(HasSubstr("<th>Race 1</th>")));
    EXPECT_THAT(page, HasSubstr("<th>R3</th>"));
}

TEST_F(ResultsPageTest, RaceHeadingsLinkToRaceTablesAndCarryDatesAndTimes)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderacetables = 1;
    se::SER.serpubincludedates = 1;
    se::SER.serpubincludetimes = 1;
    std::string page = Publish();
    // The link is only useful if its target exists, so the next check looks for the same r1 as the
    // id of the race table.
    EXPECT_THAT(page, HasSubstr("<th><a class=\"racelink\" href=\"#r1\">Race 1</a><br />05/06/26 18:30</th>"));
    EXPECT_THAT(page, HasSubstr("<h3 class=\"racetitle\" id=\"r1\">"));

    // Dates and times move out of the headings into rows of their own. The date row is row 1 (odd)
    // and the time row is row 2 (even), so the first competitor is row 3 and odd again.
    se::SER.serseprow = 1;
    page = Publish();
    EXPECT_THAT(page, HasSubstr("<th><a class=\"racelink\" href=\"#r1\">Race 1</a></th>"));
    EXPECT_THAT(page, HasSubstr("<tr class=\"odd daterow\">\n<td>&nbsp;</td>"));
    EXPECT_THAT(page, HasSubstr("<th>05/06/26</th>"));
    EXPECT_THAT(page, HasSubstr("<tr class=\"even timerow\">"));
    // Competitor rows go on counting from the date and time rows.
    EXPECT_THAT(Between(page, "<tbody>", "</tr>"), HasSubstr("<tr class=\"odd summaryrow\">"));
}

TEST_F(ResultsPageTest, StartColumnsPutEachResultUnderItsOwnStart)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubstartcols = 1;
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "2";
    const std::string page = Publish();
    // Race 2 has two starts, and every competitor sails in the first.
    EXPECT_THAT(page, HasSubstr("<th>R2</th>"));
    const std::string rows = Between(page, "<tbody>", "</tbody>");
    // Each of the four competitors leaves the cell of the second start blank. Other columns may
    // hold blank cells as well, hence at least four.
    EXPECT_GE(Count(rows, "<td>&nbsp;</td>"), 4);
}

TEST_F(ResultsPageTest, GroupsGetASummaryEachWithAnchorsAndAContentsList)
{
    // Split by the scoring system's field; the page needs no new scoring for that.
    ChangeCompetitor(kSally, [](se::ComRecord& c) { c.FLEET = "Gold"; });
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLEET = "Gold"; });
    ChangeCompetitor(kSean, [](se::ComRecord& c) { c.FLEET = "Silver"; });
    ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.FLEET = "Silver"; });
    // The scoring system has to be selected before its record is changed; put then writes the
    // changed record back.
    se::SelectTopScoringSystem();
    se::SCRQ.rec.FIELD = "Fleet";
    se::SCRQ.put();
    IncludeEverything();
    se::SER.serpubgroupvalues = "Gold|Silver";
    const std::string page = Publish();

    // The anchor is the word summary with the group's value in lower case, while the heading joins
    // the value and the field name: Gold and Fleet.
    EXPECT_THAT(page, HasSubstr("<h3 class=\"summarytitle\" id=\"summarygold\">\nGold Fleet\n</h3>"));
    EXPECT_THAT(page, HasSubstr("<h3 class=\"summarytitle\" id=\"summarysilver\">\nSilver Fleet\n</h3>"));
    EXPECT_THAT(page, HasSubstr("Entries: 2"));
    const std::string gold = Between(page, "id=\"summarygold\"", "</table>");
    EXPECT_EQ(Count(gold, "summaryrow\">"), 2);
    EXPECT_THAT(gold, HasSubstr("GBR 101"));
    EXPECT_THAT(gold, Not(HasSubstr("IRL 7")));
    // Race anchors carry the group too, so r1gold and r1silver stay apart when the same race has a
    // table in each group.
    EXPECT_THAT(gold, HasSubstr("href=\"#r1gold\""));
    EXPECT_THAT(page, HasSubstr("<h3 class=\"racetitle\" id=\"r1silver\">"));
    EXPECT_THAT(page, HasSubstr("Race 1 - Silver Fleet"));

    // The contents block stands right after the series title.
    const auto lines = Lines();
    // Three style lines and three title lines come first, which puts the contents block at index 6
    // and its end at index 12.
    ASSERT_GE(lines.size(), 14U);
    EXPECT_EQ(lines[5], "</h3>");
    EXPECT_EQ(lines[6], "<div class=\"contents\">");
    EXPECT_EQ(lines[7], "Contents");
    EXPECT_EQ(lines[8], "<ul>");
    EXPECT_EQ(lines[9], "<li><a href=\"#summarygold\">Gold Fleet</a></li>");
    EXPECT_EQ(lines[10], "<li><a href=\"#summarysilver\">Silver Fleet</a></li>");
    EXPECT_EQ(lines[11], "</ul>");
    EXPECT_EQ(lines[12], "</div>");
}

TEST_F(ResultsPageTest, FirstNLimitsEveryTable)
{
    IncludeEverything();
    se::SER.serpubfirstn = 3;
    // Race 2 lists only two competitors by default. Those without a result or with DNC are let in
    // so that the limit of three has something to cut.
    se::SER.serincludedncs = 1;
    const std::string page = Publish();
    EXPECT_EQ(Count(page, "summaryrow\">"), 3);
    // Race 1: the first three of the series order, shown in race order.
    const std::string race1 = Between(page, "id=\"r1\"", "</table>");
    EXPECT_EQ(Count(race1, "racerow\">"), 3);
    const std::string race2 = Between(page, "id=\"r2\"", "</table>");
    EXPECT_EQ(Count(race2, "racerow\">"), 3);
}

TEST_F(ResultsPageTest, PageBreaksFollowEveryTableAndTheNotesEverySummary)
{
    IncludeEverything();
    se::SER.serpubpbreak = 1;
    const std::string page = Publish();
    // Summary, prizes, two race tables, codes.
    EXPECT_EQ(Count(page, "<div class=\"applicant-break\"></div>"), 5);
    // The notes stand between the table and its page break, so they print on the same page as the
    // summary. Their line break becomes a br tag and their quotes are escaped.
    EXPECT_THAT(
        page, HasSubstr("</table>\n<p class=\"seriesnotes\">\nProtest time 30 minutes<br />Jury: &quot;J. Smith&quot;\n"
                        "</p>\n<div class=\"applicant-break\"></div>"));
    EXPECT_EQ(Count(page, "seriesnotes"), 1);
}

TEST_F(ResultsPageTest, NotesComeOnceAfterTheSummariesAndOnlyWhenAsked)
{
    se::SER.serpubincludeseries = 1;
    std::string page = Publish();
    EXPECT_THAT(page, Not(HasSubstr("seriesnotes")));

    se::SER.serpubincludenotes = 1;
    page = Publish();
    EXPECT_EQ(Count(page, "<p class=\"seriesnotes\">"), 1);
    // The first table end on the page belongs to the summary, so the notes must come after it.
    EXPECT_LT(page.find("</table>"), page.find("seriesnotes"));
}

} // namespace
} // namespace km::publishing::test
