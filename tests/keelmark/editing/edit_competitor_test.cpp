// The Edit competitor window: loading and storing the competitor, the tab or field it opens on, the
// class list and rating, the race flights, the alias, the fields hidden when unused and the prompts
// taken from the column headings.
#include "keelmark/editing/edit_competitor.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "keelmark/editing/column_windows.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/list_fillers.h"
#include "keelmark/series/options.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/editing/competitor_window_support.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

constexpr const char* kWindow = "WinEditCompetitor";
// Race handles, for the calls that read or change a result. The flight list shows these races in
// rows 1 and 2.
constexpr std::int32_t kRace1 = 6;
constexpr std::int32_t kRace2 = 7;

using EditCompetitorWindow = CompetitorWindowTest;

// Opening the window and pressing OK copies each field to a control and back, so a control
// narrower than its field would shorten the value unseen. The long texts are 40 characters each.
// RANK and NETT are included because results must survive the round trip too.
TEST_F(EditCompetitorWindow, OkWithoutAChangeKeepsEveryFieldWholeAndMarksTheSeriesChanged)
{
    const std::string longTally(40, '7');
    const std::string longId = "ID-" + std::string(37, '9');
    ChangeCompetitor(kSally, [&](se::ComRecord& c) {
        c.TALLY = longTally;
        c.SEEDING = std::string(40, 's');
        c.HELMID = longId;
        // Held with a bare line feed but shown with a carriage return and line feed, so the way
        // back has to undo the change for the field to compare equal.
        c.OWNERADDRESS = "1 Quay\nBrixham";
        c.RANK = "3";
        c.NETT = "12";
    });
    // Taken after the changes above and before the window opens, so it is what the window loads.
    const se::ComRecord before = Stored(kSally);
    Script s;
    s.window(kWindow)
        .run([](Window& w) { EXPECT_EQ(w.caption().rfind("Edit competitor :: ", 0), 0U) << w.caption(); })
        .expect("TALLY", longTally)
        .expect("PERID", longId)
        .expect("SAILNO", "GBR 101")
        .expect("PRIVNOTES", "Lady helm\r\nNeeds a new sail")
        .pick("CREWSHEET", 14)
        .expect("PERADDRESS", "1 Quay\r\nBrixham")
        .press("OK");
    // EditCompetitor returns 1 for OK and 2 when the window was cancelled or never opened.
    EXPECT_EQ(EditCompetitor(kSally), 1);
    EXPECT_TRUE(se::SeriesChanged);
    const se::ComRecord after = Stored(kSally);
    // Goes through the field table and not a fixed list, so a field added to that table is covered
    // without a change here.
    for (const se::ComField& field : se::ComFields()) {
        EXPECT_EQ(se::CompFieldText(after, field), se::CompFieldText(before, field)) << field.desc.label;
    }
}

TEST_F(EditCompetitorWindow, OkStoresWhatWasTypedAndTheTabShowing)
{
    // The line break counts towards the width: "First line" and its two break characters take 12
    // of the 40, which leaves 28 for the second line.
    const std::string notes = "First line\r\nsecond line that runs on past forty characters";
    Script s;
    s.window(kWindow)
        .type("SAILNO", "GBR 111")
        .tick("EXCLUDE")
        .type("CLUB", std::string(60, 'c'))
        .pick("SHEET", 6)
        .type("PRIVNOTES", notes)
        .pick("SHEET", 8)
        .tick("MEDICALFLAG")
        .type("MEDICAL", "Asthma")
        .press("OK");
    EditCompetitor(kTom);
    const se::ComRecord tom = Stored(kTom);
    EXPECT_EQ(std::string(tom.SAILNO), "GBR 111");
    EXPECT_EQ(tom.EXCLUDE, 1);
    EXPECT_EQ(std::string(tom.CLUB), std::string(40, 'c')); // cut to the table's width
    EXPECT_EQ(std::string(tom.PRIVATENOTES), notes.substr(0, 40));
    EXPECT_EQ(tom.MEDICALFLAG, 1);
    EXPECT_EQ(std::string(tom.MEDICAL), "Asthma");
    // The remembered value is the number of the tab showing when OK was pressed, here the Medical
    // tab.
    EXPECT_EQ(sv::GetSetting("Remember", "EditComp", ""), "8");
}

