// The series as it comes from the main program and goes back: the competitors' reply read into
// persons and boats, and the record messages that carry a person's fields and the extra values.
// The conversation runs against a main program played by the test.
#include "fedlink/series_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fedlink/person_matching.h"
#include "helperlink/helper_link.h"
#include "helperlink/series_lines.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace fedlink {
namespace {

using km::test::Msg;

std::string Line(const std::string& key, const std::string& value, const std::string& com)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"\"\r";
}

// Four competitors: 11 a helm with a crew, 12 excluded, 13 with a skipper and a repeated long id,
// 14 with a crew id and no crew name, and a short id repeated.
std::string Competitors()
{
    return Line("compnat", "GBR", "11") + Line("compsailno", "101", "11") + Line("comphelmname", "Ann Smith", "11") +
           Line("comphelmsex", "f", "11") + Line("comphelmid", "GBRAS1", "11") +
           Line("compcrewname", "Bob Jones", "11") + Line("compcrewsex", "m", "11") + Line("compfleet", "Gold", "11") +
           Line("comptotal", "12.5", "11") + Line("compnett", "10", "11") + Line("comprank", "2", "11") +
           Line("compexclude", "1", "12") + Line("comphelmname", "Hidden Person", "12") +
           Line("compsailno", "202", "13") + Line("comphelmname", "Carl Old", "13") +
           Line("comphelmid", "GBRAS1", "13") + Line("compskippername", "Dora New", "13") +
           Line("compskippersex", "f", "13") + Line("compsailno", "303", "14") + Line("comphelmname", "Eve", "14") +
           Line("comphelmid", "AB1", "14") + Line("compcrewid", "AB1", "14") + "\r";
}

TEST(ReadCompetitors, PersonsAndBoatsComeAsTheMainProgramHoldsThem)
{
    cComp people;
    cBoat boats;
    ReadCompetitors(Competitors(), people, boats);
    ASSERT_EQ(boats.COUNT(), 3); // the excluded competitor is not among them
    ASSERT_EQ(people.COUNT(), 5);

    EXPECT_EQ(people.at(1).NAME, "Ann Smith");
    EXPECT_EQ(people.at(1).GENDERS, "F");
    EXPECT_EQ(people.at(2).NAME, "Bob Jones");
    EXPECT_EQ(people.at(2).CREW, 1);
    EXPECT_EQ(boats.at(1).HELM, 1);
    EXPECT_EQ(boats.at(1).CREW, 2);
    EXPECT_EQ(boats.at(1).TOTAL, "12.5");
    EXPECT_EQ(boats.at(1).RANK, 2);
    EXPECT_EQ(boats.at(1).FLEET, "Gold");

    // The skipper is the boat's person; a repeated long id is marked and kept as the person's id.
    EXPECT_EQ(people.at(3).NAME, "Dora New");
    EXPECT_EQ(people.at(3).GENDERS, "F");
    EXPECT_TRUE(people.at(3).SKIPPER);
    EXPECT_EQ(people.at(3).ISAFID, "GBRAS1");
    EXPECT_TRUE(people.at(3).DUPLICATE);
    EXPECT_EQ(people.at(3).KMID, 13);

    // A crew id without a crew name gives a crew row with a blank name; short ids are never marked.
    EXPECT_EQ(people.at(5).NAME, "");
    EXPECT_EQ(people.at(5).ISAFID, "AB1");
    EXPECT_FALSE(people.at(5).DUPLICATE);
    EXPECT_EQ(boats.at(3).CREW, 5);
}

TEST(PersonNotes, TheColourStateIsTheNumberAtTheStartAndTheUsersTextIsKeptAfterIt)
{
    const struct {
        const char* notes;
        std::int32_t colour;
        const char* text;
        const char* sentBack;
    } cases[] = {
        {"", 0, "", " 0"},
        {" 3", 3, "", " 3"},
        {" 2 Owes entry fee; phone 0123", 2, "Owes entry fee; phone 0123", " 2 Owes entry fee; phone 0123"},
        {"4", 4, "", " 4"},
        // Notes the user wrote before any colour was kept: all of it is the user's.
        {"Owes entry fee; phone 0123", 0, "Owes entry fee; phone 0123", " 0 Owes entry fee; phone 0123"},
        {"12 years old", 0, "12 years old", " 0 12 years old"},
        {"3rd reserve", 0, "3rd reserve", " 0 3rd reserve"},
        {"7 boats", 0, "7 boats", " 0 7 boats"},
    };
    for (const auto& c : cases) {
        const PersonNotes read = ReadPersonNotes(c.notes);
        EXPECT_EQ(read.colour, c.colour) << c.notes;
        EXPECT_EQ(read.text, c.text) << c.notes;
        const std::string sent = PersonNotesText(read.colour, read.text);
        EXPECT_EQ(sent, c.sentBack) << c.notes;
        // What went back reads back the same, run after run.
        const PersonNotes again = ReadPersonNotes(sent);
        EXPECT_EQ(again.colour, read.colour) << c.notes;
        EXPECT_EQ(again.text, read.text) << c.notes;
        EXPECT_EQ(PersonNotesText(again.colour, again.text), sent) << c.notes;
    }
}

