// The results options window by scripted input: what it shows, what Next stores, what Cancel
// leaves, the title history, the race list check, and the groups to publish.
#include "keelmark/publishing/publish_options_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/translate.h"
#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;

// The window tests queue their input in a Script first and then call WinPublishOptions, which runs
// until a queued button closes the window: 1 comes back after BUTTON2 (Next), 2 after BUTTON1
// (Cancel). The window opens with what se::SER holds before the call, and the same record shows
// afterwards what was stored.
class PublishOptionsWindow : public ResultsPageTest {
protected:
    // Gold and Silver fleets, scored as groups (FIELD) or only split for publishing (FIELD2).
    void UseFleets(bool scoredByFleet)
    {
        // Sally and Ann sail in Silver, Tom and Sean in Gold. That makes two groups, and the
        // window lists Gold above Silver until the user moves them.
        ChangeCompetitor(kSally, [](se::ComRecord& c) { c.FLEET = "Silver"; });
        ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLEET = "Gold"; });
        ChangeCompetitor(kSean, [](se::ComRecord& c) { c.FLEET = "Gold"; });
        ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.FLEET = "Silver"; });
        // The field is set in the selected scoring record, so the selection has to come before it
        // and put() after it.
        se::SelectTopScoringSystem();
        (scoredByFleet ? se::SCRQ.rec.FIELD : se::SCRQ.rec.FIELD2) = "Fleet";
        se::SCRQ.put();
        // Setting up the fleets is no user's change, so the flag goes back to false; a later true
        // then comes from the code under test.
        se::SeriesChanged = false;
    }
};

// Each part of the scoring line comes from the user's language.
TEST_F(PublishOptionsWindow, TheScoringLineIsTranslatedPartByPart)
{
    // The expected line is put together from "Scored by", the field name, ", viewing" and the name
    // of the view. "Fleet" is given no translation here and comes through as it is.
    UseFleets(true);
    se::SER.serelapsedview = 3;
    sv::LOCALEMQ.add("Scored by", "Calcul par");
    sv::LOCALEMQ.add(", viewing", ", affichage des");
    sv::LOCALEMQ.add("scored points", "points");
    se::SelectTopScoringSystem();
    EXPECT_EQ(ScoredViewText(), "Calcul par Fleet, affichage des points");
}

// The values set here differ from one another where they can, so a control wired to the wrong
// field shows up.
TEST_F(PublishOptionsWindow, ShowsTheSeriesAndItsOptions)
{
    se::SER.serpubincludeseries = 1;
    // Choice 3 is "Just these races", which opens the RACENO entry. The second pair of race
    // controls stays disabled because INCLUDERACETABLES is not ticked.
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "1-2";
    se::SER.serpubfirstn = 5;
    se::SER.serincludelaps = 1;
    se::SER.serelapsedview = 1;
    Script s;
    s.window("WinPublishOptions")
        .run([](Window& w) {
            // The callback runs while the window is open, so it reads the live controls; the
            // Cancel press queued after it closes the window.
            EXPECT_EQ(w.caption(), "Publish web page :: results options");
            EXPECT_EQ(w.text("VENUE"), "Brixham Harbour");
            EXPECT_EQ(w.text("EVENT"), "Wednesday Evening Series");
            // No group field is set, so the line starts at "Viewing" and has no "Scored by" part.
            // View 1 names the finishes, where view 3 names the scored points.
            EXPECT_EQ(w.text("SCORED"), "Viewing finishes (place/elapsed-time/finish-time/code)");
            EXPECT_EQ(w.text("TITLE"), "Provisional Results");
            EXPECT_EQ(w.tip("TITLE"), "Use @ for current time and # for current date.");
            EXPECT_TRUE(w.checked("INCLUDESERIES"));
            EXPECT_FALSE(w.checked("INCLUDERACETABLES"));
            EXPECT_EQ(w.value("INCLUDERACES"), 3);
            EXPECT_TRUE(w.enabled("RACENO"));
            EXPECT_EQ(w.text("RACENO"), "1-2");
            EXPECT_FALSE(w.enabled("INCLUDERACES2"));
            EXPECT_FALSE(w.enabled("RACENO2"));
            EXPECT_EQ(w.value("FIRSTN"), 5);
            EXPECT_TRUE(w.checked("INCLUDELAPS"));
            // A separate row has a use only with dates or times in the table; the test of Next
            // ticks PUBLISHDATES before it ticks SEPROW.
            EXPECT_FALSE(w.enabled("SEPROW"));
            EXPECT_TRUE(w.enabled("PUBLISHPRIZES"));
            EXPECT_FALSE(w.enabled("VALUE")); // no group field
            // The notes come with the fixture's series, so they are compared with the record and
            // not with a fixed text.
            EXPECT_EQ(w.text("NOTES"), se::SER.sernotes.str());
        })
        .press("BUTTON1");
    EXPECT_EQ(WinPublishOptions(), 2);
}