// The Edit next box is bound to the global GEDITNEXT and not to the competitor, so its new state
// survives a Cancel and shows when the window opens again.
TEST_F(EditCompetitorWindow, CancelStoresNothingButTheEditNextBoxCounts)
{
    Script s;
    s.window(kWindow).type("SAILNO", "X 1").tick("GEDITNEXT").press("CANCEL");
    EXPECT_EQ(EditCompetitor(kTom), 2);
    EXPECT_EQ(std::string(Stored(kTom).SAILNO), "GBR 202");
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_TRUE(sv::GEDITNEXT);
    s.window(kWindow).expect("GEDITNEXT", "Edit ne&xt").run([](Window& w) { EXPECT_TRUE(w.checked("GEDITNEXT")); });
    // Closing the window without a button counts as Cancel and gives the same result, 2.
    s.close();
    EXPECT_EQ(EditCompetitor(kTom), 2);
}

// No Script is needed: the handle is looked up before a window opens, and a failed look-up ends in
// one beep and the result for Cancel.
TEST_F(EditCompetitorWindow, AHandleThatIsNoCompetitorBeepsAndOpensNoWindow)
{
    const int beeps = platform::ui::BeepCount();
    EXPECT_EQ(EditCompetitor(999), 2);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
}

// One remembered setting and the place where the window should open because of it.
struct OpeningCase {
    // Either the number of a tab or the key of a field.
    const char* remembered;
    // Handed to SetSwitches, which turns all the optional tabs and fields on or off together, not
    // the competitor fields alone.
    bool compFields;
    int sheet;
    int crewSheet;       // 0: not checked
    const char* focused; // nullptr: no field of the window
};

TEST_F(EditCompetitorWindow, OpensOnTheRememberedTabOrField)
{
    // A tab number opens that tab, unless the switches hide it: "4" then gives tab 1 with the
    // first entry focused. In a crew field's key the front part picks the role and the rest the
    // control: "MaintrimNotes" is role 9 and PERNOTES. A key that fits no field still opens the
    // crew tab on the Helm role, with no person field focused.
    const std::vector<OpeningCase> cases{
        {"4", true, 4, 0, nullptr},
        {"4", false, 1, 0, "BOWNUMBER"},
        {"10", true, 10, 0, nullptr},
        {"SailNo", true, 1, 0, "SAILNO"},
        {"Medical", true, 8, 0, "MEDICAL"},
        {"HelmAgeGroup", true, 3, 1, "PERAGEGROUP"},
        {"MaintrimNotes", true, 3, 9, "PERNOTES"},
        {"PorttrimId", true, 3, 10, "PERID"},
        {"StargrindPhone", true, 3, 13, "PERPHONE"},
        {"Nowhere", true, 3, 1, nullptr},
    };
    for (const OpeningCase& c : cases) {
        SetSwitches(c.compFields);
        sv::PutSetting("Remember", "EditComp", c.remembered);
        Script s;
        s.window(kWindow).run([c](Window& w) {
            EXPECT_EQ(w.value("SHEET"), c.sheet) << c.remembered;
            if (c.crewSheet != 0) {
                EXPECT_EQ(w.value("CREWSHEET"), c.crewSheet) << c.remembered;
            }
            if (c.focused != nullptr) {
                EXPECT_EQ(w.focused(), c.focused) << c.remembered;
            } else {
                // The focus may rest on something else in the window; a name starting with PER
                // would mean that a person's field had taken it.
                EXPECT_FALSE(w.focused().starts_with("PER")) << c.remembered;
            }
        });
        s.press("CANCEL");
        // Opens the window only now, after the switches and the setting are in place, as both are
        // read on opening.
        EditCompetitor(kSally);
    }
}

