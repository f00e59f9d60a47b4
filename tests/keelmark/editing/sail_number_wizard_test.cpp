// The sail-number wizard driven as a race officer drives it: a race's finishes entered boat by boat
// as places, elapsed times or start and finish times, then scored; boats found by their last digits,
// by a resolve text, by a click, or created; times refused with their reason; and Cancel.
#include "keelmark/editing/sail_number_wizard.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/services/window_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// Scripts, layout rows and message answers meet on this window name. A script calls
// window(kWizard) again after a message box, so that the following steps go to the wizard and not
// to the box.
constexpr const char* kWizard = "WinSailNoTool";

// ?RESULTTYPE's radios.
constexpr int kPlaceRadio = 1;
// These numbers follow the order of RESULTTYPE1 to RESULTTYPE3 in the layout test and are what
// pick() hands to RESULTTYPE. Counting starts at 1, which leaves 0 free in Finish for "do not
// touch the radios".
constexpr int kTimesRadio = 2;
constexpr int kElapsedRadio = 3;

// The position in kFleet matters as well as the content: SetUp writes entry i to competitor record
// i + 1, and ScoredPoints lists the points in this order. Reordering the boats changes the
// expected point strings.
struct Boat {
    const char* sailNo;
    const char* helm;
};
// One race, five boats, scored low point with the standard codes (DNF and DNC: 5 entries + 1 = 6).
const std::vector<Boat> kFleet{
    {"GBR 101", "Sally Jones"}, {"GBR 202", "Tom Brown"},  {"IRL 7", "Sean Briain"},
    {"GBR 33", "Ann Lee"},      {"NED 1234", "Piet Smit"},
};

// Gives each test a fresh series of one race and the five boats of kFleet, with helpers that read
// back what the wizard stored. The helpers move the current record of the shared tables, so code
// that needs COMQ.rec or RESQ.rec afterwards must load it again.
class SailNoWizard : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Marks the one-time restart message as already seen. Otherwise the first recorded result
        // would open a message box that most scripts here have no step for; the test of that
        // message sets the value back to "0".
        km::services::PutSetting("SkipOneTime", "reswiz", "1");
        se::InitSeriesData(1, static_cast<long>(kFleet.size()), false);
        se::NewScoringSystem(0);
        // One start for the whole fleet, finishing in places unless the wizard is told otherwise.
        se::StartList starts;
        // The start list is built in memory and then written into the STARTS field of race 1. The
        // get before the assignment loads the race into rec, so put changes that one field and
        // keeps the rest.
        se::NewStart(starts, 0);
        se::RACQ.get(1);
        se::RACQ.rec.STARTS = se::WriteStarts(starts);
        se::RACQ.put();
        // Records are numbered from 1 and the vector from 0, so kFleet[0], GBR 101, lands in
        // record 1 and kFleet[4], NED 1234, in record 5.
        for (std::size_t i = 0; i < kFleet.size(); ++i) {
            se::COMQ.get(static_cast<long>(i) + 1);
            se::COMQ.rec.SAILNO = kFleet[i].sailNo;
            se::COMQ.rec.HELMNAME = kFleet[i].helm;
            se::COMQ.put();
        }
        // Cleared last, after the edits above, so that a test finding it set knows that the wizard
        // run changed the series.
        se::SeriesChanged = false;
    }

    // Scans the competitors in record order and returns the first match, so of two boats sharing a
    // sail number it finds the earlier one. A sail number that is not there fails the test without
    // stopping it and gives 0. Tests that rename a boat must look it up by its old number first.
    static std::int32_t HandleOf(const std::string& sailNo)
    {
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            if (se::COMQ.at(i).SAILNO.str() == sailNo) {
                return se::COMQ.at(i).HANDLE;
            }
        }
        ADD_FAILURE() << "no boat " << sailNo;
        return 0;
    }
    // Finds a race by its rank, the number the wizard shows, and not by its record position. An
    // unknown rank gives 0 without a failure here, unlike HandleOf.
    static std::int32_t Race(long rank = 1)
    {
        for (long i = 1; i <= se::RACQ.records(); ++i) {
            if (se::RACQ.at(i).RANK == rank) {
                return se::RACQ.at(i).HANDLE;
            }
        }
        return 0;
    }
    // GetResult leaves the record it finds in RESQ.rec, and the caller gets a copy that stays
    // valid when a later call loads another boat. The lookup is expected to succeed for a boat
    // without a result too: such a record has RESTYPE kResNone.
    static se::ResRecord ResultOf(const std::string& sailNo, long rank = 1)
    {
        EXPECT_TRUE(se::GetResult(HandleOf(sailNo), Race(rank))) << sailNo;
        return se::RESQ.rec;
    }
    // Scores the series as the Score command does; the points of each boat in race 1, in fleet order.
    static std::string ScoredPoints()
    {
        se::RepairSeries();
        km::scoring::ScoringOutcome outcome{};
        {
            // Messages are caught while scoring runs, and each one caught becomes a test failure
            // with its text. The inner block ends the catcher's life before the outcome is checked
            // and the results are read.
            km::services::MessageCatcher caught;
            outcome = km::scoring::ScoreSeriesGroups();
            for (const auto& m : caught.texts()) {
                ADD_FAILURE() << "scoring said: " << m;
            }
        }
        EXPECT_EQ(outcome, km::scoring::ScoringOutcome::Completed);
        std::string points;
        // Looks each boat up by the sail number in kFleet, so this works only while those numbers
        // are unchanged. "3 1 2 6 6" reads as GBR 101 with 3 points, GBR 202 with 1, IRL 7 with 2,
        // and 6 each for GBR 33 and NED 1234.
        for (const Boat& b : kFleet) {
            points += (points.empty() ? "" : " ") + std::string(ResultOf(b.sailNo).POINTS.str());
        }
        return points;
    }
};

