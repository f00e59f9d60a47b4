/*
 * Starts real shell commands as child programs and talks to them one line at a time, through
 * start, ask and finish. An ask that gets no line yields nullopt, whether the child has ended,
 * stays silent beyond the limit or never started.
 */
#include "platform/process/piped_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::process::PipedProgram;

TEST(PipedProgram, EachLineIsAnsweredByTheProgramsNextLine)
{
    PipedProgram program;
    // A program that answers each line with it in capitals, and ends at "stop".
    ASSERT_TRUE(program.start("/bin/sh", {"-c", "while read l; do [ \"$l\" = stop ] && exit 0; "
                                                "echo \"$l\" | tr a-z A-Z; done"}));
    EXPECT_EQ(program.ask("first line", 5000), std::optional<std::string>("FIRST LINE"));
    // The line comes back merely in capitals, so the child got it as text and no shell ran it.
    EXPECT_EQ(program.ask("$(id) ; x", 5000), std::optional<std::string>("$(ID) ; X"));
    // A program that has ended answers nothing, at once.
    EXPECT_EQ(program.ask("stop", 2000), std::nullopt);
    EXPECT_FALSE(program.running());
    EXPECT_EQ(program.ask("again", 2000), std::nullopt);
}

TEST(PipedProgram, ASilentProgramIsNotWaitedForBeyondItsTimeAndIsEndedAtTheFinish)
{
    PipedProgram program;
    // With exec, sleep takes the shell's place, leaving one process for finish to end.
    ASSERT_TRUE(program.start("/bin/sh", {"-c", "exec sleep 30"}));
    EXPECT_EQ(program.ask("anyone?", 200), std::nullopt);
    program.finish(200);
    EXPECT_FALSE(program.running());
}

TEST(PipedProgram, AMissingProgramDoesNotStart)
{
    PipedProgram program;
    EXPECT_FALSE(program.start("/nonexistent/program", {}, 2000));
    EXPECT_EQ(program.ask("hello", 100), std::nullopt);
}

} // namespace
