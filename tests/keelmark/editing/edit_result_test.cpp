// The Edit result window on the club series: what it shows and enables for each result type, the
// defaults it fills in, what OK stores (and Cancel does not), the one-time hints, and typed times
// that cannot be read.
#include "keelmark/editing/edit_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "tests/keelmark/series/series_test_support.h"
#include "tests/keelmark/services/window_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing {
namespace {

namespace se = km::series;
using km::series::test::ChangeCompetitor;
using km::series::test::ChangeResult;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Handles in club-4x3.blw.
constexpr std::int32_t kSally = 2; // place 1 in race 1, nothing in races 2 and 3
constexpr std::int32_t kTom = 3;   // DPI (penalty, points by hand: 3) in race 2
constexpr std::int32_t kSean = 4;  // DNF in race 1; start and finish times in race 2
constexpr std::int32_t kRace1 = 6; // its start holds nobody of the series
constexpr std::int32_t kRace2 = 7; // first start (everyone) records finish times from 18:35:00
constexpr std::int32_t kRace3 = 8; // no starts, nothing recorded

// The radios of the result type, in the order the window shows them.
constexpr int kPlace = 1;
// These numbers count the radios from 1, so the typed-times test subtracts 1 to look up the stored
// type: kElapsed reads kResultTypeListOrder[1]. A radio added or moved in the window has to be
// renumbered here too.
constexpr int kElapsed = 2;
constexpr int kStartTime = 3;
constexpr int kCode = 4;

// The order matters: EnabledFields joins the names in this order, so every expected string has to
// list its fields the same way, such as STARTTIME before FINISHTIME before LAPS.
const char* const kRecorded[] = {"RECORDEDPOS", "ELAPSED", "STARTTIME", "FINISHTIME", "LAPS", "CODE"};

// The recorded fields that are enabled, joined by ",".
std::string EnabledFields(const Window& w)
{
    std::string enabled;
    for (const char* control : kRecorded) {
        if (w.enabled(control)) {
            // The comma goes before each name but the first, so ELAPSED and LAPS give
            // "ELAPSED,LAPS" and a window with none enabled gives an empty string.
            enabled += (enabled.empty() ? "" : ",") + std::string(control);
        }
    }
    return enabled;
}

// The window shows a recorded place; Cancel.
void ExpectPlaceThenCancel(Script& s, int place)
{
    // This only queues the steps; the checks run once the caller opens the window with EditResult.
    // By then this function has returned, so the lambda has to hold the place by value.
    s.window("WinEditResult").run([place](Window& w) {
        EXPECT_EQ(w.value("RESULTTYPE"), kPlace);
        EXPECT_EQ(w.value("RECORDEDPOS"), place);
    });
    s.press("CANCEL");
}

// Loads the club series afresh for each test, because EditResult works on series-wide state (the
// current records, SeriesChanged, the settings) that one test would otherwise leave changed for
// the next.
class EditResultWindow : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A SkipOneTime setting of 1 keeps a one-time hint from appearing. A test that expects a
        // hint has to script the answer itself.
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        // A failed assertion here makes gtest skip the test body, so no test runs against a series
        // that did not load.
        ASSERT_EQ(km::series_file::LoadSeries(km::test::FixturePath("series/club-4x3.blw"), true, true, false), 0);
        se::SelectTopScoringSystem();
        // Cleared last, so that whatever loading and choosing the scoring system did to the flag
        // does not count, and a true value later comes from the edit under test.
        se::SeriesChanged = false;
    }
    void TearDown() override
    {
        // Undone in the reverse of SetUp: the series and the other modules go first, then what the
        // base class set up.
        km::wiring::ResetAll();
        WindowTest::TearDown();
    }
    // GetResult loads the record into the shared RESQ, and this returns a copy of it. A test can
    // therefore keep a "before" record while later reads overwrite RESQ. If the record is not
    // found the test is marked as failed, but it runs on with whatever RESQ holds.
    static se::ResRecord Result(std::int32_t com, std::int32_t race)
    {
        EXPECT_TRUE(se::GetResult(com, race)) << com << "/" << race;
        return se::RESQ.rec;
    }
    // Sean with nothing recorded in any race, excluded from the series.
    static void MakeSeanAnExcludedNonStarter()
    {
        // All three races are needed: Sean has a DNF in race 1 and times in race 2, and either one
        // left in place would make him a starter.
        for (const std::int32_t race : {kRace1, kRace2, kRace3}) {
            // Building the record anew from its two handles resets the other fields while it still
            // belongs to the same competitor and race.
            ChangeResult(kSean, race, [](se::ResRecord& r) { r = se::ResRecord{r.COMHANDLE, r.RACHANDLE}; });
        }
        ChangeCompetitor(kSean, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    }
};

