/*
 * Tests of what service windows share: remembering their place, harvesting their texts, raising
 * entry fonts and filling lists. A window is opened by its key, either through RunPlainWindow or a
 * service function with a Script playing the user, or directly as a Window object. Its place is
 * kept in the section Win under the key followed by PX, PY, PW, PH and M, so one opening writes
 * what the next one reads. Settings and scripts must therefore be ready before the window is
 * constructed.
 */
#include "keelmark/service_windows/window_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keelmark/service_windows/edit_file.h"
#include "keelmark/service_windows/edit_string.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_system.h"
#include "platform/ui/script.h"
#include "platform/ui/text_fit.h"
#include "tests/keelmark/services/window_fixture.h"
#include "tests/support/window_family.h"

namespace {

using km::services::PutSetting;
using km::services::Window;
using km::services::WindowResponse;
using platform::ui::EventKind;
using platform::ui::Script;

// Runs a window of the protocol until it closes, answering nothing itself.
int RunPlainWindow(const std::string& key)
{
    Window w(key);
    // The loop ends when accept returns an event that tests false, which happens once the window
    // is closed. A script for this function must therefore end by pressing OK or closing the
    // window.
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::Accepted && ev.control == "OK") {
            w.close(platform::ui::kCompleted);
        }
    }
    // The result comes from a global that the next window overwrites, so it is handed back at
    // once.
    return WindowResponse;
}

class WindowProtocol : public km::test::WindowTest {};

TEST_F(WindowProtocol, FirstOpeningClosedNormallyWritesAllFiveKeysWithEmptyMaximised)
{
    EXPECT_FALSE(Stored("Win", "WinLogViewPX"));
    Script s;
    // Closing without a button answers kCancelled, but the place is saved all the same.
    s.window("WinLogView").close();
    EXPECT_EQ(RunPlainWindow("WinLogView"), platform::ui::kCancelled);
    for (const char* key : {"WinLogViewPX", "WinLogViewPY", "WinLogViewPW", "WinLogViewPH"}) {
        EXPECT_TRUE(Stored("Win", key)) << key;
    }
    // A window that was not maximised reads back as an empty M, while a maximised one gives 1.
    EXPECT_EQ(Setting("Win", "WinLogViewM"), "");
    EXPECT_EQ(km::services::CurrentWindowKey, "WinLogView");
}

TEST_F(WindowProtocol, PositionMovedAndResizedComesBackNextTime)
{
    platform::ui::Rect atClose;
    {
        Script s;
        s.window("WinLogView").move(40, 30).resize(500, 320);
        // The geometry is taken inside the script, while the window still exists; after
        // RunPlainWindow returns there is nothing left to ask.
        s.run([&](platform::ui::Window& w) { atClose = w.geometry(); }).press("OK");
        EXPECT_EQ(RunPlainWindow("WinLogView"), platform::ui::kCompleted);
    }
    EXPECT_EQ(atClose.width, 500);
    EXPECT_EQ(atClose.height, 320);
    Window w("WinLogView");
    EXPECT_EQ(w.geometry(), atClose);
    EXPECT_EQ(w.place().captured, 0);
}

// One case: the four texts put in the store and the geometry they must lead to. The name becomes
// the last part of the test's name, so it must be unique and hold only characters allowed there.
struct SavedPlace {
    const char* name;
    std::string px, py, pw, ph;
    // expected position; -1 stands for a tenth of the screen, -2 for the window's own value (the
    // sizes remembered are above the window's least, which a smaller one is raised to)
    int x, y, width, height;
};

class PositionFitting : public km::test::WindowTest, public testing::WithParamInterface<SavedPlace> {};

TEST_P(PositionFitting, SavedPositionIsFittedToTheScreen)
{
    const SavedPlace& c = GetParam();
    platform::ui::Rect own;
    {
        // The probe opens before any place is put in the store, so it shows the window's own
        // geometry. The settings are written after it has ended, so nothing it may store can
        // replace them.
        Window probe("WinLogView");
        own = probe.geometry();
        probe.endNow();
    }
    PutSetting("Win", "WinLogViewPX", c.px);
    PutSetting("Win", "WinLogViewPY", c.py);
    PutSetting("Win", "WinLogViewPW", c.pw);
    PutSetting("Win", "WinLogViewPH", c.ph);
    const platform::ui::Rect screen = platform::ui::Window::screen();
    // Turns the markers into numbers. On a screen 1920 wide, an expected x of -1 becomes 192 and
    // -2 becomes the probe's x. The sizes pass ten times the screen, so that -1 would mean the
    // full width or height there.
    auto expect = [](int value, int tenth, int ownValue) {
        return value == -1 ? tenth / 10 : value == -2 ? ownValue : value;
    };
    Window w("WinLogView");
    const platform::ui::Rect r = w.geometry();
    EXPECT_EQ(r.width, expect(c.width, screen.width * 10, own.width));
    EXPECT_EQ(r.height, expect(c.height, screen.height * 10, own.height));
    EXPECT_EQ(r.x, expect(c.x, screen.width, own.x));
    EXPECT_EQ(r.y, expect(c.y, screen.height, own.y));
}

