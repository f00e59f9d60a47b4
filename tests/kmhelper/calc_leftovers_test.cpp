// What the helper's start finds of bridges that are gone: it ends their Calc and watcher, and removes
// their session folders and the Calc pipes they list, reaching only what is the user's alone.
#include "kmhelper/calc_leftovers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/link/instances.h"
#include "platform/process/piped_program.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

namespace kmhelper {
namespace {

// What a start finds of a bridge that is gone: the Calc still running on its profile (whose
// watcher was killed as well) is ended and the profile removed; a profile whose bridge runs, or one
// that is still being made, is left with its Calc.
TEST(CalcLeftovers, AStartEndsTheCalcOfABridgeThatIsGone)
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
TEST(CalcLeftovers, AStartReadsOnlyRegularFilesAsTheListsOfABridgeThatIsGone)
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
TEST(CalcLeftovers, AStartEndsTheGoneBridgesCalcAndWatcherAndNothingElse)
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
TEST(CalcLeftovers, AStartCleansUpOnlyInFoldersOfTheUsersAlone)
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

} // namespace
} // namespace kmhelper
