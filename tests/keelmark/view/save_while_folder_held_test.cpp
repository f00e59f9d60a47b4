// Another program holds the lock that saves take in the series file's folder and does not let go (a
// save of its own that hangs, or a program that holds it for ever). The series window's save waits
// for it a moment only, then asks, naming what it waits for: No leaves the file as it was and the
// series unsaved; Yes saves all the same, still asking first when another writer replaced the file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_io.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

long CompetitorsIn(const std::string& bytes)
{
    long count = 0;
    for (std::size_t at = bytes.find("\"comphigh\""); at != std::string::npos;
         at = bytes.find("\"comphigh\"", at + 1)) {
        ++count;
    }
    return count;
}

class SaveWhileFolderHeld : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        WriteFile(file_, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    }
    void TearDown() override { LetGo(); }

    // Another program takes the folder's lock and keeps it: a lock on an opening of the folder of
    // its own, which binds this process's saves as another process's does.
    void HoldTheFolder()
    {
        holder_ = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(holder_, 0);
        ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
    }
    void LetGo()
    {
        if (holder_ >= 0) {
            ::close(holder_);
            holder_ = -1;
        }
    }

    std::string Question() const
    {
        return "Another program holds the folder of " + file_ +
               " and has not let go of it in 2 seconds: it may be saving a file there.\r\n"
               "Save the series all the same?";
    }

    // What a save left beside the series file: its new file or its backup.
    std::vector<std::string> LeftBeside() const
    {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const std::string found = entry.path().filename().string();
            if (found == "club.bl~" || found.starts_with(".club.blw")) {
                left.push_back(found);
            }
        }
        return left;
    }

    const std::string file_ = dir_.file("club.blw");
    int holder_ = -1;
};

TEST_F(SaveWhileFolderHeld, CtrlSAsksNoLeavesTheFileAndYesSavesAllTheSame)
{
    const std::string before = km::test::ReadBytes(file_);
    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.file(file_);
    s.window("WinSeries").run([&](Window&) {
        se::AddCompetitor(0, false);
        se::SeriesChanged = true;
        HoldTheFolder();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), before);
        EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
        EXPECT_TRUE(se::SeriesChanged);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, 1, Question());
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file_)), 5);
        EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// The holder saves its own file while a save that goes on all the same waits for it: the save still
// finds that file before it puts its own in place, and asks, naming when it was written; No there
// keeps the holder's file and the series unsaved.
TEST_F(SaveWhileFolderHeld, YesStillAsksAboutAFileTheHolderSavedMeanwhile)
{
    constexpr long kTheirSaveTime = 1780304707; // 2026-06-01 09:05:07, as the question shows it in UTC
    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.file(file_);
    std::string theirs;
    int waits = 0;
    std::optional<platform::files::ScopedAtLastLook> seam;
    s.window("WinSeries").run([&](Window&) {
        se::AddCompetitor(0, false);
        se::SeriesChanged = true;
        HoldTheFolder();
        // The first wait ends in the question; the holder saves during the second, after the Yes.
        seam.emplace(file_, std::function<void()>{}, [&] {
            if (++waits == 2) {
                theirs = km::test::ReadBytes(file_) + "\"compsailno\",\"GBR 999\",\"900\",\"\"\r\n";
                WriteFile(file_ + ".theirs", theirs);
                const timespec times[2] = {{0, UTIME_OMIT}, {kTheirSaveTime, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, (file_ + ".theirs").c_str(), times, 0), 0);
                std::filesystem::rename(file_ + ".theirs", file_);
            }
        });
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, 1, Question());
    km::test::AnswerConfirm(s, -1,
                            file_ + " was changed by another program or another Keelmark at 1 Jun 2026 09:05:07, after "
                                    "you opened or last saved it.\r\nReplace it with this series?");
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(waits, 2);
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to " + file_ + "?");
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