// A table of the controls with their kind and wording. A row with nullptr holds series data or has
// no fixed text, so its kind alone is compared.
TEST_F(PublishOptionsWindow, ShowsEveryControlWithItsText)
{
    using platform::ui::ControlKind;
    struct Shown {
        const char* control;
        ControlKind kind;
        const char* text; // nullptr: not checked
    };
    // The & marks the access key and is part of the compared text. The two sets of race choices
    // share their words, but the first set has access keys and the second has none: "All rac&es"
    // against "All races".
    const Shown shown[] = {
        {"VENUE", ControlKind::String, nullptr},
        {"EVENT", ControlKind::String, nullptr},
        {"SCORED", ControlKind::String, nullptr},
        {"TITLE", ControlKind::Combo, nullptr},
        {"BUTTON8", ControlKind::Button, "Final"},
        {"BUTTON7", ControlKind::Button, "Provisional"},
        {"INCLUDESERIES", ControlKind::Check, "&Publish a series summary table"},
        {"INCLUDERACES", ControlKind::Option, nullptr},
        {"ALLRACES", ControlKind::Radio, "All rac&es"},
        {"ALLSAILEDRACES", ControlKind::Radio, "All sailed &races"},
        {"JUSTTHESERACES", ControlKind::Radio, "&Just these races"},
        {"RACENO", ControlKind::Entry, nullptr},
        {"INCLUDERACETABLES", ControlKind::Check, "Publish individual race tables"},
        {"INCLUDERACES2", ControlKind::Option, nullptr},
        {"ALLRACES2", ControlKind::Radio, "All races"},
        {"ALLSAILEDRACES2", ControlKind::Radio, "All sailed races"},
        {"JUSTTHESERACES2", ControlKind::Radio, "Just these races"},
        {"RACENO2", ControlKind::Entry, nullptr},
        {"PUBLISHPRIZES", ControlKind::Check, "Publish a prize winners table"},
        {"INCLUDENOTES", ControlKind::Check, "Publish notes"},
        {"PBREAK", ControlKind::Check, "Add a page breaks"},
        {"FIRSTN", ControlKind::Spin, nullptr},
        {"FIRSTNPROMPT", ControlKind::Prompt, "First N only"},
        {"INCLUDECONTENTS", ControlKind::Check, "Publish a contents list"},
        {"INCLUDECODES", ControlKind::Check, "Publish codes used"},
        {"INCLUDESCOREDGROUPSPR", ControlKind::Prompt, "Include these scored groups"},
        {"VALUE", ControlKind::List, nullptr},
        {"NONE", ControlKind::Button, "&None"},
        {"ALL", ControlKind::Button, "&All"},
        {"BUTTON5", ControlKind::Button, "Move up"},
        {"BUTTON6", ControlKind::Button, "Move down"},
        {"PUBLISHDATES", ControlKind::Check, "Include race &dates"},
        {"PUBLISHTIMES", ControlKind::Check, "Include race ti&mes"},
        {"SEPROW", ControlKind::Check, "Separate ro&w for dates and times"},
        {"PUBSTARTCOLS", ControlKind::Check, "Publish starts in separate columns"},
        {"INCLUDESTARTTIMES", ControlKind::Check, "Include &start times"},
        {"INCLUDEFINISHTIMES", ControlKind::Check, "Include &finish times"},
        {"INCLUDELAPS", ControlKind::Check, "Include &laps"},
        {"INCLUDECORRECTED", ControlKind::Check, "Include corrected time&s"},
        {"INCLUDESPEED", ControlKind::Check, "Include a&verage speed"},
        {"INCLUDEEWIN", ControlKind::Check, "Include &BCE"},
        {"INCLUDERWIN", ControlKind::Check, "Include BC&R"},
        {"INCLUDEDNCS", ControlKind::Check, "Inc&lude DNC results"},
        {"NOTES", ControlKind::Text, nullptr},
        {"BUTTON2", ControlKind::Button, "&Next"},
        {"BUTTON1", ControlKind::Button, "&Cancel"},
        {"WHATTAB", ControlKind::Tab, "What to publish"},
        {"OPTIONSTAB", ControlKind::Tab, "&Options"},
        {"NOTESTAB", ControlKind::Tab, "&Notes"},
        {"SUMMARYGROUP", ControlKind::Group, "Series summary table"},
        {"RACEGROUP", ControlKind::Group, "Individual race tables"},
    };
    Script s;
    // The table is captured by reference, which holds because the script is played inside
    // WinPublishOptions, before this test returns.
    s.window("WinPublishOptions")
        .run([&shown](Window& w) {
            // The control's name is added to a failure, since the rows share the same two checks.
            for (const Shown& c : shown) {
                EXPECT_EQ(w.kind(c.control), c.kind) << c.control;
                if (c.text != nullptr) {
                    EXPECT_EQ(w.text(c.control), c.text) << c.control;
                }
            }
            EXPECT_EQ(w.tip("RACENO"), "Just these races");
            EXPECT_EQ(w.tip("RACENO2"), "Just these races");
        })
        .press("BUTTON1");
    WinPublishOptions();
}

