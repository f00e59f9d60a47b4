// The spreadsheet driven for real: headless Calc on the shipped template, in the session the tests
// share.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kmhelper/calc_session.h"
#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

[[maybe_unused]] auto* const kSessionEnd = ::testing::AddGlobalTestEnvironment(new test::CalcSessionEnd);

TEST(CXL, ReadsTheConfigSheetAndWritesAndCalculatesTheMainSheet)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_EQ(xl.sheets(), (std::vector<std::string>{"Main", "Config"}));
    ASSERT_TRUE(xl.SELECTWS("Config"));
    CellTable config;
    ASSERT_TRUE(xl.GETUSED(config)) << xl.error();
    EXPECT_EQ(config.firstRow, 1);
    EXPECT_EQ(config.firstColumn, 1);
    ASSERT_GE(config.cells.size(), 3U);
    EXPECT_EQ(config.cells[1], (std::vector<std::string>{"version", "P1"}));
    EXPECT_EQ(config.cells[2], (std::vector<std::string>{"sheetsize", "60"})); // a number read back as text

    ASSERT_TRUE(xl.SELECTWS("Main"));
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation));
    for (const auto& [cell, value] : {std::pair{"A3", "11"}, {"D3", "1.000"}, {"E3", "1:00:00"}}) {
        ASSERT_TRUE(xl.STOREVAL(cell, value)) << xl.error();
    }
    double seconds = -1;
    ASSERT_TRUE(xl.READNUME("K3", seconds));
    EXPECT_EQ(seconds, 0); // manual: nothing worked out yet
    ASSERT_TRUE(xl.CALCNOW());
    EXPECT_EQ(xl.GETCALCU(), 0);
    ASSERT_TRUE(xl.READNUME("K3", seconds));
    EXPECT_EQ(seconds, 3600);
    xl.CLOSE("");
    EXPECT_FALSE(xl.isOpen());
}

TEST(CXL, AFormulaTextIsStoredAsTextAndAMissingSheetFails)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_FALSE(xl.SELECTWS("Results"));
    ASSERT_TRUE(xl.SELECTWS("Main"));
    // A boat named like a formula stays a name: nothing the series holds runs in the workbook.
    ASSERT_TRUE(xl.STOREVAL("C3", "=1+1"));
    double value = -1;
    ASSERT_TRUE(xl.READNUME("C3", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(xl.STOREVAL("ZZZZZ0", "1")); // no such cell
}

TEST(CXL, TheCalculationModeIsPutBackAndOnlyABlankTextCloses)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    int mode = 0;
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kAutomaticCalculation);
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation));
    ASSERT_TRUE(xl.SETCALCU(kManualCalculation)); // a second change keeps the first mode to put back
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kManualCalculation);
    xl.CLOSE("keep");
    EXPECT_TRUE(xl.isOpen());
    ASSERT_TRUE(xl.GETCALCMODE(mode));
    EXPECT_EQ(mode, kAutomaticCalculation);
    xl.CLOSE("");
    EXPECT_FALSE(xl.isOpen());
}

// A workbook Calc cannot read, whether it looks like an Excel workbook or not, or no regular file at
// all: opening it fails at once with the reason; Calc asks nothing (on a display it would ask how
// to import it as text, and the helper would wait on that question), and the session goes on.
TEST(CXL, AnUnreadableWorkbookFailsAtOnceWithoutAQuestion)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir dir;
    const std::string whole = km::test::ReadBytes(test::kProgramFolder + "/Templates/KMNHC3.xls");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short.xls", whole.substr(0, whole.size() / 3)},
        {"garbage.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "garbage, garbage\n"},
        {"text.xls", "Id\tSail no\n11\t101\n"},
    };
    CXL xl;
    ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.file(c.name), std::ios::binary) << c.bytes;
        EXPECT_FALSE(xl.OPEN(dir.file(c.name)));
        EXPECT_EQ(xl.error(), "not a workbook: " + dir.file(c.name));
    }
    // A FIFO put under the workbook's name would hold Calc, and the helper, for good.
    ASSERT_EQ(::mkfifo(dir.file("fifo.xls").c_str(), 0600), 0);
    EXPECT_FALSE(xl.OPEN(dir.file("fifo.xls")));
    EXPECT_EQ(xl.error(), "not a workbook: " + dir.file("fifo.xls"));
    ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
    EXPECT_TRUE(xl.SELECTWS("Config"));
}

TEST(CXL, ACellReferenceIsTheColumnLettersAndTheRow)
{
    EXPECT_EQ(CellReference("C", 5), "C5");
    EXPECT_EQ(CellReference("AB", 12), "AB12");
}

} // namespace
} // namespace kmhelper
