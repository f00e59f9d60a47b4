// Real key presses on the series window's grid: F9 opens the Score series window, Enter and F2 the
// cell editor on the selected competitor field.
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

class SeriesKeys : public SeriesWindowTest {
public:
    void RunWindow() { Run(); }
};

// The grid position of a field's column, or with a blank code of the last race column (the race
// not sailed yet in the club series).
int GridColumn(SeriesWindow& sw, std::int32_t kind, const std::string& code = "")
{
    BuildGridRows(sw);
    std::int32_t what = 0;
    std::string spec;
    int found = 0;
    for (long n = 1; se::GetViewColumn(n, what, spec); ++n) {
        if (what == kind && (code.empty() || spec == code)) {
            found = static_cast<int>(n);
        }
    }
    EXPECT_NE(found, 0) << "no such column";
    return found;
}

long CountSailNumbers(const std::string& sailNo)
{
    long n = 0;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        n += se::COMQ.at(i).SAILNO == sailNo ? 1 : 0;
    }
    return n;
}

// Alt and a letter as the user presses them: Alt+F opens the File menu, as on every desktop, and
// the filter box has a letter of its own that no menu takes.
TEST_F(SeriesKeys, AltFOpensTheFileMenuAndAltRTheFilter)
{
    OpenFixture("series/club-4x3.blw");
    Script s;
    s.window("WinSeries").run([](Window&) {
        PressOnGrid(Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt+F opened no menu";
        EXPECT_EQ(menu->title().toStdString(), "&File");
        menu->close();
        PressOnGrid(Qt::Key_R, Qt::AltModifier);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), "SFILTER");
    });
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesKeys, F9OpensTheScoreSeriesWindow)
{
    OpenFixture("scoring/lowpoint-discards.blw");
    Script s;
    s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_F9); });
    s.window("WinScoreSeriesUI").expect("SCORE", "&Score series").press("CANCEL");
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

// F11 opens the sail-number wizard with the race number ready to be typed over: the digit typed
// replaces it, Enter goes on to that race, and Esc there ends the wizard without a change.
TEST_F(SeriesKeys, F11OpensTheSailNumberWizardAtATypedRaceAndEscEndsIt)
{
    OpenFixture("series/club-4x3.blw");
    km::services::PutSetting("Remember", "SailNoToolRace", "2");
    se::SER.serelapsedview = 3;
    Script s;
    s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_F11); });
    s.window("WinSailNoTool")
        .run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 1);
            EXPECT_EQ(w.focused(), "RACENO");
        })
        .keyboard("", "3")
        .keyboard("", platform::ui::Key::Enter)
        .run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); })
        .expect("SELECTEDRACESTR", "R3")
        .keyboard("", "irl")
        .keyboard("", platform::ui::Key::Escape);
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(se::SER.serelapsedview, 3);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// Selects the sail number of the first row, presses the key on the grid and types a new sail number
// into the cell editor.
void EditSailNumberByKey(SeriesKeys& t, SeriesWindow& sw, Qt::Key key, const std::string& sailNo)
{
    const int sailNoColumn = GridColumn(sw, se::kColField, "SailNo");
    Script s;
    s.window("WinSeries").run([sailNoColumn, key](Window& w) {
        w.selectCell("VQ", 1, sailNoColumn);
        PressOnGrid(key);
    });
    s.window("WinEditCell").type("FIELDDATA", sailNo).key(platform::ui::Key::Enter);
    s.window("WinSeries").run([](Window& w) { EXPECT_EQ(w.statusText(2), "Save needed"); }).close();
    km::test::AnswerConfirm(s, -1);
    t.RunWindow();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(CountSailNumbers(sailNo), 1);
}

TEST_F(SeriesKeys, EnterOnAFieldCellOpensTheCellEditor)
{
    OpenFixture("series/club-4x3.blw");
    EditSailNumberByKey(*this, sw_, Qt::Key_Return, "NEW 1");
}

TEST_F(SeriesKeys, F2OnAFieldCellOpensTheCellEditor)
{
    OpenFixture("series/club-4x3.blw");
    EditSailNumberByKey(*this, sw_, Qt::Key_F2, "NEW 2");
}

TEST_F(SeriesKeys, CtrlXCAndVCutCopyAndPasteTheSelectedCell)
{
    OpenFixture("series/club-4x3.blw");
    const int sailNoColumn = GridColumn(sw_, se::kColField, "SailNo");
    std::string first;
    Script s;
    s.window("WinSeries").run([&](Window& w) {
        w.selectCell("VQ", 1, sailNoColumn);
        first = w.gridCell("VQ", 1, sailNoColumn).text;
        PressOnGrid(Qt::Key_C, Qt::ControlModifier);
    });
    s.run([&](Window&) {
        EXPECT_EQ(platform::ui::ClipboardText(), first);
        EXPECT_FALSE(se::SeriesChanged);
        PressOnGrid(Qt::Key_X, Qt::ControlModifier);
    });
    s.run([&](Window& w) {
        EXPECT_EQ(CountSailNumbers(first), 0);
        EXPECT_EQ(w.gridCell("VQ", 1, sailNoColumn).text, "");
        w.selectCell("VQ", 2, sailNoColumn);
        platform::ui::SetClipboardText("PASTED");
        PressOnGrid(Qt::Key_V, Qt::ControlModifier);
    });
    s.run([&](Window&) { EXPECT_EQ(CountSailNumbers("PASTED"), 1); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesKeys, ARightClickOnARaceCellShowsTheCellPopUp)
{
    OpenFixture("series/club-4x3.blw");
    const int raceColumn = GridColumn(sw_, se::kColRaces);
    const auto countDnf = [] {
        long dnf = 0;
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            dnf += se::RESQ.at(i).CODE == "DNF" && se::RESQ.at(i).RESTYPE == se::kResCode ? 1 : 0;
        }
        return dnf;
    };
    const long before = countDnf();
    Script s;
    s.window("WinSeries").pickCell("VQ", 2, raceColumn, platform::ui::Key::MouseRight);
    s.popup("DNF");
    s.window("WinSeries").run([](Window& w) { EXPECT_EQ(w.statusText(2), "Save needed"); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_EQ(countDnf(), before + 1);
}

} // namespace
} // namespace km::view::test
