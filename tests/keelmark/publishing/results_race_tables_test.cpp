// The race tables of the results page: title, notes, start captions, the columns of timed and
// untimed races, which competitors they list and in which order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
using ::testing::HasSubstr;
using ::testing::Not;

class RaceTables : public ResultsPageTest {
protected:
    void SetUp() override
    {
        ResultsPageTest::SetUp();
        se::SER.serpubincluderacetables = 1;
        se::SER.serpubincluderaces2 = 1;
    }
};

TEST_F(RaceTables, UntimedRaceHasTitleNotesCaptionAndAPlaceColumn)
{
    const std::string page = Publish();
    EXPECT_THAT(page,
                HasSubstr("<h3 class=\"racetitle\" id=\"r1\">\nRace 1&nbsp;-&nbsp;05/06/26&nbsp;at&nbsp;18:30\n</h3>\n"
                          "<p class=\"racenotes\">\nWind NW 12 knots<br />Course 3\n</p>\n<table"));
    // Race 2: one caption per start that holds competitors; race 1's start (Fleet Laser) holds none.
    EXPECT_THAT(page,
                HasSubstr("<h3 class=\"racetitle\" id=\"r2\">\nR2&nbsp;-&nbsp;12/06/26&nbsp;at&nbsp;18:30\n</h3>\n"
                          "<div class=\"caption racecaption\">Start: Start 1, Finishes: Finish time, Time: 18:35:00, "
                          "Course: 0</div>\n<div class=\"caption racecaption\">Start: Start 2"));
    const std::string table = Between(page, "id=\"r1\"", "</table>");
    EXPECT_THAT(table, HasSubstr("<col class=\"points\" />"));
    EXPECT_THAT(table, HasSubstr("<col class=\"place\" />"));
    EXPECT_THAT(table, Not(HasSubstr("<col class=\"elapsed\" />")));
    EXPECT_THAT(table, Not(HasSubstr("<col class=\"total\" />")));
    EXPECT_THAT(table, HasSubstr("<th>Points</th>"));
    EXPECT_THAT(table, HasSubstr("<th>Place</th>"));
    // In race order; the DNF shows its code in the place column.
    EXPECT_LT(table.find("GBR 101"), table.find("GBR 202"));
    EXPECT_LT(table.find("GBR 202"), table.find("GBR 33"));
    EXPECT_LT(table.find("GBR 33"), table.find("IRL 7"));
    EXPECT_THAT(table, HasSubstr("<td>DNF</td>\n</tr>"));
    EXPECT_THAT(table, HasSubstr("<tr class=\"odd racerow\">"));
}

TEST_F(RaceTables, ARaceWithSomeTimesGetsTimedColumnsForAllItsRows)
{
    se::SER.serincludestarttimes = 1;
    se::SER.serincludefinishtimes = 1;
    se::SER.serincludespeed = 1;
    const std::string page = Publish();
    const std::string table = Between(page, "id=\"r2\"", "</table>");
    EXPECT_THAT(table, HasSubstr("<col class=\"start\" />\n<col class=\"finish\" />\n<col class=\"elapsed\" />\n"
                                 "<col class=\"speed\" />\n</colgroup>"));
    EXPECT_THAT(table, HasSubstr("<th>Start</th>\n<th>Finish</th>\n<th>Elapsed</th>\n<th>Ave speed</th>\n</tr>"));
    EXPECT_THAT(table, Not(HasSubstr("<th>Place</th>")));
    // The coded result shows its code as its elapsed time.
    EXPECT_THAT(table, HasSubstr("<td>DPI</td>"));
    EXPECT_EQ(Count(table, "racerow\">"), 2); // Sally has no result, Ann came not
}

TEST_F(RaceTables, CompetitorsWithoutAResultOrWithDncComeOnlyWhenAsked)
{
    std::string table = Between(Publish(), "id=\"r2\"", "</table>");
    EXPECT_THAT(table, Not(HasSubstr("GBR 33")));
    EXPECT_THAT(table, Not(HasSubstr("GBR 101")));

    se::SER.serincludedncs = 1;
    table = Between(Publish(), "id=\"r2\"", "</table>");
    EXPECT_THAT(table, HasSubstr("GBR 33"));
    EXPECT_THAT(table, HasSubstr("GBR 101"));
    EXPECT_EQ(Count(table, "racerow\">"), 4);
}

TEST_F(RaceTables, OnlyTheChosenRacesGetATable)
{
    se::SER.serpubincluderaces2 = 2; // sailed races
    std::string page = Publish();
    EXPECT_THAT(page, HasSubstr("id=\"r1\""));
    EXPECT_THAT(page, HasSubstr("id=\"r2\""));
    EXPECT_THAT(page, Not(HasSubstr("id=\"r3\"")));

    se::SER.serpubincluderaces2 = 3;
    se::SER.serpubincludedrace2 = "l"; // the last sailed race
    page = Publish();
    EXPECT_THAT(page, Not(HasSubstr("id=\"r1\"")));
    EXPECT_THAT(page, HasSubstr("id=\"r2\""));

    se::SER.serpubincludedrace2 = "1,3";
    page = Publish();
    EXPECT_THAT(page, HasSubstr("id=\"r1\""));
    EXPECT_THAT(page, Not(HasSubstr("id=\"r2\"")));
    EXPECT_THAT(page, HasSubstr("id=\"r3\""));
}

TEST_F(RaceTables, RowsFollowRaceFlightFirst)
{
    ChangeResult(kSally, kRace1, [](se::ResRecord& r) { r.RACEFLIGHT = "Yellow"; });
    ChangeResult(kTom, kRace1, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    const std::string table = Between(Publish(), "id=\"r1\"", "</table>");
    // Blue before Yellow, whatever the places; no flight before either.
    EXPECT_LT(table.find("GBR 33"), table.find("GBR 202"));
    EXPECT_LT(table.find("GBR 202"), table.find("GBR 101"));
}

// A competitor who sailed in a different flight in each race shows, in each race table, the fields
// read in the flight of that race; the summary shows the competitor's own.
TEST_F(RaceTables, ACompetitorInSeveralFlightsShowsEachRacesFlight)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serincludedncs = 1;
    // The helm's column shows the flight instead, plainly.
    ASSERT_TRUE(se::GetColumn(se::kColField, "HelmName"));
    se::COLQ.rec.SPEC = "Flight";
    se::COLQ.rec.HTML = "";
    se::COLQ.put();
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLIGHT = "Red"; });
    ChangeResult(kTom, kRace1, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    ChangeResult(kTom, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Yellow"; });
    ChangeResult(kSean, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    const std::string page = Publish();
    const std::string summary = Between(page, "<table class=\"summarytable\"", "</table>");
    const std::string race1 = Between(page, "id=\"r1\"", "</table>");
    const std::string race2 = Between(page, "id=\"r2\"", "</table>");
    EXPECT_THAT(summary, HasSubstr("<td>GBR 202</td>\n<td>Red</td>"));
    EXPECT_THAT(race1, HasSubstr("<td>GBR 202</td>\n<td>Blue</td>"));
    EXPECT_THAT(race2, HasSubstr("<td>GBR 202</td>\n<td>Yellow</td>"));
    EXPECT_THAT(race2, HasSubstr("<td>IRL 7</td>\n<td>Blue</td>"));
    // Without a race flight the competitor's own one stands.
    EXPECT_THAT(race1, HasSubstr("<td>IRL 7</td>\n<td>&nbsp;</td>"));
    EXPECT_THAT(summary, HasSubstr("<td>IRL 7</td>\n<td>&nbsp;</td>"));
}

} // namespace
} // namespace km::publishing::test