TEST(ReadCompetitors, EachPersonsColourStateComesFromTheNotesOfTheHelmOrTheCrew)
{
    cComp people;
    cBoat boats;
    ReadCompetitors(Line("comphelmname", "Ann Smith", "11") + Line("comphelmnotes", " 3 Owes entry fee", "11") +
                        Line("compcrewname", "Bob Jones", "11") + Line("compcrewnotes", " 2", "11") +
                        Line("comphelmname", "Carl Old", "13") + Line("comphelmnotes", "Phone 0123", "13") + "\r",
                    people, boats);
    ASSERT_EQ(people.COUNT(), 3);
    EXPECT_EQ(people.at(1).COLOUR, kUserGreen);
    EXPECT_EQ(people.at(1).NOTES, "Owes entry fee");
    EXPECT_EQ(people.at(2).COLOUR, kUserAmber);
    EXPECT_EQ(people.at(2).NOTES, "");
    EXPECT_EQ(people.at(3).COLOUR, kAutoRed);
    EXPECT_EQ(people.at(3).NOTES, "Phone 0123");
}

TEST(ReadCompetitors, ASecondFetchGivesOneCopyOfEach)
{
    cComp people;
    cBoat boats;
    ReadCompetitors(Competitors(), people, boats);
    ReadCompetitors(Competitors(), people, boats);
    EXPECT_EQ(people.COUNT(), 5);
    EXPECT_EQ(boats.COUNT(), 3);
}

TEST(ReadExtraValues, KeepsEntriesOneToNineteen)
{
    ExtraValues extras;
    ReadExtraValues(Line("xtra", "E123", "1") + Line("xtra", "CODE", "3") + Line("xtra", "late", "20") +
                        Line("xtra", "none", "0"),
                    extras);
    EXPECT_EQ(extras[1], "E123");
    EXPECT_EQ(extras[3], "CODE");
    EXPECT_EQ(extras[20], "");
    EXPECT_EQ(extras[0], "");
}

TEST(PersonMessages, ValuesTravelWholeAndASkipperGoesToTheSkippersFields)
{
    cComp people;
    cBoat boats;
    ReadCompetitors(Competitors(), people, boats);
    people.at(1).NAME = "Smith, Ann \"Annie\"";
    const auto helm = PersonMessages(people, 1);
    ASSERT_EQ(helm.size(), 6u);
    EXPECT_EQ(helperlink::FieldAt(helm[2], 1), "comphelmname");
    EXPECT_EQ(helm[2].find(",Ann"), std::string::npos); // the comma does not end the value
    EXPECT_EQ(helperlink::FieldAt(helm[2], 3), "11");
    const auto skipper = PersonMessages(people, 3);
    EXPECT_EQ(helperlink::FieldAt(skipper[2], 1), "compskippername");
    EXPECT_EQ(helperlink::FieldAt(skipper[4], 1), "compskipperid");
    EXPECT_EQ(helperlink::FieldAt(skipper[4], 2), "GBRAS1"); // never "DUPLICATE"
    const auto crew = PersonMessages(people, 2);
    EXPECT_EQ(helperlink::FieldAt(crew[2], 1), "compcrewname");

    // The colour state goes into the notes of the helm (also for a skipper) or the crew, before the
    // user's own text.
    people.at(1).COLOUR = kUserGreen;
    people.at(1).NOTES = "Owes entry fee, phone 0123";
    people.at(2).COLOUR = kUserAmber;
    const auto notesOf = [&people](std::int32_t i) {
        const auto texts = PersonMessages(people, i);
        return helperlink::FieldAt(texts.back(), 1) + "=" + helperlink::FieldAt(texts.back(), 2) + "@" +
               helperlink::FieldAt(texts.back(), 3);
    };
    // (The link's fields arrive without their leading blanks.)
    EXPECT_EQ(notesOf(1), "comphelmnotes=3 Owes entry fee, phone 0123@11");
    EXPECT_EQ(notesOf(2), "compcrewnotes=2@11");
    EXPECT_EQ(notesOf(3), "comphelmnotes=0@13");
}

TEST(ExtraValueMessages, ClearThenEveryValueThatIsNotBlank)
{
    ExtraValues extras;
    extras[3] = "UP,LOAD";
    extras[20] = "last";
    const auto texts = ExtraValueMessages(extras);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "xtra,+++clear+++,1,19\r");
    EXPECT_EQ(helperlink::FieldAt(texts[1], 3), "3");
    EXPECT_EQ(helperlink::FieldAt(texts[2], 3), "20");
    EXPECT_EQ(texts[1].find("UP,"), std::string::npos);
}

