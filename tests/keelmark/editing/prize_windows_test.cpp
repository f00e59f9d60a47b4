// The prize windows on the club series (prizes "Overall" for 3 and "First lady" for 1): the list, New,
// Edit and Delete, Cancel putting every prize back, Edit prize with its competitor selection, a prize
// saved in the series file and read back, and Select competitors for prize.
#include "keelmark/editing/prize_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/comexpr.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

using Prizes = ClubSeriesTest;

// A packed selection starts with a field and its value, separated by ^. SERPRIZEQ stores this form
// in PACKED, and ComExprText turns it into the text shown to the user.
const std::string kLadies = "HelmSex^Female^^^^^^^^^^^=^=^=^=^=^=";

// "category|num|packed" of every prize, in table order.
std::vector<std::string> StoredPrizes()
{
    std::vector<std::string> prizes;
    for (long i = 1; i <= se::SERPRIZEQ.records(); ++i) {
        const se::PrizeRecord& p = se::SERPRIZEQ.at(i);
        // COMEXPR is left out because it is only text made from PACKED, which the window may
        // refresh without the prize having changed.
        prizes.push_back(p.CATEGORY.str() + "|" + std::to_string(p.NUM) + "|" + p.PACKED.str());
    }
    return prizes;
}

// The rows the list shows: category, selection text and number.
std::vector<std::string> ListedPrizes(const Window& w)
{
    std::vector<std::string> rows;
    // Reads the cells of the window and not the table, so a difference between the two would show.
    for (int r = 1; r <= w.rowCount("PQ"); ++r) {
        rows.push_back(w.cell("PQ", r, 1) + "|" + w.cell("PQ", r, 2) + "|" + w.cell("PQ", r, 3));
    }
    return rows;
}

TEST_F(Prizes, ListsThePrizesWithTheirSelectionsAsText)
{
    // Plants a text that does not match PACKED. The list has to show the text worked out anew, and
    // after OK the table holds it too, so a stored COMEXPR is not relied upon.
    se::SERPRIZEQ.change(2, [](se::PrizeRecord& p) { p.COMEXPR = "stale"; });
    const std::string ladies = se::ComExprText(kLadies);
    Script s;
    s.window("WinEditPrizes").run([&](Window& w) {
        EXPECT_EQ(ListedPrizes(w),
                  (std::vector<std::string>{"Overall|" + se::ComExprText("") + "|3", "First lady|" + ladies + "|1"}));
        EXPECT_EQ(w.selected("PQ"), 1);
    });
    s.press("OK");
    EditPrizes();
    EXPECT_EQ(se::SERPRIZEQ.at(2).COMEXPR.str(), ladies);
}

// New works in two ways. With a row selected it appends a copy whose category gets "New " in
// front, and selects it. With none selected it appends a default prize for 1 with an empty
// selection.
TEST_F(Prizes, NewCopiesTheSelectedPrizeOrMakesADefaultOne)
{
    Script s;
    s.window("WinEditPrizes").pick("PQ", 2).press("NEW").run([](Window& w) { EXPECT_EQ(w.selected("PQ"), 3); });
    // Selecting row 0 means no row. The default prize is added as row 4, yet the selection goes to
    // row 1, not to the new row.
    s.run([](Window& w) { w.select("PQ", 0); }).press("NEW").run([](Window& w) {
        EXPECT_EQ(w.selected("PQ"), 1);
        EXPECT_EQ(w.rowCount("PQ"), 4);
        EXPECT_EQ(w.cell("PQ", 4, 2), se::ComExprText(""));
    });
    s.press("OK");
    EditPrizes();
    EXPECT_EQ(StoredPrizes(), (std::vector<std::string>{"Overall|3|", "First lady|1|" + kLadies,
                                                        "New First lady|1|" + kLadies, "Description of prize|1|"}));
    EXPECT_EQ(se::SERPRIZEQ.at(3).COMEXPR.str(), se::ComExprText(kLadies));
    EXPECT_TRUE(se::SeriesChanged);
}

