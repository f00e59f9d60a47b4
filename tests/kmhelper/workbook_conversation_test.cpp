// Workbook mode end to end: a main program played by the test sends a small series, headless Calc
// works out the new ratings in the shipped template, and they come back over the link. These runs
// share one Calc session; the runs with fleets are in workbook_fleets_test.cpp, and those that need
// a session of their own in workbook_session_test.cpp.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "helperlink/series_lines.h"
#include "kmhelper/workbook_exchange.h"
#include "kmhelper/workbook_locks.h"
#include "platform/process/piped_program.h"
#include "tests/kmhelper/conversation_run.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

namespace kmhelper {
namespace {

using platform::link::HelperStartStep;
using platform::link::Msg;
using test::ConversationRun;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WorkbookConversation, TheSpreadsheetsRatingsComeBackAndTheRanksAndPrivateNotesAreLeftAlone)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    // A workbook of the user's, of the name the copy would take, is never written over.
    std::ofstream(dir.file("club.xls")) << "the user's own";
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);

    // The sheet is filled and calculated; the helper waits for a button.
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    EXPECT_EQ(FileText(dir.file("club.xls")), "the user's own");
    EXPECT_TRUE(std::filesystem::exists(dir.file("club (2).xls")));
    EXPECT_EQ(run.main.numbers(6), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                     Msg::Competitors, Msg::Races, Msg::Results}));
    EXPECT_TRUE(run.conversation.stepsEnabled());

    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    // Worked by hand: corrected times 3600, 4620 and 4800 s (mean 4340); achieved ratings 1.2056,
    // 1.0333 and 0.9042; each moves 30 % towards a higher one and 15 % towards a lower one; the boat
    // without a time keeps its rating.
    // The sheet ranks one race: the series' ranks, which the rescore has just worked out, are not
    // overwritten by it. The competitors' private notes are theirs: nothing is written into them.
    struct Expected {
        const char* com;
        const char* rating;
    };
    const Expected table[] = {{" 11", "1.062"}, {" 12", "1.090"}, {" 13", "0.986"}, {" 14", "1.000"}};
    std::vector<std::string> expected;
    for (const Expected& e : table) {
        expected.push_back(helperlink::RecordMessage("rrat", e.rating, e.com, "102"));
        expected.push_back(helperlink::RecordMessage("compnewrating", e.rating, e.com, " 0"));
    }
    EXPECT_EQ(run.main.texts(Msg::EntryRecord), expected);
    std::vector<Msg> numbers{Msg::Attach,      Msg::SeriesOptions, Msg::QueuedCompetitors,
                             Msg::Competitors, Msg::Races,         Msg::Results};
    numbers.insert(numbers.end(), 8, Msg::EntryRecord);
    numbers.push_back(Msg::Rescore);
    EXPECT_EQ(run.main.numbers(numbers.size()), numbers);
    // The helper's copy goes with the fleet; the user's workbook stays as it was.
    EXPECT_FALSE(std::filesystem::exists(dir.file("club (2).xls")));
    EXPECT_EQ(FileText(dir.file("club.xls")), "the user's own");
}

// Boats that sailed several laps are rated on the time of one lap: the sheet gets 1:10:00 for the
// three laps of 3.30.00 and 1:20:00 for the two of 2:40:00, and so the ratings worked by hand for
// the one-lap race above (the corrected times 3600, 4620 and 4800 s).
TEST(WorkbookConversation, BoatsThatSailedSeveralLapsAreRatedOnTheTimeOfOneLap)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    ConversationRun run(test::WorkbookSeriesAnswers("1.000", "1.100", true), dir.path());
    ASSERT_TRUE(run.linked);
    ASSERT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    const HelperTables& t = run.conversation.tables();
    ASSERT_EQ(t.rows.size(), 4U);
    EXPECT_EQ(t.property(t.rows[1], "rele"), "01:10:00");
    EXPECT_EQ(t.property(t.rows[2], "rele"), "01:20:00");
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
    ASSERT_GE(sent.size(), 8U);
    EXPECT_EQ(sent[0], helperlink::RecordMessage("rrat", "1.062", " 11", "102"));
    EXPECT_EQ(sent[2], helperlink::RecordMessage("rrat", "1.090", " 12", "102"));
    EXPECT_EQ(sent[4], helperlink::RecordMessage("rrat", "0.986", " 13", "102"));
    EXPECT_EQ(sent[6], helperlink::RecordMessage("rrat", "1.000", " 14", "102"));
}

