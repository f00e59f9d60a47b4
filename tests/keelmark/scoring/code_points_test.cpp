#include "keelmark/scoring/code_points.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include "keelmark/series/code_lookup.h"
#include "keelmark/services/message_service.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"

namespace km::scoring::test {

using namespace km::series;
namespace {

class CodePointsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        System(kCodesShortSeries);
    }
    // c = 20 boats in the group, r = 18 at the start area, s = 17 starters, f = 15 finishers.
    static double Scored(std::string_view code, std::string_view stored = "", std::string_view byHand = "")
    {
        return CodeMethodPoints(PointsRule::Of(SCRQ.rec), code, stored, byHand, 12, 20, 18, 17, 14, 16, 19, 15);
    }
};

TEST_F(CodePointsTest, StandardCodesScoreByTheirMethods)
{
    // A code the system lacks scores the DNF points, as DNF and every code scored like it do: each
    // standard code's row also checks that the system has it.
    struct Standard {
        const char* code;
        const char* byHand;
        double expected;
    } standard[] = {
        {"DNF", "", 21},     // boats in series + 1
        {"dnc", "", 21},     // in any capitals
        {"OCS", "", 21},     // score like DNF
        {"DNE", "", 21},     // score like DSQ
        {"RDG", "7.5", 7.5}, // points set by hand
    };
    for (const auto& c : standard) {
        EXPECT_TRUE(CodeExists(c.code)) << c.code;
        EXPECT_EQ(Scored(c.code, "", c.byHand), c.expected) << c.code;
    }
    EXPECT_FALSE(CodeExists("NOSUCH"));
    EXPECT_EQ(Scored("NOSUCH"), 21);
    struct Case {
        const char* method;
        const char* value;
        double expected;
    } cases[] = {
        {"Start size +", "1", 13},       {"Boats in race +", "2", 20},      {"Max boats in race +", "0", 19},
        {"Max boats in start", "1", 15}, {"Max boats in start +", "1", 17}, {"Starters +", "1", 18},
        {"Finishers +", "1", 16},        {"Fixed points of", "2.5", 2.5},
    };
    for (const auto& c : cases) {
        AddCode("XX", c.method, c.value);
        EXPECT_EQ(Scored("XX"), c.expected) << c.method;
    }
}

TEST_F(CodePointsTest, PercentagePenaltiesAreCappedAtTheDnfPoints)
{
    AddCode("ZP", "Percentage penalty", "20", "Yes", "Yes");
    EXPECT_EQ(Scored("ZP", "3"), 7);   // 20% of 20 boats = 4 places
    EXPECT_EQ(Scored("ZP", "19"), 21); // place 23, capped at the DNF points
    AddCode("AR", "Arbitration", "20", "Yes", "Yes");
    EXPECT_EQ(Scored("AR", "3"), 7);   // 4.2 rounds to 4; A = 12 does not beat 7
    EXPECT_EQ(Scored("AR", "15"), 18); // penalty place 19; A = 18
    EXPECT_EQ(Scored("ZFP", "3"), 7);  // 20% of the DNF points 21
}

TEST_F(CodePointsTest, CodeChainsThatComeBackEndAndAreReportedOnce)
{
    AddCode("AAA", "Score like", "BBB");
    AddCode("BBB", "Score like", "AAA");
    AddCode("SELF", "Score like", "self");
    km::services::BeginMessageOperation();
    EXPECT_EQ(Scored("AAA"), 21);
    EXPECT_EQ(Scored("AAA"), 21);
    EXPECT_EQ(Scored("SELF"), 21);
    km::services::EndMessageOperation();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[0].find("AAA -> BBB -> AAA"), std::string::npos);
    EXPECT_EQ(messages()[1], "Code method referring to itself for SELF");

    ClearMessages();
    AddCode("DNF", "Average (all)", ""); // the DNF method itself needs the DNF points
    AddCode("PCT", "Percentage penalty DNF", "20");
    EXPECT_EQ(Scored("DNF"), 21); // boats in series + 1
    EXPECT_EQ(Scored("PCT", "3"), 7);
    EXPECT_FALSE(messages().empty());
}

