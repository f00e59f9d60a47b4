/*
 * Drives the window that ScoringProblem opens and checks its texts, its buttons, the log entry and
 * the report copied to the clipboard. A Script is filled with expectations and key presses first,
 * because the window is answered while ScoringProblem is still running; results are checked after
 * it returns. The race, competitor and result texts come from hooks that the fixture connects to
 * simple lambdas, so the expected labels can be worked out from the two handles. The flag
 * SuppressScoringErrors is global and is reset around each test.
 */
#include "keelmark/services/scoring_problem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/service_windows/message_windows.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Script;

class ScoringProblemWindow : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The flag outlives a test, so one that pressed SUPPRESS would otherwise change the
        // starting state of the next.
        sv::SuppressScoringErrors = false;
    }
    void TearDown() override
    {
        sv::SuppressScoringErrors = false;
        WindowTest::TearDown();
    }

    // As members, the three hooks are connected before SetUp runs and stay until after TearDown.
    // The result label takes the competitor first and the race second, like ScoringProblem itself.
    sv::ConnectedForTest<std::string(std::int32_t)> raceLabel_{
        sv::ScoringProblemRaceLabel, [](std::int32_t rac) { return "R" + std::to_string(rac); }};
    sv::ConnectedForTest<std::string(std::int32_t)> comLabel_{
        sv::ScoringProblemCompetitorLabel, [](std::int32_t com) { return "Boat " + std::to_string(com); }};
    sv::ConnectedForTest<std::string(std::int32_t, std::int32_t)> resultLabel_{
        sv::ScoringProblemResultLabel,
        [](std::int32_t com, std::int32_t rac) { return std::to_string(com) + "/" + std::to_string(rac); }};
};

TEST_F(ScoringProblemWindow, NamesRaceCompetitorAndResultAndLogsTheProblem)
{
    Script s;
    s.window("WinScoreMessage")
        .run([](platform::ui::Window& w) {
            EXPECT_EQ(w.caption(), "Scoring problem");
            EXPECT_EQ(w.kind("STR"), ControlKind::Text);
            EXPECT_EQ(w.kind("RACESTR"), ControlKind::String);
            EXPECT_TRUE(w.enabled("EDITRACE"));
            EXPECT_TRUE(w.enabled("EDITCOMP"));
            EXPECT_TRUE(w.enabled("EDITRESULT"));
        })
        .expect("STR", "Invalid code - XYZ")
        .expect("RACESTR", "R7")
        .expect("COMPSTR", "Boat 3")
        .expect("RESULTSTR", "3/7")
        .press("OK");
    // The competitor comes before the race in the arguments: 3 and 7 give "Boat 3", "R7" and the
    // result "3/7". Unequal numbers make a swap visible.
    sv::ScoringProblem("Invalid code - XYZ", 3, 7);
    EXPECT_NE(LogText().find("Scoring error - Invalid code - XYZ"), std::string::npos);
    // Leaving with OK must not suppress later problems; that is left to the SUPPRESS button.
    EXPECT_FALSE(sv::SuppressScoringErrors);
}

TEST_F(ScoringProblemWindow, MissingHandlesShowNaAndDisableTheirButtons)
{
    Script s;
    s.window("WinScoreMessage")
        .expect("RACESTR", "N/A")
        .expect("COMPSTR", "N/A")
        .expect("RESULTSTR", "N/A")
        .run([](platform::ui::Window& w) {
            EXPECT_FALSE(w.enabled("EDITRACE"));
            EXPECT_FALSE(w.enabled("EDITCOMP"));
            EXPECT_FALSE(w.enabled("EDITRESULT"));
        })
        .press("OK");
    // A handle of 0 means there is none: the window shows N/A even though the connected labels
    // would turn 0 into "R0" or "Boat 0".
    sv::ScoringProblem("Null custom points list!", 0, 0);

    Script s2;
    s2.window("WinScoreMessage")
        .expect("RACESTR", "R4")
        .expect("RESULTSTR", "N/A")
        .run([](platform::ui::Window& w) {
            EXPECT_TRUE(w.enabled("EDITRACE"));
            // A result belongs to a competitor and a race together, so with race 4 alone its
            // button stays disabled like the competitor's, while the race can still be edited.
            EXPECT_FALSE(w.enabled("EDITCOMP"));
            EXPECT_FALSE(w.enabled("EDITRESULT"));
        })
        .close();
    sv::ScoringProblem("No competitors in start - A of race 4.", 0, 4);
}

TEST_F(ScoringProblemWindow, SuppressErrorsSetsTheFlagAndCloses)
{
    Script s;
    // SUPPRESS is the last step of the script, so the button has to close the window by itself.
    s.window("WinScoreMessage").press("SUPPRESS");
    sv::ScoringProblem("is not in a start for race 2.", 5, 2);
    EXPECT_TRUE(sv::SuppressScoringErrors);
}

TEST_F(ScoringProblemWindow, EditButtonsOpenTheirWindowsOnTheProblemsRaceCompetitorAndResult)
{
    // Declared before the hooks that capture it by reference, so it is destroyed after them.
    std::vector<std::string> edited;
    const sv::ConnectedForTest<void(std::int32_t)> race(
        sv::ScoringProblemEditRace, [&](std::int32_t rac) { edited.push_back("race " + std::to_string(rac)); });
    const sv::ConnectedForTest<void(std::int32_t)> competitor(sv::ScoringProblemEditCompetitor, [&](std::int32_t com) {
        edited.push_back("competitor " + std::to_string(com));
    });
    const sv::ConnectedForTest<void(std::int32_t, std::int32_t)> result(
        sv::ScoringProblemEditResult, [&](std::int32_t com, std::int32_t rac) {
            edited.push_back("result " + std::to_string(com) + "/" + std::to_string(rac));
        });
    Script s;
    // All the buttons are pressed in one window, so it has to stay open after each edit. The order
    // differs from that of the fields, and the recorded list must follow the presses.
    s.window("WinScoreMessage").press("EDITCOMP").press("EDITRACE").press("EDITRESULT").press("OK");
    sv::ScoringProblem("Recorded places must be integers", 8, 9);
    EXPECT_EQ(edited, (std::vector<std::string>{"competitor 8", "race 9", "result 8/9"}));
}

TEST_F(ScoringProblemWindow, CopyPutsTheWholeReportOnTheClipboard)
{
    Script s;
    s.window("WinScoreMessage").press("COPY").message().press("OK");
    sv::ScoringProblem("Elapsed time is zero", 2, 6);
    const std::string copied = platform::ui::ClipboardText();
    // The lines are joined with CR LF, as Windows clipboard text expects. The search leaves open
    // what else the report contains before and after this part.
    EXPECT_NE(copied.find("Race: R6\r\nCompetitor: Boat 2\r\nResult: 2/6\r\nElapsed time is zero"), std::string::npos)
        << copied;
}

} // namespace