// LBLEXTRACREW works the other way round from the rest: it tells where extra crew can be enabled,
// so it shows only while the extra roles are hidden.
TEST_F(EditCompetitorWindow, InterfaceSwitchesHideTabsAndFields)
{
    SetSwitches(false);
    Script s;
    s.window(kWindow).run([](Window& w) {
        for (const char* hidden : {"FLIGHTTAB", "ALIASTAB", "MORETAB", "MEDIATAB", "TECHTAB", "CREWSKIPPER",
                                   "CREWGUEST", "MEDALIST", "ISHIGHPT", "WINDRATS", "WINDRATSPR"}) {
            EXPECT_TRUE(w.hidden(hidden)) << hidden;
        }
        EXPECT_FALSE(w.hidden("LBLEXTRACREW"));
        EXPECT_FALSE(w.hidden("CREWCREW"));
    });
    s.press("CANCEL");
    EditCompetitor(kSally);

    // The switches take effect when a window opens, so the second half opens a new one.
    SetSwitches(true);
    s.window(kWindow).run([](Window& w) {
        for (const char* shown : {"FLIGHTTAB", "ALIASTAB", "MORETAB", "CREWGUEST", "MEDALIST", "WINDRATS"}) {
            EXPECT_FALSE(w.hidden(shown)) << shown;
        }
        EXPECT_TRUE(w.hidden("LBLEXTRACREW"));
    });
    s.press("CANCEL");
    EditCompetitor(kSally);
}

// The 147 national codes and the one value in use that is not a code, "Wales", make 148 rows. A
// code that competitors already use is listed once.
TEST_F(EditCompetitorWindow, TheNationalityListHoldsTheCodesAndTheValuesInUse)
{
    ChangeCompetitor(kSean, [](se::ComRecord& c) { c.NAT = "Wales"; });
    Script s;
    s.window(kWindow).run([](Window& w) {
        std::vector<std::string> items;
        for (int i = 1; i <= w.rowCount("NAT"); ++i) {
            items.push_back(w.cell("NAT", i, 1));
        }
        // Stops the test here on a wrong count, as the checks below index from the end of the
        // list.
        ASSERT_EQ(items.size(), 148U);
        EXPECT_EQ(std::count(items.begin(), items.end(), "GBR"), 1);
        EXPECT_EQ(items[items.size() - 2], "Wales");
        EXPECT_EQ(items.back(), "ZIM");
    });
    s.press("CANCEL");
    EditCompetitor(kSally);
}

// Leaving a class brings its rating from a competitor of that class, or else from the rating
// files. Case and trailing blanks are ignored, so "SOLO " finds Tom's "Solo" and 1142, and
// "topper" finds 1365 in the files. An unknown class keeps the rating that stands, while a blank
// class clears the rating and the wind ratings.
TEST_F(EditCompetitorWindow, AClassBringsTheRatingOfAnotherCompetitorOrOfTheRatingFiles)
{
    ChangeCompetitor(kTom, [](se::ComRecord& c) {
        c.CLASS = "Solo";
        c.RATING = "1142";
        c.WINDRATS = "1,2,3";
    });
    // Empties the record first, so that nothing from an earlier entry is added along with the
    // three fields set here.
    km::scoring::RATLIBQ.rec = {};
    km::scoring::RATLIBQ.rec.CLASS = "Topper";
    km::scoring::RATLIBQ.rec.SCHEME = "PY";
    km::scoring::RATLIBQ.rec.RATING = "1365";
    km::scoring::RATLIBQ.add();
    Script s;
    s.window(kWindow)
        .run([](Window& w) {
            std::vector<std::string> items;
            for (int i = 1; i <= w.rowCount("BOATCLASS"); ++i) {
                items.push_back(w.cell("BOATCLASS", i, 1));
            }
            // The classes in use, a blank separating row, the classes of the rating files.
            EXPECT_EQ(items, (std::vector<std::string>{"Laser", "Solo", "", "Topper"}));
        })
        .type("BOATCLASS", "SOLO ")
        .expect("RATING", "1142")
        .expect("WINDRATS", "1,2,3")
        .type("BOATCLASS", "topper")
        .expect("RATING", "1365")
        .type("BOATCLASS", "Unknown")
        .expect("RATING", "1365")
        .type("BOATCLASS", "")
        .expect("RATING", "")
        .expect("WINDRATS", "")
        .press("CANCEL");
    EditCompetitor(kSally);
}

