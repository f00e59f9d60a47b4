/*
 * Checks that a window's open tab is stored as a setting and restored from it, whatever text the
 * setting holds. The first test feeds RestoreOpenTab a table of stored texts; the second goes the
 * whole way, from RememberOpenTab in one window to RestoreOpenTab in another. The setting must be
 * in place before the restore, which both sets the sheet and returns the tab.
 */
#include "keelmark/service_windows/open_tab.h"

#include <gtest/gtest.h>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

// The pick list's sheet "VIEW" has two tabs.
constexpr const char* kLayout = "WinViewPickList";
constexpr const char* kSheet = "VIEW";
constexpr const char* kKey = "TestTab";

struct RememberedCase {
    const char* name;
    const char* setting; // nullptr: no setting at all
    // The tab expected after the restore, 1 or 2 as the sheet has two.
    int shown;
};

class OpenTabRestored : public km::test::WindowTest, public testing::WithParamInterface<RememberedCase> {};

TEST_P(OpenTabRestored, ShowsTheRememberedTabWithinTheSheet)
{
    const RememberedCase& c = GetParam();
    if (c.setting != nullptr) {
        km::services::PutSetting("Remember", kKey, c.setting);
    }
    km::services::Window w(kLayout);
    w.setValue(kSheet, 2); // the restore must set the tab, not leave the one showing
    EXPECT_EQ(km::services::RestoreOpenTab(w, kSheet, kKey), c.shown);
    // The sheet itself is checked as well as the returned number, since either could be right
    // alone.
    EXPECT_EQ(w.value(kSheet), c.shown);
    w.endNow();
}

// Numbers are held within 1 and 2: 0 and -3 give 1, while 7 and even 1e300, far beyond any integer
// type, give 2. Text that is not wholly a number, such as "2 tabs", gives 1, as do a blank and a
// missing setting. The names become part of the test names, so they must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, OpenTabRestored,
                         testing::Values(RememberedCase{"Missing", nullptr, 1}, RememberedCase{"Good", "2", 2},
                                         RememberedCase{"First", "1", 1}, RememberedCase{"Zero", "0", 1},
                                         RememberedCase{"Negative", "-3", 1}, RememberedCase{"BeyondTheLast", "7", 2},
                                         RememberedCase{"Huge", "1e300", 2}, RememberedCase{"Fraction", "2.9", 2},
                                         RememberedCase{"Blank", "", 1}, RememberedCase{"Word", "two", 1},
                                         RememberedCase{"NumberThenWord", "2 tabs", 1}),
                         [](const testing::TestParamInfo<RememberedCase>& p) { return std::string(p.param.name); });

class OpenTab : public km::test::WindowTest {};

TEST_F(OpenTab, TheTabShownIsRememberedAndComesBack)
{
    {
        // The first window is gone before the second opens, so the tab can come back only through
        // the setting.
        km::services::Window w(kLayout);
        w.setValue(kSheet, 2);
        km::services::RememberOpenTab(w, kSheet, kKey);
        w.endNow();
    }
    EXPECT_EQ(Setting("Remember", kKey), "2");
    km::services::Window w(kLayout);
    EXPECT_EQ(km::services::RestoreOpenTab(w, kSheet, kKey), 2);
    w.endNow();
}

} // namespace