// A club's variant of the template whose "*newrating" place reads the sail numbers (and that sends
// the race's ranks back): under
// Portsmouth numbers (PY) no rating can lie from 10 to 300, so none is sent, and the user is told.
TEST(WorkbookConversation, ARatingOutsideItsSystemsRangeIsNotSentAndTheUserIsTold)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    test::MakeVariants(dir, {"KMNHC4"});
    ConversationRun run(test::WorkbookSeriesAnswers("1100", "1000"), dir.path());
    ASSERT_TRUE(run.linked);
    ASSERT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC4"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, (std::vector<std::string>{"KMHelper: New ratings outside the range of rating system "
                                                            "PY were not sent for competitors 11 (101.000), 12 "
                                                            "(102.000), 13 (103.000), 14 (104.000)"}));
    // Only the ranks go; no rating line holds an earlier line's text.
    const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
    ASSERT_EQ(sent.size(), 4U);
    for (const std::string& line : sent) {
        EXPECT_EQ(line.rfind("comprank,", 0), 0U) << line;
    }
}

// A "Config" place without a row, or a sheet too small for the fleet: the message, and the helper
// waits with nothing sent into the series.
TEST(WorkbookConversation, AConfigTheSheetCannotFollowStopsFillingWithItsMessage)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    test::MakeVariants(dir, {"KMNHC5", "KMNHC6"});
    struct Case {
        const char* mode;
        const char* message;
    };
    const Case cases[] = {
        {"NHC5", "KMHelper: Error processing sailno at Col B, Row 0"},
        {"NHC6", "Use Larger Template: Worksheet Size is too small\r\nSize = 3\r\nCompetitors = 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
        ASSERT_TRUE(run.linked);
        EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, c.mode), Conversation::Outcome::Stopped);
        EXPECT_EQ(run.shown.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(run.main.numbers(6), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                         Msg::Competitors, Msg::Races, Msg::Results}));
    }
}

// Started for a custom template: the main program names it, the user's templates folder is looked
// in before the program's (whose file of that name is no workbook at all), and the run goes on as
// with the rating mode's template.
TEST(WorkbookConversation, ACustomTemplateFromTheUsersFolderComputesTheRatings)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    std::ofstream(dir.file("keelmark.ini"), std::ios::app)
        << "[Options]\nMyTemplatesPath=" << dir.file("mine") << "/\n";
    std::filesystem::create_directories(dir.file("mine"));
    std::filesystem::create_directories(dir.file("Templates"));
    test::TemplateCopy(dir.file("mine"), "club handicaps.xls");
    std::ofstream(dir.file("Templates/club handicaps.xls")) << "not a workbook";
    auto answers = test::WorkbookSeriesAnswers();
    answers[Msg::TemplateName] = " club handicaps \r";
    ConversationRun run(answers, dir.path());
    ASSERT_TRUE(run.linked);

    EXPECT_EQ(run.conversation.start(HelperStartStep::CustomTemplate, ""), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    EXPECT_EQ(run.main.numbers(7),
              (std::vector<Msg>{Msg::Attach, Msg::TemplateName, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                Msg::Competitors, Msg::Races, Msg::Results}));
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), helperlink::RecordMessage("rrat", "1.062", " 11", "102"));
}

// No template named, or none of that name in either folder: the message, and the helper ends before
// asking for anything of the series.
TEST(WorkbookConversation, ACustomTemplateThatIsNotThereEndsTheHelperWithItsMessage)
{
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    struct Case {
        const char* reply;
        const char* message;
    };
    const Case cases[] = {
        {"\r", "KMHelper: No Template File was specified"},
        {"  \r", "KMHelper: No Template File was specified"},
        {"nowhere\r", "KMHelper - Template File missing: Template  nowhere(.xls) was not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto answers = test::WorkbookSeriesAnswers();
        answers[Msg::TemplateName] = c.reply;
        ConversationRun run(answers, dir.path());
        ASSERT_TRUE(run.linked);
        EXPECT_EQ(run.conversation.start(HelperStartStep::CustomTemplate, ""), Conversation::Outcome::Failed);
        EXPECT_EQ(run.shown.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(run.main.numbers(2), (std::vector<Msg>{Msg::Attach, Msg::TemplateName}));
    }
}

// A final workbook (version "F...") goes through the races by itself once it is filled, sending the
// ratings without a button, and leaves Next and Last off. This club's variant names a "*newrank"
// place: its ranks go into the series once every race is done.
TEST(WorkbookConversation, AFinalWorkbookRunsThroughItsRacesWithNextAndLastOff)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    test::MakeVariants(dir, {"KMNHC7"});
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);

    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC7"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    EXPECT_TRUE(run.conversation.allRacesDone());
    EXPECT_FALSE(run.conversation.stepsEnabled());
    std::vector<Msg> numbers{Msg::Attach,      Msg::SeriesOptions, Msg::QueuedCompetitors,
                             Msg::Competitors, Msg::Races,         Msg::Results};
    numbers.insert(numbers.end(), 8, Msg::EntryRecord);
    numbers.push_back(Msg::Rescore);
    numbers.insert(numbers.end(), 4, Msg::EntryRecord); // the ranks, every race being done
    EXPECT_EQ(run.main.numbers(numbers.size()), numbers);
    // Update All finishes the fleet and the run.
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
}

