// "Edit scoring system", "Edit scoring code" and "Scoring systems" driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/editing/scoring_systems.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"
#include "tests/support/script.h"

namespace km::editing {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// Every system and code as the series file would hold them, to compare two states exactly.
std::vector<std::string> ScoringState()
{
    // Rows are taken in table order, so two states are equal only if the order matches too, not
    // just the contents.
    std::vector<std::string> state;
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        std::string line;
        for (const auto& f : se::ScrFields()) {
            line += se::ScrFieldText(se::SCRQ.at(i), f) + "|";
        }
        // The handle is part of the line, so a system removed and added again under a new handle
        // counts as a difference even if its fields are the same.
        state.push_back(line + std::to_string(se::SCRQ.at(i).HANDLE));
    }
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        state.push_back(se::ScrCodeValue(se::SCRCODEQ.at(i)));
    }
    return state;
}

// Walks the table and returns a copy of the first match. A missing handle is recorded as a failure
// and gives a blank record, so the checks after it still run and may fail as well.
se::ScrRecord Stored(std::int32_t handle)
{
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        if (se::SCRQ.at(i).HANDLE == handle) {
            return se::SCRQ.at(i);
        }
    }
    ADD_FAILURE() << "no system " << handle;
    return {};
}

// Codes of all systems share one table and HANDLE tells whose they are. The result keeps table
// order, which matters where two lists are compared whole.
std::vector<std::string> CodesOf(std::int32_t handle)
{
    std::vector<std::string> codes;
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        if (se::SCRCODEQ.at(i).HANDLE == handle) {
            codes.push_back(se::SCRCODEQ.at(i).CODE.str());
        }
    }
    return codes;
}

// Supplies a small series with one top-level system called Main: three races and four competitors,
// three in Gold and the last in Silver.
class ScoringEditorTest : public km::scoring::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        races_ = Races(3);
        coms_ = Competitors(4, "Gold");
        SetComField(coms_[3], [](se::ComRecord& c) { c.FLEET = "Silver"; });
        system_ = System();
        Set([](se::ScrRecord& s) {
            s.NAME = "Main";
            // Entry n is the number of discards once n races are sailed: none after one or two,
            // one after three.
            s.DISCARDLIST = "0,0,1";
        });
        ShowMessageWindows();
        // Lowered last, after the set-up has changed the series, so a raised flag in a test comes
        // from the editor.
        se::SeriesChanged = false;
    }

    // Handles, not positions: Code and Result take a competitor handle and then a race handle.
    std::vector<std::int32_t> races_;
    std::vector<std::int32_t> coms_;
    std::int32_t system_ = 0;
};

// ---- Opening and the layout by kind ----------------------------------------------------------------