// ---- Steps 14 to 16 and 19 in a scoring ---------------------------------------------------------

TEST_F(CodePointsTest, RedressAveragesOtherRaces)
{
    km::wiring::ResetAll();
    const auto races = Races(4);
    const auto coms = Competitors(6);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "0"; });
    for (int r = 0; r < 3; ++r) {
        Finish(races[static_cast<std::size_t>(r)], coms);
    }
    Finish(races[3], coms);
    // Competitor 2 scored 2, 2, 2 in the others; competitor 6 has RDGa in race 1.
    Code(coms[5], races[0], "RDGa");
    Code(coms[4], races[3], "RDGb");
    Code(coms[3], races[0], "RDGb", "3");
    AddCode("RDGM", "Average (before)", "", "Yes");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    ASSERT_TRUE(problems().empty()) << problems().front().text;
    // The redress in race 4 moves competitor 6 up to fifth place there: (6 + 6 + 5) / 3.
    EXPECT_EQ(Points(coms[5], races[0]), "5.7");
    EXPECT_EQ(Points(coms[4], races[3]), "5"); // races 1 to 3
    EXPECT_EQ(Points(coms[3], races[0]), "7"); // no race before: keeps the DNF points (no M option)
}

TEST_F(CodePointsTest, MaxOptionCapsTheAverageOrStandsInForIt)
{
    km::wiring::ResetAll();
    const auto races = Races(2);
    const auto coms = Competitors(4);
    System();
    AddCode("RDGX", "Average (before)", "", "Yes");
    SCRCODEQ.rec.CODE = "RDGX";
    SCRCODEQ.rec.KEYCODE = "rdgx";
    SCRCODEQ.rec.HANDLE = se::SER.serscoringhandle;
    SCRCODEQ.get(ScrCodeKey());
    SCRCODEQ.rec.OPTIONS = "M";
    SCRCODEQ.put();
    Finish(races[0], coms);
    Finish(races[1], coms);
    Code(coms[0], races[0], "RDGX", "5");
    Code(coms[1], races[1], "RDGX", "1");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Points(coms[0], races[0]), "5"); // nothing before race 1: the cap stands in
    EXPECT_EQ(Points(coms[1], races[1]), "1"); // the average 2 is capped at 1
}

TEST_F(CodePointsTest, FixedPenaltyAddsToThePlaceOfAnA62Code)
{
    km::wiring::ResetAll();
    const auto race = Race();
    const auto coms = Competitors(5);
    System();
    AddCode("FP", "Fixed penalty", "2", "Yes", "Yes");
    AddCode("FN", "Fixed penalty", "3", "Yes", "No");
    Finish(race, coms);
    Code(coms[3], race, "FP", "4");
    Code(coms[4], race, "FN");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Points(coms[3], race), "6");
    EXPECT_EQ(Points(coms[4], race), "3"); // no place stored: N alone
    EXPECT_EQ(Points(coms[2], race), "3");
}

TEST_F(CodePointsTest, PointsCutAtTheFieldWidthAreWhatTheTotalsAdd)
{
    km::wiring::ResetAll();
    const auto races = Races(2);
    const auto coms = Competitors(4);
    System();
    Set([](ScrRecord& s) { s.POINTSPLACES = "9"; });
    AddCode("FP", "Fixed penalty", "0.333333333333", "Yes", "Yes");
    Finish(races[0], coms);
    Finish(races[1], coms);
    Code(coms[3], races[0], "FP", "4");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // 4.333333333333 is kept as the ten characters the result holds, and added up as they read.
    EXPECT_EQ(Points(coms[3], races[0]), "4.33333333");
    EXPECT_EQ(Total(coms[3]), "8.33333333");
    EXPECT_EQ(Nett(coms[3]), "8.33333333");
}

