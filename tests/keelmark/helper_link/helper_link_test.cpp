// The main side of the helper link, driven by a helper played by the test.
#include "keelmark/helper_link/helper_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "tests/keelmark/helper_link/helper_conversation.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace km::helper_link::test {
namespace {

namespace se = km::series;
using platform::link::LinkMessage;

// A number the link has no message for.
constexpr Msg kUnlisted = static_cast<Msg>(12);

constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

bool LogHas(std::string_view text)
{
    for (const auto& row : km::services::LOGQ.rows) {
        if (row.WHAT.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class HelperLinkTest : public ::testing::Test {
protected:
    HelperLinkTest()
    {
        platform::link::SetInstanceFolder(dir_.path());
        EXPECT_TRUE(platform::link::RegisterInstance("WinSeries"));
        ResetHelperLink(); // no helper attached, messages answered as they come
        platform::link::SetHelperToken(kToken);
        EXPECT_EQ(
            km::series_file::LoadSeries(km::test::FixturePath("helper_link/nhc1-two-races.blw"), true, true, false), 0);
    }
    ~HelperLinkTest() override
    {
        platform::link::ResetHelperEndpoint();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    std::string SailNumber(std::int32_t com)
    {
        return se::GetCompetitor(com) ? se::COMQ.rec.SAILNO.str() : std::string("(none)");
    }

    km::test::ShortTempDir dir_;
    ScriptedHelper helper_;
};

// What the main side answers to each message: the same number, with the text given.
struct Answer {
    Msg number;
    std::string text;
    std::vector<std::string> holds; // the answer holds these
    std::string lacks;              // and not this
    std::string equals;             // or is exactly this (checked when `exact`)
    bool exact = false;
};

TEST_F(HelperLinkTest, EveryMessageOfAnAttachedHelperIsAnsweredWithItsNumber)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    EXPECT_GT(HelperWindow(), 0); // attaching is not answered
    const Answer answers[] = {
        {Msg::Hello, "hi", {}, "", "Hello from Keelmark", true},
        // The quotes of the value travel escaped, so they can end neither field nor line.
        {Msg::SeriesOptions, "", {"\"serevent\",\"Winter %22Frostbite%22 Series\",\"\",\"\"\r"}, "", "", false},
        {Msg::ScoringSystems, "", {"\"scrratingsystem\",\"NHC1\",\"1\",\"\"\r"}, "scrcode", "", false},
        {Msg::UserInterfaceRecords, "", {"\"ui\",\"0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\",\"\",\"\"\r"}, "", "", false},
        {Msg::Prizes, "", {}, "", "", true},
        {Msg::Competitors,
         "",
         {"\"compsailno\",\"GBR1\",\"11\",\"\"\r", "\"comphelmname\",\"Helm GBR4\",\"14\",\"\"\r"},
         "",
         "",
         false},
        {Msg::Races, "", {"\"racerank\",\"2\",\"\",\"102\"\r"}, "rele", "", false},
        // One race's results, or all of them.
        {Msg::Results, "102", {"\"rele\",\"1:03:30\",\"12\",\"102\"\r"}, "\"101\"", "", false},
        {Msg::Results,
         "",
         {"\"rele\",\"1:04:17\",\"12\",\"101\"\r", "\"rele\",\"1:03:30\",\"12\",\"102\"\r"},
         "",
         "",
         false},
        {Msg::Columns, "", {"\"column\","}, "", "", false},
        {Msg::ExtraRecords, "", {}, "", "", true},
        // Nothing queued for the helper: a blank template name, and "0" for no competitor.
        {Msg::TemplateName, "", {}, "", "\r", true},
        {Msg::QueuedCompetitors, "", {}, "", "0\r", true},
        // Numbers the link does not know are answered empty.
        {kUnlisted, "x", {}, "", "", true},
        {static_cast<Msg>(99), "", {}, "", "", true},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE("message " + std::to_string(platform::link::NumberOf(a.number)) + " \"" + a.text + "\"");
        const auto reply = helper_.exchange(a.number, a.text);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->number, a.number);
        if (a.exact) {
            EXPECT_EQ(reply->text, a.equals);
        }
        for (const std::string& part : a.holds) {
            EXPECT_NE(reply->text.find(part), std::string::npos) << part << " in " << reply->text.substr(0, 400);
        }
        if (!a.lacks.empty()) {
            EXPECT_EQ(reply->text.find(a.lacks), std::string::npos);
        }
    }
}

TEST_F(HelperLinkTest, QueuedRequestsAndCompetitorsAnswerTheirQueues)
{
    km::scoring::HlpQ.clearRecord();
    km::scoring::HlpQ.rec.HLPTEMPLATE = "NHC";
    km::scoring::HlpQ.add();
    for (const std::int32_t handle : {5, 17}) {
        km::scoring::HlpComQ.clearRecord();
        km::scoring::HlpComQ.rec.COMHANDLE = handle;
        km::scoring::HlpComQ.add();
    }
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    EXPECT_EQ(helper_.exchange(Msg::TemplateName, "")->text, "NHC\r");
    EXPECT_EQ(helper_.exchange(Msg::QueuedCompetitors, "")->text, "5\r17\r");
}

TEST_F(HelperLinkTest, RecordMessagesWriteTheSeriesAndNameOnlyWhatIsThere)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    se::SeriesChanged = false;
    auto reply = helper_.exchange(Msg::EntryRecord, "compsailno,1234,17, ");
    EXPECT_EQ(reply->number, Msg::EntryRecord);
    EXPECT_EQ(reply->text, "");
    EXPECT_EQ(se::COMQ.records(), 4); // no competitor 17: nothing was added
    EXPECT_TRUE(LogHas("names no entry of the series"));

    EXPECT_EQ(helper_.exchange(Msg::EntryRecord, "compsailno,1234,11, ")->text, "");
    EXPECT_EQ(SailNumber(11), "1234");
    EXPECT_TRUE(se::SeriesChanged);
    // A raw comma ends the value; an escaped one (and a quote) is part of it.
    helper_.exchange(Msg::EntryRecord, "compsailno,GBR,7,12,");
    EXPECT_EQ(SailNumber(12), "GBR2");
    helper_.exchange(Msg::EntryRecord, "compsailno,A%2CB%22C,12,");
    EXPECT_EQ(SailNumber(12), "A,B\"C");

    // A result key needs both its competitor and its race.
    helper_.exchange(Msg::EntryRecord, "rrat,1.234, 11,102");
    ASSERT_TRUE(se::GetResult(11, 102));
    EXPECT_EQ(se::RESQ.rec.RATING.str(), "1.234");
    const long results = se::RESQ.records();
    helper_.exchange(Msg::EntryRecord, "rrat,1.5, 11,");
    helper_.exchange(Msg::EntryRecord, "rrat,1.5, 11,999");
    EXPECT_EQ(se::RESQ.records(), results);

    // Series-level keys go through the series-level record only.
    helper_.exchange(Msg::EntryRecord, "serevent,Changed,,");
    EXPECT_EQ(se::SER.serevent, "Winter \"Frostbite\" Series");
    helper_.exchange(Msg::SeriesLevelRecord, "serevent,Changed,,");
    EXPECT_EQ(se::SER.serevent, "Changed");
}

TEST_F(HelperLinkTest, AValueWithLineBreaksIsStoredAsTheSavedSeriesReadsItBack)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    // A line break between two words is a blank; a tab goes.
    helper_.exchange(Msg::EntryRecord, "compsailno,GBR%0D%0A12%0A3,11,");
    EXPECT_EQ(SailNumber(11), "GBR 12 3");
    helper_.exchange(Msg::SeriesLevelRecord, "serevent,Two%0D%0Alines\tand a tab,,");
    EXPECT_EQ(se::SER.serevent, "Two linesand a tab");
    // A printed form's note keeps its lines, each a CR LF, and the series text gives them back.
    helper_.exchange(Msg::SeriesLevelRecord, "sernoticenotes,NOTICE 3%0ARace 4%0D%0A%0D%0AEnd\t,,");
    EXPECT_EQ(se::SER.sernoticenotes, "NOTICE 3\r\nRace 4\r\n\r\nEnd");
    const auto options = helper_.exchange(Msg::SeriesOptions, "");
    ASSERT_TRUE(options.has_value());
    EXPECT_NE(options->text.find("\"sernoticenotes\",\"NOTICE 3%0D%0ARace 4%0D%0A%0D%0AEnd\""), std::string::npos)
        << options->text;
    // Saved and opened again, the series is as the helper left it.
    const std::string file = dir_.file("saved.blw");
    ASSERT_EQ(km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile), 0);
    ASSERT_EQ(km::series_file::LoadSeries(file, true, true, false), 0);
    EXPECT_EQ(SailNumber(11), "GBR 12 3");
    EXPECT_EQ(se::SER.serevent, "Two linesand a tab");
    EXPECT_EQ(se::SER.sernoticenotes, "NOTICE 3\r\nRace 4\r\n\r\nEnd");
}

