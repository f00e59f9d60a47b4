// Two instances of the program on one series file whose path holds "-" (a season's folder
// "2026-spring", a file "club-series.blw": a common kind of name): the real program started on the
// file, and this test's series window opening it too. The series window lists the other instance
// by the whole path and turns its item and the Windows menu red, since both edit the same file and
// whichever saves last wins.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "keelmark/view/other_instances.h"
#include "platform/link/instances.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/keelmark/view/wait_in_loop.h"
#include "tests/support/fixtures.h"

namespace km::view::test {
namespace {

using platform::ui::Script;
using platform::ui::Window;

class SameFileInTwoInstances : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
    }
    void TearDown() override
    {
        if (other_.state() != QProcess::NotRunning) {
            other_.terminate();
            if (!other_.waitForFinished(10000)) {
                other_.kill();
                other_.waitForFinished(5000);
            }
        }
        platform::link::UnregisterInstance();
    }

    // Starts the program on `file`, as a user of its own (its settings in the test's folder).
    void StartOtherInstance(const std::string& file)
    {
        const std::string home = dir_.file("other-user");
        std::filesystem::create_directories(home + "/config");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        other_.setProcessEnvironment(environment);
        other_.setProcessChannelMode(QProcess::ForwardedChannels);
        other_.start(QString::fromStdString(std::string(KM_PROGRAM_FOLDER) + "/keelmark"),
                     {QString::fromStdString("open=" + file)});
        ASSERT_TRUE(other_.waitForStarted(10000));
    }

    QProcess other_;
};

// Another instance lists itself with this title.
bool AnotherInstanceShows(const std::string& title)
{
    for (const auto& instance : platform::link::OtherInstances()) {
        if (instance.title == title) {
            return true;
        }
    }
    return false;
}

TEST_F(SameFileInTwoInstances, TheWindowsMenuShowsTheOtherByItsWholePathInRed)
{
    const std::string file = dir_.file("2026-spring/club-series.blw");
    std::filesystem::create_directories(dir_.file("2026-spring"));
    WriteFile(file, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    StartOtherInstance(file);

    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({file});
    WhenInLoop(
        s, [&file](Window&) { return AnotherInstanceShows("Keelmark - " + file); },
        [&s, &file](Window&) {
            if (!AnotherInstanceShows("Keelmark - " + file)) {
                ADD_FAILURE() << "the other instance did not show the file";
                s.close();
                return;
            }
            // The user comes back to this window: its Windows menu is made anew.
            s.window("WinSeries").refocus().run([&file](Window& w) {
                EXPECT_EQ(w.caption(), "Keelmark - " + file);
                ASSERT_TRUE(w.has("WINDOWSINSTANCE1"));
                EXPECT_EQ(w.text("WINDOWSINSTANCE1"), "&1  " + file);
                EXPECT_EQ(w.itemColour("WINDOWSINSTANCE1"), kSameFileColour);
                EXPECT_EQ(w.itemColour("WINDOWS"), kSameFileColour);
                EXPECT_TRUE(w.enabled("WINDOWS"));
            });
            s.close();
        });
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
