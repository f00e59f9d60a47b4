/*
 * Checks how running copies of the program are listed and how another copy is started. The title
 * tests pass entries held in memory to WindowsMenuEntries. The menu tests write entries for live
 * processes into a temporary instance folder, call BuildWindowsMenu and look at both the window
 * and SeriesWindow::otherInstances. The start tests put a recording function in place of the
 * program starter, so no program is launched. The instance folder and the starter are shared by
 * the whole process, so the fixtures set them in their constructors and reset them in their
 * destructors.
 */
#include "keelmark/view/other_instances.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "keelmark/series/open_series.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "platform/ui/window.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/script_store.h"

namespace {

namespace sv = km::services;
using km::view::SeriesWindow;
using platform::link::InstanceEntry;

// Every entry gets the same pid and no start mark, because the title tests compare only the text
// and sameFile.
InstanceEntry Instance(const std::string& title)
{
    InstanceEntry entry;
    entry.pid = 100;
    entry.title = title;
    return entry;
}

// ---- Titles to items

struct MenuCase {
    std::vector<std::string> titles;
    // One element for each entry that comes out, not for each title: the case with seven titles
    // expects two texts.
    std::vector<std::string> texts;
    // True where the title names the open file once the path is resolved:
    // "/race/2026-spring/../2026-spring/club-series.blw" counts as the open file, although its
    // text keeps the "..".
    std::vector<bool> sameFile;
};

TEST(WindowsMenuEntries, ListOnlyThisProgramsTitlesByTheirSeries)
{
    // A common kind of name: the "-" in the folder and the file are part of the series part.
    const std::string open = "/race/2026-spring/club-series.blw";
    // An expected text is "&", the entry's number, two blanks and the series part without trailing
    // blanks. "Keelmark -" has ten characters, just enough to be listed, and nothing after its
    // "-", so it gives a bare "&1  ".
    const MenuCase cases[] = {
        {{"Keelmark - /race/2026-spring/club-series.blw"}, {"&1  /race/2026-spring/club-series.blw"}, {true}},
        // Another case is another file: no red.
        {{"Keelmark - /RACE/2026-Spring/Club-Series.blw  "}, {"&1  /RACE/2026-Spring/Club-Series.blw"}, {false}},
        {{"Keelmark - /race/2026-spring/../2026-spring/club-series.blw"},
         {"&1  /race/2026-spring/../2026-spring/club-series.blw"},
         {true}},
        {{"Keelmark - /race/2026-spring/club", "Keelmark - /race/Autumn.blw", "Keelmark - 2.25.10"},
         {"&1  /race/2026-spring/club", "&2  /race/Autumn.blw", "&3  2.25.10"},
         {false, false, false}},
        // Another program whose title begins with "Keelmark" is listed with what follows its first
        // "-"; without "-" it shows no series.
        {{"KeelmarkTools - a - b", "KeelmarkTools"}, {"&1  a - b", "&2  "}, {false, false}},
        // Not this program's, or nine characters or fewer: skipped, and the numbering goes on without them.
        {{"Keelmark", "Keelmark ", "keelmark - /race/a.blw", "Editor - Keelmark notes", "", "Keelmark -",
          "Keelmark - /race/b.blw"},
         {"&1  ", "&2  /race/b.blw"},
         {false, false}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.titles));
        std::vector<InstanceEntry> instances;
        for (const auto& title : c.titles) {
            instances.push_back(Instance(title));
        }
        const auto entries = km::view::WindowsMenuEntries(instances, open);
        std::vector<std::string> texts;
        std::vector<bool> same;
        for (const auto& e : entries) {
            texts.push_back(e.text);
            same.push_back(e.sameFile);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(same, c.sameFile);
    }
}

// ---- The Windows menu of a window

class WindowsMenuTest : public ::testing::Test {
protected:
    // dir_ is a member, so it exists before this body runs and is destroyed only after the
    // destructor has reset the folder.
    WindowsMenuTest() { platform::link::SetInstanceFolder(dir_.path()); }
    ~WindowsMenuTest() override { platform::link::SetInstanceFolder(""); }

    // Another running instance (this test's parent process) showing `title`.
    void OtherInstanceShows(const std::string& title)
    {
        // The parent process is alive and is not this one, so it can stand for another instance
        // without a fork. The entry carries that process's real start mark.
        InstanceEntry entry;
        entry.pid = ::getppid();
        entry.started = platform::link::ProcessStartMark(entry.pid);
        entry.title = title;
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(platform::link::WriteInstanceEntry(dir_.path(), entry));
    }