TEST_F(HelperLinkTest, OneRaceOfANumberNoRaceCanHaveIsAnsweredWithoutResults)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    for (const char* text : {"1e10", "-1e10", "1e400", "nan", "99999999999"}) {
        SCOPED_TRACE(text);
        const auto reply = helper_.exchange(Msg::Results, text);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->number, Msg::Results);
        EXPECT_EQ(reply->text.find("\"rele\""), std::string::npos);
    }
}

TEST_F(HelperLinkTest, NewCompetitorSaveAndRescore)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    const auto added = helper_.exchange(Msg::AddCompetitor, "");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(se::COMQ.records(), 5);
    EXPECT_EQ(added->text, std::to_string(se::COMQ.at(5).HANDLE) + "\r");

    // No file name: the writer says why, and the changed flag is answered as it stays.
    se::CurrentSeriesFile.clear();
    se::SeriesChanged = true;
    {
        platform::ui::Script s;
        km::test::AnswerMyMessage(s, ".blw extension");
        EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "1\r");
    }
    se::CurrentSeriesFile = dir_.file("saved.blw");
    EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "0\r");
    EXPECT_FALSE(se::SeriesChanged);

    const auto rescored = helper_.exchange(Msg::Rescore, "");
    ASSERT_TRUE(rescored.has_value());
    EXPECT_EQ(rescored->number, Msg::Rescore);
    EXPECT_EQ(rescored->text, "");
    EXPECT_TRUE(se::SeriesChanged); // the rescore changed the series
}

