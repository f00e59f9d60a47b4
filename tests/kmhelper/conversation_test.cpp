// The conversation against a main program played by the test on a thread of its own (the
// conversation waits in the test's thread): one that never answers, and one that stops answering
// at the first rating.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helperlink/helper_link.h"
#include "helperlink/series_lines.h"
#include "tests/kmhelper/conversation_run.h"
#include "tests/kmhelper/fleet_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using km::test::FakeMainProgram;
using platform::link::HelperStartStep;
using platform::link::Msg;
using test::Answers;
using test::ConversationRun;
using test::FleetBoat;
using test::FleetSeries;
using test::Series;
using test::SeriesLine;
using test::Shown;

TEST(Conversation, AMainProgramThatNeverAnswersEndsInTheTimeOutMessage)
{
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(200));
    ConversationRun run({});
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(run.shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 3"}));
}

TEST(Conversation, AnAcknowledgementThatNeverComesEndsInTheTimeOutMessage)
{
    // Long enough for the main program's answers before the acknowledgement on a busy machine.
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(1500));
    std::string competitors;
    std::string results;
    for (const auto& [com, minutes] : {std::pair{"11", "1:00:00"}, {"12", "1:01:00"}, {"13", "1:03:00"}}) {
        competitors += SeriesLine("comprating", "1.000", com, "") + SeriesLine("comphigh", "0", com, "");
        results += SeriesLine("rrestyp", "2", com, "101") + SeriesLine("rele", minutes, com, "101") +
                   SeriesLine("rrset", "0", com, "101");
    }
    ConversationRun run({{Msg::SeriesOptions, SeriesLine("serevent", "Club", "", "")},
                         {Msg::QueuedCompetitors, "11\r12\r13\r0\r"},
                         {Msg::Competitors, competitors},
                         {Msg::Races, test::kRaceOneSailed},
                         {Msg::Results, results}});
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(run.shown.messages,
              (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 27"}));
    // The conversation went as far as the first rating and sent nothing after it.
    EXPECT_EQ(run.main.numbers(7), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                     Msg::Competitors, Msg::Races, Msg::Results, Msg::EntryRecord}));
}