// Uses no fixture, so the window is checked without a loaded series: entries are expected empty
// and the spins at 0.
TEST(EditResultLayout, ControlsAndTextsAreTheWindowsOwn)
{
    // Each row gives the window, the control, its kind and its text; nullptr for the control means
    // the window itself. Texts are compared with their & marks, so moving an access key, as in
    // "Co&de", needs a change here.
    const std::vector<km::test::Shown> shown{
        {"WinEditResult", nullptr, ControlKind::Window, "Edit result"},
        {"WinEditResult", "FORMATTEDCOMP", ControlKind::String, ""},
        {"WinEditResult", "FORMATTEDRACE", ControlKind::String, ""},
        {"WinEditResult", "SHEET", ControlKind::Sheet, "Result"},
        {"WinEditResult", "RESULTTAB", ControlKind::Tab, "Result"},
        {"WinEditResult", "RATINGTAB", ControlKind::Tab, "Rating"},
        {"WinEditResult", "AUDITTAB", ControlKind::Tab, "Audit"},
        {"WinEditResult", "RESULTTYPE", ControlKind::Option, "Result type"},
        {"WinEditResult", "TYPEPLACE", ControlKind::Radio, "&Place"},
        {"WinEditResult", "TYPEELAPSED", ControlKind::Radio, "&Elapsed time"},
        {"WinEditResult", "TYPESTART", ControlKind::Radio, "&Start time"},
        {"WinEditResult", "TYPECODE", ControlKind::Radio, "Co&de"},
        {"WinEditResult", "RECORDEDPOS", ControlKind::Spin, "0"},
        {"WinEditResult", "ELAPSED", ControlKind::Entry, ""},
        {"WinEditResult", "LAPS", ControlKind::Spin, "0"},
        {"WinEditResult", "STARTTIME", ControlKind::Combo, ""},
        {"WinEditResult", "FINISHTIME", ControlKind::Entry, ""},
        {"WinEditResult", "CODE", ControlKind::Combo, ""},
        {"WinEditResult", "CODEPOINTS", ControlKind::Entry, ""},
        {"WinEditResult", "CODEPOINTSPR", ControlKind::Prompt, "Code poi&nts"},
        {"WinEditResult", "ALIASPR", ControlKind::Prompt,
         "Recorded result inherited from the aliased competitor - changes will not be saved"},
        {"WinEditResult", "POSITION", ControlKind::Entry, ""},
        {"WinEditResult", "POINTS", ControlKind::Entry, ""},
        {"WinEditResult", "DISCARD", ControlKind::Check, "Discarded"},
        {"WinEditResult", "CORRECTED", ControlKind::Entry, ""},
        {"WinEditResult", "DEFAULTRATING", ControlKind::Entry, ""},
        {"WinEditResult", "INHERITEDRATINGPR", ControlKind::Prompt, "Previous race rating"},
        {"WinEditResult", "INHERITEDRATING", ControlKind::Entry, ""},
        {"WinEditResult", "WINDRATS", ControlKind::Entry, ""},
        {"WinEditResult", "WINDRATSPR", ControlKind::Prompt, "Wind-indexed ratings"},
        {"WinEditResult", "RATINGMODE", ControlKind::Check, "Wind indexing is enabled"},
        {"WinEditResult", "WINDPR", ControlKind::Prompt, "Wind for this race"},
        {"WinEditResult", "WIND", ControlKind::Entry, ""},
        {"WinEditResult", "THISRATINGPR", ControlKind::Prompt, "Rating for this race"},
        {"WinEditResult", "THISRATING", ControlKind::Entry, ""},
        {"WinEditResult", "RACERATING", ControlKind::Entry, ""},
        {"WinEditResult", "STICKYRAT", ControlKind::Check, "&Use until the next race rating is specified"},
        {"WinEditResult", "EWIN", ControlKind::Entry, ""},
        {"WinEditResult", "RWIN", ControlKind::Entry, ""},
        {"WinEditResult", "AVESPEED", ControlKind::Entry, ""},
        {"WinEditResult", "RACEFLIGHTPR", ControlKind::Prompt, "Flight assignment"},
        {"WinEditResult", "RACEFLIGHT", ControlKind::Entry, ""},
        {"WinEditResult", "OK", ControlKind::Button, "&OK"},
        {"WinEditResult", "CANCEL", ControlKind::Button, "&Cancel"},
    };
    km::test::ExpectLayout(shown);
}

// ---- Opening: enabling by result type and the defaults of an empty result

struct OpeningCase {
    // Becomes the last part of the gtest name, so it may hold only letters, digits and underscores
    // and must be unique in the suite.
    const char* name;
    std::int32_t com;
    std::int32_t race;
    int type; // the ticked radio
    // 0 stands for no place: the field is a spin and always shows a number.
    int recordedPos;
    const char* startTime;
    const char* finishTime;
    // With a start time but no finish the window shows 0:00:00.
    const char* elapsed;
    const char* code;
    // Compared whole with the result of EnabledFields, so it needs the order of kRecorded and no
    // spaces.
    const char* enabled;
    bool codePoints; // the code points are shown
    // The field the user is expected to fill next. With a start time already present that is
    // FINISHTIME and not STARTTIME.
    const char* focus;
};

class EditResultOpening : public EditResultWindow, public testing::WithParamInterface<OpeningCase> {};