// A save that a helper asks for replaces the series file only when it is as this instance left it,
// or when the user agrees: another program may have written it meanwhile.
TEST_F(HelperLinkTest, ASaveAskedForByAHelperAsksBeforeReplacingWhatAnotherProgramWrote)
{
    ASSERT_TRUE(helper_.attach(kToken));
    const std::string file = dir_.file("club.blw");
    se::CurrentSeriesFile = file;
    se::SeriesChanged = true;
    EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "0\r"); // a new file: nothing to ask
    const std::string theirs = km::test::ReadBytes(file) + "\"sertitle\",\"Theirs\",\"\",\"\"\r\n";
    std::ofstream(file, std::ios::binary) << theirs;
    se::SeriesChanged = true;
    {
        platform::ui::Script s;
        km::test::AnswerConfirm(s, -1, file + " was changed by another program or another Keelmark at ");
        EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "1\r");
    }
    EXPECT_EQ(km::test::ReadBytes(file), theirs);
    {
        platform::ui::Script s;
        km::test::AnswerConfirm(s, 1, file + " was changed by another program or another Keelmark at ");
        EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "0\r");
    }
    EXPECT_EQ(km::test::ReadBytes(file).find("Theirs"), std::string::npos);
    EXPECT_FALSE(se::SeriesChanged);
}