TEST(Conversation, EachFleetIsRatedInItsOwnPassAndTheSeriesRescoredOnce)
{
    const FleetSeries s =
        Series({{"11", "Red"}, {"12", "Red"}, {"13", "Red"}, {"21", "Blue"}, {"22", "Blue"}, {"23", "Blue"}});
    ConversationRun run(Answers(s));
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_TRUE(run.shown.messages.empty());
    // Per fleet: its competitors, the races, race 1's results, three ratings for race 2 and three new
    // ratings (race 1 is the last sailed).
    std::vector<Msg> pass{Msg::Competitors, Msg::Races,       Msg::Results,     Msg::EntryRecord, Msg::EntryRecord,
                          Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord};
    std::vector<Msg> expected{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back(Msg::Rescore);
    EXPECT_EQ(run.main.numbers(expected.size()), expected);
    EXPECT_EQ(run.conversation.tables().rows.size(), 3U);
    EXPECT_EQ(run.conversation.tables().rows[0].handle, 21); // the last pass was Blue
}

// What a run of the own calculation wrote into the series and showed, the main program giving `s`.
struct OwnRun {
    std::multimap<std::string, std::string> written;
    std::vector<std::string> fleetsShown;
    long passes = 0; // the competitor data asked for
};
OwnRun RateOwn(const FleetSeries& s)
{
    ConversationRun run(Answers(s));
    EXPECT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    const std::vector<Msg> numbers = run.main.numbers();
    EXPECT_EQ(numbers.back(), Msg::Rescore);
    return {test::WrittenValues(run.main.texts(Msg::EntryRecord)), run.shown.fleets,
            std::count(numbers.begin(), numbers.end(), Msg::Competitors)};
}

// Boats without a fleet, in a series whose boats have fleets, are a fleet of their own wherever the
// first of them stands in entry order: each fleet, theirs too, has one pass that reads and rates
// only its boats, and every boat gets the ratings it gets with its fleet worked alone. The window
// shows their fleet as they have it, blank; "None" stays for a series without a fleet field.
TEST(Conversation, BoatsWithoutAFleetAreAFleetOfTheirOwnWhereverTheyStand)
{
    const test::ThreeFleets fleets;
    std::multimap<std::string, std::string> alone;
    for (const auto* fleet : {&fleets.a, &fleets.none, &fleets.b}) {
        const OwnRun run = RateOwn(Series(*fleet));
        EXPECT_EQ(run.fleetsShown,
                  std::vector<std::string>{fleet->front().fleet.empty() ? "None" : fleet->front().fleet});
        EXPECT_EQ(run.passes, 1);
        alone.insert(run.written.begin(), run.written.end());
    }
    ASSERT_EQ(alone.size(), 18U); // each boat's rating for race 2 and its new rating

    for (const test::FleetOrder& order : test::kBlankFleetOrders) {
        SCOPED_TRACE(order.what);
        const OwnRun run = RateOwn(fleets.inEntryOrder(order));
        EXPECT_EQ(run.written, alone);
        EXPECT_EQ(run.fleetsShown, order.fleets);
        EXPECT_EQ(run.passes, 3);
    }
}

// A fleet may be named "None", as a list without a fleet field is shown: in a series with fleets it
// is worked as a fleet like any other, reading and rating only its boats, and the walk goes on.
TEST(Conversation, AFleetNamedNoneIsAFleetLikeAnyOther)
{
    const std::vector<test::FleetBoat> none{{"11", "None", "1.000", "1:00:00"}, {"13", "None", "1.050", "0:58:30"}};
    const std::vector<test::FleetBoat> a{{"12", "A", "0.950", "1:05:00"}, {"14", "A", "1.020", "1:02:00"}};
    std::multimap<std::string, std::string> alone;
    for (const auto* fleet : {&none, &a}) {
        const OwnRun run = RateOwn(Series(*fleet));
        alone.insert(run.written.begin(), run.written.end());
    }
    ASSERT_EQ(alone.size(), 8U);
    const OwnRun run = RateOwn(Series({none[0], a[0], none[1], a[1]}, {"11", "13", "12", "14"}));
    EXPECT_EQ(run.written, alone);
    EXPECT_EQ(run.fleetsShown, (std::vector<std::string>{"None", "A"}));
    EXPECT_EQ(run.passes, 2);
}

TEST(Conversation, WithoutARaceAfterTheLastSailedOneItWarnsAndAsksForNoRescore)
{
    const FleetSeries s = Series({{"11", ""}, {"12", ""}, {"13", ""}});
    const std::string races = SeriesLine("racerank", "1", "", "101") + SeriesLine("racesailed", "1", "", "101");
    ConversationRun run(Answers(s, races));
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, (std::vector<std::string>{"Keelmark Warning: Only 1 races in Series unable to set "
                                                            "Ratings for 2\r\nPlease add a blank race"}));
    // No per-race rating without a race to hold it; the new ratings still go.
    EXPECT_EQ(run.main.numbers(10),
              (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors, Msg::Races,
                                Msg::Results, Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord}));
}

