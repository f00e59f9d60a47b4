// Texts that the series file keeps as parts of one "|"-joined value, typed with a "|" into their
// windows by script: a column's heading and publishing format (Columns), a prize's category (Prizes)
// and a scoring code's description and format (Edit scoring code). Saved, opened again, they read as
// typed and the published page shows them as typed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "keelmark/editing/column_windows.h"
#include "keelmark/editing/prize_windows.h"
#include "keelmark/editing/scoring_systems.h"
#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;
using ::testing::Not;

class JoinedTexts : public ResultsPageTest {
protected:
    // Saves the series, ends it as closing does and opens the saved file (with the points it was
    // saved with), sorted as the series was before. A message on the way would open a window that no
    // script answers.
    void SaveAndReopen()
    {
        SaveBytes("typed.blw");
        Clean();
        ASSERT_EQ(km::series_file::LoadSeries(File("typed.blw"), true, true, false), 0);
        SortViewByRank();
    }
};

// The row of a column in the Columns window's list.
int ColumnRow(const Window& w, const std::string& code)
{
    for (int r = 1; r <= w.rowCount("CQ"); ++r) {
        if (w.cell("CQ", r, 1) == code) {
            return r;
        }
    }
    ADD_FAILURE() << code << " is not listed";
    return 0;
}

TEST_F(JoinedTexts, AColumnsHeadingAndFormatHoldingABarComeBackAndArePublished)
{
    const char* crews[] = {"Bob Hill", "Jo Park", "Liam Roe", "Kay Dunn"};
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.change(i, [&](se::ComRecord& c) { c.CREWNAME = crews[i - 1]; });
    }
    Script s;
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "CrewName")); }).press("EDITCOL");
    s.window("WincolEdit")
        .expect("COLSPEC", "CrewName")
        .type("COLNAME", "Crew | Mate")
        .tick("COLVIEW", true)
        .tick("COLPUBLISH", true)
        .press("OK");
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "HelmName")); }).press("EDITCOL");
    s.window("WincolEdit").pick("SHEET1", 2).type("COLHTML", "`*` | `Club`").press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    km::editing::colEditAll();

    SaveAndReopen();
    ASSERT_TRUE(se::GetColumn(se::kColField, "CrewName"));
    EXPECT_EQ(se::COLQ.rec.NAME, "Crew | Mate");
    EXPECT_EQ(se::COLQ.rec.HTML, "");
    EXPECT_EQ(se::COLQ.rec.PUBLISH, "Yes");
    ASSERT_TRUE(se::GetColumn(se::kColField, "HelmName"));
    EXPECT_EQ(se::COLQ.rec.NAME, "");
    EXPECT_EQ(se::COLQ.rec.HTML, "`*` | `Club`");

    se::SER.serpubincludeseries = 1;
    const std::string summary = Publish();
    EXPECT_THAT(summary, HasSubstr("<th>Crew | Mate</th>"));
    for (const char* crew : crews) {
        EXPECT_THAT(summary, HasSubstr(std::string("<td>") + crew + "</td>"));
    }
    // A "|" of a publishing format is a line break in the cell.
    EXPECT_THAT(summary, HasSubstr("<td>Sally Jones <br> Brixham YC</td>"));
    EXPECT_THAT(summary, Not(HasSubstr("Mate</td>")));
}

TEST_F(JoinedTexts, APrizeCategoryHoldingABarComesBackAndIsPublished)
{
    Script s;
    s.window("WinEditPrizes").pick("PQ", 2).press("EDIT");
    s.window("WinEditPrize").expect("CATEGORY", "First lady").type("CATEGORY", "Best visitor | Lakeside").press("OK");
    s.window("WinEditPrizes").press("OK");
    EXPECT_EQ(km::editing::EditPrizes(), 1);
    const std::string packed = se::SERPRIZEQ.at(2).PACKED.str();

    SaveAndReopen();
    ASSERT_EQ(se::SERPRIZEQ.records(), 2);
    EXPECT_EQ(se::SERPRIZEQ.at(2).CATEGORY, "Best visitor | Lakeside");
    EXPECT_EQ(se::SERPRIZEQ.at(2).PACKED, packed);

    se::SER.serpubincludeprizes = 1;
    const std::string prizes = Between(Publish(), "<h3 class=\"prizestitle\">", "</table>");
    EXPECT_THAT(prizes, HasSubstr("<td>Best visitor | Lakeside</td>\n<td>1st</td>"));
    EXPECT_EQ(Count(prizes, "prizerow\">"), 4);
}

TEST_F(JoinedTexts, AScoringCodesDescriptionAndFormatHoldingABarComeBackAndArePublished)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF", Key::MouseLeft2);
    s.window("WinscrEditCode").type("DESC", "Retired | see SI 14").type("FORMAT", "p|c").press("OK");
    s.window("WinscrEdit").press("OK");
    km::editing::scrEdit(se::SCRQ.at(1).HANDLE);
    std::string before;
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        before += se::ScrCodeValue(se::SCRCODEQ.at(i)) + "\n";
    }

    SaveAndReopen();
    std::string after;
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        after += se::ScrCodeValue(se::SCRCODEQ.at(i)) + "\n";
    }
    EXPECT_EQ(after, before);
    ASSERT_EQ(se::SCRCODEQ.records(), 3);
    const se::ScrCodeRecord& dnf = se::SCRCODEQ.at(2);
    EXPECT_EQ(dnf.CODE, "DNF");
    EXPECT_EQ(dnf.DESC, "Retired | see SI 14");
    EXPECT_EQ(dnf.FORMAT, "p|c");
    EXPECT_EQ(dnf.METHOD, "Race entries + 1");

    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecodes = 1;
    const std::string codes = Between(Publish(), "<h3 class=\"codestitle\">", "</table>");
    EXPECT_THAT(codes, HasSubstr("<td>DNF</td>\n<td>Retired | see SI 14</td>\n<td>5</td>"));
}

} // namespace
} // namespace km::publishing::test
