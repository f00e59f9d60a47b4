// The conversation against a main program played by the test on a thread of its own (the
// conversation waits in the test's thread): one that never answers, and one that stops answering
// at the first rating.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "helperlink/helper_link.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using km::test::FakeMainProgram;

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
    const helperlink::ReplyWaitForTest shortWait(200);
    km::test::TempDir dir;
    FakeMainProgram main(dir.file("main.sock"), {});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 3"}));
}

TEST(Conversation, AnAcknowledgementThatNeverComesEndsInTheTimeOutMessage)
{
    // Long enough for the main program's answers before the acknowledgement on a busy machine.
    const helperlink::ReplyWaitForTest shortWait(1500);
    km::test::TempDir dir;
    std::string competitors;
    std::string results;
    for (const auto& [com, minutes] : {std::pair{"11", "1:00:00"}, {"12", "1:01:00"}, {"13", "1:03:00"}}) {
        competitors += Line("comprating", "1.000", com, "");
        results +=
            Line("rrestyp", "2", com, "101") + Line("rele", minutes, com, "101") + Line("rrset", "0", com, "101");
    }
    const std::string races =
        Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") + Line("racerank", "2", "", "102");
    FakeMainProgram main(
        dir.file("main.sock"),
        {{3, Line("serevent", "Club", "", "")}, {22, "11\r12\r13\r0\r"}, {7, competitors}, {8, races}, {9, results}});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Failed);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 27"}));
    // The conversation went as far as the first rating and sent nothing after it.
    EXPECT_EQ(main.numbers(7), (std::vector<std::int32_t>{1, 3, 22, 7, 8, 9, 27}));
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
        s.results += Line("rrestyp", "2", com, "101") + Line("rele", times[k++ % 3], com, "101") +
                     Line("rrset", "0", com, "101");
    }
    s.handles += "0\r";
    return s;
}

std::map<std::int32_t, std::string> Answers(const FleetSeries& s, const std::string& races)
{
    return {{3, Line("serevent", "Club", "", "")},
            {22, s.handles},
            {7, s.competitors},
            {8, races},
            {9, s.results},
            {27, ""},
            {21, ""}};
}

TEST(Conversation, EachFleetIsRatedInItsOwnPassAndTheSeriesRescoredOnce)
{
    km::test::TempDir dir;
    const FleetSeries s =
        Series({{"11", "Red"}, {"12", "Red"}, {"13", "Red"}, {"21", "Blue"}, {"22", "Blue"}, {"23", "Blue"}});
    const std::string races =
        Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") + Line("racerank", "2", "", "102");
    FakeMainProgram main(dir.file("main.sock"), Answers(s, races));
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    Conversation conversation(link, shown.display(), HandicapParameters{});
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Finished);
    EXPECT_TRUE(shown.messages.empty());
    // Per fleet: its competitors, the races, race 1's results, three ratings for race 2 and three new
    // ratings (race 1 is the last sailed).
    std::vector<std::int32_t> pass{7, 8, 9, 27, 27, 27, 27, 27, 27};
    std::vector<std::int32_t> expected{1, 3, 22};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back(21);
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
    EXPECT_EQ(conversation.start(20, "NHC1"), Conversation::Outcome::Stopped);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Keelmark Warning: Only 1 races in Series unable to set "
                                                        "Ratings for 2\r\nPlease add a blank race"}));
    // No per-race rating without a race to hold it; the new ratings still go.
    EXPECT_EQ(main.numbers(10), (std::vector<std::int32_t>{1, 3, 22, 7, 8, 9, 27, 27, 27}));
}

TEST(Conversation, AMainProgramThatClosesOrGoesEndsItWithoutWaitingOrAMessage)
{
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "closing");
        km::test::TempDir dir;
        helperlink::HelperLink link;
        Shown shown;
        Conversation::Outcome outcome = Conversation::Outcome::Finished;
        QElapsedTimer clock;
        {
            FakeMainProgram main(dir.file("main.sock"), {{3, Line("serevent", "Club", "", "")}},
                                 {.closingOn = gone ? 0 : 22});
            ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
            Conversation conversation(link, shown.display(), HandicapParameters{});
            if (gone) {
                ASSERT_EQ(main.numbers(1).size(), 1U);
                link.request(3, ""); // answered while the main program is there
            } else {
                clock.start();
                outcome = conversation.start(20, "NHC1");
            }
        }
        if (gone) {
            Conversation conversation(link, shown.display(), HandicapParameters{});
            clock.start();
            outcome = conversation.start(20, "NHC1");
        }
        EXPECT_EQ(outcome, Conversation::Outcome::Closing);
        EXPECT_TRUE(shown.messages.empty());
        EXPECT_LT(clock.elapsed(), 4000);
    }
}

} // namespace
} // namespace kmhelper