TEST_F(ScoringEditorTest, ATopLevelSystemShowsItsFieldsAndCancelChangesNothing)
{
    // Taken before the window opens and compared as a whole after Cancel, so a stray change to any
    // system or code shows, not just one to the fields checked below.
    const auto before = ScoringState();
    Script s;
    s.window("WinscrEdit").run([](Window& w) {
        EXPECT_EQ(w.caption(), "Edit scoring system");
        EXPECT_EQ(w.text("NAME"), "Main");
        EXPECT_FALSE(w.hidden("NAME"));
        EXPECT_TRUE(w.hidden("FIELD"));
        EXPECT_TRUE(w.hidden("INHERITSTR"));
        EXPECT_TRUE(w.hidden("FOLLOWDISCARDS"));
        EXPECT_FALSE(w.hidden("FLEETSTAB"));
        EXPECT_EQ(w.value("POINTSSYSTEM"), 1);
        EXPECT_EQ(w.value("RACETIES"), 3); // Averaged
        EXPECT_EQ(w.text("DISCARDLIST"), "0,0,1");
        EXPECT_EQ(w.value("POINTSPLACES"), 1);
        EXPECT_EQ(w.cell("CQ", 1, 1), "BFD"); // in key order
        EXPECT_EQ(w.rowCount("CQ"), 17);
        EXPECT_FALSE(w.enabled("CUSTOMPOINTS"));
        EXPECT_FALSE(w.enabled("CUSRATTAB"));
        EXPECT_TRUE(w.hidden("NHCMODE"));
        EXPECT_TRUE(w.hidden("MEDALTAB")); // the medal race switch is off
    });
    s.press("CANCEL");
    // Nothing above has happened yet: the steps and the checks inside them are played while this
    // call has the window open.
    scrEdit(system_);
    EXPECT_EQ(ScoringState(), before);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ScoringEditorTest, RememberedTabsFallBackToTheFirstWhereTheyCannotShow)
{
    // Tab 5 is the medal race tab, hidden while its switch is off, so the editor opens on tab 1
    // instead.
    km::services::PutSetting("Remember", "MainEditPropTab", "5");
    Script s;
    s.window("WinscrEdit").run([](Window& w) { EXPECT_EQ(w.value("MAINVIEW"), 1); }).press("CANCEL");
    scrEdit(system_);

    const std::int32_t fleet = se::NewFleetScoringSystem(system_, system_);
    // Tab 8 is the fleets tab, which a fleet system does not show. Fleet editors remember their
    // tab under a setting of their own, apart from the one for top-level systems.
    km::services::PutSetting("Remember", "FleetEditPropTab", "8");
    s.window("WinscrEdit").run([](Window& w) {
        EXPECT_EQ(w.value("MAINVIEW"), 1);
        EXPECT_EQ(w.caption(), "Edit scoring system fleet");
        EXPECT_TRUE(w.hidden("NAME"));
        EXPECT_TRUE(w.hidden("FLEETSTAB"));
        EXPECT_EQ(w.text("FIELD"), "Fleet");
        EXPECT_EQ(w.text("VALUE"), "Edit me");
        EXPECT_FALSE(w.hidden("FOLLOWDISCARDS"));
        // While FOLLOWDISCARDS is on, the fleet takes its discards from the parent system, so the
        // list cannot be typed in.
        EXPECT_FALSE(w.enabled("DISCARDLIST")); // inherited
    });
    s.pick("MAINVIEW", 3).press("CANCEL");
    scrEdit(fleet);
    // The tab is remembered although the window was cancelled; it is a habit of the user and not
    // part of the system.
    EXPECT_EQ(km::services::GetSetting("Remember", "FleetEditPropTab", ""), "3");
}

// ---- Every tab, stored on OK -------------------------------------------------------------------------

TEST_F(ScoringEditorTest, EveryTabIsStoredOnOk)
{
    // The switches must be on before the window opens, since tabs such as the medal race one stay
    // hidden without them and the script could not reach their controls.
    se::UIQ.rec.MEDALRACE = 1;
    se::UIQ.rec.APPLE = 1;
    se::UIQ.rec.HIGHPOINT = 1;
    se::UIQ.rec.NONSTDRACETIES = 1;
    se::UIQ.rec.NONSTDSERIESTIES = 1;
    Script s;
    s.window("WinscrEdit").type("NAME", "Club rules");
    // Race scoring
    s.pick("MAINVIEW", 1).pick("POINTSSYSTEM", 4);
    // Changing the points system brings up this message in front of the editor, so it must be
    // answered here, and the script then has to name the editor window again.
    km::test::AnswerOnceMessage(s, false, "Please review the scoring codes tab now");
    s.window("WinscrEdit").type("CUSTOMPOINTS", "0,2,3,4").pick("RACETIES", 1);
    s.type("POINTSPLACES", "2").tick("SUPPRESSZERO");
    // Series scoring
    s.pick("MAINVIEW", 3).tick("TIE1", false).tick("TIE2BACK").type("DISCARDLIST", "0,1");
    // Rating system: custom, with its expressions and coefficients
    s.pick("MAINVIEW", 4).pick("RATINGSYSTEM", 19).type("RATSYSA", "600").type("RATSYSB", "100");
    // SHEET3 is a second set of tabs inside the rating tab; its third sheet holds the custom
    // expressions.
    s.pick("SHEET3", 3).type("EXPR", "e*r").type("EXPR2", "c/r").type("EXPR3", "c/e");
    // Medal race and App LE
    s.pick("MAINVIEW", 5).tick("MEDAL").type("MEDALMAX", "8").tick("MEDALNOMULTIPLY", false);
    s.pick("MAINVIEW", 6).tick("FINALS").type("FINALSFIRST", "3").tick("TIEFINALS");
    s.pick("MAINVIEW", 7).type("NOTES", "Sailing instructions 12.3|Appendix A"); // "|" is a line break in the file
    s.press("OK");
    scrEdit(system_);

    // List choices are stored as their texts and not as row numbers: row 4 of POINTSSYSTEM becomes
    // "Custom" and row 1 of RACETIES "Flat". Ticks are stored as "Yes" or "No".
    const se::ScrRecord r = Stored(system_);
    EXPECT_EQ(r.NAME.str(), "Club rules");
    EXPECT_EQ(r.POINTSSYSTEM.str(), "Custom");
    EXPECT_EQ(r.CUSTOMPOINTS.str(), "0,2,3,4");
    EXPECT_EQ(r.RACETIES.str(), "Flat");
    EXPECT_EQ(r.POINTSPLACES.str(), "2");
    EXPECT_EQ(r.SUPPRESSZERO.str(), "Yes");
    EXPECT_EQ(r.TIE1.str(), "No");
    EXPECT_EQ(r.TIE2BACK.str(), "Yes");
    EXPECT_EQ(r.DISCARDLIST.str(), "0,1");
    EXPECT_EQ(r.RATINGSYSTEM.str(), "Custom");
    EXPECT_EQ(r.RATSYSA.str(), "600");
    EXPECT_EQ(r.EXPR.str(), "e*r");
    EXPECT_EQ(r.EXPR3.str(), "c/e");
    EXPECT_EQ(r.MEDAL.str(), "Yes");
    EXPECT_EQ(r.MEDALMAX.str(), "8");
    EXPECT_EQ(r.MEDALNOMULTIPLY.str(), "No");
    EXPECT_EQ(r.FINALS.str(), "Yes");
    EXPECT_EQ(r.FINALSFIRST.str(), "3");
    EXPECT_EQ(r.TIEFINALS.str(), "Yes");
    // The bar typed above is stored as a line break, CR and LF.
    EXPECT_EQ(r.NOTES.str(), "Sailing instructions 12.3\r\nAppendix A");
    EXPECT_TRUE(se::SeriesChanged);
}

// The custom expressions are edited as texts of 100: a longer one read from a file is stored cut.
TEST_F(ScoringEditorTest, ALongCustomExpressionIsCutWhenTheSystemIsSaved)
{
    // 4 + 146 = 150 characters, so what should remain is "e*r+" followed by 96 ones.
    const std::string longer = "e*r+" + std::string(146, '1');
    Set([&](se::ScrRecord& r) {
        r.RATINGSYSTEM = "Custom";
        r.EXPR = longer;
    });
    Script s;
    // Pressing OK is enough to cut the text, even if the expression is never looked at or edited.
    s.window("WinscrEdit").press("OK");
    scrEdit(system_);
    EXPECT_EQ(Stored(system_).EXPR.str(), longer.substr(0, 100));
}

TEST_F(ScoringEditorTest, EnablingFollowsTheChoices)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 3).run([](Window& w) { EXPECT_TRUE(w.enabled("TIE2BACK")); });
    // TIE2BACK qualifies the TIE2 tie-break and is disabled as soon as that one is unticked.
    s.tick("TIE2", false).run([](Window& w) { EXPECT_FALSE(w.enabled("TIE2BACK")); });
    s.pick("MAINVIEW", 4).run([](Window& w) {
        EXPECT_FALSE(w.enabled("UPDATERATINGS"));
        EXPECT_FALSE(w.enabled("COEFFICIENTS"));
    });
    // Before this pick no rating system is chosen, so updating ratings is disabled. A built-in
    // system turns it on together with coefficient A, while the custom sheet stays closed to it.
    s.pick("RATINGSYSTEM", 9).run([](Window& w) { // PHRF ToT
        EXPECT_TRUE(w.enabled("UPDATERATINGS"));
        EXPECT_TRUE(w.enabled("RATSYSA"));
        EXPECT_FALSE(w.enabled("CUSRATTAB"));
    });
    s.pick("MAINVIEW", 1).pick("POINTSSYSTEM", 2);
    km::test::AnswerOnceMessage(s);
    // Picking the second points system also proposes 2 decimal places in the window. Cancel drops
    // the proposal, so the stored value is still 1.
    s.window("WinscrEdit").expect("POINTSPLACES", "2").press("CANCEL");
    scrEdit(system_);
    EXPECT_EQ(Stored(system_).POINTSPLACES.str(), "1");
}

// ---- The checks of OK ---------------------------------------------------------------------------------

TEST_F(ScoringEditorTest, OkRefusesWhatCannotBeStored)
{
    se::UIQ.rec.APPLE = 1;
    se::NewScoringSystem(0); // "Appendix A 2", the series having one system already
    // Adding the second system made that one current, so the first is selected again before the
    // editor opens.
    se::SelectScoringSystem(system_);
    Script s;
    s.window("WinscrEdit").type("NAME", "");
    // Name and first finals race are both blank at this point; the finals message comes first,
    // which fixes the order of the two checks.
    s.pick("MAINVIEW", 6).tick("FINALS").type("FINALSFIRST", "").press("OK");
    km::test::AnswerMyMessage(s, "Please specify which race number is the first finals race.");
    s.window("WinscrEdit").type("FINALSFIRST", "2").press("OK");
    km::test::AnswerMyMessage(s, "A scoring system must have a name.");
    // Differs from the stored name in case alone and is still refused, so names are compared
    // without regard to case.
    s.window("WinscrEdit").type("NAME", "appendix a 2").press("OK");
    km::test::AnswerMyMessage(
        s, "There is already a scoring system called appendix a 2.  Please choose a different name.");
    // The system's own stored name is accepted, as the duplicate check does not count the system
    // being edited. Row 3 is NHC1, which brings up NHCMODE and requires a choice there.
    s.window("WinscrEdit").type("NAME", "Main").pick("MAINVIEW", 4).pick("RATINGSYSTEM", 3);
    s.run([](Window& w) { EXPECT_FALSE(w.hidden("NHCMODE")); }).press("OK");
    km::test::AnswerMyMessage(s, "Please specify NHC Mode");
    s.window("WinscrEdit").pick("NHCMODE", 1).press("OK");
    scrEdit(system_);
    EXPECT_EQ(Stored(system_).RATINGSYSTEM.str(), "NHC1");
    EXPECT_EQ(Stored(system_).FINALSFIRST.str(), "2");
}

// ---- Codes ----------------------------------------------------------------------------------------

TEST_F(ScoringEditorTest, CodesAreCopiedDeletedAndSetUpOnlyOnOk)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF").press("NEWCODE");
    // The copy goes directly under its source and is selected. It is not sorted in by name, or DNS
    // would come between the two.
    s.run([](Window& w) {
        const int row = w.selected("CQ");
        EXPECT_EQ(w.cell("CQ", row, 1), "NewDNF");
        EXPECT_EQ(w.cell("CQ", row - 1, 1), "DNF");
        EXPECT_EQ(w.cell("CQ", row, 2), w.cell("CQ", row - 1, 2));
    });
    s.pick("CQ", "ZFP").press("DELETECODE");
    km::test::AnswerConfirm(s, 1, "Delete ZFP code?");
    s.window("WinscrEdit").press("OK");
    scrEdit(system_);
    // One code was added and one deleted, so this list again has 17 entries; the cancelled set-up
    // below is therefore compared by content and not by count.
    const auto codes = CodesOf(system_);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "NewDNF"), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), "ZFP"), codes.end());

    s.window("WinscrEdit").pick("MAINVIEW", 2).press("SETUPCODES").popup("Typical high point system");
    s.press("CANCEL");
    scrEdit(system_);
    EXPECT_EQ(CodesOf(system_), codes); // cancelled: the set-up never reached the table

    s.window("WinscrEdit").pick("MAINVIEW", 2).press("SETUPCODES").popup("Typical high point system").press("OK");
    scrEdit(system_);
    // The set-up replaces the codes of the system; adding to them would give 34.
    EXPECT_EQ(CodesOf(system_).size(), 17u);
}

TEST_F(ScoringEditorTest, RenamingACodeRenamesTheResultsAndCancelPutsThemBack)
{
    // The two results spell the code differently on purpose: the rename has to find both
    // regardless of case, and Cancel has to give each its own spelling back.
    Code(coms_[0], races_[0], "dnf");
    Code(coms_[1], races_[0], "Dnf");
    Script s;
    // A double click on a code opens its editor, as the EDITCODE button does further down.
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF", Key::MouseLeft2);
    s.window("WinscrEditCode").expect("CODE", "DNF").type("CODE", "DNS").press("OK");
    // The refusal leaves the code editor open, so another name can be typed there straight away.
    km::test::AnswerMyMessage(s, "A code called DNS already exists; please choose another name for this code.");
    s.window("WinscrEditCode").type("CODE", "DNF2").press("OK");
    // Results are renamed as soon as the code editor is closed with OK, while the system editor is
    // still open. That is why its Cancel has to undo changes to results as well as to codes.
    s.window("WinscrEdit").run([&](Window&) {
        EXPECT_EQ(Result(coms_[0], races_[0]).CODE.str(), "DNF2");
        EXPECT_EQ(Result(coms_[1], races_[0]).CODE.str(), "DNF2");
    });
    s.press("CANCEL");
    scrEdit(system_);
    EXPECT_EQ(Result(coms_[0], races_[0]).CODE.str(), "dnf");
    EXPECT_EQ(Result(coms_[1], races_[0]).CODE.str(), "Dnf");

    // The same rename once more, now kept by OK. "DNF" is in the list again because the Cancel
    // above restored it.
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF").press("EDITCODE");
    s.window("WinscrEditCode").type("CODE", "DNF2").press("OK");
    s.window("WinscrEdit").press("OK");
    scrEdit(system_);
    EXPECT_EQ(Result(coms_[0], races_[0]).CODE.str(), "DNF2");
    const auto codes = CodesOf(system_);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "DNF2"), codes.end());
}

TEST_F(ScoringEditorTest, TheCodeEditorShowsEveryPropertyAndTheRacesOnlyForAverageSpec)
{
    se::ScrCodeList codes;
    // The code editor works on the list it is given, so a local copy is enough and no system
    // editor is involved.
    se::GetSystemCodes(system_, codes);
    long dnf = 0;
    for (long i = 1; i <= codes.records(); ++i) {
        // Keeps the 1-based row of DNF; 0 would mean that the system has no such code.
        dnf = codes.at(i).CODE.str() == "DNF" ? i : dnf;
    }
    Script s;
    s.window("WinscrEditCode").run([](Window& w) {
        EXPECT_EQ(w.value("METHOD"), 1); // Boats in series +
        EXPECT_EQ(w.text("VALUE"), "1");
        EXPECT_TRUE(w.checked("STARTED"));
        EXPECT_FALSE(w.checked("FINISHED"));
        EXPECT_EQ(w.text("DEFAULTCODEFORMAT"), "Default code format is \"p c\"");
        EXPECT_FALSE(w.enabled("RACES"));
    });
    // Row 13 is "Average (spec)". Changing the method blanks VALUE, which belonged to the old one,
    // and makes RACES available, which was disabled under the first method.
    s.pick("METHOD", 13).expect("VALUE", "").type("RACES", "1,3").tick("DISCARDABLE", false).press("OK");
    EXPECT_EQ(scrEditCode(codes, dnf), 1);
    EXPECT_EQ(codes.at(dnf).METHOD.str(), "Average (spec)");
    EXPECT_EQ(codes.at(dnf).RACES.str(), "1,3");
    EXPECT_EQ(codes.at(dnf).DISCARDABLE.str(), "No");
}

// ---- Fleets -------------------------------------------------------------------------------------------

TEST_F(ScoringEditorTest, FleetSystemsAreAddedEditedAndDeletedFromTheFleetsTab)
{
    Script s;
    // A new fleet is selected at once, so EDITFLEET below needs no pick.
    s.window("WinscrEdit").pick("MAINVIEW", 8).press("NEWFLEET").run([](Window& w) {
        EXPECT_EQ(w.rowCount("SQ"), 1);
        EXPECT_EQ(w.selected("SQ"), 1);
    });
    s.press("EDITFLEET");
    // The fleet opens in a second window of the same name on top of the first; the next OK closes
    // this inner one and the script is back in the parent system.
    s.window("WinscrEdit").type("FIELD", "Fleet").type("VALUE", "Silver").pick("MAINVIEW", 3);
    // The discard list is disabled while it follows the parent, so the tick must go first. Giving
    // it up is the one override that the fleets list reports below.
    s.tick("FOLLOWDISCARDS", false).type("DISCARDLIST", "0").press("OK");
    s.window("WinscrEdit").run([](Window& w) {
        EXPECT_EQ(w.cell("SQ", 1, 1), "Fleet");
        EXPECT_EQ(w.cell("SQ", 1, 2), "Silver");
        EXPECT_EQ(w.cell("SQ", 1, 3), "1 override: DProf");
    });
    s.press("OK");
    scrEdit(system_);
    km::services::UQ fleets;
    se::ListFleetScoringSystems(fleets, system_);
    // An ASSERT, because the lines below read row 0. INT holds the handle of the fleet system.
    ASSERT_EQ(fleets.rows.size(), 1u);
    EXPECT_EQ(Stored(fleets.rows[0].INT).DISCARDLIST.str(), "0");
    EXPECT_EQ(Stored(fleets.rows[0].INT).VALUE.str(), "Silver");

    s.window("WinscrEdit").pick("MAINVIEW", 8).pick("SQ", 1).press("DELETEFLEET");
    km::test::AnswerConfirm(s, 1, "Fleet=Silver?");
    s.window("WinscrEdit").run([](Window& w) { EXPECT_EQ(w.rowCount("SQ"), 0); }).press("OK");
    scrEdit(system_);
    // The same queue is used again; the call replaces its rows, so an empty list means that the
    // fleet is gone.
    se::ListFleetScoringSystems(fleets, system_);
    EXPECT_TRUE(fleets.rows.empty());
}

