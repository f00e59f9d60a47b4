// A series text that the main program had to cut is told from a whole one, wherever the cut fell.
#include "kmhelper/whole_replies.h"

#include <gtest/gtest.h>

#include <string>

namespace kmhelper {
namespace {

std::string Line(const std::string& key, const std::string& value, const std::string& com, const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

// The smallest competitor that counts as complete. The comphigh record must stay last: its absence
// is what shows that a text was cut inside a competitor.
std::string Competitor(const std::string& com)
{
    return Line("compsailno", "S" + com, com, "") + Line("comprating", "1.000", com, "") +
           Line("comphigh", "0", com, "");
}

// One complete result, closed by its rrset record; without that record the result counts as cut.
std::string Result(const std::string& com, const std::string& race)
{
    return Line("rrestyp", "2", com, race) + Line("rele", "1:00:00", com, race) + Line("rrset", "0", com, race);
}

TEST(WholeReplies, ACompetitorTextCutAnywhereIsToldFromAWholeOne)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    const std::string whole = Competitor("11") + Competitor("12") + Competitor("13");
    struct Case {
        const char* what;
        std::string reply;
        bool whole;
    };
    // Two signs are needed. A cut inside 13 loses its comphigh record, but a cut after 12 leaves
    // complete records only, and is seen because queued handle 13 never came. The unqueued 99 must
    // not count against the text.
    const Case cases[] = {
        {"whole", whole, true},
        {"a competitor that was not queued stands between",
         Competitor("11") + Competitor("99") + Competitor("12") + Competitor("13"), true},
        {"cut inside the last competitor", whole.substr(0, whole.rfind("\"comphigh\"")), false},
        {"cut after a whole competitor", Competitor("11") + Competitor("12"), false},
        {"cut after the first record", Line("compsailno", "S11", "11", ""), false},
        {"nothing came", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompetitorsWhole(t, c.reply), c.whole) << c.what;
    }
    // Nothing queued: a text is whole when its last competitor is.
    ReadQueuedHandles(t, "0\r");
    // With no handles queued there is nobody to wait for, so the empty text that failed above is
    // whole here.
    EXPECT_TRUE(CompetitorsWhole(t, ""));
    EXPECT_TRUE(CompetitorsWhole(t, Competitor("11")));
    EXPECT_FALSE(CompetitorsWhole(t, Line("compsailno", "S11", "11", "")));
}

TEST(WholeReplies, ARaceTextWithARaceLackingItsRankOrSailedFlagIsCut)
{
    // Further records after the rank and the sailed flag do not matter. A flag of 0 will do for
    // race 102, since the record has to be there, whatever it says.
    const std::string race1 = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                              Line("racename", "Race 1", "", "101") + Line("racestart", "1|10:00", "", "101");
    EXPECT_TRUE(RacesWhole(race1 + Line("racerank", "2", "", "102") + Line("racesailed", "0", "", "102")));
    EXPECT_TRUE(RacesWhole(""));
    EXPECT_FALSE(RacesWhole(race1 + Line("racerank", "2", "", "102")));
}

TEST(WholeReplies, AResultTextCutAnywhereIsToldFromAWholeOne)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    std::string error;
    // The rows must exist before results are judged: a whole text has a finished result for each
    // of them.
    ASSERT_TRUE(ReadCompetitors(t, Competitor("11") + Competitor("12") + Competitor("13"), "None", error));
    // Both races are known, so the results of 101 are well formed and still wrong when rank 2,
    // race 102, is asked for.
    ReadRaces(t, Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                     Line("racerank", "2", "", "102") + Line("racesailed", "1", "", "102"));
    const std::string whole = Result("11", "102") + Result("12", "102") + Result("13", "102");
    struct Case {
        const char* what;
        std::string reply;
        bool whole;
    };
    // As with competitors, a cut between two results leaves no broken one behind; only the row for
    // 13 going without a result gives it away. Competitor 77 has no row, so its result is passed
    // over.
    const Case cases[] = {
        {"whole", whole, true},
        {"another fleet's result stands between",
         Result("11", "102") + Result("77", "102") + Result("12", "102") + Result("13", "102"), true},
        {"cut inside the last result", whole.substr(0, whole.rfind("\"rrset\"")), false},
        {"cut after a whole result", Result("11", "102") + Result("12", "102"), false},
        {"the results of another race", Result("11", "101") + Result("12", "101") + Result("13", "101"), false},
        {"nothing came", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultsWhole(t, c.reply, 2), c.whole) << c.what;
    }
}

} // namespace
} // namespace kmhelper
