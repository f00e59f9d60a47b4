// The Rearrange recorded places window on the club series: the races and starts it offers, the
// finishers it lists, the moves and typed places, and what OK stores, checked result by result.
#include "keelmark/editing/rearrange_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class RearrangePlaces : public ClubSeriesTest {
protected:
    // Places 1 to 4 in race 3: Sally, Tom, Sean, GBR 33.
    void SetUp() override
    {
        ClubSeriesTest::SetUp();
        const std::int32_t order[] = {kSally, kTom, kSean, kGbr33};
        for (int i = 0; i < 4; ++i) {
            // Places are stored as text, counting from 1 while the array counts from 0: kSally at
            // index 0 gets "1", kGbr33 at index 3 gets "4".
            Record(order[i], std::to_string(i + 1));
        }
    }
    // Overwrites type, place and code together, so a call with the defaults turns a coded result
    // back into a plain place with no code.
    static void Record(std::int32_t com, const std::string& place, std::int32_t type = se::kResPlace,
                       const std::string& code = "")
    {
        ChangeResult(com, kRace3, [&](se::ResRecord& r) {
            r.RESTYPE = type;
            r.RECORDEDPOS = place;
            r.CODE = code;
        });
    }
    static std::string Recorded(std::int32_t com)
    {
        // The look-up brings the result into RESQ.rec, which the next line reads, so it has to
        // come first.
        EXPECT_TRUE(se::GetResult(com, kRace3));
        return se::RESQ.rec.RECORDEDPOS.str();
    }
};

// The rows as "old/new/sign".
std::vector<std::string> Rows(const Window& w)
{
    std::vector<std::string> rows;
    for (int r = 1; r <= w.rowCount("CQ"); ++r) {
        // Columns 2, 3 and 4 make the text. "4/1/-" is a boat recorded 4th that now stands 1st:
        // minus marks a smaller place number, plus a larger one, and an unchanged place has no
        // sign.
        rows.push_back(w.cell("CQ", r, 2) + "/" + w.cell("CQ", r, 3) + "/" + w.cell("CQ", r, 4));
    }
    return rows;
}

TEST_F(RearrangePlaces, OffersEveryRaceAndItsStartsAndListsTheStartsFinishers)
{
    Script s;
    // Race 1's only start holds nobody of the series.
    s.window("WinEditPositions").expect("SQ", "Lasers").run([](Window& w) {
        EXPECT_EQ(w.value("RQ"), 1);
        EXPECT_EQ(w.rowCount("CQ"), 0);
        EXPECT_TRUE(w.hidden("EDITPLACE"));
    });
    s.pick("RQ", 3).run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"1/1/", "2/2/", "3/3/", "4/4/"}));
        EXPECT_EQ(w.selected("CQ"), 1);
    });
    s.press("CANCEL");
    // With 0 in place of a race the window opens on race 1. Picking race 3 fills the list, and
    // looking through the races leaves the series unchanged.
    EditPositions(0);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(RearrangePlaces, TypingAPlaceMovesTheRowAndOkStoresTheNewPlaces)
{
    Script s;
    // A digit pressed in the list opens the entry box with that digit already in it. OK and the
    // list stay disabled until the typing ends, so a half-typed place cannot be stored.
    s.window("WinEditPositions").pick("CQ", 4).key(Key::Digit1, "CQ").run([](Window& w) {
        EXPECT_FALSE(w.hidden("EDITPLACE"));
        EXPECT_EQ(w.text("EDITPLACE"), "1");
        EXPECT_EQ(w.cell("CQ", 4, 4), "Edit");
        EXPECT_FALSE(w.enabled("OK"));
        EXPECT_FALSE(w.enabled("CQ"));
    });
    s.key(Key::Enter, "EDITPLACE").run([](Window& w) {
        // GBR 33 goes from 4 to 1 and the three boats it passes each drop one place. The selection
        // follows the moved row.
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"4/1/-", "1/2/+", "2/3/+", "3/4/+"}));
        EXPECT_EQ(w.selected("CQ"), 1);
        EXPECT_TRUE(w.hidden("EDITPLACE"));
        EXPECT_TRUE(w.enabled("OK"));
    });
    s.press("OK");
    EditPositions(kRace3);
    EXPECT_EQ(Recorded(kGbr33), "1");
    EXPECT_EQ(Recorded(kSally), "2");
    EXPECT_EQ(Recorded(kTom), "3");
    EXPECT_EQ(Recorded(kSean), "4");
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(RearrangePlaces, APlaceBeyondTheLastIsRefusedAndEscLeavesTheOrder)
{
    Script s;
    // No row is picked first, as the window opens with row 1 selected. The refused 9 leaves the
    // entry box open, so the typing can be corrected or given up with Esc.
    s.window("WinEditPositions").key(Key::Digit9, "CQ").key(Key::Enter, "EDITPLACE");
    km::test::AnswerMyMessage(s, "Max valid place is 4");
    s.window("WinEditPositions").run([](Window& w) { EXPECT_FALSE(w.hidden("EDITPLACE")); });
    s.key(Key::Escape, "EDITPLACE").run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"1/1/", "2/2/", "3/3/", "4/4/"}));
        EXPECT_TRUE(w.enabled("OK"));
    });
    // Esc closes the window again once the typing is over.
    s.key(Key::Escape, "CQ");
    EditPositions(kRace3);
    EXPECT_EQ(Recorded(kSally), "1");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(RearrangePlaces, UpAndDownExchangePlacesAndBeepAtTheEnds)
{
    // The beep count runs on from whatever sounded earlier, so only the difference from this
    // starting value is checked.
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinEditPositions").pick("CQ", 1).press("MOVEUP").press("MOVEDOWN").run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"2/1/-", "1/2/+", "3/3/", "4/4/"}));
        EXPECT_EQ(w.selected("CQ"), 2);
    });
    // Down on the last row beeps and moves nothing, then Up exchanges GBR 33 with Sean. With the
    // earlier Up on row 1 that makes two beeps.
    s.pick("CQ", 4).press("MOVEDOWN").press("MOVEUP").press("OK");
    EditPositions(kRace3);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 2);
    EXPECT_EQ(Recorded(kTom), "1");
    EXPECT_EQ(Recorded(kSally), "2");
    EXPECT_EQ(Recorded(kGbr33), "3");
    EXPECT_EQ(Recorded(kSean), "4");
}