// A plain TEST without the fixture, since it compares the declared window and needs no series. The
// texts are those before any page logic has run: GO is empty here and BACK says "C&ancel", while
// the sail-number page later shows "B&ack".
TEST(SailNoWizardLayout, ControlsAndTextsAreTheWindowsOwn)
{
    using platform::ui::ControlKind;
    const std::vector<km::test::Shown> shown{
        {kWizard, nullptr, ControlKind::Window, "Enter results via sail number"},
        {kWizard, "SHEET", ControlKind::Sheet, "Race"},
        {kWizard, "SELECTEDRACESTR", ControlKind::String, ""},
        {kWizard, "COMPSTRING", ControlKind::String, ""},
        {kWizard, "RACENO", ControlKind::Spin, "0"},
        {kWizard, "RACESUMMARYSTR", ControlKind::String, ""},
        {kWizard, "SHORTRACESTR", ControlKind::String, ""},
        {kWizard, "CREATERACE", ControlKind::Button, "Cr&eate race"},
        {kWizard, "EDITRACE", ControlKind::Button, "&Edit race"},
        {kWizard, "FIELD", ControlKind::DropList, ""},
        {kWizard, "MATCHTAIL", ControlKind::Check, "&Match last"},
        {kWizard, "MATCHINGTAILS", ControlKind::Spin, "0"},
        {kWizard, "MATCHINGTAILSPR", ControlKind::Prompt, "chars only"},
        {kWizard, "IGNOREALPHA", ControlKind::Check, "Ignore alphabetic characters when matching competitors"},
        {kWizard, "INCLUDEEXCLUDED", ControlKind::Check, "Include e&xcluded competitors"},
        {kWizard, "REALTIME", ControlKind::Check, "&Real-time finish times"},
        {kWizard, "SAILNOPR", ControlKind::Prompt, "SailNo"},
        {kWizard, "SAILNO", ControlKind::Entry, ""},
        {kWizard, "PREVIOUSSAILNOPR", ControlKind::Prompt, "Previous entry was"},
        {kWizard, "PREVIOUSSAILNO", ControlKind::String, ""},
        {kWizard, "SQ", ControlKind::List, ""},
        {kWizard, "HIDECOMPETITORSWITHRESULTS", ControlKind::Check,
         "Don't show competitors that already have a result for this race"},
        {kWizard, "RESOLVEPR", ControlKind::Prompt, "Re&solve ambiguity"},
        {kWizard, "RESOLVE", ControlKind::Entry, ""},
        {kWizard, "NEW", ControlKind::Button, "&New"},
        {kWizard, "RESULTTYPE", ControlKind::Option, "Record result as"},
        {kWizard, "RESULTTYPE1", ControlKind::Radio, "&Place or retirement code"},
        {kWizard, "RESULTTYPE2", ControlKind::Radio, "Start ti&me and finish time or retirement code"},
        {kWizard, "RESULTTYPE3", ControlKind::Radio, "&Elapsed time or retirement code"},
        {kWizard, "STARTTIMEPR", ControlKind::Prompt, "&Start time"},
        {kWizard, "STARTTIME", ControlKind::Entry, ""},
        {kWizard, "FINISHTIMEPR", ControlKind::Prompt, "Pl&ace or code"},
        {kWizard, "FINISHTIME", ControlKind::Combo, ""},
        {kWizard, "LAPSPR", ControlKind::Prompt, "&Laps"},
        {kWizard, "LAPS", ControlKind::Entry, ""},
        {kWizard, "RESSTR", ControlKind::String, ""},
        {kWizard, "GO", ControlKind::Button, ""},
        {kWizard, "BACK", ControlKind::Button, "C&ancel"},
        {kWizard, "NEXT", ControlKind::Button, "&Next"},
    };
    km::test::ExpectLayout(shown);
}

// ---- One boat at a time, as the wizard opens again after each

// The race page of the first opening: race 1, matching by the sail numbers' digits.
void ChooseRaceOne(Script& s)
{
    // With letters ignored, "202" is enough to find GBR 202. Tests call this for the first opening
    // only: a later SailNoTool(true) starts on the sail-number page, and the tick is remembered
    // once a result is recorded.
    s.window(kWizard).expect("RACENO", "1").tick("IGNOREALPHA").press("NEXT");
}

struct Finish {
    const char* typed;  // the sail number as typed
    int radio;          // the result kind picked; 0 keeps the proposed place
    const char* start;  // typed start time, or nullptr to keep the proposed one
    const char* result; // typed result, or nullptr to keep the proposed place
};

// Queues the steps for one boat; they are played when SailNoTool is called next. The result kind
// is picked before any time is typed, because it decides how the text in FINISHTIME is read:
// "5830" is 58:30 as an elapsed time but no valid finish time.
void EnterFinish(Script& s, const Finish& f)
{
    s.window(kWizard).type("SAILNO", f.typed).press("NEXT");
    if (f.radio != 0) {
        s.pick("RESULTTYPE", f.radio);
    }
    if (f.start != nullptr) {
        s.type("STARTTIME", f.start);
    }
    if (f.result != nullptr) {
        s.type("FINISHTIME", f.result);
    }
    s.press("NEXT");
}