// Covers the three ways into a race's flight: the Edit button, a double click that opens the text
// window, and a right click whose menu offers flights in use. The changes stay in the list until
// OK writes them to the results.
TEST_F(EditCompetitorWindow, RaceFlightsAreEditedAndStoredIntoTheResults)
{
    ChangeResult(kSally, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    // Puts "Yellow" among the flights in use, so that the menu has it to offer for Sally.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLIGHT = "Yellow"; });
    Script s;
    s.window(kWindow)
        .pick("SHEET", 9)
        .run([](Window& w) {
            ASSERT_EQ(w.rowCount("RACEFLIGHTQ"), 3);
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 1, 1), "1");
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 2, 3), "Blue");
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 1, 3), "");
            // The default flight can be typed only when one flight is used for all races, and that
            // option is off here.
            EXPECT_FALSE(w.enabled("FLIGHT"));
        })
        .press("EDITFLIGHT"); // nothing selected: a beep
    // MouseLeft2 is the double click; row 1 is the first race, which the text window names in its
    // prompt.
    s.pick("RACEFLIGHTQ", 1, Key::MouseLeft2);
    s.window("WinEditString")
        .run([](Window& w) {
            EXPECT_EQ(w.caption(), "Flight assignment");
            EXPECT_EQ(w.text("SNAME").rfind("Race 1 (", 0), 0U) << w.text("SNAME");
        })
        .type("SVALUE", "Red")
        .press("OK");
    s.window(kWindow).pick("RACEFLIGHTQ", 3, Key::MouseRight);
    s.popup("Yellow");
    s.window(kWindow)
        .run([](Window& w) {
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 1, 3), "Red");
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 3, 3), "Yellow");
        })
        .press("OK");
    // Counted just before the window runs, so the one extra beep belongs to the Edit button
    // pressed with no row selected.
    const int beeps = platform::ui::BeepCount();
    EditCompetitor(kSally);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(Flight(kSally, kRace1), "Red");
    // Race 2 was not touched in the window and must keep its flight when the list is written back.
    EXPECT_EQ(Flight(kSally, kRace2), "Blue");
    EXPECT_EQ(Flight(kSally, kRace3), "Yellow");
}

// With the option on, the list only mirrors the default flight: it cannot be edited, and "Blue" of
// race 2 shows blank because the default is still blank. Typing a default fills the three rows at
// once, and OK writes it over the races' own flights.
TEST_F(EditCompetitorWindow, FixedFlightsPutTheDefaultFlightIntoEveryRace)
{
    se::SER.serallowfixedflights = 1;
    ChangeResult(kSally, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    Script s;
    s.window(kWindow)
        .pick("SHEET", 9)
        .run([](Window& w) {
            EXPECT_TRUE(w.checked("ALLOWFIXEDFLIGHTS"));
            EXPECT_TRUE(w.enabled("FLIGHT"));
            EXPECT_FALSE(w.enabled("RACEFLIGHTQ"));
            EXPECT_EQ(w.cell("RACEFLIGHTQ", 2, 3), "");
        })
        .type("FLIGHT", "Green")
        .run([](Window& w) {
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(w.cell("RACEFLIGHTQ", row, 3), "Green");
            }
        })
        .press("OK");
    EditCompetitor(kSally);
    for (const std::int32_t race : {kRace1, kRace2, kRace3}) {
        EXPECT_EQ(Flight(kSally, race), "Green");
    }
    EXPECT_EQ(std::string(Stored(kSally).FLIGHT), "Green");

    // Unticking the box is stored on OK.
    s.window(kWindow).pick("SHEET", 9).tick("ALLOWFIXEDFLIGHTS", false).press("OK");
    EditCompetitor(kSally);
    // The option belongs to the series and not to the competitor, so it is checked in SER.
    EXPECT_EQ(se::SER.serallowfixedflights, 0);
}

