// The User interface window on the club series: it shows the series' switches, OK stores them with
// LITE set exactly when none is on, and Cancel changes nothing.
#include "keelmark/editing/user_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "platform/ui/script.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

using UserInterface = ClubSeriesTest;

// The expected switch strings below use this same order, so HIGHPOINT, eleventh here, is the
// eleventh digit. A box added or moved here needs those strings changed too.
const std::vector<std::string> kBoxes{
    "MULTIPLESS",       "SPLITSTARTS",     "QUALPROFILE", "RACEWEIGHTS", "MEDALRACE",  "APPLE",     "NONSTDRACETIES",
    "NONSTDSERIESTIES", "NONSTDSERIESSUM", "WINDRATS",    "HIGHPOINT",   "COMPFIELDS", "COMPALIAS", "NATPUB"};

// The fourteen switches of the series' entry, as uiProp reads them when LITE is off, "0"/"1" each.
std::string StoredSwitches()
{
    // Reloads entry 1, so the digits come from what was stored and not from values left in the
    // shared record.
    se::UIQ.get(1);
    const std::int32_t lite = se::UIQ.rec.LITE;
    // Cleared in the record only: with no put, the stored entry keeps its LITE.
    se::UIQ.rec.LITE = 0;
    std::string text;
    for (std::int32_t n = 1; n <= 14; ++n) {
        text += std::to_string(se::uiProp(n));
    }
    // Puts back the loaded LITE, so a later reader of the shared record doesn't see the temporary
    // 0.
    se::UIQ.rec.LITE = lite;
    return text;
}

std::int32_t StoredLite()
{
    se::UIQ.get(1);
    return se::UIQ.rec.LITE;
}

TEST_F(UserInterface, ShowsTheStoredSwitches)
{
    se::UIQ.get(1);
    // The fixture's entry has LITE on, as the Cancel test shows, so it is turned off before single
    // switches are set.
    se::UIQ.rec.LITE = 0;
    se::UIQ.rec.SPLITSTARTS = 1;
    se::UIQ.rec.WINDRATINGS = 1;
    se::UIQ.put();
    Script s;
    s.window("WinUI").run([](Window& w) {
        for (const std::string& box : kBoxes) {
            // The WINDRATS box shows the field WINDRATINGS; the other twelve boxes must be clear.
            EXPECT_EQ(w.checked(box), box == "SPLITSTARTS" || box == "WINDRATS") << box;
        }
    });
    // The script is complete before UserInterfaceOptions opens the window that it answers.
    s.press("CANCEL");
    UserInterfaceOptions(1);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(UserInterface, OkStoresTheBoxesAndLiteOnlyWhenNoneIsTicked)
{
    struct Case {
        const char* name;
        std::vector<std::string> ticked;
        const char* switches;
        std::int32_t lite;
    };
    // In the last row WINDRATS is tenth and COMPALIAS thirteenth, which gives 00000000010010.
    const Case cases[] = {
        {"none", {}, "00000000000000", 1},
        {"one", {"HIGHPOINT"}, "00000000001000", 0},
        {"first and last", {"MULTIPLESS", "NATPUB"}, "10000000000001", 0},
        {"wind ratings", {"WINDRATS", "COMPALIAS"}, "00000000010010", 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, since the flag set by the case before would satisfy the check.
        se::SeriesChanged = false;
        Script s;
        s.window("WinUI");
        // The window opens with what the previous case stored, so without this "wind ratings"
        // would still hold MULTIPLESS and NATPUB.
        for (const std::string& box : kBoxes) {
            s.tick(box, false);
        }
        for (const std::string& box : c.ticked) {
            s.tick(box);
        }
        s.press("OK");
        UserInterfaceOptions(1);
        EXPECT_EQ(StoredSwitches(), c.switches) << c.name;
        EXPECT_EQ(StoredLite(), c.lite) << c.name;
        EXPECT_TRUE(se::SeriesChanged) << c.name;
    }
}

TEST_F(UserInterface, OkMarksTheSeriesChangedEvenWhenNothingChanged)
{
    const std::string before = StoredSwitches();
    Script s;
    s.window("WinUI").press("OK");
    UserInterfaceOptions(1);
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(StoredSwitches(), before);
    // No box was ticked, so OK keeps LITE at 1.
    EXPECT_EQ(StoredLite(), 1);
}

TEST_F(UserInterface, CancelKeepsTheSwitches)
{
    Script s;
    // Ticks a box first, so that Cancel has a change to discard.
    s.window("WinUI").tick("MEDALRACE").press("CANCEL");
    UserInterfaceOptions(1);
    EXPECT_EQ(StoredSwitches(), "00000000000000");
    EXPECT_EQ(StoredLite(), 1);
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing::test