TEST_F(PublishOptionsWindow, BlankVenueAndEventSayWhereToSetThemUp)
{
    // With both texts blank, the window shows where to enter them in place of an empty line.
    se::SER.servenue = "";
    se::SER.serevent = "";
    Script s;
    s.window("WinPublishOptions")
        .expect("VENUE", "No venue name set up - Setup+SeriesProperties menu to do so (recommended)")
        .expect("EVENT", "No event name set up - Setup+SeriesProperties menu to do so (recommended)")
        .press("BUTTON1");
    WinPublishOptions();
}

TEST_F(PublishOptionsWindow, NextStoresEveryChoiceAndMarksTheSeriesChanged)
{
    Script s;
    // The order of the steps follows the window: RACENO2 is open for typing once the race tables
    // are ticked and choice 3 is picked, and the SHEET picks bring up the second and third tabs
    // before their controls are used.
    s.window("WinPublishOptions")
        .tick("INCLUDESERIES")
        .pick("INCLUDERACES", 1)
        .tick("INCLUDERACETABLES")
        .pick("INCLUDERACES2", 3)
        .type("RACENO2", "L")
        .tick("PBREAK")
        .tick("INCLUDECODES")
        .tick("INCLUDECONTENTS")
        .type("FIRSTN", "10")
        .pick("SHEET", 2)
        .tick("PUBLISHDATES")
        .tick("SEPROW")
        .tick("INCLUDECORRECTED")
        .tick("INCLUDEDNCS")
        .pick("SHEET", 3)
        .type("NOTES", "No protests")
        .press("BUTTON2");
    // Next returns 1, so the list "L" passed the race list check although it is not a number; "x"
    // fails it in ABadRaceListKeepsTheWindowOpen.
    EXPECT_EQ(WinPublishOptions(), 1);
    const auto& o = se::SER;
    EXPECT_EQ(o.serpubincludeseries, 1);
    EXPECT_EQ(o.serpubincluderaces, 1);
    EXPECT_EQ(o.serpubincluderacetables, 1);
    EXPECT_EQ(o.serpubincluderaces2, 3);
    EXPECT_EQ(o.serpubincludedrace2.str(), "L");
    EXPECT_EQ(o.serpubpbreak, 1);
    EXPECT_EQ(o.serpubincludecodes, 1);
    EXPECT_EQ(o.serpubincludecontents, 1);
    EXPECT_EQ(o.serpubfirstn, 10);
    EXPECT_EQ(o.serpubincludedates, 1);
    EXPECT_EQ(o.serseprow, 1);
    EXPECT_EQ(o.serincludecorrected, 1);
    EXPECT_EQ(o.serincludedncs, 1);
    // INCLUDELAPS was not touched by the script, so its option must stay 0 while its neighbours
    // become 1.
    EXPECT_EQ(o.serincludelaps, 0);
    EXPECT_EQ(o.sernotes.str(), "No protests");
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(PublishOptionsWindow, CancelStoresNothing)
{
    Script s;
    s.window("WinPublishOptions").tick("INCLUDESERIES").type("NOTES", "changed").press("BUTTON1");
    EXPECT_EQ(WinPublishOptions(), 2);
    EXPECT_EQ(se::SER.serpubincludeseries, 0);
    // The series has notes of its own, so the check is that the typed text did not get in, not
    // that the field is empty.
    EXPECT_NE(se::SER.sernotes.str(), "changed");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(PublishOptionsWindow, TheChosenTitleGoesFirstInTheHistory)
{
    // The history is one text with commas between the titles, the latest used first. Picking the
    // second of two puts it in front and leaves two titles, not three: a title already there is
    // moved, not added again.
    se::SER.sertitle = "Spring Series,Results are final as of @ on #";
    Script s;
    s.window("WinPublishOptions").expect("TITLE", "Spring Series").pick("TITLE", 2).press("BUTTON2");
    WinPublishOptions();
    EXPECT_EQ(se::SER.sertitle.str(), "Results are final as of @ on #,Spring Series");
}

TEST_F(PublishOptionsWindow, FinalAndProvisionalWriteTheirTitles)
{
    // Each button writes over the title entry. The final title is replaced before Next, so it
    // never reaches the history; the provisional one goes in ahead of the title that was there.
    Script s;
    s.window("WinPublishOptions")
        .press("BUTTON8")
        .expect("TITLE", "Results are final as of @ on #")
        .press("BUTTON7")
        .expect("TITLE", "Results are provisional as of @ on #")
        .press("BUTTON2");
    WinPublishOptions();
    EXPECT_EQ(se::SER.sertitle.str(), "Results are provisional as of @ on #,Provisional Results");
}

TEST_F(PublishOptionsWindow, ABadRaceListKeepsTheWindowOpen)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderaces = 3;
    Script s;
    // Next is refused with two messages, first for the entry "x" and then for the list as a whole.
    // The window stays open, so the script goes on with the same window, and the 1 checked below
    // comes from the second press.
    s.window("WinPublishOptions").type("RACENO", "1,x").press("BUTTON2");
    km::test::AnswerMyMessage(s, "non numeric");
    km::test::AnswerMyMessage(s, "The format of the races to publish is not correct");
    s.window("WinPublishOptions").type("RACENO", "1,2").press("BUTTON2");
    EXPECT_EQ(WinPublishOptions(), 1);
    EXPECT_EQ(se::SER.serpubincludedrace.str(), "1,2");
}

TEST_F(PublishOptionsWindow, ARaceNumberBeyondTheLastRaceIsCorrected)
{
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderaces = 3;
    Script s;
    // The series' last race is 3, so a typed 9 turns into 3. INCLUDERACES is used after the
    // typing, and the entry is read once that step has been taken; the pick repeats the choice
    // already set and changes nothing else.
    s.window("WinPublishOptions").type("RACENO", "9").pick("INCLUDERACES", 3).expect("RACENO", "3").press("BUTTON1");
    WinPublishOptions();
}

TEST_F(PublishOptionsWindow, AllGroupsComeUpChosenWhenNoneWasPublished)
{
    // No group values are set before the window opens, and that is taken as all of them: both rows
    // come up ticked, and Next stores them joined with "|" in the order of the rows.
    UseFleets(true);
    Script s;
    s.window("WinPublishOptions")
        .run([](Window& w) {
            EXPECT_TRUE(w.enabled("VALUE"));
            // The assertion leaves the callback when the rows are missing, so the cells below are
            // not read; the script itself still goes on to Next.
            ASSERT_EQ(w.rowCount("VALUE"), 2);
            EXPECT_EQ(w.cell("VALUE", 1, 1), "Gold");
            EXPECT_TRUE(w.rowTicked("VALUE", 1));
            EXPECT_TRUE(w.rowTicked("VALUE", 2));
        })
        .press("BUTTON2");
    WinPublishOptions();
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "Gold|Silver");
}

