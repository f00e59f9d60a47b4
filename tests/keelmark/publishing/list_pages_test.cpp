// The printed lists by scripted input on their options windows: what each window shows, what Next
// stores and Cancel leaves, and the pages the competitor lists, the form sheets and the flight
// assignments write (the series' texts escaped on the way). And the notes of every window that keeps
// them over several lines, as they are held and printed before a save and after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/editing/series_properties.h"
#include "keelmark/publishing/destination_window.h"
#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_pages.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/publishing/results_page_support.h"
#include "tests/support/window_layout.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Each test fills the global series record se::SER, scripts the options window, runs a writer,
// then checks two things: the page text and what the window left in se::SER. The script has to be
// set up before the writer runs, because the writer opens the window itself.
class ListPages : public ResultsPageTest {
protected:
    // The page of a list written with its window answered by the script already set up.
    std::string Write(int (*writer)(PublishRun&, std::string_view), const char* form, int response = 1)
    {
        // A fresh run is needed because some tests write twice. After a published sheet, a
        // cancelled second call must give an empty page, not the lines of the first.
        run_ = PublishRun{};
        // In these tests 1 is the answer after Next and 2 the answer after Cancel. A wrong answer
        // is reported but does not stop the helper, so the page is still returned for the caller's
        // checks.
        EXPECT_EQ(writer(run_, form), response);
        return Page();
    }
    // Presses Next without touching a box, so the page comes purely from the options the test
    // stored in se::SER beforehand. The window name also picks the form: the default window gives
    // "entry", any other name gives "poponoff".
    std::string Entries(const char* window = "WinPublishEntryOptions")
    {
        Script s;
        s.window(window).press("BUTTON2");
        // Making one side a std::string compares the letters of the name. Two plain char pointers
        // would be compared by address.
        return Write(CompetitorListWiz, window == std::string("WinPublishEntryOptions") ? "entry" : "poponoff");
    }
    std::string Sheet(const char* window, const char* form)
    {
        Script s;
        s.window(window).press("BUTTON2");
        return Write(FormSheetWiz, form);
    }
    // The sail numbers of the rows of the page's list, in page order.
    static std::vector<std::string> ListedSailNumbers(const std::string& page)
    {
        // Looks only for the four sail numbers of the test series, so a row with another number
        // would not show up here. A competitor list puts line breaks inside its cells, and the
        // pattern relies on them. The flight tables write "<td>GBR 101</td>" on one line and would
        // not match.
        std::vector<std::string> sailNumbers;
        for (const char* sailNo : {"GBR 101", "GBR 202", "IRL 7", "GBR 33"}) {
            if (page.find("<td>\n" + std::string(sailNo) + "\n</td>") != std::string::npos) {
                sailNumbers.push_back(sailNo);
            }
        }
        // The numbers were gathered in the order of the fixed list above, so they are put in page
        // order by the position at which each one's cell is found.
        std::sort(sailNumbers.begin(), sailNumbers.end(), [&page](const std::string& a, const std::string& b) {
            return page.find("<td>\n" + a + "\n") < page.find("<td>\n" + b + "\n");
        });
        return sailNumbers;
    }
    // The sail numbers of the series window's order.
    static std::vector<std::string> SortedSailNumbers()
    {
        // Sorts first and then reads SORTQ from record 1 up. SORTQ gives only the handle, so each
        // competitor is fetched into COMQ.rec to read the sail number. Afterwards COMQ.rec holds
        // the last competitor of the order.
        se::SortCompetitors();
        std::vector<std::string> sailNumbers;
        for (long i = 1; i <= se::SORTQ.records(); ++i) {
            se::GetCompetitor(se::SORTQ.at(i).HANDLE);
            sailNumbers.push_back(se::COMQ.rec.SAILNO.str());
        }
        return sailNumbers;
    }
};

// ---- The windows' layouts -------------------------------------------------------------------------

