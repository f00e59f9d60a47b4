// The codes used and the prizes of the results page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "keelmark/publishing/results_steps.h"
#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace rs = km::publishing::results;
using ::testing::HasSubstr;
using ::testing::Not;

// Feeds one code into CollectCode two or three times on a fresh page and reads back the entry it
// leaves. Points are held in thousandths, so "2.5" is expected as 2500. A value twice or half the
// first goes into `second`; a value that fits neither turns `first` into -1, the mark for varying
// points.
TEST(CodesUsed, PointsThatDoubleOrHalveMakeASecondValueAndOthersVary)
{
    struct Case {
        const char* points[3];
        long first;
        long second;
    };
    // In 5, 10, 20 the 10 has already filled `second` when the 20 arrives, so `second` keeps 10000
    // while `first` drops to -1. In 5, 7, 5 the last value equals the starting one and still does
    // not bring 5000 back.
    const Case cases[] = {
        {{"5", "5", nullptr}, 5000, 0},
        {{"5", "10", "5"}, 5000, 10000},     // a double-weight race
        {{"5", "2.5", nullptr}, 5000, 2500}, // a half-weight race
        {{"5", "7", nullptr}, -1, 0},
        {{"5", "10", "20"}, -1, 10000}, // a third value
        {{"5", "7", "5"}, -1, 0},       // once varying, always varying
    };
    for (const Case& c : cases) {
        PublishRun run;
        rs::ResultsPage page(run);
        for (const char* p : c.points) {
            if (p != nullptr) {
                rs::CollectCode(page, "dnf", p);
            }
        }
        // Repeated calls with the same code share one entry. The check is fatal because codes[0]
        // is read right after it.
        ASSERT_EQ(page.codes.size(), 1U);
        // The code goes in as lower case and is stored in capitals.
        EXPECT_EQ(page.codes[0].code, "DNF");
        EXPECT_EQ(page.codes[0].first, c.first) << c.points[0] << " " << c.points[1];
        EXPECT_EQ(page.codes[0].second, c.second) << c.points[0] << " " << c.points[1];
    }
}

TEST_F(ResultsPageTest, CodesTableListsTheCodesUsedInTheSystemsOrder)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecodes = 1;
    const std::string page = Publish();
    const std::string table = Between(page, "<h3 class=\"codestitle\">", "</table>");
    EXPECT_THAT(table, HasSubstr("<h3 class=\"codestitle\">Scoring codes used</h3>"));
    EXPECT_THAT(table, HasSubstr("<colgroup span=\"3\">\n<col class=\"code\" />\n<col class=\"description\" />\n"
                                 "<col class=\"points\" />\n</colgroup>"));
    EXPECT_THAT(table, HasSubstr("<th>Code</th>\n<th>Description</th>\n<th>Points</th>"));
    // Sean's DNF stands in race 1, Ann's DNC and Tom's DPI in race 2, yet DNC takes the first row:
    // the rows do not follow the order in which the races bring the codes up.
    EXPECT_THAT(
        table,
        HasSubstr(
            "<tr class=\"odd coderow\">\n<td>DNC</td>\n<td>Did not come to the starting area</td>\n<td>5</td>\n</tr>"));
    EXPECT_THAT(
        table,
        HasSubstr("<tr class=\"even coderow\">\n<td>DNF</td>\n<td>Started but did not finish</td>\n<td>5</td>\n</tr>"));
    EXPECT_THAT(
        table,
        HasSubstr(
            "<tr class=\"odd coderow\">\n<td>DPI</td>\n<td>Discretionary penalty imposed</td>\n<td>3</td>\n</tr>"));
}

TEST_F(ResultsPageTest, CodesTableDropsThePointsColumnWhenEveryCodeVaries)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecodes = 1;
    // These two settings narrow the page to race 1, which keeps the DNC and DPI of race 2 out of
    // the table and leaves DNF as its one code.
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "1";
    // Ann finished this race, so the result type has to change along with the code for her result
    // to count as a coded one.
    ChangeResult(kAnn, kRace1, [](se::ResRecord& r) {
        r.RESTYPE = se::kResCode;
        r.CODE = "DNF";
    });
    // Scored points straight into the results: DNF 5 and 7.
    ChangeResult(kSean, kRace1, [](se::ResRecord& r) { r.POINTS = "7"; });
    const std::string page = Publish();
    const std::string table = Between(page, "<h3 class=\"codestitle\">", "</table>");
    EXPECT_THAT(table,
                HasSubstr("<colgroup span=\"2\">\n<col class=\"code\" />\n<col class=\"description\" />\n</colgroup>"));
    EXPECT_THAT(table, Not(HasSubstr("Points")));
    // The row must close straight after the description: without the column there is no points
    // cell either, not even an empty one.
    EXPECT_THAT(table, HasSubstr("<td>DNF</td>\n<td>Started but did not finish</td>\n</tr>"));
}

