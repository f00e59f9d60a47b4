// The spreadsheet driven for real: headless Calc on the shipped template.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kmhelper/calc_leftovers.h"
#include "platform/link/instances.h"
#include "platform/process/piped_program.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

[[maybe_unused]] auto* const kSessionEnd = ::testing::AddGlobalTestEnvironment(new test::CalcSessionEnd);

// The spreadsheet session's bridge: the child of this program that runs calc_bridge.py (not its
// watcher); 0 when there is none.
int SessionBridge()
{
    for (const int pid : test::ProcessesNaming("/calc_bridge.py")) {
        const std::string stat = km::test::ProcessFile(pid, "stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string state;
        int parent = 0;
        fields >> state >> parent;
        if (parent == ::getpid() && km::test::ProcessFile(pid, "cmdline").find("--watch") == std::string::npos) {
            return pid;
        }
    }
    return 0;
}

TEST(CXL, ReadsTheConfigSheetAndWritesAndCalculatesTheMainSheet)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_EQ(xl.sheets(), (std::vector<std::string>{"Main", "Config"}));
    ASSERT_TRUE(xl.SELECTWS("Config"));
    CellTable config;
    ASSERT_TRUE(xl.GETUSED(config)) << xl.error();
    EXPECT_EQ(config.firstRow, 1);
    EXPECT_EQ(config.firstColumn, 1);
    ASSERT_GE(config.cells.size(), 3U);
    EXPECT_EQ(config.cells[1], (std::vector<std::string>{"version", "P1"}));
    EXPECT_EQ(config.cells[2], (std::vector<std::string>{"sheetsize", "60"})); // a number read back as text

    ASSERT_TRUE(xl.SELECTWS("Main"));
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation));
    for (const auto& [cell, value] : {std::pair{"A3", "11"}, {"D3", "1.000"}, {"E3", "1:00:00"}}) {
        ASSERT_TRUE(xl.STOREVAL(cell, value)) << xl.error();
    }
    double seconds = -1;
    ASSERT_TRUE(xl.READNUME("K3", seconds));
    EXPECT_EQ(seconds, 0); // manual: nothing worked out yet
    ASSERT_TRUE(xl.CALCNOW());
    EXPECT_EQ(xl.GETCALCU(), 0);
    ASSERT_TRUE(xl.READNUME("K3", seconds));
    EXPECT_EQ(seconds, 3600);
    xl.CLOSE("");
    EXPECT_FALSE(xl.isOpen());
}

TEST(CXL, AFormulaTextIsStoredAsTextAndAMissingSheetFails)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_FALSE(xl.SELECTWS("Results"));
    ASSERT_TRUE(xl.SELECTWS("Main"));
    // A boat named like a formula stays a name: nothing the series holds runs in the workbook.
    ASSERT_TRUE(xl.STOREVAL("C3", "=1+1"));
    double value = -1;
    ASSERT_TRUE(xl.READNUME("C3", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(xl.STOREVAL("ZZZZZ0", "1")); // no such cell
}

TEST(CXL, TheCalculationModeIsPutBackAndOnlyABlankTextCloses)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    int mode = 0;
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kAutomaticCalculation);
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation));
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation)); // a second change keeps the first mode to put back
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kManualCalculation);
    xl.CLOSE("keep");
    EXPECT_TRUE(xl.isOpen());
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kAutomaticCalculation);
    xl.CLOSE("");
    EXPECT_FALSE(xl.isOpen());
}

TEST(CXL, WithoutASpreadsheetProgramInitFails)
{
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    EndSpreadsheetSession();
    km::test::TempDir dir;
    setenv("PATH", dir.path().c_str(), 1);
    CXL xl;
    EXPECT_FALSE(SpreadsheetProgramFound());
    EXPECT_FALSE(xl.INIT(test::kProgramFolder));
    EXPECT_EQ(xl.error(), "soffice: No such file or directory");
    EXPECT_FALSE(xl.attached());
    EXPECT_FALSE(xl.OPEN(dir.file("any.xls")));
    setenv("PATH", saved.c_str(), 1);
}

