// The conversation against a main program played by the test on a thread of its own (the
// conversation waits in the test's thread): one that never answers, and one that stops answering
// at the first rating.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helperlink/helper_link.h"
#include "helperlink/series_lines.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using km::test::FakeMainProgram;
using platform::link::HelperStartStep;
using platform::link::Msg;

struct Shown {
    std::vector<std::string> messages;
    HelperDisplay display()
    {
        HelperDisplay d;
        d.message = [this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        };
        d.title = [](const std::string&) {};
        d.race = [](int) {};
        d.fleet = [](const std::string&) {};
        d.trace = [](const std::string&) {};
        return d;
    }
};

std::string Line(const std::string& key, const std::string& value, const std::string& com, const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

TEST(Conversation, AMainProgramThatNeverAnswersEndsInTheTimeOutMessage)
{
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(200));
    km::test::TempDir dir;
    FakeMainProgram main(dir.file("main.sock"), {});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 3"}));
}

TEST(Conversation, AnAcknowledgementThatNeverComesEndsInTheTimeOutMessage)
{
    // Long enough for the main program's answers before the acknowledgement on a busy machine.
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(1500));
    km::test::TempDir dir;
    std::string competitors;
    std::string results;
    for (const auto& [com, minutes] : {std::pair{"11", "1:00:00"}, {"12", "1:01:00"}, {"13", "1:03:00"}}) {
        competitors += Line("comprating", "1.000", com, "") + Line("comphigh", "0", com, "");
        results +=
            Line("rrestyp", "2", com, "101") + Line("rele", minutes, com, "101") + Line("rrset", "0", com, "101");
    }
    const std::string races = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                              Line("racerank", "2", "", "102") + Line("racesailed", "0", "", "102");
    FakeMainProgram main(dir.file("main.sock"), {{Msg::SeriesOptions, Line("serevent", "Club", "", "")},
                                                 {Msg::QueuedCompetitors, "11\r12\r13\r0\r"},
                                                 {Msg::Competitors, competitors},
                                                 {Msg::Races, races},
                                                 {Msg::Results, results}});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 27"}));
    // The conversation went as far as the first rating and sent nothing after it.
    EXPECT_EQ(main.numbers(7), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                 Msg::Competitors, Msg::Races, Msg::Results, Msg::EntryRecord}));
}

// Three finishers of race 1 in each fleet given, rated 1.000.
struct FleetSeries {
    std::string handles;
    std::string competitors;
    std::string results;
};
FleetSeries Series(const std::vector<std::pair<std::string, std::string>>& boats)
{
    FleetSeries s;
    const char* times[] = {"1:00:00", "1:01:00", "1:03:00"};
    std::size_t k = 0;
    for (const auto& [com, fleet] : boats) {
        s.handles += com + "\r";
        s.competitors += Line("comprating", "1.000", com, "");
        if (!fleet.empty()) {
            s.competitors += Line("compfleet", fleet, com, "");
        }
        s.competitors += Line("comphigh", "0", com, "");
        s.results += Line("rrestyp", "2", com, "101") + Line("rele", times[k++ % 3], com, "101") +
                     Line("rrset", "0", com, "101");
    }
    s.handles += "0\r";
    return s;
}

std::map<Msg, std::string> Answers(const FleetSeries& s, const std::string& races)
{
    return {{Msg::SeriesOptions, Line("serevent", "Club", "", "")},
            {Msg::QueuedCompetitors, s.handles},
            {Msg::Competitors, s.competitors},
            {Msg::Races, races},
            {Msg::Results, s.results},
            {Msg::EntryRecord, ""},
            {Msg::Rescore, ""}};
}