// The copy never goes over a workbook that is there, so nothing can hold its place locked; a copy
// that still fails (the series folder takes no file) is reported, and the helper waits with nothing
// opened and nothing sent into the series.
TEST(WorkbookConversation, ATemplateThatCannotBeCopiedIsReportedAndTheHelperWaits)
{
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    std::filesystem::create_directories(dir.file("Templates"));
    std::ofstream(dir.file("Templates/KMNHC3.xls")) << "template";
    std::ofstream(dir.file("keelmark.ini")) << "[Picklist]\nPick1=" << dir.file("gone/club.blw") << "\n";
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages,
              std::vector<std::string>{"KMHelper - Warning : Unable to Copy Template to " + dir.file("gone/club.xls")});
    EXPECT_EQ(run.main.numbers(6), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                     Msg::Competitors, Msg::Races, Msg::Results}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
}

std::string ThisMachine()
{
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A workbook Calc cannot open (the template is no workbook at all): the message names the reason,
// and the run ends there, with nothing written into the series, instead of stepping on to the next
// race; the copy goes.
TEST(WorkbookConversation, AWorkbookThatCannotBeOpenedEndsTheRunWithTheReason)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), false);
    std::filesystem::create_directories(dir.file("Templates"));
    std::ofstream(dir.file("Templates/KMNHC3.xls")) << "not a workbook";
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Failed);
    ASSERT_EQ(run.shown.messages.size(), 1U);
    const std::string shownFirst = "KMHelper Error: No Data found in Config Worksheet\r\n";
    EXPECT_EQ(run.shown.messages[0].substr(0, shownFirst.size()), shownFirst);
    EXPECT_GT(run.shown.messages[0].size(), shownFirst.size()) << "no reason given";
    EXPECT_EQ(run.main.numbers(test::kUpToTheFirstResults.size()), test::kUpToTheFirstResults);
    EXPECT_EQ(run.main.texts(Msg::EntryRecord), std::vector<std::string>{});
    EXPECT_EQ(run.main.texts(Msg::Rescore), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(dir.file("club.xls")));
}

// The lock file of a Calc that died with the series' workbook open (its profile gone with it) is
// removed, and the run works in the workbook of the series' own name.
TEST(WorkbookConversation, ALockLeftByACalcThatNoLongerRunsDoesNotBlockTheRun)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    test::WorkbookProgramFolder(dir.path(), true);
    std::ofstream(dir.file(".~lock.club.xls#")) << ",race officer," << ThisMachine() << ",16.12.2026 07:25,file://"
                                                << dir.path() << "/kmhelper-calc-gone/user;";
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(dir.file("club.xls")));
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), helperlink::RecordMessage("rrat", "1.062", " 11", "102"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(".~lock.club.xls#")));
}

