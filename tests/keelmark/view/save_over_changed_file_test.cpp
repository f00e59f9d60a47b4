// One series file open in two instances of the program (or written by another program): a save in
// the series window asks before it replaces what the other wrote since this window read or saved
// the file, naming when that was. No writes nothing and leaves the series changed; Yes replaces the
// file. Nothing is asked while the file is as this window left it, or when it is gone. The other
// may save while this save runs: just before this save's new file takes the file's place (asked
// then too), or just after (asked at the next save, as this window remembers what it wrote).
// Another program may also hold the lock that saves take in the folder and not let go: the save
// asks after a moment whether to go on without it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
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

// When the other instance saved, as the question shows it (the tests run in UTC).
constexpr long kOtherSaveTime = 1780304707; // 2026-06-01 09:05:07
constexpr const char* kOtherSaveShown = "1 Jun 2026 09:05:07";

class SaveOverChangedFile : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        // The one-time notices are answered "not again", so no window opens unasked.
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        km::test::WriteBytes(file_, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    }

    // File > Open series, the file chosen in the dialog, as the user opens it.
    void OpenFromTheFileMenu(Script& s)
    {
        s.window("WinSeries").press("FILEOPEN");
        s.file(file_);
    }

    // Another Keelmark with the same file open adds a competitor and saves: a whole new file takes
    // the old one's place, as every save of the program does. Its bytes.
    static std::string AnotherKeelmarkSaves(const std::string& file)
    {
        const std::string theirs = km::test::ReadBytes(file) +
                                   "\"compsailno\",\"GBR 999\",\"900\",\"\"\r\n\"comphigh\",\"0\",\"900\",\"\"\r\n";
        platform::files::OutputFile out;
        EXPECT_FALSE(out.create(file).failed());
        EXPECT_FALSE(out.write(theirs).failed());
        EXPECT_FALSE(out.commit().failed());
        const timespec times[2] = {{0, UTIME_OMIT}, {kOtherSaveTime, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        return theirs;
    }

    // A change in this window: a competitor added, as the New competitor commands add one.
    static void AddACompetitor()
    {
        se::AddCompetitor(0, false);
        se::SeriesChanged = true;
    }

    std::string Question() const { return QuestionFor(file_); }
    static std::string QuestionFor(const std::string& file)
    {
        return file + " was changed by another program or another Keelmark at " + kOtherSaveShown +
               ", after you opened or last saved it.\r\nReplace it with this series?";
    }

    // Another Keelmark saves `file` once, at the moment of the next save of it that the seam names:
    // `before` its new file takes the file's place, or after. `theirs` gets the other's bytes.
    void AnotherKeelmarkSavesDuringTheNextSave(const std::string& file, bool before, std::string& theirs)
    {
        std::function<void()> once = [file, &theirs, done = false]() mutable {
            if (!done) {
                done = true;
                theirs = AnotherKeelmarkSaves(file);
            }
        };
        around_.reset();
        around_.emplace(file, before ? once : std::function<void()>{}, before ? std::function<void()>{} : once);
    }

    // The file opened, a competitor added and Ctrl+S pressed; another Keelmark saves once this
    // save's new file is written, before it takes the file's place.
    void OpenChangeAndSaveWhileAnotherKeelmarkSaves(Script& s, std::string& theirs)
    {
        OpenFromTheFileMenu(s);
        s.window("WinSeries").run([this, &theirs](Window&) {
            AddACompetitor();
            AnotherKeelmarkSavesDuringTheNextSave(file_, true, theirs);
            PressOnGrid(Qt::Key_S, Qt::ControlModifier);
        });
    }

    // What a save left beside the file: its new file or its backup.
    std::vector<std::string> LeftBeside(const std::string& file) const
    {
        const std::string name = std::filesystem::path(file).filename().string();
        const std::string backup = name.substr(0, name.size() - 1) + "~";
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const std::string found = entry.path().filename().string();
            if (found == backup || found.starts_with("." + name)) {
                left.push_back(found);
            }
        }
        return left;
    }

    // What No leaves: the other's file exactly, nothing of this save beside it and the series still
    // unsaved, and so it stays once the window is closed without saving.
    void ExpectTheirsKeptToTheEnd(Script& s, const std::string& theirs)
    {
        s.window("WinSeries").run([&](Window&) {
            EXPECT_EQ(km::test::ReadBytes(file_), theirs);
            EXPECT_EQ(LeftBeside(file_), std::vector<std::string>{});
            EXPECT_TRUE(se::SeriesChanged);
        });
        s.close();
        km::test::AnswerConfirm(s, -1, "Save changes to " + file_ + "?");
        Run();
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
    }

    const std::string file_ = dir_.file("club.blw");
    std::optional<platform::files::ScopedAroundRename> around_;
};

