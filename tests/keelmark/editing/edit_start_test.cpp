/*
 * Checks the Edit start window by queueing a user's steps in a Script and then calling Edit(),
 * which runs them inside EditStart. A new start time goes from the window into the start's record
 * and on into the finish-time results of the competitors the start selects. Their elapsed times
 * are recomputed, a message gives their number, and the former times are added to the undo list.
 * The fixture's list and undo carry this state between edits within a test, next to the
 * series-wide SeriesChanged, SER and UIQ. Steps and message answers have to be queued before the
 * Edit() call that uses them.
 */
#include "keelmark/editing/edit_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "tests/keelmark/editing/club_series_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using km::series::test::Result;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Begins with a space because the tests put the expected number of changed results in front, as in
// "2 finishes have been updated".
const char* const kUpdated =
    " finishes have been updated with the new start time and the corresponding elapsed times have been recomputed.";

// The third race of the club series with one start at 10:00 for everyone, and finish-time results for
// Sally (11:00), Tom (11:10) and Sean (11:20); GBR 33 has a place.
class EditStartWindow : public ClubSeriesTest {
protected:
    void SetUp() override
    {
        ClubSeriesTest::SetUp();
        // Race 3 has no starts of its own in the club series, so the new one is number 1, the
        // number that get(1) below and Edit() use.
        ASSERT_EQ(se::NewStart(list, 0), 1);
        // get loads the start into list.rec, the lines below change it there, and only put writes
        // it back to the list.
        list.get(1);
        list.rec.NAME = "Evening";
        list.rec.STARTTIME = "10:00:00";
        list.put();
        // All three begin at the start's own 10:00:00, giving elapsed times of 1:00:00, 1:10:00
        // and 1:20:00 to compare with after an edit.
        Finish(kSally, "10:00:00", "11:00:00");
        Finish(kTom, "10:00:00", "11:10:00");
        Finish(kSean, "10:00:00", "11:20:00");
        // The odd start time of 09:00:00 is there to be left alone: a change to a result recorded
        // as a place would show at once.
        ChangeResult(kGbr33, kRace3, [](se::ResRecord& r) {
            r.RESTYPE = se::kResPlace;
            r.RECORDEDPOS = "1";
            r.STARTTIME = "09:00:00";
        });
        // Cleared after the preparations, so that only the edit under test can set it.
        se::SeriesChanged = false;
    }
    void Finish(std::int32_t com, const char* start, const char* finish)
    {
        ChangeResult(com, kRace3, [&](se::ResRecord& r) {
            r.RESTYPE = se::kResFinish;
            r.STARTTIME = start;
            r.FINISHTIME = finish;
            // The finish comes first and the start second: 11:00:00 and 10:00:00 give 1:00:00.
            r.ELAPSED = km::services::ElapsedBetween(finish, start);
        });
    }
    // Start numbers count from 1. The result is 1 after OK and 2 after Cancel.
    int Edit(long n = 1) { return EditStart(list, n, kRace3, "Start for race 3", undo); }

    se::StartList list;
    // Passed to each Edit() of a test, so that the changes of several edits pile up in it until
    // UndoResultTimes takes them back.
    ResultTimeUndo undo;
};

