/*
 * Runs the window that edits a packed competitor selection and the one that lists the competitors
 * it matches, and checks what each shows and hands back. A packed text is 18 parts joined by "^":
 * six pairs of field key and value, then six operators. The tests first queue their answers in a
 * Script, then call Edit or comExprTest, which opens the window and plays them. Edit works on a
 * copy of the text and returns it, so a test can compare the caller's text after OK and after
 * Cancel. The club series of the fixture supplies the four competitors.
 */
#include "keelmark/editing/comp_selection_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/tables.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {
namespace {

using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

using SelectCompetitors = ClubSeriesTest;
using SelectedCompetitors = ClubSeriesTest;

// Suffixes of the controls, in the order of the packed parts: the first digit is the line, the
// second the place on it. Term "21" is F21, C21 and V21, and takes parts 5 and 6 and operator 3.
const std::vector<std::string> kTerms{"11", "12", "21", "22", "31", "32"};

// Twelve empty parts and six "=": the text that selects everyone.
const std::string kClearedText = std::string(11, '^') + "^=^=^=^=^=^=";

// Every term blank, every operator "=".
const std::vector<std::vector<std::string>> kBlankTerms(6, {"", "=", ""});

// Checks, when the window waits, the field heading, operator and value of every term.
Script& ExpectTerms(Script& s, const std::vector<std::vector<std::string>>& terms)
{
    for (std::size_t t = 0; t < kTerms.size(); ++t) {
        s.expect("F" + kTerms[t], terms[t][0])
            .expect("C" + kTerms[t], terms[t][1])
            .expect("V" + kTerms[t], terms[t][2]);
    }
    return s;
}

// The length is the size of the caller's variable. After OK the text comes back filled with
// blanks, or cut, to that length; after Cancel it comes back as it went in.
std::string Edit(const std::string& packed, std::size_t length = 500)
{
    std::string text = packed;
    comExprEditPacked("These competitors will be seeded", length, text);
    return text;
}

std::string Clip(std::string text)
{
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(SelectCompetitorsLayout, ControlsTextsAndTips)
{
    Window w("WincomExprEditPacked");
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.caption(), "Select competitors");
    EXPECT_EQ(w.text("BUTTON3"), "&Test");
    EXPECT_EQ(w.text("BUTTON4"), "Cl&ear all fields");
    EXPECT_EQ(w.text("OK"), "&OK");
    EXPECT_EQ(w.text("CANCEL"), "&Cancel");
    EXPECT_EQ(w.text("EXPLAIN"),
              "A competitor that matches at least one of the field/value lines is considered to be selected.  The "
              "fields after \"AND\" on each line are optional.  Leave all fields blank to select all competitors.");
    EXPECT_FALSE(w.tip("BUTTON3").empty());
    EXPECT_FALSE(w.tip("BUTTON4").empty());
    EXPECT_FALSE(w.tip("F11").empty());
    EXPECT_EQ(w.kind("CAPTION"), ControlKind::String);
    for (const auto& t : kTerms) {
        EXPECT_EQ(w.kind("F" + t), ControlKind::DropList) << t;
        EXPECT_EQ(w.kind("C" + t), ControlKind::DropList) << t;
        EXPECT_EQ(w.kind("V" + t), ControlKind::Combo) << t;
    }
    EXPECT_TRUE(w.resizable());
    w.endNow();

    Window list("WincomExprTest");
    ASSERT_TRUE(list.loaded());
    EXPECT_EQ(list.caption(), "Selected competitors");
    EXPECT_EQ(list.text("EXPRPROMPT"), "Expression");
    EXPECT_EQ(list.text("CQPROMPT"), "Competitors");
    EXPECT_EQ(list.text("MATCHESPROMPT"), "Number of matching competitors:");
    EXPECT_EQ(list.kind("EXPR"), ControlKind::String);
    EXPECT_EQ(list.kind("CQ"), ControlKind::List);
    EXPECT_EQ(list.kind("MATCHES"), ControlKind::String);
    EXPECT_EQ(list.text("OK"), "&OK");
    list.endNow();
}

// The key "sailno" finds the heading "Sail No" whatever its case, but is written back in the case
// it came in. A missing operator shows as "=" and is stored as "=": the operators "=^^<>^>^^"
// return as "=^=^<>^>^=^=".
TEST_F(SelectCompetitors, OpensWithTheTermsOfThePackedTextAndWritesThemBackOnOk)
{
    Script s;
    s.window("WincomExprEditPacked").expect("CAPTION", "These competitors will be seeded");
    ExpectTerms(s, {{"Sail No", "=", "GBR 101"},
                    {"", "=", ""},
                    {"Sail No", "<>", "GBR 202"},
                    {"HelmName", ">", "M"},
                    {"", "=", ""},
                    {"", "=", ""}});
    s.press("OK");
    const std::string packed = "SailNo^GBR 101^^^sailno^GBR 202^HelmName^M^^^^^=^^<>^>^^";
    const std::string edited = Edit(packed);
    // Checked before clipping, as Clip would hide whether the text was filled to the full length.
    EXPECT_EQ(edited.size(), 500U);
    EXPECT_EQ(Clip(edited), "SailNo^GBR 101^^^sailno^GBR 202^HelmName^M^^^^^=^=^<>^>^=^=");
}

TEST_F(SelectCompetitors, BlankOrShortTextsOpenWithBlankTermsAndEqualsOperators)
{
    Script s;
    s.window("WincomExprEditPacked");
    ExpectTerms(s, kBlankTerms);
    s.press("OK");
    EXPECT_EQ(Clip(Edit("")), kClearedText);

    // Five parts: line 1 and the first key of line 2.
    s.window("WincomExprEditPacked");
    ExpectTerms(s, {{"Sail No", "=", "GBR 101"},
                    {"HelmName", "=", "Sally Jones"},
                    {"Sail No", "=", ""},
                    {"", "=", ""},
                    {"", "=", ""},
                    {"", "=", ""}});
    // Cancel leaves even the short text alone: no missing parts or operators are added and no
    // blanks follow it.
    s.press("CANCEL");
    EXPECT_EQ(Edit("SailNo^GBR 101^HelmName^Sally Jones^SailNo"), "SailNo^GBR 101^HelmName^Sally Jones^SailNo");
}

// The heading list has no entry for "Sponsor", so F11 shows blank. OK must not take that blank for
// a cleared field, or the key would be lost from the selection.
TEST_F(SelectCompetitors, AKeyWithoutAColumnShowsNoHeadingButIsKept)
{
    Script s;
    s.window("WincomExprEditPacked").expect("F11", "").expect("V11", "Acme").press("OK");
    EXPECT_EQ(Clip(Edit("Sponsor^Acme^^^^^^^^^^^=^=^=^=^=^=")), "Sponsor^Acme^^^^^^^^^^^=^=^=^=^=^=");
}

TEST_F(SelectCompetitors, ChoosingAFieldOffersItsValuesAndOkStoresTheChoices)
{
    Script s;
    s.window("WincomExprEditPacked")
        .pick("F12", "Sail No")
        .run([](Window& w) {
            // Rows and columns of a list count from 1. The values are those in use for the chosen
            // field, in text order, so "GBR 33" comes after "GBR 202".
            std::vector<std::string> values;
            for (int i = 1; i <= w.rowCount("V12"); ++i) {
                values.push_back(w.cell("V12", i, 1));
            }
            EXPECT_EQ(values, (std::vector<std::string>{"GBR 101", "GBR 202", "GBR 33", "IRL 7"}));
            EXPECT_EQ(w.tip("F12"), "Sail No");
        })
        .pick("C12", ">")
        .type("V12", "GBR 2")
        .run([](Window& w) { EXPECT_EQ(w.tip("V12"), "GBR 2"); })
        .pick("F11", "HelmName")
        .type("V11", "Tom Brown")
        .press("OK");
    // The second term was filled in first, yet the parts follow the terms' places: HelmName is
    // pair 1, SailNo pair 2, and ">" operator 2. The heading "Sail No" is stored as the key
    // "SailNo".
    EXPECT_EQ(Clip(Edit("")), "HelmName^Tom Brown^SailNo^GBR 2^^^^^^^^^=^>^=^=^=^=");
    // The caller's variable takes the length it has: cut here.
    s.window("WincomExprEditPacked").press("OK");
    // "SailNo" is six characters, the separator one and "GBR" three, which makes ten. The rest of
    // the value and the operators fall off.
    EXPECT_EQ(Edit("SailNo^GBR 101", 10), "SailNo^GBR");
}

TEST_F(SelectCompetitors, ClearAllThenOkSelectsEveryone)
{
    Script s;
    s.window("WincomExprEditPacked").press("BUTTON4").run([](Window& w) {
        // A term without a field has no values to offer, so clearing must empty the drop-down as
        // well as the entry.
        EXPECT_EQ(w.rowCount("V11"), 0);
        EXPECT_EQ(w.focused(), "F11");
    });
    ExpectTerms(s, kBlankTerms);
    s.press("OK");
    const std::string edited = Clip(Edit("SailNo^GBR 101^HelmName^Sally^^^^^^^^^<>^>^=^=^=^="));
    EXPECT_EQ(edited, kClearedText);
    EXPECT_EQ(km::series::ComExprText(edited), "All competitors");
}

// The Test button works on what the window holds at that moment, not on the caller's text, and the
// edit window stays open for another try. Values compare as text: "GBR 202", "GBR 33" and "IRL 7"
// are greater than "GBR 2", while "GBR 101" is not.
TEST_F(SelectCompetitors, TestListsTheSelectionSoFarAndCancelKeepsTheCallersText)
{
    Script s;
    s.window("WincomExprEditPacked").type("V11", "GBR 2").pick("C11", ">").press("BUTTON3");
    s.window("WincomExprTest")
        .expect("EXPR", "Sail No>GBR 2")
        .expect("MATCHES", "3")
        .run([](Window& w) {
            EXPECT_EQ(w.selected("CQ"), 1);
            ASSERT_EQ(w.rowCount("CQ"), 3);
            // The list is not in sail number order: IRL 7 stands before GBR 33.
            EXPECT_NE(w.cell("CQ", 1, 1).find("GBR 202"), std::string::npos);
            EXPECT_NE(w.cell("CQ", 2, 1).find("IRL 7"), std::string::npos);
            EXPECT_NE(w.cell("CQ", 3, 1).find("GBR 33"), std::string::npos);
        })
        .press("OK");
    s.window("WincomExprEditPacked").type("V11", "XXX").pick("C11", "=").press("BUTTON3");
    s.window("WincomExprTest")
        .expect("EXPR", "Sail No=XXX")
        .expect("MATCHES", "0")
        .run([](Window& w) { EXPECT_EQ(w.rowCount("CQ"), 0); })
        .press("OK");
    s.window("WincomExprEditPacked").press("CANCEL");
    EXPECT_EQ(Edit("SailNo^GBR 101"), "SailNo^GBR 101");
}

// A "^" inside a value would shift each part after it when the text is unpacked. OK therefore
// stores nothing, puts the focus on the value at fault and lets the user correct it.
TEST_F(SelectCompetitors, AValueHoldingTheSeparatorIsRefusedAndTheWindowStays)
{
    Script s;
    s.window("WincomExprEditPacked").type("V11", "GBR^101").press("OK");
    km::test::AnswerMyMessage(s, "A value cannot hold the character ^");
    s.window("WincomExprEditPacked")
        .run([](Window& w) { EXPECT_EQ(w.focused(), "V11"); })
        .type("V11", "GBR 101")
        .press("OK");
    EXPECT_EQ(Clip(Edit("SailNo^x")), "SailNo^GBR 101^^^^^^^^^^^=^=^=^=^=^=");
}

TEST_F(SelectedCompetitors, ListsTheCompetitorsOfAParsedSelectionInRankOrderAndChangesNothing)
{
    km::series::ComExprList conditions;
    // The conditions sit in terms 11 and 21, on different lines, so they are joined by OR.
    km::series::ParseComExpr(conditions, "HelmName^Tom Brown^^^SailNo^IRL 7^^^^^^^=^=^=^=^=^=");
    // Makes Sally the current record of COMQ, so that the check after the window shows that
    // listing the matches left the current competitor where it was.
    ASSERT_TRUE(km::series::GetCompetitor(kSally));
    Script s;
    s.window("WincomExprTest")
        .expect("EXPR", "HelmName=Tom Brown OR Sail No=IRL 7")
        .expect("MATCHES", "2")
        .run([](Window& w) {
            ASSERT_EQ(w.rowCount("CQ"), 2);
            EXPECT_NE(w.cell("CQ", 1, 1).find("GBR 202"), std::string::npos);
            EXPECT_NE(w.cell("CQ", 2, 1).find("IRL 7"), std::string::npos);
        })
        .press("OK");
    comExprTest(conditions);
    EXPECT_EQ(km::series::COMQ.rec.HANDLE, kSally);
    EXPECT_FALSE(km::series::SeriesChanged);

    // The same list is parsed into again: an empty text must replace the earlier conditions,
    // otherwise the window would still show two matches and not all four.
    km::series::ParseComExpr(conditions, "");
    s.window("WincomExprTest").expect("EXPR", "All competitors").expect("MATCHES", "4").press("OK");
    comExprTest(conditions);
}

} // namespace
} // namespace km::editing::test