TEST_F(PublishOptionsWindow, GroupsScoredApartNeedOneChosen)
{
    UseFleets(true);
    // The stored value is in small letters and still ticks the Silver row, so groups are matched
    // without regard to case.
    se::SER.serpubgroupvalues = "silver";
    Script s;
    s.window("WinPublishOptions")
        .run([](Window& w) {
            EXPECT_FALSE(w.rowTicked("VALUE", 1));
            EXPECT_TRUE(w.rowTicked("VALUE", 2));
        })
        .press("NONE")
        .press("BUTTON2");
    // With scoring by fleet an empty choice is refused, and the message names the group field. The
    // window stays open; ticking row 1, Gold, is then enough.
    km::test::AnswerMyMessage(s, "Please select some Fleet values to publish.");
    s.window("WinPublishOptions").tickRow("VALUE", 1).press("BUTTON2");
    EXPECT_EQ(WinPublishOptions(), 1);
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "Gold");
}

TEST_F(PublishOptionsWindow, GroupsSplitForPublishingOnlyMayAllBeLeftOut)
{
    UseFleets(false);
    Script s;
    // No message is queued: with FIELD2 in place of FIELD an empty choice is accepted, and an
    // empty list is stored.
    s.window("WinPublishOptions").press("NONE").press("BUTTON2");
    EXPECT_EQ(WinPublishOptions(), 1);
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "");
}