TEST(Conversation, EachFleetIsRatedInItsOwnPassAndTheSeriesRescoredOnce)
{
    km::test::TempDir dir;
    const FleetSeries s =
        Series({{"11", "Red"}, {"12", "Red"}, {"13", "Red"}, {"21", "Blue"}, {"22", "Blue"}, {"23", "Blue"}});
    const std::string races = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                              Line("racerank", "2", "", "102") + Line("racesailed", "0", "", "102");
    FakeMainProgram main(dir.file("main.sock"), Answers(s, races));
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_TRUE(shown.messages.empty());
    // Per fleet: its competitors, the races, race 1's results, three ratings for race 2 and three new
    // ratings (race 1 is the last sailed).
    std::vector<Msg> pass{Msg::Competitors, Msg::Races,       Msg::Results,     Msg::EntryRecord, Msg::EntryRecord,
                          Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord};
    std::vector<Msg> expected{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back(Msg::Rescore);
    EXPECT_EQ(main.numbers(expected.size()), expected);
    EXPECT_EQ(conversation.tables().rows.size(), 3U);
    EXPECT_EQ(conversation.tables().rows[0].handle, 21); // the last pass was Blue
}

TEST(Conversation, WithoutARaceAfterTheLastSailedOneItWarnsAndAsksForNoRescore)
{
    km::test::TempDir dir;
    const FleetSeries s = Series({{"11", ""}, {"12", ""}, {"13", ""}});
    const std::string races = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101");
    FakeMainProgram main(dir.file("main.sock"), Answers(s, races));
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Stopped);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Keelmark Warning: Only 1 races in Series unable to set "
                                                        "Ratings for 2\r\nPlease add a blank race"}));
    // No per-race rating without a race to hold it; the new ratings still go.
    EXPECT_EQ(main.numbers(10),
              (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors, Msg::Races,
                                Msg::Results, Msg::EntryRecord, Msg::EntryRecord, Msg::EntryRecord}));
}

// A series text that the main program had to cut would rate a smaller fleet than the one sailed:
// the run ends with the main program's own words for it, before anything is written.
TEST(Conversation, ACutSeriesTextEndsTheRunWithTheMessageAndWritesNothing)
{
    const FleetSeries s = Series({{"11", ""}, {"12", ""}, {"13", ""}});
    const std::string races = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                              Line("racerank", "2", "", "102") + Line("racesailed", "0", "", "102");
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
        km::test::TempDir dir;
        auto answers = Answers(s, races);
        answers[c.number] = c.cut;
        FakeMainProgram main(dir.file("main.sock"), answers);
        helperlink::HelperLink link;
        ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
        Shown shown;
        Conversation conversation(link, shown.display(), HandicapParameters{});
        EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Failed);
        EXPECT_EQ(shown.messages,
                  (std::vector<std::string>{"KMHelper Error: Buffer overflow at Addline - SaveToFile"}));
        // Nothing after the cut text: the closing stands right behind it.
        link.send(Msg::Closing, "");
        std::vector<Msg> expected = c.asked;
        expected.push_back(Msg::Closing);
        EXPECT_EQ(main.numbers(expected.size()), expected);
    }
}

// A fleet far larger than a series text of the main program once held is read and rated whole:
// every boat gets its rating for the next race and its new rating.
TEST(Conversation, AFleetOfTwoThousandBoatsIsRatedWhole)
{
    km::test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> boats;
    for (int k = 1; k <= 2000; ++k) {
        boats.emplace_back(std::to_string(1000 + k), "");
    }
    const FleetSeries s = Series(boats);
    const std::string races = Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") +
                              Line("racerank", "2", "", "102") + Line("racesailed", "0", "", "102");
    FakeMainProgram main(dir.file("main.sock"), Answers(s, races));
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(HelperStartStep::ProgressiveHandicap, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(conversation.tables().rows.size(), 2000U);
    std::set<std::string> rated;
    std::set<std::string> renewed;
    for (const std::string& line : main.texts(Msg::EntryRecord)) {
        const std::string key = helperlink::FieldAt(line, 1);
        EXPECT_TRUE(key == "rrat" || key == "compnewrating") << line;
        (key == "rrat" ? rated : renewed).insert(helperlink::FieldAt(line, 3));
    }
    EXPECT_EQ(rated.size(), 2000U);
    EXPECT_EQ(renewed.size(), 2000U);
    EXPECT_EQ(main.numbers().back(), Msg::Rescore); // and the series is rescored
}

TEST(Conversation, AMainProgramThatClosesOrGoesEndsItWithoutWaitingOrAMessage)
{
    // Long enough that no busy machine runs it out before the closing comes.
    const platform::process::WaitLengthForTest longWait(helperlink::ReplyWait(), std::chrono::milliseconds(60000));
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "closing");
        km::test::TempDir dir;
        helperlink::HelperLink link;
        Shown shown;
        Conversation::Outcome outcome = Conversation::Outcome::Finished;
        {
            FakeMainProgram main(dir.file("main.sock"), {{Msg::SeriesOptions, Line("serevent", "Club", "", "")}},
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