// A series text that the main program had to cut would rate a smaller fleet than the one sailed:
// the run ends with the main program's own words for it, before anything is written.
TEST(Conversation, ACutSeriesTextEndsTheRunWithTheMessageAndWritesNothing)
{
    const FleetSeries s = Series({{"11", ""}, {"12", ""}, {"13", ""}});
    const std::string& races = test::kRaceOneSailed;
    struct Case {
        const char* what;
        Msg number;
        std::string cut;
        std::vector<Msg> asked;
    };
    const Case cases[] = {
        {"competitors cut after a whole one",
         Msg::Competitors,
         s.competitors.substr(0, s.competitors.rfind("\"comprating\"")),
         {Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors}},
        {"competitors cut inside the last",
         Msg::Competitors,
         s.competitors.substr(0, s.competitors.rfind("\"comphigh\"")),
         {Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors}},
        {"races cut",
         Msg::Races,
         races.substr(0, races.rfind("\"racesailed\"")),
         {Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors, Msg::Races}},
        {"results cut inside the last",
         Msg::Results,
         s.results.substr(0, s.results.rfind("\"rrset\"")),
         {Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors, Msg::Races, Msg::Results}},
        {"results cut after a whole one",
         Msg::Results,
         s.results.substr(0, s.results.rfind("\"rrestyp\"")),
         {Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors, Msg::Races, Msg::Results}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto answers = Answers(s, races);
        answers[c.number] = c.cut;
        ConversationRun run(answers);
        ASSERT_TRUE(run.linked);
        EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
        EXPECT_EQ(run.shown.messages,
                  (std::vector<std::string>{"KMHelper Error: Buffer overflow at Addline - SaveToFile"}));
        // Nothing after the cut text: the closing stands right behind it.
        run.link.send(Msg::Closing, "");
        std::vector<Msg> expected = c.asked;
        expected.push_back(Msg::Closing);
        EXPECT_EQ(run.main.numbers(expected.size()), expected);
    }
}

// A fleet far larger than a series text of the main program once held is read and rated whole:
// every boat gets its rating for the next race and its new rating.
TEST(Conversation, AFleetOfTwoThousandBoatsIsRatedWhole)
{
    std::vector<FleetBoat> boats;
    for (int k = 1; k <= 2000; ++k) {
        boats.push_back({std::to_string(1000 + k), ""});
    }
    const FleetSeries s = Series(boats);
    ConversationRun run(Answers(s));
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_TRUE(run.shown.messages.empty());
    EXPECT_EQ(run.conversation.tables().rows.size(), 2000U);
    std::set<std::string> rated;
    std::set<std::string> renewed;
    for (const std::string& line : run.main.texts(Msg::EntryRecord)) {
        const std::string key = helperlink::FieldAt(line, 1);
        EXPECT_TRUE(key == "rrat" || key == "compnewrating") << line;
        (key == "rrat" ? rated : renewed).insert(helperlink::FieldAt(line, 3));
    }
    EXPECT_EQ(rated.size(), 2000U);
    EXPECT_EQ(renewed.size(), 2000U);
    EXPECT_EQ(run.main.numbers().back(), Msg::Rescore); // and the series is rescored
}

TEST(Conversation, AMainProgramThatClosesOrGoesEndsItWithoutWaitingOrAMessage)
{
    // Long enough that no busy machine runs it out before the closing comes.
    const platform::process::WaitLengthForTest longWait(helperlink::ReplyWait(), std::chrono::milliseconds(60000));
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "closing");
        km::test::ShortTempDir dir;
        helperlink::HelperLink link;
        Shown shown;
        Conversation::Outcome outcome = Conversation::Outcome::Finished;
        {
            FakeMainProgram main(dir.file("main.sock"), {{Msg::SeriesOptions, SeriesLine("serevent", "Club", "", "")}},
                                 {.closingOn = gone ? Msg{} : Msg::QueuedCompetitors});
            ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
            Conversation conversation(link, shown.display(), HandicapParameters{});
            if (gone) {
                ASSERT_EQ(main.numbers(1).size(), 1U);
                std::string reply;
                link.request(Msg::SeriesOptions, "", reply); // answered while the main program is there
            } else {
                outcome = conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1");
            }
        }
        if (gone) {
            Conversation conversation(link, shown.display(), HandicapParameters{});
            outcome = conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1");
        }
        EXPECT_EQ(outcome, Conversation::Outcome::Closing);
        // The closing message, or the end of the connection, ended the wait: a wait that ran its
        // time out would have shown "Timeout waiting for msg N".
        EXPECT_TRUE(shown.messages.empty());
    }
}

} // namespace
} // namespace kmhelper