TEST_F(EditCompetitorWindow, AnAliasIsChosenFromTheOtherCompetitorsAndCleared)
{
    // Makes GBR 33 an alias itself, which takes it off the list: an alias can point only to a
    // competitor that is not one.
    ChangeCompetitor(kGbr33, [](se::ComRecord& c) { c.ALIAS = kTom; });
    sv::UQ others;
    // Builds the list the same way as the window is expected to, leaving out Sally, so that Tom's
    // row can be found without relying on the sort order.
    se::FillCompetitorList(others, 1, kSally);
    ASSERT_EQ(others.rows.size(), 2U); // not Sally, not the alias GBR 33
    // STR2 holds the handle as text. Rows in the window count from 1, so rows[0] is row 1; with
    // two rows left, Tom must be in the other if not there.
    const int tomRow = others.rows[0].STR2 == std::to_string(kTom) ? 1 : 2;
    Script s;
    s.window(kWindow)
        .pick("SHEET", 10)
        .run([](Window& w) { EXPECT_EQ(w.rowCount("FALIAS"), 2); })
        .pick("FALIAS", tomRow)
        .press("OK");
    EditCompetitor(kSally);
    EXPECT_EQ(Stored(kSally).ALIAS, kTom);

    s.window(kWindow)
        .pick("SHEET", 10)
        .run([](Window& w) { EXPECT_GT(w.selected("FALIAS"), 0); })
        .press("BUTTON6")
        .run([](Window& w) { EXPECT_EQ(w.selected("FALIAS"), 0); })
        .press("OK");
    EditCompetitor(kSally);
    // Handle 0 stands for no alias, which is what the Clear button leaves once OK is pressed.
    EXPECT_EQ(Stored(kSally).ALIAS, 0);
}

// A field counts as used if some competitor of the series has a value in it, not just the one
// being edited. The person's controls are shared by the roles, so Tom's crew mail address keeps
// PEREMAIL visible while Sally's helm shows. Prompts and buttons go with their field: PERID takes
// GETISAF with it.
TEST_F(EditCompetitorWindow, HidingUnusedFieldsShowsOnlyTheFieldsSomeCompetitorUses)
{
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.CREWEMAIL = "crew@example.org"; });
    ChangeCompetitor(kSean, [](se::ComRecord& c) {
        // Sean's exclusion keeps the EXCLUDE box in view, but his bow number does not keep
        // BOWNUMBER.
        c.EXCLUDE = 1;
        c.BOWNUMBER = "12"; // an excluded competitor counts only as excluded
    });
    Script s;
    s.window(kWindow)
        .tick("HIDEFIELDS")
        .run([](Window& w) {
            for (const char* shown :
                 {"SAILNO", "SAILNOPR", "CLUB", "HELM", "PERSEX", "PEREMAIL", "EXCLUDE", "PERNAME"}) {
                EXPECT_FALSE(w.hidden(shown)) << shown;
            }
            for (const char* hidden : {"BOWNUMBER", "TALLY", "CREW", "PERID", "GETISAF", "PERPHOTO", "PERIMAGE"}) {
                EXPECT_TRUE(w.hidden(hidden)) << hidden;
            }
        })
        .tick("HIDEFIELDS", false)
        .run([](Window& w) {
            // Unticking brings the fields back in the open window, without OK.
            for (const char* shown : {"BOWNUMBER", "PERPHOTO", "PERSETPHOTO", "WINDRATS"}) {
                EXPECT_FALSE(w.hidden(shown)) << shown;
            }
        })
        .tick("HIDEFIELDS")
        .press("OK");
    EditCompetitor(kSally);
    // The choice is stored in the series on OK, so the next window opens with the box ticked.
    EXPECT_EQ(se::SER.serhidefields, 1);
    s.window(kWindow).run([](Window& w) { EXPECT_TRUE(w.checked("HIDEFIELDS")); }).press("CANCEL");
    EditCompetitor(kSally);
}

// Only a renamed column replaces its prompt. The Club column keeps its name, so its prompt keeps
// the window's own text with the "&" for the shortcut.
TEST_F(EditCompetitorWindow, ARenamedColumnNamesItsPrompt)
{
    se::SetColumnName(se::kColField, "SailNo", "Bow sail");
    Script s;
    s.window(kWindow).expect("SAILNOPR", "Bow sail").expect("CLUBPR", "Clu&b").press("CANCEL");
    EditCompetitor(kSally);
}