// Opens the window, compares everything it shows with the case and cancels, so each case sees only
// what opening did.
TEST_P(EditResultOpening, ShowsTheEntryAndEnablesWhatItsTypeUses)
{
    const OpeningCase& c = GetParam();
    Script s;
    // Holding the case by reference is enough, since the lambda runs inside the EditResult call
    // below, while the parameter is still alive.
    s.window("WinEditResult").run([&c](Window& w) {
        // The defaults are filled at opening only when the Result tab is in front, so this has to
        // hold for the other expectations to make sense.
        EXPECT_EQ(w.value("SHEET"), 1);
        EXPECT_EQ(w.value("RESULTTYPE"), c.type);
        EXPECT_EQ(w.value("RECORDEDPOS"), c.recordedPos);
        EXPECT_EQ(w.text("STARTTIME"), c.startTime);
        EXPECT_EQ(w.text("FINISHTIME"), c.finishTime);
        EXPECT_EQ(w.text("ELAPSED"), c.elapsed);
        EXPECT_EQ(w.text("CODE"), c.code);
        EXPECT_EQ(EnabledFields(w), c.enabled);
        EXPECT_EQ(w.hidden("CODEPOINTS"), !c.codePoints);
        EXPECT_EQ(w.hidden("CODEPOINTSPR"), !c.codePoints);
        EXPECT_EQ(w.focused(), c.focus);
    });
    s.press("CANCEL");
    EditResult(c.com, c.race);
    // Proposed values, such as the place 1 for Sally in race 3, live in the window alone; opening
    // and cancelling must not count as a change.
    EXPECT_FALSE(se::SeriesChanged);
}

// Only the penalty code DPI enables all six fields and shows the code points, because a penalty is
// given on top of a result; DNF enables just the code. Sean's elapsed time is 19:31:05 less
// 18:35:00, which is 0:56:05. Sally has nothing in race 3, and nobody there has a place, so she is
// offered 0 + 1 = 1.
INSTANTIATE_TEST_SUITE_P(
    Types, EditResultOpening,
    testing::Values(
        // recorded results
        OpeningCase{"Place", kSally, kRace1, kPlace, 1, "", "", "", "", "RECORDEDPOS", false, "RECORDEDPOS"},
        OpeningCase{"PlainCode", kSean, kRace1, kCode, 0, "", "", "", "DNF", "CODE", false, "CODE"},
        OpeningCase{"PenaltyCodeByHand", kTom, kRace2, kCode, 0, "", "", "", "DPI",
                    "RECORDEDPOS,ELAPSED,STARTTIME,FINISHTIME,LAPS,CODE", true, "CODE"},
        OpeningCase{"StartAndFinish", kSean, kRace2, kStartTime, 0, "18:35:00", "19:31:05", "0:56:05", "",
                    "STARTTIME,FINISHTIME,LAPS", false, "FINISHTIME"},
        // nothing recorded: the start's kind of finish, else a place after the others'
        OpeningCase{"EmptyInAFinishTimeStart", kSally, kRace2, kStartTime, 0, "18:35:00", "", "0:00:00", "",
                    "STARTTIME,FINISHTIME,LAPS", false, "FINISHTIME"},
        OpeningCase{"EmptyWithoutStarts", kSally, kRace3, kPlace, 1, "", "", "", "", "RECORDEDPOS", false,
                    "RECORDEDPOS"}),
    [](const testing::TestParamInfo<OpeningCase>& p) { return std::string(p.param.name); });

TEST_F(EditResultWindow, AnEmptyPlaceGetsOneMoreThanTheHighestOfTheSameStart)
{
    // Sean's 4 is the only place in race 3, so Sally is offered 4 + 1 = 5. The test cancels, so
    // that 5 is never stored.
    ChangeResult(kSean, kRace3, [](se::ResRecord& r) {
        r.RESTYPE = se::kResPlace;
        r.RECORDEDPOS = "4";
    });
    Script s;
    ExpectPlaceThenCancel(s, 5);
    EditResult(kSally, kRace3);
}

TEST_F(EditResultWindow, ChoosingATypeFillsOnlyItsEmptyFieldsAndEnablesThem)
{
    Script s;
    // Sally's empty result in race 3 opens as a place with 1 proposed. Changing the type leaves
    // that value in its field, now disabled, so switching back and forth loses nothing.
    s.window("WinEditResult").pick("RESULTTYPE", kElapsed).run([](Window& w) {
        EXPECT_EQ(EnabledFields(w), "ELAPSED,LAPS");
        EXPECT_EQ(w.focused(), "ELAPSED");
        EXPECT_EQ(w.value("RECORDEDPOS"), 1); // the place filled at opening stays
    });
    s.pick("RESULTTYPE", kCode).run([](Window& w) {
        EXPECT_EQ(EnabledFields(w), "CODE");
        EXPECT_EQ(w.text("CODE"), ""); // nobody in race 3 has a code to offer
        EXPECT_TRUE(w.hidden("CODEPOINTS"));
    });
    // The code typed decides the fields as much as the radio does: DPI opens all six and the code
    // points, and the DNF typed next closes them again.
    s.type("CODE", "DPI").run([](Window& w) {
        EXPECT_EQ(EnabledFields(w), "RECORDEDPOS,ELAPSED,STARTTIME,FINISHTIME,LAPS,CODE");
        EXPECT_FALSE(w.hidden("CODEPOINTS"));
    });
    s.type("CODE", "DNF").run([](Window& w) { EXPECT_EQ(EnabledFields(w), "CODE"); });
    s.pick("RESULTTYPE", kStartTime).run([](Window& w) {
        EXPECT_EQ(EnabledFields(w), "STARTTIME,FINISHTIME,LAPS");
        EXPECT_EQ(w.text("STARTTIME"), ""); // race 3 has no start time to offer
        EXPECT_EQ(w.focused(), "STARTTIME");
    });
    // A finish earlier in the day than the start counts as the next day: 15 minutes to midnight
    // and 30 after it make 0:45:00.
    s.type("STARTTIME", "23:45:00").type("FINISHTIME", "00:30:00").expect("ELAPSED", "0:45:00");
    s.press("CANCEL");
    EditResult(kSally, kRace3);
}