TEST_F(ListPages, EachOptionsWindowShowsItsCaptionControlsAndTips)
{
    constexpr const char* kTitleTip = "Use @ for current time and # for current date.";
    constexpr const char* kColumnsTip = "Comma separated list of column headings.";
    constexpr const char* kRowsTip = "The number of rows to publish.";
    using km::test::Shown;
    // A row without a control name stands for the window itself and carries its caption. In the
    // captions an ampersand marks the access key, so moving one changes the key and fails the row.
    const Shown shown[] = {
        {"WinPublishEntryOptions", nullptr, ControlKind::Unknown, "Publish web page :: competitor list options"},
        {"WinPublishEntryOptions", "TITLEPROMPT", ControlKind::Prompt, "&Title"},
        {"WinPublishEntryOptions", "TITLE", ControlKind::Combo, nullptr, kTitleTip},
        {"WinPublishEntryOptions", "COLUMNSPROMPT", ControlKind::Prompt, "E&xtra cols"},
        {"WinPublishEntryOptions", "COLUMNS", ControlKind::Entry, nullptr},
        {"WinPublishEntryOptions", "NOTESTAB", ControlKind::Tab, "Not&es"},
        {"WinPublishEntryOptions", "NOTES", ControlKind::Text, nullptr},
        {"WinPublishEntryOptions", "COMEXPR", ControlKind::String, nullptr},
        {"WinPublishEntryOptions", "BUTTON3", ControlKind::Button, "Select c&ompetitors"},
        {"WinPublishEntryOptions", "BUTTON2", ControlKind::Button, "&Next"},
        {"WinPublishEntryOptions", "BUTTON1", ControlKind::Button, "&Cancel"},
        {"WinPublishPopOnOffOptions", nullptr, ControlKind::Unknown,
         "Publish web page :: populated sign on-off list options"},
        {"WinPublishPopOnOffOptions", "COLUMNSPROMPT", ControlKind::Prompt, "Extra c&ols"},
        {"WinPublishPopOnOffOptions", "NOTESTAB", ControlKind::Tab, "&Notes"},
        {"WinPublishPopOnOffOptions", "BUTTON3", ControlKind::Button, "Select co&mpetitors"},
        {"WinPublishOnOffOptions", nullptr, ControlKind::Unknown, "Publish web page :: sign on-off sheet options"},
        {"WinPublishOnOffOptions", "COLUMNSPROMPT", ControlKind::Prompt, "C&olumns"},
        {"WinPublishOnOffOptions", "COLUMNS", ControlKind::Entry, nullptr, kColumnsTip},
        {"WinPublishOnOffOptions", "ROWSPROMPT", ControlKind::Prompt, "&Rows"},
        {"WinPublishOnOffOptions", "ROWS", ControlKind::Spin, nullptr, kRowsTip},
        {"WinPublishDecRetOptions", nullptr, ControlKind::Unknown,
         "Publish web page :: declaration of retirement sheet options"},
        {"WinPublishDecRetOptions", "ROWS", ControlKind::Spin, nullptr, kRowsTip},
        {"WinPublishDecAltOptions", nullptr, ControlKind::Unknown,
         "Publish web page :: declaration of alternative penalty sheet options"},
        {"WinPublishDecAltOptions", "COLUMNS", ControlKind::Entry, nullptr, kColumnsTip},
        {"WinPublishNoticeOptions", nullptr, ControlKind::Unknown, "Publish web page :: note paper options"},
        {"WinPublishNoticeOptions", "NOTESTAB", ControlKind::Tab, "Co&ntent"},
        {"WinPublishNoticeOptions", "RTFNOTES", ControlKind::Text, nullptr},
        {"WinPublishFlightOptions", nullptr, ControlKind::Unknown, "Publish web page :: flight options"},
        {"WinPublishFlightOptions", "TITLE", ControlKind::Combo, nullptr, kTitleTip},
        {"WinPublishFlightOptions", "BUTTON8", ControlKind::Button, "Standard title"},
        {"WinPublishFlightOptions", "RACENOPROMPT", ControlKind::Prompt, "Race"},
        {"WinPublishFlightOptions", "RACENO", ControlKind::Spin, nullptr},
        {"WinPublishFlightOptions", "VALUEPROMPT", ControlKind::Prompt, "Tables will be published for these starts"},
        {"WinPublishFlightOptions", "VALUE", ControlKind::List, nullptr},
        {"WinPublishFlightOptions", "NOTESPROMPT", ControlKind::Prompt,
         "These notes will appear after each flight assignment table."},
        {"WinPublishFlightOptions", "NOTES", ControlKind::Text, nullptr},
        {"WinPublishFlightOptions", "ORDERTEXT", ControlKind::Prompt,
         "The tables are printed in start order (as above) so if you are printing to different coloured paper, you "
         "can load the feeder or tray up ready for each page."},
    };
    km::test::ExpectLayout(shown);
    // These two windows have no box for a number of rows: the competitor list gets one row for
    // each listed competitor, and note paper has no table at all.
    for (const char* sheet : {"WinPublishEntryOptions", "WinPublishNoticeOptions"}) {
        Window w(sheet);
        EXPECT_FALSE(w.has("ROWS")) << sheet;
        // No script drives this window, so the test closes it itself before the next one is
        // opened.
        w.endNow();
    }
}

// ---- The competitor list window ---------------------------------------------------------------------

TEST_F(ListPages, TheEntryWindowShowsTheStoredChoices)
{
    // The two commas in a row leave a blank entry in the middle of the title history. The first
    // entry, "Entries", is what the title box starts with.
    se::SER.serentrytitle = "Entries,,Competitor List";
    se::SER.serentrycolumns = "Paid,Sign";
    se::SER.serentrynotes = "Bring a pen";
    Script s;
    s.window("WinPublishEntryOptions")
        .run([](Window& w) {
            EXPECT_EQ(w.text("VENUE"), "Brixham Harbour");
            EXPECT_EQ(w.text("EVENT"), "Wednesday Evening Series");
            EXPECT_EQ(w.text("SCORED"), "");
            EXPECT_EQ(w.text("TITLE"), "Entries");
            EXPECT_EQ(w.text("COLUMNS"), "Paid,Sign");
            EXPECT_EQ(w.text("NOTES"), "Bring a pen");
            // No selection has been made in this test, and the window says so in words instead of
            // showing an empty expression.
            EXPECT_EQ(w.text("COMEXPR"), "All competitors");
        })
        .pick("TITLE", 2)
        .expect("TITLE", "Competitor List") // the blank history entry is not offered
        .press("BUTTON1");
    Write(CompetitorListWiz, "entry", 2);
}

