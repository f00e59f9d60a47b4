// Set competitor field (and Search and replace), driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/editing/competitor_tools.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/editing/competitor_tools_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing::test {
namespace {

namespace sv = km::services;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

// Changes one field for a selection of competitors through two windows that share their controls
// and their remembered choices. A test puts the opening choices into the "SetAll" settings,
// scripts the window and the questions that follow, then calls EditAllCompetitors() or
// SearchandReplace() and compares the competitors' fields, the changed flag and the settings. The
// settings must be in place before the call, since the window opens with them. The packed
// selection below matches sail number GBR 202, which is kTom's; an empty one takes everyone.
constexpr char kOnlyTom[] = "sailno^GBR 202^^^^^^^^^^^=^=^=^=^=^=";

TEST(SetCompetitorFieldLayouts, ControlsAndTextsAreTheWindowsOwn)
{
    struct Control {
        const char* control;
        ControlKind kind;
        const char* text;
    };
    const Control controls[] = {
        {"COMEXPR", ControlKind::String, ""},
        {"BUTTON3", ControlKind::Button, "Select co&mpetitors"},
        {"PROMPT2", ControlKind::Prompt, "Field to change"},
        {"FIELD", ControlKind::DropList, ""},
        {"RACESPR", ControlKind::Prompt, "For these races"},
        {"RACES", ControlKind::Entry, ""},
        {"VIEWFLIGHTS", ControlKind::Check, "View flight assignments on return"},
        {"ACTION", ControlKind::Option, "Action"},
        {"ACTION1", ControlKind::Radio, "Set this value"},
        {"ACTION2", ControlKind::Radio, "Copy value from another competitor field"},
        {"VALUE", ControlKind::Combo, ""},
        {"FIELD2", ControlKind::DropList, ""},
        {"OP", ControlKind::Option, "Operation"},
        {"OP1", ControlKind::Radio, "Replace existing"},
        {"OP2", ControlKind::Radio, "Insert before"},
        {"OP3", ControlKind::Radio, "Append after"},
        {"ONLYBLANKS", ControlKind::Check, "Only replace if field is currently blank"},
        {"OK", ControlKind::Button, "&OK"},
        {"CANCEL", ControlKind::Button, "&Cancel"},
    };
    // Each pass checks one window on its own: 4 rows built here and the 19 shared ones, 23 in all.
    // FIELD and VALUE appear twice, once here for the tip and once in the shared table for kind
    // and text.
    for (const auto& [key, caption, prompt] :
         {std::tuple{"WinEditAllCompetitors", "Set competitor field", "These competitors will be changed"},
          std::tuple{"WinSearchandReplace", "Search and replace", "Competitors to search"}}) {
        // The two windows share their controls; the caption and the first prompt are their own.
        std::vector<km::test::Shown> shown{
            {key, nullptr, ControlKind::Window, caption},
            {key, "PROMPT1", ControlKind::Unknown, prompt},
            {key, "FIELD", ControlKind::Unknown, nullptr, "Field to change"},
            {key, "VALUE", ControlKind::Unknown, nullptr, "Change to this value"},
        };
        for (const Control& c : controls) {
            shown.push_back({key, c.control, c.kind, c.text});
        }
        km::test::ExpectLayout(shown);
    }
}

// Adds the opening choices to the competitor fixture. Fields() gives one text per competitor in a
// fixed order, in which Tom is second and Sean third, so a whole-list comparison also shows who
// was left alone.
class SetCompetitorField : public CompetitorToolsTest {
protected:
    // The choices the window opens with.
    static void Remembered(const std::string& field, const std::string& packed = "", int action = 0, int op = 0)
    {
        // All four settings are written on each call, so an argument left out resets its choice:
        // no selection, action 0 and operation 0. Action 0 sets a typed value and 1 copies another
        // field; operation 0 replaces, 1 inserts before and 2 appends. Value, Field2 and Races are
        // not touched here, and a test that needs them stores them itself.
        sv::PutSetting("SetAll", "Field", field);
        sv::PutSetting("SetAll", "Packed", packed);
        sv::PutSetting("SetAll", "Action", std::to_string(action));
        sv::PutSetting("SetAll", "Op", std::to_string(op));
    }
};

TEST_F(SetCompetitorField, AValueIsSetForTheSelectedCompetitorsOnly)
{
    // Hidden first, so that the flags checked after the run show that changing a field brings its
    // column back on screen and into publishing.
    HideColumn("Club");
    Remembered("Club", kOnlyTom);
    Script s;
    s.window("WinEditAllCompetitors").run([](Window& w) {
        EXPECT_EQ(w.text("FIELD"), FieldHeading("Club"));
        EXPECT_EQ(w.text("COMEXPR"), se::ComExprText(kOnlyTom));
        // Four competitors share this club, and the list offers it once.
        EXPECT_EQ(ListedRows(w, "VALUE"), Texts{"Brixham YC"});
        EXPECT_FALSE(w.enabled("FIELD2"));
        EXPECT_TRUE(w.enabled("VALUE"));
        EXPECT_TRUE(w.enabled("ONLYBLANKS"));
        // The race controls belong to the Flight field; for Club they stay out of sight.
        EXPECT_TRUE(w.hidden("RACES"));
        EXPECT_TRUE(w.hidden("RACESPR"));
        EXPECT_TRUE(w.hidden("VIEWFLIGHTS"));
    });
    s.type("VALUE", "Royal YC").press("OK");
    km::test::AnswerConfirm(s, 1, "Modify " + FieldHeading("Club") + " using \"Royal YC\" for selected competitors?");
    EditAllCompetitors();

    // 1 is the response after OK; a cancelled window leaves 2.
    EXPECT_EQ(sv::WindowResponse, 1);
    EXPECT_EQ(Fields("club"), (Texts{"Brixham YC", "Royal YC", "Brixham YC", "Brixham YC"}));
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(ColumnFlags("Club"), "Yes/Yes");
    EXPECT_EQ(sv::GetSetting("SetAll", "Value", ""), "Royal YC");
    EXPECT_EQ(sv::GetSetting("SetAll", "Packed", ""), kOnlyTom);
}

TEST_F(SetCompetitorField, InsertAndAppendJoinTheTextsAndAnEmptySelectionTakesEveryone)
{
    // Sean is excluded from the series, and an empty selection must still reach him: his number
    // becomes XIRL 7.
    SetField(kSean, "exclude", "1");
    Remembered("SailNo", "", 0, 1);
    Script s;
    // Replacing only blanks has no meaning when text is joined to what is there, so the box is off
    // for insert and append.
    s.window("WinEditAllCompetitors").run([](Window& w) { EXPECT_FALSE(w.enabled("ONLYBLANKS")); });
    s.type("VALUE", "X").press("OK");
    km::test::AnswerConfirm(s, 1);
    EditAllCompetitors();
    EXPECT_EQ(Fields("sailno"), (Texts{"XGBR 101", "XGBR 202", "XIRL 7", "XGBR 33"}));

    // The second run works on the first one's result and opens with its value remembered: GBR 101
    // became XGBR 101 and now becomes XGBR 101Y.
    s.window("WinEditAllCompetitors").expect("VALUE", "X").tick("OP3").type("VALUE", "Y").press("OK");
    km::test::AnswerConfirm(s, 1);
    EditAllCompetitors();
    EXPECT_EQ(Fields("sailno"), (Texts{"XGBR 101Y", "XGBR 202Y", "XIRL 7Y", "XGBR 33Y"}));
}

TEST_F(SetCompetitorField, OnlyBlankFieldsAreReplacedWhenAsked)
{
    Remembered("Boat");
    Script s;
    s.window("WinEditAllCompetitors").tick("ONLYBLANKS").type("VALUE", "Unnamed").press("OK");
    km::test::AnswerConfirm(s, 1);
    EditAllCompetitors();
    // The second and fourth boats had no name; the two that had one keep it, quotes and accented
    // letters included.
    EXPECT_EQ(Fields("boat"), (Texts{"Quick \"Silver\"", "Unnamed", "Caf\xE9 Ol\xE9", "Unnamed"}));
}

TEST_F(SetCompetitorField, AnAppendedValueIsCutToTheFieldsWidth)
{
    // Two characters short of the field's 40: appending six makes 44, and the cut leaves room for
    // A and B only.
    SetField(kTom, "team", std::string(38, 'T'));
    Remembered("Team", kOnlyTom, 0, 2);
    Script s;
    s.window("WinEditAllCompetitors").type("VALUE", "ABCDEF").press("OK");
    km::test::AnswerConfirm(s, 1);
    EditAllCompetitors();
    EXPECT_EQ(Field(kTom, "team"), std::string(38, 'T') + "AB");
}

TEST_F(SetCompetitorField, CopyingGivesEachCompetitorItsOwnValue)
{
    // One club that differs from the rest, so that copying each competitor's own value can be told
    // from copying one value to all.
    SetField(kSean, "club", "Howth YC");
    Remembered("Team", "", 1);
    sv::PutSetting("SetAll", "Field2", "Club");
    Script s;
    s.window("WinEditAllCompetitors").run([](Window& w) {
        // Action 1 swaps the two inputs: the source field can be chosen and the typed value
        // cannot.
        EXPECT_TRUE(w.enabled("FIELD2"));
        EXPECT_FALSE(w.enabled("VALUE"));
        EXPECT_EQ(w.text("FIELD2"), FieldHeading("Club"));
    });
    s.press("OK");
    km::test::AnswerConfirm(
        s, 1, "Modify " + FieldHeading("Team") + " using " + FieldHeading("Club") + " for selected competitors?");
    EditAllCompetitors();
    EXPECT_EQ(Fields("team"), (Texts{"Brixham YC", "Brixham YC", "Howth YC", "Brixham YC"}));
}

TEST_F(SetCompetitorField, CopyRefusalsLeaveEverythingAsItWas)
{
    // Starts with copy chosen and no target field, so that each OK meets the next refusal in turn:
    // no target, no source, then both the same.
    Remembered("", "", 1);
    Script s;
    s.window("WinEditAllCompetitors").press("OK");
    km::test::AnswerMyMessage(s, "Please select a target field");
    // After a refusal the window is back with the focus on the field that has to be filled.
    s.window("WinEditAllCompetitors").run([](Window& w) { EXPECT_EQ(w.focused(), "FIELD"); });
    s.pick("FIELD", FieldHeading("Club")).press("OK");
    km::test::AnswerMyMessage(s, "Please select a field to copy from");
    s.window("WinEditAllCompetitors").run([](Window& w) { EXPECT_EQ(w.focused(), "FIELD2"); });
    s.pick("FIELD2", FieldHeading("Club")).press("OK");
    km::test::AnswerMyMessage(s, "Cannot copy from/to same field!");
    s.window("WinEditAllCompetitors").pick("FIELD2", FieldHeading("Boat")).press("OK");
    // The choices are valid by now, but answering 0 to the question returns to the window without
    // changing anything.
    km::test::AnswerConfirm(s, 0);
    s.window("WinEditAllCompetitors").press("CANCEL");
    // The counter runs on across tests, so only the difference counts: three refusals beep, the
    // declined question does not.
    const int beeps = platform::ui::BeepCount();
    EditAllCompetitors();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 3);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(Fields("club"), (Texts{"Brixham YC", "Brixham YC", "Brixham YC", "Brixham YC"}));
    // The fields picked before Cancel are not remembered. The fallback "none" differs from the
    // expected empty text, so a missing setting would fail.
    EXPECT_EQ(sv::GetSetting("SetAll", "Field", "none"), "");
}

