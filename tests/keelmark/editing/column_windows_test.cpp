// The column windows on the club series: Columns lists the columns in rank order (the race columns
// as one row, never the closing blank column), moves them, shows and hides them through its pop-up,
// and Cancel, Escape or the close box leaves the columns and the series' changed mark as they were
// before it opened; Edit column stores what OK says; a column shown, moved and hidden is saved in
// the series file and read back.
#include "keelmark/editing/column_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/series/col.h"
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

using Columns = ClubSeriesTest;

// The columns of COLQ in rank order as "code:view:publish:name", the race columns as "~races" and
// the closing column as "~closing".
std::vector<std::string> ColumnsByRank()
{
    se::Table<se::ColRecord> copy = se::COLQ;
    copy.sort(se::ColByRank);
    std::vector<std::string> out;
    for (long i = 1; i <= copy.records(); ++i) {
        const se::ColRecord& c = copy.at(i);
        const std::string code = c.WHAT == se::kColRaces     ? "~races"
                                 : c.WHAT == se::kColClosing ? "~closing"
                                                             : c.SPEC.str();
        out.push_back(code + ":" + c.VIEW.str() + ":" + c.PUBLISH.str() + ":" + c.NAME.str());
    }
    return out;
}

// Every field of every entry of COLQ (or of another column table), in its order.
std::string WholeColumnTable(const se::Table<se::ColRecord>& columns = se::COLQ)
{
    std::string text;
    for (long i = 1; i <= columns.records(); ++i) {
        for (const auto& field : se::ColFieldDescs()) {
            text += se::StoredFieldText(field.of(columns.at(i))) + "|";
        }
        text += "\n";
    }
    return text;
}

// The columns in use whose rank a column set aside holds too.
int RanksSharedWithSetAside()
{
    int shared = 0;
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        for (long k = 1; k <= se::KOLQ.records(); ++k) {
            shared += se::COLQ.at(i).RANK == se::KOLQ.at(k).RANK ? 1 : 0;
        }
    }
    return shared;
}

// The row of the column with that code in the list; 0 when it is not listed.
int RowOf(const Window& w, const std::string& code)
{
    for (int r = 1; r <= w.rowCount("CQ"); ++r) {
        if (w.cell("CQ", r, 1) == code) {
            return r;
        }
    }
    return 0;
}

// The codes the list will show, in order: the columns by rank without the closing one.
std::vector<std::string> ListOrder()
{
    std::vector<std::string> codes;
    for (const std::string& c : ColumnsByRank()) {
        if (c.rfind("~closing", 0) != 0) {
            codes.push_back(c.substr(0, c.find(':')));
        }
    }
    return codes;
}

int ListRow(const std::vector<std::string>& order, const std::string& code)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == code) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The position of a column in ColumnsByRank.
std::size_t PositionOf(const std::vector<std::string>& byRank, const std::string& code)
{
    for (std::size_t i = 0; i < byRank.size(); ++i) {
        if (byRank[i].rfind(code + ":", 0) == 0) {
            return i;
        }
    }
    return byRank.size();
}

// The row of the race columns in the list.
int RaceRow(const Window& w)
{
    for (int r = 1; r <= w.rowCount("CQ"); ++r) {
        if (w.cell("CQ", r, 1) == "Race columns") {
            return r;
        }
    }
    return 0;
}

const se::ColRecord& Column(std::int32_t what, const std::string& spec)
{
    EXPECT_TRUE(se::GetColumn(what, spec)) << spec;
    return se::COLQ.rec;
}