TEST_F(CodePointsTest, NegativeCodePointsStopChipsButNotLowPoint)
{
    km::wiring::ResetAll();
    const auto race = Race();
    const auto coms = Competitors(3);
    System(kCodesHighPoint);
    AddCode("NEG", "Fixed points of", "-5");
    Finish(race, {coms[0], coms[1]});
    Code(coms[2], race, "NEG");
    Set([](ScrRecord& s) { s.POINTSSYSTEM = "CHIPS"; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_EQ(problems()[0].text.rfind("You are using the CHIPS scoring system", 0), 0u);
    EXPECT_EQ(se::SER.serelapsedview, 1);
    EXPECT_FALSE(Points(coms[0], race).empty()); // what was scored before the stop stays

    ClearMessages();
    Set([](ScrRecord& s) { s.POINTSSYSTEM = "Low point"; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_TRUE(problems().empty());
    EXPECT_EQ(Points(coms[2], race), "-5");
}

TEST_F(CodePointsTest, AverageExceptDiscardsUsesTheCountedRacesOnly)
{
    km::wiring::ResetAll();
    const auto races = Races(4);
    const auto coms = Competitors(4);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "1"; });
    AddCode("RDGD", "Average (all except discards)", "", "Yes");
    Finish(races[0], coms);                                 // 1
    Finish(races[1], {coms[1], coms[2], coms[3], coms[0]}); // 4: discarded
    Finish(races[2], {coms[1], coms[0], coms[2], coms[3]}); // 2
    Code(coms[0], races[3], "RDGD");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Row(coms[0]), "1 (4) 2 1.5");
}

TEST_F(CodePointsTest, EachScoringTakesTheCodesMethodsAsTheyStandThen)
{
    km::wiring::ResetAll();
    const auto races = Races(2);
    const auto coms = Competitors(5);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "0"; });
    Finish(races[0], coms);
    Finish(races[1], coms);
    // The same code in two races of different sizes, and a fixed penalty on a stored place.
    Code(coms[3], races[0], "XX");
    Code(coms[3], races[1], "XX");
    Code(coms[2], races[1], "XX");
    Code(coms[4], races[0], "FP", "4");
    struct Case {
        const char* method;
        const char* value;
        const char* penalty;
        const char* race1;
        const char* race2;
        const char* fixedPenalty;
    } cases[] = {
        {"Fixed points of", "2.5", "2", "2.5", "2.5", "6"},
        {"Boats in race +", "1", "3", "6", "6", "7"},
        {"Starters +", "0", "3", "5", "5", "7"},
        {"Score like", "DNF", "0.5", "6", "6", "4.5"},
        {"Score like", "XX", "1", "6", "6", "5"}, // itself: the DNF points
        {"Fixed points of", "1", "2", "1", "1", "6"},
    };
    for (const auto& c : cases) {
        AddCode("XX", c.method, c.value);
        AddCode("FP", "Fixed penalty", c.penalty, "Yes", "Yes");
        EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << c.method;
        EXPECT_EQ(Points(coms[3], races[0]), c.race1) << c.method << " " << c.value;
        EXPECT_EQ(Points(coms[3], races[1]), c.race2) << c.method << " " << c.value;
        EXPECT_EQ(Points(coms[2], races[1]), c.race2) << c.method << " " << c.value;
        EXPECT_EQ(Points(coms[4], races[0]), c.fixedPenalty) << c.penalty;
    }
}

TEST(ParseRaceList, ReadsRangesAndReportsUnknownRaces)
{
    km::wiring::ResetAll();
    for (int r = 1; r <= 6; ++r) {
        se::RACQ.clearRecord();
        se::RACQ.rec.HANDLE = r;
        se::RACQ.rec.RANK = r;
        se::RACQ.add(se::RacByHandle);
    }
    km::services::MessageCatcher caught;
    std::vector<std::int32_t> ranks;
    EXPECT_TRUE(ParseRaceList("1, 3,5-6", ranks));
    EXPECT_EQ(ranks, (std::vector<std::int32_t>{1, 3, 5, 6}));
    EXPECT_TRUE(ParseRaceList("*", ranks));
    EXPECT_EQ(ranks.size(), 6u);
    EXPECT_FALSE(ParseRaceList("2,x", ranks));
    EXPECT_EQ(ranks, (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(ParseRaceList("1,9", ranks));
    ASSERT_EQ(caught.texts().size(), 2u);
    EXPECT_EQ(caught.texts()[1], "Error parsing races - race 9 does not exist");
    km::wiring::ResetAll();
}

} // namespace
} // namespace km::scoring::test