    km::test::ShortTempDir dir_;
    SeriesWindow sw_;
};

TEST_F(WindowsMenuTest, OtherInstancesEnableTheMenu)
{
    OtherInstanceShows("Keelmark - /race/Autumn.blw");
    platform::ui::Window w("WinSeries");
    sw_.window = &w;
    km::view::BuildWindowsMenu(sw_);
    ASSERT_EQ(sw_.otherInstances.size(), 1u);
    EXPECT_EQ(sw_.otherInstances[0].id, std::to_string(::getppid()));
    // Item names count from 1 while otherInstances counts from 0.
    EXPECT_EQ(sw_.otherInstances[0].menuItem, "WINDOWSINSTANCE1");
    EXPECT_TRUE(w.enabled("WINDOWS"));
    // The switch for competitor aliases is off: its menu item is hidden.
    EXPECT_TRUE(w.hidden("NEWALIAS"));

    // The other instance has gone: the menu is rebuilt empty and disabled.
    std::filesystem::remove(dir_.file(std::to_string(::getppid()) + ".instance"));
    km::view::BuildWindowsMenu(sw_);
    EXPECT_TRUE(sw_.otherInstances.empty());
    EXPECT_FALSE(w.enabled("WINDOWS"));
    // w is destroyed at the end of this body, before the fixture's sw_, which must not keep a
    // pointer to it.
    sw_.window = nullptr;
}

TEST_F(WindowsMenuTest, InstancesWithoutTitleOrOfOtherProgramsAreLeftOut)
{
    // The process is the same as in the test above; only the empty title differs, so it alone must
    // keep the entry out of the menu.
    OtherInstanceShows("");
    platform::ui::Window w("WinSeries");
    sw_.window = &w;
    km::view::BuildWindowsMenu(sw_);
    EXPECT_TRUE(sw_.otherInstances.empty());
    EXPECT_FALSE(w.enabled("WINDOWS"));
    sw_.window = nullptr;
}

// Processes that stand for other running instances: each waits until it is ended, when the test
// is over.
class OtherProcesses {
public:
    explicit OtherProcesses(int count)
    {
        for (int i = 0; i < count; ++i) {
            // A failed fork gives -1 and records no pid, so the user of this class has to compare
            // pids().size() with the count asked for.
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The child must not leave this loop, or it would run the rest of the test program
                // a second time. pause() returns after a handled signal, hence the loop.
                for (;;) {
                    ::pause();
                }
            }
            if (pid > 0) {
                pids_.push_back(pid);
            }
        }
        std::sort(pids_.begin(), pids_.end()); // the order of the Windows menu
    }
    ~OtherProcesses()
    {
        // SIGKILL cannot be ignored, so waitpid does not hang; it collects the ended child, which
        // would otherwise stay as a zombie.
        for (const pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // A copy would hold the same pids and signal them again after they had ended.
    OtherProcesses(const OtherProcesses&) = delete;
    OtherProcesses& operator=(const OtherProcesses&) = delete;

    const std::vector<pid_t>& pids() const { return pids_; }

private:
    std::vector<pid_t> pids_;
};

// However many items the menu held, in this window or in the one the series window had before (closed
// with its menu), a rebuilt Windows menu holds one item for each other instance, and no other.
TEST_F(WindowsMenuTest, TheMenuHoldsAnItemForEachOtherInstanceWhateverItHeldBefore)
{
    constexpr int kMost = 3;
    const OtherProcesses others(kMost);
    ASSERT_EQ(others.pids().size(), static_cast<std::size_t>(kMost));
    // Lists the first `count` of the other processes as instances, and no other.
    const auto listOthers = [&](int count) {
        for (int i = 0; i < kMost; ++i) {
            const std::int64_t pid = others.pids()[static_cast<std::size_t>(i)];
            // Removing each file first means a smaller count leaves no entry from the previous
            // call. std::filesystem::remove does not fail when the file is not there.
            std::filesystem::remove(dir_.file(std::to_string(pid) + ".instance"));
            if (i < count) {
                InstanceEntry entry;
                entry.pid = pid;
                entry.started = platform::link::ProcessStartMark(pid);
                // The pids are sorted, so process i is expected as menu item i + 1, and the title
                // carries that number: process 0 shows "/race/1.blw".
                entry.title = "Keelmark - /race/" + std::to_string(i + 1) + ".blw";
                ASSERT_TRUE(platform::link::WriteInstanceEntry(dir_.path(), entry));
            }
        }
    };
    // {3, true, 1} must take items 2 and 3 out of the same window. {1, false, 3} must create three
    // items in a new window, although sw still lists one from the old window.
    const struct {
        int before;
        bool sameWindow;
        int now;
    } cases[] = {
        {2, false, 1}, {1, false, 3}, {2, false, 0}, {0, false, 2}, {3, true, 1}, {1, true, 2}, {2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.before << (c.sameWindow ? " in this window, " : " before, ") << c.now << " now");
        SeriesWindow sw;
        auto w = std::make_unique<platform::ui::Window>("WinSeries");
        sw.window = w.get();
        listOthers(c.before);
        km::view::BuildWindowsMenu(sw);
        ASSERT_EQ(sw.otherInstances.size(), static_cast<std::size_t>(c.before));
        if (!c.sameWindow) {
            // The assignment below destroys the old window, so the pointer is cleared first. sw
            // itself stays, with otherInstances still describing the old menu.
            sw.window = nullptr;
            w = std::make_unique<platform::ui::Window>("WinSeries");
            sw.window = w.get();
        }
        listOthers(c.now);
        km::view::BuildWindowsMenu(sw);

        ASSERT_EQ(sw.otherInstances.size(), static_cast<std::size_t>(c.now));
        // Runs to kMost, not to c.now, so that items left over from the earlier build are found.
        for (int i = 1; i <= kMost; ++i) {
            const std::string item = "WINDOWSINSTANCE" + std::to_string(i);
            ASSERT_EQ(w->has(item), i <= c.now) << item;
            if (i <= c.now) {
                EXPECT_EQ(w->text(item), "&" + std::to_string(i) + "  /race/" + std::to_string(i) + ".blw");
                EXPECT_EQ(sw.otherInstances[static_cast<std::size_t>(i - 1)].id,
                          std::to_string(others.pids()[static_cast<std::size_t>(i - 1)]));
            }
        }
        EXPECT_EQ(w->enabled("WINDOWS"), c.now > 0);
        sw.window = nullptr;
    }
}

// ---- Starting further instances

class StartInstanceTest : public ::testing::Test {
protected:
    StartInstanceTest()
    {
        sv::SetSettingsLocation(false, store_.file("program"));
        sv::SetProgramFolder("/opt/keelmark");
        // The function captures this, so the destructor has to take it away before the fixture is
        // gone. It stores the program and its arguments in one flat list and reports success.
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            started_.push_back(program);
            for (const auto& arg : args) {
                started_.push_back(arg);
            }
            return true;
        });
    }
    ~StartInstanceTest() override { platform::process::SetProgramStarter(nullptr); }

