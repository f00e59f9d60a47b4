// The SCHRS calculator window: measurements from the settings, presets, the workings, and the
// measurements remembered however the window closes.
#include "keelmark/editing/rating_calculator.h"

#include <gtest/gtest.h>

#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/support/script.h"
#include "tests/support/script_store.h"

namespace km::editing {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;

// Each test starts from a fresh settings store: no measurements remembered yet.
class RatingCalculatorWindow : public ::testing::Test {
protected:
    // The store folder is a member, so it exists before SetUp runs. GoogleTest builds a new
    // fixture for each test, which keeps settings stored by one test from reaching the next.
    void SetUp() override { sv::SetSettingsLocation(false, store_.file("program")); }
    km::test::StoreFolder store_;
};

// The unrounded rating stands in II and the one rounded to three decimals in I: 1.004525 becomes
// 1.005, the figure the workings quote.
TEST_F(RatingCalculatorWindow, OpensOnTheF18DefaultsAndCalculatesItsRating)
{
    Script s;
    s.window("WinRatingCalculator")
        .expect("NOTE", "F18")
        .expect("IWS", "180")
        .expect("IVLM", "8.526")
        .press("ICALC")
        .expect("IA", "20.5135")
        .expect("IW", "330.0000")
        .expect("II", "1.004525")
        .expect("I", "1.005")
        .run([](Window& w) { EXPECT_NE(w.text("S").find("SCHRS=1.005"), std::string::npos); })
        .close();
    RatingCalculator();
    // Steps still waiting when the window closes would otherwise go unnoticed; this shows that the
    // whole script was played.
    EXPECT_TRUE(s.finished());
}

// The stored weight per person survives the preset and enters the total: 75 for the boat plus 1
// crew at 80 gives the 155.0000 in IW. The stored "ignore jib" does not survive, and the preset
// calculates without ICALC being pressed.
TEST_F(RatingCalculatorWindow, APresetFillsTheMeasurementsKeepsTheWeightPerPersonAndCalculates)
{
    sv::PutSetting("schrs", "wpc", "80");
    sv::PutSetting("schrs", "nojib", "1");
    Script s;
    s.window("WinRatingCalculator")
        .expect("NOJIB", "I&gnore jib")
        .press("BUTTON5") // the "A" class
        .expect("NOTE", "A")
        .expect("IWC", "1")
        .expect("IWS", "75")
        .expect("WPC", "80")
        .run([](Window& w) {
            EXPECT_FALSE(w.checked("NOJIB"));
            EXPECT_NE(w.text("S").find("\r\nVLJ=0\r\n"), std::string::npos);
            EXPECT_EQ(w.text("IW"), "155.0000");
        })
        .close();
    RatingCalculator();
    EXPECT_TRUE(s.finished());
}

TEST_F(RatingCalculatorWindow, AStoredCrewWeightOpensAsACrewCount)
{
    // Only the total is stored, with no weight per person. The 150 opens as 2 crew, which is 75
    // each.
    sv::PutSetting("schrs", "wc", "150");
    Script s;
    s.window("WinRatingCalculator").expect("IWC", "2").close();
    RatingCalculator();
    EXPECT_TRUE(s.finished());
}

TEST_F(RatingCalculatorWindow, ClosingWithoutCalculatingStoresTheMeasurementsShown)
{
    Script s;
    s.window("WinRatingCalculator").type("NOTE", "My cat").type("IAL", "5.1").tick("NOJIB").close();
    RatingCalculator();
    EXPECT_TRUE(s.finished());
    // The empty default makes a key that was not stored fail its check. The "cm" value was not
    // typed, so untouched measurements are stored too.
    EXPECT_EQ(sv::GetSetting("schrs", "note", ""), "My cat");
    EXPECT_EQ(sv::GetSetting("schrs", "al", ""), "5.1");
    EXPECT_EQ(sv::GetSetting("schrs", "nojib", ""), "1");
    EXPECT_EQ(sv::GetSetting("schrs", "cm", ""), "17");
}

} // namespace
} // namespace km::editing