TEST_F(SetCompetitorField, ChoosingAFieldOffersItsValues)
{
    Remembered("Boat");
    Script s;
    s.window("WinEditAllCompetitors").pick("FIELD", FieldHeading("Nat")).run([](Window& w) {
        EXPECT_EQ(ListedRows(w, "VALUE"), (Texts{"GBR", "IRL"}));
        // Choosing a field also puts the first of its values into the box; Tally, picked next,
        // leaves the box empty.
        EXPECT_EQ(w.text("VALUE"), "GBR");
    });
    s.pick("FIELD", FieldHeading("Tally")).expect("VALUE", "").press("CANCEL");
    EditAllCompetitors();
    EXPECT_EQ(sv::WindowResponse, 2);
    EXPECT_EQ(sv::GetSetting("SetAll", "Field", ""), "Boat");
}

TEST_F(SetCompetitorField, PerRaceFlightsChangeTheChosenRaces)
{
    Remembered("Flight", kOnlyTom);
    Script s;
    s.window("WinEditAllCompetitors").run([](Window& w) {
        EXPECT_FALSE(w.hidden("RACES"));
        EXPECT_FALSE(w.hidden("VIEWFLIGHTS"));
    });
    // Flights can differ from race to race here, so OK without a race list is refused, and so is
    // the list 9 that follows.
    s.type("VALUE", "Gold").press("OK");
    km::test::AnswerMyMessage(s, "The series is set up such that a competitors flight can change on a per race basis.");
    s.window("WinEditAllCompetitors").type("RACES", "9").press("OK");
    km::test::AnswerMyMessage(s);
    s.window("WinEditAllCompetitors").type("RACES", "1,3").tick("VIEWFLIGHTS").press("OK");
    km::test::AnswerConfirm(
        s, 1, "Modify " + FieldHeading("Flight") + " for races 1,3 using \"Gold\" for selected competitors?");
    EditAllCompetitors();
    EXPECT_EQ(RaceFlight(kTom, kRace1), "Gold");
    // Race 2 is not in the list 1,3 and stays blank, as does the competitor's own flight field
    // below: only the per-race flights are written.
    EXPECT_EQ(RaceFlight(kTom, kRace2), "");
    EXPECT_EQ(RaceFlight(kTom, kRace3), "Gold");
    EXPECT_EQ(RaceFlight(kSally, kRace1), "");
    EXPECT_EQ(Field(kTom, "flight"), "");
    EXPECT_EQ(se::SER.serelapsedview, 9);
    EXPECT_EQ(sv::GetSetting("SetAll", "Races", ""), "1,3");
}