TEST_F(PublishOptionsWindow, MovedGroupsKeepTheirOrderNextTime)
{
    UseFleets(true);
    {
        // The first script has its own block, so it is gone before the second one is made for the
        // next opening of the window.
        Script s;
        s.window("WinPublishOptions")
            .pick("VALUE", 2)
            .press("BUTTON5")
            .run([](Window& w) { EXPECT_EQ(w.cell("VALUE", 1, 1), "Silver"); })
            .press("BUTTON5") // at the top already
            .press("BUTTON2");
        WinPublishOptions();
    }
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "Silver|Gold");
    // The place of a group is remembered in the settings under "Group" and its value, here row 1
    // for Silver.
    EXPECT_EQ(sv::GetSetting("Remember", "GroupSilver", ""), "1");
    // On the second opening Silver is still on top. Moving it down one row gives Gold first again,
    // so both buttons are tried in the two runs.
    Script s;
    s.window("WinPublishOptions")
        .run([](Window& w) { EXPECT_EQ(w.cell("VALUE", 1, 1), "Silver"); })
        .pick("VALUE", 1)
        .press("BUTTON6")
        .press("BUTTON2");
    WinPublishOptions();
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "Gold|Silver");
}

TEST_F(PublishOptionsWindow, WithoutWindowsTheOptionsAreTakenAsTheyStand)
{
    UseFleets(true);
    se::SER.serpubincludeseries = 1;
    // The message mode outlasts the call, so it is switched for this one call and set back before
    // the results are checked.
    sv::SetMessageMode(sv::MessageMode::Headless);
    const int response = WinPublishOptions(); // no script: a window would fail the test
    sv::SetMessageMode(sv::MessageMode::Scripted);
    // The answer is that of Next. The group list is filled in as the open window would do it, with
    // both fleets chosen.
    EXPECT_EQ(response, 1);
    EXPECT_EQ(se::SER.serpubincludeseries, 1);
    EXPECT_EQ(se::SER.serpubgroupvalues.str(), "Gold|Silver");
    EXPECT_EQ(se::SER.sertitle.str(), "Provisional Results");
}

} // namespace
} // namespace km::publishing::test
