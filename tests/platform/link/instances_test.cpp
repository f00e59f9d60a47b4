/*
 * Checks how running instances find one another through a folder with one small text file per
 * process, named by process number. Tests plant entries, through the library or as raw text, then
 * ask for the other instances and look at both the answer and the files left behind. The asking
 * itself clears out entries of ended processes, so checks on the files come after it. Since an
 * entry counts only while its process runs, the parent process and process 1 stand in for other
 * instances. The folder setting and the registration are process-wide, so the fixture sets them up
 * and undoes them around each test.
 */
#include "platform/link/instances.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"

namespace {

using platform::link::InstanceEntry;

// A file that can't be opened gives an empty string, so a search in the result then simply finds
// nothing.
std::string ReadAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the event loop until `done` holds or two seconds have passed.
template <class Done> bool PumpUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more after the loop, so a condition met in the last pass counts even when the
    // time has run out; `done` must therefore bear being called repeatedly.
    return done();
}

class InstancesTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the folder exists by now, and no test starts out
    // on the user's real one.
    InstancesTest() { platform::link::SetInstanceFolder(dir_.path()); }
    ~InstancesTest() override
    {
        // Runs as well after tests that never registered, or that already unregistered themselves.
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    // An entry for a running process, as that process would have written it.
    InstanceEntry Running(std::int64_t pid, const std::string& title)
    {
        InstanceEntry entry;
        entry.pid = pid;
        // The start mark goes with the number: an entry whose mark differs from the running
        // process's counts as that of an ended one.
        entry.started = platform::link::ProcessStartMark(pid);
        entry.title = title;
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
        EXPECT_TRUE(platform::link::WriteInstanceEntry(dir_.path(), entry));
        return entry;
    }

    std::string OwnFile() const { return dir_.file(std::to_string(::getpid()) + ".instance"); }

    // Socket paths are made under this folder, and a Unix socket address on Linux has room for
    // only 108 bytes.
    km::test::ShortTempDir dir_;
};

TEST_F(InstancesTest, OthersAreListedButNotThisInstance)
{
    ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
    platform::link::SetInstanceTitle("Keelmark - /race/Own.blw");
    // The \xE9 bytes are not valid UTF-8 here; the title must come back byte for byte.
    Running(::getppid(), "Keelmark - /race/Spring \xE9t\xE9.blw");
    Running(1, "Keelmark - 2.25.10");

    const auto others = platform::link::OtherInstances();
    ASSERT_EQ(others.size(), 2u);
    // Process 1 comes first although the parent's entry was written before it.
    EXPECT_EQ(others[0].pid, 1);
    EXPECT_EQ(others[0].title, "Keelmark - 2.25.10");
    EXPECT_EQ(others[1].id(), std::to_string(::getppid()));
    EXPECT_EQ(others[1].title, "Keelmark - /race/Spring \xE9t\xE9.blw");
    // This instance's entry does exist, so it was left out of the list on purpose and not for want
    // of a file.
    EXPECT_NE(ReadAll(OwnFile()).find("title=Keelmark - /race/Own.blw\n"), std::string::npos);
}

TEST_F(InstancesTest, EntriesOfEndedProcessesAreDropped)
{
    // The parent is alive, so only the altered start mark below can make this entry stale.
    InstanceEntry reused = Running(::getppid(), "Keelmark - /race/a.blw");
    reused.started = "1"; // the number now belongs to a process started later
    platform::link::WriteInstanceEntry(dir_.path(), reused);
    InstanceEntry gone;
    gone.pid = 99999999; // above any process number the system gives out
    gone.title = "Keelmark - /race/b.blw";
    platform::link::WriteInstanceEntry(dir_.path(), gone);

    EXPECT_TRUE(platform::link::OtherInstances().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.file(std::to_string(::getppid()) + ".instance")));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("99999999.instance")));
}