// A prompt of the open window as Qt draws it (a "&" that marks the next letter as the shortcut is not
// drawn, "&&" is drawn as "&"), and the shortcut that the prompt gives.
struct ShownPrompt {
    std::string text;
    std::string shortcut;
    // EXPECT_EQ needs this to compare two prompts, and the operator below to print both when they
    // differ.
    friend bool operator==(const ShownPrompt&, const ShownPrompt&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownPrompt& p)
    {
        return out << '"' << p.text << "\" " << (p.shortcut.empty() ? "without a shortcut" : p.shortcut);
    }
};

// Must be called while the window is open, from a step of the script, as it searches the live Qt
// widgets. If the window or the prompt is missing it records a failure and returns an empty
// prompt.
ShownPrompt Shown(const std::string& prompt)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Windows that are hidden are passed over, so a prompt is read only from the one on the
        // screen.
        if (!top->isVisible() || top->objectName() != QString::fromLatin1(kWindow)) {
            continue;
        }
        QWidget* widget = top->findChild<QWidget*>(QString::fromStdString(prompt));
        // The accessible name is the text without its shortcut mark, the same for a label and a
        // check box, which saves treating the two kinds of widget apart.
        QAccessibleInterface* shown = widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (shown == nullptr) {
            break;
        }
        // The raw text, with its "&" marks, is needed for the shortcut: "Clu&b" gives Alt+B, while
        // a doubled "&&" marks no letter and gives an empty sequence.
        const QString text = widget->property("text").toString();
        return {shown->text(QAccessible::Name).toStdString(),
                QKeySequence::mnemonic(text).toString(QKeySequence::PortableText).toStdString()};
    }
    ADD_FAILURE() << "no prompt " << prompt;
    return {};
}

// Headings typed with a "&" in Edit column name their prompts as typed: a label's and a check box's,
// the "&" drawn and no letter made a shortcut; a prompt that keeps the window's own text keeps its
// shortcut.
TEST_F(EditCompetitorWindow, AHeadingHoldingAnAmpersandNamesItsPromptAsTyped)
{
    Script s;
    // Each heading is typed in a window of its own: the script's answer is queued first, then
    // colEdit opens the window for that column and uses it up.
    s.window("WincolEdit").type("COLNAME", "Crew & Mate").press("OK");
    colEdit(se::kColField, "CrewName");
    s.window("WincolEdit").type("COLNAME", "Out & back").press("OK");
    colEdit(se::kColField, "Exclude");
    s.window(kWindow).run([](Window&) {
        // A label and a check box are both checked, as each draws its own text and could treat the
        // "&" differently.
        EXPECT_EQ(Shown("CREWPR"), (ShownPrompt{"Crew & Mate", ""}));
        EXPECT_EQ(Shown("EXCLUDE"), (ShownPrompt{"Out & back", ""}));
        EXPECT_EQ(Shown("CLUBPR"), (ShownPrompt{"Club", "Alt+B"}));
    });
    s.press("CANCEL");
    EditCompetitor(kSally);
    // An answer left over would mean that one of the three windows never opened, and the checks
    // inside it never ran.
    EXPECT_TRUE(s.finished());
}