// The typed title matches the second history entry apart from its case. It moves to the front and
// the old copy goes, so three entries stay three: "Entries,Competitor List,Old" becomes the title,
// then "Entries", then "Old".
TEST_F(ListPages, NextStoresTheChoicesWithTheTitleFirstInItsHistory)
{
    se::SER.serentrytitle = "Entries,Competitor List,Old";
    Script s;
    s.window("WinPublishEntryOptions")
        .type("TITLE", "COMPETITOR LIST") // already in the history, in other letters
        .type("COLUMNS", " Race, Sign On")
        .type("NOTES", "Line 1\nLine <2>")
        .press("BUTTON2");
    const std::string page = Write(CompetitorListWiz, "entry");
    EXPECT_TRUE(se::SER.serentrytitle == "COMPETITOR LIST,Entries,Old" ||
                se::SER.serentrytitle == "Competitor List,Entries,Old") // the box may complete the typing
        << se::SER.serentrytitle.str();
    // The columns are kept exactly as typed, with the blank before "Race". It is dropped only when
    // the headings are written, as the page check below shows.
    EXPECT_EQ(se::SER.serentrycolumns, " Race, Sign On");
    // The box is given a bare line feed, but the series holds a carriage return and line feed.
    // Comparing with "\n" alone would fail.
    EXPECT_EQ(se::SER.serentrynotes, "Line 1\r\nLine <2>");
    EXPECT_TRUE(se::SeriesChanged);
    // Either casing of the title is accepted above, so the expected heading is taken from what was
    // stored. FieldAt counts from 1, which makes this the newest title.
    const std::string title = sv::FieldAt(",", se::SER.serentrytitle.str(), 1);
    // The stored line end prints as a break and the angle brackets of "<2>" as entities, while the
    // break tag itself stays markup. The notes therefore have to be escaped before the breaks are
    // put in.
    EXPECT_NE(page.find("<h3>\n" + title + "\n</h3>\n<p class=\"notes\">\nLine 1<br />Line &lt;2&gt;\n</p>\n"),
              std::string::npos)
        << page;
    // The closing row tag in the pattern proves that the extra columns come last. The blank inside
    // "Sign On" becomes a non-breaking one, so the heading stays on one line.
    EXPECT_NE(page.find("<th>Race</th>\n<th>Sign&nbsp;On</th>\n</tr>"), std::string::npos) << page;
    EXPECT_EQ(run_.PublishTitle, title);
    EXPECT_NE(run_.PublishFile.find("entries_"), std::string::npos) << run_.PublishFile;
}

TEST_F(ListPages, CancelStoresNothingAndWritesNothing)
{
    se::SER.serentrytitle = "Entries";
    se::SER.serentrycolumns = "Paid";
    Script s;
    s.window("WinPublishEntryOptions").type("TITLE", "Other").type("COLUMNS", "x").press("BUTTON1");
    EXPECT_EQ(Write(CompetitorListWiz, "entry", 2), "");
    EXPECT_EQ(se::SER.serentrytitle, "Entries");
    EXPECT_EQ(se::SER.serentrycolumns, "Paid");
    // The test sets the fields of se::SER directly, which leaves the flag alone, so a raised flag
    // here could only come from the cancelled window.
    EXPECT_FALSE(se::SeriesChanged);
}

// One row of the title test: the history before the window opens, the text typed into the title
// box, the history expected after Next, and the heading expected on the page.
struct TitleCase {
    const char* what;
    const char* history;
    const char* typed;
    const char* stored;
    const char* heading; // nullptr: no heading
};