TEST_F(Columns, ListsTheColumnsInRankOrderWithoutTheClosingColumn)
{
    const std::vector<std::string> byRank = ColumnsByRank();
    Script s;
    s.window("WincolEditAll").run([&](Window& w) {
        EXPECT_EQ(w.rowCount("CQ"), static_cast<int>(byRank.size()) - 1);
        EXPECT_EQ(w.selected("CQ"), 1);
        const int race = RaceRow(w);
        ASSERT_NE(race, 0);
        EXPECT_EQ(w.cell("CQ", race, 4), "(See Edit+Race)");
        for (int r = 1; r <= w.rowCount("CQ"); ++r) {
            EXPECT_EQ(w.cell("CQ", r, 6), std::to_string(r)) << "ranks run 1 to n";
            EXPECT_NE(w.cell("CQ", r, 1), "") << r;
        }
        const int sailNo = RowOf(w, "SailNo");
        ASSERT_NE(sailNo, 0);
        EXPECT_EQ(w.cell("CQ", sailNo, 4), "Sail No");
        EXPECT_EQ(w.cell("CQ", sailNo, 2), "Yes");
        EXPECT_EQ(w.cell("CQ", sailNo, 5), "70");
        EXPECT_EQ(RowOf(w, ""), 0) << "the closing column";
    });
    // The last row cannot move below the closing column.
    s.run([](Window& w) { w.select("CQ", w.rowCount("CQ")); }).press("BUTTON5").press("BUTTON1");
    const int beeps = platform::ui::BeepCount();
    colEditAll();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(ColumnsByRank().back().substr(0, 8), "~closing");
}

TEST_F(Columns, MovesNeedARowThatCanMove)
{
    Script s;
    s.window("WincolEditAll").pick("CQ", 1).press("UP").run([](Window& w) { w.select("CQ", 0); });
    s.press("UP").press("BUTTON5").press("EDITCOL").press("BUTTON1");
    const int beeps = platform::ui::BeepCount();
    colEditAll();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 4);
}

