// Spreadsheet sessions of the tests' own: a Calc that cannot start or finds its pipe taken, one that
// dies or is left by a bridge killed outright, and the session's folder, which no other user can
// reach. Each test is an entry of its own (tests/kmhelper/CMakeLists.txt), so that these, which
// start Calc afresh, run side by side.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

namespace kmhelper {
namespace {

TEST(CalcSession, WithoutASpreadsheetProgramInitFails)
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
TEST(CalcSession, ACalcThatCannotStartIsEndedAndItsReasonGiven)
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
    SKIP_WITHOUT_CALC_PROGRAM(); // the bridge needs Calc's own Python bridge even to fail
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
TEST(CalcSession, AStartRefusesAPipeThatIsNotItsOwnCalcsSocket)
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
    SKIP_WITHOUT_CALC_PROGRAM(); // the bridge needs Calc's own Python bridge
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
TEST(CalcSession, ACalcThatDiedLeavesNothingBehindWhenTheSessionEnds)
{
    SKIP_WITHOUT_CALC_PROGRAM();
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

// Calc's pipe lets whoever connects to it act as the user: it is the user's alone, also when the
// user's umask would let everybody in.
TEST(CalcSession, CalcsSocketsAreTheUsersAloneWhateverTheUmask)
{
    SKIP_WITHOUT_CALC_PROGRAM();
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
TEST(CalcSession, ABridgeKilledOutrightTakesItsCalcAlong)
{
    SKIP_WITHOUT_CALC_PROGRAM();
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
// user's pipe stays, while the session's Calc's own pipes go, although their list went with the
// folder.
TEST(CalcSession, NoOtherUserCanPutAnythingAtTheNameOfTheSessionsFolder)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    SKIP_WITHOUT_CALC_PROGRAM();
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
    const std::vector<std::string> calcsPipes = test::ListedSockets(session);
    EXPECT_FALSE(calcsPipes.empty()) << "Calc's sockets were not noted";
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
    for (const std::string& socket : calcsPipes) {
        EXPECT_FALSE(fs::exists(socket)) << socket << ", a pipe of the session's Calc, was left behind";
    }
    EXPECT_EQ(km::test::ReadBytes(settings), "the user's own settings\n");
    if (planted > 0) {
        EXPECT_EQ(km::test::ReadBytes(session + "/sockets"), pipe.path() + "\n");
        EXPECT_FALSE(fs::exists(session + "/locks"));
        EXPECT_EQ(fs::symlink_status(session + "/user").type(), fs::file_type::symlink);
        fs::remove_all(session);
    }
    EndSpreadsheetSession();
}

} // namespace
} // namespace kmhelper