TEST_F(EditResultWindow, TheStartTimeOfTheStartIsOfferedAndItsListHoldsEveryStartTime)
{
    Script s;
    s.window("WinEditResult").run([](Window& w) {
        EXPECT_EQ(w.rowCount("STARTTIME"), 3); // 18:30:00, 18:35:00, 18:40:00
        EXPECT_EQ(w.rowCount("CODE"), 3);      // DNC, DNF, DPI
    });
    // Only the finish is typed; the start time is the one offered from the start. The elapsed time
    // follows at once: 19:01:30 less 18:35:00 is 0:26:30.
    s.type("FINISHTIME", "19:01:30").expect("ELAPSED", "0:26:30").press("OK");
    EditResult(kSally, kRace2);
    const se::ResRecord r = Result(kSally, kRace2);
    // The start time radio is stored as kResFinish, and the offered start time is stored with it
    // although the user never touched it.
    EXPECT_EQ(r.RESTYPE, se::kResFinish);
    EXPECT_EQ(r.STARTTIME.str(), "18:35:00");
    EXPECT_EQ(r.FINISHTIME.str(), "19:01:30");
    EXPECT_EQ(r.ELAPSED.str(), "0:26:30");
}

TEST_F(EditResultWindow, WithTheRatingTabRememberedNothingIsFilledUntilATypeIsChosen)
{
    // The window opens on the tab it was last closed on, here 2, the Rating tab. A user who came
    // for the rating should not end up storing a proposed place.
    km::services::PutSetting("Remember", "EditResultTab", "2");
    Script s;
    s.window("WinEditResult").run([](Window& w) {
        EXPECT_EQ(w.value("SHEET"), 2);
        EXPECT_EQ(w.value("RESULTTYPE"), 0);
        EXPECT_EQ(w.value("RECORDEDPOS"), 0);
    });
    // Going to the Result tab is not enough to fill anything in; the type is still unset and no
    // field is enabled. Picking a type is what brings the proposal.
    s.pick("SHEET", 1).run([](Window& w) { EXPECT_EQ(EnabledFields(w), ""); });
    s.pick("RESULTTYPE", kPlace).run([](Window& w) {
        EXPECT_EQ(w.value("RECORDEDPOS"), 1);
        EXPECT_EQ(EnabledFields(w), "RECORDEDPOS");
    });
    s.press("CANCEL");
    EditResult(kSally, kRace3);
    // The tab in front when the window closes is remembered even after Cancel, so the 2 set above
    // has become 1.
    EXPECT_EQ(Setting("Remember", "EditResultTab"), "1");
    EXPECT_EQ(Result(kSally, kRace3).RESTYPE, se::kResNone);
}

TEST_F(EditResultWindow, LabelsRatingsAndCalculatedValuesAreShown)
{
    // Gives Tom two ratings, 1050 of his own and 1100 as the previous race rating, so the value
    // shown for this race tells which of them wins.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.RATING = "1050"; });
    ChangeResult(kTom, kRace2, [](se::ResRecord& r) {
        // Shown in INHERITEDRATING, and taken as the rating for this race ahead of the
        // competitor's 1050.
        r.RATING2 = "1100";
        r.CORRECTED = "0:40:00";
        r.DISCARD = 1;
        r.EWIN = "0:01:00";
        r.AVESPEED = "5.2";
    });
    Script s;
    s.window("WinEditResult").run([](Window& w) {
        EXPECT_NE(w.text("FORMATTEDCOMP").find("GBR 202"), std::string::npos) << w.text("FORMATTEDCOMP");
        EXPECT_NE(w.text("FORMATTEDRACE").find(" - Start 1"), std::string::npos) << w.text("FORMATTEDRACE");
        // Neither these points nor the code points below are set by the test; they come with Tom's
        // DPI in the loaded series.
        EXPECT_EQ(w.text("POINTS"), "4.0");
        EXPECT_EQ(w.text("CODEPOINTS"), "3");
        EXPECT_EQ(w.text("CORRECTED"), "0:40:00");
        EXPECT_TRUE(w.checked("DISCARD"));
        EXPECT_EQ(w.text("DEFAULTRATING"), "1050");
        EXPECT_EQ(w.text("INHERITEDRATING"), "1100");
        EXPECT_EQ(w.text("THISRATING"), "1100"); // the previous race rating is a number
        EXPECT_EQ(w.text("EWIN"), "0:01:00");
        EXPECT_EQ(w.text("AVESPEED"), "5.2");
        EXPECT_TRUE(w.hidden("ALIASPR"));
        // The series runs with the light interface: no wind-indexed ratings, no flights.
        for (const char* control : {"WINDRATS", "WINDRATSPR", "WIND", "WINDPR", "RATINGMODE", "RACEFLIGHT"}) {
            EXPECT_TRUE(w.hidden(control)) << control;
        }
    });
    s.press("CANCEL");
    EditResult(kTom, kRace2);
}