TEST_F(SailNoWizard, ARaceEnteredAsPlacesIsScoredByThoseFinishes)
{
    Script s;
    ChooseRaceOne(s);
    // 202+ records boat 202 at the proposed first place at once.
    s.window(kWizard).type("SAILNO", "202+");
    // The trailing plus skips the result page, so no further step is queued. A recorded result
    // shows in two ways: the return value 0 and the response kCompleted. A cancelled run gives 1
    // and kCancelled.
    int response = 0;
    EXPECT_EQ(SailNoTool(false, &response), 0);
    EXPECT_EQ(response, platform::ui::kCompleted);

    // One boat is already in, so the proposed place has moved on to 2. NEXT is pressed twice, once
    // to leave the sail-number page and once to accept the proposal.
    s.window(kWizard)
        .type("SAILNO", "7")
        .press("NEXT")
        .expect("FINISHTIME", "2")
        .expect("RESSTR", "Place")
        .press("NEXT");
    EXPECT_EQ(SailNoTool(true), 0);
    // An unfinished number will do as long as one boat matches: among the digits 101, 202, 7, 33
    // and 1234, "10" fits only GBR 101. It takes the third place without anything being typed for
    // it.
    s.window(kWizard).type("SAILNO", "10+");
    EXPECT_EQ(SailNoTool(true), 0);
    EnterFinish(s, {"33", 0, nullptr, "DNF"});
    EXPECT_EQ(SailNoTool(true), 0);

    EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResPlace);
    EXPECT_EQ(ResultOf("GBR 202").RECORDEDPOS.str(), "1");
    EXPECT_EQ(ResultOf("GBR 101").RECORDEDPOS.str(), "3");
    EXPECT_EQ(ResultOf("GBR 33").RESTYPE, se::kResCode);
    EXPECT_EQ(ResultOf("GBR 33").CODE.str(), "DNF");
    EXPECT_TRUE(se::SeriesChanged);
    // 101, 202, 7, 33 DNF, 1234 did not come (DNC).
    EXPECT_EQ(ScoredPoints(), "3 1 2 6 6");
}

TEST_F(SailNoWizard, ARaceEnteredAsElapsedTimesIsScoredByThoseTimes)
{
    Script s;
    ChooseRaceOne(s);
    // The digits are laid out from the right: "5830" becomes 58:30, and "10215" is filled up to
    // 01:02:15. The "1:00:00" typed below has separators and is kept as it is, so the stored texts
    // differ in form.
    EnterFinish(s, {"202", kElapsedRadio, nullptr, "5830"});
    EXPECT_EQ(SailNoTool(false), 0);
    EnterFinish(s, {"7", kElapsedRadio, nullptr, "10215"});
    EXPECT_EQ(SailNoTool(true), 0);
    EnterFinish(s, {"10", kElapsedRadio, nullptr, "1:00:00"});
    EXPECT_EQ(SailNoTool(true), 0);
    EnterFinish(s, {"33", kElapsedRadio, nullptr, "RET"});
    EXPECT_EQ(SailNoTool(true), 0);

    EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResElapsed);
    // The three texts have different shapes, so the order must come from their values: 58:30 is
    // 3510 seconds, 1:00:00 is 3600 and 01:02:15 is 3735. Sorted as text, 58:30 would come last
    // instead of first.
    EXPECT_EQ(ResultOf("GBR 202").ELAPSED.str(), "58:30");
    EXPECT_EQ(ResultOf("IRL 7").ELAPSED.str(), "01:02:15");
    EXPECT_EQ(ResultOf("GBR 101").ELAPSED.str(), "1:00:00");
    EXPECT_EQ(ResultOf("GBR 33").CODE.str(), "RET");
    // 58:30 first, 1:00:00 second, 1:02:15 third.
    EXPECT_EQ(ScoredPoints(), "2 1 3 6 6");
}

TEST_F(SailNoWizard, ARaceEnteredAsStartAndFinishTimesIsScoredByTheElapsedTimes)
{
    Script s;
    ChooseRaceOne(s);
    // As a finish time the same kind of digits are read from the hours: "1058" becomes 10:58:00,
    // not 10 minutes 58. The elapsed time is then 0:58:00 from the start at 10:00:00.
    EnterFinish(s, {"202", kTimesRadio, "10:00:00", "1058"});
    EXPECT_EQ(SailNoTool(false), 0);
    // The next boat of the start is offered the start time already used.
    s.window(kWizard).type("SAILNO", "7").press("NEXT").pick("RESULTTYPE", kTimesRadio);
    s.expect("STARTTIME", "10:00:00").type("FINISHTIME", "11:02:10").expect("RESSTR", "Elapsed time is 1:02:10");
    s.press("NEXT");
    EXPECT_EQ(SailNoTool(true), 0);
    // The null start leaves the proposed 10:00:00 in place, so "110100", read as 11:01:00, gives
    // 1:01:00 and puts GBR 101 between the other two boats.
    EnterFinish(s, {"10", kTimesRadio, nullptr, "110100"});
    EXPECT_EQ(SailNoTool(true), 0);

    // Both typed times are stored together with the elapsed time worked out from them; the points
    // checked below rest on that difference.
    const se::ResRecord first = ResultOf("GBR 202");
    EXPECT_EQ(first.RESTYPE, se::kResFinish);
    EXPECT_EQ(first.STARTTIME.str(), "10:00:00");
    EXPECT_EQ(first.FINISHTIME.str(), "10:58:00");
    EXPECT_EQ(first.ELAPSED.str(), "0:58:00");
    EXPECT_EQ(ResultOf("GBR 101").FINISHTIME.str(), "11:01:00");
    // 0:58:00 first, 1:01:00 second, 1:02:10 third; 33 and 1234 did not come.
    EXPECT_EQ(ScoredPoints(), "2 1 3 6 6");
}

TEST_F(SailNoWizard, CancelOnTheRacePageStopsWithoutChangingOrRememberingAnything)
{
    Script s;
    // On the race page the BACK button is the cancel button. IGNOREALPHA is ticked first so that
    // there is a choice that could be remembered, and the last check of this test shows that it
    // was not.
    s.window(kWizard).expect("NEXT", "&Next").expect("BACK", "C&ancel").tick("IGNOREALPHA").press("BACK");
    int response = 0;
    EXPECT_EQ(SailNoTool(false, &response), 1);
    EXPECT_EQ(response, platform::ui::kCancelled);
    // Back from the sail-number page goes to the race page first; the close box stops too.
    s.window(kWizard).type("SAILNO", "202").expect("BACK", "B&ack").press("BACK").expect("NEXT", "&Next").close();
    EXPECT_EQ(SailNoTool(true), 1);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResNone);
    EXPECT_FALSE(Stored("Remember", "SailNoToolIgnoreAlpha"));
}

// The race number typed over the proposed one and Enter pressed at once, as a race officer does:
// the keys reach the number box and the window as the keyboard gives them.
void TypeRaceAndEnter(Script& s, const std::string& number)
{
    // The first step makes the digits replace the proposed number; without it, 2 typed after a
    // proposed 1 could end up as another race number. Enter follows at once, so the page must take
    // in the typed number before it moves on.
    s.window(kWizard).keyboard("RACENO", "a", true).keyboard("RACENO", number).keyboard("RACENO", Key::Enter);
}

TEST_F(SailNoWizard, EveryPageNamesTheRaceTypedAndItsResultGoesThere)
{
    // Two added races make three, so race 2 is neither the proposed first race nor the last one. A
    // result put into the wrong race by default would show up in the checks on race 1 and race 2.
    se::AddRace();
    se::AddRace();
    Script s;
    TypeRaceAndEnter(s, "2");
    s.window(kWizard)
        .run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); })
        .expect("SELECTEDRACESTR", "R2")
        .type("SAILNO", "GBR 202")
        .keyboard("SAILNO", Key::Enter);
    // The key 3 replaces the proposed place instead of being added to it, as the stored "3" shows.
    s.window(kWizard).expect("SELECTEDRACESTR", "R2").keyboard("FINISHTIME", "3").keyboard("FINISHTIME", Key::Enter);
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(ResultOf("GBR 202", 2).RECORDEDPOS.str(), "3");
    EXPECT_EQ(ResultOf("GBR 202", 1).RESTYPE, se::kResNone);
    EXPECT_EQ(Setting("Remember", "SailNoToolRace"), "2");
}

TEST_F(SailNoWizard, ARaceNumberPastTheLastOffersThatRaceBeforeGoingOn)
{
    Script s;
    // The series has one race, so 2 is the first number past the end. Enter must leave the wizard
    // on page 1 with NEXT disabled; creating the race does not move on by itself, so a second
    // Enter follows.
    TypeRaceAndEnter(s, "2");
    s.window(kWizard)
        .run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 1);
            EXPECT_FALSE(w.enabled("NEXT"));
            EXPECT_FALSE(w.hidden("CREATERACE"));
        })
        .expect("CREATERACE", "Cr&eate race 2")
        .expect("SELECTEDRACESTR", "")
        .press("CREATERACE")
        .keyboard("RACENO", Key::Enter);
    s.window(kWizard).expect("SELECTEDRACESTR", "R2").type("SAILNO", "IRL 7").keyboard("SAILNO", Key::Enter);
    s.window(kWizard).expect("SELECTEDRACESTR", "R2").keyboard("FINISHTIME", "4").keyboard("FINISHTIME", Key::Enter);
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(se::RACQ.records(), 2);
    EXPECT_EQ(ResultOf("IRL 7", 2).RECORDEDPOS.str(), "4");
}

// ---- The race number typed over the one shown, with the keys as the keyboard gives them

struct TypedRaceCase {
    const char* name;
    const char* remembered; // the race the last recorded result went into; nullptr for none
    bool back;              // opened again after a result (at the sail-number page), and Back pressed there
    const char* first;      // a number typed and Enter pressed before the one that counts; nullptr none
    const char* typed;      // the race wanted, typed and Enter pressed once
    const char* reached;    // the race the sail-number page then names
};

class SailNoWizardTypedRace : public SailNoWizard, public testing::WithParamInterface<TypedRaceCase> {};

// Wherever the race page shows, the cursor is in the race number and the number is selected, so that
// the digits typed replace it; one Enter then goes on to the sail-number page of that race, also
// when the number typed before was past the last race and the page offered to create one.
TEST_P(SailNoWizardTypedRace, TheNumberTypedReplacesTheOneShownAndOneEnterGoesOn)
{
    // The cases differ in how the race page is reached. The remembered race is written straight
    // into the settings, which saves a first run that records a result. The back flag serves
    // twice: it adds the Back step to the script and is passed to SailNoTool to open at the
    // sail-number page.
    const TypedRaceCase& c = GetParam();
    se::AddRace();
    se::AddRace(); // races 1 to 3
    if (c.remembered != nullptr) {
        km::services::PutSetting("Remember", "SailNoToolRace", c.remembered);
    }
    Script s;
    s.window(kWizard);
    if (c.back) {
        s.run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); }).press("BACK");
    }
    // The keyboard steps name no control, so the keys go wherever the focus is. That is why page
    // and focus are checked first: with the cursor elsewhere the digits would miss the race
    // number.
    auto typeRace = [&s](const std::string& number) {
        s.run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 1);
            EXPECT_EQ(w.focused(), "RACENO");
        });
        s.keyboard("", number).keyboard("", Key::Enter);
    };
    // With three races, the number 9 leads to an offer of race 4, the next one free. The offer is
    // not taken up; the wanted number is typed over it, and that must work as on a fresh page.
    if (c.first != nullptr) {
        typeRace(c.first);
        s.expect("CREATERACE", "Cr&eate race 4");
    }
    typeRace(c.typed);
    s.run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); })
        .expect("SELECTEDRACESTR", c.reached)
        .keyboard("SAILNO", "gbr 202")
        .keyboard("SAILNO", Key::Enter)
        .keyboard("FINISHTIME", Key::Enter);
    EXPECT_EQ(SailNoTool(c.back), 0);
    // Drops the leading R of the expected caption to get the rank: "R3" gives 3. The same number
    // then serves to find the result and to check the remembered race.
    const long rank = std::stol(std::string(c.reached).substr(1));
    EXPECT_EQ(ResultOf("GBR 202", rank).RESTYPE, se::kResPlace);
    EXPECT_EQ(Setting("Remember", "SailNoToolRace"), std::to_string(rank));
}

