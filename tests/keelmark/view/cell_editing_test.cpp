// The selected grid cell edited in place, cut, copied and pasted through the clipboard, and the
// grid's cell pop-up with its result codes and places.
#include "keelmark/view/cell_editing.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/comp_fields.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/view/cell_commands.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/view/view_test_support.h"
#include "tests/support/script.h"

namespace km::view::test {
namespace {

using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class CellEditing : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        RefreshView(sw);
        se::SeriesChanged = false;
    }
    // Selects a cell as the grid would: a competitor and the field or race of the column.
    void Select(std::int32_t com, const std::string& field, std::int32_t race = 0)
    {
        sw.selectedCompetitor = com;
        sw.selectedField = field;
        sw.selectedRace = race;
    }
    // GetCompField takes only a key and reads the competitor loaded last, so the record is loaded
    // here first. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    static std::string Field(std::int32_t com, const char* key)
    {
        EXPECT_TRUE(se::GetCompetitor(com));
        return se::GetCompField(key);
    }
};

// ---- In place

TEST_F(CellEditing, AFieldCellIsEditedInTheCellEditorAndTheGridShowsTheNewValue)
{
    Select(kSally, "HelmName");
    Script s;
    // The expect step proves that the editor opens with the stored value, before the typing
    // replaces it.
    s.window("WinEditCell").expect("FIELDDATA", "Sally Jones").type("FIELDDATA", "Sally Smith").key(Key::Enter);
    EXPECT_EQ(EditCellInPlace(sw), 0);
    EXPECT_EQ(Field(kSally, "HelmName"), "Sally Smith");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(Cell(kSally, kHelmCol).text, "Sally Smith");
}

