// Month calendars: the day the user picks, the days the program shows as selected, and what the
// procedure hears of each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "tests/support/script.h"

using platform::ui::ControlKind;
using platform::ui::EventKind;
using platform::ui::Script;
using platform::ui::Window;

namespace {

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// Runs the calendar window; each Accepted event records the first and last day of the selection.
std::vector<std::string> RunCalendar(const std::function<void(Window&)>& atOpen = {})
{
    std::vector<std::string> chosen;
    Window w("WinCalendar");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow && atOpen) {
            atOpen(w);
        } else if (ev.kind == EventKind::Accepted) {
            chosen.push_back(ev.control + " " + w.text("DAY") + ".." + w.lastDay("DAY"));
        }
    }
    return chosen;
}

TEST(Calendar, APickedDayIsAcceptedOnceAndEndsARangeTheProgramSet)
{
    Script s;
    s.window("WinCalendar")
        .run([](Window& w) {
            EXPECT_EQ(w.kind("DAY"), ControlKind::Calendar);
            EXPECT_EQ(w.text("DAY"), "2013-05-21");
            EXPECT_EQ(w.lastDay("DAY"), "2013-05-21");
        })
        .pick("DAY", "2013-03-05")
        .run([](Window& w) {
            // The program shows a range; nothing is reported for its own change.
            EXPECT_TRUE(w.setDayRange("DAY", "2013-03-09", "2013-03-12"));
            EXPECT_EQ(w.text("DAY"), "2013-03-09");
            EXPECT_EQ(w.lastDay("DAY"), "2013-03-12");
        })
        .pick("DAY", "2013-03-10") // inside the range: the range gives way to the one day
        .run([](Window& w) {
            w.setText("DAY", "2014-01-02");
            EXPECT_EQ(w.text("DAY"), "2014-01-02");
            EXPECT_EQ(w.lastDay("DAY"), "2014-01-02");
        })
        .close();
    EXPECT_EQ(RunCalendar(), (std::vector<std::string>{"DAY 2013-03-05..2013-03-05", "DAY 2013-03-10..2013-03-10"}));
    EXPECT_TRUE(s.finished());
}

TEST(Calendar, RangesThatAreNoDaysChangeNothingOrShrinkToTheFirstDay)
{
    Script s;
    s.window("WinCalendar")
        .run([](Window& w) {
            EXPECT_FALSE(w.setDayRange("DAY", "2013-3-5", "2013-03-06")); // not YYYY-MM-DD
            EXPECT_FALSE(w.setDayRange("DAY", "", ""));
            EXPECT_EQ(w.text("DAY"), "2013-05-21");
            EXPECT_TRUE(w.setDayRange("DAY", "2013-06-10", "2013-06-01")); // ends before it begins
            EXPECT_EQ(w.lastDay("DAY"), "2013-06-10");
            EXPECT_TRUE(w.setDayRange("DAY", "2013-06-10", "garbage"));
            EXPECT_EQ(w.text("DAY"), "2013-06-10");
            EXPECT_EQ(w.lastDay("DAY"), "2013-06-10");
        })
        .close();
    EXPECT_TRUE(RunCalendar().empty());
}

TEST(Calendar, PickingSomethingThatIsNoDayIsAScriptFault)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinCalendar").pick("DAY", "5 March");
    RunCalendar();
    EXPECT_TRUE(faults.any("no such day")) << (faults.list().empty() ? "" : faults.list()[0]);
}

} // namespace
