/*
 * Checks path and current-folder helpers against the real file system, and program starting both
 * with a real child process and with a replacement callback. The current folder and the installed
 * starter outlive a single call, so the tests that change them also undo the change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/folders.h"
#include "platform/shell/start_program.h"
#include "tests/support/fixtures.h"

namespace {

TEST(Folders, FullPathsAreAbsoluteAndPlain)
{
    const std::string here = platform::shell::CurrentFolder();
    EXPECT_EQ(platform::shell::FullPath(""), "");
    // The "." drops out and "a/.." cancels, which leaves /race/b.blw.
    EXPECT_EQ(platform::shell::FullPath("/race/./a/../b.blw"), "/race/b.blw");
    EXPECT_EQ(platform::shell::FullPath("b.blw"), here + "/b.blw");
}

TEST(Folders, TheCurrentFolderCanBeChanged)
{
    const std::string before = platform::shell::CurrentFolder();
    km::test::TempDir dir;
    ASSERT_TRUE(platform::shell::SetCurrentFolder(dir.path()));
    // Both sides are resolved first, because a temporary folder reached through a symbolic link
    // can have two spellings.
    EXPECT_EQ(std::filesystem::canonical(platform::shell::CurrentFolder()), std::filesystem::canonical(dir.path()));
    EXPECT_FALSE(platform::shell::SetCurrentFolder(dir.file("missing")));
    // The current folder belongs to the whole process, so later relative paths depend on this
    // step.
    ASSERT_TRUE(platform::shell::SetCurrentFolder(before));
}

TEST(StartProgram, ArgumentsReachTheProgramWholeWithoutAShell)
{
    km::test::TempDir dir;
    const std::string out = dir.file("args.txt");
    // Each argument on a line of its own: quotes, blanks and shell characters arrive as given.
    const std::vector<std::string> args = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, "open=\"a b.blw\"", "$(id)", ";x"};
    // With -c, sh takes the argument after the script as $0, here the output file, and the
    // remaining three as "$@"; printf repeats its format for each.
    ASSERT_TRUE(platform::shell::StartProgram("/bin/sh", args));
    std::string text;
    // The child runs concurrently, so its output is polled, for 200 sleeps of 10 ms, about two
    // seconds, at the least before giving up.
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = km::test::ReadBytes(out);
    }
    EXPECT_EQ(text, "open=\"a b.blw\"\n$(id)\n;x\n");
}

TEST(StartProgram, AReplacedStarterStartsNothing)
{
    std::vector<std::string> seen;
    platform::shell::SetProgramStarter([&](const std::string& program, const std::vector<std::string>& args) {
        seen.push_back(program);
        seen.insert(seen.end(), args.begin(), args.end());
        return false;
    });
    EXPECT_FALSE(platform::shell::StartProgram("/bin/false", {"x"}));
    // The lambda holds a reference to the local list, so it must not stay installed after this
    // test returns.
    platform::shell::SetProgramStarter(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"/bin/false", "x"}));
}

} // namespace
