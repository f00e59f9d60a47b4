// One main for every test program: a QApplication exists for the whole run so that windows can be
// opened offscreen, then GoogleTest runs the tests on the GUI thread. Before each test the modules
// are connected as the program connects them (messages answered by script) and every module's state
// goes back to a fresh start (ResetAll, then the resets of higher modules that the program
// registered); a slot that nobody connected fails the test that called it. The user's settings tree
// lies in a folder of the run's own, so that no test reads or writes the settings of whoever runs
// the tests.
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "keelmark/services/slot.h"
#include "keelmark/wiring/modules.h"
#include "tests/support/script_store.h"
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
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // Qt set the C library's locale from the environment; numbers stay in the point form.
    std::setlocale(LC_NUMERIC, "C");
    // KM_TEST_NUMERIC_LOCALE runs the tests with the C library's numbers in that locale's form
    // instead, as though the reset above were missing: every number the code reads or writes must
    // still be in the point form. Exit code 77 tells CTest that the locale is not installed.
    if (const char* numeric = std::getenv("KM_TEST_NUMERIC_LOCALE")) {
        if (std::setlocale(LC_NUMERIC, numeric) == nullptr) {
            std::fprintf(stderr, "locale %s is not installed; these tests are skipped\n", numeric);
            return 77;
        }
    }
    const km::test::StoreFolder settings;
    ::testing::InitGoogleTest(&argc, argv);
    km::services::SetUnconnectedSlotHandler(&km::test::FailOnUnconnectedSlot);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
    return RUN_ALL_TESTS();
}
