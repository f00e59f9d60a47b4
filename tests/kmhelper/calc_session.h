#pragma once

// The one Calc session of the spreadsheet tests: started by the first test that needs it, ended
// once after the last test of the program. Tests skip, saying why, when Calc is not installed.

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

// A copy of the shipped template in `folder`, named `name`.
inline std::string TemplateCopy(const std::string& folder, const std::string& name)
{
    const std::string copy = folder + "/" + name;
    std::filesystem::copy_file(kProgramFolder + "/Templates/KMNHC3.xls", copy);
    return copy;
}

} // namespace kmhelper::test

#define SKIP_WITHOUT_CALC()                                                                                            \
    if (!::kmhelper::SpreadsheetProgramFound()) {                                                                      \
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";                                                 \
    }
