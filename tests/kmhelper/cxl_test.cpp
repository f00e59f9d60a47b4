// The spreadsheet driven for real: headless Calc on the shipped template.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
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
        const std::string args = test::ProfilesAsPaths(km::test::ReadBytes(dir.file("soffice-args")), '\n');
        EXPECT_NE(args.find("-env:UserInstallation=file://" + dir.path() + "/kmhelper-calc-"), std::string::npos);
        EXPECT_EQ(args.find("--headless") != std::string::npos, c.headless);
        EXPECT_EQ(args.find("--invisible") != std::string::npos, c.headless);
    }
}

// Calc's pipe is a name in the shared temporary folder that anyone can read off Calc's command line.
// Whatever another program put under it before Calc made its socket (a link to another user's Calc,
// a socket of another user or of no process of Calc's), the bridge does not connect: it ends its
// Calc and says why. (A workbook opened through such a pipe would be read and rated by another
// user's Calc.)
TEST(CXL, AStartRefusesAPipeThatIsNotItsOwnCalcsSocket)
{
    struct Case {
        test::PipeFault fault;
        const char* reason;
    };
    const Case cases[] = {
        {test::PipeFault::Link, "is a link"},
        {test::PipeFault::OtherOwner, "belongs to another user"},
        {test::PipeFault::NotHeld, "is not held by the Calc that KMHelper started"},
        {test::PipeFault::HeldElsewhere, "is not held by the Calc that KMHelper started"},
    };
    SKIP_WITHOUT_CALC(); // the bridge needs Calc's own Python bridge
    EndSpreadsheetSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.fault == test::PipeFault::OtherOwner && ::geteuid() != 0) {
            continue; // only the superuser can make a socket another user owns
        }
        km::test::ShortTempDir dir;
        // The other user's Calc, listening where the link leads.
        const int elsewhere = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        dir.file("elsewhere.sock").copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(elsewhere, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::listen(elsewhere, 1);
        test::WriteFakeSofficeFindingItsPipeTaken(dir.path(), c.fault);
        const char* path = std::getenv("PATH");
        test::ScopedEnvironment searchPath("PATH", dir.path() + ":" + (path != nullptr ? path : ""));
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        const std::string pipe = km::test::ReadBytes(dir.file("pipe-path"));
        if (std::filesystem::exists(dir.file("holder"))) {
            ::kill(std::stoi(km::test::ReadBytes(dir.file("holder"))), SIGKILL);
        }
        ::close(elsewhere);
        EXPECT_FALSE(started);
        EXPECT_EQ(xl.error(), "Calc's pipe " + pipe + " " + c.reason +
                                  ": KMHelper talks only to the Calc it started, which has been ended");
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path()).empty(); }, 30))
            << "the Calc that found its pipe taken is still running";
        EXPECT_EQ(test::NamesBeginning(dir.path(), "kmhelper-calc-"), std::vector<std::string>{});
        std::filesystem::remove(pipe);
    }
}

// Calc killed under an open workbook: the request says why it failed, and ending the session
// removes all that Calc could not: its temporary files (which it keeps in its profile, not in the
// user's temporary folder), its sockets in /tmp and the profile itself.
TEST(CXL, ACalcThatDiedLeavesNothingBehindWhenTheSessionEnds)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    std::vector<std::string> sockets;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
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

// A workbook Calc cannot read, whether it looks like an Excel workbook or not, or no regular file at
// all: opening it fails at once with the reason; Calc asks nothing (on a display it would ask how
// to import it as text, and the helper would wait on that question), and the session goes on.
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
    // A FIFO put under the workbook's name would hold Calc, and the helper, for good.
    ASSERT_EQ(::mkfifo(dir.file("fifo.xls").c_str(), 0600), 0);
    EXPECT_FALSE(xl.OPEN(dir.file("fifo.xls")));
    EXPECT_EQ(xl.error(), "not a workbook: " + dir.file("fifo.xls"));
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_TRUE(xl.SELECTWS("Config"));
}

// Calc's pipe lets whoever connects to it act as the user: it is the user's alone, also when the
// user's umask would let everybody in.
TEST(CXL, CalcsSocketsAreTheUsersAloneWhateverTheUmask)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    std::vector<std::string> sockets;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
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
// with its profile and the lock it kept beside the workbook (which would hold the workbook's name
// from the next run), instead of running on beneath nobody. Another Calc's lock stays.
TEST(CXL, ABridgeKilledOutrightTakesItsCalcAlong)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
        const std::string othersLock = ",someone,elsewhere,16.12.2026 07:25,file:///home/someone/.config/lo/user;";
        std::ofstream(dir.file(".~lock.theirs.xls#")) << othersLock;
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        ASSERT_FALSE(test::ProcessesNaming("-env:UserInstallation=file://" + dir.path()).empty());
        ASSERT_TRUE(std::filesystem::exists(dir.file(".~lock.club.xls#")));
        const int bridge = SessionBridge();
        ASSERT_NE(bridge, 0) << "the session's bridge was not found";
        ::kill(bridge, SIGKILL);
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path() + "/kmhelper-calc-").empty(); }, 60));
        EXPECT_TRUE(test::WaitFor([&] { return test::NamesBeginning(dir.path(), "kmhelper-calc-").empty(); }, 30));
        EXPECT_FALSE(std::filesystem::exists(dir.file(".~lock.club.xls#")));
        EXPECT_EQ(km::test::ReadBytes(dir.file(".~lock.theirs.xls#")), othersLock);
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

