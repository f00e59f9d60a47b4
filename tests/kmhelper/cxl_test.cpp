// The spreadsheet driven for real: headless Calc on the shipped template.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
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
#include "tests/support/stranger.h"

namespace kmhelper {
namespace {

[[maybe_unused]] auto* const kSessionEnd = ::testing::AddGlobalTestEnvironment(new test::CalcSessionEnd);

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
        const test::SessionsIn sessions(dir.path());
        const test::ScopedStartWait shortWait(2);
        SetSpreadsheetOnScreen(c.onScreen);
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        SetSpreadsheetOnScreen(false);
        EXPECT_FALSE(started);
        EXPECT_FALSE(xl.attached());
        EXPECT_EQ(xl.error(), c.reason);
        EXPECT_EQ(test::ProcessesNaming(dir.path()), std::vector<int>{});
        const std::string args = test::ProfilesAsPaths(km::test::ReadBytes(dir.file("soffice-args")), '\n');
        EXPECT_NE(args.find("-env:UserInstallation=file://" + dir.path() + "/kmhelper/kmhelper-calc-"),
                  std::string::npos);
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
        const test::SessionsIn sessions(dir.path());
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
        EXPECT_EQ(test::SessionFolders(dir.path()), std::vector<std::string>{});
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
        const test::SessionsIn sessions(dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        const std::vector<std::string> profiles = test::SessionFolders(dir.path());
        ASSERT_EQ(profiles.size(), 1U);
        sockets = test::ListedSockets(profiles[0]);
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
    EXPECT_EQ(test::SessionFolders(dir.path()), std::vector<std::string>{});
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
        const test::SessionsIn sessions(dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
        const mode_t before = ::umask(0);
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        ::umask(before);
        ASSERT_TRUE(started) << xl.error();
        const std::vector<std::string> profiles = test::SessionFolders(dir.path());
        ASSERT_EQ(profiles.size(), 1U);
        sockets = test::ListedSockets(profiles[0]);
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
// with its session's folder, its sockets and the lock it kept beside the workbook (which would hold
// the workbook's name from the next run), instead of running on beneath nobody. Another Calc's lock
// stays, and so does a socket of the user's that the session's list names but that does not lie
// where Calc makes its pipes, however it is spelt.
TEST(CXL, ABridgeKilledOutrightTakesItsCalcAlong)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    km::test::ShortTempDir elsewhere;
    const std::string notAPipe = elsewhere.file("OSL_PIPE_" + std::to_string(::getuid()) + "_kmhelper-elsewhere");
    ASSERT_TRUE(test::MakeSocketFile(notAPipe));
    {
        const test::SessionsIn sessions(dir.path());
        const test::OwnCalcSession own; // ended also when the test fails half-way
        const std::string othersLock = ",someone,elsewhere,16.12.2026 07:25,file:///home/someone/.config/lo/user;";
        std::ofstream(dir.file(".~lock.theirs.xls#")) << othersLock;
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        ASSERT_FALSE(test::ProcessesNaming("-env:UserInstallation=file://" + dir.path()).empty());
        ASSERT_TRUE(std::filesystem::exists(dir.file(".~lock.club.xls#")));
        const std::vector<std::string> folders = test::SessionFolders(dir.path());
        ASSERT_EQ(folders.size(), 1U);
        const std::vector<std::string> sockets = test::ListedSockets(folders[0]);
        EXPECT_FALSE(sockets.empty()) << "Calc's sockets were not noted";
        std::ofstream(folders[0] + "/sockets", std::ios::app) << notAPipe << "\n/tmp/.." << notAPipe << "\n";
        const int bridge = test::SessionBridge();
        ASSERT_NE(bridge, 0) << "the session's bridge was not found";
        ::kill(bridge, SIGKILL);
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(folders[0]).empty(); }, 60));
        EXPECT_TRUE(test::WaitFor([&] { return test::SessionFolders(dir.path()).empty(); }, 30));
        EXPECT_FALSE(std::filesystem::exists(dir.file(".~lock.club.xls#")));
        EXPECT_EQ(km::test::ReadBytes(dir.file(".~lock.theirs.xls#")), othersLock);
        for (const std::string& socket : sockets) {
            EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
        }
        EXPECT_EQ(std::filesystem::symlink_status(notAPipe).type(), std::filesystem::file_type::socket);
        EndSpreadsheetSession();
    }
}