TEST_F(EditResultWindow, WindRatingsFlightsAndTheAliasNoteFollowTheSeries)
{
    // The light interface has to be off first, since it holds the other switches off whatever
    // their own value.
    se::UIQ.rec.LITE = 0;
    se::UIQ.rec.WINDRATINGS = 1;
    se::UIQ.rec.APPLE = 1;
    // The alias note depends on the competitor and not on the interface switches, hence the
    // separate change.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.ALIAS = 1; });
    Script s;
    s.window("WinEditResult").run([](Window& w) {
        for (const char* control : {"WINDRATS", "WIND", "RATINGMODE", "RACEFLIGHT", "ALIASPR"}) {
            EXPECT_FALSE(w.hidden(control)) << control;
        }
    });
    s.press("CANCEL");
    EditResult(kTom, kRace2);
}

// ---- OK and Cancel

// The window puts the cursor on the field to fill with its value selected, so that what the user
// types replaces the value shown rather than adding to it.
TEST_F(EditResultWindow, WhatIsTypedWhereTheCursorStandsReplacesTheValueShown)
{
    // Both DNCs stored below would otherwise bring up the hint about blank results, which this
    // script does not answer.
    km::services::PutSetting("SkipOneTime", "dncresult", "1");
    struct Case {
        std::int32_t com;
        std::int32_t race;
        const char* shown; // in the field the cursor is in
        const char* typed;
        std::int32_t type;
        // Picks the field the typed text should have landed in. The lambdas below capture nothing,
        // so they convert to this plain function pointer.
        std::string (*stored)(const se::ResRecord&);
    };
    const Case cases[] = {
        {kSally, kRace3, "1", "4", se::kResPlace, [](const se::ResRecord& r) { return r.RECORDEDPOS.str(); }},
        {kSean, kRace1, "DNF", "DNC", se::kResCode, [](const se::ResRecord& r) { return r.CODE.str(); }},
    };
    for (const Case& c : cases) {
        Script s;
        // The keys go to the field with the cursor, just as they would for a user. If the proposed
        // 1 were not selected, typing 4 would leave both digits in the field and not the 4
        // expected here.
        s.window("WinEditResult")
            .run([&c](Window& w) { EXPECT_EQ(w.text(w.focused()), c.shown) << c.typed; })
            .keyboard("", c.typed)
            .press("OK");
        EditResult(c.com, c.race);
        const se::ResRecord r = Result(c.com, c.race);
        EXPECT_EQ(r.RESTYPE, c.type) << c.typed;
        EXPECT_EQ(c.stored(r), c.typed);
    }
    // Code chosen for a place proposed: the code offered is replaced by the code typed.
    ChangeResult(kTom, kRace3, [](se::ResRecord& r) {
        // Gives race 3 a code to offer: Sally's window proposes DNF as soon as Code is chosen.
        // With no code in the race the field stays empty, as the test of choosing types shows.
        r.RESTYPE = se::kResCode;
        r.CODE = "DNF";
    });
    Script s;
    s.window("WinEditResult").pick("RESULTTYPE", kCode).expect("CODE", "DNF").keyboard("", "DNC").press("OK");
    EditResult(kSally, kRace3);
    EXPECT_EQ(Result(kSally, kRace3).CODE.str(), "DNC");
}

TEST_F(EditResultWindow, APlaceIsStoredAndReadBack)
{
    Script s;
    // The 7 replaces the proposed 1. Places need not follow on from one another, so a gap after
    // the others is accepted.
    s.window("WinEditResult").type("RECORDEDPOS", "7").press("OK");
    EditResult(kSally, kRace3);
    const se::ResRecord r = Result(kSally, kRace3);
    EXPECT_EQ(r.RESTYPE, se::kResPlace);
    EXPECT_EQ(r.RECORDEDPOS.str(), "7");
    // Laps are stored as the number the spin shows, 0, even for a place. A place of 0 is treated
    // differently and stored blank.
    EXPECT_EQ(r.LAPS.str(), "0");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(Setting("Remember", "EditResultTab"), "1");

    // The same script carries on with a second opening of the window, which must show the stored 7
    // and not a fresh proposal.
    ExpectPlaceThenCancel(s, 7);
    EditResult(kSally, kRace3);
}

TEST_F(EditResultWindow, AnElapsedTimeWithLapsAndARaceRatingAreStored)
{
    Script s;
    // Elapsed time is picked first because LAPS and ELAPSED are disabled while the type is a
    // place.
    s.window("WinEditResult").pick("RESULTTYPE", kElapsed).type("ELAPSED", "1:02:03").type("LAPS", "3");
    // Moves to the Rating tab in the same window; OK there stores the fields of both tabs.
    s.pick("SHEET", 2).type("RACERATING", "0.95").tick("STICKYRAT").press("OK");
    EditResult(kSally, kRace3);
    const se::ResRecord r = Result(kSally, kRace3);
    EXPECT_EQ(r.RESTYPE, se::kResElapsed);
    EXPECT_EQ(r.ELAPSED.str(), "1:02:03");
    EXPECT_EQ(r.LAPS.str(), "3");
    // The RACERATING control is stored as RATING. RATING2 is the previous race rating, which the
    // window only shows.
    EXPECT_EQ(r.RATING.str(), "0.95");
    EXPECT_EQ(r.STICKYRAT, 1);
    EXPECT_EQ(Setting("Remember", "EditResultTab"), "2");
}