TEST(EditStartLayout, ControlsAndTexts)
{
    const std::vector<km::test::Shown> shown{
        {"WinEditStart", nullptr, ControlKind::Window, "Edit start"},
        {"WinEditStart", "CAPTION", ControlKind::String, ""},
        {"WinEditStart", "NAME", ControlKind::Entry, ""},
        {"WinEditStart", "COMEXPR", ControlKind::String, ""},
        {"WinEditStart", "BUTTON3", ControlKind::Button, "S&elect competitors"},
        {"WinEditStart", "FINISHES", ControlKind::DropList, ""},
        {"WinEditStart", "STARTTIME", ControlKind::Combo, ""},
        {"WinEditStart", "DISTANCE", ControlKind::Entry, ""},
        {"WinEditStart", "WEIGHT", ControlKind::Entry, ""},
        {"WinEditStart", "WEIGHTPR", ControlKind::Prompt, "&Weight"},
        {"WinEditStart", "WINDSTRENGTH", ControlKind::Combo, ""},
        {"WinEditStart", "WINDSTRENGTHPR", ControlKind::Prompt, "Wind st&rength"},
        {"WinEditStart", "AUTOSCORE", ControlKind::Check, "Acc&umulated elapsed time"},
        {"WinEditStart", "AUTOLIST", ControlKind::Entry, ""},
        {"WinEditStart", "AUTOLISTPR", ControlKind::Prompt, "Races to accumulate"},
        {"WinEditStart", "ALWAYSDISCARD", ControlKind::Check, "Discard &me first"},
        {"WinEditStart", "NOTDISCARDABLE", ControlKind::Check, "T&his race is not discardable"},
        {"WinEditStart", "COURSE", ControlKind::Entry, ""},
        {"WinEditStart", "AVEWIND", ControlKind::Entry, ""},
        {"WinEditStart", "WINDDIR", ControlKind::Combo, ""},
        {"WinEditStart", "DATESPEC", ControlKind::Option, "&Date format in start/finish times"},
        {"WinEditStart", "DATESPEC1", ControlKind::Radio, "day / month / year"},
        {"WinEditStart", "DATESPEC2", ControlKind::Radio, "month / day / year"},
        {"WinEditStart", "DATESPEC3", ControlKind::Radio, "year / month / day"},
        {"WinEditStart", "DATESPEC4", ControlKind::Radio, "day - month - year"},
        {"WinEditStart", "DATESPEC5", ControlKind::Radio, "year - month - day"},
        {"WinEditStart", "DATESPEC6", ControlKind::Radio, "month - day - year"},
        {"WinEditStart", "ALLSTARTSNOTE", ControlKind::Prompt,
         "These settings apply to all starts.  If you change them here, they change for all starts."},
        {"WinEditStart", "OK", ControlKind::Button, "&OK"},
        {"WinEditStart", "CANCEL", ControlKind::Button, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
    // Opened directly and without a script, as only its tip is read; endNow closes it again.
    Window w("WinEditStart");
    EXPECT_FALSE(w.tip("COMEXPR").empty());
    w.endNow();
}

TEST_F(EditStartWindow, OkStoresTheStartAndMovesTheFinishTimesOfItsCompetitors)
{
    // Sean already has the time the start is about to get, so he must be neither counted nor
    // changed.
    Finish(kSean, "10:05:00", "11:20:00");
    Script s;
    s.window("WinEditStart")
        .expect("CAPTION", "Start for race 3")
        .expect("NAME", "Evening")
        .expect("STARTTIME", "10:00:00")
        .expect("FINISHES", "Place")
        .expect("COMEXPR", "All competitors")
        .type("NAME", "Juniors")
        .type("STARTTIME", "10:05:00")
        .pick("FINISHES", "Finish time")
        .type("DISTANCE", "4.2")
        .type("COURSE", "Triangle")
        .press("OK");
    // Two, not three: Sally and Tom move to 10:05:00, Sean is there already, and GBR 33 has a
    // place.
    km::test::AnswerMyMessage(s, std::string("2") + kUpdated);
    EXPECT_EQ(Edit(), 1);
    EXPECT_TRUE(se::SeriesChanged);

    const se::StartRecord& start = list.at(1);
    EXPECT_EQ(start.NAME.str(), "Juniors");
    EXPECT_EQ(start.STARTTIME.str(), "10:05:00");
    EXPECT_EQ(start.FINISHES.str(), "Finish time");
    EXPECT_EQ(start.DISTANCE.str(), "4.2");
    EXPECT_EQ(start.COURSE.str(), "Triangle");
    EXPECT_EQ(start.COMEXPR.str(), "All competitors");
    // The weight was never touched, so OK keeps the 1.0 of a new start.
    EXPECT_EQ(start.WEIGHT, 1.0);

    EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), "10:05:00");
    // The finish stays and the start moves: 11:00:00 less 10:05:00. Tom's 11:10:00 gives 1:05:00
    // in the same way.
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), "0:55:00");
    EXPECT_EQ(Result(kTom, kRace3).ELAPSED.str(), "1:05:00");
    EXPECT_EQ(Result(kSean, kRace3).ELAPSED.str(), "1:15:00");     // already at 10:05: untouched
    EXPECT_EQ(Result(kGbr33, kRace3).STARTTIME.str(), "09:00:00"); // a place is never touched
    // One entry for each result changed, the same number as in the message.
    EXPECT_EQ(undo.size(), 2U);
}

