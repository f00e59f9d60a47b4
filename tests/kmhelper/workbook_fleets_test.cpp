// Workbook mode with fleets: each fleet is worked once, in a workbook of its own beside the series
// the run started for, whatever the order its boats were entered in. These runs share one Calc
// session.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/kmhelper/conversation_run.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/fleet_series.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using platform::link::HelperStartStep;
using platform::link::Msg;
using test::ConversationRun;

// The small workbook series with boats 11 and 13 in fleet A, 12 and 14 in fleet B, queued in entry
// order.
std::map<Msg, std::string> AlternatingFleetAnswers()
{
    auto answers = test::WorkbookSeriesAnswers();
    for (const auto& [com, fleet] : {std::pair{"11", "A"}, {"12", "B"}, {"13", "A"}, {"14", "B"}}) {
        std::string& competitors = answers[Msg::Competitors];
        // Before the competitor's closing record.
        const auto at = competitors.find(test::SeriesLine("comphigh", "0", com, ""));
        EXPECT_NE(at, std::string::npos) << com;
        competitors.insert(at, test::SeriesLine("compfleet", fleet, com, ""));
    }
    return answers;
}

// Fleets that alternate in entry order, as the main program queues them (each fleet's competitors
// together, while the competitors' own lines come in entry order): each fleet is worked once, in a
// workbook of its own, and the run ends after the second.
TEST(WorkbookFleets, FleetsThatAlternateInEntryOrderAreEachWorkedOnce)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    auto answers = AlternatingFleetAnswers();
    answers[Msg::QueuedCompetitors] = "11\r13\r12\r14\r0\r";
    ConversationRun run(answers, dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Stopped); // at fleet B's sheet
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    const std::vector<Msg> numbers = run.main.numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), Msg::Competitors), 2);
    // Each boat's rating for the next race and its new rating, fleet A's boats before fleet B's.
    std::vector<std::set<std::string>> ratedPerFleet(2);
    int lines = 0;
    for (const std::string& line : run.main.texts(Msg::EntryRecord)) {
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        ASSERT_GE(fields.size(), 3U) << line;
        ratedPerFleet[lines++ < 4 ? 0 : 1].insert(fields[0] + fields[2]);
    }
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(ratedPerFleet[0], (std::set<std::string>{"rrat 11", "compnewrating 11", "rrat 13", "compnewrating 13"}));
    EXPECT_EQ(ratedPerFleet[1], (std::set<std::string>{"rrat 12", "compnewrating 12", "rrat 14", "compnewrating 14"}));
}

// The recent list names the series being scored as the run starts; a series opened in another
// Keelmark while the user works fleet A's sheet comes first in it. Fleet B's workbook still goes
// beside the series being scored, never beside the other under its name.
TEST(WorkbookFleets, EveryFleetsWorkbookGoesBesideTheSeriesTheRunStartedFor)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    std::filesystem::create_directories(dir.file("other"));
    const auto answers = AlternatingFleetAnswers();
    ConversationRun run(answers, dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_TRUE(std::filesystem::exists(dir.file("club.xls"))); // fleet A's sheet
    std::ofstream(dir.file("keelmark.ini")) << "[Picklist]\nPick1=" << dir.file("other/regatta.blw") << "\n";
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Stopped); // at fleet B's sheet
    EXPECT_TRUE(std::filesystem::exists(dir.file("club.xls")));
    EXPECT_EQ(test::NamesBeginning(dir.file("other"), ""), std::vector<std::string>{});
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
}

// What a workbook run wrote into the series, the main program giving `s`: Update All at the sheet of
// each fleet. `passes`: the competitor data asked for.
std::multimap<std::string, std::string> RateInWorkbooks(const test::FleetSeries& s, long& passes)
{
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    ConversationRun run(test::Answers(s), dir.path());
    EXPECT_TRUE(run.linked);
    Conversation::Outcome outcome = run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3");
    for (int sheet = 0; sheet < 5 && outcome == Conversation::Outcome::Stopped; ++sheet) {
        outcome = run.conversation.updateAll();
    }
    EXPECT_EQ(outcome, Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    const std::vector<Msg> numbers = run.main.numbers();
    passes = std::count(numbers.begin(), numbers.end(), Msg::Competitors);
    return test::WrittenValues(run.main.texts(Msg::EntryRecord));
}

// Boats without a fleet, in a series whose boats have fleets, are worked in a workbook of their own
// wherever the first of them stands in entry order, and every boat gets the ratings its fleet's
// workbook gives it alone.
TEST(WorkbookFleets, BoatsWithoutAFleetAreWorkedInAWorkbookOfTheirOwnWhereverTheyStand)
{
    SKIP_WITHOUT_CALC();
    const test::ThreeFleets fleets;
    std::multimap<std::string, std::string> alone;
    for (const auto* fleet : {&fleets.a, &fleets.none, &fleets.b}) {
        long passes = 0;
        const auto written = RateInWorkbooks(test::Series(*fleet), passes);
        EXPECT_EQ(passes, 1);
        alone.insert(written.begin(), written.end());
    }
    ASSERT_EQ(alone.size(), 18U); // each boat's rating for race 2 and its new rating

    for (const test::FleetOrder& order : test::kBlankFleetOrders) {
        SCOPED_TRACE(order.what);
        long passes = 0;
        EXPECT_EQ(RateInWorkbooks(fleets.inEntryOrder(order), passes), alone);
        EXPECT_EQ(passes, 3);
    }
}

} // namespace
} // namespace kmhelper