// The last argument turns the name field into the test's name, so names must be unique within the
// table and made of letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Keys, SailNoWizardTypedRace,
                         testing::Values(TypedRaceCase{"FirstOpening", nullptr, false, nullptr, "2", "R2"},
                                         TypedRaceCase{"RememberedRace", "2", false, nullptr, "3", "R3"},
                                         TypedRaceCase{"BackFromTheSailNumberPage", "2", true, nullptr, "3", "R3"},
                                         TypedRaceCase{"AfterTheOfferToCreateARace", nullptr, false, "9", "2", "R2"}),
                         [](const testing::TestParamInfo<TypedRaceCase>& p) { return std::string(p.param.name); });

// ---- Esc, as the close box: the wizard ends on every page and nothing is recorded

struct EscapeCase {
    const char* name;
    int page;           // the page shown when Esc is pressed
    const char* sailNo; // typed on the sail-number page; nullptr: Esc on the race page
    const char* focus;  // the control with the focus when Esc is pressed
};

// Each case describes a state to reach before Esc is pressed; page and focus are checked on
// arrival, so a case that stops short fails instead of testing the wrong page.
class SailNoWizardEscape : public SailNoWizard, public testing::WithParamInterface<EscapeCase> {};

TEST_P(SailNoWizardEscape, EscEndsTheWizardAsTheCloseBoxDoes)
{
    const EscapeCase& c = GetParam();
    Script s;
    s.window(kWizard);
    // Enter leaves the race page with its proposed number, and the sail number goes to the focused
    // control of the next page. A null sailNo leaves the wizard on the race page.
    if (c.sailNo != nullptr) {
        s.keyboard("", Key::Enter).keyboard("", c.sailNo);
    }
    // Ambiguity must exist before the resolve box can be used: "gbr" fits GBR 101, GBR 202 and GBR
    // 33. For page 3 the sail number must name one boat, or Enter would not get past page 2. focus
    // is turned into a string here, so a case must not leave it null.
    if (std::string(c.focus) == "RESOLVE") {
        s.keyboard("RESOLVE", "tom");
    } else if (c.page == 3) {
        s.keyboard("", Key::Enter).keyboard("", "4");
    }
    s.run([&c](Window& w) {
         EXPECT_EQ(w.value("SHEET"), c.page);
         EXPECT_EQ(w.focused(), c.focus);
     }).keyboard("", Key::Escape);
    int response = 0;
    EXPECT_EQ(SailNoTool(false, &response), 1);
    EXPECT_EQ(response, platform::ui::kCancelled);
    // The result case has a boat chosen and the place 4 typed at this point, so this shows that
    // leaving with Esc does not store a half-finished entry.
    EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResNone);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_FALSE(Stored("Remember", "SailNoToolRace"));
}

INSTANTIATE_TEST_SUITE_P(Pages, SailNoWizardEscape,
                         testing::Values(EscapeCase{"RaceNumber", 1, nullptr, "RACENO"},
                                         EscapeCase{"SailNumberTyped", 2, "gbr 2", "SAILNO"},
                                         EscapeCase{"ResolveText", 2, "gbr", "RESOLVE"},
                                         EscapeCase{"ResultTyped", 3, "gbr 202", "FINISHTIME"}),
                         [](const testing::TestParamInfo<EscapeCase>& p) { return std::string(p.param.name); });

// Checks the settings after one recorded result. The sail number kept is the full one of the boat
// found, NED 1234, not the typed digits. Including excluded competitors is stored as "1" although
// the script does not touch that box, so it is on by default here.
TEST_F(SailNoWizard, TheChoicesAreRememberedWhenAResultIsRecorded)
{
    Script s;
    ChooseRaceOne(s);
    s.window(kWizard).type("SAILNO", "1234+");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(Setting("Remember", "SailNoToolIgnoreAlpha"), "1");
    EXPECT_EQ(Setting("Remember", "SailNoToolRace"), "1");
    EXPECT_EQ(Setting("Remember", "SailNoToolField"), "SailNo");
    EXPECT_EQ(Setting("Remember", "SailNoToolSailNo"), "NED 1234");
    EXPECT_EQ(Setting("Remember", "SailNoToolIncludeExcluded"), "1");

    // Opened again with the skip flag: straight at the sail-number page of race 1.
    s.window(kWizard)
        .run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); })
        .expect("PREVIOUSSAILNO", "NED 1234")
        .expect("SAILNOPR", "SailNo")
        .close();
    EXPECT_EQ(SailNoTool(true), 1);
}

TEST_F(SailNoWizard, TheFirstRecordedResultExplainsTheRestartOnce)
{
    // Undoes the fixture's setting so that the message appears. The second run has no step to
    // answer it, which is how the test shows that it comes once.
    km::services::PutSetting("SkipOneTime", "reswiz", "0");
    Script s;
    ChooseRaceOne(s);
    s.window(kWizard).type("SAILNO", "202+");
    km::test::AnswerOnceMessage(s, true, "The Wizard will now restart");
    EXPECT_EQ(SailNoTool(false), 0);
    s.window(kWizard).type("SAILNO", "7+");
    EXPECT_EQ(SailNoTool(true), 0);
    EXPECT_EQ(ResultOf("IRL 7").RECORDEDPOS.str(), "2");
}