TEST_F(ListPages, TheTitleHistory)
{
    // The comma is what parts the entries of the history, so a typed comma cannot be told from a
    // separator. "North, South" put before "Old" is stored as "North, South,Old", and its first
    // entry, "North", becomes the heading.
    const TitleCase cases[] = {
        {"a blank title with no history gives no heading", "", "", "", nullptr},
        {"a blank title keeps the history, whose first entry is the title", "Entries,Old", "", "Entries,Old",
         "Entries"},
        {"a title with a comma is two entries, the page shows the first", "Old", "North, South", "North, South,Old",
         "North"},
        {"a new title goes first", "Old", "New", "New,Old", "New"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Next rewrites the history, so every case has to start from its own and not from what the
        // case before it left.
        se::SER.serentrytitle = c.history;
        Script s;
        s.window("WinPublishEntryOptions").type("TITLE", c.typed).press("BUTTON2");
        const std::string page = Write(CompetitorListWiz, "entry");
        EXPECT_EQ(se::SER.serentrytitle, c.stored);
        if (c.heading == nullptr) {
            EXPECT_EQ(page.find("<h3>"), std::string::npos) << page;
        } else {
            EXPECT_NE(page.find("<h3>\n" + std::string(c.heading) + "\n</h3>"), std::string::npos) << page;
        }
    }
}

// ---- The competitor list page -----------------------------------------------------------------------

TEST_F(ListPages, TheListHasTheCompetitorsInTheSeriesOrderWithoutScoredColumns)
{
    // The three scored columns are switched on so that their absence from the page is the list's
    // own doing. The sail number column is needed because ListedSailNumbers reads its cells.
    for (const char* code : {"Rank", "Total", "Nett", "SailNo"}) {
        se::SetColumnPublish(se::kColField, code, "Yes");
    }
    se::SetColumnName(se::kColField, "Class", "Class <dinghy>");
    // Without this, any extra columns already stored would add cells holding only a non-breaking
    // space, and the last check of this test expects none.
    se::SER.serentrycolumns = "";
    const std::string page = Entries();
    for (const char* heading : {"<th>Rank</th>", "<th>Total</th>", "<th>Nett</th>"}) {
        EXPECT_EQ(page.find(heading), std::string::npos) << heading;
    }
    EXPECT_NE(page.find("<th>Class &lt;dinghy&gt;</th>"), std::string::npos) << page;
    // Both sides are lists in order, so this checks who is listed and in which sequence. A
    // missing, extra or swapped sail number fails it.
    EXPECT_EQ(ListedSailNumbers(page), SortedSailNumbers());
    EXPECT_NE(page.find("<tbody>\n<tr class=\"odd\">\n"), std::string::npos) << page;
    // The series has four competitors: rows 1 and 3 carry the "odd" class, and rows 2 and 4 are
    // written as "<tr >" with the blank left in.
    EXPECT_EQ(Count(page, "<tr class=\"odd\">"), 2);
    EXPECT_EQ(Count(page, "<tr >"), 2);
    EXPECT_EQ(page.find("<td>&nbsp;</td>"), std::string::npos) << "no extra columns";
}

TEST_F(ListPages, TheSharedSelectionChoosesTheListedCompetitors)
{
    // Chosen in the populated list's window, used by the competitor list too.
    Script s;
    // One script runs through nested windows. BUTTON3 opens the selection window, OK returns to
    // the options window, and naming that window again lets the following steps act on it.
    s.window("WinPublishPopOnOffOptions")
        .press("BUTTON3")
        .window("WincomExprEditPacked")
        .pick("F11", "Nat")
        .type("V11", "IRL")
        .press("OK")
        .window("WinPublishPopOnOffOptions")
        .expect("COMEXPR", "Nat=IRL")
        .press("BUTTON2");
    const std::string sheet = Write(CompetitorListWiz, "poponoff");
    EXPECT_EQ(ListedSailNumbers(sheet), std::vector<std::string>{"IRL 7"});
    // The shading counts the rows written, not the place in the series, so a single listed
    // competitor always gets the "odd" class.
    EXPECT_NE(sheet.find("<tr class=\"odd\">"), std::string::npos) << "the first listed row is odd whatever its rank";
    // Nothing is chosen in this window. It shows the expression set in the other one because both
    // lists share a single stored selection.
    s.window("WinPublishEntryOptions").expect("COMEXPR", "Nat=IRL").press("BUTTON2");
    EXPECT_EQ(ListedSailNumbers(Write(CompetitorListWiz, "entry")), std::vector<std::string>{"IRL 7"});

    // The selection is stored here directly in its packed form, field name first and then the
    // value. No competitor of the series has the nationality FRA, so the table is written with its
    // head and an empty body, not left out.
    se::SER.serentrypacked = "Nat^FRA^^^^^^^^^^^=^=^=^=^=^=";
    const std::string nobody = Entries();
    EXPECT_NE(nobody.find("<tbody>\n</tbody>"), std::string::npos) << nobody;
}

TEST_F(ListPages, ThePopulatedListHasItsSignColumnsEmptyOnEveryRow)
{
    se::SER.serpoponoffcolumns = " Race, Sign On, Sign Off";
    const std::string page = Entries("WinPublishPopOnOffOptions");
    EXPECT_NE(page.find("<th>Race</th>\n<th>Sign&nbsp;On</th>\n<th>Sign&nbsp;Off</th>\n</tr>"), std::string::npos)
        << page;
    // Three columns give three blank cells on each of the four rows. The closing row tag in the
    // pattern ties them to the row's end, after the competitor's own columns.
    EXPECT_EQ(Count(page, "<td>&nbsp;</td>\n<td>&nbsp;</td>\n<td>&nbsp;</td>\n</tr>"), 4);
    EXPECT_NE(page.find("<table class=\"entry\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">"), std::string::npos);
}

// ---- The form sheets --------------------------------------------------------------------------------

TEST_F(ListPages, TheSheetWindowStoresItsColumnsRowsAndNotes)
{
    se::SER.seronofftitle = "Sign On/Off Declaration";
    se::SER.seronoffcolumns = "Date, Race";
    se::SER.seronoffrows = 25;
    Script s;
    s.window("WinPublishOnOffOptions")
        .expect("TITLE", "Sign On/Off Declaration")
        .expect("COLUMNS", "Date, Race")
        .expect("ROWS", "25")
        .type("COLUMNS", "Race,Boat <name>")
        .type("ROWS", "3")
        .type("NOTES", "Sign & go")
        .press("BUTTON2");
    // The typed row count is small on purpose, so that the expected numbers can be worked out by
    // hand. Rows 1 and 3 are "odd", row 2 is plain, and 3 rows of 2 columns make 6 blank cells.
    const std::string page = Write(FormSheetWiz, "onoff");
    EXPECT_EQ(se::SER.seronoffcolumns, "Race,Boat <name>");
    EXPECT_EQ(se::SER.seronoffrows, 3);
    EXPECT_EQ(se::SER.seronoffnotes, "Sign & go");
    EXPECT_NE(page.find("<p class=\"notes\">\nSign &amp; go\n</p>\n<table class=\"onoff\" "), std::string::npos)
        << page;
    EXPECT_NE(page.find("<th>Race</th>\n<th>Boat&nbsp;&lt;name&gt;</th>\n</tr>"), std::string::npos) << page;
    EXPECT_EQ(Count(page, "<tr class=\"odd\">"), 2);
    EXPECT_EQ(Count(page, "<tr >"), 1);
    EXPECT_EQ(Count(page, "<td>&nbsp;</td>"), 6);

    // The same script object goes on with a second visit to the window. The values typed before
    // Cancel differ from the stored ones, so the checks below would notice if either had been
    // kept.
    s.window("WinPublishOnOffOptions").type("ROWS", "9").type("COLUMNS", "x").press("BUTTON1");
    EXPECT_EQ(Write(FormSheetWiz, "onoff", 2), "");
    EXPECT_EQ(se::SER.seronoffrows, 3);
    EXPECT_EQ(se::SER.seronoffcolumns, "Race,Boat <name>");
}

// One row of the sheet test. The columns and the row count are typed into the window, and the two
// page parts are then searched for. A null hasNot skips the second search.
struct SheetCase {
    const char* what;
    const char* window;
    const char* form;
    const char* columns;
    std::int32_t rows;
    const char* has;    // a part the page holds
    const char* hasNot; // a part it does not
};

TEST_F(ListPages, TheSheets)
{
    se::SER.serdecretcolumns = "Date, Race, Class/SailNo, Sign On, Sign Off";
    // Zero and negative counts are different cases. With 0 the table is left out altogether, while
    // with -2 the table and its head are written around an empty body. Blank columns still give
    // the asked number of rows, here one "odd" and one plain, both without cells.
    const SheetCase cases[] = {
        {"rows 0 give title and notes without a table", "WinPublishDecRetOptions", "decret", "Date", 0,
         "<p class=\"notes\">\nNotes\n</p>", "<table"},
        {"blank columns give rows without cells", "WinPublishDecAltOptions", "decalt", "", 2,
         "<tr>\n</tr>\n</thead>\n<tbody>\n<tr class=\"odd\">\n</tr>\n<tr >\n</tr>\n</tbody>", "<td>"},
        {"the default columns: the blanks after the commas only part them, those inside one stay together",
         "WinPublishDecRetOptions", "decret", "Date, Race, Class/SailNo, Sign On, Sign Off", 1,
         "<th>Date</th>\n<th>Race</th>\n<th>Class/SailNo</th>\n<th>Sign&nbsp;On</th>\n"
         "<th>Sign&nbsp;Off</th>",
         nullptr},
        {"rows below 0 give the head without rows", "WinPublishDecRetOptions", "decret", "Date", -2,
         "<tbody>\n</tbody>", "<tr class"},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case looks for this paragraph, to show that the title and notes part is
        // written even when there is no table.
        se::SER.serdecretnotes = "Notes";
        Script s;
        // The count goes in as text, so "-2" passes through the box the way a user would enter it
        // and reaches the page as a negative number.
        s.window(c.window).type("COLUMNS", c.columns).type("ROWS", std::to_string(c.rows)).press("BUTTON2");
        const std::string page = Write(FormSheetWiz, c.form);
        EXPECT_NE(page.find(c.has), std::string::npos) << page;
        if (c.hasNot != nullptr) {
            EXPECT_EQ(page.find(c.hasNot), std::string::npos) << page;
        }
    }
}

TEST_F(ListPages, TheNotePaperIsATitleAndATextWithoutATable)
{
    se::SER.sernoticetitle = "Notice";
    Script s;
    s.window("WinPublishNoticeOptions")
        .expect("TITLE", "Notice")
        .type("TITLE", "Race <3>")
        .type("RTFNOTES", "Cancelled & rescheduled\nSee the board")
        .press("BUTTON2");
    // The form name is given with blanks around it and a capital letter, and still finds the note
    // paper form. The page is compared as a whole, so nothing may stand before the title or after
    // the text.
    EXPECT_EQ(
        Write(FormSheetWiz, " Notice "),
        "<h3>\nRace &lt;3&gt;\n</h3>\n<p class=\"notes\">\nCancelled &amp; rescheduled<br />See the board\n</p>\n");
    // The series holds the text as typed, angle brackets and ampersand included. Escaping belongs
    // to the writing of the page; escaping here as well would print the entities themselves.
    EXPECT_EQ(se::SER.sernoticetitle, "Race <3>,Notice");
    EXPECT_EQ(se::SER.sernoticenotes, "Cancelled & rescheduled\r\nSee the board");
}

// The notes of every window that keeps them over several lines (the printed forms, the flight
// assignments, the results page, a race, the series' own notes, the mail text, a scoring system, a
// competitor's medical notes), typed or pasted with a tab and a Ctrl-Z among the lines, are held as the
// saved file gives them back, their lines kept and the tab and the Ctrl-Z left out: a page that prints
// them prints them line by line before a save and, the same, after the series is saved and opened
// again.
TEST_F(ListPages, EachWindowsNotesKeepTheirLinesAcrossSaveAndReopen)
{
    // Describes one notes box so that a single loop can serve all the windows. The list is walked
    // twice, before and after the reload, so the functions in it have to work more than once and
    // must read the series at the time they are called.
    struct NotesBox {
        std::string name;
        std::string window;
        std::string control;
        std::function<void(Script&)> reach; // the steps in the window up to the box
        std::function<void(Script&)> store; // the steps after it that store the notes (and publish)
        std::function<std::string()> open;  // runs the window; the page printing the notes, or none
        const char* paragraph;              // the class of the page's paragraph of the notes; null: no page
        std::function<std::string()> stored;
    };
    const auto next = [](Script& s) { s.press("BUTTON2"); };
    const auto ok = [](Script& s) { s.press("OK"); };
    std::vector<NotesBox> boxes;
    struct Form {
        const char* name;
        int (*writer)(PublishRun&, std::string_view);
    };
    const Form forms[] = {{"entry", CompetitorListWiz}, {"poponoff", CompetitorListWiz}, {"onoff", FormSheetWiz},
                          {"decret", FormSheetWiz},     {"decalt", FormSheetWiz},        {"notice", FormSheetWiz}};
    for (const Form& f : forms) {
        // The form's own entry supplies the window, the notes control and the key of the stored
        // notes, so the test follows that table. The pointer is used at once, hence the fatal
        // check.
        const ListForm* form = FindListForm(f.name);
        ASSERT_NE(form, nullptr) << f.name;
        // The functions run long after this loop has ended. The form is therefore copied into the
        // writer's function, and the entry that the stored function points to has to outlive the
        // loop.
        boxes.push_back({f.name, std::string(form->windowKey), std::string(form->notesControl), nullptr, next,
                         [this, f] { return Write(f.writer, f.name); }, "notes",
                         [form] { return ListOptionText(form->notesKey); }});
    }
    const auto results = [this] {
        run_ = PublishRun{};
        EXPECT_EQ(ResultsPageWiz(run_), 1);
        return Page();
    };
    boxes.push_back({"flights", "WinPublishFlightOptions", "NOTES", nullptr, next,
                     [this] {
                         run_ = PublishRun{};
                         EXPECT_EQ(FlightWiz(run_), 1);
                         return Page();
                     },
                     "notes", [] { return se::SER.serpubflightnotes.str(); }});
    boxes.push_back({"results", "WinPublishOptions", "NOTES", nullptr, next, results, "seriesnotes",
                     [] { return se::SER.sernotes.str(); }});
    // A race's notes are typed in the race window but printed on the results page. The script
    // therefore goes through two windows, and the open function edits the race first and then
    // publishes the results.
    boxes.push_back({"race", "WinEditRace", "NOTES", nullptr,
                     [](Script& s) { s.press("OK").window("WinPublishOptions").press("BUTTON2"); },
                     [&results] {
                         km::editing::EditRaceUI(kRace1);
                         return results();
                     },
                     "racenotes",
                     [] {
                         // RACQ.rec is a single working record shared by all races, so the race is
                         // fetched again before its notes are read. The competitor's medical notes
                         // below are read the same way.
                         EXPECT_TRUE(se::GetRace(kRace1));
                         return se::RACQ.rec.NOTES.str();
                     }});
    // This box prints on no page, so its open function returns an empty string and the paragraph
    // class is null. Only the stored text is checked.
    boxes.push_back({"series' own", "WinSeriesOptions", "NOTES", [](Script& s) { s.pick("SHEET", 3); }, ok,
                     [] {
                         EXPECT_EQ(km::editing::SeriesOptions(), platform::ui::kCompleted);
                         return std::string();
                     },
                     nullptr, [] { return se::SER.sermynotes.str(); }});
    // Kept for the mail sent from the Email now tab; Preview stores it without sending.
    boxes.push_back({"mail", "WinPublishWiz", "SMTPTEXT", [](Script& s) { s.pick("WHEREDESC", 6); },
                     [](Script& s) { s.press("BUTTON10"); },
                     [this] {
                         run_ = PublishRun{};
                         EXPECT_EQ(WinPublishWiz(run_), 1);
                         return std::string();
                     },
                     nullptr, [] { return se::SER.sersmtptext.str(); }});
    boxes.push_back({"scoring system's", "WinscrEdit", "NOTES", [](Script& s) { s.pick("MAINVIEW", 7); }, ok,
                     [] {
                         km::editing::scrEdit(se::SCRQ.at(1).HANDLE);
                         return std::string();
                     },
                     nullptr, [] { return se::SCRQ.at(1).NOTES.str(); }});
    boxes.push_back({"competitor's medical", "WinEditCompetitor", "MEDICAL",
                     [](Script& s) { s.pick("SHEET", 8).tick("MEDICALFLAG"); }, ok,
                     [] {
                         EXPECT_EQ(km::editing::EditCompetitor(kSally), 1);
                         return std::string();
                     },
                     nullptr,
                     [] {
                         EXPECT_TRUE(se::GetCompetitor(kSally));
                         return se::COMQ.rec.MEDICAL.str();
                     }});

    // The same text in its three states. The entered "NOTICE\t 3" is held as "NOTICE 3", because
    // the tab goes and the blank after it stays. The empty line is held as two line ends in a row
    // and printed as two breaks. Only the printed form has the ampersand as an entity.
    const std::string printed = "NOTICE 3<br />Race 4 is postponed to 14:00.<br /><br />Competitors &amp; crews";
    const std::string held = "NOTICE 3\r\nRace 4 is postponed to 14:00.\r\n\r\nCompetitors & crews";
    // A hexadecimal escape takes in every hexadecimal digit that follows it. The blank after the
    // first \x1A and the end of the string after the second one are what end them; a letter such
    // as "a" there would change the character.
    const std::string entered = "NOTICE\t 3\nRace 4 is postponed\x1A to 14:00.\n\nCompetitors & crews\x1A";
    // Cuts the bare notes out of a page. Between gives the text with both marks included, so the
    // opening tag's length is taken off the front and 5 off the end, the length of "\n</p>". If
    // the paragraph is missing the whole page is returned, so the failed comparison shows what was
    // written.
    const auto notesOn = [](const std::string& page, const char* paragraph) {
        const std::string from = "<p class=\"" + std::string(paragraph) + "\">\n";
        const std::string notes = Between(page, from, "\n</p>");
        return notes.empty() ? page : notes.substr(from.size(), notes.size() - from.size() - 5);
    };
    IncludeEverything();
    bool pasted = false;
    for (const NotesBox& b : boxes) {
        SCOPED_TRACE(b.name);
        Script s;
        s.window(b.window);
        if (b.reach) {
            b.reach(s);
        }
        // Alternates the way the text gets in: the first box is pasted into, the second typed
        // into, and so on. Adding a box in the middle of the list swaps the way for all those
        // after it.
        pasted = !pasted;
        if (pasted) {
            platform::ui::SetClipboardText(entered);
            // The box is emptied first, so that the paste replaces any notes already there and
            // does not add to them.
            s.type(b.control, "").keyboard(b.control, "v", true);
        } else {
            s.type(b.control, entered);
        }
        // The steps have to be complete at this point, since the open function below runs the
        // windows and uses them up.
        b.store(s);
        const std::string page = b.open();
        // Steps left over would mean that a window never opened or closed too early, which the
        // text comparisons alone might not show.
        EXPECT_TRUE(s.finished());
        if (b.paragraph != nullptr) {
            EXPECT_EQ(notesOn(page, b.paragraph), printed);
        }
        EXPECT_EQ(b.stored(), held);
    }

    SaveBytes("notes.blw");
    Clean();
    // The second pass has to see what the file gives back, not what the windows left in memory. If
    // loading fails there is nothing to compare, so the test stops here.
    ASSERT_EQ(km::series_file::LoadSeries(File("notes.blw"), true, true, false), 0);
    SortViewByRank();
    for (const NotesBox& b : boxes) {
        SCOPED_TRACE(b.name);
        // The windows are opened again and confirmed without typing. No steps towards the box are
        // needed, as every box that prints on a page has none.
        if (b.paragraph != nullptr) {
            Script s;
            s.window(b.window);
            b.store(s);
            EXPECT_EQ(notesOn(b.open(), b.paragraph), printed);
        }
        // For the boxes with a page this reads the notes after they went through their window a
        // second time, so it also shows that storing them again does not double the line ends.
        EXPECT_EQ(b.stored(), held);
    }
}

// The new title goes in front and the history is cut at its end: 300 letters b, the comma and the
// first 199 of the old letters a make exactly 500. A full new title is kept at the cost of the
// oldest text.
TEST_F(ListPages, TheAlternativePenaltiesKeepAtMost500CharactersOfTitles)
{
    se::SER.serdecalttitle = std::string(300, 'a');
    Script s;
    s.window("WinPublishDecAltOptions").type("TITLE", std::string(300, 'b')).type("ROWS", "0").press("BUTTON2");
    Write(FormSheetWiz, "decalt");
    EXPECT_EQ(se::SER.serdecalttitle, std::string(300, 'b') + "," + std::string(199, 'a'));
}

// ---- The flight assignments -------------------------------------------------------------------------

class FlightPage : public ListPages {
protected:
    // The base class builds the series first, and the race, the competitors and the results are
    // then changed in it. Reversing the order would leave no records to change.
    void SetUp() override
    {
        ListPages::SetUp();
        // Race 2 (handle 7) is sailed in two flights, Gold and Silver.
        ChangeRace(kRace2, [](se::RacRecord& r) {
            // The tilde parts the two starts. Each begins with a packed selection in the style of
            // the competitor lists' one, here on the flight, and carries its flight's name again
            // as the start's name.
            r.STARTS = "flight^Gold^^^^^^^^^^^=^=^=^=^=^=|||Gold|||0||0|0||||1~"
                       "flight^Silver^^^^^^^^^^^=^=^=^=^=^=|||Silver|||0||0|0||||1";
        });
        // The flight is set in two places: in the competitor's entry and in the result of race 2.
        // They agree at first, and a test that needs them to differ changes one of them.
        for (const auto& [com, flight] : {std::pair{kSally, "Gold"}, std::pair{kTom, "Silver"},
                                          std::pair{kSean, "Gold"}, std::pair{kAnn, "Silver"}}) {
            const std::string f = flight;
            ChangeCompetitor(com, [&f](se::ComRecord& c) { c.FLIGHT = f; });
            ChangeResult(com, kRace2, [&f](se::ResRecord& r) { r.RACEFLIGHT = f; });
        }
        se::SetColumnPublish(se::kColField, "SailNo", "Yes");
        // The changes above are only preparation. With the flag lowered, a test that finds it
        // raised knows that the window did it.
        se::SeriesChanged = false;
    }
    // Looks the race up by its handle, which is not its number or its place in the queue: race 2
    // has handle 7. A handle that is not found changes nothing and reports nothing, so a wrong one
    // shows up only in later checks.
    static void ChangeRace(std::int32_t race, const std::function<void(se::RacRecord&)>& change)
    {
        for (long i = 1; i <= se::RACQ.records(); ++i) {
            if (se::RACQ.at(i).HANDLE == race) {
                // The record is first read into the working record, changed there and written
                // back. Changing it before the read would be overwritten, and without the write
                // the queue would keep the old values.
                se::RACQ.get(i);
                change(se::RACQ.rec);
                se::RACQ.put();
            }
        }
    }
    std::string Flights()
    {
        run_ = PublishRun{};
        EXPECT_EQ(FlightWiz(run_), 1);
        return Page();
    }
};

TEST_F(FlightPage, TheWindowListsTheStartsOfTheChosenRaceAndStoresItsChoices)
{
    // The option holds the race's number as the user sees it, not its handle.
    se::SER.serpubflightrace = 2;
    se::SER.serpubflighttitle = "Old";
    Script s;
    s.window("WinPublishFlightOptions")
        .run([](Window& w) {
            EXPECT_EQ(w.text("VENUE"), "Brixham Harbour");
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the beginning of the text and leaves the rest open.
            EXPECT_EQ(w.text("SCORED").rfind("Viewing ", 0), 0u) << w.text("SCORED");
            EXPECT_EQ(w.rowCount("VALUE"), 2);
            EXPECT_EQ(w.cell("VALUE", 1, 1), "Gold");
            EXPECT_EQ(w.cell("VALUE", 2, 1), "Silver");
        })
        .type("RACENO", "0")
        .expect("RACENO", "1") // no race 0: the first, with a beep
        .type("RACENO", "9")
        .expect("RACENO", "3") // beyond the last race: the last
        .type("RACENO", "2")
        .press("BUTTON8")
        .expect("TITLE", "$ flight assignments as of @ on # for race ^")
        .type("NOTES", "Rig by 10:00")
        .press("BUTTON2");
    // Calls the window alone, without the page writer, so only the stored choices are under test
    // here.
    EXPECT_EQ(WinPublishFlightOptions(), 1);
    EXPECT_EQ(se::SER.serpubflightrace, 2);
    // The title is stored with its signs unreplaced, so it can serve for other races and days.
    // They are filled in when the page is written.
    EXPECT_EQ(se::SER.serpubflighttitle, "$ flight assignments as of @ on # for race ^,Old");
    EXPECT_EQ(se::SER.serpubflightnotes, "Rig by 10:00");
    EXPECT_TRUE(se::SeriesChanged);

    // The series now holds race 2 and the standard title. Both boxes are changed before Cancel, so
    // either one leaking into the series would be seen.
    s.window("WinPublishFlightOptions").type("RACENO", "1").type("TITLE", "x").press("BUTTON1");
    EXPECT_EQ(WinPublishFlightOptions(), 2);
    EXPECT_EQ(se::SER.serpubflightrace, 2);
    EXPECT_EQ(se::SER.serpubflighttitle, "$ flight assignments as of @ on # for race ^,Old");
}

// Follows one race through to its page. The texts carry angle brackets or an ampersand so that
// each place they print in is checked for escaping, and one competitor's flight in the race
// differs from the entered one.
TEST_F(FlightPage, EachStartGetsItsTableOfTheCompetitorsItTakesInThatRace)
{
    se::SER.serpubflightrace = 2;
    se::SER.serpubflighttitle = "$ <flight> for race ^";
    se::SER.serpubflightnotes = "Rig & launch";
    se::SER.serevent = "Cup <2026>";
    se::SetColumnName(se::kColField, "SailNo", "Sail <No>");
    // Tom was entered in Silver but sails race 2 in Gold.
    ChangeResult(kTom, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Gold"; });
    Script s;
    s.window("WinPublishFlightOptions").press("BUTTON2");
    const std::string page = Flights();
    // Each start is a sheet of its own, so the event heading, the table and the notes all appear
    // twice. The page break stands only between the sheets, which makes one for two starts; one
    // after the last would print an empty sheet.
    EXPECT_EQ(Count(page, "<h1>\nCup &lt;2026&gt;\n</h1>"), 2);
    EXPECT_EQ(Count(page, "<table "), 2);
    EXPECT_EQ(Count(page, "<th>Sail &lt;No&gt;</th>"), 2);
    EXPECT_EQ(Count(page, "<div style=\"page-break-after:always\"></div>"), 1);
    EXPECT_EQ(Count(page, "<p class=\"notes\">\nRig &amp; launch\n</p>"), 2);
    // Takes the part of the page from a start's own title to the end of its table. In the title
    // "$" has become the flight's name and "^" the race number, so "$ <flight> for race ^" gives
    // "Gold <flight> for race 2", escaped on the page.
    const std::string gold = Between(page, "Gold &lt;flight&gt; for race 2", "</table>");
    const std::string silver = Between(page, "Silver &lt;flight&gt; for race 2", "</table>");
    // An empty part would make the checks for an absent sail number pass without proving anything,
    // so the test stops here if either table is not found.
    ASSERT_FALSE(gold.empty()) << page;
    ASSERT_FALSE(silver.empty()) << page;
    // GBR 202 is Tom, found in Gold because the flight of the race's result decides and not the
    // entered one. That leaves GBR 33 as the one expected in Silver.
    for (const char* sailNo : {"GBR 101", "IRL 7", "GBR 202"}) {
        EXPECT_NE(gold.find("<td>" + std::string(sailNo) + "</td>"), std::string::npos) << sailNo;
    }
    EXPECT_NE(silver.find("<td>GBR 33</td>"), std::string::npos) << silver;
    EXPECT_EQ(silver.find("<td>GBR 202</td>"), std::string::npos) << silver;
    EXPECT_NE(gold.find("<tr class=\"odd\">"), std::string::npos);
    EXPECT_NE(gold.find("<tr class=\"even\">"), std::string::npos);
    // Every table sets the title anew, so the one of the last start remains. It is kept unescaped,
    // unlike the heading on the page.
    EXPECT_EQ(run_.PublishTitle, "Silver <flight> for race 2");
    EXPECT_NE(run_.PublishFile.find("flight_assignments_"), std::string::npos) << run_.PublishFile;
    // The page writer may have left another competitor in the working record, so Tom is fetched
    // again before his entry is checked.
    se::GetCompetitor(kTom);
    EXPECT_EQ(se::COMQ.rec.FLIGHT, "Silver") << "the entered flight is not changed";
}

TEST_F(FlightPage, CancelWritesNothing)
{
    Script s;
    s.window("WinPublishFlightOptions").press("BUTTON1");
    // The run is made here and not through the Flights helper, which expects the answer 1. The
    // lines of the page are then checked directly: a cancelled run must not have added even one.
    run_ = PublishRun{};
    EXPECT_EQ(FlightWiz(run_), 2);
    EXPECT_TRUE(run_.HTMLQ.empty());
}

} // namespace
} // namespace km::publishing::test
