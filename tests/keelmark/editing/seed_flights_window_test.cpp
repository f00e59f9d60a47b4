// Flight assignments, driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/editing/competitor_tools.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/editing/competitor_tools_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

// The race is fixed by the capture, so one call reads a single race's column of flights from the
// top boat to the bottom one.
Texts FlightsInDisplayOrder(std::int32_t race)
{
    return InDisplayOrder([race](std::int32_t com) { return CompetitorToolsTest::RaceFlight(com, race); });
}

TEST(SeedFlightsLayout, ControlsAndTextsAreTheWindowsOwn)
{
    // The method labels are tied to their numbers: METHOD1 to METHOD6 match the values 1 to 6 that
    // are stored in the Method setting and used to choose the pattern, so a swapped label would
    // make users pick the wrong one.
    const std::vector<km::test::Shown> shown{
        {"WinSeedFlights", nullptr, ControlKind::Window, "Flight assignments"},
        {"WinSeedFlights", "SORTPROMPT", ControlKind::Unknown,
         "This tool operates on competitors in the order that they are currently shown:-"},
        {"WinSeedFlights", "COMEXPRPROMPT", ControlKind::Unknown, "Restrict to these competitors"},
        {"WinSeedFlights", "POPULATE", ControlKind::Unknown, "&Populate list"},
        {"WinSeedFlights", "POPULATEPROMPT", ControlKind::Unknown,
         "(Or type a list of flights into the box to the left)"},
        {"WinSeedFlights", "METHOD", ControlKind::Unknown, "Use this assignment &method"},
        {"WinSeedFlights", "METHOD1", ControlKind::Unknown, "Down and Up (App LE Add C quals)"},
        {"WinSeedFlights", "METHOD2", ControlKind::Unknown, "Up and down"},
        {"WinSeedFlights", "METHOD3", ControlKind::Unknown, "Down"},
        {"WinSeedFlights", "METHOD4", ControlKind::Unknown, "Up"},
        {"WinSeedFlights", "METHOD5", ControlKind::Unknown, "Random"},
        {"WinSeedFlights", "METHOD6", ControlKind::Unknown, "Equal groups (App LE Add C finals)"},
        {"WinSeedFlights", "RACESPROMPT", ControlKind::Unknown, "&Apply to these races"},
        {"WinSeedFlights", "VIEWFLIGHTS", ControlKind::Unknown, "&View flight assignments on return"},
        {"WinSeedFlights", "OK", ControlKind::Unknown, "&OK"},
        {"WinSeedFlights", "CANCEL", ControlKind::Unknown, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
    // Opened without SeedFlights, only to read the control kinds, and therefore ended by the test.
    Window w("WinSeedFlights");
    EXPECT_EQ(w.kind("FQTEXT"), ControlKind::Text);
    EXPECT_EQ(w.kind("METHOD"), ControlKind::Option);
    w.endNow();
}

class SeedFlightsWindow : public CompetitorToolsTest {
protected:
    // The order matters to the results: flights are dealt from the top of the displayed list, and
    // IRL 7 comes first when sail numbers run downwards.
    void SetUp() override
    {
        CompetitorToolsTest::SetUp();
        SortBySailNumberDown();
    }
};

// The lines above the separator are a fixed head, given once to the top boats; only the lines
// below it are dealt by the method. A and B go to the first two boats, then Down deals C and D to
// the others. Both races in 1-2 get the same flights and race 3 stays empty.
TEST_F(SeedFlightsWindow, AFixedHeadGoesFirstThenTheMethodDealsTheRest)
{
    Script s;
    s.window("WinSeedFlights").run([](Window& w) {
        EXPECT_EQ(w.text("RACES"), "1");
        EXPECT_EQ(w.value("METHOD"), 1);
        EXPECT_TRUE(w.checked("VIEWFLIGHTS"));
        EXPECT_EQ(w.text("SORTSTR"), "Sail No");
    });
    s.type("FQTEXT", "A\r\nB\r\n----\r\nC\r\nD").tick("METHOD3").type("RACES", "1-2").tick("VIEWFLIGHTS", false);
    s.press("OK");
    km::test::AnswerConfirm(s, 1, "Assign flights for races 1-2?");
    EXPECT_EQ(SeedFlights(), 1);
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(FlightsInDisplayOrder(kRace1), (Texts{"A", "B", "C", "D"}));
    EXPECT_EQ(FlightsInDisplayOrder(kRace2), (Texts{"A", "B", "C", "D"}));
    EXPECT_EQ(FlightsInDisplayOrder(kRace3), (Texts{"", "", "", ""}));
    // With the view box unticked the series view keeps its value of 1; the next test leaves the
    // box ticked and ends with 9.
    EXPECT_EQ(se::SER.serelapsedview, 1);
    EXPECT_EQ(sv::GetSetting("Flight", "List", ""), "A|B|----|C|D");
    EXPECT_EQ(sv::GetSetting("Flight", "Races", ""), "1-2");
    EXPECT_EQ(sv::GetSetting("Flight", "Method", ""), "3");
}

// A separator with nothing above it has no head to close, so it is dealt as an ordinary flight
// name. Down and up over the two lines gives ----, X, X, ----. The list setting joins lines with a
// bar, which the box shows as line breaks again.
TEST_F(SeedFlightsWindow, ALeadingSeparatorIsAFlightAndTheViewShowsFlights)
{
    sv::PutSetting("Flight", "List", "----|X");
    sv::PutSetting("Flight", "Method", "1");
    sv::PutSetting("Flight", "Races", "3");
    Script s;
    s.window("WinSeedFlights").expect("FQTEXT", "----\r\nX").press("OK");
    km::test::AnswerConfirm(s, 1);
    SeedFlights();
    EXPECT_EQ(FlightsInDisplayOrder(kRace3), (Texts{"----", "X", "X", "----"}));
    EXPECT_EQ(se::SER.serelapsedview, 9);
}

// The stored selection leaves out IRL 7, the first boat shown, whose flight stays empty. The
// remaining three boats are split over three flights, one boat to each.
TEST_F(SeedFlightsWindow, EqualGroupsSplitTheSelectedCompetitors)
{
    sv::PutSetting("Flight", "Packed", "sailno^IRL 7^^^^^^^^^^^<>^=^=^=^=^=");
    Script s;
    s.window("WinSeedFlights").type("FQTEXT", "Gold\r\nSilver\r\nBronze").tick("METHOD6").press("OK");
    km::test::AnswerConfirm(s, 1);
    SeedFlights();
    EXPECT_EQ(FlightsInDisplayOrder(kRace1), (Texts{"", "Gold", "Silver", "Bronze"}));
}

// The menu replaces the text in the box rather than adding to it. "From series flights" collects
// the flights the competitors already have: Blue comes before Red although Red was set first, and
// boats without a flight add no blank line.
TEST_F(SeedFlightsWindow, PopulateFillsTheListFromTheMenu)
{
    SetField(kTom, "flight", "Red");
    SetField(kSally, "flight", "Blue");
    Script s;
    s.window("WinSeedFlights").press("POPULATE");
    s.popup("Gold,Silver,Bronze");
    s.window("WinSeedFlights").expect("FQTEXT", "Gold\r\nSilver\r\nBronze").run([](Window& w) {
        EXPECT_EQ(w.focused(), "FQTEXT");
    });
    s.press("POPULATE");
    s.popup("From series flights");
    s.window("WinSeedFlights").expect("FQTEXT", "Blue\r\nRed").press("POPULATE");
    // Zero stands for leaving the menu without a choice, and the list must then stay as it was.
    s.popup(0);
    s.window("WinSeedFlights").expect("FQTEXT", "Blue\r\nRed").press("CANCEL");
    EXPECT_EQ(SeedFlights(), 2);
    EXPECT_EQ(sv::GetSetting("Flight", "List", "none"), "none");
}

// Each attempt has one thing wrong, so each message can be traced to one check. The window stays
// open between attempts and keeps what was typed, which is why a step enters only the text it
// changes.
TEST_F(SeedFlightsWindow, RefusalsLeaveTheFlightsAlone)
{
    Script s;
    s.window("WinSeedFlights").type("FQTEXT", "A\r\nB").press("OK");
    km::test::AnswerConfirm(s, -1);
    s.window("WinSeedFlights").run([](Window& w) {
        EXPECT_EQ(w.focused(), "RACES");
        EXPECT_FALSE(se::SeriesChanged);
    });
    // From this answer on the series counts as changed, because Yes sets the mark before the races
    // and the list are checked; the No above did not.
    s.type("RACES", "").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Please specify the races to assign flight to.");
    s.window("WinSeedFlights").run([](Window& w) {
        EXPECT_EQ(w.focused(), "RACES");
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.type("RACES", "1,x").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Invalid race list.");
    // A well-formed number is still refused when the series has no such race, with the same
    // message as text that cannot be read as a race list.
    s.window("WinSeedFlights").type("RACES", "9").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Invalid race list.");
    s.window("WinSeedFlights").type("RACES", "1").type("FQTEXT", "").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Please enter a list of flights one per line.");
    s.window("WinSeedFlights").run([](Window& w) { EXPECT_EQ(w.focused(), "FQTEXT"); });
    s.press("CANCEL");
    SeedFlights();
    EXPECT_EQ(FlightsInDisplayOrder(kRace1), (Texts{"", "", "", ""}));
}

// The second list has a head of two flights but nothing below the separator. Four boats need four
// flights, so the head alone cannot serve them and the list is refused just like one of blank
// lines.
TEST_F(SeedFlightsWindow, ListsWithNothingToDealAreRefusedRatherThanDealtForEver)
{
    Script s;
    // Both attempts are queued for the same opening of the window; SeedFlights is called once,
    // after the loop.
    for (const char* list : {"\r\n  \r\n", "A\r\nB\r\n----\r\n"}) {
        s.window("WinSeedFlights").type("FQTEXT", list).press("OK");
        km::test::AnswerConfirm(s, 1);
        km::test::AnswerMyMessage(s, "Please enter a list of flights one per line.");
    }
    s.window("WinSeedFlights").press("CANCEL");
    SeedFlights();
    EXPECT_EQ(FlightsInDisplayOrder(kRace1), (Texts{"", "", "", ""}));
}

// Fixed flights are refused before the confirmation, so the series is not marked as changed. The
// unknown method is found only after Yes.
TEST_F(SeedFlightsWindow, FixedFlightsAndAnUnknownMethodAreRefused)
{
    se::SER.serallowfixedflights = 1;
    Script s;
    s.window("WinSeedFlights").type("FQTEXT", "A").press("OK");
    km::test::AnswerMyMessage(s, "You cannot assign race flights.");
    s.window("WinSeedFlights").press("CANCEL");
    SeedFlights();
    EXPECT_FALSE(se::SeriesChanged);

    se::SER.serallowfixedflights = 0;
    // The window offers methods 1 to 6, so a 9 can only come from the stored setting. It has to be
    // put there before the second call opens the window.
    sv::PutSetting("Flight", "Method", "9");
    s.window("WinSeedFlights").type("FQTEXT", "A").press("OK");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "Unknown method");
    s.window("WinSeedFlights").press("CANCEL");
    SeedFlights();
    EXPECT_EQ(FlightsInDisplayOrder(kRace1), (Texts{"", "", "", ""}));
}

} // namespace
} // namespace km::editing::test