TEST_F(SailNoWizard, BoatsEndingAlikeStayAmbiguousUntilTheResolveTextDecides)
{
    // Both new numbers end in 123. NED 1234 contains 123 as well but ends in 234, so matching the
    // last three characters must list two rows, not three. HandleOf runs before the new number is
    // assigned and therefore finds the boat under its old one.
    for (const auto& [from, to] : {std::pair{"GBR 101", "GBR 4123"}, std::pair{"GBR 202", "IRL 5123"}}) {
        se::GetCompetitor(HandleOf(from));
        se::COMQ.rec.SAILNO = to;
        se::COMQ.put();
    }
    Script s;
    s.window(kWizard).tick("MATCHTAIL").type("MATCHINGTAILS", "3").press("NEXT");
    s.type("SAILNO", "123").expect("COMPSTRING", "Ambiguous");
    s.run([](Window& w) {
        EXPECT_FALSE(w.enabled("NEXT"));
        EXPECT_FALSE(w.hidden("RESOLVE"));
        EXPECT_EQ(w.rowCount("SQ"), 2);
        EXPECT_EQ(w.text("GO"), "Resolve the ambiguity before proceeding");
    });
    // A resolve text that fits no candidate is reported as such and can be typed over. "irl" is
    // looked for among the two candidates, so IRL 7, which also fits it, does not get in the way.
    s.type("RESOLVE", "zzz").expect("COMPSTRING", "No match for zzz");
    s.type("RESOLVE", "irl").expect("COMPSTRING", "IRL 5123 (IRL 5123 Tom Brown)");
    s.run([](Window& w) { EXPECT_TRUE(w.enabled("NEXT")); });
    // The first NEXT leaves the sail-number page, the second accepts the proposed place 1 on the
    // result page.
    s.press("NEXT").press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(ResultOf("IRL 5123").RECORDEDPOS.str(), "1");
    // The resolve text is not kept for the next boat.
    s.window(kWizard).expect("RESOLVE", "").close();
    EXPECT_EQ(SailNoTool(true), 1);
}

// Two boats share a sail number: typed in full it names neither, and the resolve box is there to
// tell them apart.
TEST_F(SailNoWizard, ASailNumberTwoBoatsShareAsksForTheResolveTextWhenTypedInFull)
{
    // Records 1 and 2 both become 5512 and differ only in the helm, which is what the resolve text
    // "tom" goes by.
    for (const char* from : {"GBR 101", "GBR 202"}) {
        se::GetCompetitor(HandleOf(from));
        se::COMQ.rec.SAILNO = "5512";
        se::COMQ.put();
    }
    Script s;
    s.window(kWizard).press("NEXT").type("SAILNO", "5512").expect("COMPSTRING", "Ambiguous");
    s.run([](Window& w) {
        EXPECT_EQ(w.text("GO"), "Resolve the ambiguity before proceeding");
        EXPECT_FALSE(w.enabled("NEXT"));
        EXPECT_TRUE(w.usable("RESOLVE"));
        EXPECT_FALSE(w.hidden("RESOLVEPR"));
    });
    s.type("RESOLVE", "tom").expect("COMPSTRING", "5512 (5512 Tom Brown)").press("NEXT").press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(ResultOf("5512").RESTYPE, se::kResNone); // Sally's, the first 5512: nothing recorded
    // Tom's result is fetched through the handle of record 2, because a lookup by sail number
    // would stop at Sally's record.
    EXPECT_TRUE(se::GetResult(se::COMQ.at(2).HANDLE, Race()));
    EXPECT_EQ(se::RESQ.rec.RECORDEDPOS.str(), "1");
}

TEST_F(SailNoWizard, AClickOnARowChoosesAmongSeveralAndAnExcludedBoatIsIncludedOnceItFinishes)
{
    // The excluded boat can be found because excluded competitors are included by default.
    // Recording a result for it must clear EXCLUDE again, which the end of this test checks.
    se::GetCompetitor(HandleOf("NED 1234"));
    se::COMQ.rec.EXCLUDE = 1;
    se::COMQ.put();
    Script s;
    ChooseRaceOne(s);
    // "1" fits the digits 101 and 1234, so the second row is NED 1234. The caption starts with the
    // digits used for matching, as letters are ignored here; without that option it starts with
    // the full sail number.
    s.window(kWizard).type("SAILNO", "1").expect("COMPSTRING", "Ambiguous").pick("SQ", 2);
    s.expect("COMPSTRING", "1234 - NED 1234 Piet Smit").press("NEXT").press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(ResultOf("NED 1234").RESTYPE, se::kResPlace);
    // The competitor is loaded again before the check, so that EXCLUDE is read from the stored
    // record and not from what was left in COMQ.rec.
    se::GetCompetitor(HandleOf("NED 1234"));
    EXPECT_EQ(se::COMQ.rec.EXCLUDE, 0);
}

TEST_F(SailNoWizard, DownJumpsFromTheSailNumberIntoTheListOfCandidates)
{
    Script s;
    ChooseRaceOne(s);
    // The first Down moves the focus to the list and chooses its first row in one go, which
    // settles the ambiguity. The second Down, now sent to the list, goes to the next row.
    s.window(kWizard).type("SAILNO", "1").expect("COMPSTRING", "Ambiguous").key(platform::ui::Key::Down, "SAILNO");
    s.expect("COMPSTRING", "101 - GBR 101 Sally Jones").run([](Window& w) { EXPECT_EQ(w.focused(), "SQ"); });
    s.key(platform::ui::Key::Down, "SQ").expect("COMPSTRING", "1234 - NED 1234 Piet Smit").close();
    EXPECT_EQ(SailNoTool(false), 1);
}

TEST_F(SailNoWizard, ABoatNotInTheSeriesIsCreatedWithTheTypedSailNumber)
{
    Script s;
    s.window(kWizard).press("NEXT").type("SAILNO", "USA 9").expect("COMPSTRING", "Unknown");
    s.run([](Window& w) { EXPECT_FALSE(w.enabled("NEXT")); });
    // NEXT stays disabled for an unknown boat until NEW has created it; the new boat is then
    // chosen at once, without the number being typed again.
    s.press("NEW").expect("COMPSTRING", "USA 9 (USA 9)").press("NEXT").press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    // An assertion rather than an expectation, since the lines after it take the last record to be
    // the new boat. The count must have grown by exactly one.
    ASSERT_EQ(se::COMQ.records(), static_cast<long>(kFleet.size()) + 1);
    se::COMQ.get(se::COMQ.records());
    EXPECT_EQ(se::COMQ.rec.NOTES.str(), "Created from sailno wizard");
    EXPECT_EQ(ResultOf("USA 9").RECORDEDPOS.str(), "1");
}