// Without a selected row DELETE and EDIT each beep once and do nothing else, hence the 2. No Edit
// prize window is scripted, because EDIT must not open one.
TEST_F(Prizes, DeleteRemovesTheSelectedPrizeAndBeepsWithoutOne)
{
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinEditPrizes").pick("PQ", 1).press("DELETE").run([](Window& w) { w.select("PQ", 0); });
    s.press("DELETE").press("EDIT").press("OK");
    EditPrizes();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 2);
    EXPECT_EQ(StoredPrizes(), (std::vector<std::string>{"First lady|1|" + kLadies}));
}

// Changes both prizes through Edit prize, adds a third and deletes the first, so Cancel has to
// undo edits, an addition and a deletion together, including edits already accepted with OK in the
// inner window.
TEST_F(Prizes, CancelPutsEveryPrizeBackIncludingEditsMadeInEditPrize)
{
    const std::vector<std::string> before = StoredPrizes();
    Script s;
    s.window("WinEditPrizes").pick("PQ", 1).press("EDIT");
    s.window("WinEditPrize").type("CATEGORY", "Renamed").type("NUM", "7").press("OK");
    s.window("WinEditPrizes").run([](Window& w) { EXPECT_EQ(w.cell("PQ", 1, 1), "Renamed"); });
    // Picking a row with MouseLeft2 opens Edit prize just as the EDIT button does.
    s.pick("PQ", 2, Key::MouseLeft2);
    s.window("WinEditPrize").type("NUM", "2").press("OK");
    s.window("WinEditPrizes").press("NEW").pick("PQ", 1).press("DELETE").press("CANCEL");
    EditPrizes();
    EXPECT_EQ(StoredPrizes(), before);
    // Cancel restores the prizes but not the flag: the series still counts as changed.
    EXPECT_TRUE(se::SeriesChanged);
}

// EditPrize works on the table row it is given, here 2. The selection window hands its result back
// to Edit prize, and only OK there stores category, number and selection together.
TEST_F(Prizes, EditPrizeShowsTheSelectionAndStoresTheWindowOnOk)
{
    Script s;
    s.window("WinEditPrize")
        .expect("CATEGORY", "First lady")
        .expect("NUM", "1")
        .expect("COMEXPR", se::ComExprText(kLadies))
        .type("CATEGORY", "First visitor")
        .type("NUM", "3")
        .press("SELECT");
    // BUTTON4 clears the selection: after OK the prize window shows the text of an empty one.
    s.window("WincomExprEditPacked").expect("CAPTION", "Eligible competitors").press("BUTTON4").press("OK");
    s.window("WinEditPrize").expect("COMEXPR", se::ComExprText("")).press("OK");
    EditPrize(2);
    EXPECT_TRUE(se::SeriesChanged);
    const se::PrizeRecord& p = se::SERPRIZEQ.at(2);
    EXPECT_EQ(p.CATEGORY.str(), "First visitor");
    EXPECT_EQ(p.NUM, 3);
    EXPECT_EQ(p.COMEXPR.str(), se::ComExprText(p.PACKED.str()));
    // Compares the texts and not PACKED itself, so a cleared selection may still have a packed
    // form that is not an empty string.
    EXPECT_EQ(se::ComExprText(p.PACKED.str()), se::ComExprText(""));
}

