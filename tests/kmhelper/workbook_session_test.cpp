// Workbook runs that need a spreadsheet session of their own: Calc stops under them, the session's
// folder goes, the installed Calc cannot show a window. Each test is an entry of its own
// (tests/kmhelper/CMakeLists.txt), so that these, which start Calc afresh, run side by side.
#include "kmhelper/conversation.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "helperlink/series_lines.h"
#include "kmhelper/cxl.h"
#include "platform/process/wait_length.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/conversation_run.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

using platform::link::HelperStartStep;
using platform::link::Msg;
using test::ConversationRun;

// The name of the pipe of the Calc that runs on a profile in `folder`, as its command line gives it;
// blank while none runs.
std::string CalcPipe(const std::string& folder)
{
    const std::string accept = "--accept=pipe,name=";
    std::string pipe;
    for (const int pid : test::ProcessesNaming("-env:UserInstallation=file://" + folder)) {
        const std::string args = km::test::ProcessFile(pid, "cmdline");
        if (const auto at = args.find(accept); at != std::string::npos) {
            pipe = args.substr(at + accept.size(), args.find(';', at) - at - accept.size());
        }
    }
    return pipe;
}

// Closes every workbook of the Calc that runs on a profile in `folder`, as the user does who closes
// its window without saving: through Calc's own pipe, named on its command line. A Calc busy with
// other work may not answer, or not close, at the first call: it is asked again until no workbook is
// open, for as long as the helper waits for Calc. Whether it did.
bool CloseWorkbooksInCalc(const std::string& folder)
{
    const int patience = SpreadsheetStartWait();
    std::string pipe;
    if (!test::WaitFor([&] { return !(pipe = CalcPipe(folder)).empty(); }, patience)) {
        ADD_FAILURE() << "no Calc runs on a profile in " << folder;
        return false;
    }
    const char* script =
        "import os, sys, time, uno\n"
        "local = uno.getComponentContext()\n"
        "resolver = local.ServiceManager.createInstanceWithContext(\n"
        "    'com.sun.star.bridge.UnoUrlResolver', local)\n"
        "until = time.monotonic() + int(sys.argv[2])\n"
        "while True:\n"
        "    try:\n"
        "        context = resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % sys.argv[1])\n"
        "        desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', context)\n"
        "        workbooks = desktop.Components.createEnumeration()\n"
        "        if not workbooks.hasMoreElements():\n"
        "            break\n"
        "        while workbooks.hasMoreElements():\n"
        "            workbooks.nextElement().close(True)\n"
        "    except Exception as error:\n"
        "        if time.monotonic() > until:\n"
        "            sys.exit('Calc did not close its workbooks: %s' % error)\n"
        "    time.sleep(0.2)\n"
        // Said before the interpreter ends: its end may fail on the bridge's objects Calc has let go.
        "sys.stdout.write('closed\\n')\n"
        "sys.stdout.flush()\n"
        "os._exit(0)\n";
    QProcess closing;
    closing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    closing.start(KM_UNO_PYTHON, {"-c", script, QString::fromStdString(pipe), QString::number(patience)});
    // The script gives up by itself; this bounds a call into Calc that never comes back.
    if (!closing.waitForFinished((patience + 60) * 1000)) {
        closing.kill();
        closing.waitForFinished();
        ADD_FAILURE() << "Calc's pipe " << pipe << " held the closing for good";
        return false;
    }
    const bool closed = closing.readAllStandardOutput().contains("closed");
    if (!closed) {
        ADD_FAILURE() << "the closing ended "
                      << (closing.exitStatus() == QProcess::NormalExit ? "with code " : "by signal ")
                      << closing.exitCode();
    }
    return closed;
}

enum class Stop { Bridge, Calc, Workbook };

// The spreadsheet stops while the user looks at the sheet: its bridge ends (and Calc with it), Calc
// itself is killed, or the user closes the workbook's window in Calc. On the button the helper says
// so, with the reason (`reason`, when it is not blank: the workbook closed, not the error of the
// call that found it gone), and the run ends there: none of the race's ratings goes to the main
// program, no rescore is asked for on them and no next race; the copy goes.
void StoppedAtTheSheet(Stop stop, const std::string& reason)
{
    km::test::TempDir dir;
    const test::SessionsIn sessions(dir.path());
    const test::OwnCalcSession own;
    test::WorkbookProgramFolder(dir.path(), true);
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);
    ASSERT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);

    const std::string calc = "-env:UserInstallation=file://" + dir.path();
    if (stop == Stop::Workbook) {
        ASSERT_TRUE(CloseWorkbooksInCalc(dir.path()));
    } else {
        const std::vector<int> stopping =
            test::ProcessesNaming(stop == Stop::Bridge ? dir.file("calc_bridge.py") : calc);
        ASSERT_FALSE(stopping.empty());
        for (const int pid : stopping) {
            ::kill(pid, stop == Stop::Bridge ? SIGTERM : SIGKILL);
        }
        ASSERT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(calc).empty(); }, 60));
    }

    EXPECT_EQ(run.conversation.next(), Conversation::Outcome::Failed);
    ASSERT_EQ(run.shown.messages.size(), 1U);
    const std::string told = "KMHelper - Error: The spreadsheet stopped while the new ratings of race 1 were read: ";
    EXPECT_EQ(run.shown.messages[0].substr(0, told.size()), told) << run.shown.messages[0];
    EXPECT_GT(run.shown.messages[0].find("\r\nKMHelper ends here"), told.size()) << "no reason given";
    if (!reason.empty()) {
        EXPECT_EQ(run.shown.messages[0].substr(told.size(), run.shown.messages[0].find("\r\n") - told.size()), reason);
    }
    EXPECT_EQ(run.main.numbers(test::kUpToTheFirstResults.size() + 1), test::kUpToTheFirstResults);
    EXPECT_FALSE(std::filesystem::exists(dir.file("club.xls")));
}

TEST(WorkbookConversation, ABridgeThatEndsAtTheSheetIsToldAndEndsTheRunWithNothingOfTheRaceSent)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    StoppedAtTheSheet(Stop::Bridge, ""); // whatever the system gives
}

TEST(WorkbookConversation, ACalcKilledAtTheSheetIsToldAndEndsTheRunWithNothingOfTheRaceSent)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    StoppedAtTheSheet(Stop::Calc, "");
}

TEST(WorkbookConversation, AWorkbookClosedInCalcAtTheSheetIsToldAndEndsTheRunWithNothingOfTheRaceSent)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    StoppedAtTheSheet(Stop::Workbook, "the workbook club.xls was closed in Calc");
}

// Calc dies while the helper waits for the rescore after race 1 of two sailed races: filling race 2
// fails, and the helper says that the spreadsheet stopped (not which Config entry it was at) and
// ends the run; nothing of race 2 is sent.
TEST(WorkbookConversation, ASpreadsheetThatStopsBeforeTheNextRaceIsFilledEndsTheRun)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    km::test::TempDir dir;
    const test::SessionsIn sessions(dir.path());
    const test::OwnCalcSession own;
    test::WorkbookProgramFolder(dir.path(), true);
    // Race 2 sailed as race 1 was, and a blank race 3 to hold its ratings.
    auto answers = test::WorkbookSeriesAnswers();
    std::string secondRace = answers[Msg::Results];
    for (std::size_t at = 0; (at = secondRace.find("\"101\"", at)) != std::string::npos; ++at) {
        secondRace.replace(at, 5, "\"102\"");
    }
    answers[Msg::Results] += secondRace;
    answers[Msg::Races] =
        test::SeriesLine("racerank", "1", "", "101") + test::SeriesLine("racesailed", "1", "", "101") +
        test::SeriesLine("racerank", "2", "", "102") + test::SeriesLine("racesailed", "1", "", "102") +
        test::SeriesLine("racerank", "3", "", "103") + test::SeriesLine("racesailed", "0", "", "103");
    // The rescore is answered only once Calc has gone; the helper waits for it meanwhile.
    const platform::process::WaitLengthForTest longWait(helperlink::ReplyWait(), std::chrono::seconds(120));
    ConversationRun run(answers, dir.path(), {.holdOn = Msg::Rescore});
    ASSERT_TRUE(run.linked);
    ASSERT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    const std::string calc = "-env:UserInstallation=file://" + dir.path();
    bool calcWent = false;
    std::thread calcDies([&] {
        if (test::WaitFor([&] { return run.main.held() == 1; }, 120)) {
            for (const int pid : test::ProcessesNaming(calc)) {
                ::kill(pid, SIGKILL);
            }
            calcWent = test::WaitFor([&] { return test::ProcessesNaming(calc).empty(); }, 60);
        }
        run.main.release();
    });
    const Conversation::Outcome outcome = run.conversation.next();
    calcDies.join();
    ASSERT_TRUE(calcWent);
    EXPECT_EQ(outcome, Conversation::Outcome::Failed);
    ASSERT_EQ(run.shown.messages.size(), 1U);
    const std::string told = "KMHelper - Error: The spreadsheet stopped while race 2 was filled: ";
    EXPECT_EQ(run.shown.messages[0].substr(0, told.size()), told) << run.shown.messages[0];
    std::vector<Msg> numbers = test::kUpToTheFirstResults;
    numbers.insert(numbers.end(), 4, Msg::EntryRecord); // race 1's ratings, for race 2
    numbers.push_back(Msg::Rescore);
    numbers.push_back(Msg::Results);
    EXPECT_EQ(run.main.numbers(numbers.size() + 1), numbers);
    EXPECT_FALSE(std::filesystem::exists(dir.file("club.xls")));
}

enum class Taken { Not, ByALink, ByAnotherFolder };

// The folder of the helper's spreadsheet session may go from under it while Calc runs on (a cleaner,
// the runtime folder emptied as the user's last login ended), and a link or another folder of the
// user's may stand at its name since (`taken`): the session is known by the folder it made, not by
// its name or its owner. The next workbook is worked in a new session, not failed in the old one,
// whose profile and list of locks went with its folder; the bridge writes nothing of its own into
// what took the name, nor removes it.
void ReplacedWhenItsFolderHasGone(Taken taken)
{
    km::test::TempDir dir;
    const test::OwnCalcSession own;
    const std::string runtime = dir.file("runtime");
    test::MakePrivateFolder(runtime);
    std::string session;
    {
        const test::SessionsIn sessions(runtime);
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        const auto made = test::SessionFolders(runtime);
        ASSERT_EQ(made.size(), 1U);
        session = made.front();
    }
    std::filesystem::remove_all(session);
    const std::string planted = dir.file("planted");
    if (taken == Taken::ByALink) {
        std::filesystem::create_directory(planted);
        std::filesystem::create_directory_symlink(planted, session);
    } else if (taken == Taken::ByAnotherFolder) {
        test::MakePrivateFolder(session);
    }
    ASSERT_FALSE(test::ProcessesNaming("-env:UserInstallation=file://" + session).empty());

    test::WorkbookProgramFolder(dir.path(), true);
    ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
    ASSERT_TRUE(run.linked);
    EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
    EXPECT_EQ(run.shown.messages, std::vector<std::string>{});
    EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
    const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), helperlink::RecordMessage("rrat", "1.062", " 11", "102"));
    EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(session).empty(); }, 60))
        << "the old session's Calc runs on";
    if (taken != Taken::Not) {
        // The bridge keeps its lists there no more (the old Calc, which ends as it is asked, may
        // still put its profile where it was told it lies).
        const std::string into = taken == Taken::ByALink ? planted : session;
        EXPECT_TRUE(std::filesystem::exists(session));
        for (const char* list : {"owner", "locks", "sockets"}) {
            EXPECT_FALSE(std::filesystem::exists(into + "/" + list)) << list;
        }
    }
}

TEST(WorkbookConversation, ASessionWhoseFolderHasGoneIsReplacedByANewOne)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    ReplacedWhenItsFolderHasGone(Taken::Not);
}

TEST(WorkbookConversation, ASessionWhoseFoldersNameALinkTookIsReplacedByANewOne)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    ReplacedWhenItsFolderHasGone(Taken::ByALink);
}

TEST(WorkbookConversation, ASessionWhoseFoldersNameAnotherFolderOfTheUsersTookIsReplacedByANewOne)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    ReplacedWhenItsFolderHasGone(Taken::ByAnotherFolder);
}

// On a display KMHelper asks for a Calc that shows its workbooks; one installed without its window
// system cannot, and would die as the workbook opens: it works headless, and the user is told once
// a run of KMHelper, not again at the next workbook, also where that is worked in a new session
// because the first one's folder has gone.
TEST(WorkbookConversation, ACalcThatCannotShowAWindowWorksHeadlessAndSaysSoOnce)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    km::test::TempDir bin;
    test::WriteHeadlessOnlySoffice(bin.path());
    const char* path = std::getenv("PATH");
    test::ScopedEnvironment searchPath("PATH", bin.path() + ":" + (path != nullptr ? path : ""));
    const test::OwnCalcSession own(true);
    std::vector<std::vector<std::string>> shownPerWorkbook;
    for (int turn = 0; turn < 2; ++turn) {
        km::test::TempDir dir;
        test::WorkbookProgramFolder(dir.path(), true);
        ConversationRun run(test::WorkbookSeriesAnswers(), dir.path());
        ASSERT_TRUE(run.linked);
        EXPECT_EQ(run.conversation.start(HelperStartStep::ProgressiveHandicap, "NHC3"), Conversation::Outcome::Stopped);
        EXPECT_EQ(run.conversation.updateAll(), Conversation::Outcome::Finished);
        const std::vector<std::string> sent = run.main.texts(Msg::EntryRecord);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), helperlink::RecordMessage("rrat", "1.062", " 11", "102"));
        shownPerWorkbook.push_back(run.shown.messages);
        // The session's folder goes (a cleaner), so the next workbook starts a new session.
        const std::string folder = test::RunningSessionFolder();
        ASSERT_FALSE(folder.empty()) << "the session's folder was not found";
        std::filesystem::remove_all(folder);
    }
    EXPECT_EQ(shownPerWorkbook[0], std::vector<std::string>{std::string("KMHelper: ") + kHeadlessSpreadsheetMessage});
    EXPECT_EQ(shownPerWorkbook[1], std::vector<std::string>{});
}

} // namespace
} // namespace kmhelper