TEST_F(SailNoWizard, BoatsWithAResultCanBeHiddenButADncIsNoResult)
{
    for (const auto& [sailNo, type, code] :
         {std::tuple{"GBR 101", se::kResPlace, ""}, std::tuple{"GBR 33", se::kResCode, "DNC"}}) {
        // The two results are written straight into the table, giving one boat with a place and
        // one with the code DNC. GetResult loads the record to be changed into RESQ.rec before put
        // writes it back.
        se::GetResult(HandleOf(sailNo), Race());
        se::RESQ.rec.RESTYPE = type;
        se::RESQ.rec.CODE = code;
        se::RESQ.rec.RECORDEDPOS = type == se::kResPlace ? "1" : "";
        se::RESQ.put();
    }
    Script s;
    s.window(kWizard).expect("RACESUMMARYSTR", "(Adding more finishes)").press("NEXT");
    // Three boats fit "gbr". GBR 101 has a place and is hidden; GBR 33 stays listed because DNC
    // means that it did not come, and so it can still be given a finish.
    s.tick("HIDECOMPETITORSWITHRESULTS").type("SAILNO", "gbr");
    s.run([](Window& w) {
        // The fatal check leaves this function when the count is wrong, so the cells of rows that
        // do not exist are not read. It ends the step only, not the whole test.
        ASSERT_EQ(w.rowCount("SQ"), 2);
        EXPECT_EQ(w.cell("SQ", 1, 1), "GBR 202");
        EXPECT_EQ(w.cell("SQ", 2, 1), "GBR 33");
    });
    s.close();
    EXPECT_EQ(SailNoTool(false), 1);
}

TEST_F(SailNoWizard, TimesThatCannotBeReadAreRefusedWithTheReasonAndNothingIsStored)
{
    Script s;
    ChooseRaceOne(s);
    s.window(kWizard).type("SAILNO", "202").press("NEXT").pick("RESULTTYPE", kElapsedRadio);
    // Read while the script is being built, before any step is played, so it is the count before
    // the two refusals. The later step compares against it and expects at least two more beeps.
    const int beeps = platform::ui::BeepCount();
    s.type("FINISHTIME", "1275").press("NEXT");
    // The message shows the typed text and how it was read: "1275" is laid out from the right as
    // 12:75, and 75 seconds is too many.
    km::test::AnswerMyMessage(s, "1275 (12:75)\r\nSeconds cannot be more than 59.");
    s.window(kWizard).run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 3); });
    s.type("FINISHTIME", "0").press("NEXT");
    km::test::AnswerMyMessage(s, "An elapsed time must be more than zero");
    // Runs inside the open wizard after two refusals, so it sees the stored data at that moment. A
    // check after the run would come too late, since the valid "45" is recorded by then.
    s.window(kWizard).run([&](Window&) {
        EXPECT_GE(platform::ui::BeepCount(), beeps + 2);
        EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResNone);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.type("FINISHTIME", "45").press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(ResultOf("GBR 202").ELAPSED.str(), "45");

    s.window(kWizard).type("SAILNO", "7").press("NEXT").pick("RESULTTYPE", kTimesRadio);
    // Three refusals in a row on one page, each with another cause: "93" is read as 93 hours,
    // "1000000" has seven digits where hhmmss has six, and 10:00:00 equals the start time.
    s.type("STARTTIME", "10:00:00").type("FINISHTIME", "93").press("NEXT");
    km::test::AnswerMyMessage(s, "Hours cannot be more than 23");
    s.window(kWizard).type("FINISHTIME", "1000000").press("NEXT");
    km::test::AnswerMyMessage(s, "at most six");
    s.window(kWizard).type("FINISHTIME", "10:00:00").press("NEXT");
    km::test::AnswerMyMessage(s, "is zero");
    s.window(kWizard).run([](Window& w) { EXPECT_EQ(w.focused(), "FINISHTIME"); });
    // "930" becomes 09:30:00, which lies before the start at 10:00:00 and is therefore taken as
    // the next day: 14 hours to midnight and 9:30 after it make 23:30:00.
    s.type("FINISHTIME", "930").press("NEXT");
    EXPECT_EQ(SailNoTool(true), 0);
    EXPECT_EQ(ResultOf("IRL 7").FINISHTIME.str(), "09:30:00");
    EXPECT_EQ(ResultOf("IRL 7").ELAPSED.str(), "23:30:00"); // finished after midnight

    // No result kind is picked here, and "1.5" is refused as a place: the start and finish kind of
    // the previous boat is not carried over to this one.
    s.window(kWizard).type("SAILNO", "33").press("NEXT").type("FINISHTIME", "1.5").press("NEXT");
    km::test::AnswerMyMessage(s, "A place must be a whole number above 0");
    s.window(kWizard).close();
    EXPECT_EQ(SailNoTool(true), 1);
    EXPECT_EQ(ResultOf("GBR 33").RESTYPE, se::kResNone);
}

// A case is either refused, with refused and focus set, or recorded, with both null and recorded
// set. The default of recorded lets the refused cases leave it out.
struct TypedTimeCase {
    const char* name;
    int radio;
    const char* start;
    const char* typed;
    const char* refused;                  // the message's start; nullptr: recorded
    const char* focus;                    // where the cursor goes back to when refused
    std::int32_t recorded = se::kResNone; // the result type recorded when not refused
};

class SailNoWizardTimes : public SailNoWizard, public testing::WithParamInterface<TypedTimeCase> {};