// Cancel in Edit prize leaves SeriesChanged alone, unlike Cancel in the list after prizes were
// edited.
TEST_F(Prizes, EditPrizeCancelChangesNothing)
{
    const std::vector<std::string> before = StoredPrizes();
    Script s;
    s.window("WinEditPrize").type("CATEGORY", "Gone").press("CANCEL");
    EditPrize(1);
    EXPECT_EQ(StoredPrizes(), before);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(Prizes, AnEditedPrizeIsSavedInTheSeriesFileAndReadBack)
{
    Script s;
    s.window("WinEditPrize").type("CATEGORY", "Youth helm").type("NUM", "2").press("SELECT");
    // The drop list shows "Sail No", but the packed form holds the field as "SailNo", followed by
    // the value from V11.
    s.window("WincomExprEditPacked").pick("F11", "Sail No").type("V11", "IRL 7").press("OK");
    s.window("WinEditPrize").press("OK");
    EditPrize(1);
    const std::string packed = se::SERPRIZEQ.at(1).PACKED.str();
    // rfind with position 0 tests only how the text starts; the rest of the packed form is left
    // open.
    ASSERT_EQ(packed.rfind("SailNo^IRL 7^", 0), 0U) << packed;
    // Copied before loading, since LoadSeries fills the same table that StoredPrizes reads. Equal
    // lists then mean that category, number and packed selection all survived the file.
    const std::vector<std::string> edited = StoredPrizes();

    SaveBytes("prizes.blw");
    ASSERT_EQ(km::series_file::LoadSeries(File("prizes.blw"), true, true, false), 0);
    EXPECT_EQ(StoredPrizes(), edited);
    EXPECT_EQ(se::SERPRIZEQ.at(1).CATEGORY.str(), "Youth helm");
}

// HANDLEQ is both input and result: its handles fill SELQ, the other competitors go to ALLQ, and
// OK writes SELQ back. The lists start at 3 and 1, two ADDs make them 1 and 3, and one REMOVE
// leaves 2 selected.
TEST_F(Prizes, SelectCompetitorsForPrizeMovesCompetitorsBetweenTheLists)
{
    se::HANDLEQ.free();
    se::HANDLEQ.rec.HANDLE = kSean;
    se::HANDLEQ.add();
    Script s;
    s.window("WinSelectCompetitorsForPrize").run([](Window& w) {
        EXPECT_EQ(w.rowCount("ALLQ"), 3);
        EXPECT_EQ(w.rowCount("SELQ"), 1);
        EXPECT_EQ(w.selected("ALLQ"), 1);
    });
    s.pick("ALLQ", 1).press("ADD").pick("ALLQ", 1).press("ADD").run([](Window& w) {
        EXPECT_EQ(w.rowCount("ALLQ"), 1);
        EXPECT_EQ(w.rowCount("SELQ"), 3);
        EXPECT_EQ(w.selected("ALLQ"), 1);
    });
    s.pick("SELQ", 1).press("REMOVE").run([](Window& w) { EXPECT_EQ(w.rowCount("SELQ"), 2); });
    // ADD without a selected row beeps and moves nothing, so two handles are still stored.
    s.run([](Window& w) { w.select("ALLQ", 0); }).press("ADD").press("OK");
    // The count can be taken after the script is written, because nothing plays until
    // SelectCompetitorsForPrize is called.
    const int beeps = platform::ui::BeepCount();
    EXPECT_EQ(SelectCompetitorsForPrize(), platform::ui::kCompleted);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(se::HANDLEQ.records(), 2);
}

// Moves happen only in the window's lists until OK, so after Cancel HANDLEQ still holds just kTom.
TEST_F(Prizes, SelectCompetitorsForPrizeCancelKeepsTheHandles)
{
    se::HANDLEQ.free();
    se::HANDLEQ.rec.HANDLE = kTom;
    se::HANDLEQ.add();
    Script s;
    s.window("WinSelectCompetitorsForPrize").pick("ALLQ", 1).press("ADD").press("CANCEL");
    EXPECT_EQ(SelectCompetitorsForPrize(), platform::ui::kCancelled);
    ASSERT_EQ(se::HANDLEQ.records(), 1);
    EXPECT_EQ(se::HANDLEQ.at(1).HANDLE, kTom);
}

} // namespace
} // namespace km::editing::test