TEST_F(CellEditing, ACancelledEditChangesNothing)
{
    Select(kSally, "HelmName");
    Script s;
    // A new value is typed before Escape, so that there is something to discard; escaping from an
    // untouched editor would prove nothing.
    s.window("WinEditCell").type("FIELDDATA", "Sally Smith").key(Key::Escape);
    EditCellInPlace(sw);
    EXPECT_EQ(Field(kSally, "HelmName"), "Sally Jones");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(CellEditing, AnotherCellOfACompetitorLeadsToTheCompetitorAndAnEmptyRowToNothing)
{
    // With no field and no race the cell holds nothing to edit itself, yet its row has a
    // competitor, so the competitor's own window opens.
    Select(kSally, "");
    ClearMessages();
    {
        // The inner block ends the script with the first call, so the second call, on the empty
        // row, runs with no answers queued.
        Script s;
        s.window("WinEditCompetitor").press("CANCEL");
        EXPECT_EQ(EditCellInPlace(sw), 0);
    }
    EXPECT_TRUE(messages().empty());
    Select(0, "");
    ClearMessages();
    EXPECT_EQ(EditCellInPlace(sw), 0); // no window, no message
    EXPECT_TRUE(messages().empty());
}

TEST_F(CellEditing, ARaceCellsTimesAreCheckedBeforeTheResultIsStored)
{
    Select(kSean, "", kRace2); // start and finish times from 18:35:00
    ShowMessageWindows();
    ASSERT_TRUE(se::GetResult(kSean, kRace2));
    // A copy, because RESQ.rec is overwritten by each later GetResult and the old times are still
    // needed for comparison.
    const se::ResRecord before = se::RESQ.rec;
    const struct {
        const char* typed;
        bool refused;
    } kTyped[] = {{"abc", true}, {"19:1o:00", true}, {"19:20:00", false}};
    Script s;
    // All three entries are typed during one call of EditCellInPlace. "abc" and "19:1o:00", which
    // has a letter o among its digits, each bring the message and leave the window open for the
    // next try; "19:20:00" is accepted and lets the call return.
    for (const auto& t : kTyped) {
        s.window("WinEditResult").type("FINISHTIME", t.typed).press("OK");
        if (t.refused) {
            km::test::AnswerMyMessage(s, std::string("The finish time cannot be read: \"") + t.typed + "\"");
            // Runs while the edit window is still open, to show that a refused time has not
            // reached the table even for a moment.
            s.window("WinEditResult").run([before](Window&) {
                ASSERT_TRUE(se::GetResult(kSean, kRace2));
                EXPECT_EQ(se::RESQ.rec.FINISHTIME.str(), before.FINISHTIME.str());
                EXPECT_FALSE(se::SeriesChanged);
            });
        }
    }
    EXPECT_EQ(EditCellInPlace(sw), 0);
    ASSERT_TRUE(se::GetResult(kSean, kRace2));
    EXPECT_EQ(se::RESQ.rec.FINISHTIME.str(), "19:20:00");
    EXPECT_EQ(se::RESQ.rec.STARTTIME.str(), before.STARTTIME.str());
    EXPECT_TRUE(se::SeriesChanged);
}

// ---- Clipboard

TEST_F(CellEditing, CopyPutsTheFieldOnTheClipboardWithoutChangingTheSeries)
{
    Select(kSally, "SailNo");
    // A known text goes on the clipboard first, so that the sail number found there afterwards can
    // only come from the copy.
    platform::ui::SetClipboardText("before");
    EXPECT_EQ(CopyCell(sw), 0);
    EXPECT_EQ(platform::ui::ClipboardText(), "GBR 101");
    EXPECT_EQ(Field(kSally, "SailNo"), "GBR 101");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(CellEditing, CutPutsTheFieldOnTheClipboardLeavesItBlankAndNeedsASave)
{
    Select(kSally, "SailNo");
    EXPECT_EQ(CutCellCommand(sw), 0);
    EXPECT_EQ(platform::ui::ClipboardText(), "GBR 101");
    EXPECT_EQ(Field(kSally, "SailNo"), "");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(Cell(kSally, kSailNoCol).text, "");
    EXPECT_EQ(SaveStatusText(), "Save needed");
}

TEST_F(CellEditing, PasteStoresTheClipboardCutToTheFieldsWidth)
{
    Select(kTom, "SailNo");
    platform::ui::SetClipboardText("IRL 7");
    EXPECT_EQ(PasteCellCommand(sw), 0);
    EXPECT_EQ(Field(kTom, "SailNo"), "IRL 7");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(Cell(kTom, kSailNoCol).text, "IRL 7");

    // 400 characters are more than the field holds. The stored text is compared with the start of
    // the long name at whatever length it has, so the test does not depend on the exact width of
    // the field.
    const std::string longName(400, 'x');
    platform::ui::SetClipboardText(longName);
    Select(kTom, "HelmName");
    PasteCell(sw);
    const std::string stored = Field(kTom, "HelmName");
    EXPECT_LT(stored.size(), longName.size());
    EXPECT_EQ(stored, longName.substr(0, stored.size()));
}

// What another program put on the clipboard comes as a text typed: DEL and the C1 controls go, and
// never take the letter after them with them.
TEST_F(CellEditing, PasteLeavesOutTheControlsNoKeyTypes)
{
    Select(kTom, "HelmName");
    // One byte is one character here. 81 and 9D are C1 controls and 7F is DEL, each placed right
    // before a letter that must stay, so 13 bytes go in and 10 are stored. A hex escape runs on
    // through any hex digits after it, which is why M and n can follow directly while a letter
    // from a to f could not.
    platform::ui::SetClipboardText("Jos\x81\xE9 \x7FMar\x9D\xEDn");
    EXPECT_EQ(PasteCellCommand(sw), 0);
    EXPECT_EQ(Field(kTom, "HelmName"), "Jos\xE9 Mar\xEDn");
}

TEST_F(CellEditing, CellsThatAreNotCompetitorFieldsBeepAndChangeNothing)
{
    struct Case {
        const char* what;
        std::int32_t com;
        const char* field;
        std::int32_t race;
    };
    // A cell counts as a competitor field only with both a competitor and a field name: the first
    // two cases lack the field, the third lacks both, and the last has a field but no competitor.
    const Case cases[] = {{"race cell", kSally, "", kRace1},
                          {"rank column", kSally, "", 0},
                          {"no row", 0, "", 0},
                          {"field without a row", 0, "SailNo", 0}};
    using Routine = int (*)(SeriesWindow&);
    for (const Case& c : cases) {
        for (const Routine routine : {Routine{CutCell}, Routine{CopyCell}, Routine{PasteCell}}) {
            Select(c.com, c.field, c.race);
            // Set again for each of the 12 runs, so that a cut or copy that wrongly wrote to the
            // clipboard would show at once.
            platform::ui::SetClipboardText("clip");
            // The beep counter keeps rising over the whole test, so only the difference of one is
            // checked.
            const int beeps = platform::ui::BeepCount();
            EXPECT_EQ(routine(sw), 0);
            EXPECT_EQ(platform::ui::BeepCount(), beeps + 1) << c.what;
            EXPECT_EQ(platform::ui::ClipboardText(), "clip") << c.what;
        }
    }
    EXPECT_EQ(Field(kSally, "SailNo"), "GBR 101");
    EXPECT_FALSE(se::SeriesChanged);
}

// ---- The cell pop-up

TEST_F(CellEditing, ThePopUpOffersWhatTheCellAllows)
{
    Select(kSally, "", kRace1);
    // A leading ~ marks an item that is turned off, | separates items, and braces enclose a
    // submenu. The code and place submenus come only with a race cell; a field cell is the one
    // that allows cut, copy and paste.
    EXPECT_EQ(BuildCellPopup(sw).text,
              "~Edit cell...|-|~Cut cell|~Copy cell|~Paste cell|-|Edit competitor...|-|Edit race...|-|Edit result...|"
              "Clear result|-|{Set result code of|DNC|DNF|DPI}|{Set result place of|1|2|3|4}");
    Select(kSally, "SailNo");
    EXPECT_EQ(BuildCellPopup(sw).text, "Edit cell...|-|Cut cell|Copy cell|Paste cell|-|Edit competitor...|-|~Edit "
                                       "race...|-|~Edit result...|~Clear result");
    Select(kSally, "");
    EXPECT_EQ(BuildCellPopup(sw).text, "~Edit cell...|-|~Cut cell|~Copy cell|~Paste cell|-|~Edit competitor...|-|~Edit "
                                       "race...|-|~Edit result...|~Clear result");
}

TEST_F(CellEditing, SettingACodeStoresItAndCountsTheCompetitorInUnlessItIsDnc)
{
    for (const auto& [code, excludedAfter] : {std::pair{"DNF", 0}, std::pair{"DNC", 1}}) {
        // The competitor starts out excluded in both passes, so DNF must bring the mark down to 0
        // while DNC must leave it at 1.
        ChangeCompetitor(kTom, [](se::ComRecord& r) { r.EXCLUDE = 1; });
        // Any view other than 1 would do; it makes the return to 1 visible.
        se::SER.serelapsedview = 3;
        // Lowered on each pass, because the pass before has raised it.
        se::SeriesChanged = false;
        Select(kTom, "", kRace2);
        Script s;
        s.popup(code);
        EXPECT_EQ(CellPopup(sw), 0);
        ASSERT_TRUE(se::GetResult(kTom, kRace2));
        EXPECT_EQ(se::RESQ.rec.RESTYPE, se::kResCode) << code;
        EXPECT_EQ(se::RESQ.rec.CODE, code);
        ASSERT_TRUE(se::GetCompetitor(kTom));
        EXPECT_EQ(se::COMQ.rec.EXCLUDE, excludedAfter) << code;
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(se::SER.serelapsedview, 1);
    }
}

TEST_F(CellEditing, SettingAPlaceStoresItAsTheRecordedPosition)
{
    ChangeCompetitor(kSean, [](se::ComRecord& r) { r.EXCLUDE = 1; });
    Select(kSean, "", kRace3);
    Script s;
    s.popup("3");
    CellPopup(sw);
    ASSERT_TRUE(se::GetResult(kSean, kRace3));
    EXPECT_EQ(se::RESQ.rec.RESTYPE, se::kResPlace);
    // The place is kept as text, so it is compared with "3" and not with a number.
    EXPECT_EQ(se::RESQ.rec.RECORDEDPOS, "3");
    ASSERT_TRUE(se::GetCompetitor(kSean));
    EXPECT_EQ(se::COMQ.rec.EXCLUDE, 0);
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(CellEditing, ThePopUpsCellItemsRunTheCellCommands)
{
    Select(kSally, "SailNo");
    Script s;
    s.popup("Copy cell");
    CellPopup(sw);
    EXPECT_EQ(platform::ui::ClipboardText(), "GBR 101");
    // The order matters: the cut blanks the field but leaves its text on the clipboard, and the
    // paste below brings that same text back.
    s.popup("Cut cell");
    CellPopup(sw);
    EXPECT_EQ(Field(kSally, "SailNo"), "");
    s.popup("Paste cell");
    CellPopup(sw);
    EXPECT_EQ(Field(kSally, "SailNo"), "GBR 101");
    s.popup(0); // dismissed: nothing happens
    EXPECT_EQ(CellPopup(sw), 0);
}

// Clear result forgets what was recorded, but the competitor keeps its flight and ratings in the
// race; the series must be saved and the view shows finishing places again.
TEST_F(CellEditing, ThePopUpsClearResultKeepsTheFlightAndRatings)
{
    // The record must be loaded before it is changed, since put writes back the one in the buffer.
    ASSERT_TRUE(se::GetResult(kSally, kRace1));
    se::RESQ.rec.RESTYPE = se::kResPlace;
    se::RESQ.rec.RECORDEDPOS = "2";
    se::RESQ.rec.RACEFLIGHT = "Blue";
    se::RESQ.rec.RATING = "1.05";
    se::RESQ.rec.STICKYRAT = 1;
    se::RESQ.put();
    se::SER.serelapsedview = 4;
    Select(kSally, "", kRace1);
    Script s;
    s.popup("Clear result");
    CellPopup(sw);
    // Loaded again, so that the checks read the stored result and not the values set in the buffer
    // above.
    ASSERT_TRUE(se::GetResult(kSally, kRace1));
    EXPECT_EQ(se::RESQ.rec.RESTYPE, 0);
    EXPECT_EQ(se::RESQ.rec.RECORDEDPOS, "");
    EXPECT_EQ(se::RESQ.rec.RACEFLIGHT, "Blue");
    EXPECT_EQ(se::RESQ.rec.RATING, "1.05");
    EXPECT_EQ(se::RESQ.rec.STICKYRAT, 1);
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(se::SER.serelapsedview, 1);
}

} // namespace
} // namespace km::view::test