// Each file breaks one rule in turn: the ending of its name, the first line, a name that is a
// number, and a name that agrees with the pid line. Unlike entries of ended processes, these are
// not the library's to delete.
TEST_F(InstancesTest, FilesThatAreNotEntriesAreIgnoredAndKept)
{
    const std::string parent = std::to_string(::getppid());
    std::ofstream(dir_.file("notes.txt")) << "keelmark-instance\npid=1\ntitle=Keelmark - x\n";
    std::ofstream(dir_.file(parent + ".instance")) << "someone-else\npid=" << parent << "\ntitle=Keelmark - y\n";
    std::ofstream(dir_.file("12ab.instance")) << "keelmark-instance\npid=12\ntitle=Keelmark - z\n";
    std::ofstream(dir_.file("1.instance")) << "keelmark-instance\npid=" << parent << "\ntitle=Keelmark - w\n";

    EXPECT_TRUE(platform::link::OtherInstances().empty());
    for (const auto& name :
         {std::string("notes.txt"), parent + ".instance", std::string("12ab.instance"), std::string("1.instance")}) {
        EXPECT_TRUE(std::filesystem::exists(dir_.file(name))) << name;
    }
}

// A series path may hold a line break, and the title names the path: whatever a value holds, the
// entry keeps it on its own line, and it is read back as written.
TEST_F(InstancesTest, AValueWithLineBreaksStaysOnItsLineAndComesBackWhole)
{
    const std::string outside = dir_.path() + "/../../elsewhere.sock";
    // Written unescaped, the first title would add a second server line and the second a second
    // title line. The third shows that backslashes need escaping too, or its last two characters
    // would be read back as a line break.
    const std::string titles[] = {
        "Keelmark - /race/a\nserver=" + outside + "\n.blw",
        "Keelmark - /race/a\r\ntitle=Keelmark - forged.blw",
        "Keelmark - /race/back\\slash\\n.blw", // a backslash before an n is no line break
        "Keelmark - /race/ends in a backslash\\",
        "Keelmark - /race/\n\n\\\n",
    };
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        InstanceEntry written = Running(::getppid(), title);
        written.server = dir_.file(written.id() + ".sock");
        // Replaces the file Running just wrote for the same process, which is why one entry is
        // listed below on each pass.
        ASSERT_TRUE(platform::link::WriteInstanceEntry(dir_.path(), written));

        std::istringstream lines(ReadAll(dir_.file(written.id() + ".instance")));
        std::vector<std::string> keys;
        for (std::string line; std::getline(lines, line);) {
            // The first line has no equals sign; find then gives npos and substr keeps the whole
            // line.
            keys.push_back(line.substr(0, line.find('=')));
        }
        // An unescaped first title would leave two more elements at the end, "server" and ".blw".
        EXPECT_EQ(keys, (std::vector<std::string>{"keelmark-instance", "pid", "started", "server", "title"}));

        const auto others = platform::link::OtherInstances();
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others[0].title, title);
        EXPECT_EQ(others[0].server, written.server);
    }
}

// Entries as anyone could have left them: one whose title ran onto lines of its own, and entries of
// ended processes that name sockets other than their own. An entry keeps the first line of each key,
// and takes away its own socket only, never what its text names.
TEST_F(InstancesTest, AnEntryCannotForgeItsSocketOrTakeAwayAnotherFile)
{
    const std::string folder = dir_.file("run/user/keelmark");
    std::filesystem::create_directories(dir_.file("run/user"));
    platform::link::SetInstanceFolder(folder); // made private as the folder is first asked for
    // Asking for the folder is what creates it; only its parent was made above, and the files
    // written below need it.
    ASSERT_EQ(platform::link::InstanceFolder(), folder);
    const auto writeFile = [](const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    const std::string outside = dir_.file("run/victim");
    const std::string parent = std::to_string(::getppid());
    const std::string otherSocket = folder + "/" + parent + ".sock";
    writeFile(outside, "kept");
    writeFile(otherSocket, "");
    // The second server line comes from the broken title. The first one must win, and the title
    // ends at its own line break.
    writeFile(folder + "/" + parent + ".instance",
              "keelmark-instance\npid=" + parent + "\nstarted=" + platform::link::ProcessStartMark(::getppid()) +
                  "\nserver=" + otherSocket + "\ntitle=Keelmark - /race/a\nserver=" + outside + "\n.blw\n");
    const struct {
        const char* pid; // ended processes
        std::string server;
    } ended[] = {
        {"99999991", folder + "/../../victim"},
        {"99999992", otherSocket},
        {"99999993", folder + "/99999993.sock"},
    };
    for (const auto& e : ended) {
        writeFile(folder + "/" + e.pid + ".instance",
                  std::string("keelmark-instance\npid=") + e.pid + "\nstarted=1\nserver=" + e.server + "\n");
    }
    writeFile(folder + "/99999993.sock", "");

    const auto others = platform::link::OtherInstances();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].server, otherSocket);
    EXPECT_EQ(others[0].title, "Keelmark - /race/a");
    EXPECT_EQ(ReadAll(outside), "kept");
    EXPECT_TRUE(std::filesystem::exists(otherSocket));
    for (const auto& e : ended) {
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + e.pid + ".instance")) << e.pid;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/99999993.sock"));
}