TEST_F(EditStartWindow, CancelLeavesTheStartAndTheResults)
{
    const se::StartRecord before = list.at(1);
    Script s;
    s.window("WinEditStart")
        .type("NAME", "Juniors")
        .type("STARTTIME", "10:30:00")
        .tick("NOTDISCARDABLE")
        .press("CANCEL");
    // 2 tells the caller that the user cancelled, against 1 for OK.
    EXPECT_EQ(Edit(), 2);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(list.at(1).NAME.str(), before.NAME.str());
    EXPECT_EQ(list.at(1).STARTTIME.str(), "10:00:00");
    EXPECT_EQ(list.at(1).NOTDISCARDABLE, 0);
    EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), "10:00:00");
    EXPECT_TRUE(undo.empty());
}

TEST_F(EditStartWindow, TheSelectionIsEditedInItsWindowAndOnlyItsCompetitorsFollowTheTime)
{
    Script s;
    // The selection window opens on top of this one, before anything is stored; its caption
    // already shows the name just typed.
    s.window("WinEditStart").type("NAME", "Ladies").press("BUTTON3");
    s.window("WincomExprEditPacked")
        .expect("CAPTION", "Start for race 3 (Ladies)")
        .pick("F11", "HelmName")
        .type("V11", "Sally Jones")
        .press("OK");
    // Back in the first window, which shows the new selection as text. The time is typed after it,
    // so the update follows the selection made here and not the one stored before.
    s.window("WinEditStart").expect("COMEXPR", "HelmName=Sally Jones").type("STARTTIME", "10:10:00").press("OK");
    // Only Sally matches the helm's name, so one result moves: 11:00:00 less 10:10:00 is 0:50:00.
    // Tom keeps 10:00:00.
    km::test::AnswerMyMessage(s, std::string("1") + kUpdated);
    Edit();
    // The selection is stored twice: PACKED keeps its parts separated by ^, and COMEXPR holds the
    // readable text the window shows.
    EXPECT_EQ(list.at(1).PACKED.str(), "HelmName^Sally Jones^^^^^^^^^^^=^=^=^=^=^=");
    EXPECT_EQ(list.at(1).COMEXPR.str(), "HelmName=Sally Jones");
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), "0:50:00");
    EXPECT_EQ(Result(kTom, kRace3).STARTTIME.str(), "10:00:00");
}

TEST_F(EditStartWindow, ClearingTheStartTimeClearsItInTheResults)
{
    Script s;
    s.window("WinEditStart").type("STARTTIME", "").press("OK");
    km::test::AnswerMyMessage(s, std::string("3") + kUpdated);
    Edit();
    EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), "");
    // Worked out with the same function and not written as a fixed text, so the test does not
    // settle how an elapsed time without a start looks.
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), km::services::ElapsedBetween("11:00:00", ""));
    EXPECT_EQ(Result(kSean, kRace3).STARTTIME.str(), "");
}

TEST_F(EditStartWindow, AnUnchangedTimeUpdatesNothingAndSaysNothing)
{
    Script s;
    // The start time stays at 10:00:00, so no message is scripted, and one that did appear would
    // go unanswered. The new name alone still marks the series as changed.
    s.window("WinEditStart").type("NAME", "Renamed").press("OK");
    Edit();
    EXPECT_EQ(list.at(1).NAME.str(), "Renamed");
    EXPECT_TRUE(undo.empty());
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(EditStartWindow, UndoPutsBackTheTimesOfEveryEditNewestFirst)
{
    Finish(kSean, "10:05:00", "11:20:00");
    // Copies of both records from before the first edit, to compare with once everything is
    // undone.
    const se::ResRecord sally = Result(kSally, kRace3);
    const se::ResRecord sean = Result(kSean, kRace3);
    Script s;
    s.window("WinEditStart").type("STARTTIME", "10:05:00").press("OK");
    km::test::AnswerMyMessage(s, std::string("2") + kUpdated);
    Edit();
    s.window("WinEditStart").type("STARTTIME", "10:20:00").press("OK");
    km::test::AnswerMyMessage(s, std::string("3") + kUpdated);
    Edit();
    ASSERT_EQ(Result(kSally, kRace3).STARTTIME.str(), "10:20:00");
    // The first edit changes Sally and Tom, the second all three, so 2 + 3 = 5 entries. Sally and
    // Tom have two each, Sean one.
    ASSERT_EQ(undo.size(), 5U);

    // The order matters for those with two entries. Newest first takes Sally from 10:20:00 to
    // 10:05:00 and then to 10:00:00; oldest first would leave her at 10:05:00.
    UndoResultTimes(undo);
    EXPECT_TRUE(undo.empty());
    EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), sally.STARTTIME.str());
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), sally.ELAPSED.str());
    EXPECT_EQ(Result(kSean, kRace3).STARTTIME.str(), sean.STARTTIME.str());
    EXPECT_EQ(Result(kSean, kRace3).ELAPSED.str(), sean.ELAPSED.str());
}

