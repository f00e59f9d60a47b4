/*
 * Checks how a typed list such as "1-3,5" becomes race numbers with their handles. The first tests
 * drive ParseRaceList, which gets its races through OpenSeriesRaceList and tells problems in a
 * message window answered by a Script. The later ones call ReadRaceList with races, number reader
 * and report function passed in, and compare the Windows and Scoring rules on the same text. Both
 * supply the races in falling rank, so rising results show that the input order does not matter.
 */
#include "keelmark/services/util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::ParseRaceList;
using km::services::RaceRank;
using km::services::UQ;
using platform::ui::Script;

// ---- ParseRaceList

class RaceLists : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseRaces(8);
    }
    // Races ranked 1..count with handles 100 + rank, listed in handle order as the table keeps them.
    void UseRaces(int count)
    {
        races_.reset();
        // count is captured by value because the lambda runs after UseRaces has returned, when the
        // list is asked for.
        races_.emplace(km::services::OpenSeriesRaceList, [count] {
            std::vector<RaceRank> races;
            for (int rank = count; rank >= 1; --rank) {
                races.push_back(RaceRank{rank, 100 + rank});
            }
            return races;
        });
    }
    static std::string Numbers(const UQ& list)
    {
        std::string text;
        for (const auto& row : list.rows) {
            // STR is padded with zeros, which stol drops: "0000000007" with handle 107 gives
            // "7:107".
            text += (text.empty() ? "" : ",") + std::to_string(std::stol(row.STR)) + ":" + std::to_string(row.INT);
        }
        return text;
    }
    std::optional<km::services::ConnectedForTest<std::vector<RaceRank>()>> races_;
};

struct RaceListCase {
    const char* races;
    const char* expected; // number:handle pairs
};

// RaceLists is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RaceListCases : public RaceLists, public testing::WithParamInterface<RaceListCase> {};

TEST_P(RaceListCases, GivesTheRacesInNumericOrder)
{
    UQ list;
    EXPECT_EQ(ParseRaceList(GetParam().races, list), 1);
    EXPECT_EQ(Numbers(list), GetParam().expected);
}

// A falling range is turned round and repeated races stay repeated. "-2" reads as a range from 0,
// and 0 is accepted with handle 0. Blank input succeeds with no rows.
INSTANTIATE_TEST_SUITE_P(
    RaceLists, RaceListCases,
    testing::Values(RaceListCase{"1-3,5-7", "1:101,2:102,3:103,5:105,6:106,7:107"},
                    RaceListCase{"8-5", "5:105,6:106,7:107,8:108"}, RaceListCase{"3,1,3", "1:101,3:103,3:103"},
                    RaceListCase{"*", "1:101,2:102,3:103,4:104,5:105,6:106,7:107,8:108"}, RaceListCase{"", ""},
                    RaceListCase{"   ", ""}, RaceListCase{"0", "0:0"}, RaceListCase{" 2 , 4", "2:102,4:104"},
                    RaceListCase{"1-2,2-3", "1:101,2:102,2:102,3:103"}, RaceListCase{"-2", "0:0,1:101,2:102"}));

TEST_F(RaceLists, EntriesHoldTenDigitNumbers)
{
    UQ list;
    ASSERT_EQ(ParseRaceList("7", list), 1);
    ASSERT_EQ(list.records(), 1U);
    // At a fixed width text order equals numeric order; unpadded, "10" would sort before "7".
    EXPECT_EQ(list.rows[0].STR, "0000000007");
}

TEST_F(RaceLists, StarWithFourRaces)
{
    UseRaces(4);
    UQ list;
    EXPECT_EQ(ParseRaceList("*", list), 1);
    EXPECT_EQ(Numbers(list), "1:101,2:102,3:103,4:104");
}