TEST_F(SaveOverChangedFile, CtrlSAsksBeforeReplacingWhatAnotherKeelmarkSavedNoKeepsItYesReplacesIt)
{
    std::string theirs;
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        ASSERT_EQ(se::CurrentSeriesFile, file_);
        AddACompetitor();
        theirs = AnotherKeelmarkSaves(file_);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window&) {
        // No: the other's save stands, and this series still waits to be saved.
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        EXPECT_TRUE(se::SeriesChanged);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    // The file is still not what this window read: asked again.
    km::test::AnswerConfirm(s, 1, Question());
    s.window("WinSeries").run([&](Window&) {
        const std::string ours = km::test::ReadBytes(file_);
        EXPECT_EQ(ours.find("GBR 999"), std::string::npos);
        EXPECT_EQ(CompetitorsIn(ours), 5);
        EXPECT_FALSE(se::SeriesChanged);
        // The file is now what this window wrote: the next save asks nothing.
        se::SER.serevent = "Saved again";
        se::SeriesChanged = true;
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        EXPECT_NE(km::test::ReadBytes(file_).find("\"serevent\",\"Saved again\""), std::string::npos);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// The save offered as the window closes asks too; keeping the other's file keeps the window open,
// with the series unsaved, for Save as or a close without saving.
TEST_F(SaveOverChangedFile, TheSaveAtCloseKeepsTheWindowOpenWhenTheOthersFileIsKept)
{
    std::string theirs;
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        theirs = AnotherKeelmarkSaves(file_);
    });
    s.close();
    km::test::AnswerConfirm(s, 1, "Save changes to " + file_ + "?");
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window& w) {
        EXPECT_FALSE(w.closed());
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to " + file_ + "?");
    Run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(km::test::ReadBytes(file_), theirs);
}

TEST_F(SaveOverChangedFile, NothingIsAskedWhenTheFileIsAsThisWindowLeftItOrGone)
{
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file_)), 5);
        EXPECT_FALSE(se::SeriesChanged);
        // The file removed: the series is written as a new file.
        std::filesystem::remove(file_);
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file_)), 6);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// Another Keelmark saves after this save's first look and before its new file takes the file's
// place: asked then, No keeps the other's file exactly and leaves nothing of this save.
TEST_F(SaveOverChangedFile, AnotherSaveJustBeforeTheRenameIsAskedAboutAndNoKeepsIt)
{
    std::string theirs;
    Script s;
    OpenChangeAndSaveWhileAnotherKeelmarkSaves(s, theirs);
    km::test::AnswerConfirm(s, -1, Question());
    ExpectTheirsKeptToTheEnd(s, theirs);
}

// Yes writes this series as it is then: a change made while the question waited (as a helper's
// message makes it, from the question's loop) is in the file, and a save of the other's meanwhile
// is asked about again before this series takes the file's place.
TEST_F(SaveOverChangedFile, AnotherSaveJustBeforeTheRenameIsAskedAboutYesWritesThisSeries)
{
    std::string theirs;
    Script s;
    OpenChangeAndSaveWhileAnotherKeelmarkSaves(s, theirs);
    s.window("WinConfirm").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        AddACompetitor();
        AnotherKeelmarkSaves(file_); // saved again while the user reads the question
    });
    km::test::AnswerConfirm(s, 1, Question());
    km::test::AnswerConfirm(s, 1, Question());
    s.window("WinSeries").run([&](Window&) {
        const std::string ours = km::test::ReadBytes(file_);
        EXPECT_EQ(ours.find("GBR 999"), std::string::npos);
        EXPECT_EQ(CompetitorsIn(ours), 6);
        EXPECT_EQ(LeftBeside(file_), std::vector<std::string>{});
        EXPECT_FALSE(se::SeriesChanged);
        // The file is what this window wrote: the next save asks nothing.
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) { EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file_)), 7); });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// Another Keelmark saves just after this save's new file took the file's place: this save is done
// and asks nothing, but this window remembers the file it wrote, so its next save asks; after Save
// as alike.
TEST_F(SaveOverChangedFile, AnotherSaveJustAfterTheRenameIsAskedAboutAtTheNextSave)
{
    const std::string copy = dir_.file("copy.blw");
    std::string theirs;
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        AnotherKeelmarkSavesDuringTheNextSave(file_, false, theirs);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        EXPECT_FALSE(se::SeriesChanged);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        AnotherKeelmarkSavesDuringTheNextSave(copy, false, theirs);
    });
    s.window("WinSeries").press("FILESAVEAS");
    s.file(copy);
    s.window("WinSeries").run([&](Window&) {
        ASSERT_EQ(se::CurrentSeriesFile, copy);
        EXPECT_EQ(km::test::ReadBytes(copy), theirs);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, QuestionFor(copy));
    s.window("WinSeries").run([&](Window&) { EXPECT_EQ(km::test::ReadBytes(copy), theirs); });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// Another Keelmark saves at the very moment of this save: after this save's last look at the file
// and before its rename. The other save waits for this one's rename (both hold the lock that saves
// take there) and then replaces the file; this window remembers what it wrote, so its next save asks
// before it replaces the other's. Neither save is lost without a question. Stepped by the test seam:
// this save goes on once the other waits for the lock (or, without the lock, has saved).
TEST_F(SaveOverChangedFile, AnotherSaveAtTheSameMomentIsNeverLostWithoutAQuestion)
{
    std::string theirs;
    std::thread other;
    std::mutex mutex;
    std::condition_variable changed;
    bool otherWaitsOrSaved = false;
    const auto otherGoesOn = [&] {
        const std::lock_guard lock(mutex);
        otherWaitsOrSaved = true;
        changed.notify_all();
    };
    const platform::files::ScopedAtLastLook atLastLook(
        file_,
        [&] {
            other = std::thread([&] {
                theirs = AnotherKeelmarkSaves(file_);
                otherGoesOn();
            });
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return otherWaitsOrSaved; });
        },
        otherGoesOn);
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        ASSERT_TRUE(other.joinable());
        other.join();
        EXPECT_EQ(km::test::ReadBytes(file_), theirs);
        EXPECT_FALSE(se::SeriesChanged);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window&) { EXPECT_EQ(km::test::ReadBytes(file_), theirs); });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
    if (other.joinable()) {
        other.join();
    }
}

// Hidden files beside the series that the program did not make, though they look like a save's new
// file: Ctrl+S keeps every byte of them.
TEST_F(SaveOverChangedFile, CtrlSKeepsTheHiddenFilesBesideThatItDidNotMake)
{
    const std::string theirs[] = {".club.blw.backup", ".club.blw.260517", ".club.bl~.before"};
    for (const std::string& name : theirs) {
        km::test::WriteBytes(dir_.file(name), "the user's own " + name);
    }
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file_)), 5);
        for (const std::string& name : theirs) {
            EXPECT_EQ(km::test::ReadBytes(dir_.file(name)), "the user's own " + name) << name;
        }
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// With no other writer, save after save asks nothing, after Save as too.
TEST_F(SaveOverChangedFile, SaveAfterSaveAsksNothingWhileNoOneElseWrites)
{
    const std::string copy = dir_.file("copy.blw");
    Script s;
    OpenFromTheFileMenu(s);
    for (int save = 1; save <= 6; ++save) {
        if (save == 4) {
            s.window("WinSeries").press("FILESAVEAS");
            s.file(copy);
        }
        s.window("WinSeries").run([save](Window&) {
            EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(se::CurrentSeriesFile)), 4 + save - 1);
            AddACompetitor();
            PressOnGrid(Qt::Key_S, Qt::ControlModifier);
        });
    }
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(se::CurrentSeriesFile, copy);
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(copy)), 10);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// After Save as the series' file is the one chosen: a change to the file it came from is no longer
// this window's business, a change to the new one is, from the moment it was saved.
TEST_F(SaveOverChangedFile, AfterSaveAsTheQuestionFollowsTheNewFile)
{
    const std::string copy = dir_.file("copy.blw");
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").press("FILESAVEAS");
    s.file(copy);
    std::string theirs;
    s.window("WinSeries").run([&](Window&) {
        ASSERT_EQ(se::CurrentSeriesFile, copy);
        AnotherKeelmarkSaves(file_);
        theirs = AnotherKeelmarkSaves(copy);
        AddACompetitor();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, copy + " was changed by another program or another Keelmark at ");
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(copy), theirs);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to " + copy + "?");
    Run();
    EXPECT_TRUE(s.finished());
}