// Calc that does not start: the reason is the system's, and nothing of it is left running (the
// launcher and the office it started both name the session's private profile, which lies in the
// test's temporary folder). On a display Calc is started to be seen, unless it is a Calc that
// cannot show a window (no window system plugin beside it), which would die as a workbook opens.
TEST(CXL, ACalcThatCannotStartIsEndedAndItsReasonGiven)
{
    struct Case {
        test::FakeCalc kind;
        bool onScreen;
        bool withWindows;
        bool headless;
        const char* reason;
    };
    const Case cases[] = {
        {test::FakeCalc::Hangs, true, true, false, "Calc did not start within 2 seconds"},
        {test::FakeCalc::Hangs, true, false, true, "Calc did not start within 2 seconds"},
        {test::FakeCalc::Hangs, false, true, true, "Calc did not start within 2 seconds"},
        {test::FakeCalc::EndsAtOnce, false, true, true, "Calc ended at start with exit status 3: cannot open display"},
    };
    SKIP_WITHOUT_CALC(); // the bridge needs Calc's own Python bridge even to fail
    EndSpreadsheetSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        km::test::TempDir dir;
        test::WriteFakeSoffice(dir.path(), c.kind, c.withWindows);
        const char* path = std::getenv("PATH");
        test::ScopedEnvironment searchPath("PATH", dir.path() + ":" + (path != nullptr ? path : ""));
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        SetSpreadsheetStartWait(2);
        SetSpreadsheetOnScreen(c.onScreen);
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        SetSpreadsheetStartWait(60);
        SetSpreadsheetOnScreen(false);
        EXPECT_FALSE(started);
        EXPECT_FALSE(xl.attached());
        EXPECT_EQ(xl.error(), c.reason);
        EXPECT_EQ(test::ProcessesNaming(dir.path()), std::vector<int>{});
        const std::string args = km::test::ReadBytes(dir.file("soffice-args"));
        EXPECT_NE(args.find("-env:UserInstallation=file://" + dir.path() + "/kmhelper-calc-"), std::string::npos);
        EXPECT_EQ(args.find("--headless") != std::string::npos, c.headless);
        EXPECT_EQ(args.find("--invisible") != std::string::npos, c.headless);
    }
}

// Calc killed under an open workbook: the request says why it failed, and ending the session
// removes all that Calc could not: its temporary files (which it keeps in its profile, not in the
// user's temporary folder), its sockets in /tmp and the profile itself.
TEST(CXL, ACalcThatDiedLeavesNothingBehindWhenTheSessionEnds)
{
    SKIP_WITHOUT_CALC();
    EndSpreadsheetSession();
    km::test::TempDir dir;
    std::vector<std::string> sockets;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        const std::vector<std::string> profiles = test::NamesBeginning(dir.path(), "kmhelper-calc-");
        ASSERT_EQ(profiles.size(), 1U);
        sockets = test::ListedSockets(dir.file(profiles[0]));
        EXPECT_FALSE(sockets.empty()) << "Calc's sockets were not noted";
        for (const int pid : test::ProcessesNaming(dir.path())) {
            if (km::test::ProcessFile(pid, "cmdline").find("calc_bridge") == std::string::npos) {
                ::kill(pid, SIGKILL);
            }
        }
        ASSERT_TRUE(test::WaitFor(
            [&] { return test::ProcessesNaming("-env:UserInstallation=file://" + dir.path()).empty(); }, 30));
        EXPECT_FALSE(xl.SELECTWS("Main"));
        EXPECT_NE(xl.error(), "");
        EndSpreadsheetSession();
    }
    EXPECT_EQ(test::NamesBeginning(dir.path(), "kmhelper-calc-"), std::vector<std::string>{});
    EXPECT_EQ(test::NamesBeginning(dir.path(), "lu"), std::vector<std::string>{});
    for (const std::string& socket : sockets) {
        EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
    }
}

// A workbook Calc cannot read, whether it looks like an Excel workbook or not: opening it fails at
// once with the reason; Calc asks nothing (on a display it would ask how to import it as text, and
// the helper would wait on that question), and the session goes on.
TEST(CXL, AnUnreadableWorkbookFailsAtOnceWithoutAQuestion)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    const std::string whole = km::test::ReadBytes(test::kProgramFolder + "/Templates/KMNHC3.xls");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short.xls", whole.substr(0, whole.size() / 3)},
        {"garbage.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "garbage, garbage\n"},
        {"text.xls", "Id\tSail no\n11\t101\n"},
    };
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.file(c.name), std::ios::binary) << c.bytes;
        EXPECT_FALSE(xl.OPEN(dir.file(c.name)));
        EXPECT_EQ(xl.error(), "not a workbook: " + dir.file(c.name));
    }
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_TRUE(xl.SELECTWS("Config"));
}