TEST_F(RaceLists, NonNumericRaceIsReported)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - non numeric race encountered.");
    UQ list;
    EXPECT_EQ(ParseRaceList("2,x", list), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(RaceLists, MissingRaceIsReportedByNumber)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - race 9 does not exist");
    UQ list;
    EXPECT_EQ(ParseRaceList("9", list), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(RaceLists, UnboundedRangeStopsOnePastTheLastRace)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - race 9 does not exist");
    UQ list;
    EXPECT_EQ(ParseRaceList("1-2000000000", list), 0);
    EXPECT_EQ(list.records(), 9U); // 1..8 and the 9 that does not exist, not two thousand million
    km::test::AnswerMyMessage(s, "race 1000000 does not exist");
    // The range is turned round and stops at 1000000, its first missing race. One record instead
    // of ten shows that the nine from the call before were cleared.
    EXPECT_EQ(ParseRaceList("2000000000-1000000", list), 0);
    EXPECT_EQ(list.records(), 1U);
}

// ---- The two rules side by side

// Races ranked 1..6 with handles 10 * rank; a number text taken whole as its leading digits.
struct RuleCase {
    const char* races;
    const char* windows; // ranks picked, or "!" and the problem told
    const char* scoring;
};

// GoogleTest finds this by argument lookup and names a failing case by its list text instead of
// dumping the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << '"' << c.races << '"';
}

std::string Picked(const RuleCase& c, km::services::RaceListRule rule)
{
    std::vector<RaceRank> races;
    for (int rank = 6; rank >= 1; --rank) {
        races.push_back(RaceRank{rank, 10 * rank});
    }
    std::string told;
    km::services::RaceListOptions options;
    options.rule = rule;
    // The copy gives atoi the terminating null that a string_view need not have. "2.0" reads as 2
    // and "+4" as 4.
    options.wholeNumber = [](std::string_view text) {
        return static_cast<std::int32_t>(std::atoi(std::string(text).c_str()));
    };
    options.report = [&told](const std::string& text) { told = text; };
    std::vector<RaceRank> picked;
    const bool ok = km::services::ReadRaceList(c.races, races, options, picked);
    std::string text = ok ? "" : "! " + told + ":";
    for (const RaceRank& race : picked) {
        // A rank without a race, such as the 7 that ends "4-2000000000" under the Windows rule,
        // must carry handle 0.
        EXPECT_EQ(race.HANDLE, race.RANK == 0 || race.RANK > 6 ? 0 : 10 * race.RANK);
        text += " " + std::to_string(race.RANK);
    }
    return text;
}

class RaceListRules : public testing::TestWithParam<RuleCase> {};

TEST_P(RaceListRules, EachRuleReadsTheListItsOwnWay)
{
    EXPECT_EQ(Picked(GetParam(), km::services::RaceListRule::Windows), GetParam().windows);
    EXPECT_EQ(Picked(GetParam(), km::services::RaceListRule::Scoring), GetParam().scoring);
}

constexpr const char* kNoNumber = "! Error parsing races - non numeric race encountered.:";

// Ranks after the colon were picked before the problem stopped the reading. In "2,9,x" Windows
// refuses the x before picking anything, while Scoring goes entry by entry, keeps 2 and stops at
// 9. Scoring also drops repeats, gives nothing for a falling range and leaves out the missing race
// that Windows keeps.
INSTANTIATE_TEST_SUITE_P(
    RaceLists, RaceListRules,
    testing::Values(RuleCase{"1, 3,5-6", " 1 3 5 6", " 1 3 5 6"}, RuleCase{" * ", " 1 2 3 4 5 6", " 1 2 3 4 5 6"},
                    RuleCase{"3,1,3", " 1 3 3", " 1 3"}, RuleCase{"5-3", " 3 4 5", ""},
                    RuleCase{"1 2", kNoNumber, "! Error parsing races - race 12 does not exist:"},
                    RuleCase{"1,,2", kNoNumber, " 1 2"},
                    RuleCase{"0", " 0", "! Error parsing races - race 0 does not exist:"},
                    RuleCase{"2.0,+4", kNoNumber, " 2 4"}, RuleCase{"1-2-3", kNoNumber, " 1 2"},
                    RuleCase{"-2", " 0 1 2", kNoNumber},
                    RuleCase{"2,9,x", kNoNumber, "! Error parsing races - race 9 does not exist: 2"},
                    RuleCase{"2,x,9", kNoNumber, "! Error parsing races - non numeric race encountered.: 2"},
                    RuleCase{"4-2000000000", "! Error parsing races - race 7 does not exist: 4 5 6 7",
                             "! Error parsing races - race 7 does not exist: 4 5 6"}));

} // namespace
