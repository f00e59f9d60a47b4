// The Sailor ISAFID page on real widgets (offscreen) with scripted input, against a main program
// played by the test: the series fills the grid, the menus of each column, cells changed in place,
// and the changes going back to the main program.
#include "fedlink/sailor_id_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "fedlink/person_matching.h"
#include "fedlink/sailor_id_commands.h"
#include "fedlink/sailor_page_grid.h"
#include "helperlink/series_lines.h"
#include "platform/ui/dialogs.h"
#include "tests/fedlink/recording_sailor_grid.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"
#include "tests/support/window_layout.h"

namespace fedlink {
namespace {

using km::test::Msg;
using platform::ui::ControlKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// The grid's control name, as the script steps and the Window queries take it.
constexpr const char* kGrid = "SAILORGRID";

// One record as the main program sends it: key, value, competitor handle and an empty fourth
// field, each in quotes, closed by a carriage return. Line("compnat", "GBR", "11") gives
// "compnat","GBR","11","". Quotes inside a value are not escaped, so values must have none.
std::string Line(const std::string& key, const std::string& value, const std::string& com)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"\"\r";
}

// 11: Ann Smith with her crew Bob Jones; 12: Carl Old, whose long id Ann has already.
std::string TwoBoats()
{
    // Bob has no id and Carl no gender, which gives the tests an empty cell of each kind. The
    // extra carriage return at the end closes the whole list.
    return Line("compnat", "GBR", "11") + Line("compsailno", "101", "11") + Line("comphelmname", "Ann Smith", "11") +
           Line("comphelmsex", "f", "11") + Line("comphelmid", "GBRAS1", "11") +
           Line("compcrewname", "Bob Jones", "11") + Line("compcrewsex", "m", "11") + Line("compnat", "IRL", "12") +
           Line("compsailno", "202", "12") + Line("comphelmname", "Carl Old", "12") +
           Line("comphelmid", "GBRAS1", "12") + "\r";
}

// The page's column c is the window grid's column c + 1 (the row numbers come first).
std::string Cell(const Window& w, int row, int column)
{
    // The window counts its columns from 1, so the nationality, page column 1, is window column 2.
    // Script steps such as editCell and pickCell take the window's number and need the same + 1
    // written out.
    return w.cell(kGrid, row, column + 1);
}

// The record messages (Msg::EntryRecord) sent for one field, by competitor handle: the values in order.
std::vector<std::string> SentValues(const km::test::FakeMainProgram& main, const std::string& key)
{
    // FieldAt counts from 1: the key is field 1, the value field 2 and the handle field 3. A
    // helm's name sent for handle 11 comes out as "11:Ann Smyth".
    std::vector<std::string> values;
    for (const std::string& text : main.texts(Msg::EntryRecord)) {
        if (helperlink::FieldAt(text, 1) == key) {
            values.push_back(helperlink::FieldAt(text, 3) + ":" + helperlink::FieldAt(text, 2));
        }
    }
    return values;
}

class SailorIdPageTest : public ::testing::Test {
protected:
    // Registers the windows before a test runs the main form, and points both folders of the state
    // at the test's own temporary folder, so that files written there go when the test ends.
    SailorIdPageTest()
    {
        RegisterFedlinkWindows();
        state_.tempFolder = temp_.path();
        state_.documentsFolder = temp_.path();
    }

    // A main program that sends `competitors` and takes the records sent back.
    std::unique_ptr<km::test::FakeMainProgram> MainProgram(const std::string& competitors)
    {
        // The caller must keep the returned object until RunMainForm is over, since it answers the
        // requests and collects the records sent back. It has to exist before the link is opened
        // on its socket. The check is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value.
        auto main = std::make_unique<km::test::FakeMainProgram>(
            temp_.file("main.sock"),
            std::map<Msg, std::string>{{Msg::ExtraRecords, ""}, {Msg::Races, ""}, {Msg::Competitors, competitors}},
            km::test::FakeMainBehaviour{.acknowledgeRecords = true});
        EXPECT_TRUE(state_.link.open(temp_.file("main.sock"), "token"));
        return main;
    }