// A series read short from its file (the records after an end-of-file mark not read): the save a
// helper asks for asks first, saying what was left out, and No keeps the file; after a Yes the file
// holds what the series holds, and the next save asks nothing.
TEST_F(HelperLinkTest, ASaveAskedForByAHelperOfASeriesReadShortAsksFirst)
{
    ASSERT_TRUE(helper_.attach(kToken));
    std::string bytes = km::test::ReadBytes(km::test::FixturePath("helper_link/nhc1-two-races.blw"));
    const std::size_t at = bytes.find("\"compsailno\",\"GBR3\"");
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at, "\x1a");
    const std::string file = dir_.file("short.blw");
    std::ofstream(file, std::ios::binary) << bytes;
    {
        platform::ui::Script s;
        km::test::AnswerMyMessage(s, "ends early");
        km::series_file::RememberSeriesFile(file);
        ASSERT_EQ(km::series_file::LoadSeries(file, true, true, false), 0);
        km::series_file::RememberSeriesFileReadShort(km::series_file::WhatTheLastLoadLeftOut());
    }
    ASSERT_EQ(se::COMQ.records(), 2);
    se::CurrentSeriesFile = file;
    se::SeriesChanged = true;
    const std::string question = file + " was read with records left out: This series file ends early";
    {
        platform::ui::Script s;
        km::test::AnswerConfirm(s, -1, question);
        EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "1\r");
    }
    EXPECT_EQ(km::test::ReadBytes(file), bytes);
    {
        platform::ui::Script s;
        km::test::AnswerConfirm(s, 1, question);
        EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "0\r");
    }
    EXPECT_EQ(km::test::ReadBytes(file).find("GBR3"), std::string::npos);
    se::SeriesChanged = true;
    EXPECT_EQ(helper_.exchange(Msg::SaveSeries, "")->text, "0\r");
    km::series_file::ForgetSeriesFile();
}

// A rescore KMHelper asks for while another window of the program is open runs once that window
// has closed. It is KMHelper's own rescore: it starts no second KMHelper run, whether KMHelper has
// closed meanwhile or is still attached, though the scoring run queues the series' handicap work.
TEST_F(HelperLinkTest, ARescoreAskedForBehindAnOpenWindowRunsLaterAndStartsNoSecondHelper)
{
    std::ofstream(dir_.file("kmhelper")) << "";
    const std::string programFolder = km::services::ProgramFolder();
    km::services::SetProgramFolder(dir_.path());
    std::vector<std::string> started;
    platform::process::SetProgramStarter([&](const std::string& program, const std::vector<std::string>&) {
        started.push_back(program);
        return true;
    });
    for (const bool closedMeanwhile : {true, false}) {
        SCOPED_TRACE(closedMeanwhile ? "KMHelper closed before the window" : "KMHelper still attached");
        ResetHelperLink();
        platform::link::SetHelperToken(kToken);
        km::scoring::HlpQ.clear();
        started.clear();
        ScriptedHelper helper;
        ASSERT_TRUE(helper.attach(kToken));
        // Another window is open above the series window: messages are answered from its loop.
        OnHelperMessageArrived([] { (void)HelperMessage(true); });
        const auto rescored = helper.exchange(Msg::Rescore, "");
        ASSERT_TRUE(rescored.has_value());
        EXPECT_EQ(rescored->number, Msg::Rescore);
        EXPECT_EQ(km::scoring::HlpQ.records(), 0); // not run yet
        if (closedMeanwhile) {
            helper.send(Msg::Closing, "");
            ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return HelperWindow() == 0; }));
        }
        // The window closes; the series window's loop handles what is left.
        OnHelperMessageArrived(nullptr);
        (void)HelperMessage();
        EXPECT_GT(km::scoring::HlpQ.records(), 0); // the rescore ran
        EXPECT_EQ(started, std::vector<std::string>{});
    }
    platform::process::SetProgramStarter(nullptr);
    km::services::SetProgramFolder(programFolder);
    ResetHelperLink();
}

TEST_F(HelperLinkTest, ClosingHelperDetachesAndTheMainWindowTellsItWhenItCloses)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    EXPECT_GT(HelperWindow(), 0);
    TellHelperClosing();
    const auto told = helper_.await();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->number, Msg::Closing);
    EXPECT_EQ(told->text, "");

    helper_.send(Msg::Closing, "");
    EXPECT_FALSE(helper_.await(300).has_value()); // no answer
    EXPECT_EQ(HelperWindow(), 0);
    EXPECT_TRUE(LogHas("KM-Msg19 KMHelper has closed"));
}