struct Shown {
    std::vector<std::string> messages;
    std::vector<std::string> statuses;
    ExchangeDisplay display()
    {
        return {
            [this](const std::string& text, const std::string& caption) { messages.push_back(caption + ": " + text); },
            [this](const std::string& text) { statuses.push_back(text); }};
    }
};

TEST(SeriesExchange, TheSeriesComesAndAChangedPersonGoesBack)
{
    km::test::ShortTempDir dir;
    km::test::FakeMainProgram main(dir.file("main.sock"),
                                   {{Msg::ExtraRecords, Line("xtra", "E9", "1")},
                                    {Msg::Races, Line("racerank", "1", "")},
                                    {Msg::Competitors, Competitors()}},
                                   {.acknowledgeRecords = true});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    SeriesExchange exchange(link, shown.display());
    cComp people;
    cBoat boats;
    ExtraValues extras;
    ASSERT_TRUE(exchange.fetch(people, boats, extras));
    EXPECT_EQ(extras[1], "E9");
    ASSERT_EQ(people.COUNT(), 5);

    people.at(1).ISAFID = "GBRAS9";
    const auto typed = people.ADDCOMP(); // a row typed into the grid, not from the main program
    people.at(typed).NAME = "New Person";
    EXPECT_FALSE(exchange.send(kSendPersons | kSendExtras, people, extras));
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Fedlink save error: Competitor 6 did not come from "
                                                        "Keelmark\nUnable to save New Person to Keelmark"}));
    EXPECT_EQ(shown.statuses.back(), "All Competitors sent");
    const auto received = main.received(1 + 3 + 5 * 6 + 2);
    std::vector<std::string> helmIds;
    for (const auto& m : received) {
        if (m.number == Msg::EntryRecord && helperlink::FieldAt(m.text, 1) == "comphelmid") {
            helmIds.push_back(helperlink::FieldAt(m.text, 2) + "@" + helperlink::FieldAt(m.text, 3));
        }
    }
    EXPECT_EQ(helmIds, (std::vector<std::string>{"GBRAS9@11", "AB1@14"}));
    EXPECT_EQ(received.back().number, Msg::SeriesLevelRecord);
    EXPECT_EQ(helperlink::FieldAt(received.back().text, 2), "E9");
}

TEST(SeriesExchange, AMainProgramThatDoesNotAnswerEndsTheFetchWithTheTimeOutMessage)
{
    // Long enough for the answers before the unanswered message on a busy machine.
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(1500));
    km::test::ShortTempDir dir;
    km::test::FakeMainProgram main(dir.file("main.sock"), {{Msg::ExtraRecords, ""}, {Msg::Races, ""}},
                                   {.silentOn = Msg::Competitors});
    helperlink::HelperLink link;
    ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
    Shown shown;
    SeriesExchange exchange(link, shown.display());
    cComp people;
    cBoat boats;
    ExtraValues extras;
    EXPECT_FALSE(exchange.fetch(people, boats, extras));
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Communication with Keelmark: Timeout waiting for msg 7"}));
}

// A main program that closes while a request waits ends the exchange at once, as it ends KMHelper's
// run: the wait does not run into its time-out (whose message would be shown), nothing more is sent,
// and the link says that the main program is closing.
TEST(SeriesExchange, TheMainProgramClosingDuringARequestEndsTheExchangeWithoutAMessage)
{
    struct Case {
        const char* what;
        Msg closingOn;
        std::vector<Msg> sent;
    };
    const Case cases[] = {
        {"fetch", Msg::Races, {Msg::Attach, Msg::ExtraRecords, Msg::Races}},
        {"send", Msg::EntryRecord, {Msg::Attach, Msg::ExtraRecords, Msg::Races, Msg::Competitors, Msg::EntryRecord}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::ShortTempDir dir;
        km::test::FakeMainProgram main(
            dir.file("main.sock"),
            {{Msg::ExtraRecords, Line("xtra", "E9", "1")}, {Msg::Races, ""}, {Msg::Competitors, Competitors()}},
            {.closingOn = c.closingOn});
        helperlink::HelperLink link;
        ASSERT_TRUE(link.open(dir.file("main.sock"), "token"));
        Shown shown;
        SeriesExchange exchange(link, shown.display());
        cComp people;
        cBoat boats;
        ExtraValues extras;
        const bool fetched = exchange.fetch(people, boats, extras);
        EXPECT_EQ(fetched, c.closingOn == Msg::EntryRecord);
        if (fetched) {
            EXPECT_FALSE(exchange.send(kSendPersons | kSendExtras, people, extras));
        }
        EXPECT_TRUE(link.mainClosing());
        EXPECT_TRUE(shown.messages.empty());
        EXPECT_EQ(main.numbers(c.sent.size() + 1), c.sent);
        // The closing message stays for the program's loop, which closes Fedlink on it.
        const auto unasked = link.takeUnasked();
        ASSERT_TRUE(unasked.has_value());
        EXPECT_EQ(unasked->number, Msg::Closing);
    }
}

} // namespace
} // namespace fedlink