    // The page's grid of the window, as the commands see it.
    int Painted(Window& w, int row) { return SailorPageGrid(w, state_).paintedColour(row); }

    // The folder also holds main.sock, and the path of a local socket is limited to about a
    // hundred characters, hence the short kind of folder. It is declared before state_ and so
    // outlives it.
    km::test::ShortTempDir temp_;
    FedlinkState state_;
};

TEST_F(SailorIdPageTest, ThePageShowsItsButtonsAndTheColumnsTitled)
{
    const km::test::Shown shown[] = {
        {"FormMain", "SAILORID", ControlKind::Unknown, "Sailor ISAFID"},
        {"FormMain", "GETSENDBUTTON", ControlKind::Button, "Get from Keelmark"},
        {"FormMain", "GETFROMISAF", ControlKind::Button, "Get from ISAF"},
        {"FormMain", kGrid, ControlKind::Grid, nullptr, "Right click a cell for what can be done with it"},
    };
    km::test::ExpectLayout(shown);
    // The script only queues steps here; they are played while RunMainForm runs, the run() lambdas
    // among them. The check of finished() at the end matters: without it, a form that closed early
    // would leave steps and their expectations unplayed and the test would still pass.
    Script s;
    s.window("FormMain")
        .pick("TABS", 2)
        .run([](Window& w) {
            std::vector<std::string> headings;
            for (const auto& column : w.gridColumns(kGrid)) {
                headings.push_back(column.heading);
            }
            // The first heading is empty because that column carries the row numbers.
            EXPECT_EQ(headings, (std::vector<std::string>{"", "Nat", "SailNo", "Name", "K-Sex", "ISAFID", "FirstName",
                                                          "LastName", "I-Sex", "KMID"}));
            EXPECT_EQ(w.gridColumns(kGrid).back().width, 0); // the handle is kept out of sight
            // Without the main program the grid is empty, its rows numbered.
            EXPECT_EQ(w.rowCount(kGrid), kSailorGridRows);
            // Row numbers are written with a leading space.
            EXPECT_EQ(w.cell(kGrid, 150, 1), " 150");
            EXPECT_EQ(Cell(w, 1, kNameColumn), "");
        })
        .press("GETSENDBUTTON");
    // Nothing to get it from: the user is told, and the button stays as it was.
    s.message("Can not reach Keelmark");
    // With an empty grid there is no id to ask the federation about, so the script expects no
    // message after GETFROMISAF and goes straight on to closing.
    s.window("FormMain").expect("GETSENDBUTTON", "Get from Keelmark").press("GETFROMISAF").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(SailorIdPageTest, TheSeriesComesIntoTheGridAndAChangedPersonGoesBack)
{
    const auto main = MainProgram(TwoBoats());
    Script s;
    s.window("FormMain")
        .pick("TABS", 2)
        .expect("GETSENDBUTTON", "Send to Keelmark")
        .run([](Window& w) {
            // The genders were sent in small letters and are shown as capitals. Ann's row comes
            // first and keeps GBRAS1; Carl brings the same id later, so his cell shows DUPLICATE
            // instead.
            const std::vector<std::string> ann{"GBR", "101", "Ann Smith", "F", "GBRAS1"};
            const std::vector<std::string> bob{"GBR", "101", "Bob Jones", "M", ""};
            const std::vector<std::string> carl{"IRL", "202", "Carl Old", "", "DUPLICATE"};
            // The columns from nationality to id are numbered 1 to 5 without a gap, so column - 1
            // is the index into each expected row.
            for (int column = kNatColumn; column <= kIdColumn; ++column) {
                EXPECT_EQ(Cell(w, 1, column), ann[column - 1]);
                EXPECT_EQ(Cell(w, 2, column), bob[column - 1]);
                EXPECT_EQ(Cell(w, 3, column), carl[column - 1]);
            }
            EXPECT_EQ(Cell(w, 4, kNameColumn), "");
        })
        .editCell(kGrid, 1, kNameColumn + 1, "Ann Smyth")
        .editCell(kGrid, 2, kMainGenderColumn + 1, "male")
        .editCell(kGrid, 3, kIdColumn + 1, "irlco1xyz") // eight characters at most, in capitals
        .run([this](Window& w) {
            EXPECT_TRUE(state_.changed);
            EXPECT_EQ(Cell(w, 2, kMainGenderColumn), "M");
            EXPECT_EQ(Cell(w, 3, kIdColumn), "IRLCO1XY");
        })
        .press("GETSENDBUTTON")
        .expect("STATUS", "All Competitors sent")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // A completed send clears the flag. That is also why closing the form brought up no question
    // about unsent changes, which this script would not have answered.
    EXPECT_FALSE(state_.changed);
    EXPECT_EQ(state_.people.at(1).NAME, "Ann Smyth");
    // Every helm's name is sent, not only the changed one: Carl's goes back as it came.
    EXPECT_EQ(SentValues(*main, "comphelmname"), (std::vector<std::string>{"11:Ann Smyth", "12:Carl Old"}));
    EXPECT_EQ(SentValues(*main, "compcrewsex"), (std::vector<std::string>{"11:M"}));
    // Carl's nine typed characters were cut to eight, and that new id is sent, not the word
    // DUPLICATE. Ann's id goes back unchanged.
    EXPECT_EQ(SentValues(*main, "comphelmid"), (std::vector<std::string>{"11:GBRAS1", "12:IRLCO1XY"}));
    // Each person's colour state goes into the notes of the helm or crew, to come back next time.
    EXPECT_EQ(SentValues(*main, "comphelmnotes"), (std::vector<std::string>{"11:0", "12:0"}));
    // No colour command was used and nothing came from the federation, so the state sent for each
    // person is 0.
    EXPECT_EQ(SentValues(*main, "compcrewnotes"), (std::vector<std::string>{"11:0"}));
}

TEST_F(SailorIdPageTest, MoreThan150PersonsGrowTheGrid)
{
    std::string competitors;
    // Each name has a handle of its own, 101 to 260, so every line makes a separate boat with only
    // a helm. That gives 160 persons, ten more than the rows the grid starts with.
    for (int i = 1; i <= 160; ++i) {
        competitors += Line("comphelmname", "Sailor " + std::to_string(i), std::to_string(100 + i));
    }
    const auto main = MainProgram(competitors + "\r");
    Script s;
    s.window("FormMain")
        .run([](Window& w) {
            // Checked before the tab is picked: the grid is filled when the form opens, not when
            // its page is first shown. The added rows must be numbered on from 150.
            EXPECT_EQ(w.rowCount(kGrid), 160);
            EXPECT_EQ(w.cell(kGrid, 151, 1), " 151");
            EXPECT_EQ(w.cell(kGrid, 160, 1), " 160");
            EXPECT_EQ(Cell(w, 160, kNameColumn), "Sailor 160");
        })
        .pick("TABS", 2)
        .editCell(kGrid, 158, kNatColumn + 1, "NZL")
        .close();
    // Closing with unsent changes asks first. NO sends nothing, but the edit stays in the state,
    // which the checks below read.
    s.window("WinFedQuestion").expect("QUESTION", "Would you like to update Keelmark with the changes").press("NO");
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_.people.at(158).NOC, "NZL");
    // The person's number and the row agree here because the series fills the grid from the top
    // without gaps.
    EXPECT_EQ(state_.people.at(158).ROW, 158);
}

TEST_F(SailorIdPageTest, EachColumnHasItsOwnMenuWhoseFirstItemOnlyInstructs)
{
    // The number of items expected in the menu of each listed column. The numbers are the page's
    // own, without the + 1 that the window's grid needs.
    const struct {
        int column;
        std::size_t items;
    } menus[] = {
        {kNatColumn, 1},       {kSailNoColumn, 1},          {kNameColumn, 3}, {kMainGenderColumn, 1}, {kIdColumn, 7},
        {kGivenNameColumn, 1}, {kFederationGenderColumn, 1}};
    for (const auto& m : menus) {
        const auto items = platform::ui::PopupMenuItems(FRMISAFID_GRIDMENU(m.column));
        // An ASSERT, so that an empty menu ends the test here before front() is called on an empty
        // list.
        ASSERT_EQ(items.size(), m.items) << m.column;
        EXPECT_EQ(items.front(), "Double Click or F2 to edit cell");
    }
    EXPECT_EQ(
        platform::ui::PopupMenuItems(FRMISAFID_GRIDMENU(kIdColumn)),
        (std::vector<std::string>{"Double Click or F2 to edit cell", "Display full details",
                                  "Get Details form ISAF (Selected cells)", "Green", "Amber", "Red", "Auto Colour"}));

    // Item 1 changes nothing, wherever it is chosen.
    const auto main = MainProgram(TwoBoats());
    // popup() with a number picks the item at that place, counted from 1, and 0 closes the menu
    // without a choice. The first item is tried on two columns, because each column has a menu of
    // its own.
    Script s;
    s.window("FormMain").pick("TABS", 2).pickCell(kGrid, 1, kNatColumn + 1, Key::MouseRight);
    s.popup(1);
    s.window("FormMain").pickCell(kGrid, 1, kNameColumn + 1, Key::MouseRight);
    s.popup(1);
    s.window("FormMain").pickCell(kGrid, 1, kNameColumn + 1, Key::MouseRight);
    s.popup(0); // dismissed
    s.window("FormMain").expect("STATUS", "").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // With the flag still clear, the form also closed without asking about changes.
    EXPECT_FALSE(state_.changed);
    EXPECT_EQ(state_.people.at(1).NAME, "Ann Smith");
}

TEST_F(SailorIdPageTest, TheColourCommandsPaintTheIdCellWhateverTheDataSayUntilAutoColour)
{
    const auto main = MainProgram(TwoBoats());
    // Right-clicks the id cell of a row and picks the menu item by its text. The result can be
    // checked only in a later step on FormMain, once the menu has closed.
    const auto choose = [](Script& s, int row, const char* item) {
        s.window("FormMain").pickCell(kGrid, row, kIdColumn + 1, Key::MouseRight);
        s.popup(item);
    };
    Script s;
    s.window("FormMain").pick("TABS", 2).run([this](Window&) {
        // The federation knows Ann by her nickname's full form.
        CompRecord& ann = state_.people.at(1);
        ann.FIRSTNAM = "ANN";
        ann.LASTNAME = "SMITH";
        ann.GENDERI = "F";
    });
    // Ann's data now agree with the federation's, so the rule alone would give green. The red
    // therefore shows that the user's choice comes first.
    choose(s, 1, "Red");
    s.window("FormMain").run([this](Window& w) {
        EXPECT_EQ(Painted(w, 1), kRedPaint);
        EXPECT_EQ(state_.people.at(1).COLOUR, kUserRed);
        EXPECT_TRUE(state_.changed);
    });
    choose(s, 2, "Amber");
    s.window("FormMain").editCell(kGrid, 2, kNameColumn + 1, "Robert Jones").run([this](Window& w) {
        EXPECT_EQ(Painted(w, 2), kAmberPaint); // the user's amber outlasts a change of the data
        EXPECT_EQ(state_.people.at(2).COLOUR, kUserAmber);
    });
    choose(s, 3, "Green");
    s.window("FormMain").run([this](Window& w) { EXPECT_EQ(Painted(w, 3), kGreenPaint); });
    // Auto Colour hands a row back to the rule, which must replace the user's red on row 1 and
    // amber on row 2 by its own result.
    choose(s, 1, "Auto Colour");
    choose(s, 2, "Auto Colour");
    choose(s, 20, "Green"); // a row that shows nobody
    s.window("FormMain")
        .run([this](Window& w) {
            EXPECT_EQ(Painted(w, 1), kGreenPaint); // the rule: the names and the gender agree
            // The stored state tells a colour set by the rule from the same colour set by the
            // user, so both the paint and COLOUR are checked.
            EXPECT_EQ(state_.people.at(1).COLOUR, kAutoGreen);
            EXPECT_EQ(Painted(w, 2), kRedPaint); // nothing from the federation
            EXPECT_EQ(state_.people.at(2).COLOUR, kAutoRed);
            // A colour command on an empty row paints nothing and adds no person, unlike typing
            // into such a row.
            EXPECT_EQ(Painted(w, 20), 0);
            EXPECT_EQ(state_.people.COUNT(), 3);
            // Cleared by hand so that closing the form asks no question, for which this script has
            // no step.
            state_.changed = false;
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

// The colours the series brings from an earlier run stay when the feed's reply cannot be read: the
// user is told, and nobody is painted red as if the federation knew none of them.
TEST_F(SailorIdPageTest, GetFromIsafWithAReplyThatCannotBeReadKeepsEveryColour)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    // The notes carry the colour states of the earlier run: 4 comes back as the rule's green and 3
    // as the user's green. The space in front of the number must not matter.
    const auto main = MainProgram(Line("comphelmname", "Ann Smith", "11") + Line("comphelmid", "GBRAS1", "11") +
                                  Line("comphelmnotes", " 4", "11") + Line("comphelmname", "Cat Brown", "12") +
                                  Line("comphelmid", "GBRCB2", "12") + Line("comphelmnotes", " 3", "12") + "\r");
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path());
    ASSERT_TRUE(feed.running());
    // Set before the form runs, so that the button asks the local server instead of the real
    // service.
    state_.feedAddress = feed.url("");
    // The reply is well-formed XML, but its DOCTYPE declares an entity, and the page must treat it
    // as unreadable. Taken as an answer without persons, it would turn both rows red.
    feed.page("query", "<?xml version=\"1.0\"?>\n<!DOCTYPE SailingXRR [<!ENTITY e \"x\">]>\n<SailingXRR/>");
    Script s;
    s.window("FormMain").pick("TABS", 2).run([this](Window& w) {
        EXPECT_EQ(Painted(w, 1), kGreenPaint);
        EXPECT_EQ(Painted(w, 2), kGreenPaint);
    });
    s.window("FormMain").press("GETFROMISAF");
    s.message("The reply from ISAF could not be read");
    s.window("FormMain")
        .expect("STATUS", "The reply from ISAF could not be read")
        .run([this](Window& w) {
            EXPECT_EQ(Painted(w, 1), kGreenPaint);
            EXPECT_EQ(Painted(w, 2), kGreenPaint);
            // The paint is the same for both greens, so only the stored states show that neither
            // was replaced by the other.
            EXPECT_EQ(state_.people.at(1).COLOUR, kAutoGreen);
            EXPECT_EQ(state_.people.at(2).COLOUR, kUserGreen);
            // A failed fetch leaves nothing to send back, so closing the form needs no answer
            // either.
            EXPECT_FALSE(state_.changed);
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // Both ids go out in a single request, joined by a comma in the order of the rows.
    EXPECT_EQ(feed.gets(), "/query?type=Person&IFPersonID=GBRAS1,GBRCB2\n");
}

// The results may go out only when every person is amber or green.
TEST_F(SailorIdPageTest, SaveAndSubmitOpenOnceEveryPersonIsAmberOrGreen)
{
    const auto main = MainProgram(TwoBoats());
    const auto choose = [](Script& s, int row, const char* item) {
        s.window("FormMain").pickCell(kGrid, row, kIdColumn + 1, Key::MouseRight);
        s.popup(item);
    };
    Script s;
    // Nothing has been changed yet, so the results page opens without a question. No person is
    // amber or green, hence the warning and the disabled button.
    s.window("FormMain").pick("TABS", 3).run([](Window& w) {
        EXPECT_FALSE(w.enabled("SUBMIT"));
        EXPECT_FALSE(w.hidden("WARNING"));
    });
    s.window("FormMain").pick("TABS", 2);
    choose(s, 1, "Green");
    choose(s, 2, "Amber");
    s.window("FormMain").pick("TABS", 3);
    // The colours count as changes, so moving to the results page asks whether to send them. NO
    // leaves them unsent, which is why the same question comes again on the next visit.
    s.window("WinFedQuestion").press("NO");
    // Two of the three persons are coloured by now; Carl alone is enough to keep saving disabled.
    s.window("FormMain").run([](Window& w) { EXPECT_FALSE(w.enabled("SAVETOFILE")); }).pick("TABS", 2);
    choose(s, 3, "Amber");
    s.window("FormMain").pick("TABS", 3);
    s.window("WinFedQuestion").press("NO");
    s.window("FormMain")
        .run([this](Window& w) {
            EXPECT_TRUE(w.enabled("SAVETOFILE"));
            EXPECT_TRUE(w.enabled("SUBMIT"));
            EXPECT_TRUE(w.hidden("WARNING"));
            // The changes were refused twice and are still pending, so the flag is cleared to let
            // the form close without a third question.
            state_.changed = false;
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(SailorIdPageTest, UseIsafDetailsTakesTheFederationsNameAndGenderAndKeepsANameItHasNoneFor)
{
    const auto main = MainProgram(TwoBoats());
    // Picks the command from the menu of the name cell. Row 1 has full details, row 2 none, row 3
    // a name without a gender, and row 30 shows nobody.
    const auto use = [](Script& s, int row) {
        s.window("FormMain").pickCell(kGrid, row, kNameColumn + 1, Key::MouseRight);
        s.popup("Use ISAF Details");
    };
    Script s;
    s.window("FormMain").pick("TABS", 2).run([this](Window&) {
        // Written straight into the records in place of a reply from the feed. The spaces around
        // Anne test the trimming: the parts are joined by a single space to "Anne SMITH-JONES".
        CompRecord& ann = state_.people.at(1);
        ann.FIRSTNAM = " Anne ";
        ann.LASTNAME = "SMITH-JONES";
        ann.GENDERI = "F";
        CompRecord& carl = state_.people.at(3);
        carl.FIRSTNAM = "CARL";
        carl.LASTNAME = "OLD";
    });
    use(s, 1);
    use(s, 2); // the federation gave no name
    use(s, 3); // nor a gender
    use(s, 30);
    s.window("FormMain")
        .run([this](Window& w) {
            EXPECT_EQ(Cell(w, 1, kNameColumn), "Anne SMITH-JONES");
            EXPECT_EQ(state_.people.at(1).NAME, "Anne SMITH-JONES");
            // Once the federation's own name and gender have been taken, the two sides agree and
            // the rule paints green.
            EXPECT_EQ(Painted(w, 1), kGreenPaint);
            EXPECT_EQ(Cell(w, 2, kNameColumn), "Bob Jones");
            // Without a name from the federation the command must leave the person alone;
            // otherwise Bob would lose both his name and his gender.
            EXPECT_EQ(state_.people.at(2).NAME, "Bob Jones");
            EXPECT_EQ(state_.people.at(2).GENDERS, "M");
            EXPECT_EQ(Cell(w, 3, kNameColumn), "CARL OLD");
            EXPECT_EQ(Cell(w, 3, kMainGenderColumn), "");
            EXPECT_EQ(state_.people.COUNT(), 3);
            EXPECT_TRUE(state_.changed);
            state_.changed = false;
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(SailorIdPageTest, FindIdFromNameSearchesWithTheRowsNameNationalityAndGender)
{
    // The name is trimmed and split at its first space: Jan is the given name and "van Dijk" the
    // family name. A single word such as Smith counts as the family name. The gender "male" is
    // searched as M.
    const auto main = MainProgram(Line("compnat", "NED", "11") + Line("comphelmname", " Jan van Dijk ", "11") +
                                  Line("comphelmsex", "male", "11") + Line("compnat", "GBR", "12") +
                                  Line("comphelmname", "Smith", "12") + "\r");
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path()); // it knows nobody: every search answers 404
    ASSERT_TRUE(feed.running());
    state_.feedAddress = feed.url("");
    // Plays one whole search: the menu item, the message about the missing reply, and the search
    // window closed without a pick. The steps must stand in this order, as the message comes
    // before the window.
    const auto find = [](Script& s, int row) {
        s.window("FormMain").pickCell(kGrid, row, kNameColumn + 1, Key::MouseRight);
        s.popup("Find ID from Name");
        // The feed gave no reply, which the user is told; the window opens on an empty list and
        // closing it picks nobody.
        s.message("No Data fetched from ISAF");
        s.window("FormFindCompetitor").close();
    };
    Script s;
    s.window("FormMain").pick("TABS", 2);
    find(s, 1);
    s.window("FormMain").run([this](Window&) {
        // The criteria stay in the state after the search window has closed, so they can be read
        // here. The second search must overwrite all four, or Jan and M would still be there.
        EXPECT_EQ(state_.search.nationality, "NED");
        EXPECT_EQ(state_.search.givenName, "Jan");
        EXPECT_EQ(state_.search.familyName, "van Dijk");
        EXPECT_EQ(state_.search.gender, "M");
    });
    find(s, 2);
    s.window("FormMain")
        .run([this](Window&) {
            EXPECT_EQ(state_.search.nationality, "GBR");
            EXPECT_EQ(state_.search.givenName, "");
            EXPECT_EQ(state_.search.familyName, "Smith");
            EXPECT_EQ(state_.search.gender, "");
            // No person was picked: the row stays as it was.
            EXPECT_EQ(state_.people.at(2).ISAFID, "");
            EXPECT_FALSE(state_.changed);
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // The query names all four criteria even when they are empty, as GivenName and Gender are for
    // Smith. The space in "van Dijk" is sent as %20.
    EXPECT_EQ(feed.gets(), "/query?type=Person&FamilyName=van%20Dijk&GivenName=Jan&NOC=NED&Gender=M\n"
                           "/query?type=Person&FamilyName=Smith&GivenName=&NOC=GBR&Gender=\n");
}

TEST_F(SailorIdPageTest, APickedPersonReplacesAnotherIdOnlyWhenTheUserConfirms)
{
    // The id held before, the answer to the question and the id expected afterwards. A question
    // comes only when a different id would be lost, so an empty cell and the same id are taken
    // without one.
    const struct {
        const char* held;
        const char* answer; // nullptr: no question
        const char* id;
    } cases[] = {{"GBRAS9", "NO", "GBRAS9"},
                 {"GBRAS9", "YES", "GBRAS1"},
                 {"", nullptr, "GBRAS1"},
                 {"GBRAS1", nullptr, "GBRAS1"}};
    for (const auto& c : cases) {
        FedlinkState state;
        CompRecord& p = state.people.at(state.people.ADDCOMP());
        // The person is the first in the list but stands on row 3, so mixing up the two numbers
        // would write to the wrong cells.
        p.ROW = 3;
        p.NAME = "Bob Smith";
        p.GENDERS = "M";
        p.ISAFID = c.held;
        state.search.chosenId = "GBRAS1";
        state.search.FIRSTNAM = "ROBERT";
        state.search.LASTNAME = "SMITH";
        state.search.GENDER = "M";
        state.search.DOB = "1990-04-01";
        // Starts without any texts or paint, so an empty cell or a 0 below means that nothing was
        // written to the row.
        test::RecordingSailorGrid grid;
        Script s;
        if (c.answer != nullptr) {
            s.window("WinFedQuestion")
                .expect("QUESTION", std::string("Change ISAFID from ") + c.held + " to GBRAS1")
                .press(c.answer);
        }
        // Called directly, without the main form, so the question is the only window the script
        // has to answer. Bob Smith against ROBERT SMITH must still come out green, as Bob is
        // accepted as a form of Robert.
        TakeChosenPerson(state, grid, 3, 1);
        EXPECT_TRUE(s.finished()) << c.held;
        EXPECT_EQ(p.ISAFID, c.id) << c.held;
        // Only the answer NO makes this false: the id stays GBRAS9 and the cells, the birth date,
        // the paint and the flag must all be untouched. Picking the id already held counts as
        // taken, since the other details are still filled in.
        const bool taken = std::string(c.id) == "GBRAS1" && (c.answer == nullptr || std::string(c.answer) == "YES");
        EXPECT_EQ(state.changed, taken) << c.held;
        EXPECT_EQ(grid.cellText(3, kIdColumn), taken ? "GBRAS1" : "") << c.held;
        EXPECT_EQ(grid.cellText(3, kGivenNameColumn), taken ? "ROBERT" : "") << c.held;
        EXPECT_EQ(grid.cellText(3, kFamilyNameColumn), taken ? "SMITH" : "") << c.held;
        EXPECT_EQ(p.DOB, taken ? "1990-04-01" : "") << c.held;
        EXPECT_EQ(grid.painted(3), taken ? kGreenPaint : 0) << c.held;
    }
}

TEST_F(SailorIdPageTest, ARowTypedIntoBelowThePersonsCannotGoToTheMainProgram)
{
    const auto main = MainProgram(TwoBoats());
    Script s;
    s.window("FormMain")
        .pick("TABS", 2)
        .editCell(kGrid, 5, kNameColumn + 1, "New Person")
        .run([this](Window&) {
            // Row 4 is left empty on purpose: the new person is number 4 in the list but stands on
            // row 5. Its handle is 0 because the main program did not supply it.
            ASSERT_EQ(state_.people.COUNT(), 4);
            EXPECT_EQ(state_.people.at(4).ROW, 5);
            EXPECT_EQ(state_.people.at(4).KMID, 0);
        })
        .press("GETSENDBUTTON");
    // The message gives the number in the list, 4, not the row. The refusal does not stop the
    // others, so the status still reports them as sent.
    s.message("Competitor 4 did not come from Keelmark");
    s.window("FormMain").expect("STATUS", "All Competitors sent").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    // Only the helms Ann and Carl were sent; the typed name must not be among them.
    EXPECT_EQ(SentValues(*main, "comphelmname").size(), 2u);
}

TEST_F(SailorIdPageTest, TheCommandsSeeABlockOfCellsAsTheSelectionAndOneCellAsTheCurrentCell)
{
    Script s;
    s.window("FormMain")
        .pick("TABS", 2)
        .selectCells(kGrid, 2, kIdColumn + 1, 4, kIdColumn + 1)
        .run([this](Window& w) {
            // The adapter turns the window's columns back into the page's, so the block selected
            // with + 1 is reported as kIdColumn.
            const auto block = SailorPageGrid(w, state_).selection();
            EXPECT_EQ(block.firstRow, 2);
            EXPECT_EQ(block.lastRow, 4);
            EXPECT_EQ(block.firstColumn, kIdColumn);
            EXPECT_EQ(block.lastColumn, kIdColumn);
        })
        .pickCell(kGrid, 3, kIdColumn + 1, Key::MouseRight); // inside the block: the block stays
    // Closes the menu that the right click opened, so that the form can go on.
    s.popup(0);
    s.window("FormMain")
        .run([this](Window& w) {
            const auto block = SailorPageGrid(w, state_).selection();
            EXPECT_EQ(block.lastRow, 4);
            // The click moved only the current cell to row 3; the block still ends at row 4. A
            // command can thus work on the whole block although the menu was opened on one cell.
            EXPECT_EQ(block.currentRow, 3);
            EXPECT_EQ(block.currentColumn, kIdColumn);
        })
        .pickCell(kGrid, 7, kMainGenderColumn + 1)
        .run([this](Window& w) {
            const auto one = SailorPageGrid(w, state_).selection();
            // A plain click ends the block. Zeros as its bounds mean that there is none, and the
            // current cell then says where the user is.
            EXPECT_EQ(one.firstRow, 0);
            EXPECT_EQ(one.lastColumn, 0);
            EXPECT_EQ(one.currentRow, 7);
            EXPECT_EQ(one.currentColumn, kMainGenderColumn);
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST(SailorIdCommands, TheBiographyAddressCarriesTheIdEncoded)
{
    FedlinkState state;
    state.webSiteAddress = "https://site.example/";
    EXPECT_EQ(BiographyAddress(state, "GBRAS1"), "https://site.example/bio.asp?ID=GBRAS1");
    // Left as it is, the ampersand would end the ID value and start another parameter, so it
    // becomes %26 and the space %20.
    EXPECT_EQ(BiographyAddress(state, "A&B C"), "https://site.example/bio.asp?ID=A%26B%20C");
    // An empty id still gives a complete address, with nothing after the equals sign.
    EXPECT_EQ(BiographyAddress(state, ""), "https://site.example/bio.asp?ID=");
}

} // namespace
} // namespace fedlink
