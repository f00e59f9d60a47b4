#include "tests/support/test_program.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/child_processes.h"
#include "tests/support/made_folder.h"
#include "tests/support/run_home.h"

namespace km::test {
namespace {

// The run's own runtime folder ($XDG_RUNTIME_DIR, private to the user) for as long as the tests
// run. Running instances of the program list themselves there: the tests' windows neither see a
// Keelmark that the user has open on the same desktop (nor another run of the tests) in their
// Windows menus, nor show up in its menu. Whatever the tests start inherits it. It lies on the
// memory file system, as a desktop's runtime folder does, where its path stays short wherever the
// temporary folder lies: the program's sockets are made in it, and a socket's path holds at most
// 107 bytes.
class RunRuntimeFolder {
public:
    RunRuntimeFolder() : folder_(MemoryFolder(), "kmruntime")
    {
        if (!folder_.path().empty()) {
            ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
        }
    }

private:
    MadeFolder folder_;
};

} // namespace

int RunTests(int argc, char** argv, std::unique_ptr<::testing::TestEventListener> beforeEach)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Whatever a test starts, and whatever that starts in turn, must be gone when the tests are.
    AdoptOrphans();
    const RunHome home;
    const RunRuntimeFolder runtime;
    int status = 0;
    {
        QApplication app(argc, argv);
        // Qt set the C library's locale from the environment; numbers stay in the point form.
        std::setlocale(LC_NUMERIC, "C");
        // KM_TEST_NUMERIC_LOCALE runs the tests with the C library's numbers in that locale's form
        // instead, as though the reset above were missing: every number the code reads or writes
        // must still be in the point form. Exit code 77 tells CTest that the locale is not installed.
        if (const char* numeric = std::getenv("KM_TEST_NUMERIC_LOCALE")) {
            if (std::setlocale(LC_NUMERIC, numeric) == nullptr) {
                std::fprintf(stderr, "locale %s is not installed; these tests are skipped\n", numeric);
                return 77;
            }
        }
        ::testing::InitGoogleTest(&argc, argv);
        if (beforeEach) {
            ::testing::UnitTest::GetInstance()->listeners().Append(beforeEach.release());
        }
        status = RUN_ALL_TESTS();
    }
    return StatusWithoutLeftChildren(argv[0], status);
}

} // namespace km::test
