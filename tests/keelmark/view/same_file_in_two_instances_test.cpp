// Two instances of the program on one series file whose path holds "-" (a season's folder
// "2026-spring", a file "club-series.blw": a common kind of name): the real program started on the
// file, and this test's series window opening it too. The series window lists the other instance
// by the whole path and turns its item and the Windows menu red, since both edit the same file and
// whichever saves last wins. The same holds when the other reached the file by another name (a
// linked folder, a second hard name); a file whose name differs only in case is another file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "keelmark/view/other_instances.h"
#include "platform/link/instances.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/fixtures.h"

namespace km::view::test {
namespace {

using platform::ui::Script;
using platform::ui::Window;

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

class SameFileInTwoInstances : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        // The instances of this test list themselves in a runtime folder of its own: a Keelmark the
        // user has open is no other instance here.
        std::filesystem::create_directories(runtime() + "/keelmark");
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
        std::filesystem::permissions(runtime() + "/keelmark", std::filesystem::perms::owner_all);
        platform::link::SetInstanceFolder(runtime() + "/keelmark");
        ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
        std::filesystem::create_directories(dir_.file("2026-spring"));
        km::test::WriteBytes(file_, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    }
    void TearDown() override
    {
        for (const auto& other : others_) {
            if (other->state() != QProcess::NotRunning) {
                other->terminate();
                if (!other->waitForFinished(10000)) {
                    other->kill();
                    other->waitForFinished(5000);
                }
            }
        }
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    std::string runtime() const { return dir_.file("runtime"); }

    // Starts the program on `file`, as a user of its own (its settings in the test's folder), and
    // waits until it lists itself showing that file. Its window takes real input, so it stays open
    // until the test ends it (on the offscreen platform a window waits for a script, which this
    // program has not got, and closes at once).
    void StartOtherInstance(const std::string& file)
    {
        const std::string home = dir_.file("other-user");
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(home + "/tmp");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home));
        // Ended by a signal, the program cannot remove its run folder: it goes with the test's.
        environment.insert("TMPDIR", QString::fromStdString(home + "/tmp"));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime()));
        environment.insert("QT_QPA_PLATFORM", "minimal");
        auto& other = others_.emplace_back(std::make_unique<QProcess>());
        other->setProcessEnvironment(environment);
        other->setProcessChannelMode(QProcess::MergedChannels);
        other->start(QString::fromStdString(std::string(KM_PROGRAM_FOLDER) + "/keelmark"),
                     {QString::fromStdString("open=" + file)});
        ASSERT_TRUE(other->waitForStarted(10000)) << other->errorString().toStdString();
        const std::string title = "Keelmark - " + file;
        QElapsedTimer clock;
        clock.start();
        while (!AnotherInstanceShows(title)) {
            // Waits a short while for the program to end; it should not.
            if (other->waitForFinished(20) || other->state() == QProcess::NotRunning) {
                FAIL() << "the other instance ended (status " << other->exitCode() << ") before it showed " << file
                       << ":\n"
                       << other->readAll().toStdString();
            }
            if (clock.elapsed() > 60000) {
                FAIL() << "the other instance did not show " << file << " within a minute:\n"
                       << other->readAll().toStdString();
            }
        }
    }

    // The Windows menu can only list the other instances while they run: one that has ended says so.
    void ExpectOthersStillRunning()
    {
        for (const auto& other : others_) {
            if (other->state() == QProcess::NotRunning || other->waitForFinished(0)) {
                ADD_FAILURE() << "another instance ended (status " << other->exitCode() << "):\n"
                              << other->readAll().toStdString();
            }
        }
    }

    const std::string file_ = dir_.file("2026-spring/club-series.blw");
    std::vector<std::unique_ptr<QProcess>> others_;
};

// The text and colour of each item of the Windows menu.
struct MenuItem {
    std::string text;
    bool red = false;
    bool operator==(const MenuItem&) const = default;
};
std::vector<MenuItem> WindowsMenuItems(Window& w)
{
    std::vector<MenuItem> items;
    for (int n = 1; w.has("WINDOWSINSTANCE" + std::to_string(n)); ++n) {
        const std::string item = "WINDOWSINSTANCE" + std::to_string(n);
        items.push_back({w.text(item), w.itemColour(item) == kSameFileColour});
    }
    return items;
}
void PrintTo(const MenuItem& item, std::ostream* out)
{
    *out << item.text << (item.red ? " (red)" : "");
}

TEST_F(SameFileInTwoInstances, TheWindowsMenuShowsTheOtherByItsWholePathInRed)
{
    StartOtherInstance(file_);
    ASSERT_FALSE(HasFatalFailure());

    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({file_});
    // The user comes back to this window: its Windows menu is made anew.
    s.window("WinSeries").refocus().run([this](Window& w) {
        ExpectOthersStillRunning();
        EXPECT_EQ(w.caption(), "Keelmark - " + file_);
        EXPECT_EQ(WindowsMenuItems(w), (std::vector<MenuItem>{{"&1  " + file_, true}}));
        EXPECT_EQ(w.itemColour("WINDOWS"), kSameFileColour);
        EXPECT_TRUE(w.enabled("WINDOWS"));
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SameFileInTwoInstances, TheFileReachedByAnotherNameIsTheSameFileAndAnotherCaseIsAnother)
{
    std::filesystem::create_directory_symlink(dir_.file("2026-spring"), dir_.file("link-dir"));
    std::filesystem::create_hard_link(file_, dir_.file("2026-spring/second-name.blw"));
    km::test::WriteBytes(dir_.file("2026-spring/Club-Series.blw"), km::test::ReadBytes(file_));
    const struct {
        std::string file;
        bool same;
    } cases[] = {
        {dir_.file("link-dir/club-series.blw"), true},
        {dir_.file("2026-spring/second-name.blw"), true},
        {dir_.file("2026-spring/Club-Series.blw"), false},
    };
    // Items are numbered in the order the instances are listed: they are compared by what follows.
    std::vector<MenuItem> expected;
    for (const auto& c : cases) {
        StartOtherInstance(c.file);
        ASSERT_FALSE(HasFatalFailure());
        expected.push_back({"  " + c.file, c.same});
    }

    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({file_});
    s.window("WinSeries").refocus().run([this, &expected](Window& w) {
        ExpectOthersStillRunning();
        std::vector<MenuItem> items = WindowsMenuItems(w);
        for (auto& item : items) {
            item.text.erase(0, item.text.find(' '));
        }
        EXPECT_THAT(items, ::testing::UnorderedElementsAreArray(expected));
        EXPECT_EQ(w.itemColour("WINDOWS"), kSameFileColour);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