// The session's folder lies where no other user can put anything at its name. The temporary folder
// is shared as /tmp is (sticky, open to all); once the session's folder has gone (a cleaner), another
// user tries to put a folder of his own at its name, with a list of sockets that names a pipe of
// another Calc of the user's and, as Calc's profile, a link to the user's own Calc settings. The
// session is used, and its bridge killed outright, so that its watcher ends it and cleans up:
// nothing of the user's is written through what he put there, nothing of his is removed, and the
// user's pipe stays.
TEST(CXL, NoOtherUserCanPutAnythingAtTheNameOfTheSessionsFolder)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    SKIP_WITHOUT_CALC();
    namespace fs = std::filesystem;
    km::test::TempDir dir;
    // The other user passes through to the shared folder; the user's own settings are his alone.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string settings = dir.file("libreoffice/user/registrymodifications.xcu");
    test::MakePrivateFolder(dir.file("libreoffice/user"));
    std::ofstream(settings) << "the user's own settings\n";
    const test::UsersCalcPipe pipe;
    ASSERT_TRUE(pipe.there());
    test::ScopedEnvironment temporary("TMPDIR", shared);
    const test::OwnCalcSession own; // ended also when the test fails half-way
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    const std::string session = test::RunningSessionFolder();
    ASSERT_FALSE(session.empty()) << "the session's folder was not found";
    fs::remove_all(session);
    const int planted = km::test::AsStranger([&] {
        if (::mkdir(session.c_str(), 0777) != 0) {
            return 0;
        }
        ::chmod(session.c_str(), 0777);
        std::ofstream(session + "/sockets") << pipe.path() << "\n";
        return ::symlink(fs::path(settings).parent_path().c_str(), (session + "/user").c_str()) == 0 ? 1 : 2;
    });
    EXPECT_EQ(planted, 0) << "another user put a folder at the name of the session's folder";
    xl.OPEN(test::TemplateCopy(dir.path(), "club.xls")); // which may fail, the profile being gone
    const int bridge = test::SessionBridge();
    ASSERT_NE(bridge, 0) << "the session's bridge was not found";
    ::kill(bridge, SIGKILL);
    EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(session).empty(); }, 60))
        << "the session's Calc or its watcher runs on";
    EXPECT_TRUE(pipe.there()) << "a pipe of the user's other Calc was removed";
    EXPECT_EQ(km::test::ReadBytes(settings), "the user's own settings\n");
    if (planted > 0) {
        EXPECT_EQ(km::test::ReadBytes(session + "/sockets"), pipe.path() + "\n");
        EXPECT_FALSE(fs::exists(session + "/locks"));
        EXPECT_EQ(fs::symlink_status(session + "/user").type(), fs::file_type::symlink);
        fs::remove_all(session);
    }
    EndSpreadsheetSession();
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
        test::MakePrivateFolder(profile);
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
    km::test::TempDir dir;
    const std::string goneOwner = std::to_string(::getpid()) + " not-" + platform::link::ProcessStartMark(::getpid());
    // A pipe of another Calc of this user's, where Calc makes its pipes.
    const test::UsersCalcPipe pipe;
    std::ofstream(dir.file("elsewhere-list")) << pipe.path() << "\n";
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
        test::MakePrivateFolder(profile + "/user");
        std::filesystem::permissions(profile, std::filesystem::perms::owner_all);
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
    EXPECT_TRUE(pipe.there());
}

// What a start ends of a bridge that is gone is that bridge's Calc (each process with the profile
// argument the bridge gave it, however its address is spelt) and its watcher, and nothing else of
// the user's: not a program that merely names the folder, a file in it or a name that begins
// like it (a name that someone else may have chosen for a file the user then opens).
TEST(CXL, AStartEndsTheGoneBridgesCalcAndWatcherAndNothingElse)
{
    km::test::TempDir dir;
    const std::string temporary = dir.file("tmp folder");
    const std::string profile = temporary + "/kmhelper-calc-gone";
    test::MakePrivateFolder(profile + "/user");
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_all);
    std::filesystem::permissions(profile, std::filesystem::perms::owner_all);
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