TEST_F(EditResultWindow, ACodeIsStoredAndAPlaceOfNoughtIsStoredBlank)
{
    // Set so that the test can see OK clear it: the last check expects 0.
    ChangeResult(kSally, kRace3, [](se::ResRecord& r) { r.RESET = 1; });
    Script s;
    // The place is typed before Code is picked, because with DNF the place field is disabled.
    s.window("WinEditResult").type("RECORDEDPOS", "0").pick("RESULTTYPE", kCode).type("CODE", "DNF").press("OK");
    EditResult(kSally, kRace3);
    const se::ResRecord r = Result(kSally, kRace3);
    EXPECT_EQ(r.RESTYPE, se::kResCode);
    EXPECT_EQ(r.CODE.str(), "DNF");
    // A place of 0 means no place, so the field is left blank and no "0" is stored as if it were a
    // result.
    EXPECT_EQ(r.RECORDEDPOS.str(), "");
    EXPECT_EQ(r.RESET, 0);
}

TEST_F(EditResultWindow, OkWithStartAndFinishTimesStoresTheirElapsedTime)
{
    Script s;
    // The window opens on Sean's times, 18:35:00 to 19:31:05. With the new finish the elapsed time
    // is 19:40:00 less 18:35:00, 1:05:00, in place of the 0:56:05 from before.
    s.window("WinEditResult").type("FINISHTIME", "19:40:00").press("OK");
    EditResult(kSean, kRace2);
    const se::ResRecord r = Result(kSean, kRace2);
    EXPECT_EQ(r.FINISHTIME.str(), "19:40:00");
    EXPECT_EQ(r.ELAPSED.str(), "1:05:00");
}

TEST_F(EditResultWindow, CancelChangesNothingButRemembersTheTab)
{
    // A copy, taken before the window opens; reading the result again afterwards does not change
    // it.
    const se::ResRecord before = Result(kTom, kRace2);
    Script s;
    // Tom's result opens as a code, so the code can be typed straight away. The steps change the
    // code, the type and the place, so that Cancel has three things to discard.
    s.window("WinEditResult").type("CODE", "DNF").pick("RESULTTYPE", kPlace).type("RECORDEDPOS", "2");
    s.pick("SHEET", 3).press("CANCEL");
    EditResult(kTom, kRace2);
    const se::ResRecord after = Result(kTom, kRace2);
    EXPECT_EQ(after.RESTYPE, before.RESTYPE);
    EXPECT_EQ(after.CODE.str(), "DPI");
    EXPECT_EQ(after.RECORDEDPOS.str(), "");
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(Setting("Remember", "EditResultTab"), "3");
}

TEST_F(EditResultWindow, AMissingResultIsReportedAndNothingIsStored)
{
    // Set to something other than the first tab, so that a window opened by mistake and closed on
    // another tab would show up in the last check.
    km::services::PutSetting("Remember", "EditResultTab", "2");
    Script s;
    // The message names the competitor and then the race: 99 is no competitor's handle, 7 is race
    // 2. Only the message is scripted, so no window may open.
    km::test::AnswerMyMessage(s, "CANNOT FIND RESULT FOR 99,7");
    EditResult(99, kRace2);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(Setting("Remember", "EditResultTab"), "2");
}

// ---- Hints and the competitor's exclusion

TEST_F(EditResultWindow, AResultForAnExcludedNonStarterIncludesIt)
{
    MakeSeanAnExcludedNonStarter();
    Script s;
    // Race 3 has no starts, so Sean's emptied result opens as a place and the 4 can be typed at
    // once.
    s.window("WinEditResult").type("RECORDEDPOS", "4").press("OK");
    // Passing false leaves the hint free to appear again; the view test below passes true and then
    // expects it to stay away.
    km::test::AnswerOnceMessage(s, false, "Keelmark will mark that competitor as included in the series.");
    EditResult(kSean, kRace3);
    // Loads Sean into the shared COMQ, which the next line reads. The test stops here if that
    // fails, because COMQ could then hold someone else.
    ASSERT_TRUE(se::GetCompetitor(kSean));
    EXPECT_EQ(se::COMQ.rec.EXCLUDE, 0);
    EXPECT_EQ(Result(kSean, kRace3).RECORDEDPOS.str(), "4");
}