TEST_F(InstancesTest, TheEntryFollowsTheMainWindowsTitleAndGoesAtTheEnd)
{
    // Registered before the window exists: the window is recognised later by its object name. No
    // events are run before the file is read, so the entry has to be rewritten within
    // setWindowTitle itself.
    ASSERT_TRUE(platform::link::RegisterInstance("LinkTestMain"));
    QWidget main;
    main.setObjectName("LinkTestMain");
    QWidget other;
    other.setObjectName("LinkTestOther");
    main.setWindowTitle("Keelmark - /race/Spring.blw");
    other.setWindowTitle("Keelmark - not this one");
    EXPECT_NE(ReadAll(OwnFile()).find("title=Keelmark - /race/Spring.blw\n"), std::string::npos);

    platform::link::UnregisterInstance();
    EXPECT_FALSE(std::filesystem::exists(OwnFile()));
}

TEST_F(InstancesTest, ARaiseRequestBringsTheMainWindowBack)
{
    ASSERT_TRUE(platform::link::RegisterInstance("LinkTestMain"));
    QWidget main;
    main.setObjectName("LinkTestMain");
    main.show();
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());
    // Another instance's entry that leads to this process's own socket.
    const std::string own = ReadAll(OwnFile());
    // 7 is the length of "server=", so the value runs from there up to the line's end.
    const auto at = own.find("server=") + 7;
    // The request goes out under the parent's number but arrives back at this process, which plays
    // both sides.
    InstanceEntry other = Running(::getppid(), "Keelmark - /race/a.blw");
    other.server = own.substr(at, own.find('\n', at) - at);
    platform::link::WriteInstanceEntry(dir_.path(), other);

    EXPECT_TRUE(platform::link::RaiseInstance(other.id()));
    // The window is restored from the event loop, which has to turn before the effect shows.
    EXPECT_TRUE(PumpUntil([&] { return !main.isMinimized(); }));
    EXPECT_FALSE(platform::link::RaiseInstance("424242"));
}

TEST_F(InstancesTest, TheFolderIsTheUsersOnly)
{
    const std::string folder = dir_.file("runtime/keelmark");
    std::filesystem::create_directories(dir_.file("runtime"));
    platform::link::SetInstanceFolder(folder);
    EXPECT_EQ(platform::link::InstanceFolder(), folder);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder of that name that is a link is not used.
    const std::string link = dir_.file("runtime/elsewhere");
    // The link leads to a usable folder, so it is refused for being a link, and registering then
    // fails instead of going elsewhere.
    std::filesystem::create_directory_symlink(dir_.path(), link);
    platform::link::SetInstanceFolder(link);
    EXPECT_EQ(platform::link::InstanceFolder(), "");
    EXPECT_FALSE(platform::link::RegisterInstance("WinSeries"));
}

TEST_F(InstancesTest, TheRuntimeFolderIsUsedWhenThereIsOne)
{
    platform::link::SetInstanceFolder("");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because setenv may invalidate the text getenv pointed to; `old` is afterwards only
    // compared with null, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    EXPECT_EQ(platform::link::InstanceFolder(), dir_.path() + "/keelmark");
    if (old != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
