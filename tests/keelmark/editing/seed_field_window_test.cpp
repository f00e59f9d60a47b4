// Seed competitor field, driven by scripted input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/seeding.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/editing/competitor_tools_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

// The field of each competitor in the order the series window shows them.
Texts FieldInDisplayOrder(const std::string& key)
{
    // The lambda captures the key by reference, which works because the finished list of texts is
    // returned while the key is still alive.
    return InDisplayOrder([&key](std::int32_t com) { return CompetitorToolsTest::Field(com, key); });
}

TEST(SeedComFieldLayout, ControlsAndTextsAreTheWindowsOwn)
{
    // An entry with a null control stands for the window itself and carries its title; the others
    // name a control in that window. Ampersands and doubled spaces are part of the expected texts,
    // so a changed shortcut letter counts as a changed text.
    const std::vector<km::test::Shown> shown{
        {"WinSeedComField", nullptr, ControlKind::Window, "Seed competitor field"},
        {"WinSeedComField", "SORTPROMPT", ControlKind::Unknown,
         "This tool operates on competitors in the order that they are currently shown:-"},
        {"WinSeedComField", "FIELDPROMPT", ControlKind::Unknown, "Competitor &field to seed"},
        {"WinSeedComField", "COMEXPRPROMPT", ControlKind::Unknown, "Restrict to these competitors"},
        {"WinSeedComField", "BUTTON3", ControlKind::Unknown, "Select c&ompetitors"},
        {"WinSeedComField", "NSTAB", ControlKind::Unknown, "&Numeric sequential"},
        {"WinSeedComField", "NSSTARTPR", ControlKind::Unknown, "Start at"},
        {"WinSeedComField", "NSINCREMENTPR", ControlKind::Unknown, "Increment"},
        {"WinSeedComField", "NRTAB", ControlKind::Unknown, "Numeric &random"},
        {"WinSeedComField", "NRLOPR", ControlKind::Unknown, "Lowest value"},
        {"WinSeedComField", "NRHIPR", ControlKind::Unknown, "Highest value"},
        {"WinSeedComField", "ALTAB", ControlKind::Unknown, "&Alphanumeric list"},
        {"WinSeedComField", "ALMETHOD", ControlKind::Unknown, "Assign in this way"},
        {"WinSeedComField", "ALMETHOD1", ControlKind::Unknown, "Down and up"},
        {"WinSeedComField", "ALMETHOD2", ControlKind::Unknown, "Up and down"},
        {"WinSeedComField", "ALMETHOD3", ControlKind::Unknown, "Down"},
        {"WinSeedComField", "ALMETHOD4", ControlKind::Unknown, "Up"},
        {"WinSeedComField", "ALMETHOD5", ControlKind::Unknown, "Random"},
        {"WinSeedComField", "ALMETHOD6", ControlKind::Unknown, "Equal groups"},
        {"WinSeedComField", "ALREPEATPR", ControlKind::Unknown, "Repeat each value this many times"},
        {"WinSeedComField", "SEED", ControlKind::Unknown, "&Seed"},
        {"WinSeedComField", "CANCEL", ControlKind::Unknown, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
    // The window is opened here directly, without SeedComField, to reach what the table leaves
    // out: tips and the kinds of the input controls. No script closes it, so the test has to end
    // it itself.
    Window w("WinSeedComField");
    EXPECT_EQ(w.tip("ALMETHOD3"), "Work down the list,  then repeat as necessary.");
    EXPECT_EQ(w.tip("ALMETHOD4"), "Work up the list,  then repeat as necessary.");
    EXPECT_EQ(w.tip("ALMETHOD5"), "Choose values form the list at random.");
    EXPECT_EQ(w.kind("SEEDMETHOD"), ControlKind::Sheet);
    EXPECT_EQ(w.kind("ALLIST"), ControlKind::Text);
    EXPECT_EQ(w.kind("NRLO"), ControlKind::Spin);
    EXPECT_EQ(w.kind("ALREPEAT"), ControlKind::Spin);
    EXPECT_EQ(w.kind("FIELD"), ControlKind::DropList);
    w.endNow();
}

// The base fixture has to be set up first, because the sort is applied to the series it prepares.
// With sail numbers running downwards Tom, GBR 202, is shown third, and the expected lists in
// these tests depend on that order.
class SeedComFieldWindow : public CompetitorToolsTest {
protected:
    void SetUp() override
    {
        CompetitorToolsTest::SetUp();
        SortBySailNumberDown();
    }
};

// The start stays at its default of 1 and the increment becomes 0.5, so the four boats get 1, 1.5,
// 2 and 2.5; whole values are written without a decimal part. Tally is hidden beforehand to show
// that seeding a field also turns its column back on.
TEST_F(SeedComFieldWindow, ASequenceFollowsTheDisplayOrderWithItsDecimals)
{
    HideColumn("Tally");
    Script s;
    // Steps given to the script are only queued here. They run when SeedComField opens the window,
    // so the checks in this lambda see the defaults of an open window, and the whole dialogue has
    // to be written before the call.
    s.window("WinSeedComField").run([](Window& w) {
        EXPECT_EQ(w.text("SORTSTR"), "Sail No");
        EXPECT_EQ(w.text("COMEXPR"), "All competitors");
        EXPECT_EQ(w.value("SEEDMETHOD"), 1);
        EXPECT_EQ(w.text("NSSTART"), "1");
        EXPECT_EQ(w.text("NSINCREMENT"), "1");
        EXPECT_EQ(w.value("NRHI"), 100);
        EXPECT_EQ(w.value("ALREPEAT"), 1);
    });
    s.pick("FIELD", FieldHeading("Tally")).type("NSINCREMENT", "0.5").press("SEED");
    km::test::AnswerConfirm(s, 1, "Seed " + FieldHeading("Tally") + " field?");
    SeedComField();
    EXPECT_EQ(sv::WindowResponse, 1);
    EXPECT_EQ(FieldInDisplayOrder("tally"), (Texts{"1", "1.5", "2", "2.5"}));
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(ColumnFlags("Tally"), "Yes/Yes");
    EXPECT_EQ(sv::GetSetting("Seed", "Field", ""), "Tally");
    EXPECT_EQ(sv::GetSetting("Seed", "nsIncrement", ""), "0.5");
}

// The stored selection is "sail number is not GBR 202", which leaves Tom out. The sequence does
// not advance for him: the boats above him get 10 and 11, he keeps his old text, and the boat
// below gets 12 rather than 13.
TEST_F(SeedComFieldWindow, CompetitorsOutsideTheSelectionKeepTheirFieldAndUseNoValue)
{
    SetField(kTom, "tally", "keep");
    sv::PutSetting("Seed", "Packed", "sailno^GBR 202^^^^^^^^^^^<>^=^=^=^=^=");
    sv::PutSetting("Seed", "Field", "Tally");
    sv::PutSetting("Seed", "nsStart", "10");
    Script s;
    s.window("WinSeedComField").press("SEED");
    km::test::AnswerConfirm(s, 1);
    SeedComField();
    EXPECT_EQ(FieldInDisplayOrder("tally"), (Texts{"10", "11", "keep", "12"}));
}

// The expected values are rebuilt with a second generator of the same seed, so this holds only
// while the tool makes one RandomWhole draw for each boat, in display order, and takes nothing
// else from SeedingRandom first. An extra draw would shift the whole list.
TEST_F(SeedComFieldWindow, RandomNumbersComeFromTheGeneratorWithinTheBounds)
{
    sv::PutSetting("Seed", "Field", "Tally");
    SeedingRandom().seed(11);
    Script s;
    s.window("WinSeedComField").pick("SEEDMETHOD", 2).type("NRLO", "5").type("NRHI", "8").press("SEED");
    km::test::AnswerConfirm(s, 1);
    SeedComField();
    std::mt19937 same(11);
    Texts expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back(std::to_string(RandomWhole(same, 5, 8)));
    }
    EXPECT_EQ(FieldInDisplayOrder("tally"), expected);
    EXPECT_EQ(sv::GetSetting("Seed", "SeedMethod", ""), "2");
}

// The blank line is skipped when dealing but kept in the setting, as "Red||Blue", so the box
// reopens just as it was typed. Up and down over Red and Blue gives Blue, Red, Red, Blue.
TEST_F(SeedComFieldWindow, AListIsDealtInTheChosenWay)
{
    sv::PutSetting("Seed", "Field", "Fleet");
    sv::PutSetting("Seed", "SeedMethod", "3");
    Script s;
    s.window("WinSeedComField").run([](Window& w) { EXPECT_TRUE(w.enabled("ALREPEAT")); });
    s.type("ALLIST", "Red\r\n\r\nBlue").tick("ALMETHOD2").press("SEED");
    km::test::AnswerConfirm(s, 1);
    SeedComField();
    EXPECT_EQ(FieldInDisplayOrder("fleet"), (Texts{"Blue", "Red", "Red", "Blue"}));
    EXPECT_EQ(sv::GetSetting("Seed", "alList", ""), "Red||Blue");

    // The second opening starts from the settings stored by the first, so neither the field nor
    // the sheet is chosen again. Equal groups take their size from the number of boats, here four
    // over two values, which is why the repeat count is disabled.
    s.window("WinSeedComField").expect("ALLIST", "Red\r\n\r\nBlue").tick("ALMETHOD6").run([](Window& w) {
        EXPECT_FALSE(w.enabled("ALREPEAT"));
        EXPECT_FALSE(w.enabled("ALREPEATPR"));
    });
    s.press("SEED");
    km::test::AnswerConfirm(s, 1);
    SeedComField();
    EXPECT_EQ(FieldInDisplayOrder("fleet"), (Texts{"Red", "Red", "Blue", "Blue"}));
}

// Lines of nothing but spaces count as blank, so there is no value left to deal. The refusal comes
// after the confirmation, returns the user to the list, and leaves the window open until it is
// cancelled, which gives response 2.
TEST_F(SeedComFieldWindow, AListOfBlankLinesIsRefusedRatherThanDealtForEver)
{
    sv::PutSetting("Seed", "Field", "Fleet");
    sv::PutSetting("Seed", "SeedMethod", "3");
    Script s;
    s.window("WinSeedComField").type("ALLIST", "\r\n   \r\n").press("SEED");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Please enter a list of values one per line");
    s.window("WinSeedComField").run([](Window& w) { EXPECT_EQ(w.focused(), "ALLIST"); });
    s.press("CANCEL");
    SeedComField();
    EXPECT_EQ(sv::WindowResponse, 2);
    EXPECT_EQ(FieldInDisplayOrder("fleet"), (Texts{"", "", "", ""}));
}

// The series is marked as changed as soon as the user answers Yes, before the field is checked, so
// the mark stays even though nothing was seeded. The setting still reads back as the fallback
// "none", because a refused run followed by Cancel stores nothing.
TEST_F(SeedComFieldWindow, YesWithoutAFieldMarksTheSeriesChangedThenAsksForOne)
{
    Script s;
    s.window("WinSeedComField").press("SEED");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Please select a field to seed");
    s.window("WinSeedComField").press("CANCEL");
    SeedComField();
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(sv::GetSetting("Seed", "Field", "none"), "none");
}

// Flight is refused before any confirmation is asked. Answering No for Tally, the -1, returns to
// the field list without marking the series. Cancel then keeps the stored choice at Flight,
// although Tally was the last one picked.
TEST_F(SeedComFieldWindow, PerRaceFlightsAreNotSeededAndNoLeavesTheFieldsAlone)
{
    sv::PutSetting("Seed", "Field", "Flight");
    Script s;
    s.window("WinSeedComField").press("SEED");
    km::test::AnswerMyMessage(s, "You cannot seed the Flight field because it will be auto populated");
    s.window("WinSeedComField").pick("FIELD", FieldHeading("Tally")).press("SEED");
    km::test::AnswerConfirm(s, -1);
    s.window("WinSeedComField").run([](Window& w) { EXPECT_EQ(w.focused(), "FIELD"); });
    s.press("CANCEL");
    SeedComField();
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(FieldInDisplayOrder("tally"), (Texts{"", "", "", ""}));
    EXPECT_EQ(sv::GetSetting("Seed", "Field", ""), "Flight");
}

} // namespace
} // namespace km::editing::test