TEST_F(EditResultWindow, ADncKeepsAnExcludedNonStarterExcludedAndSaysDncIsAssumed)
{
    MakeSeanAnExcludedNonStarter();
    Script s;
    // Typed in lower case on purpose, to check that the stored code has the spelling of the list.
    s.window("WinEditResult").pick("RESULTTYPE", kCode).type("CODE", "dnc").press("OK");
    km::test::AnswerOnceMessage(s, false, "Keelmark will automatically convert blank results to DNC.");
    EditResult(kSean, kRace3);
    ASSERT_TRUE(se::GetCompetitor(kSean));
    // DNC means the same as having no result, so it does not make Sean a starter and the exclusion
    // stays. A place, as in the test above, lifts it.
    EXPECT_EQ(se::COMQ.rec.EXCLUDE, 1);
    // The code list completes what is typed to the code's own spelling.
    EXPECT_EQ(Result(kSean, kRace3).CODE.str(), "DNC");
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(EditResultWindow, AChangeWhileViewingPointsSwitchesTheViewToFinishes)
{
    // 3 is the view of points and 1 the view of finishes.
    se::SER.serelapsedview = 3;
    Script s;
    // OK is enough to switch the view, even with no field touched.
    s.window("WinEditResult").press("OK");
    km::test::AnswerOnceMessage(s, true, "Keelmark switches the view back to finishing results.");
    EditResult(kSally, kRace1);
    EXPECT_EQ(se::SER.serelapsedview, 1);

    // Not shown again once the user said so.
    se::SER.serelapsedview = 3;
    // No answer is scripted this time, so the hint must not appear. The view still has to switch:
    // turning off the hint does not turn off what it announces.
    s.window("WinEditResult").press("OK");
    EditResult(kSally, kRace1);
    EXPECT_EQ(se::SER.serelapsedview, 1);
}

// ---- Typed times that cannot be read

struct TimeCase {
    const char* name;
    std::int32_t com;
    std::int32_t race;
    // The number of the radio to pick, counted from 1; the time field must be one that this type
    // enables.
    int type;
    const char* control; // where the time is typed; the result field of the same name
    const char* typed;
    const char* refused; // the message's start; nullptr: stored as typed
};

class EditResultTimes : public EditResultWindow, public testing::WithParamInterface<TimeCase> {
protected:
    // Maps a control to the record field of the same name. Whatever is neither ELAPSED nor
    // STARTTIME reads the finish time, so a misspelt control would go unnoticed here.
    static std::string Field(const se::ResRecord& r, const std::string& control)
    {
        return control == "ELAPSED" ? r.ELAPSED.str() : control == "STARTTIME" ? r.STARTTIME.str() : r.FINISHTIME.str();
    }
};

TEST_P(EditResultTimes, ATimeThatIsNotATimeIsRefusedAndNothingIsStored)
{
    const TimeCase& c = GetParam();
    Script s;
    // The type is picked even when the result already has it, so one script serves both empty and
    // recorded results.
    s.window("WinEditResult").pick("RESULTTYPE", c.type).type(c.control, c.typed).press("OK");
    if (c.refused == nullptr) {
        EditResult(c.com, c.race);
        EXPECT_TRUE(se::SeriesChanged);
        const se::ResRecord stored = Result(c.com, c.race);
        // The radios count from 1 and the list from 0. For kElapsed, 2, this reads entry 1.
        EXPECT_EQ(stored.RESTYPE, se::kResultTypeListOrder[c.type - 1]);
        // The text is stored exactly as typed, without being reformatted.
        EXPECT_EQ(Field(stored, c.control), c.typed);
        return;
    }
    // The message repeats the typed text in quotes, as in: The elapsed time cannot be read:
    // "1:3O". That lets the user see the letter that slipped in.
    km::test::AnswerMyMessage(s, std::string(c.refused) + " \"" + c.typed + "\". Type it as hours:minutes:seconds");
    // The window stays open on the text, for the user to mend.
    s.window("WinEditResult")
        .run([&c](Window& w) {
            EXPECT_EQ(w.focused(), c.control);
            EXPECT_EQ(w.text(c.control), c.typed);
        })
        .press("CANCEL");
    // Still the untouched record, although the steps stand above: they run only inside the
    // EditResult call that follows.
    const se::ResRecord before = Result(c.com, c.race);
    EditResult(c.com, c.race);
    EXPECT_FALSE(se::SeriesChanged);
    const se::ResRecord after = Result(c.com, c.race);
    EXPECT_EQ(after.RESTYPE, before.RESTYPE);
    EXPECT_EQ(after.CODE.str(), before.CODE.str());
    // All three times are compared, not only the refused one, because a refusal must leave the
    // whole result as it was and not store the fields that could be read.
    for (const char* field : {"ELAPSED", "STARTTIME", "FINISHTIME"}) {
        EXPECT_EQ(Field(after, field), Field(before, field)) << field;
    }
}

// Sally's race 3 is empty, so her cases depend on the typed text alone. The finish cases use Sean
// in race 2, where 18:35:00 is already recorded and only the finish is in question. Tom's DPI
// enables the time fields, which is why his elapsed time is checked under the code type.
INSTANTIATE_TEST_SUITE_P(
    Typed, EditResultTimes,
    testing::Values(
        // elapsed times: letters, an empty part, a letter O for a nought
        TimeCase{"ElapsedLetters", kSally, kRace3, kElapsed, "ELAPSED", "abc", "The elapsed time cannot be read:"},
        TimeCase{"ElapsedEmptyPart", kSally, kRace3, kElapsed, "ELAPSED", "0::", "The elapsed time cannot be read:"},
        TimeCase{"ElapsedLetterO", kSally, kRace3, kElapsed, "ELAPSED", "1:3O", "The elapsed time cannot be read:"},
        TimeCase{"ElapsedReadable", kSally, kRace3, kElapsed, "ELAPSED", "1:02:03", nullptr},
        TimeCase{"ElapsedBlank", kSally, kRace3, kElapsed, "ELAPSED", "", nullptr},
        // start and finish times; "abc" after an 18:35:00 start once read as a finish the next day
        TimeCase{"StartWord", kSally, kRace3, kStartTime, "STARTTIME", "soon", "The start time cannot be read:"},
        TimeCase{"FinishLetters", kSean, kRace2, kStartTime, "FINISHTIME", "abc", "The finish time cannot be read:"},
        TimeCase{"FinishLetterAfter", kSean, kRace2, kStartTime, "FINISHTIME", "18:35:00x",
                 "The finish time cannot be read:"},
        TimeCase{"FinishLetterO", kSean, kRace2, kStartTime, "FINISHTIME", "19:1o:55",
                 "The finish time cannot be read:"},
        TimeCase{"FinishReadable", kSean, kRace2, kStartTime, "FINISHTIME", "19:10:55", nullptr},
        TimeCase{"FinishBlank", kSean, kRace2, kStartTime, "FINISHTIME", "", nullptr},
        // a penalty code goes with a time: the time is checked too
        TimeCase{"PenaltyElapsed", kTom, kRace2, kCode, "ELAPSED", "1:1o", "The elapsed time cannot be read:"}),
    [](const testing::TestParamInfo<TimeCase>& p) { return std::string(p.param.name); });

TEST_F(EditResultWindow, ATimeTheResultTypeDoesNotUseIsNotChecked)
{
    // Text that would be refused if the type were elapsed time. A place does not use it, so OK
    // must go through with no message scripted.
    ChangeResult(kSally, kRace3, [](se::ResRecord& r) { r.ELAPSED = "old text"; });
    Script s;
    s.window("WinEditResult").pick("RESULTTYPE", kPlace).type("RECORDEDPOS", "4").press("OK");
    EditResult(kSally, kRace3);
    const se::ResRecord stored = Result(kSally, kRace3);
    EXPECT_EQ(stored.RESTYPE, se::kResPlace);
    EXPECT_EQ(stored.RECORDEDPOS.str(), "4");
}

TEST_F(EditResultWindow, ARefusedTimeCanBeCorrectedAndStored)
{
    Script s;
    s.window("WinEditResult").pick("RESULTTYPE", kElapsed).type("ELAPSED", "abc").press("OK");
    // Part of the message is enough for a match; the refusal test above spells out more of it.
    km::test::AnswerMyMessage(s, "The elapsed time cannot be read: \"abc\"");
    // The same window again, not a new opening: one EditResult call covers the refusal and the
    // corrected OK, since the window stays open in between.
    s.window("WinEditResult").type("ELAPSED", "0:45:10").press("OK");
    EditResult(kSally, kRace3);
    EXPECT_EQ(Result(kSally, kRace3).ELAPSED.str(), "0:45:10");
    EXPECT_TRUE(se::SeriesChanged);
}

// ---- What scoring calculated is shown, not edited

TEST_F(EditResultWindow, TheDiscardAndTheCorrectedTimeAreReadOnlyButShownPlainly)
{
    // Both values are put in the record directly, because the window offers the user no way to set
    // them.
    ChangeResult(kSally, kRace1, [](se::ResRecord& r) {
        r.DISCARD = 1;
        r.CORRECTED = "0:42:10";
    });
    Script s;
    s.window("WinEditResult")
        .run([](Window& w) {
            EXPECT_TRUE(w.checked("DISCARD"));
            EXPECT_EQ(w.text("CORRECTED"), "0:42:10");
            for (const char* control : {"DISCARD", "CORRECTED"}) {
                EXPECT_TRUE(w.readOnly(control)) << control;
                EXPECT_TRUE(w.enabled(control)) << control; // not greyed out
            }
        })
        .press("CANCEL");
    EditResult(kSally, kRace1);

    // The user's keys and clicks change neither.
    const struct {
        const char* control;
        bool tick;
    } kTries[] = {{"CORRECTED", false}, {"DISCARD", true}};
    for (const auto& t : kTries) {
        // Collects what the script could not do, so that the refused step can be checked by its
        // text. A new one for each try keeps the faults of one control apart from those of the
        // other.
        km::test::ScriptFaults faults;
        Script tried;
        tried.window("WinEditResult");
        if (t.tick) {
            // Tries to untick the box, which is ticked at this point; had it worked, DISCARD would
            // have gone from 1 to 0.
            tried.tick(t.control, false);
        } else {
            tried.type(t.control, "0:10:00");
        }
        EditResult(kSally, kRace1);
        EXPECT_TRUE(faults.any(std::string(t.control) + " in WinEditResult: the control is read-only")) << t.control;
    }
    // Read from the record after both tries, as the fault text alone would not prove that nothing
    // was stored.
    EXPECT_EQ(Result(kSally, kRace1).DISCARD, 1);
    EXPECT_EQ(Result(kSally, kRace1).CORRECTED.str(), "0:42:10");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(EditResultWindow, HarvestOpensNoWindowForInput)
{
    km::services::HarvestMode = true;
    EditResult(kSally, kRace1); // a window waiting for input would fail the unscripted test
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing
