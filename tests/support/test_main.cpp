// The main of the program's test programs (test_program.h runs them). Before each test the modules
// are connected as the program connects them (messages answered by script) and every module's state
// goes back to a fresh start (ResetAll, then the resets of higher modules that the program
// registered); a slot that nobody connected fails the test that called it. The user's settings tree
// lies in the run's own home (test_program.h), so that no test reads or writes the settings of
// whoever runs the tests.
#include <gtest/gtest.h>

#include <memory>

#include "keelmark/services/slot.h"
#include "keelmark/wiring/modules.h"
#include "tests/support/test_program.h"
#include "tests/support/wiring.h"

namespace {

class CleanStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        km::wiring::ConnectModules(km::services::MessageMode::Scripted);
        km::test::ResetEverything();
    }
};

} // namespace

int main(int argc, char** argv)
{
    km::services::SetUnconnectedSlotHandler(&km::test::FailOnUnconnectedSlot);
    return km::test::RunTests(argc, argv, std::make_unique<CleanStart>());
}
