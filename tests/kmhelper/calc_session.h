#pragma once

// The one Calc session of the spreadsheet tests: started by the first test that needs it (a start
// that fails is tried once more), ended once after the last test of the program. Tests skip, saying
// why, when Calc is not installed, and fail with Calc's own reason when it is but will not start.
// A test that needs a session of its own (OwnCalcSession) leaves the shared one unstarted.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kmhelper/cxl.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/support/child_processes.h"

namespace kmhelper::test {

inline const std::string kProgramFolder = KM_PROGRAM_FOLDER;

class CalcSessionEnd : public ::testing::Environment {
public:
    void TearDown() override { EndSpreadsheetSession(); }
};

// A Calc session of a test's or a case's own, its bridge and Calc named by the folder it runs in (the
// temporary folder the test sets): the session running before is ended as the object is made, and
// the test's own as it goes, also when the test fails half-way. A session left running on a folder
// that the test then removes would fail the tests after it. Made after that folder (and after the
// temporary folder is set), so that it goes first. `onScreen` tells how the session starts; the
// default comes back with its end.
class OwnCalcSession {
public:
    explicit OwnCalcSession(bool onScreen = false)
    {
        EndSpreadsheetSession();
        SetSpreadsheetOnScreen(onScreen);
    }
    ~OwnCalcSession()
    {
        EndSpreadsheetSession();
        SetSpreadsheetOnScreen(false);
    }
    OwnCalcSession(const OwnCalcSession&) = delete;
    OwnCalcSession& operator=(const OwnCalcSession&) = delete;
};

// Sets how long Calc may take to start while the object lives; the wait before comes back with its
// end, also when the test fails half-way, so that no test leaves the tests after it another wait.
class ScopedStartWait {
public:
    explicit ScopedStartWait(int seconds) : before_(SpreadsheetStartWait()) { SetSpreadsheetStartWait(seconds); }
    ~ScopedStartWait() { SetSpreadsheetStartWait(before_); }
    ScopedStartWait(const ScopedStartWait&) = delete;
    ScopedStartWait& operator=(const ScopedStartWait&) = delete;

private:
    int before_;
};

// The spreadsheet sessions started while the object lives lie in `folder` (one of the test's own,
// which is the user's alone as a TempDir is): it stands for the user's runtime folder, and for the
// temporary folder too, so that nothing of Calc's lands elsewhere. The sessions' folder is
// `folder`/kmhelper.
class SessionsIn {
public:
    explicit SessionsIn(const std::string& folder) : runtime_("XDG_RUNTIME_DIR", folder), temporary_("TMPDIR", folder)
    {
    }

private:
    ScopedEnvironment runtime_;
    ScopedEnvironment temporary_;
};

// Makes `path` a folder of the user's alone, as a runtime folder is.
inline void MakePrivateFolder(const std::string& path)
{
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The session folders (full paths) in the sessions' folder of the runtime folder `runtime`; none
// while there is no sessions' folder.
inline std::vector<std::string> SessionFolders(const std::string& runtime)
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime + "/kmhelper", error)) {
        if (entry.path().filename().string().rfind("kmhelper-calc-", 0) == 0) {
            folders.push_back(entry.path().string());
        }
    }
    return folders;
}

// The parent of a process; 0 when it is gone.
inline int ParentOf(int pid)
{
    const std::string stat = km::test::ProcessFile(pid, "stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state;
    int parent = 0;
    fields >> state >> parent;
    return parent;
}

// The spreadsheet session's bridge: the child of this program that runs calc_bridge.py (not its
// watcher); 0 when there is none.
inline int SessionBridge()
{
    for (const int pid : ProcessesNaming("/calc_bridge.py")) {
        if (ParentOf(pid) == ::getpid() && km::test::ProcessFile(pid, "cmdline").find("--watch") == std::string::npos) {
            return pid;
        }
    }
    return 0;
}

// The folder of the session that this program runs, as the watcher its bridge started names it
// ("--watch", Calc's process group, the folder); blank while there is none.
inline std::string RunningSessionFolder()
{
    const int bridge = SessionBridge();
    for (const int pid : ProcessesNaming("--watch")) {
        if (bridge == 0 || ParentOf(pid) != bridge) {
            continue;
        }
        std::vector<std::string> args(1);
        for (const char c : km::test::ProcessFile(pid, "cmdline")) {
            if (c == '\0') {
                args.emplace_back();
            } else {
                args.back() += c;
            }
        }
        for (std::size_t k = 0; k + 2 < args.size(); ++k) {
            if (args[k] == "--watch") {
                return args[k + 2];
            }
        }
    }
    return {};
}

// A copy of the shipped template in `folder`, named `name`.
inline std::string TemplateCopy(const std::string& folder, const std::string& name)
{
    const std::string copy = folder + "/" + name;
    std::filesystem::copy_file(kProgramFolder + "/Templates/KMNHC3.xls", copy);
    return copy;
}

// Starts the session unless it runs (KMHelper's own start, inside a test, then attaches to it):
// blank once it runs, else why it did not start, twice.
inline std::string StartCalcSession()
{
    CXL xl;
    if (xl.INIT(kProgramFolder)) {
        return "";
    }
    const std::string first = xl.error();
    EndSpreadsheetSession();
    if (xl.INIT(kProgramFolder)) {
        return "";
    }
    return first + "; started once more: " + xl.error();
}

} // namespace kmhelper::test

// For a test that starts sessions of its own (or a helper that does), so that the shared session
// is not started for nothing: skips, saying why, when Calc is not installed.
#define SKIP_WITHOUT_CALC_PROGRAM()                                                                                    \
    if (!::kmhelper::SpreadsheetProgramFound()) {                                                                      \
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";                                                 \
    }

#define SKIP_WITHOUT_CALC()                                                                                            \
    SKIP_WITHOUT_CALC_PROGRAM()                                                                                        \
    ASSERT_EQ(::kmhelper::test::StartCalcSession(), "") << "LibreOffice Calc did not start"
