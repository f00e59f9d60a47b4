// KMHelper as the user meets it: the real program, started as the main program starts it, against a
// main program played by the test.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kmhelper/cxl.h"
#include "kmhelper/helper_dialog.h"
#include "kmhelper/helper_windows.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

// Killed while it waits for Calc, with its copy of the workbook beside the series: the Calc it
// started goes with it, and the next start of the helper removes the copy it left.
TEST(HelperProcess, AKilledHelperLeavesNoCalcRunningAndNoWorkbookAfterTheNextStart)
{
    SKIP_WITHOUT_CALC(); // the bridge needs Calc's own Python bridge
    km::test::TempDir dir;
    const std::string bin = dir.file("bin");
    const std::string config = dir.file("config");
    fs::create_directories(bin);
    fs::create_directories(config + "/Keelmark");
    fs::create_directories(dir.file("mine"));
    test::WriteFakeSoffice(bin, test::FakeCalc::Hangs);
    std::ofstream(dir.file("mine/KMNHC3.xls")) << "the club's template";
    std::ofstream(config + "/Keelmark/registry.ini")
        << "[Picklist]\nPick1=" << dir.file("club.blw") << "\n[Options]\nMyTemplatesPath=" << dir.file("mine") << "\n";
    km::test::FakeMainProgram main(dir.file("main.sock"), test::WorkbookSeriesAnswers());

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QString::fromStdString(bin) + ":" + environment.value("PATH"));
    environment.insert("TMPDIR", QString::fromStdString(dir.path()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QString::fromStdString(test::kProgramFolder + "/kmhelper"),
                 {QString::fromStdString(dir.file("main.sock")),
                  QString::number(platform::link::NumberOf(platform::link::HelperStartStep::ProgressiveHandicap)),
                  "NHC3", "--token", "token"});
    ASSERT_TRUE(helper.waitForStarted(10000));
    // The copy is made, and Calc is being waited for.
    const bool waiting =
        test::WaitFor([&] { return fs::exists(dir.file("club.xls")) && fs::exists(bin + "/soffice-args"); }, 60);
    helper.kill();
    helper.waitForFinished(10000);
    ASSERT_TRUE(waiting) << "the helper did not reach Calc";
    EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path()).empty(); }, 30))
        << "a Calc of the killed helper is still running";
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.xls")), "the club's template");

    // The next start, here in this process with the same settings folder.
    test::ScopedEnvironment settings("XDG_CONFIG_HOME", config);
    RegisterHelperWindows();
    km::test::TempDir linkDir;
    km::test::FakeMainProgram nextMain(linkDir.file("main.sock"), {});
    platform::ui::Script s;
    s.window("WinKMHelper").close();
    EXPECT_EQ(
        RunHelperDialog({linkDir.file("main.sock"), platform::link::HelperStartStep::None, "", "token"}, dir.path()),
        0);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(fs::exists(dir.file("club.xls")));
}

} // namespace
} // namespace kmhelper