// The columns that the interface switches set aside keep their ranks among those in use, which the
// window numbers 1 to n as it opens: Cancel, Escape and the close box each put back every column as
// it was before, and the series' changed mark, which Edit column's OK set.
TEST_F(Columns, CancelEscapeAndTheCloseBoxLeaveTheColumnsAndTheChangedMarkAsTheyWere)
{
    ASSERT_GT(se::KOLQ.records(), 0) << "the club series sets columns aside";
    ASSERT_EQ(RanksSharedWithSetAside(), 0);
    const std::string before = WholeColumnTable();
    const std::string setAside = WholeColumnTable(se::KOLQ);
    const std::pair<const char*, std::function<void(Script&)>> ways[] = {
        {"Cancel", [](Script& s) { s.press("BUTTON2"); }},
        {"Escape", [](Script& s) { s.key(Key::Escape); }},
        {"close box", [](Script& s) { s.close(); }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        Script s;
        const int helm = ListRow(ListOrder(), "HelmName");
        ASSERT_GT(helm, 1);
        s.window("WincolEditAll").pick("CQ", helm).press("UP").run([helm](Window& w) {
            EXPECT_EQ(w.selected("CQ"), helm - 1);
            EXPECT_EQ(w.cell("CQ", helm - 1, 1), "HelmName");
        });
        s.press("EDITCOL");
        s.window("WincolEdit").expect("COLSPEC", "HelmName").type("COLNAME", "Helm").press("OK");
        s.window("WincolEditAll").run([helm](Window& w) { EXPECT_EQ(w.cell("CQ", helm - 1, 4), "Helm"); });
        s.pick("CQ", 1, Key::MouseRight);
        s.popup("Hide on screen");
        s.window("WincolEditAll").run([](Window&) {
            EXPECT_TRUE(se::SeriesChanged) << "Edit column's OK marks the series";
            EXPECT_GT(RanksSharedWithSetAside(), 0) << "the ranks in use were numbered 1 to n";
        });
        cancel(s);
        EXPECT_EQ(colEditAll(), platform::ui::kCancelled);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(WholeColumnTable(), before);
        EXPECT_EQ(WholeColumnTable(se::KOLQ), setAside);
        EXPECT_EQ(RanksSharedWithSetAside(), 0);
        EXPECT_FALSE(se::SeriesChanged);
    }
}

// OK gives the columns in use back ranks of their own, among which the columns set aside keep their
// places: the file holds no rank twice, so a save, a reopening and a save write the same bytes. With
// nothing changed, OK leaves every column as it was; a move changes only the order of those listed.
TEST_F(Columns, OkSavesRanksThatReadBackAsTheyWereSaved)
{
    ASSERT_GT(se::KOLQ.records(), 0) << "the club series sets columns aside";
    const std::string before = WholeColumnTable();
    const std::string untouched = SaveBytes("untouched.blw");
    const std::pair<const char*, std::function<void(Script&)>> edits[] = {
        {"nothing changed", [](Script&) {}},
        {"a column moved", [](Script& s) { s.pick("CQ", ListRow(ListOrder(), "HelmName")).press("UP"); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        ASSERT_EQ(km::series_file::LoadSeries(File("untouched.blw"), true, true, false), 0);
        Script s;
        s.window("WincolEditAll");
        edit(s);
        s.press("BUTTON1");
        EXPECT_EQ(colEditAll(), platform::ui::kCompleted);
        EXPECT_EQ(RanksSharedWithSetAside(), 0);
        const std::vector<std::string> order = ListOrder();
        const std::string first = SaveBytes("first.blw");
        if (std::string(what) == "nothing changed") {
            EXPECT_EQ(WholeColumnTable(), before);
            EXPECT_EQ(km::series::test::FirstDifference(untouched, first), "");
        }
        ASSERT_EQ(km::series_file::LoadSeries(File("first.blw"), true, true, false), 0);
        EXPECT_EQ(ListOrder(), order);
        EXPECT_EQ(km::series::test::FirstDifference(first, SaveBytes("second.blw")), "");
    }
}

TEST_F(Columns, ThePopUpTurnsViewOrPublishAroundAndNothingElse)
{
    se::SetColumnView(se::kColField, "HelmName", "No");
    se::SetColumnView(se::kColField, "Exclude", "Yes");
    const int helm = ListRow(ListOrder(), "HelmName");
    const int sailNo = ListRow(ListOrder(), "SailNo");
    Script s;
    s.window("WincolEditAll").pick("CQ", helm, Key::MouseRight);
    s.popup("View on screen");
    s.window("WincolEditAll").run([helm](Window& w) { EXPECT_EQ(w.cell("CQ", helm, 2), "Yes"); });
    s.pick("CQ", sailNo, Key::MouseRight);
    s.popup("Hide when publishing");
    s.window("WincolEditAll").pick("CQ", ListRow(ListOrder(), "Exclude"), Key::MouseRight);
    s.popup(0);
    s.window("WincolEditAll").press("BUTTON1");
    EXPECT_EQ(colEditAll(), platform::ui::kCompleted);
    EXPECT_EQ(Column(se::kColField, "HelmName").VIEW.str(), "Yes");
    EXPECT_EQ(Column(se::kColField, "HelmName").PUBLISH.str(), "Yes");
    EXPECT_EQ(Column(se::kColField, "SailNo").VIEW.str(), "Yes");
    EXPECT_EQ(Column(se::kColField, "SailNo").PUBLISH.str(), "No");
    EXPECT_EQ(Column(se::kColField, "Exclude").VIEW.str(), "Yes");
    EXPECT_FALSE(se::SeriesChanged) << "the series view marks the change after the window";
}

TEST_F(Columns, EditColumnStoresNameWidthFormatViewAndPublish)
{
    const std::int32_t rank = Column(se::kColField, "HelmName").RANK;
    Script s;
    s.window("WincolEdit")
        .expect("COLSPEC", "HelmName")
        .expect("COLHTML", "<b>`*`</b>")
        .run([rank](Window& w) {
            EXPECT_TRUE(w.checked("COLVIEW"));
            EXPECT_EQ(w.value("COLWIDTH"), 150);
            EXPECT_EQ(w.value("COLRANK"), rank);
            EXPECT_TRUE(w.enabled("COLNAME"));
        })
        .type("COLNAME", "Helm")
        .type("COLWIDTH", "-5")
        .tick("COLVIEW", false)
        .tick("COLPUBLISH", false)
        .pick("SHEET1", 2)
        .type("COLHTML", "`*`<br>`CrewName`")
        .press("OK");
    colEdit(se::kColField, "HelmName");
    const se::ColRecord& c = Column(se::kColField, "HelmName");
    EXPECT_EQ(c.NAME.str(), "Helm");
    EXPECT_EQ(c.WIDTH, 0);
    EXPECT_EQ(c.VIEW.str(), "No");
    EXPECT_EQ(c.PUBLISH.str(), "No");
    EXPECT_EQ(c.HTML.str(), "`*`<br>`CrewName`");
    EXPECT_EQ(c.RANK, rank);
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(Columns, EditColumnCancelStoresNothing)
{
    Script s;
    s.window("WincolEdit").type("COLNAME", "Helm").press("CANCEL");
    colEdit(se::kColField, "HelmName");
    EXPECT_EQ(Column(se::kColField, "HelmName").NAME.str(), "");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(Columns, TheRaceColumnsKeepTheirHeadingsAndFormat)
{
    Script s;
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", RaceRow(w)); }).press("EDITCOL");
    s.window("WincolEdit").expect("COLSPEC", "").run([](Window& w) {
        EXPECT_FALSE(w.enabled("COLNAME"));
        EXPECT_FALSE(w.enabled("FORMAT"));
    });
    s.type("COLWIDTH", "64").tick("COLPUBLISH", false).press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    colEditAll();
    const se::ColRecord& races = Column(se::kColRaces, "");
    EXPECT_EQ(races.WIDTH, 64);
    EXPECT_EQ(races.PUBLISH.str(), "No");
    EXPECT_EQ(races.VIEW.str(), "Yes");
    EXPECT_EQ(races.NAME.str(), "");
}

TEST_F(Columns, ALongFormatIsListedShortButEditedWhole)
{
    const std::string format = std::string(400, 'x');
    ASSERT_TRUE(se::GetColumn(se::kColField, "SailNo"));
    se::COLQ.rec.HTML = format;
    se::COLQ.put();
    const int sailNo = ListRow(ListOrder(), "SailNo");
    Script s;
    s.window("WincolEditAll").run([&](Window& w) {
        const std::string listed = w.cell("CQ", sailNo, 7);
        EXPECT_LE(listed.size(), 300U);
        EXPECT_FALSE(listed.empty());
        EXPECT_EQ(format.substr(0, listed.size()), listed);
    });
    s.pick("CQ", sailNo).press("EDITCOL");
    s.window("WincolEdit").expect("COLHTML", format).press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    colEditAll();
    EXPECT_EQ(Column(se::kColField, "SailNo").HTML.str(), format);
}

TEST_F(Columns, AColumnShownMovedAndHiddenIsSavedAndReadBack)
{
    se::SetColumnView(se::kColField, "HelmName", "No");
    se::SetColumnPublish(se::kColField, "HelmName", "No");
    std::vector<std::string> order = ListOrder();
    const int helm = ListRow(order, "HelmName");
    ASSERT_GT(helm, 2);
    Script s;
    // Shown on screen and when publishing, then moved two places to the left.
    s.window("WincolEditAll").pick("CQ", helm, Key::MouseRight);
    s.popup("View on screen");
    s.window("WincolEditAll").pick("CQ", helm, Key::MouseRight);
    s.popup("View when publishing");
    s.window("WincolEditAll").pick("CQ", helm).press("UP").press("UP");
    order.erase(order.begin() + helm - 1);
    order.insert(order.begin() + helm - 3, "HelmName");
    // The sail number hidden from both.
    const int sailNo = ListRow(order, "SailNo");
    s.pick("CQ", sailNo, Key::MouseRight);
    s.popup("Hide on screen");
    s.window("WincolEditAll").pick("CQ", sailNo, Key::MouseRight);
    s.popup("Hide when publishing");
    s.window("WincolEditAll").press("BUTTON1");
    colEditAll();
    EXPECT_EQ(ListOrder(), order);
    const std::vector<std::string> edited = ColumnsByRank();
    EXPECT_EQ(edited[PositionOf(edited, "HelmName")], "HelmName:Yes:Yes:");
    EXPECT_EQ(edited[PositionOf(edited, "SailNo")], "SailNo:No:No:Sail No");

    SaveBytes("columns.blw");
    ASSERT_EQ(km::series_file::LoadSeries(File("columns.blw"), true, true, false), 0);
    EXPECT_EQ(ColumnsByRank(), edited);
}

} // namespace
} // namespace km::editing::test
