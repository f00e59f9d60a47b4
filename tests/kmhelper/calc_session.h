#pragma once

// The one Calc session of the spreadsheet tests: started by the first test that needs it (a start
// that fails is tried once more), ended once after the last test of the program. Tests skip, saying
// why, when Calc is not installed, and fail with Calc's own reason when it is but will not start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kmhelper/cxl.h"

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

#define SKIP_WITHOUT_CALC()                                                                                            \
    if (!::kmhelper::SpreadsheetProgramFound()) {                                                                      \
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";                                                 \
    }                                                                                                                  \
    ASSERT_EQ(::kmhelper::test::StartCalcSession(), "") << "LibreOffice Calc did not start"