TEST_F(ScoringEditorTest, CancelUndoesFleetsCodesAndFieldsExactly)
{
    // Gives the code rename below a result to change, so that undoing it can be checked.
    Code(coms_[0], races_[1], "DNF");
    const auto before = ScoringState();
    Script s;
    s.window("WinscrEdit").type("NAME", "Other").pick("MAINVIEW", 3).type("DISCARDLIST", "5");
    s.pick("MAINVIEW", 2).pick("CQ", "DNC").press("DELETECODE");
    km::test::AnswerConfirm(s, 1);
    s.window("WinscrEdit").pick("CQ", "DNF").press("EDITCODE");
    s.window("WinscrEditCode").type("CODE", "XX").press("OK");
    // Two fleets are added, so Cancel has to remove more than the last one.
    s.window("WinscrEdit").pick("MAINVIEW", 8).press("NEWFLEET").press("NEWFLEET").press("CANCEL");
    scrEdit(system_);
    EXPECT_EQ(ScoringState(), before);
    // ScoringState covers systems and codes but not results, so the renamed result is checked on
    // its own.
    EXPECT_EQ(Result(coms_[0], races_[1]).CODE.str(), "DNF");
    EXPECT_FALSE(se::SeriesChanged);
}

// ---- The tries ----------------------------------------------------------------------------------------

TEST_F(ScoringEditorTest, FormulaButtonsBindTheirSampleValues)
{
    // The low point expression can be tried here because the system scores by formula.
    Set([](se::ScrRecord& r) {
        r.POINTSSYSTEM = "Low point formula";
        r.LOWPOINTFORMULA = "p";
    });
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 1).press("TESTLPEXPR");
    s.window("WinExprUI").expect("C", "Low point expression.").expect("V1", "4").expect("PROMPT3", "p");
    // BUTTON5 closes the expression window and carries the text back to the field it came from.
    s.expect("V3", "1").type("E", "s-p+1").press("BUTTON5");
    s.window("WinscrEdit").expect("LOWPOINTFORMULA", "s-p+1");
    s.pick("MAINVIEW", 3).type("DISCARDLIST", "0,0,1").press("TESTDISCARDEXPR");
    // A list with commas is a profile by number of races, so the expression trial turns it down
    // and the list trial describes it instead.
    km::test::AnswerMyMessage(s, "The discard profile is not an expression!");
    s.window("WinscrEdit").press("TESTDISCARDLIST");
    km::test::AnswerMyMessage(s, "0 discards when 2 races sailed.\r\n1 discards when 3 races sailed.");
    s.window("WinscrEdit").type("DISCARDLIST", "r/2").press("TESTDISCARDEXPR");
    // BUTTON3 works out the result and leaves the window open. Cancel then closes it without
    // touching the field, so the "r/2" typed in the editor is what OK stores.
    s.window("WinExprUI").expect("V1", "3").expect("V2", "2").press("BUTTON3").expect("R", "1").press("CANCEL");
    s.window("WinscrEdit").press("OK");
    scrEdit(system_);
    EXPECT_EQ(Stored(system_).LOWPOINTFORMULA.str(), "s-p+1");
    EXPECT_EQ(Stored(system_).DISCARDLIST.str(), "r/2");
}

TEST_F(ScoringEditorTest, TheTestTabWorksOutWhatItsInputsAllow)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 4).pick("RATINGSYSTEM", 2).pick("SHEET3", 2);
    s.expect("RATINGSYSTEM2", "PY");
    // PY corrects by 1000 / rating: 3600 s * 1000 / 1100 = 3272.7 s, shown as 0.54.32 with the
    // fraction dropped. The output takes over the dots of the input.
    s.type("ELAPSEDIN", "1.00.00").type("RATINGIN", "1100").press("EXPRTEST").expect("CORRECTEDOUT", "0.54.32");
    s.expect("ELAPSEDOUT", "").expect("RATINGOUT", "");
    // The same sum backwards: 3600 s * 1100 / 1000 = 3960 s, or 1:06:00, this time with the colons
    // of the input.
    s.type("ELAPSEDIN", "").type("CORRECTEDIN", "1:00:00").press("EXPRTEST").expect("ELAPSEDOUT", "1:06:00");
    // A trial fills the outputs its inputs allow and leaves the others, so the corrected time of
    // the first trial is still showing.
    s.expect("CORRECTEDOUT", "0.54.32").press("CANCEL");
    scrEdit(system_);
}

// ---- The list of systems --------------------------------------------------------------------------------

TEST_F(ScoringEditorTest, TheSystemsListCopiesAddsFleetsAndCancelRestoresEverything)
{
    const auto before = ScoringState();
    Script s;
    // Rules are the fleet systems. Until SEERULES is ticked they are not offered, and the list
    // holds top-level systems alone.
    s.window("WinscrEditAll").expect("SCORINGSYSTEM", "Main").run([](Window& w) {
        EXPECT_TRUE(w.hidden("NEWRULE"));
        EXPECT_EQ(w.rowCount("SQ"), 1);
    });
    // NEW copies the selected system and selects the copy.
    s.press("NEW").run([](Window& w) {
        EXPECT_EQ(w.rowCount("SQ"), 2);
        EXPECT_EQ(w.cell("SQ", w.selected("SQ"), 1), "Copy of Main");
    });
    // Row 1 is Main, so the rule belongs to it and is listed directly below, ahead of the copy:
    // three rows in all. NEW is disabled while a rule is selected.
    s.tick("SEERULES").pick("SQ", 1).press("NEWRULE").run([](Window& w) {
        EXPECT_EQ(w.rowCount("SQ"), 3);
        EXPECT_EQ(w.cell("SQ", 2, 1), " + Rule: when Fleet = Edit me    (No overrides)");
        EXPECT_FALSE(w.enabled("NEW"));
    });
    // By now a system and a rule have been added, and here the original is deleted, so Cancel has
    // to bring back rows as well as remove them.
    s.pick("SQ", 1).press("DELETE");
    km::test::AnswerConfirm(s, 1, "Delete Main?");
    s.window("WinscrEditAll").press("CANCEL");
    scrEditAll();
    EXPECT_EQ(ScoringState(), before);
    // The SEERULES tick is not remembered after Cancel; the next test shows that OK does store it.
    EXPECT_EQ(km::services::GetSetting("AllSys", "SeeRules", "0"), "0");
}

// A series is not left without a scoring system: the replacement is added while the list is still
// open, and it comes with the standard 17 codes.
TEST_F(ScoringEditorTest, DeletingTheLastSystemAddsAnAppendixASystem)
{
    Script s;
    s.window("WinscrEditAll").pick("SQ", 1).press("DELETE");
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "You have deleted all the scoring systems.");
    s.window("WinscrEditAll").run([](Window& w) { EXPECT_EQ(w.cell("SQ", 1, 1), "Appendix A"); });
    s.tick("SEERULES").press("OK");
    scrEditAll();
    // An ASSERT, since the lines below read the first row of the table.
    ASSERT_EQ(se::CountTopScoringSystems(), 1);
    EXPECT_EQ(se::SCRQ.at(1).NAME.str(), "Appendix A");
    EXPECT_EQ(CodesOf(se::SCRQ.at(1).HANDLE).size(), 17u);
    EXPECT_EQ(km::services::GetSetting("AllSys", "SeeRules", "0"), "1");
}

TEST_F(ScoringEditorTest, TheMenuCommandOpensTheListOrTheTopSystem)
{
    Script s;
    s.window("WinscrEdit").expect("NAME", "Main").press("CANCEL");
    EditScoringFromMenu();
    // With this switch on the command opens the list of systems; before, it went straight to the
    // editor of the top system.
    se::UIQ.rec.MULTIPLESS = 1;
    // The editor opens on top of the list, so its Cancel returns there and the list needs its own
    // OK before the command ends.
    s.window("WinscrEditAll").press("EDIT");
    s.window("WinscrEdit").expect("NAME", "Main").press("CANCEL");
    s.window("WinscrEditAll").press("OK");
    EditScoringFromMenu();
}

} // namespace
} // namespace km::editing