// A helper that goes without closing (it crashed, was killed or gave up) left its work part done:
// the user is told once, and the log tells that ending from a helper's own close.
TEST_F(HelperLinkTest, AHelperThatEndsWithoutClosingIsDetachedAndTheUserToldItsWorkIsIncomplete)
{
    {
        platform::ui::Script s;
        km::test::AnswerMyMessage(s, "incomplete. Score the series again to complete them");
        {
            ScriptedHelper crashing;
            platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
            ASSERT_TRUE(crashing.attach(kToken));
            EXPECT_GT(HelperWindow(), 0);
        } // its connection ends without its closing message
        ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return HelperWindow() == 0; }));
    }
    EXPECT_TRUE(LogHas("KMHelper ended without closing: its work is incomplete"));
    EXPECT_FALSE(LogHas("KMHelper has closed"));

    km::services::LOGQ.rows.clear();
    {
        ScriptedHelper closing;                 // no message is scripted: one shown would fail the test
        platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
        ASSERT_TRUE(closing.attach(kToken));
        closing.send(Msg::Closing, "");
        ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return HelperWindow() == 0; }));
    }
    ScriptedHelper::pump(200);
    long closed = 0;
    for (const auto& row : km::services::LOGQ.rows) {
        closed += row.WHAT.find("KMHelper has closed") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(LogHas("incomplete"));
}

TEST_F(HelperLinkTest, MessagesComingTogetherAreAllAnsweredInOrder)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    helper_.send(Msg::Hello, "");
    helper_.send(Msg::QueuedCompetitors, "");
    helper_.send(kUnlisted, "");
    const auto first = helper_.await();
    const auto second = helper_.await();
    const auto third = helper_.await();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->number, Msg::Hello);
    EXPECT_EQ(second->number, Msg::QueuedCompetitors);
    EXPECT_EQ(third->number, kUnlisted);
}

TEST_F(HelperLinkTest, TextsUpToTheReceiveAreaAreTakenAndLongerOnesRefused)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    const auto atLimit = helper_.exchange(kUnlisted, std::string(platform::link::kMainReceiveLimit, 'x'));
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->number, kUnlisted);

    const std::string tooLong = "compsailno,TOOLONG,11," + std::string(platform::link::kMainReceiveLimit, ' ');
    EXPECT_FALSE(helper_.exchange(Msg::EntryRecord, tooLong).has_value());
    EXPECT_NE(SailNumber(11), "TOOLONG");
    EXPECT_TRUE(LogHas("was refused"));
    // The link goes on.
    EXPECT_EQ(helper_.exchange(Msg::Hello, "")->text, "Hello from Keelmark");
}

// A thousand extra values of 250 characters: a text longer than the 250000 characters the link's
// answers once had.
void AddLongExtraValues()
{
    for (std::int32_t type = 1; type <= 1000; ++type) {
        se::XTRAQ.clearRecord();
        se::XTRAQ.rec.CONTENTTYPE = type;
        se::XTRAQ.rec.CONTENT = std::string(250, 'v');
        se::XTRAQ.add(se::XtraByType);
    }
}

TEST_F(HelperLinkTest, ALongSeriesTextIsSentWhole)
{
    AddLongExtraValues();
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    const auto reply = helper_.exchange(Msg::ExtraRecords, "");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->number, Msg::ExtraRecords);
    EXPECT_GT(reply->text.size(), 250000U);
    EXPECT_NE(reply->text.find("\"xtra\",\"" + std::string(250, 'v') + "\",\"1000\",\"\"\r"), std::string::npos);
}

// A text that does not fit is never sent cut, so that nothing is worked out from part of the series:
// the user is told, and the helper that asked is told to stop instead of getting an answer.
TEST_F(HelperLinkTest, ATextThatDoesNotFitIsNotSentAndTheHelperIsToldToStop)
{
    AddLongExtraValues();
    SetOutgoingLimit(250000);
    {
        ScriptedHelper asking;
        platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
        ASSERT_TRUE(asking.attach(kToken));
        platform::ui::Script s;
        km::test::AnswerMyMessage(s, "Buffer overflow at Addline - SaveToFile");
        const auto reply = asking.exchange(Msg::ExtraRecords, "");
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->number, Msg::Closing);
        EXPECT_EQ(reply->text, "");
    } // told to stop, it goes without closing, which surprises nobody: no second message
    EXPECT_TRUE(LogHas("did not fit and was not sent"));
    ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return HelperWindow() == 0; }));
    EXPECT_TRUE(LogHas("KMHelper has closed"));
    SetOutgoingLimit(0);
}

