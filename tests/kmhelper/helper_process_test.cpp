// KMHelper as the user meets it: the real program, started as the main program starts it, against a
// main program played by the test.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kmhelper/cxl.h"
#include "kmhelper/helper_dialog.h"
#include "kmhelper/helper_windows.h"
#include "platform/link/instances.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace kmhelper {
namespace {

namespace fs = std::filesystem;

// Starts the real helper as the main program listening on `socket` starts it for a workbook run.
void StartWorkbookRun(QProcess& helper, const std::string& socket)
{
    helper.start(QString::fromStdString(test::kProgramFolder + "/kmhelper"),
                 {QString::fromStdString(socket),
                  QString::number(platform::link::NumberOf(platform::link::HelperStartStep::ProgressiveHandicap)),
                  "NHC3", "--token", "token"});
}

// Killed while it waits for Calc, with its copy of the workbook beside the series: the Calc it
// started goes with it, and the next start of the helper removes the copy it left.
TEST(HelperProcess, AKilledHelperLeavesNoCalcRunningAndNoWorkbookAfterTheNextStart)
{
    SKIP_WITHOUT_CALC_PROGRAM(); // the bridge needs Calc's own Python bridge
    km::test::TempDir dir;
    km::test::ShortTempDir link;
    const std::string bin = dir.file("bin");
    const std::string config = dir.file("config");
    fs::create_directories(bin);
    fs::create_directories(config + "/Keelmark");
    fs::create_directories(dir.file("mine"));
    test::WriteFakeSoffice(bin, test::FakeCalc::Hangs);
    std::ofstream(dir.file("mine/KMNHC3.xls")) << "the club's template";
    std::ofstream(config + "/Keelmark/registry.ini")
        << "[Picklist]\nPick1=" << dir.file("club.blw") << "\n[Options]\nMyTemplatesPath=" << dir.file("mine") << "\n";
    km::test::FakeMainProgram main(link.file("main.sock"), test::WorkbookSeriesAnswers());

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QString::fromStdString(bin) + ":" + environment.value("PATH"));
    environment.insert("TMPDIR", QString::fromStdString(dir.path()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    StartWorkbookRun(helper, link.file("main.sock"));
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

    // The next start, here in this process with the same settings and runtime folders.
    test::ScopedEnvironment settings("XDG_CONFIG_HOME", config);
    const test::SessionsIn sessions(dir.path());
    RegisterHelperWindows();
    km::test::ShortTempDir linkDir;
    km::test::FakeMainProgram nextMain(linkDir.file("main.sock"), {});
    platform::ui::Script s;
    s.window("WinKMHelper").close();
    EXPECT_EQ(
        RunHelperDialog({linkDir.file("main.sock"), platform::link::HelperStartStep::None, "", "token"}, dir.path()),
        0);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(fs::exists(dir.file("club.xls")));
}

// The main program's side of a real helper run in `dir`: the settings name the series there, and
// the helper's temporary and runtime folder is `dir`/tmp, so that its sessions' folder is
// `dir`/tmp/kmhelper.
QProcessEnvironment HelperEnvironment(const km::test::TempDir& dir)
{
    const std::string config = dir.file("config");
    fs::create_directories(config + "/Keelmark");
    test::MakePrivateFolder(dir.file("tmp"));
    std::ofstream(config + "/Keelmark/registry.ini") << "[Picklist]\nPick1=" << dir.file("club.blw") << "\n";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(dir.file("tmp")));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.file("tmp")));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Killed while the user looks at the filled workbook: its bridge ends Calc and removes all that
// Calc made (the profile folder with Calc's temporary files, and Calc's sockets in /tmp).
TEST(HelperProcess, AHelperKilledDuringAWorkbookRunLeavesNoCalcFiles)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    km::test::TempDir dir;
    km::test::ShortTempDir link;
    km::test::FakeMainProgram main(link.file("main.sock"), test::WorkbookSeriesAnswers());
    QProcess helper;
    helper.setProcessEnvironment(HelperEnvironment(dir));
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    StartWorkbookRun(helper, link.file("main.sock"));
    ASSERT_TRUE(helper.waitForStarted(10000));
    // Calc has the copy open (its lock is there) and has made its sockets.
    std::vector<std::string> profiles;
    const bool open = test::WaitFor(
        [&] {
            profiles = test::SessionFolders(dir.file("tmp"));
            return fs::exists(dir.file(".~lock.club.xls#")) && profiles.size() == 1 &&
                   fs::exists(profiles[0] + "/sockets");
        },
        120);
    std::vector<std::string> sockets;
    if (open) {
        sockets = test::ListedSockets(profiles[0]);
    }
    helper.kill();
    helper.waitForFinished(10000);
    ASSERT_TRUE(open) << "the helper did not open the workbook in Calc";
    EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path()).empty(); }, 60))
        << "a Calc of the killed helper is still running";
    // The bridge itself (which does not name the folder) cleans up after Calc has gone.
    EXPECT_TRUE(test::WaitFor([&] { return test::SessionFolders(dir.file("tmp")).empty(); }, 30));
    EXPECT_EQ(test::NamesBeginning(dir.file("tmp"), "lu"), std::vector<std::string>{});
    EXPECT_FALSE(sockets.empty());
    for (const std::string& socket : sockets) {
        EXPECT_FALSE(fs::exists(socket)) << socket;
    }
}

// Keelmark goes (killed, say) while the user looks at the filled workbook, or while Calc is still
// starting, which a first start may take minutes over: the helper ends at once, its bridge and Calc
// with it (not once the start has ended), and its copy of the workbook goes.
TEST(HelperProcess, AWorkbookRunEndsWithItsCalcWhenTheMainProgramGoes)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    struct Case {
        const char* what;
        bool calcStarts; // else a Calc that takes its time
    };
    const Case cases[] = {{"at the filled workbook", true}, {"while Calc starts", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir dir;
        km::test::ShortTempDir link;
        auto main = std::make_unique<km::test::FakeMainProgram>(link.file("main.sock"), test::WorkbookSeriesAnswers());
        QProcess helper;
        // A window system without a screen whose windows wait for the user, as on a desktop (the
        // offscreen one plays scripts only).
        QProcessEnvironment environment = HelperEnvironment(dir);
        environment.insert("QT_QPA_PLATFORM", "minimal");
        const std::string bin = dir.file("bin");
        if (!c.calcStarts) {
            fs::create_directories(bin);
            test::WriteFakeSoffice(bin, test::FakeCalc::Hangs);
            environment.insert("PATH", QString::fromStdString(bin) + ":" + environment.value("PATH"));
        }
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        StartWorkbookRun(helper, link.file("main.sock"));
        ASSERT_TRUE(helper.waitForStarted(10000));
        // Calc has the copy open (its lock is there) and the helper waits for a button; or the
        // copy is made, and Calc is being waited for.
        const bool reached =
            c.calcStarts
                ? test::WaitFor([&] { return fs::exists(dir.file(".~lock.club.xls#")); }, 120)
                : test::WaitFor([&] { return fs::exists(dir.file("club.xls")) && fs::exists(bin + "/soffice-args"); },
                                60);
        main.reset();
        // Well within the time a start may take (150 seconds, and half a minute for the answer).
        const bool ended = helper.waitForFinished(60000);
        if (!ended) {
            helper.kill();
            helper.waitForFinished(10000);
        }
        ASSERT_TRUE(reached) << "the helper did not reach Calc";
        EXPECT_TRUE(ended) << "the helper stayed after its main program had gone";
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(dir.path()).empty(); }, 60))
            << "the helper's Calc is still running";
        EXPECT_TRUE(test::WaitFor([&] { return test::SessionFolders(dir.file("tmp")).empty(); }, 30));
        EXPECT_FALSE(fs::exists(dir.file("club.xls")));
    }
}

// A bridge killed outright cannot clean up: the next start of the helper removes its session's
// folder and the sockets of Calc's that the folder lists (and nothing else of that list: not a
// socket of the user's that does not lie where Calc makes its pipes), but not the folder of a bridge
// that still runs.
TEST(HelperProcess, TheNextStartRemovesWhatAKilledBridgeLeft)
{
    km::test::TempDir dir;
    const test::SessionsIn sessions(dir.path());
    km::test::ShortTempDir elsewhere; // a socket's whole name fits its address
    QProcess ended;
    ended.start("/bin/true", {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const std::string endedOwner =
        std::to_string(ended.processId()) + " " + platform::link::ProcessStartMark(ended.processId());
    ended.waitForFinished(10000);
    const std::string left = dir.file("kmhelper/kmhelper-calc-left");
    test::MakePrivateFolder(left + "/tmp/lu1234abc.tmp");
    fs::permissions(dir.file("kmhelper"), fs::perms::owner_all);
    fs::permissions(left, fs::perms::owner_all);
    std::ofstream(left + "/owner") << endedOwner << "\n";
    const test::UsersCalcPipe pipe;
    const std::string notAPipe = elsewhere.file("OSL_PIPE_" + std::to_string(::getuid()) + "_kmhelper-left");
    ASSERT_TRUE(test::MakeSocketFile(notAPipe));
    std::ofstream(dir.file("OSL_PIPE_0_not-a-socket")) << "";
    std::ofstream(dir.file("kept")) << "";
    std::ofstream(left + "/sockets") << pipe.path() << "\n"
                                     << notAPipe << "\n"
                                     << dir.file("OSL_PIPE_0_not-a-socket") << "\n"
                                     << dir.file("kept") << "\n";
    const std::string running = dir.file("kmhelper/kmhelper-calc-running");
    test::MakePrivateFolder(running);
    std::ofstream(running + "/owner") << ::getpid() << " " << platform::link::ProcessStartMark(::getpid()) << "\n";

    RegisterHelperWindows();
    km::test::ShortTempDir linkDir;
    km::test::FakeMainProgram main(linkDir.file("main.sock"), {});
    platform::ui::Script s;
    s.window("WinKMHelper").close();
    EXPECT_EQ(
        RunHelperDialog({linkDir.file("main.sock"), platform::link::HelperStartStep::None, "", "token"}, dir.path()),
        0);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(pipe.there());
    EXPECT_EQ(fs::symlink_status(notAPipe).type(), fs::file_type::socket);
    EXPECT_TRUE(fs::exists(dir.file("OSL_PIPE_0_not-a-socket")));
    EXPECT_TRUE(fs::exists(dir.file("kept")));
    EXPECT_TRUE(fs::exists(running));
}

} // namespace
} // namespace kmhelper