    km::test::StoreFolder store_;
    SeriesWindow sw_;
    std::vector<std::string> started_;
};

TEST_F(StartInstanceTest, EachStarterGivesItsArgumentList)
{
    using Starter = int (*)(SeriesWindow&, const std::string&);
    const struct {
        Starter start;
        std::vector<std::string> expected;
    } cases[] = {
        {[](SeriesWindow& sw, const std::string&) { return km::view::StartInstanceNew(sw); },
         {"/opt/keelmark/keelmark", "/new", "shear=4"}},
        {km::view::StartInstanceOpen, {"/opt/keelmark/keelmark", "open=/race/My \"best\" series.blw", "shear=4"}},
        {km::view::StartInstanceProForma,
         {"/opt/keelmark/keelmark", "proforma=/race/My \"best\" series.blw", "shear=4"}},
    };
    for (const auto& c : cases) {
        started_.clear();
        // The three trailing blanks must be gone from the argument, while the inner quotes stay as
        // they are, without escapes.
        EXPECT_EQ(c.start(sw_, "/race/My \"best\" series.blw   "), 0);
        EXPECT_EQ(started_, c.expected);
    }
}

TEST_F(StartInstanceTest, TheWindowsPlaceIsSavedFirst)
{
    platform::ui::Window w("WinSeries");
    w.setGeometry({120, 90, 640, 480});
    sw_.window = &w;
    km::view::StartInstanceNew(sw_);
    // The expected numbers come from the window's own geometry(), not from the rectangle set
    // above.
    EXPECT_EQ(sv::GetSetting("Win", "WinSeriesPX", ""), std::to_string(w.geometry().x));
    EXPECT_EQ(sv::GetSetting("Win", "WinSeriesPW", ""), std::to_string(w.geometry().width));
    sw_.window = nullptr;
}

} // namespace
