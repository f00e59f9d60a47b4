// The main of the program's test programs (test_program.h runs them). Before each test the modules
// are connected as the program connects them (messages answered by script) and every module's state
// goes back to a clean start; a slot that nobody connected fails the test that called it.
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
        km::wiring::ResetAll();
    }
};

} // namespace

int main(int argc, char** argv)
{
    km::services::SetUnconnectedSlotHandler(&km::test::FailOnUnconnectedSlot);
    return km::test::RunTests(argc, argv, std::make_unique<CleanStart>());
}