TEST_F(EditStartWindow, TheDiscardFlagsExcludeEachOther)
{
    Script s;
    // Each box disables the other while it is ticked, so one has to be unticked before the other
    // can be used.
    s.window("WinEditStart")
        .tick("ALWAYSDISCARD")
        .run([](Window& w) { EXPECT_FALSE(w.enabled("NOTDISCARDABLE")); })
        .tick("ALWAYSDISCARD", false)
        .tick("NOTDISCARDABLE")
        .run([](Window& w) {
            EXPECT_FALSE(w.checked("ALWAYSDISCARD"));
            EXPECT_FALSE(w.enabled("ALWAYSDISCARD"));
        })
        .tick("NOTDISCARDABLE", false)
        .run([](Window& w) { EXPECT_TRUE(w.enabled("ALWAYSDISCARD")); })
        .tick("NOTDISCARDABLE")
        .press("OK");
    Edit();
    EXPECT_EQ(list.at(1).NOTDISCARDABLE, 1);
    EXPECT_EQ(list.at(1).ALWAYSDISCARD, 0);

    // A start stored with both shows only "not discardable".
    list.get(1);
    // Written straight into the record, because the window does not let the user tick both.
    list.rec.ALWAYSDISCARD = 1;
    list.put();
    s.window("WinEditStart")
        .run([](Window& w) {
            EXPECT_TRUE(w.checked("NOTDISCARDABLE"));
            EXPECT_FALSE(w.checked("ALWAYSDISCARD"));
        })
        .press("OK");
    Edit();
    // OK stores what the window shows, so opening and confirming such a start also removes the
    // second flag.
    EXPECT_EQ(list.at(1).ALWAYSDISCARD, 0);
}

TEST_F(EditStartWindow, TheRacesToAccumulateFollowTheAccumulationBox)
{
    Script s;
    // The box is ticked before the list is typed, since AUTOLIST stays disabled until then.
    s.window("WinEditStart")
        .run([](Window& w) { EXPECT_FALSE(w.enabled("AUTOLIST")); })
        .tick("AUTOSCORE")
        .type("AUTOLIST", "1,2")
        .press("OK");
    Edit();
    EXPECT_EQ(list.at(1).AUTOSCORE, 1);
    EXPECT_EQ(list.at(1).AUTOLIST.str(), "1,2");
}

TEST_F(EditStartWindow, WeightAndWindStrengthShowOnlyWithTheirSwitches)
{
    list.get(1);
    // A stored weight of 0 is shown as 1.00, so a start without a weight counts once.
    list.rec.WEIGHT = 0;
    list.put();
    Script s;
    // Weight, wind strength and their prompts are hidden (or shown) together.
    const auto expectHidden = [](bool hidden) {
        // The inner lambda runs later, inside Edit(), when this call is over, so it keeps its own
        // copy of the flag.
        return [hidden](Window& w) {
            for (const char* control : {"WEIGHT", "WEIGHTPR", "WINDSTRENGTH", "WINDSTRENGTHPR"}) {
                EXPECT_EQ(w.hidden(control), hidden) << control;
            }
        };
    };
    s.window("WinEditStart").run(expectHidden(true)).expect("WEIGHT", "1.00").press("CANCEL");
    Edit();

    // The club series has the light interface, which turns every switch off.
    se::UIQ.rec.LITE = 0;
    se::UIQ.rec.RACEWEIGHTS = 1;
    se::UIQ.rec.WINDRATINGS = 1;
    s.window("WinEditStart").run(expectHidden(false)).type("WEIGHT", "0.75").type("WINDSTRENGTH", "12-16").press("OK");
    Edit();
    EXPECT_EQ(list.at(1).WEIGHT, 0.75);
    EXPECT_EQ(list.at(1).WINDSTRENGTH.str(), "12-16");
}