// Whether a lock beside the workbook holds its name: only when the Calc it names may still run.
// A held name is passed over for the next free one and its lock kept; a lock nothing holds goes.
TEST(WorkbookConversation, ALockHoldsTheWorkbooksNameOnlyWhileItsCalcMayRun)
{
    km::test::TempDir dir;
    std::filesystem::create_directories(dir.file("profiles/running/user"));
    std::filesystem::create_directories(dir.file("profiles/ended/user"));
    const std::string running = "file://" + dir.path() + "/profiles/running/user";
    // A Calc on that profile, as the system lists it: a shell that waits for a line and starts
    // nothing, so that nothing of it can outlive the test, however early it is ended.
    platform::process::PipedProgram calc;
    ASSERT_TRUE(calc.start("/bin/sh", {"-c", "read line", "soffice.bin", "-env:UserInstallation=" + running}));
    ASSERT_TRUE(test::WaitFor([&] { return !test::ProcessesNaming(running).empty(); }, 10));
    struct Case {
        const char* what;
        std::string lock; // blank: none
        bool held;
    };
    const Case cases[] = {
        {"no lock", "", false},
        {"its profile is gone", ",," + ThisMachine() + ",d,file://" + dir.path() + "/profiles/gone/user;", false},
        {"no process uses its profile", ",," + ThisMachine() + ",d,file://" + dir.path() + "/profiles/ended/user;",
         false},
        {"a running Calc uses its profile", ",," + ThisMachine() + ",d," + running + ";", true},
        {"another machine", ",,another-machine,d,file://" + dir.path() + "/profiles/gone/user;", true},
        {"not a lock", "rubbish", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir series;
        const std::string workbook = series.file("club.xls");
        if (!c.lock.empty()) {
            std::ofstream(LockFileOf(workbook)) << c.lock;
        }
        EXPECT_EQ(WorkbookLockHeld(workbook), c.held);
        EXPECT_EQ(WorkbookPathFor(series.file("club.blw")), series.file(c.held ? "club (2).xls" : "club.xls"));
        EXPECT_EQ(ClearLeftWorkbookLock(workbook), !c.held);
        EXPECT_EQ(std::filesystem::exists(LockFileOf(workbook)), c.held);
    }
}

// A lock left behind (its profile gone) that this user cannot remove holds the name as firmly as a
// running Calc: Calc would refuse a copy under it ("not a workbook"). The system lets only the
// lock's owner, the folder's owner or the superuser remove a file from a sticky folder (a shared
// one), and nobody a file from a folder he cannot write. Played by another user against the test's
// locks, each case as the system judges it: a lock that holds the name stays, one that does not goes.
TEST(WorkbookConversation, ALeftLockThisUserCannotRemoveHoldsTheName)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    km::test::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    struct Case {
        const char* what;
        mode_t folder;
        bool strangersLock; // else another user's (the test's)
        bool held;
    };
    const Case cases[] = {
        {"another user's lock in a sticky folder", 01777, false, true},
        {"the user's own lock in a sticky folder", 01777, true, false},
        {"another user's lock in a folder all may write", 0777, false, false},
        {"the user's own lock in a folder he cannot write", 0755, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.file(std::to_string(&c - cases));
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
        const std::string workbook = folder + "/club.xls";
        const std::string lock = LockFileOf(workbook);
        std::ofstream(lock) << ",," << ThisMachine() << ",d,file://" << folder << "/gone/user;";
        ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
        if (c.strangersLock) {
            ASSERT_EQ(::chown(lock.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        // What the stranger's helper makes of the lock, a bit each.
        const int found = km::test::AsStranger([&] {
            return (WorkbookLockHeld(workbook) ? 1 : 0) |
                   (WorkbookPathFor(folder + "/club.blw") == folder + "/club (2).xls" ? 2 : 0) |
                   (ClearLeftWorkbookLock(workbook) ? 4 : 0) | (std::filesystem::exists(lock) ? 8 : 0);
        });
        EXPECT_EQ(found, c.held ? 1 | 2 | 8 : 4);
    }
}

// In a folder that others share, anything may lie under a lock's name: a FIFO (which would hold
// the helper for good, its window frozen, if it were opened to be read), a link (to a lock that
// nothing holds, say) or a folder. None is read or waited on: each holds the workbook's name, which
// the run passes over for the next free one, and each stays as it is.
TEST(WorkbookConversation, SomethingOtherThanALockUnderALocksNameHoldsTheNameAndIsNeverRead)
{
    enum class Kind { Fifo, Link, Folder };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"a FIFO", Kind::Fifo}, {"a link to a lock nothing holds", Kind::Link}, {"a folder", Kind::Folder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir series;
        const std::string workbook = series.file("club.xls");
        const std::string lock = LockFileOf(workbook);
        const std::string leftLock = ",," + ThisMachine() + ",d,file://" + series.path() + "/gone/user;";
        std::ofstream(series.file("left-lock")) << leftLock;
        switch (c.kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
            break;
        case Kind::Link:
            std::filesystem::create_symlink(series.file("left-lock"), lock);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(lock);
            break;
        }
        // A reader that waits on the FIFO is let go after a while, so that the test fails instead
        // of waiting without end.
        std::atomic<bool> done = false;
        std::thread letGo([&] {
            if (c.kind == Kind::Fifo && !test::WaitFor([&] { return done.load(); }, 30)) {
                while (!done) {
                    ::close(::open(lock.c_str(), O_WRONLY | O_NONBLOCK));
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
        const bool held = WorkbookLockHeld(workbook);
        const std::string path = WorkbookPathFor(series.file("club.blw"));
        const bool cleared = ClearLeftWorkbookLock(workbook);
        done = true;
        letGo.join();
        EXPECT_TRUE(held);
        EXPECT_EQ(path, series.file("club (2).xls"));
        EXPECT_FALSE(cleared);
        EXPECT_EQ(std::filesystem::symlink_status(lock).type(), c.kind == Kind::Fifo ? std::filesystem::file_type::fifo
                                                                : c.kind == Kind::Link
                                                                    ? std::filesystem::file_type::symlink
                                                                    : std::filesystem::file_type::directory);
        EXPECT_EQ(km::test::ReadBytes(series.file("left-lock")), leftLock);
    }
}

} // namespace
} // namespace kmhelper