// A start cleans up only in a sessions' folder of the user's alone, and only the session folders of
// the user's alone in it, never through a link: a link at either name, a folder open to others or
// another user's is neither followed nor emptied, and the gone bridge's files it holds stay. (A
// session folder is made the user's alone; what is not was put there by someone else.)
TEST(CXL, AStartCleansUpOnlyInFoldersOfTheUsersAlone)
{
    namespace fs = std::filesystem;
    km::test::TempDir dir;
    const std::string goneOwner = std::to_string(::getpid()) + " not-" + platform::link::ProcessStartMark(::getpid());
    // A folder as a gone bridge leaves it.
    const auto leftBehind = [&](const std::string& folder) {
        test::MakePrivateFolder(folder + "/tmp");
        fs::permissions(folder, fs::perms::owner_all);
        std::ofstream(folder + "/owner") << goneOwner << "\n";
        std::ofstream(folder + "/tmp/lu1234.tmp") << "";
    };
    enum class Fault { None, SessionsLinked, SessionsOpen, SessionsOthers, SessionLinked, SessionOpen, SessionOthers };
    struct Case {
        const char* what;
        Fault fault;
    };
    const Case cases[] = {
        {"nothing amiss: the left folder goes", Fault::None},
        {"the sessions' folder is a link", Fault::SessionsLinked},
        {"the sessions' folder is open to others", Fault::SessionsOpen},
        {"the sessions' folder is another user's", Fault::SessionsOthers},
        {"the session folder is a link", Fault::SessionLinked},
        {"the session folder is open to others", Fault::SessionOpen},
        {"the session folder is another user's", Fault::SessionOthers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.fault == Fault::SessionsOthers || c.fault == Fault::SessionOthers) && !km::test::StrangerAvailable()) {
            continue; // only the superuser can give a folder to another user
        }
        const std::string base = dir.file(std::to_string(&c - cases));
        const std::string sessions = base + "/kmhelper";
        const std::string real = base + "/real"; // where a link leads
        std::string left = sessions + "/kmhelper-calc-left";
        test::MakePrivateFolder(c.fault == Fault::SessionsLinked ? real : sessions);
        if (c.fault == Fault::SessionsLinked) {
            fs::create_directory_symlink(real, sessions);
            left = real + "/kmhelper-calc-left";
        }
        if (c.fault == Fault::SessionLinked) {
            leftBehind(real);
            fs::create_directory_symlink(real, left);
        } else {
            leftBehind(left);
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (c.fault == Fault::SessionsOpen || c.fault == Fault::SessionOpen) {
            ASSERT_EQ(::chmod((c.fault == Fault::SessionsOpen ? sessions : left).c_str(), 0755), 0);
        } else if (c.fault == Fault::SessionsOthers || c.fault == Fault::SessionOthers) {
            ASSERT_EQ(
                ::chown((c.fault == Fault::SessionsOthers ? sessions : left).c_str(), nobody->pw_uid, nobody->pw_gid),
                0);
        }
        RemoveLeftSpreadsheetProfiles(sessions);
        const std::string held = c.fault == Fault::SessionLinked ? real : left;
        EXPECT_EQ(fs::exists(held + "/tmp/lu1234.tmp"), c.fault != Fault::None);
        EXPECT_EQ(fs::exists(held + "/owner"), c.fault != Fault::None);
        if (c.fault == Fault::SessionLinked) {
            EXPECT_EQ(fs::symlink_status(left).type(), fs::file_type::symlink);
        }
    }
}

TEST(CXL, ACellReferenceIsTheColumnLettersAndTheRow)
{
    EXPECT_EQ(CellReference("C", 5), "C5");
    EXPECT_EQ(CellReference("AB", 12), "AB12");
}

} // namespace
} // namespace kmhelper
