// The "Select class" window: the rating library's rows sorted by class, the caller's class chosen,
// and OK writing class, rating and wind ratings back cut to the caller's lengths.
#include "keelmark/editing/select_rating_window.h"

#include <gtest/gtest.h>

#include "keelmark/scoring/ratings.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/support/script.h"
#include "tests/support/script_store.h"

namespace km::editing {
namespace {

namespace sc = km::scoring;
namespace sv = km::services;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class SelectRatingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        sv::SetSettingsLocation(false, store_.file("program"));
        AddRating("PY", "Laser", "1100", "");
        AddRating("IRC", "Class B", "1.010", "");
        AddRating("PY", "laser", "1099", "");
        AddRating("PY", "Albacore", "1040", "1,2,3");
    }
    static void AddRating(const char* scheme, const char* cls, const char* rating, const char* wind)
    {
        sc::RATLIBQ.rec.SCHEME = scheme;
        sc::RATLIBQ.rec.CLASS = cls;
        sc::RATLIBQ.rec.RATING = rating;
        sc::RATLIBQ.rec.WINDRATS = wind;
        sc::RATLIBQ.add();
    }
    static std::vector<std::string> Column(Window& w, int column)
    {
        std::vector<std::string> cells;
        for (int row = 1; row <= w.rowCount("RQ"); ++row) {
            cells.push_back(w.cell("RQ", row, column));
        }
        return cells;
    }
    km::test::StoreFolder store_; // a fresh settings store: nothing remembered yet
    std::string cls_ = "LASER";
    std::string rating_;
    std::string wind_ = "old";
};

TEST_F(SelectRatingWindow, ShowAllListsEveryRowByKeyThenRatingAndOkWritesTheChosenRow)
{
    sv::PutSetting("Remember", "SelClassShowAll", "1");
    Script s;
    s.window("WinSelectRating")
        .run([](Window& w) {
            EXPECT_TRUE(w.checked("SHOWALL"));
            EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"albacore", "class b", "laser", "laser"}));
            EXPECT_EQ(Column(w, 4), (std::vector<std::string>{"1040", "1.010", "1099", "1100"}));
            EXPECT_EQ(w.selected("RQ"), 3); // the first row whose class is the caller's, case ignored
        })
        .pick("RQ", 1)
        .press("SELECT");
    SelectRating(cls_, 5, rating_, 10, wind_, 3);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(cls_, "Albac");
    EXPECT_EQ(rating_, "1040");
    EXPECT_EQ(wind_, "1,2");
}

TEST_F(SelectRatingWindow, WithoutShowAllOnlyTheSystemsInUseAreListedAndTheChoiceIsRemembered)
{
    // No scoring system uses a rating system here: the list is empty until Show all is ticked.
    Script s;
    s.window("WinSelectRating")
        .run([](Window& w) { EXPECT_EQ(w.rowCount("RQ"), 0); })
        .tick("SHOWALL")
        .run([](Window& w) { EXPECT_EQ(w.rowCount("RQ"), 4); })
        .pick("RQ", 2, Key::MouseLeft2);
    SelectRating(cls_, 100, rating_, 10, wind_, 100);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(cls_, "Class B");
    EXPECT_EQ(rating_, "1.010");
    EXPECT_EQ(wind_, "");
    EXPECT_EQ(sv::GetSetting("Remember", "SelClassShowAll", ""), "1");
}

TEST_F(SelectRatingWindow, CancelAndOkOnAnEmptyListChangeNothing)
{
    Script s;
    s.window("WinSelectRating").press("SELECT").press("CANCEL");
    SelectRating(cls_, 100, rating_, 10, wind_, 100);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(cls_, "LASER");
    EXPECT_EQ(wind_, "old");
    EXPECT_EQ(sv::GetSetting("Remember", "SelClassShowAll", "unset"), "unset");
}

} // namespace
} // namespace km::editing
