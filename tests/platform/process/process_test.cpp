/*
 * Starts a program with its arguments as a list, then swaps the starter for a function that only
 * records. The real child is seen only through the file it writes, so the test polls for it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/start_program.h"
#include "tests/support/fixtures.h"

namespace {

TEST(StartProgram, ArgumentsReachTheProgramWholeWithoutAShell)
{
    km::test::TempDir dir;
    const std::string out = dir.file("args.txt");
    // Each argument on a line of its own: quotes, blanks and shell characters arrive as given.
    const std::vector<std::string> args = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, "open=\"a b.blw\"", "$(id)",
                                           ";x"};
    // After the -c script, sh takes the next argument as $0, here the output file, and "$@" is the
    // three that follow.
    ASSERT_TRUE(platform::process::StartProgram("/bin/sh", args));
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = km::test::ReadBytes(out);
    }
    EXPECT_EQ(text, "open=\"a b.blw\"\n$(id)\n;x\n");
}

TEST(StartProgram, AReplacedStarterStartsNothing)
{
    std::vector<std::string> seen;
    platform::process::SetProgramStarter([&](const std::string& program, const std::vector<std::string>& args) {
        seen.push_back(program);
        seen.insert(seen.end(), args.begin(), args.end());
        return false;
    });
    EXPECT_FALSE(platform::process::StartProgram("/bin/false", {"x"}));
    // The starter holds a reference to `seen`, so it must be gone before the test returns.
    platform::process::SetProgramStarter(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"/bin/false", "x"}));
}

} // namespace