// A row dragged with the mouse and dropped on another row takes the place just before that row,
// up the list or down it; a row dropped on itself beeps and stays.
TEST_F(RearrangePlaces, ARowDraggedOntoAnotherTakesThePlaceJustBeforeIt)
{
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinEditPositions").dragRow("CQ", 4, 2).run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"1/1/", "4/2/-", "2/3/+", "3/4/+"}));
        EXPECT_EQ(w.selected("CQ"), 2);
    });
    // The dragged row leaves its old position first, so row 1 dropped on row 4 ends at place 3,
    // just ahead of Sean, who keeps place 4.
    s.dragRow("CQ", 1, 4).run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"4/1/-", "2/2/", "1/3/+", "3/4/+"}));
        EXPECT_EQ(w.selected("CQ"), 3);
    });
    s.dragRow("CQ", 2, 2).run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"4/1/-", "2/2/", "1/3/+", "3/4/+"}));
    });
    s.press("OK");
    EditPositions(kRace3);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(Recorded(kGbr33), "1");
    EXPECT_EQ(Recorded(kTom), "2");
    EXPECT_EQ(Recorded(kSally), "3");
    EXPECT_EQ(Recorded(kSean), "4");
}

// Opening the window already closes the gaps: Tom's 5 with DPI becomes 2 because only Sally is
// placed ahead of him. GBR 33 has DPI but no place, so it is listed without numbers and OK stores
// "0" for it.
TEST_F(RearrangePlaces, PenaltyCodesAreListedAndOtherCodesAreNot)
{
    Record(kTom, "5", se::kResCode, "DPI");
    Record(kSean, "", se::kResCode, "DNF");
    Record(kGbr33, "", se::kResCode, "DPI");
    Script s;
    s.window("WinEditPositions").run([](Window& w) {
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"1/1/", "5 DPI/2/-", "DPI//"}));
    });
    s.press("OK");
    EditPositions(kRace3);
    EXPECT_EQ(Recorded(kSally), "1");
    EXPECT_EQ(Recorded(kTom), "2");
    EXPECT_EQ(Recorded(kGbr33), "0");
    EXPECT_EQ(Recorded(kSean), "") << "not listed, not stored";
    // ASSERT ends the test if the look-up fails, so the code is not read from a record left by an
    // earlier one. Renumbering changed Tom's place but kept his code.
    ASSERT_TRUE(se::GetResult(kTom, kRace3));
    EXPECT_EQ(se::RESQ.rec.CODE.str(), "DPI");
}

TEST_F(RearrangePlaces, CancelStoresNothing)
{
    Script s;
    // Up on row 2 would have put Tom ahead of Sally; both keep their recorded places because moves
    // reach the results only through OK.
    s.window("WinEditPositions").pick("CQ", 2).press("MOVEUP").press("CANCEL");
    EditPositions(kRace3);
    EXPECT_EQ(Recorded(kSally), "1");
    EXPECT_EQ(Recorded(kTom), "2");
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing::test