TEST_F(EditCompetitorWindow, ShowsItsTabsTextsAndTipsWordForWord)
{
    // The entry type is the one from the layout support, not the function Shown above. The texts
    // are compared exactly, so the blank at the end of "E&xclude " and the two blanks before
    // "shows" have to stay.
    const std::vector<km::test::Shown> shown{
        {kWindow, nullptr, ControlKind::Window, "Edit competitor"},
        {kWindow, "ENTRYTAB", ControlKind::Unknown, "&Entry", nullptr},
        {kWindow, "MORETAB", ControlKind::Unknown, "&More entry", nullptr},
        {kWindow, "ALLCREWTAB", ControlKind::Unknown, "All cre&w", nullptr},
        {kWindow, "MEDIATAB", ControlKind::Unknown, "Me&dia", nullptr},
        {kWindow, "TECHTAB", ControlKind::Unknown, "Tec&hnical", nullptr},
        {kWindow, "NOTESTAB", ControlKind::Unknown, "Not&es", nullptr},
        {kWindow, "AUDITTAB", ControlKind::Unknown, "A&udit", nullptr},
        {kWindow, "MEDTAB", ControlKind::Unknown, "&Medical", nullptr},
        {kWindow, "FLIGHTTAB", ControlKind::Unknown, "&Flight", nullptr},
        {kWindow, "ALIASTAB", ControlKind::Unknown, "&Alias", nullptr},
        {kWindow, "OK", ControlKind::Unknown, "&OK", nullptr},
        {kWindow, "CANCEL", ControlKind::Unknown, "&Cancel", nullptr},
        {kWindow, "HIDEFIELDS", ControlKind::Unknown, "&Hide fields unused by all competitors in the series", nullptr},
        {kWindow, "GEDITNEXT", ControlKind::Unknown, "Edit ne&xt", nullptr},
        {kWindow, "EXCLUDE", ControlKind::Unknown, "E&xclude ", nullptr},
        {kWindow, "CLUBPR", ControlKind::Unknown, "Clu&b", nullptr},
        {kWindow, "NEWRATINGPR", ControlKind::Unknown, "New Rating", nullptr},
        {kWindow, "PROMPT55", ControlKind::Unknown, "Carried forward points", nullptr},
        {kWindow, "PROMPT56", ControlKind::Unknown, "Series penalty points", nullptr},
        {kWindow, "ISHIGHPT", ControlKind::Unknown, "A high point scoring system was applied", nullptr},
        {kWindow, "PRIVNOTESPR", ControlKind::Unknown,
         "&Private notes for yourself that are not intended to be published (but can be)", nullptr},
        {kWindow, "FLIGHT", ControlKind::Unknown, "", "Default flight"},
        {kWindow, "FLIGHTNOTE", ControlKind::Unknown,
         "The flight column in the main series summary window  shows the current flight assignment", nullptr},
        {kWindow, "EDITFLIGHT", ControlKind::Unknown, "&Edit", nullptr},
        {kWindow, "ALLOWFIXEDFLIGHTS", ControlKind::Unknown,
         "I want to use the same flight value for all races (unusual)", nullptr},
        {kWindow, "ALIASPR", ControlKind::Unknown, "This competitor is an alias of another competitor", nullptr},
        {kWindow, "BUTTON6", ControlKind::Unknown, "C&lear", nullptr},
        {kWindow, "CREWHELM", ControlKind::Unknown, "Helm", nullptr},
        {kWindow, "CREWMAINTRIM", ControlKind::Unknown, "Main trimmer", nullptr},
        {kWindow, "CREWSTARBOARDGRIND", ControlKind::Unknown, "Starboard grinder", nullptr},
        {kWindow, "CREWGUEST", ControlKind::Unknown, "Guest", nullptr},
        {kWindow, "PERIDPR", ControlKind::Unknown, "ISAF ID", nullptr},
        {kWindow, "PERAGEGROUPPR", ControlKind::Unknown, "Age or age group", nullptr},
        {kWindow, "PERWEBSITEPR", ControlKind::Unknown, "Personal website", nullptr},
        {kWindow, "PERMEMBERSHIPPR", ControlKind::Unknown, "Membership number", nullptr},
        {kWindow, "PERPHONEPR", ControlKind::Unknown, "Telephone number", nullptr},
        {kWindow, "GETISAF", ControlKind::Unknown, "Get Details of this ID from ISAF and populate Keelmark", nullptr},
        {kWindow, "VIEWPERBIO", ControlKind::Unknown, "View this ISAF ID on the ISAF website.", nullptr},
        {kWindow, "PERVIEWWEBSITE", ControlKind::Unknown, nullptr, "Go to website."},
        {kWindow, "LBLEXTRACREW", ControlKind::Unknown, "Extra Crew can be enabled in Setup - User interface", nullptr},
    };
    km::test::ExpectLayout(shown);
    // The crew roles have a tab each.
    Window w(kWindow);
    int crewTabs = 0;
    for (const auto& control : w.controls()) {
        // The name test keeps the ten tabs of the window itself out of the count, as ALLCREWTAB
        // does not start with CREW, and the kind test keeps out other controls such as the CREW
        // entry.
        crewTabs += control.kind == ControlKind::Tab && control.name.starts_with("CREW") ? 1 : 0;
    }
    EXPECT_EQ(crewTabs, 15);
    w.endNow();
}

} // namespace
} // namespace km::editing::test
