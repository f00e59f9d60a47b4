// A test program whose tests leave processes running: a child of its own, and a grandchild whose
// parent ended at once and left it behind. Run by left_children_test.sh, which expects the program
// to fail, to name both and to have ended them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_program.h"

namespace {

void StartSleeper()
{
    execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
    _exit(127);
}

TEST(LeftChildren, AChildStillRunning)
{
    const pid_t child = fork();
    if (child == 0) {
        StartSleeper();
    }
    ASSERT_GT(child, 0);
}

TEST(LeftChildren, AGrandchildWhoseParentEnded)
{
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            StartSleeper();
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    return km::test::RunTests(argc, argv, nullptr);
}