// The series is a link, pointed elsewhere while the save writes: to a second name of the very file
// this window read, as another Keelmark replaced that file. The save replaces the file the link stood
// for as it began, and so looks at that one: it asks, and No keeps the other's file.
TEST_F(SaveOverChangedFile, TheFileLookedAtIsTheOneTheSaveReplacesHoweverItsLinkIsPointedMeanwhile)
{
    const std::string real = dir_.file("real.blw");
    const std::string keep = dir_.file("keep.blw");
    std::filesystem::rename(file_, real);
    std::filesystem::create_symlink("real.blw", file_);
    std::string theirs;
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        around_.emplace(real, [&] {
            std::filesystem::create_hard_link(real, keep);
            theirs = AnotherKeelmarkSaves(real);
            std::filesystem::remove(file_);
            std::filesystem::create_symlink("keep.blw", file_);
        });
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, -1, Question());
    s.window("WinSeries").run([&](Window&) {
        around_.reset();
        EXPECT_EQ(km::test::ReadBytes(real), theirs);
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(keep)), 4);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to " + file_ + "?");
    Run();
    EXPECT_TRUE(s.finished());
}

// Save as replaces only what the file window agreed to: the name was free when it returned, and
// another Keelmark saved as the same name while this one wrote its series (two race officers saving
// a copy under one name at one moment). The other's file is asked about as Ctrl+S asks: No keeps it
// and leaves the series unsaved, with its own file as before; Yes then replaces it.
TEST_F(SaveOverChangedFile, SaveAsAsksBeforeReplacingAFileThatCameAfterTheFileWindow)
{
    const std::string copy = dir_.file("copy.blw");
    std::string theirs;
    Script s;
    OpenFromTheFileMenu(s);
    s.window("WinSeries").run([&](Window&) {
        AddACompetitor();
        around_.emplace(copy, [&] {
            km::test::WriteBytes(copy, km::test::ReadBytes(file_));
            theirs = AnotherKeelmarkSaves(copy);
        });
    });
    s.window("WinSeries").press("FILESAVEAS");
    s.file(copy);
    km::test::AnswerConfirm(s, -1, QuestionFor(copy));
    s.window("WinSeries").run([&](Window&) {
        around_.reset();
        EXPECT_EQ(km::test::ReadBytes(copy), theirs);
        EXPECT_EQ(se::CurrentSeriesFile, file_);
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(LeftBeside(copy), std::vector<std::string>{});
    });
    s.window("WinSeries").press("FILESAVEAS");
    s.file(copy);
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(se::CurrentSeriesFile, copy);
        EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(copy)), 5);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// ---- another program holds the lock that saves take in the folder, and does not let go --------------
// (a save of its own that hangs, or a program that holds it for ever). The save waits for it a
// moment only, then asks, naming what it waits for: No leaves the file as it was and the series
// unsaved; Yes saves all the same, still asking first when another writer replaced the file.

class SaveWhileFolderHeld : public SaveOverChangedFile {
protected:
    void TearDown() override
    {
        seam_.reset();
        if (holder_ >= 0) {
            ::close(holder_);
        }
        SaveOverChangedFile::TearDown();
    }

    // Another program takes the folder's lock and keeps it: a lock on an opening of the folder of
    // its own, which binds this process's saves as another process's does.
    void HoldTheFolder()
    {
        holder_ = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(holder_, 0);
        ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
    }

    // The first wait for the lock ends in the question; the holder saves during the second, after
    // the Yes: a whole new file of its own, renamed into place (it holds the lock, so it takes none).
    // `theirs` gets its bytes; `waits` counts the waits.
    void TheHolderSavesAtTheSecondWait(std::string& theirs, int& waits)
    {
        seam_.emplace(file_, std::function<void()>{}, [this, &theirs, &waits] {
            if (++waits == 2) {
                theirs = km::test::ReadBytes(file_) + "\"compsailno\",\"GBR 999\",\"900\",\"\"\r\n";
                km::test::WriteBytes(file_ + ".theirs", theirs);
                const timespec times[2] = {{0, UTIME_OMIT}, {kOtherSaveTime, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, (file_ + ".theirs").c_str(), times, 0), 0);
                std::filesystem::rename(file_ + ".theirs", file_);
            }
        });
    }

    // The file opened, a competitor added and Ctrl+S pressed, once `hold` has let another program
    // take its lock (and set up what it does while it holds it).
    void OpenChangeAndSaveHeld(Script& s, const std::function<void()>& hold)
    {
        OpenFromTheFileMenu(s);
        s.window("WinSeries").run([hold](Window&) {
            AddACompetitor();
            hold();
            PressOnGrid(Qt::Key_S, Qt::ControlModifier);
        });
    }

    // What a save that went on leaves: this series in `file` (the series' own, or the file it links
    // to), nothing beside it and nothing left to save, and so the window closes asking nothing.
    void ExpectOursSavedToTheEnd(Script& s, const std::string& file)
    {
        s.window("WinSeries").run([this, file](Window&) {
            EXPECT_EQ(CompetitorsIn(km::test::ReadBytes(file)), 5);
            EXPECT_EQ(LeftBeside(file_), std::vector<std::string>{});
            EXPECT_FALSE(se::SeriesChanged);
        });
        s.close();
        Run();
        EXPECT_TRUE(s.finished());
    }

