// The cell editor: one competitor field edited in a drop-down of the values in use, stored on Enter.
#include "keelmark/editing/edit_cell.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "platform/files/codepage.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"

namespace km::editing {
namespace {

namespace se = km::series;
using platform::ui::ControlKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// Handles in club-4x3.blw.
constexpr std::int32_t kSally = 2; // helm "Sally Jones"
constexpr std::int32_t kTom = 3;
constexpr std::int32_t kSean = 4;

class EditCellWindow : public se::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        se::SeriesChanged = false;
    }
    static void SetField(std::int32_t com, const char* key, const std::string& value)
    {
        ASSERT_TRUE(se::GetCompetitor(com));
        se::SetCompField(key, value);
        se::COMQ.put();
    }
    static std::string Field(std::int32_t com, const char* key)
    {
        EXPECT_TRUE(se::GetCompetitor(com));
        return se::GetCompField(key);
    }
};

TEST(EditCellLayout, OneDropDownEntryWithItsTip)
{
    Window w("WinEditCell");
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.caption(), "Field name");
    EXPECT_EQ(w.kind("FIELDDATA"), ControlKind::Combo);
    EXPECT_EQ(w.tip("FIELDDATA"),
              "Use the Esc key to cancel this window or the\r\nEnter key to save your changes/selection.");
    EXPECT_TRUE(w.resizable());
    w.endNow();
}

TEST_F(EditCellWindow, AHelmNameOffersItselfFirstThenEveryOtherNameOfAnyCrewRole)
{
    SetField(kTom, "CrewName", "sally JONES "); // the same name in another case: not offered again
    SetField(kSean, "OwnerName", "Pat Kelly");
    const std::string heading = se::ColumnHeading(se::kColField, "HelmName", true);
    Script s;
    s.window("WinEditCell")
        .expect("FIELDDATA", "Sally Jones")
        .run([heading](Window& w) {
            EXPECT_EQ(w.caption(), heading);
            std::vector<std::string> items;
            for (int i = 1; i <= w.rowCount("FIELDDATA"); ++i) {
                items.push_back(w.cell("FIELDDATA", i, 1));
            }
            const std::vector<std::string> expected{"Sally Jones", "Ann Lee", "Pat Kelly", "Se\xe1n \xd3 Briain",
                                                    "Tom Brown"};
            EXPECT_EQ(items, expected);
        })
        .type("FIELDDATA", "Sally Smith")
        .key(Key::Enter, "FIELDDATA");
    EXPECT_EQ(EditCell(10, 20, kSally, "HelmName"), platform::ui::kCompleted);
    EXPECT_EQ(Field(kSally, "HelmName"), "Sally Smith");
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(EditCellWindow, AnOtherFieldOffersItsOwnValuesAndAChosenOneIsStored)
{
    Script s;
    s.window("WinEditCell")
        .expect("FIELDDATA", "GBR 101")
        .run([](Window& w) {
            EXPECT_EQ(w.rowCount("FIELDDATA"), 4);
            EXPECT_EQ(w.cell("FIELDDATA", 2, 1), "GBR 202");
        })
        .pick("FIELDDATA", "IRL 7")
        .key(Key::Enter, "FIELDDATA");
    EXPECT_EQ(EditCell(0, 0, kSally, "SailNo"), platform::ui::kCompleted);
    EXPECT_EQ(Field(kSally, "SailNo"), "IRL 7");
}

// A person's photo is the name of a picture file: the cell editor shows it as the system names it,
// and a name typed there with letters Windows-1252 lacks is stored as the system's bytes. Any other
// field takes what is typed as a text, where such a letter is "?".
TEST_F(EditCellWindow, APhotoIsTakenAsAFileNameAndANameAsAText)
{
    const std::string photo = platform::files::NameFromSystem("/pics/\u0141\u00f3d\u017a/sally.jpg");
    SetField(kSally, "HelmPhoto", photo);
    const std::string typed = platform::files::NameFromSystem("/pics/\u017bagle.jpg");
    Script s;
    s.window("WinEditCell").expect("FIELDDATA", photo).keyboard("", typed).key(Key::Enter, "FIELDDATA");
    EXPECT_EQ(EditCell(0, 0, kSally, "HelmPhoto"), platform::ui::kCompleted);
    EXPECT_EQ(platform::files::NameToSystem(Field(kSally, "HelmPhoto")), "/pics/\u017bagle.jpg");
    s.window("WinEditCell").keyboard("", typed).key(Key::Enter, "FIELDDATA");
    EXPECT_EQ(EditCell(0, 0, kSally, "HelmName"), platform::ui::kCompleted);
    EXPECT_EQ(Field(kSally, "HelmName"), "/pics/?agle.jpg");
}

TEST_F(EditCellWindow, EscLeavesTheSeriesUnchanged)
{
    Script s;
    s.window("WinEditCell").type("FIELDDATA", "Somebody else").key(Key::Escape, "FIELDDATA");
    EXPECT_EQ(EditCell(0, 0, kSally, "HelmName"), platform::ui::kCancelled);
    EXPECT_EQ(Field(kSally, "HelmName"), "Sally Jones");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(EditCellWindow, WithoutAFieldOrACompetitorItBeepsAndOpensNoWindow)
{
    for (const auto& [com, key] : {std::pair{kSally, ""}, std::pair{std::int32_t{0}, "HelmName"}}) {
        const int beeps = platform::ui::BeepCount();
        Script s; // a window that opened would find no action and fail the test
        EXPECT_EQ(EditCell(0, 0, com, key), platform::ui::kCancelled) << key;
        EXPECT_EQ(platform::ui::BeepCount(), beeps + 1) << key;
    }
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing
