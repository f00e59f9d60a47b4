// The "Event Finder" tab on real widgets (offscreen) with scripted input, against canned replies of
// a local web server standing in for the federation's data feed: the days with no, one and two
// events, the divisions and the extra values a choice sets, the buttons that open web pages, and
// the series' own event shown once the series has come from the main program.
#include "fedlink/event_finder_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "platform/ui/script.h"
#include "platform/xml/xml_reader.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"
#include "tests/support/window_layout.h"

namespace fedlink {
namespace {

using km::test::Msg;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Month and day carry no leading zeros here, although the calendar is given "2013-03-05". The
// whole text, question mark included, is also the name of the page's file in the site folder.
constexpr const char* kDay = "query?type=Event&Date=2013-3-5"; // what picking 5 March 2013 asks

// Adds the XML declaration and the root element, so the events passed in must be complete elements
// without a root of their own.
std::string Reply(const std::string& events)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SailingXRR>\n" + events + "</SailingXRR>\n";
}

// The texts go in without escaping, so a key or value must hold no double quote, "&" or "<";
// otherwise the reply would no longer be the XML the test means to serve.
std::string Other(const std::string& key, const std::string& value)
{
    return "<Other Key=\"" + key + "\" Value=\"" + value + "\"/>\n";
}

// The address as it must come out. kSpring serves it with two blanks before and one after, to show
// that they are trimmed.
constexpr const char* kResultsA = "https://results.example/division/470-open";

// An event of two divisions: the first with a results page, the second without.
const std::string kSpring = "<Event EventID=\"9\" Title=\"Spring Cup\" IFEventID=\"SPR13\" Type=\"Regatta\">\n" +
                            Other("StartDate", "2013-03-04") + Other("EndDate", "2013-03-09") +
                            Other("ISAFRegattaURL", "https://www.sailing.example/events/spr13") +
                            "<Division Type=\"FleetRace\" IFClassID=\"470\" Gender=\"Open\" DivisionID=\"D1\">\n" +
                            Other("ISAFResultURL", std::string("  ") + kResultsA + " ") + "</Division>\n" +
                            "<Division Type=\"FleetRace\" IFClassID=\"LAR\" Gender=\"Women\" DivisionID=\"D2\">\n" +
                            "</Division>\n</Event>\n";
// An event with as little as possible: a start date, but no end date, no web page and no division.
const std::string kAutumn = "<Event Title=\"Autumn Trophy\" IFEventID=\"AUT13\" Type=\"Match\">\n" +
                            Other("StartDate", "2013-03-05") + "</Event>\n";

// The tests run the whole main form on state_ with a script that is prepared beforehand. Web pages
// are not opened: the hook set in the constructor records their addresses in shownPages_, in the
// order they were asked for. state_ lives for the whole test, so a test that runs the form several
// times carries it from one run to the next.
class EventFinderPageTest : public ::testing::Test {
protected:
    EventFinderPageTest()
    {
        RegisterFedlinkWindows();
        state_.tempFolder = temp_.path();
        state_.documentsFolder = temp_.path();
        SetEventFinderWebWindow([this](const std::string& address) { shownPages_.push_back(address); });
    }
    // The hook points into this fixture. The destructor's body runs before the members are
    // destroyed, so the hook is gone before shownPages_ is.
    ~EventFinderPageTest() override { SetEventFinderWebWindow(nullptr); }

    // The local feed; false when it did not start (the server said why).
    bool startFeed()
    {
        // The server is made on demand, as some tests need none. It has to be started before
        // RunMainForm, because the page reads the feed's address from state_.
        feed_ = std::make_unique<km::test::WebTestServer>(site_.path());
        state_.feedAddress = feed_->url("");
        return feed_->running();
    }

    // site_ is declared before feed_ so that the server is destroyed before the folder it serves.
    km::test::TempDir temp_;
    km::test::TempDir site_;
    std::unique_ptr<km::test::WebTestServer> feed_;
    FedlinkState state_;
    std::vector<std::string> shownPages_;
};

// A macro rather than a function, because GTEST_SKIP and ASSERT_TRUE return only from the function
// they stand in; inside a helper they would let the test body run on without a feed.
#define START_FEED()                                                                                                   \
    if (!km::test::WebTestServer::available()) {                                                                       \
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";                                                 \
    }                                                                                                                  \
    ASSERT_TRUE(startFeed())

TEST_F(EventFinderPageTest, TheTabShowsItsTextsAndTips)
{
    // Each row gives window, control, kind, text and, where there is one, the tip. The calendar
    // and the list have nullptr in place of a text, since they have no fixed caption to compare.
    const km::test::Shown shown[] = {
        {"FormMain", "EFHEADING", ControlKind::Prompt, "ISAF Event Finder"},
        {"FormMain", "EVENTNAMEPROMPT", ControlKind::Prompt, "Event Name"},
        {"FormMain", "EVENTDAY", ControlKind::Calendar, nullptr,
         "Click on a Date to view Events occuring on selected date"},
        {"FormMain", "STARTDATEPROMPT", ControlKind::Prompt, "Start Date"},
        {"FormMain", "ENDDATEPROMPT", ControlKind::Prompt, "End Date"},
        {"FormMain", "IFEVENTIDPROMPT", ControlKind::Prompt, "IFEventID"},
        {"FormMain", "EVENTTYPEPROMPT", ControlKind::Prompt, "Event Type"},
        {"FormMain", "VIEWWEBPAGE", ControlKind::Button, "View Web Page", "View ISAF page for event"},
        {"FormMain", "DIVISIONS", ControlKind::List, nullptr, "Click  on Division to select."},
        {"FormMain", "NEXTEVENT", ControlKind::Button, "Next", "Step to next Event for selected day"},
        {"FormMain", "VIEWRESULTS", ControlKind::Button, "View Results", "View Results for selected Division"},
        {"FormMain", "CONTACTISAF", ControlKind::Button, "Click here to contact ISAF",
         "Use this to report any errors to ISAF or for enquires"},
    };
    km::test::ExpectLayout(shown);
}

TEST_F(EventFinderPageTest, BeforeTheFirstSearchThePageAsksForADay)
{
    // No feed is started and state_ holds no feed address: opening the page and pressing "Next"
    // must work without a search.
    Script s;
    s.window("FormMain")
        .run([](Window& w) {
            EXPECT_EQ(w.text("EVENTTITLE"), "Click on a Date to start search ...");
            EXPECT_TRUE(w.readOnly("EVENTTITLE"));
            EXPECT_TRUE(w.readOnly("IFEVENTID"));
            EXPECT_FALSE(w.enabled("VIEWWEBPAGE"));
            EXPECT_FALSE(w.enabled("VIEWRESULTS"));
            EXPECT_EQ(w.rowCount("DIVISIONS"), 0);
        })
        .press("NEXTEVENT") // nothing to step through: nothing happens
        .expect("STATUS", "")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

// What the page shows after picking the day and after each "Next" while it can be pressed.
struct Step {
    // Compared with its trailing blanks, which some of the page's status texts have.
    std::string status;
    std::string title;
    bool next = false; // "Next" can be pressed
};

struct CannedDay {
    const char* name;
    std::string reply; // empty: the feed has no answer for the day
    // The first step is the page after the pick and each later one the page after one more "Next",
    // so n steps mean n - 1 presses.
    std::vector<Step> steps;
};

TEST_F(EventFinderPageTest, DaysWithNoneOneAndTwoEventsAreShownOneEventAtATime)
{
    START_FEED();
    // With two events "Next" is pressed twice: "Event 1", "Event 2", then the closing text with an
    // empty title and "Next" switched off. A failed fetch differs from a day without events: the
    // title still asks for a date and "Next" stays on.
    const CannedDay days[] = {
        {"no answer", "", {{"Failed fetch from ISAF ", "Click on a Date to start search ...", true}}},
        {"no events", "<?xml version=\"1.0\"?>\n<SailingXRR/>\n", {{"No Events Found for this Day  ", "", false}}},
        {"one event", Reply(kAutumn), {{"Event 1", "Autumn Trophy", true}, {"All Events for this day ", "", false}}},
        {"two events",
         Reply(kSpring + kAutumn),
         {{"Event 1", "Spring Cup", true},
          {"Event 2", "Autumn Trophy", true},
          {"All Events for this day ", "", false}}},
    };
    for (const CannedDay& day : days) {
        SCOPED_TRACE(day.name);
        // Takes away the page of the turn before, so that a case without a reply really finds
        // none, whatever the order of the cases. When there is no such file, remove only returns
        // an error value, which does not matter here.
        std::remove((site_.path() + "/" + kDay).c_str());
        if (!day.reply.empty()) {
            feed_->page(kDay, day.reply);
        }
        Script s;
        s.window("FormMain").pick("EVENTDAY", "2013-03-05");
        for (std::size_t i = 0; i < day.steps.size(); ++i) {
            const Step& step = day.steps[i];
            // The script is only written down in this loop and runs in RunMainForm, when the
            // loop's variables are gone; the lambda therefore takes its own copy of the step.
            s.window("FormMain").expect("STATUS", step.status).run([step](Window& w) {
                EXPECT_EQ(w.text("EVENTTITLE"), step.title);
                EXPECT_EQ(w.enabled("NEXTEVENT"), step.next);
            });
            // "Next" is pressed only between two expected pages; after the last one it may be
            // switched off.
            if (i + 1 < day.steps.size()) {
                s.window("FormMain").press("NEXTEVENT");
            }
        }
        s.window("FormMain").close();
        RunMainForm(state_);
        EXPECT_TRUE(s.finished());
    }
}

TEST_F(EventFinderPageTest, AnEventShowsItsDetailsDaysAndDivisionsAndChoosesTheFirstDivision)
{
    START_FEED();
    feed_->page(kDay, Reply(kSpring));
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-03-05")
        .run([this](Window& w) {
            // The day picked was 5 March; the dates shown are the event's own, 4 to 9 March, and
            // the calendar moves to them as well.
            EXPECT_EQ(w.text("STARTDATE"), "2013-03-04");
            EXPECT_EQ(w.text("ENDDATE"), "2013-03-09");
            EXPECT_EQ(w.text("IFEVENTID"), "SPR13");
            EXPECT_EQ(w.text("EVENTTYPE"), "Regatta");
            // The calendar shows the days the event runs.
            EXPECT_EQ(w.text("EVENTDAY"), "2013-03-04");
            EXPECT_EQ(w.lastDay("EVENTDAY"), "2013-03-09");
            ASSERT_EQ(w.rowCount("DIVISIONS"), 2);
            // Rows and columns count from 1: this is the class of the second division. Column 5
            // holds the address of the results page.
            EXPECT_EQ(w.cell("DIVISIONS", 2, 2), "LAR");
            EXPECT_EQ(w.cell("DIVISIONS", 1, 5), kResultsA); // blanks trimmed
            EXPECT_EQ(w.selected("DIVISIONS"), 1);
            EXPECT_TRUE(w.enabled("VIEWRESULTS"));
            EXPECT_TRUE(w.enabled("VIEWWEBPAGE"));
            const ExtraValues& x = state_.extras;
            EXPECT_EQ(x[kEventId], "SPR13");
            // The extra value counts divisions from 0 while the list counts from 1, so selected
            // row 1 is stored as "0" and, after the pick further down, row 2 as "1".
            EXPECT_EQ(x[kDivisionRow], "0");
            EXPECT_EQ(x[kTitle], "Spring Cup");
            EXPECT_EQ(x[kClassId], "470");
            EXPECT_EQ(x[kGender], "Open");
            EXPECT_EQ(x[kDivisionId], "D1");
        })
        .press("VIEWRESULTS")
        .press("VIEWWEBPAGE")
        .pick("DIVISIONS", 2)
        .run([this](Window& w) {
            const ExtraValues& x = state_.extras;
            EXPECT_EQ(x[kDivisionRow], "1");
            EXPECT_EQ(x[kClassId], "LAR");
            EXPECT_EQ(x[kGender], "Women");
            EXPECT_EQ(x[kDivisionId], "D2");
            EXPECT_FALSE(w.enabled("VIEWRESULTS")); // this division has no results page
        })
        .press("CONTACTISAF")
        .pick("TABS", 3)
        .run([](Window& w) {
            // The results page takes the chosen division.
            EXPECT_EQ(w.text("TITLE"), "Spring Cup");
            EXPECT_EQ(w.text("EVENTID"), "SPR13");
            EXPECT_EQ(w.text("GENDER"), "Women");
            EXPECT_EQ(w.text("CLASSID"), "LAR");
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // The addresses stand in the order of the presses: results, event page, contact page. The
    // results page is that of the first division, because it was opened before the second was
    // picked.
    EXPECT_EQ(shownPages_, (std::vector<std::string>{kResultsA, "https://www.sailing.example/events/spr13",
                                                     "https://www.sailing.org/about/isaf/contact/events_ranking.php"}));
}

TEST_F(EventFinderPageTest, DivisionRowsAreMadeByTheirTypeInTheOrderTheyCome)
{
    START_FEED();
    // The class before the type has no row to go into; an attribute the page does not know
    // changes nothing; divisions written as one tag each keep their order.
    feed_->page(kDay, Reply("<Event Title=\"Sprint\" IFEventID=\"SPRINT1\">\n"
                            "<Division IFClassID=\"49ER\" Type=\"FleetRace\" Gender=\"Men\"></Division>\n"
                            "<Division Type=\"Medal\" Colour=\"red\" IFClassID=\"FINN\" DivisionID=\"M2\"/>\n"
                            "<Division Type=\"Match\" IFClassID=\"SKUD\"/>\n"
                            "</Event>\n"));
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-03-05")
        .run([](Window& w) {
            ASSERT_EQ(w.rowCount("DIVISIONS"), 3);
            // The first four columns: type, class, gender and division id. In the first row the
            // class stays empty, because its attribute came before the type that makes the row.
            const std::vector<std::vector<std::string>> rows = {
                {"FleetRace", "", "Men", ""}, {"Medal", "FINN", "", "M2"}, {"Match", "SKUD", "", ""}};
            for (int row = 1; row <= 3; ++row) {
                for (int column = 1; column <= 4; ++column) {
                    // The window counts rows and columns from 1 and the vectors from 0, hence the
                    // two subtractions.
                    EXPECT_EQ(w.cell("DIVISIONS", row, column), rows[row - 1][column - 1]) << row << "," << column;
                }
            }
            // No event page named: the button still opens, on the address stored last (none yet).
            EXPECT_TRUE(w.enabled("VIEWWEBPAGE"));
            EXPECT_FALSE(w.enabled("VIEWRESULTS"));
        })
        .press("VIEWWEBPAGE");
    // The message opens out of the press above, so it must be scripted before the main window is
    // spoken to again.
    s.message("There is no web page to show");
    s.window("FormMain").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(EventFinderPageTest, AnEventThatNamesNoWebPageOpensThePageStoredLast)
{
    START_FEED();
    // Both events come in one reply. The spring event stores its page address on being shown;
    // "Late" has none to put in its place, so the button still leads to the spring event's page.
    feed_->page(kDay,
                Reply(kSpring + "<Event Title=\"Late\" IFEventID=\"LATE1\">\n<Division Type=\"Match\"/>\n</Event>\n"));
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-03-05")
        .press("NEXTEVENT")
        .expect("EVENTTITLE", "Late")
        .press("VIEWWEBPAGE")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shownPages_, std::vector<std::string>{"https://www.sailing.example/events/spr13"});
}

TEST_F(EventFinderPageTest, AddressesThatAreNoWebPagesAreRefused)
{
    START_FEED();
    // One event carries both addresses, so a single search is enough to try the event's button and
    // the division's.
    feed_->page(kDay, Reply("<Event Title=\"Odd\" IFEventID=\"ODD1\">\n" +
                            Other("ISAFRegattaURL", "file:///etc/passwd") + "<Division Type=\"FleetRace\">\n" +
                            Other("ISAFResultURL", "javascript:alert(1)//long") + "</Division>\n</Event>\n"));
    Script s;
    s.window("FormMain").pick("EVENTDAY", "2013-03-05").press("VIEWWEBPAGE");
    // The message consists of the refused address itself, and shownPages_ must stay empty: neither
    // address may reach the web window.
    s.message("file:///etc/passwd");
    s.window("FormMain").press("VIEWRESULTS");
    s.message("javascript:alert(1)//long");
    s.window("FormMain").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(shownPages_.empty());
}

// A reply that is no XML the page can read never passes for a day without events: the user is told.
TEST_F(EventFinderPageTest, AReplyThatCannotBeReadIsToldNotShownAsAnEmptyPage)
{
    START_FEED();
    std::string crowded;
    // With "<=" the loop makes one attribute more than kMostAttributes, and the Title added below
    // makes it two more. The names are numbered because XML forbids the same attribute twice in an
    // element, which would be a different error.
    for (std::size_t i = 0; i <= platform::xml::kMostAttributes; ++i) {
        crowded += " A" + std::to_string(i) + "=\"x\"";
    }
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"not XML", "<html><body>Service unavailable"},
        {"cut short", Reply(kSpring).substr(0, 60)},
        {"empty", ""},
        {"a document type declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE SailingXRR [<!ENTITY e \"x\">]>\n" +
                                            Reply("<Event Title=\"&e;\" IFEventID=\"E1\"/>")},
        {"an element of too many attributes", Reply("<Event Title=\"Crowded\"" + crowded + "/>")},
    };
    for (const auto& c : cases) {
        // The empty case serves a page of no bytes. That is an answer that cannot be read, unlike
        // the missing page of the days test, which gives a failed fetch.
        feed_->page(kDay, c.reply);
        Script s;
        s.window("FormMain").pick("EVENTDAY", "2013-03-05");
        // The user is told twice in the same words, first in a message that has to be answered,
        // then in the status line.
        s.message("The reply from ISAF could not be read");
        s.window("FormMain")
            .expect("STATUS", "The reply from ISAF could not be read")
            .run([&c](Window& w) {
                // The title is cleared and "Next" is off, whereas after a failed fetch the title
                // keeps its prompt and "Next" stays on.
                EXPECT_EQ(w.text("EVENTTITLE"), "") << c.what;
                EXPECT_FALSE(w.enabled("NEXTEVENT")) << c.what;
            })
            .close();
        RunMainForm(state_);
        EXPECT_TRUE(s.finished()) << c.what;
    }
}

TEST_F(EventFinderPageTest, TheContactPageIsTakenFromTheSettingsFile)
{
    km::test::TempDir program;
    // Without settings the built-in address is used. WebSiteAddress alone replaces only the site
    // and keeps the path of the contact page; a ContactAddress is taken whole and wins over the
    // site.
    const struct {
        const char* ini;
        const char* shown;
    } cases[] = {
        {"", "https://www.sailing.org/about/isaf/contact/events_ranking.php"},
        {"[Fedlink]\nWebSiteAddress=https://site.example\n",
         "https://site.example/about/isaf/contact/events_ranking.php"},
        {"[Fedlink]\nWebSiteAddress=https://site.example/\nContactAddress=https://help.example/contact\n",
         "https://help.example/contact"},
    };
    for (const auto& c : cases) {
        // The first case writes no file at all, so the settings are loaded from a folder without
        // one. The later cases replace the whole file, so no line of the case before is left in
        // it.
        if (*c.ini != '\0') {
            std::ofstream(program.file("fedlink.ini"), std::ios::binary | std::ios::trunc) << c.ini;
        }
        LoadFedlinkSettings(state_, program.path());
        // The recorder belongs to the fixture and would otherwise still hold the address of the
        // case before.
        shownPages_.clear();
        Script s;
        s.window("FormMain").press("CONTACTISAF").close();
        RunMainForm(state_);
        EXPECT_TRUE(s.finished()) << c.ini;
        EXPECT_EQ(shownPages_, std::vector<std::string>{c.shown}) << c.ini;
    }
}

TEST_F(EventFinderPageTest, ChangingTabsEndsTheStepsThroughTheDay)
{
    START_FEED();
    feed_->page(kDay, Reply(kSpring + kAutumn));
    // After the change of tabs "Next" leaves "Spring Cup" standing; had the steps been kept, it
    // would show "Autumn Trophy". The second pick fetches the day again and starts at its first
    // event, so one "Next" then reaches the second.
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-03-05")
        .expect("STATUS", "Event 1")
        .pick("TABS", 3)
        .pick("TABS", 1)
        .press("NEXTEVENT")
        .expect("EVENTTITLE", "Spring Cup")
        .pick("EVENTDAY", "2013-03-05") // a new search starts over
        .press("NEXTEVENT")
        .expect("EVENTTITLE", "Autumn Trophy")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

// These two functions only build texts, so the test needs neither the fixture nor a feed.
TEST(EventQueries, DaysAreAskedWithPlainNumbersAndIdsEncoded)
{
    EXPECT_EQ(EventsOfDayQuery(2013, 5, 21), "query?type=Event&Date=2013-5-21");
    EXPECT_EQ(EventsOfDayQuery(2013, 12, 1), "query?type=Event&Date=2013-12-1");
    // The blank becomes %20, "&" becomes %26 and "=" becomes %3D, so that an id holding them stays
    // one value and does not add a parameter to the query.
    EXPECT_EQ(EventByIdQuery("RO 2013&x=1"), "query?type=Event&IFEventID=RO%202013%26x%3D1");
}

// One record of four quoted fields, ended by a CR alone: the key, the value, the number of the
// extra value as first handle and an empty second handle. Quotes in the value are not doubled, so
// it must hold none.
std::string Xtra(const std::string& value, int number)
{
    return "\"xtra\",\"" + value + "\",\"" + std::to_string(number) + "\",\"\"\r";
}

// The series' event is fetched by the id the series holds, once the series has come.
struct SeriesEvent {
    const char* name;
    std::string eventId;
    // Counted from 0, as the extra value is, while the selected row below counts from 1; empty
    // when nothing was remembered.
    std::string rememberedRow;
    std::string status;   // after opening
    // 0 when no division is selected, which is the case when no event is shown.
    int selected;         // the division row selected, from 1
    std::string classId;  // extra value 5 afterwards
    std::string rowAfter; // extra value 2 afterwards
};

TEST_F(EventFinderPageTest, TheSeriesEventIsShownWithItsRememberedDivision)
{
    START_FEED();
    // The blank and the "&" make the id differ from its encoded form, so the page below is found
    // only if the id was encoded on its way.
    const std::string id = "SPR 2013&Co"; // values reach the feed encoded
    feed_->page("query?type=Event&IFEventID=SPR%202013%26Co", Reply(kSpring));
    // A remembered "1" selects list row 2. "7" lies beyond the two divisions and an empty text
    // names none, so both fall back to row 1 and "0" is stored. The id of 7 characters leaves the
    // status empty, while the unknown one is asked for and fails; in both cases class "old" and
    // row "1" stay as they came.
    const SeriesEvent cases[] = {
        {"remembered second row", id, "1", "Event 1", 2, "LAR", "1"},
        {"remembered first row", id, "0", "Event 1", 1, "470", "0"},
        {"row beyond the list", id, "7", "Event 1", 1, "470", "0"},
        {"no row remembered", id, "", "Event 1", 1, "470", "0"},
        {"id of 7 characters", "SPR2013", "1", "", 0, "old", "1"},
        {"unknown event", "NOSUCHEVENT", "1", "Failed fetch from ISAF ", 0, "old", "1"},
    };
    for (const SeriesEvent& c : cases) {
        SCOPED_TRACE(c.name);
        // The socket's path has to be short, since the system limits its length.
        km::test::ShortTempDir dir;
        // Plays the main program and must be there before the link is opened. Races and
        // competitors are answered with nothing, as only the extra values matter here: number 1 is
        // the event's id, 2 the remembered row and 5 the class.
        km::test::FakeMainProgram main(
            dir.file("main.sock"), {{Msg::ExtraRecords, Xtra(c.eventId, 1) + Xtra(c.rememberedRow, 2) + Xtra("old", 5)},
                                    {Msg::Races, ""},
                                    {Msg::Competitors, ""}});
        // Each case gets a fresh state, so no link or extra value of the case before remains; only
        // the folder and the feed address are taken over from the fixture.
        FedlinkState state;
        state.tempFolder = temp_.path();
        state.feedAddress = state_.feedAddress;
        ASSERT_TRUE(state.link.open(dir.file("main.sock"), "token"));
        Script s;
        // No day is picked: the event has to appear from the series alone once the form is open.
        s.window("FormMain").expect("STATUS", c.status).run([&c](Window& w) {
            EXPECT_EQ(w.selected("DIVISIONS"), c.selected);
        });
        if (c.selected != 0) {
            // The reply was let go: "Next" has nothing more to show.
            s.window("FormMain").press("NEXTEVENT").expect("EVENTTITLE", "Spring Cup");
        }
        s.window("FormMain").close();
        RunMainForm(state);
        EXPECT_TRUE(s.finished());
        // Checked on the state after the form has closed, so these are the values left behind by
        // the whole run, the press of "Next" included.
        EXPECT_EQ(state.extras[kClassId], c.classId);
        EXPECT_EQ(state.extras[kDivisionRow], c.rowAfter);
    }
}

} // namespace
} // namespace fedlink