// Calc's pipe lets whoever connects to it act as the user: it is the user's alone, also when the
// user's umask would let everybody in.
TEST(CXL, CalcsSocketsAreTheUsersAloneWhateverTheUmask)
{
    SKIP_WITHOUT_CALC();
    EndSpreadsheetSession();
    km::test::TempDir dir;
    std::vector<std::string> sockets;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        const mode_t before = ::umask(0);
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        ::umask(before);
        ASSERT_TRUE(started) << xl.error();
        const std::vector<std::string> profiles = test::NamesBeginning(dir.path(), "kmhelper-calc-");
        ASSERT_EQ(profiles.size(), 1U);
        sockets = test::ListedSockets(dir.file(profiles[0]));
        EXPECT_FALSE(sockets.empty()) << "Calc's sockets were not noted";
        for (const std::string& socket : sockets) {
            struct stat info {};
            ASSERT_EQ(::stat(socket.c_str(), &info), 0) << socket;
            EXPECT_EQ(info.st_mode & 077, 0U) << socket << " is open to others: " << std::oct << info.st_mode;
        }
        EndSpreadsheetSession();
    }
}

// The bridge killed outright, with no chance to end anything: its Calc goes with it all the same,
// with its profile, instead of running on beneath nobody.
TEST(CXL, ABridgeKilledOutrightTakesItsCalcAlong)
{
    SKIP_WITHOUT_CALC();
    EndSpreadsheetSession();
    km::test::TempDir dir;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        ASSERT_FALSE(test::ProcessesNaming("-env:UserInstallation=file://" + dir.path()).empty());
        const int bridge = SessionBridge();
        ASSERT_NE(bridge, 0) << "the session's bridge was not found";
        ::kill(bridge, SIGKILL);
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path() + "/kmhelper-calc-").empty(); }, 60));
        EXPECT_TRUE(test::WaitFor([&] { return test::NamesBeginning(dir.path(), "kmhelper-calc-").empty(); }, 30));
        EndSpreadsheetSession();
    }
}

// What a start finds of a bridge that is gone: the Calc still running on its profile (whose
// watcher was killed as well) is ended and the profile removed; a profile whose bridge runs, or one
// that is still being made, is left with its Calc.
TEST(CXL, AStartEndsTheCalcOfABridgeThatIsGone)
{
    km::test::TempDir dir;
    const std::string liveMark = platform::link::ProcessStartMark(::getpid());
    struct Case {
        const char* profile;
        std::string owner; // blank: none yet
        bool left;
    };
    const Case cases[] = {
        {"kmhelper-calc-gone", std::to_string(::getpid()) + " not-" + liveMark, false},
        {"kmhelper-calc-running", std::to_string(::getpid()) + " " + liveMark, true},
        {"kmhelper-calc-starting", "", true},
    };
    std::vector<std::unique_ptr<platform::process::PipedProgram>> calcs;
    for (const Case& c : cases) {
        const std::string profile = dir.file(c.profile);
        std::filesystem::create_directories(profile + "/user");
        if (!c.owner.empty()) {
            std::ofstream(profile + "/owner") << c.owner << "\n";
        }
        // A Calc on that profile, as the system lists it.
        calcs.push_back(std::make_unique<platform::process::PipedProgram>());
        ASSERT_TRUE(calcs.back()->start(
            "/bin/sh", {"-c", "read line", "soffice.bin", "-env:UserInstallation=file://" + profile + "/user"}));
        ASSERT_TRUE(test::WaitFor([&] { return !test::ProcessesNaming(profile + "/user").empty(); }, 10));
    }
    RemoveLeftSpreadsheetProfiles(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        EXPECT_EQ(test::ProcessesNaming(dir.file(c.profile)).empty(), !c.left);
        EXPECT_EQ(std::filesystem::exists(dir.file(c.profile)), c.left);
    }
}

TEST(CXL, ACellReferenceIsTheColumnLettersAndTheRow)
{
    EXPECT_EQ(CellReference("C", 5), "C5");
    EXPECT_EQ(CellReference("AB", 12), "AB12");
}

} // namespace
} // namespace kmhelper
