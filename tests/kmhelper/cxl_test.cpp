// The spreadsheet driven for real: headless Calc on the shipped template.
#include "kmhelper/cxl.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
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

TEST(CXL, WithoutASpreadsheetProgramInitFails)
{
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    EndSpreadsheetSession();
    km::test::TempDir dir;
    setenv("PATH", dir.path().c_str(), 1);
    CXL xl;
    EXPECT_FALSE(SpreadsheetProgramFound());
    EXPECT_FALSE(xl.INIT(test::kProgramFolder));
    EXPECT_EQ(xl.error(), "soffice: No such file or directory");
    EXPECT_FALSE(xl.attached());
    EXPECT_FALSE(xl.OPEN(dir.file("any.xls")));
    setenv("PATH", saved.c_str(), 1);
}

// Calc that does not start: the reason is the system's, and nothing of it is left running (the
// launcher and the office it started both name the session's private profile, which lies in the
// test's temporary folder). On a display Calc is started to be seen, unless it is a Calc that
// cannot show a window (no window system plugin beside it), which would die as a workbook opens.
TEST(CXL, ACalcThatCannotStartIsEndedAndItsReasonGiven)
{
    struct Case {
        test::FakeCalc kind;
        bool onScreen;
        bool withWindows;
        bool headless;
        const char* reason;
    };
    const Case cases[] = {
        {test::FakeCalc::Hangs, true, true, false, "Calc did not start within 2 seconds"},
        {test::FakeCalc::Hangs, true, false, true, "Calc did not start within 2 seconds"},
        {test::FakeCalc::Hangs, false, true, true, "Calc did not start within 2 seconds"},
        {test::FakeCalc::EndsAtOnce, false, true, true, "Calc ended at start with exit status 3: cannot open display"},
    };
    SKIP_WITHOUT_CALC(); // the bridge needs Calc's own Python bridge even to fail
    EndSpreadsheetSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        km::test::TempDir dir;
        test::WriteFakeSoffice(dir.path(), c.kind, c.withWindows);
        const char* path = std::getenv("PATH");
        test::ScopedEnvironment searchPath("PATH", dir.path() + ":" + (path != nullptr ? path : ""));
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        SetSpreadsheetStartWait(2);
        SetSpreadsheetOnScreen(c.onScreen);
        CXL xl;
        const bool started = xl.INIT(test::kProgramFolder);
        SetSpreadsheetStartWait(60);
        SetSpreadsheetOnScreen(false);
        EXPECT_FALSE(started);
        EXPECT_FALSE(xl.attached());
        EXPECT_EQ(xl.error(), c.reason);
        EXPECT_EQ(test::ProcessesNaming(dir.path()), std::vector<int>{});
        const std::string args = km::test::ReadBytes(dir.file("soffice-args"));
        EXPECT_NE(args.find("-env:UserInstallation=file://" + dir.path() + "/kmhelper-calc-"), std::string::npos);
        EXPECT_EQ(args.find("--headless") != std::string::npos, c.headless);
        EXPECT_EQ(args.find("--invisible") != std::string::npos, c.headless);
    }
}

// Calc killed under an open workbook: the request says why it failed, and ending the session
// removes all that Calc could not: its temporary files (which it keeps in its profile, not in the
// user's temporary folder), its sockets in /tmp and the profile itself.
TEST(CXL, ACalcThatDiedLeavesNothingBehindWhenTheSessionEnds)
{
    SKIP_WITHOUT_CALC();
    EndSpreadsheetSession();
    km::test::TempDir dir;
    std::vector<std::string> sockets;
    {
        test::ScopedEnvironment temporary("TMPDIR", dir.path());
        CXL xl;
        ASSERT_TRUE(xl.INIT(test::kProgramFolder)) << xl.error();
        ASSERT_TRUE(xl.OPEN(test::TemplateCopy(dir.path(), "club.xls"))) << xl.error();
        const std::vector<std::string> profiles = test::NamesBeginning(dir.path(), "kmhelper-calc-");
        ASSERT_EQ(profiles.size(), 1U);
        std::istringstream listed(km::test::ReadBytes(dir.file(profiles[0] + "/sockets")));
        for (std::string line; std::getline(listed, line);) {
            sockets.push_back(line);
        }
        EXPECT_FALSE(sockets.empty()) << "Calc's sockets were not noted";
        for (const int pid : test::ProcessesNaming(dir.path())) {
            if (km::test::ProcessFile(pid, "cmdline").find("calc_bridge") == std::string::npos) {
                ::kill(pid, SIGKILL);
            }
        }
        ASSERT_TRUE(test::WaitFor(
            [&] { return test::ProcessesNaming("-env:UserInstallation=file://" + dir.path()).empty(); }, 30));
        EXPECT_FALSE(xl.SELECTWS("Main"));
        EXPECT_NE(xl.error(), "");
        EndSpreadsheetSession();
    }
    EXPECT_EQ(test::NamesBeginning(dir.path(), "kmhelper-calc-"), std::vector<std::string>{});
    EXPECT_EQ(test::NamesBeginning(dir.path(), "lu"), std::vector<std::string>{});
    for (const std::string& socket : sockets) {
        EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
    }
}

TEST(CXL, ACellReferenceIsTheColumnLettersAndTheRow)
{
    EXPECT_EQ(CellReference("C", 5), "C5");
    EXPECT_EQ(CellReference("AB", 12), "AB12");
}

} // namespace
} // namespace kmhelper