// Text that does not read as a time could be a retirement code, so the wizard has to tell a
// mistyped time such as "1o30" from a real code such as "dnf" or "DPI1". The first must be refused
// and the second stored as kResCode.
TEST_P(SailNoWizardTimes, ATimeThatIsNotATimeIsRefusedNotTakenForACode)
{
    const TypedTimeCase& c = GetParam();
    Script s;
    ChooseRaceOne(s);
    s.window(kWizard).type("SAILNO", "202").press("NEXT").pick("RESULTTYPE", c.radio);
    if (c.start != nullptr) {
        s.type("STARTTIME", c.start);
    }
    s.type("FINISHTIME", c.typed).press("NEXT");
    if (c.refused == nullptr) {
        EXPECT_EQ(SailNoTool(false), 0);
        EXPECT_EQ(ResultOf("GBR 202").RESTYPE, c.recorded);
        // Cases that are recorded end here. The code below turns refused into a string and
        // compares focus, and both are null for them.
        return;
    }
    // The message quotes the text that could not be read, which is the start time when the cursor
    // goes back to STARTTIME and the finish text otherwise. StartLetterO thus expects "10:0o" in
    // quotes, although its finish time is valid. A case with the focus on STARTTIME needs a start
    // text.
    km::test::AnswerMyMessage(s, std::string(c.refused) + " \"" +
                                     (c.focus == std::string("STARTTIME") ? c.start : c.typed) +
                                     "\". Type it as hours:minutes:seconds");
    s.window(kWizard)
        .run([&c](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 3); // the result page, with the text to mend
            EXPECT_EQ(w.focused(), c.focus);
            // The refused text must still be there unchanged, so that one wrong letter can be
            // mended without typing the whole time again.
            EXPECT_EQ(w.text("FINISHTIME"), c.typed);
            EXPECT_NE(w.text("RESSTR"), "Looks like a code");
            EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResNone);
        })
        .close();
    EXPECT_EQ(SailNoTool(false), 1);
    EXPECT_EQ(ResultOf("GBR 202").RESTYPE, se::kResNone);
    EXPECT_FALSE(se::SeriesChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SailNoWizardTimes,
    testing::Values(
        // a letter o for a nought: once recorded as the code "13:1o:55"
        TypedTimeCase{"FinishLetterO", kTimesRadio, "10:00:00", "13:1o:55",
                      "The finish time cannot be read:", "FINISHTIME"},
        TypedTimeCase{"FinishDigitsAndLetter", kTimesRadio, "10:00:00", "1o30",
                      "The finish time cannot be read:", "FINISHTIME"},
        TypedTimeCase{"StartLetterO", kTimesRadio, "10:0o", "11:00:00", "The start time cannot be read:", "STARTTIME"},
        TypedTimeCase{"ElapsedLetterO", kElapsedRadio, nullptr, "1:3o",
                      "The elapsed time cannot be read:", "FINISHTIME"},
        // times, and codes (a code of the series may hold a digit)
        TypedTimeCase{"FinishTime", kTimesRadio, "10:00:00", "11:02:10", nullptr, nullptr, se::kResFinish},
        TypedTimeCase{"ElapsedTime", kElapsedRadio, nullptr, "1:02:03", nullptr, nullptr, se::kResElapsed},
        TypedTimeCase{"CodeForAFinish", kTimesRadio, "10:00:00", "dnf", nullptr, nullptr, se::kResCode},
        TypedTimeCase{"CodeWithADigit", kElapsedRadio, nullptr, "DPI1", nullptr, nullptr, se::kResCode}),
    [](const testing::TestParamInfo<TypedTimeCase>& p) { return std::string(p.param.name); });

TEST_F(SailNoWizard, TheClockFillsTheFinishTimeWhileRealTimeFinishesAreOn)
{
    Script s;
    s.window(kWizard).tick("IGNOREALPHA").tick("REALTIME").press("NEXT");
    // The finish time is filled in by the timer step, not typed. A start at midnight keeps the
    // clock's time later in the same day, so the elapsed time does not depend on when the test
    // runs.
    s.type("SAILNO", "202").press("NEXT").pick("RESULTTYPE", kTimesRadio).type("STARTTIME", "00:00:00").timer();
    std::string clock;
    // The variable is filled when this step is played inside SailNoTool, so it has its value by
    // the time the comparison after the run needs it.
    s.run([&](Window& w) {
        clock = w.text("FINISHTIME");
        EXPECT_TRUE(std::regex_match(clock, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << clock;
        EXPECT_TRUE(w.enabled("NEXT"));
    });
    s.press("NEXT");
    EXPECT_EQ(SailNoTool(false), 0);
    // The clock's time (a later tick of the window's own timer may have moved it on meanwhile).
    const std::string stored = ResultOf("GBR 202").FINISHTIME.str();
    EXPECT_TRUE(std::regex_match(stored, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << stored;
    // Comparing the texts compares the times, because both have two digits in each part:
    // "09:59:59" sorts before "10:00:00".
    EXPECT_GE(stored, clock);
    EXPECT_EQ(Setting("Remember", "SailNoToolRealTime"), "1");
}

TEST_F(SailNoWizard, ARaceBeyondTheSeriesIsOfferedForCreation)
{
    Script s;
    // One race exists, so the typed 5 is brought down to 2, the next race that can be created.
    // Races are thus added without gaps.
    s.window(kWizard).type("RACENO", "5").expect("RACENO", "2").expect("CREATERACE", "Cr&eate race 2");
    s.run([](Window& w) {
        EXPECT_FALSE(w.enabled("NEXT"));
        EXPECT_TRUE(w.hidden("EDITRACE"));
    });
    // Creating the race leaves the wizard on the race page, with NEXT enabled and the offer gone.
    // The steps after it can therefore still set the matching option before going on.
    s.press("CREATERACE").run([](Window& w) {
        EXPECT_TRUE(w.enabled("NEXT"));
        EXPECT_TRUE(w.hidden("CREATERACE"));
    });
    s.tick("IGNOREALPHA").press("NEXT").type("SAILNO", "202+");
    EXPECT_EQ(SailNoTool(false), 0);
    EXPECT_EQ(se::RACQ.records(), 2);
    // The place proposed in the new race is 1, as no boat has finished there yet.
    EXPECT_EQ(ResultOf("GBR 202", 2).RECORDEDPOS.str(), "1");
}

} // namespace
} // namespace km::editing
