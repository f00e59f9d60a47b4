// The series window's layout: every menu item and toolbar button runs a command of the window, and
// each control the window's routines use exists with the kind of control they expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/view/series_commands.h"
#include "platform/ui/window.h"
#include "tests/support/script.h"

namespace km::view::test {
namespace {

using platform::ui::ControlKind;
using platform::ui::Window;

// Controls are tied to commands by name alone, so an item added to the window without a matching
// command fails here, and its name is printed.
TEST(SeriesWindowLayout, EveryMenuItemAndButtonRunsACommand)
{
    Window w("WinSeries");
    // An assertion rather than an expectation: the checks below mean nothing on a window that did
    // not load, so the test stops here.
    ASSERT_TRUE(w.loaded());
    std::vector<std::string> names = w.controlsOfKind(ControlKind::MenuItem);
    const auto buttons = w.controlsOfKind(ControlKind::Button);
    // Check boxes count as well: HIDEUNSAILED, for one, is a Check and so must have a command.
    const auto checks = w.controlsOfKind(ControlKind::Check);
    names.insert(names.end(), buttons.begin(), buttons.end());
    names.insert(names.end(), checks.begin(), checks.end());
    // Keeps the loop from passing on an empty or nearly empty list: 100 names fail, 101 pass.
    EXPECT_GT(names.size(), 100u);
    for (const auto& name : names) {
        EXPECT_NE(FindCommand(name), nullptr) << name;
    }
    w.endNow();
}

// Control names are plain strings that the compiler cannot check, so a renamed control or a
// changed kind shows up only when a test such as this one runs.
TEST(SeriesWindowLayout, ControlsTheRoutinesUseExistWithTheirKinds)
{
    const std::vector<std::pair<const char*, ControlKind>> used{
        {"HIDEUNSAILED", ControlKind::Check},
        {"HIDEEXCLUDED", ControlKind::Check},
        {"HIDEPROPBAR", ControlKind::Check},
        {"HIDEDISCARDS", ControlKind::Check},
        {"SFILTER", ControlKind::Entry},
        {"SERLISTSIZE", ControlKind::Spin},
        {"SERVIEWING", ControlKind::String},
        {"EVENTSTR", ControlKind::String},
        {"SCORSTRING", ControlKind::String},
        {"COMPSTRING", ControlKind::String},
        {"RACESTRING", ControlKind::String},
        {"EVENTBOX", ControlKind::Group},
        {"SUMMARYBOX", ControlKind::Group},
        {"PQ", ControlKind::List},
        {"DROPVIEW", ControlKind::Button},
        {"SCOREBUTTON", ControlKind::Button},
        {"FILEOPEN9", ControlKind::MenuItem},
        {"E13", ControlKind::MenuItem},
        {"PUBLISHUPDATETHISMENU", ControlKind::MenuItem},
    };
    Window w("WinSeries");
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.caption(), "Series");
    EXPECT_TRUE(w.resizable());
    // Expectations let the loop go on after a mismatch, so one run reports every wrong control.
    for (const auto& [name, kind] : used) {
        EXPECT_EQ(w.kind(name), kind) << name;
    }
    // For these only existence is required; their kind may change without failing the test.
    for (const char* name : {"VQ", "FILE", "VIEWRESULTCELLSAS", "PUBLISH", "WINDOWS", "HELP", "SCRIPTS"}) {
        EXPECT_TRUE(w.has(name)) << name;
    }
    w.endNow();
}

// The ampersand stands before the access key, S in "&Save series". Texts are compared whole, so
// moving it fails, as does adding one to "Global options".
TEST(SeriesWindowLayout, MenuTextsKeepTheirAccessKeys)
{
    Window w("WinSeries");
    EXPECT_EQ(w.text("FILESAVE"), "&Save series");
    EXPECT_EQ(w.text("E1"), "&Finishes (place/elapsed-time/finish-time/code)");
    EXPECT_EQ(w.text("NEWALIAS"), "New Competitor Aliasing...");
    EXPECT_EQ(w.text("SETUPGLOBALOPTIONS"), "Global options");
    w.endNow();
}

// Tips are compared in full, punctuation and ampersand included, so a tip reworded in the window
// must be changed in this table too.
TEST(SeriesWindowLayout, PluginsMenuItemsCarryTheirTipsWordForWord)
{
    const std::pair<const char*, const char*> tips[] = {
        {"RESULTSXML", "Use to send results to external services - remember you must acknowledge Keelmark"},
        {"PLUGRYA", "Send results to the RYA for integration into your anual return."},
        {"PYS2SR", "Send PYS data to VedoVivar"},
        {"PLUGVEDOVIVAR", "Vedovivar is a results archive website facilitating searching by competitor etc."},
        {"PLUGYANDY", "Send results, news and photos to the &Yachts and Yachting website."},
    };
    Window w("WinSeries");
    for (const auto& [item, tip] : tips) {
        EXPECT_EQ(w.tip(item), tip) << item;
    }
    w.endNow();
}

} // namespace
} // namespace km::view::test