TEST_F(HelperLinkTest, StrangersAreRefusedAndNothingTheySendIsApplied)
{
    struct Stranger {
        const char* why;
        Msg first;
        std::string text;
    };
    const Stranger strangers[] = {
        {"wrong token", Msg::Attach, "not-the-token"},
        {"no greeting message", Msg::EntryRecord, "compsailno,STRANGER,11,"},
        {"empty token", Msg::Attach, ""},
    };
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.why);
        ScriptedHelper peer;
        ASSERT_TRUE(peer.attach("")); // connects; the first message follows
        peer.send(stranger.first, stranger.text);
        peer.send(Msg::EntryRecord, "compsailno,STRANGER,11,");
        EXPECT_FALSE(peer.await(500).has_value());
        EXPECT_FALSE(peer.connected());
        EXPECT_NE(SailNumber(11), "STRANGER");
        EXPECT_EQ(HelperWindow(), 0);
    }
    EXPECT_TRUE(LogHas("without this run's token was refused"));
}

TEST_F(HelperLinkTest, OnlyTheAttachedHelperChangesTheSeries)
{
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    ScriptedHelper later;
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(later.attach(kToken));      // a later start takes the link over
    helper_.send(Msg::EntryRecord, "compsailno,FIRST,11,");
    EXPECT_FALSE(helper_.await(300).has_value());
    EXPECT_EQ(SailNumber(11), "GBR1");
    EXPECT_TRUE(LogHas("not an attached helper"));
    // Reading stays open to both.
    EXPECT_EQ(helper_.exchange(Msg::Hello, "")->text, "Hello from Keelmark");
    EXPECT_EQ(later.exchange(Msg::EntryRecord, "compsailno,LATER,11,")->number, Msg::EntryRecord);
    EXPECT_EQ(SailNumber(11), "LATER");
}

// KMHelper and Fedlink at the same time, each attached with the token of its own start: Fedlink
// coming takes nothing from KMHelper, and both change the series.
TEST_F(HelperLinkTest, EachHelperKeepsItsOwnAttachment)
{
    constexpr char kKMHelperToken[] = "11111111111111111111111111111111";
    constexpr char kFedlinkToken[] = "22222222222222222222222222222222";
    platform::link::SetHelperToken("");
    platform::link::SetHelperToken(kKMHelperToken, "kmhelper");
    platform::link::SetHelperToken(kFedlinkToken, "fedlink");
    ASSERT_TRUE(helper_.attach(kKMHelperToken));
    ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return HelperWindow() > 0; }));
    const std::int32_t kmhelper = HelperWindow();
    ScriptedHelper fedlink;
    ASSERT_TRUE(fedlink.attach(kFedlinkToken));
    ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return FedlinkWindow() > 0; }));
    EXPECT_EQ(HelperWindow(), kmhelper);
    EXPECT_NE(FedlinkWindow(), kmhelper);

    EXPECT_EQ(helper_.exchange(Msg::EntryRecord, "compsailno,KMH,11,")->number, Msg::EntryRecord);
    EXPECT_EQ(SailNumber(11), "KMH");
    EXPECT_EQ(fedlink.exchange(Msg::EntryRecord, "compsailno,FED,12,")->number, Msg::EntryRecord);
    EXPECT_EQ(SailNumber(12), "FED");
    EXPECT_FALSE(LogHas("not applied"));

    // Closing the series tells both.
    TellHelperClosing();
    EXPECT_EQ(helper_.await()->number, Msg::Closing);
    EXPECT_EQ(fedlink.await()->number, Msg::Closing);
}

// Fedlink never says that it closes: its connection ending is its normal end, and leaves KMHelper
// attached.
TEST_F(HelperLinkTest, FedlinkGoingIsItsNormalEnd)
{
    constexpr char kFedlinkToken[] = "22222222222222222222222222222222";
    platform::link::SetHelperToken(kFedlinkToken, "fedlink");
    platform::link::SetHelperToken(kToken); // a token attaches one start of the helper
    ASSERT_TRUE(helper_.attach(kToken));
    {
        ScriptedHelper fedlink; // no message is scripted: one shown would fail the test
        ASSERT_TRUE(fedlink.attach(kFedlinkToken));
        ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return FedlinkWindow() > 0; }));
    }
    ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return FedlinkWindow() == 0; }));
    EXPECT_TRUE(LogHas("Fedlink has closed"));
    EXPECT_FALSE(LogHas("incomplete"));
    EXPECT_GT(HelperWindow(), 0);
}

} // namespace
} // namespace km::helper_link::test