TEST_F(SetCompetitorField, FixedFlightsChangeTheFlightFieldAndIgnoreTheRaces)
{
    // Set before the window opens, because it decides whether the race controls are shown and
    // where the flight is written.
    se::SER.serallowfixedflights = 1;
    Remembered("Flight", kOnlyTom);
    sv::PutSetting("SetAll", "Races", "1-2");
    Script s;
    s.window("WinEditAllCompetitors").run([](Window& w) { EXPECT_TRUE(w.hidden("RACES")); });
    s.type("VALUE", "Gold").press("OK");
    km::test::AnswerConfirm(s, 1, "for races 1-2");
    EditAllCompetitors();
    // The value lands in the competitor's own field, and race 1 stays blank although the
    // remembered races are 1-2.
    EXPECT_EQ(Field(kTom, "flight"), "Gold");
    EXPECT_EQ(RaceFlight(kTom, kRace1), "");
}

// A person's photo is the name of a picture file: its values are offered as the system names them,
// and a name typed with letters Windows-1252 lacks is set as the system's bytes.
TEST_F(SetCompetitorField, APhotoIsOfferedAndSetAsTheSystemNamesIt)
{
    const std::string photo = platform::files::NameFromSystem("/pics/\u0141\u00f3d\u017a/sally.jpg");
    SetField(kSally, "HelmPhoto", photo);
    Remembered("HelmPhoto", kOnlyTom);
    Script s;
    s.window("WinSearchandReplace").run([&photo](Window& w) { EXPECT_EQ(ListedRows(w, "VALUE"), Texts{photo}); });
    s.keyboard("VALUE", platform::files::NameFromSystem("/pics/\u017bagle.jpg")).press("OK");
    km::test::AnswerConfirm(s, 1);
    SearchandReplace();
    // Compared in the system's form, because the name held in the field is the program's own form
    // of it.
    EXPECT_EQ(platform::files::NameToSystem(Field(kTom, "HelmPhoto")), "/pics/\u017bagle.jpg");
    EXPECT_EQ(Field(kSally, "HelmPhoto"), photo);
}

TEST_F(SetCompetitorField, SearchAndReplaceNamesTheFieldsByCode)
{
    Remembered("Club", kOnlyTom);
    Script s;
    // This window lists fields by their code where the other shows the column heading; the
    // question that follows uses the code too, and the setting holds the code for both.
    s.window("WinSearchandReplace").run([](Window& w) { EXPECT_EQ(w.text("FIELD"), "Club"); });
    s.pick("FIELD", "Boat").type("VALUE", "Fast").press("OK");
    km::test::AnswerConfirm(s, 1, "Modify Boat using \"Fast\" for selected competitors?");
    SearchandReplace();
    EXPECT_EQ(Field(kTom, "boat"), "Fast");
    EXPECT_EQ(sv::GetSetting("SetAll", "Field", ""), "Boat");
}

} // namespace
} // namespace km::editing::test