TEST_F(EditStartWindow, TheDateFormatIsTheSeriesOwn)
{
    // Fixes the starting point: d/m/y is the first radio, which the window must show as ticked.
    ASSERT_EQ(se::SER.serdatespec.str(), "d/m/y");
    Script s;
    s.window("WinEditStart").pick("SHEET", 2).run([](Window& w) { EXPECT_EQ(w.value("DATESPEC"), 1); });
    // The fifth radio is year - month - day. It is stored in the series settings and not in the
    // start, so it holds for all starts.
    s.pick("DATESPEC", 5).press("OK");
    Edit();
    EXPECT_EQ(se::SER.serdatespec.str(), "y-m-d");
}

struct StartTimeCase {
    const char* name;
    const char* typed;
    int dateSpec; // the date format picked on the second tab; 0 leaves the series' d/m/y
    bool refused;
};

class EditStartTimes : public EditStartWindow, public testing::WithParamInterface<StartTimeCase> {};

TEST_P(EditStartTimes, AStartTimeThatIsNotATimeIsRefusedAndNothingIsStored)
{
    const StartTimeCase& c = GetParam();
    Script s;
    // The time is typed while the first tab is in front; the date format is on the second, so it
    // can only be picked afterwards.
    s.window("WinEditStart").type("STARTTIME", c.typed);
    if (c.dateSpec != 0) {
        s.pick("SHEET", 2).pick("DATESPEC", c.dateSpec);
    }
    s.press("OK");
    if (!c.refused) {
        km::test::AnswerMyMessage(s, std::string("3") + kUpdated);
        EXPECT_EQ(Edit(), 1);
        // Stored as typed in the start and in the results, so 1005 stays 1005 without colons.
        EXPECT_EQ(list.at(1).STARTTIME.str(), c.typed);
        EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), c.typed);
        return;
    }
    km::test::AnswerMyMessage(s, std::string("The start time cannot be read: \"") + c.typed +
                                     "\". Type it as hours:minutes:seconds");
    s.window("WinEditStart")
        .run([&c](Window& w) {
            EXPECT_EQ(w.focused(), "STARTTIME");
            EXPECT_EQ(w.text("STARTTIME"), c.typed);
        })
        .press("CANCEL");
    // The refused OK does not end the window; the 2 comes from the Cancel that follows it.
    EXPECT_EQ(Edit(), 2);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(list.at(1).STARTTIME.str(), "10:00:00");
    EXPECT_EQ(Result(kSally, kRace3).STARTTIME.str(), "10:00:00");
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), "1:00:00");
    EXPECT_EQ(se::SER.serdatespec.str(), "d/m/y");
    EXPECT_TRUE(undo.empty());
}

// The two date cases type the same text. It is refused under the series' d/m/y and accepted once
// the fifth format is picked, so the check goes by the format chosen in the window and not by the
// one stored.
INSTANTIATE_TEST_SUITE_P(Typed, EditStartTimes,
                         testing::Values(StartTimeCase{"Letters", "abc", 0, true},
                                         StartTimeCase{"LetterO", "10:o5:00", 0, true},
                                         StartTimeCase{"DateInAnotherOrder", "2024-06-10@10:05", 0, true},
                                         StartTimeCase{"DateInTheOrderPicked", "2024-06-10@10:05", 5, false},
                                         StartTimeCase{"Digits", "1005", 0, false},
                                         StartTimeCase{"Blank", "", 0, false}),
                         [](const testing::TestParamInfo<StartTimeCase>& p) { return std::string(p.param.name); });

TEST_F(EditStartWindow, AStartNumberOutsideTheListIsRefusedWithoutAWindow)
{
    // The list holds one start, so 0 and 2 are the numbers just below and just above the only
    // valid one.
    for (const long n : {0L, 2L}) {
        // The count keeps running from one try to the next, so only the difference shows that this
        // refusal beeped once.
        const int beeps = platform::ui::BeepCount();
        Script s;
        km::test::AnswerMyMessage(s, "Unknown start index - " + std::to_string(n));
        Edit(n);
        EXPECT_EQ(platform::ui::BeepCount() - beeps, 1) << n;
    }
    EXPECT_EQ(list.records(), 1);
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing::test