// A gone bridge's lists are read only when they are regular files: a FIFO under the name "owner"
// or "sockets" would hold KMHelper's start for good (its window not yet shown), and a link would
// have the start read a list of someone else's choosing. Unread, the folder counts as one whose
// bridge never named itself (gone once it is old enough) or as one that lists no sockets: it goes,
// and nothing the link leads to is removed.
TEST(CXL, AStartReadsOnlyRegularFilesAsTheListsOfABridgeThatIsGone)
{
    km::test::ShortTempDir dir;
    const std::string goneOwner = std::to_string(::getpid()) + " not-" + platform::link::ProcessStartMark(::getpid());
    // One of this user's sockets in the shared temporary folder, named as Calc names its own.
    const std::string socket = dir.file("OSL_PIPE_0_kmhelper-elsewhere");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::ofstream(dir.file("elsewhere-list")) << socket << "\n";
    enum class Kind { Fifo, Link };
    struct Case {
        const char* profile;
        const char* list; // the one that is no regular file
        Kind kind;
    };
    const Case cases[] = {
        {"kmhelper-calc-fifo-owner", "owner", Kind::Fifo},
        {"kmhelper-calc-fifo-sockets", "sockets", Kind::Fifo},
        {"kmhelper-calc-linked-sockets", "sockets", Kind::Link},
    };
    for (const Case& c : cases) {
        const std::string profile = dir.file(c.profile);
        std::filesystem::create_directories(profile + "/user");
        const std::string list = profile + "/" + c.list;
        if (c.kind == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(dir.file("elsewhere-list"), list);
        }
        if (std::string(c.list) != "owner") {
            std::ofstream(profile + "/owner") << goneOwner << "\n";
        }
        // Made a while ago, longer than a bridge takes to name itself.
        std::filesystem::last_write_time(profile,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    auto start = std::async(std::launch::async, [&] { RemoveLeftSpreadsheetProfiles(dir.path()); });
    const bool returned = start.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // A start held by a FIFO is let go, so that the test fails instead of waiting without end.
    while (start.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const Case& c : cases) {
            ::close(::open((dir.file(c.profile) + "/" + c.list).c_str(), O_WRONLY | O_NONBLOCK));
        }
    }
    EXPECT_TRUE(returned) << "the start waited on a FIFO";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.profile)));
    }
    EXPECT_EQ(std::filesystem::symlink_status(socket).type(), std::filesystem::file_type::socket);
}

// What a start ends of a bridge that is gone is that bridge's Calc (each process with the profile
// argument the bridge gave it, however its address is spelt) and its watcher, and nothing else of
// the user's: not a program that merely names the folder, a file in it or a name that begins
// like it (leftover folders show in the shared temporary folder, so another user can choose such a
// name for a file the user then opens).
TEST(CXL, AStartEndsTheGoneBridgesCalcAndWatcherAndNothingElse)
{
    km::test::TempDir dir;
    const std::string temporary = dir.file("tmp folder");
    const std::string profile = temporary + "/kmhelper-calc-gone";
    std::filesystem::create_directories(profile + "/user");
    std::ofstream(profile + "/owner") << ::getpid() << " not-" << platform::link::ProcessStartMark(::getpid()) << "\n";
    struct Case {
        const char* what;
        std::vector<std::string> args; // after the program's name
        bool ended;
    };
    const Case cases[] = {
        {"Calc", {"-env:UserInstallation=file://" + dir.file("tmp%20folder/kmhelper-calc-gone/user")}, true},
        {"Calc's launcher", {"--headless", "-env:UserInstallation=file://" + profile + "/user", "--accept=x"}, true},
        {"the watcher", {"calc_bridge.py", "--watch", "4321", profile}, true},
        {"a series named like the folder", {"open=" + profile + "-results.blw"}, false},
        {"a file in a copy of the folder", {profile + ".bak/notes.txt"}, false},
        {"a file in the folder", {profile + "/user/registrymodifications.xcu"}, false},
        {"another profile", {"-env:UserInstallation=file://" + profile + "/user2"}, false},
        {"another folder's watcher", {"calc_bridge.py", "--watch", "4321", profile + "-other"}, false},
    };
    // Each program is a shell waiting for a line, its name telling the cases apart.
    const auto name = [](std::size_t k) { return "program-of-case-" + std::to_string(k) + "-"; };
    std::vector<std::unique_ptr<platform::process::PipedProgram>> programs;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::vector<std::string> args{"-c", "read line", name(k)};
        args.insert(args.end(), cases[k].args.begin(), cases[k].args.end());
        programs.push_back(std::make_unique<platform::process::PipedProgram>());
        ASSERT_TRUE(programs.back()->start("/bin/sh", args)) << cases[k].what;
    }
    ASSERT_TRUE(test::WaitFor(
        [&] {
            for (std::size_t k = 0; k < std::size(cases); ++k) {
                if (test::ProcessesNaming(name(k)).empty()) {
                    return false;
                }
            }
            return true;
        },
        10));
    RemoveLeftSpreadsheetProfiles(temporary);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(test::ProcessesNaming(name(k)).empty(), cases[k].ended);
    }
    EXPECT_FALSE(std::filesystem::exists(profile));
}

TEST(CXL, ACellReferenceIsTheColumnLettersAndTheRow)
{
    EXPECT_EQ(CellReference("C", 5), "C5");
    EXPECT_EQ(CellReference("AB", 12), "AB12");
}

} // namespace
} // namespace kmhelper