TEST_F(ResultsPageTest, NoCodesTableWithoutCodes)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecodes = 1;
    se::SER.serpubincluderaces = 3;
    // Race 3 is not sailed, so a page narrowed to it has no codes to collect, and the heading must
    // go together with the table although codes are switched on.
    se::SER.serpubincludedrace = "3";
    EXPECT_THAT(Publish(), Not(HasSubstr("codestitle")));
}

TEST_F(ResultsPageTest, PrizesGoToTheBestRankedMatchingCompetitors)
{
    se::SER.serpubincludeprizes = 1;
    const std::string page = Publish();
    const std::string table = Between(page, "<h3 class=\"prizestitle\">", "</table>");
    EXPECT_THAT(table, HasSubstr("<h3 class=\"prizestitle\">Prizes</h3>"));
    EXPECT_THAT(table, HasSubstr("<colgroup span=\"3\">\n<col class=\"category\" />\n<col class=\"rank\" />\n"
                                 "<col class=\"competitor\" />\n</colgroup>"));
    EXPECT_THAT(table, HasSubstr("<th>Category</th>\n<th>Rank</th>\n<th>Competitor</th>"));
    // Overall: the three best ranked, with ordinals; First lady: the selection is HelmSex "Female",
    // which no competitor of the series has (they are "F"), so the place stays empty.
    EXPECT_EQ(Count(table, "prizerow\">"), 4);
    EXPECT_THAT(table, HasSubstr("<tr class=\"odd prizerow\">\n<td>Overall</td>\n<td>1st</td>\n<td>GBR - Laser GBR 202 "
                                 "Tom Brown</td>\n</tr>"));
    EXPECT_THAT(table,
                HasSubstr("<tr class=\"even prizerow\">\n<td>Overall</td>\n<td>2nd</td>\n<td>IRL - Laser IRL 7"));
    EXPECT_THAT(
        table,
        HasSubstr("<tr class=\"odd prizerow\">\n<td>Overall</td>\n<td>3rd</td>\n<td>GBR - Laser GBR 101 Sally Jones"));
    // Fourth row of the table but marked odd: the striping starts again with each prize, so
    // Overall runs odd, even, odd and First lady begins at odd.
    EXPECT_THAT(table,
                HasSubstr("<tr class=\"odd prizerow\">\n<td>First lady</td>\n<td>1st</td>\n<td>&nbsp;</td>\n</tr>"));
}

TEST_F(ResultsPageTest, PrizesForASelectionGoToItsBestRanked)
{
    se::SER.serpubincludeprizes = 1;
    // Two competitors now match a prize that has a single place, so the rank has to decide between
    // them.
    ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.HELMSEX = "Female"; });
    ChangeCompetitor(kSally, [](se::ComRecord& c) { c.HELMSEX = "Female"; });
    const std::string table = Between(Publish(), "<h3 class=\"prizestitle\">", "</table>");
    // Sally ranks 3rd, Ann 4th.
    EXPECT_THAT(table, HasSubstr("<td>First lady</td>\n<td>1st</td>\n<td>GBR - Laser GBR 101 Sally Jones"));
}

TEST_F(ResultsPageTest, PrizePlacesNobodyQualifiesForStayEmpty)
{
    se::SER.serpubincludeprizes = 1;
    // Sean was 2nd and Tom 1st. With one excluded and the other holding a rank that is no number,
    // Sally and Ann are left for three Overall places, and the third row is written with a blank
    // competitor.
    ChangeCompetitor(kSean, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.RANK = "DNQ"; });
    const std::string table = Between(Publish(), "<h3 class=\"prizestitle\">", "</table>");
    EXPECT_THAT(table,
                HasSubstr("<tr class=\"odd prizerow\">\n<td>Overall</td>\n<td>3rd</td>\n<td>&nbsp;</td>\n</tr>"));
    EXPECT_THAT(table, Not(HasSubstr("IRL 7")));
    EXPECT_THAT(table, Not(HasSubstr("GBR 202")));
}

TEST_F(ResultsPageTest, NoPrizesTableWithoutPrizes)
{
    se::SER.serpubincludeprizes = 1;
    // Prizes stay switched on while the list of them is emptied, so it is the empty list that
    // suppresses the heading and table.
    se::SERPRIZEQ.free();
    EXPECT_THAT(Publish(), Not(HasSubstr("prizestitle")));
}

} // namespace
} // namespace km::publishing::test
