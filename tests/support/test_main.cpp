// One main for every test program: a QApplication exists for the whole run so that windows can be
// opened offscreen, then GoogleTest runs the tests on the GUI thread. Before each test the modules
// are connected as the program connects them (messages answered by script) and every module's state
// goes back to a clean start; a slot that nobody connected fails the test that called it.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "keelmark/services/slot.h"
#include "keelmark/wiring/modules.h"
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
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    km::services::SetUnconnectedSlotHandler(&km::test::FailOnUnconnectedSlot);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
    return RUN_ALL_TESTS();
}