    // Another program locks the file itself, as a save does where it may not read the folder.
    void HoldTheFile()
    {
        holder_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder_, 0);
        ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
    }

    std::string HeldQuestion() const
    {
        return "Another program holds the folder of " + file_ +
               " and has not let go of it in 2 seconds: it may be saving a file there.\r\n"
               "Save the series all the same?";
    }

    int holder_ = -1;
    std::optional<platform::files::ScopedAtLastLook> seam_;
};

TEST_F(SaveWhileFolderHeld, CtrlSAsksNoLeavesTheFileAndYesSavesAllTheSame)
{
    const std::string before = km::test::ReadBytes(file_);
    Script s;
    OpenChangeAndSaveHeld(s, [&] { HoldTheFolder(); });
    km::test::AnswerConfirm(s, -1, HeldQuestion());
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), before);
        EXPECT_EQ(LeftBeside(file_), std::vector<std::string>{});
        EXPECT_TRUE(se::SeriesChanged);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, 1, HeldQuestion());
    ExpectOursSavedToTheEnd(s, file_);
}

// The holder saves its own file while a save that goes on all the same waits for it: the save still
// finds that file before it puts its own in place, and asks, naming when it was written; No there
// keeps the holder's file and the series unsaved.
TEST_F(SaveWhileFolderHeld, YesStillAsksAboutAFileTheHolderSavedMeanwhile)
{
    Script s;
    std::string theirs;
    int waits = 0;
    OpenChangeAndSaveHeld(s, [&] {
        HoldTheFolder();
        TheHolderSavesAtTheSecondWait(theirs, waits);
    });
    km::test::AnswerConfirm(s, 1, HeldQuestion());
    km::test::AnswerConfirm(s, -1, Question());
    ExpectTheirsKeptToTheEnd(s, theirs);
    EXPECT_EQ(waits, 2);
}

// What is held is what the question names: the file itself, where that is the lock another program
// keeps. No leaves the file and the series unsaved.
TEST_F(SaveWhileFolderHeld, AHeldFileIsNamedAsTheFileItIs)
{
    const std::string before = km::test::ReadBytes(file_);
    Script s;
    OpenChangeAndSaveHeld(s, [&] { HoldTheFile(); });
    km::test::AnswerConfirm(s, -1,
                            "Another program holds " + file_ +
                                " and has not let go of it in 2 seconds: it may be saving it.\r\n"
                                "Save the series all the same?");
    ExpectTheirsKeptToTheEnd(s, before);
}

// One save asks about the held folder once: after Yes there, and Yes to replacing the file the holder
// saved meanwhile, the series is written anew and put in place without asking about the folder again.
TEST_F(SaveWhileFolderHeld, TheFolderIsAskedAboutOncePerSave)
{
    Script s;
    std::string theirs;
    int waits = 0;
    OpenChangeAndSaveHeld(s, [&] {
        HoldTheFolder();
        TheHolderSavesAtTheSecondWait(theirs, waits);
    });
    km::test::AnswerConfirm(s, 1, HeldQuestion());
    km::test::AnswerConfirm(s, 1, Question());
    ExpectOursSavedToTheEnd(s, file_);
}

// A series that is a link to a file on another file system gets its backup as a copy beside the
// link, in the held folder: the copy waits as the save does, and the save asks; Yes saves.
TEST_F(SaveWhileFolderHeld, ABackupThatMustBeCopiedAsksAsTheSaveDoes)
{
    const km::test::ShortTempDir elsewhere;
    struct stat here {};
    struct stat there {};
    ASSERT_EQ(::stat(dir_.path().c_str(), &here), 0);
    ASSERT_EQ(::stat(elsewhere.path().c_str(), &there), 0);
    if (here.st_dev == there.st_dev) {
        GTEST_SKIP() << "the memory folder lies on the file system of the temporary folder";
    }
    const std::string target = elsewhere.file("club.blw");
    km::test::WriteBytes(target, km::test::ReadBytes(file_));
    std::filesystem::remove(file_);
    std::filesystem::create_symlink(target, file_);
    Script s;
    OpenChangeAndSaveHeld(s, [&] { HoldTheFolder(); });
    km::test::AnswerConfirm(s, 1, HeldQuestion());
    ExpectOursSavedToTheEnd(s, target);
    EXPECT_TRUE(std::filesystem::is_symlink(file_));
}

} // namespace
} // namespace km::view::test