// Each coordinate is judged by itself: past the right edge only x moves to a tenth of the screen,
// and y stays 25. In NegativeY the text "-1" is a real stored coordinate, while the number -1
// among the expected values is the marker. A width of 5 and a height of 10 give way to the
// window's own size.
INSTANTIATE_TEST_SUITE_P(Cases, PositionFitting,
                         testing::Values(SavedPlace{"OnScreen", "20", "25", "420", "320", 20, 25, 420, 320},
                                         SavedPlace{"PastTheRightEdge", "2000", "25", "420", "320", -1, 25, 420, 320},
                                         SavedPlace{"PastTheBottom", "20", "5000", "420", "320", 20, -1, 420, 320},
                                         SavedPlace{"TinyWidthAndHeight", "20", "25", "5", "10", 20, 25, -2, -2},
                                         SavedPlace{"NegativeX", "-30", "25", "420", "320", -1, 25, 420, 320},
                                         SavedPlace{"NegativeY", "20", "-1", "420", "320", 20, -1, 420, 320}),
                         [](const testing::TestParamInfo<SavedPlace>& place) { return std::string(place.param.name); });

// A size remembered with the windows' font in one family opens with the font in another: the window
// is never smaller than its texts need in today's font. Each window is remembered as it opened, and
// as small as the user could drag it, then opened in each other family.
class RememberedSizeInAnotherFamily : public km::test::WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(RememberedSizeInAnotherFamily, OpensWithEveryTextWhole)
{
    const std::string key = GetParam();
    for (const bool dragged : {false, true}) {
        for (const char* remembered : km::test::kWindowFamilies) {
            for (const char* opened : km::test::kWindowFamilies) {
                // With the same family on both sides there is no change of font to test.
                if (opened == remembered) {
                    continue;
                }
                platform::ui::Rect size;
                {
                    // The inner block ends this family's object, and the window opened under it,
                    // before the second family is chosen below.
                    const km::test::WindowFamily font(remembered);
                    PutSetting("Win", key + "PW", "0"); // none remembered yet: the window's own size
                    PutSetting("Win", key + "PH", "0");
                    Script s;
                    s.window(key);
                    if (dragged) {
                        // Asks for less than the window may allow, so the size really reached is
                        // read back in the next step. Both steps act on the window named last.
                        s.resize(120, 80);
                    }
                    s.run([&size](platform::ui::Window& w) { size = w.geometry(); }).close();
                    RunPlainWindow(key);
                }
                const km::test::WindowFamily font(opened);
                Window w(key);
                // The opening event is taken first, so the texts are measured in a window that has
                // really opened.
                ASSERT_EQ(w.accept().kind, EventKind::OpenWindow) << key;
                EXPECT_THAT(platform::ui::CutTexts(w), testing::IsEmpty())
                    << key << " remembered at " << size.width << "x" << size.height << " in " << remembered
                    << ", opened at " << w.geometry().width << "x" << w.geometry().height << " in " << opened;
                // No script drives this window, so it is ended by hand before the next pair of
                // families.
                w.endNow();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RememberedSizeInAnotherFamily,
                         testing::Values("WinUI", "WinViewPickList", "WinLogView", "WinPublishWiz", "WinExport"));

TEST_F(WindowProtocol, FixedSizeWindowRestoresOnlyItsPosition)
{
    platform::ui::Rect own;
    {
        Window probe("WinEditString");
        own = probe.geometry();
        probe.endNow();
    }
    PutSetting("Win", "WinEditStringPX", "30");
    PutSetting("Win", "WinEditStringPY", "40");
    // These sizes must be ignored: the window cannot be resized, so only 30 and 40 are taken from
    // the store.
    PutSetting("Win", "WinEditStringPW", "700");
    PutSetting("Win", "WinEditStringPH", "500");
    Window w("WinEditString");
    EXPECT_EQ(w.geometry(), (platform::ui::Rect{30, 40, own.width, own.height}));
}

TEST_F(WindowProtocol, MaximisedAtCloseKeepsTheLastNormalBounds)
{
    platform::ui::Rect normal;
    {
        Script s;
        s.window("WinLogView").move(10, 20).resize(450, 300);
        // The bounds are noted before maximising, because these, and not those of the maximised
        // window, must reach the store.
        s.run([&](platform::ui::Window& w) { normal = w.geometry(); }).maximize().close();
        RunPlainWindow("WinLogView");
    }
    EXPECT_EQ(Setting("Win", "WinLogViewPX"), std::to_string(normal.x));
    EXPECT_EQ(Setting("Win", "WinLogViewPY"), std::to_string(normal.y));
    EXPECT_EQ(Setting("Win", "WinLogViewPW"), "450");
    EXPECT_EQ(Setting("Win", "WinLogViewPH"), "300");
    EXPECT_EQ(Setting("Win", "WinLogViewM"), "1");
    Script s;
    // The second opening finds M at 1 and must come up maximised without being told to by the
    // script.
    s.window("WinLogView").run([](platform::ui::Window& w) { EXPECT_TRUE(w.maximized()); }).close();
    RunPlainWindow("WinLogView");
}

TEST_F(WindowProtocol, MaximisedFromTheStartAndNeverRestoredSavesNothing)
{
    PutSetting("Win", "WinLogViewM", "1");
    Script s;
    s.window("WinLogView").close();
    RunPlainWindow("WinLogView");
    // The window never had normal bounds in this run, so there is no position worth writing, and M
    // keeps its 1.
    EXPECT_FALSE(Stored("Win", "WinLogViewPX"));
    EXPECT_EQ(Setting("Win", "WinLogViewM"), "1");
}

TEST_F(WindowProtocol, HarvestModeRecordsTextsSavesThePositionAndReturnsAtOnce)
{
    // Pages are written to the current folder, so it is the test's own folder for as long as this
    // object lives.
    const km::test::CurrentFolderForTest here(dir_.path());
    km::services::Options.Locale = dir_.file("fr.txt");
    km::services::HarvestMode = true;
    std::string value = "kept";
    km::services::EditString("Name", "", 255, value); // no script: the window never waits
    ASSERT_NE(km::services::LOCALEQ.find("WinEditString", "BUTTON", "OK"), nullptr);
    EXPECT_GT(km::services::NewLocaleItems, 0);
    EXPECT_EQ(WindowResponse, platform::ui::kCancelled);
    EXPECT_EQ(value, "kept");
    // The place is stored even though the window returned without waiting for a user.
    EXPECT_TRUE(Stored("Win", "WinEditStringPX"));
    // Harvesting alone writes no page; that takes GenerateTips as well, which is switched on next.
    EXPECT_FALSE(platform::files::FileExists(dir_.file("wineditstring.htm")));

    km::services::GenerateTips = true;
    km::services::EditFile("", "", "");
    // Entries are looked up by the English text with underscores in place of blanks.
    EXPECT_NE(km::services::LOCALEQ.find("WinEditFile", "WINDOW", "Edit_file"), nullptr);
    EXPECT_TRUE(platform::files::FileExists(dir_.file("wineditfile.htm")));
}

TEST_F(WindowProtocol, ClearTypeRaisesEntryFontsOnlyAboveEight)
{
    int designed = 0;
    {
        Window w("WinEditCodeFormat");
        designed = w.fontSize("C");
        EXPECT_EQ(w.fontSize("P"), designed);
    }
    // Were the designed size 14 or more, the checks below could not tell a raised font from an
    // untouched one.
    ASSERT_LT(designed, 14);
    // Set only after the first window has shown its designed sizes, and before the next one opens,
    // so that the two can be compared.
    km::services::ClearTypeOption = 14;
    Window w("WinEditCodeFormat");
    EXPECT_EQ(w.fontSize("C"), 14);
    EXPECT_EQ(w.fontSize("P"), 14);
    // Buttons and prompts keep their designed size; only fields in which text is entered are
    // raised.
    EXPECT_EQ(w.fontSize("OK"), designed);
    EXPECT_EQ(w.fontSize("CODEPROMPT"), designed);
    Window text("WinEditFile");
    EXPECT_EQ(text.fontSize("STEXT"), 14); // a multi-line text is raised too
    Window list("WinLogView");
    EXPECT_EQ(list.fontSize("MYLOGQ"), designed); // an ordinary list is not
}

TEST_F(WindowProtocol, F1AndF2ReachTheProcedureAsF2WithoutVisibleEffect)
{
    Script s;
    // Neither key may close the window or touch the value, since CANCEL still has to find the
    // window open.
    s.window("WinEditString").key(platform::ui::Key::F1, "SVALUE").key(platform::ui::Key::F2).press("CANCEL");
    std::string value = "v";
    km::services::EditString("Name", "", 255, value);
    EXPECT_EQ(value, "v");
    EXPECT_EQ(WindowResponse, platform::ui::kCancelled);
}

} // namespace

namespace {

TEST_F(WindowProtocol, ListFilledFromAUQListShowsEachRowsText)
{
    km::services::UQ list;
    // The trailing blanks of the first text must not appear in the list's cell.
    for (const char* text : {"Laser  ", "Topper"}) {
        list.rec.STR = text;
        // Adds the record's present content as a new row, so the same record can be filled again
        // for the next text.
        list.add();
    }
    Window w("WinViewPickList");
    km::services::FillFromUQ(w, "OPENEDQ", list);
    EXPECT_EQ(w.rowCount("OPENEDQ"), 2);
    EXPECT_EQ(w.cell("OPENEDQ", 1, 1), "Laser");
    EXPECT_EQ(w.cell("OPENEDQ", 2, 1), "Topper");
}

} // namespace
