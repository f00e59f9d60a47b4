// A main window's frame: menus (built, coloured, checkable, with shortcuts), the status bar, control
// widths, the wallpaper, entries that react per keystroke and buttons that take right clicks.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ui/main_window_support.h"
#include "tests/support/script.h"

using km::test::Holds;
using km::test::RunMainWindow;
using platform::ui::ControlKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

namespace {

// For runs whose script does all the work: RunMainWindow needs something to call at the open step.
void Nothing(Window&) {}

// Looks the menu up by object name in the open WinGrid and gives null when the window is not open
// or has no such menu. Most callers use the result unchecked, so call it while the window is open:
// inside a script step, or between making the Window and endNow.
QMenu* Menu(const char* name)
{
    QWidget* top = km::test::TopLevel("WinGrid");
    return top != nullptr ? top->findChild<QMenu*>(QString::fromLatin1(name)) : nullptr;
}

// How many pixels of a widget's picture have exactly this colour.
int PixelsOf(QWidget* widget, QColor colour)
{
    // grab() draws the widget into a pixmap, so a menu need not be popped up to be examined. Only
    // exact matches count: blended pixels at the edges of letters are left out, so callers ask for
    // more than 0, or for exactly 0, and not for a certain number.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(Menus, MenusAreControlsThatEnableAndHideTheirItems)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid")
        .run([](Window& w) {
            EXPECT_EQ(w.kind("FILE"), ControlKind::Menu);
            EXPECT_EQ(w.text("FILE"), "&File");
            EXPECT_EQ(w.kind("statusbar"), ControlKind::StatusBar);
            EXPECT_FALSE(w.controlsOfKind(ControlKind::Menu).empty());
            w.setEnabled("VIEW", false);
            EXPECT_FALSE(w.enabled("VIEW"));
            // Looks at the Qt action behind the menu too, since the window's own answer alone
            // would not show that the menu bar's entry is really disabled.
            EXPECT_FALSE(Menu("VIEW")->menuAction()->isEnabled());
            w.setHidden("PUBLISH", true);
            EXPECT_TRUE(w.hidden("PUBLISH"));
        })
        .press("ViewRescore"); // an item of a disabled menu cannot be chosen
    // The script has no FileExit step. When its steps run out the window gets CloseWindow, which
    // ends the accept loop in RunMainWindow.
    RunMainWindow(Nothing);
    EXPECT_TRUE(faults.any("cannot press ViewRescore in WinGrid: the control is in a menu that is disabled"));

    Script s2;
    // A second run opens a new WinGrid, where VIEW is enabled again. Here the item itself is
    // hidden, so the fault names another reason than the disabled menu did.
    s2.window("WinGrid").run([](Window& w) { w.setHidden("FileSave", true); }).press("FileSave");
    RunMainWindow(Nothing);
    EXPECT_TRUE(faults.any("cannot press FileSave in WinGrid: the control is hidden"));
}

TEST(Menus, BuiltItemsMayHaveAStatusTextAndAShortcut)
{
    Script s;
    s.window("WinGrid").run([](Window& w) {
        w.addMenuItem("PUBLISH", "PUBLISH1", "&Results", "Publish the results", "Ctrl+P");
        w.addMenuItem("PUBLISH", "PUBLISH2", "&Entries");
        EXPECT_EQ(w.menuItemStatusText("PUBLISH1"), "Publish the results");
        EXPECT_EQ(w.menuItemShortcut("PUBLISH1"), "Ctrl+P");
        // PUBLISH has no items until the program adds some, so the first one built is at index 0.
        // The shortcut given as text must arrive in Qt as a real key sequence, or the keys would
        // do nothing.
        EXPECT_EQ(Menu("PUBLISH")->actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        EXPECT_EQ(w.menuItemStatusText("PUBLISH2"), "");
        EXPECT_EQ(w.menuItemShortcut("PUBLISH2"), "");
    });
    s.press("FileExit");
    RunMainWindow(Nothing);
}

TEST(Menus, BuiltItemsRaiseAcceptedAndCanBeRemoved)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid")
        .run([](Window& w) {
            w.addMenuItem("PUBLISH", "PUBLISH1", "&Results");
            w.addMenuItem("PUBLISH", "PUBSEP", "-");
            w.addMenuItem("PUBLISH", "PUBLISH2", "&Entries");
            w.addMenuItem("PUBLISH", "PUBLISH1", "&Results again"); // the same name replaces the item
            EXPECT_EQ(w.kind("PUBLISH2"), ControlKind::MenuItem);
            EXPECT_EQ(w.text("PUBLISH1"), "&Results again");
            // Replacing an item takes the old one out and adds the new one at the end. Four calls
            // therefore leave three actions: the separator, PUBLISH2 and PUBLISH1, in that order.
            const auto items = Menu("PUBLISH")->actions();
            // Guards the indexes below. In a lambda ASSERT_EQ leaves only this step, so the script
            // still goes on with its presses.
            ASSERT_EQ(items.size(), 3);
            EXPECT_TRUE(items[0]->isSeparator());
            EXPECT_EQ(items[2]->objectName(), QStringLiteral("PUBLISH1"));
        })
        .press("PUBLISH2")
        .press("PUBLISH1")
        .run([](Window& w) {
            w.removeMenuItem("PUBLISH2");
            w.removeMenuItem("PUBSEP");
            EXPECT_FALSE(w.has("PUBLISH2"));
            EXPECT_EQ(Menu("PUBLISH")->actions().size(), 1);
            // Three calls that cannot work: a menu that does not exist, a name that is an item and
            // not a menu, and an item that does not exist. Each is reported as a fault and the run
            // goes on.
            w.addMenuItem("NOMENU", "X", "x");
            w.addMenuItem("FileSave", "X", "x");
            w.removeMenuItem("NOITEM");
        })
        .press("PUBLISH2");
    const auto events = RunMainWindow(Nothing);
    // The last press aims at an item already removed, so it leaves a fault and no event: two
    // Accepted events for three presses.
    const std::vector<std::string> expected{"Accepted PUBLISH2", "Accepted PUBLISH1", "CloseWindow"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(faults.any("\"NOMENU\" is not a menu"));
    EXPECT_TRUE(faults.any("\"FileSave\" is not a menu"));
    EXPECT_TRUE(faults.any("no menu item \"NOITEM\""));
    EXPECT_TRUE(faults.any("cannot press PUBLISH2 in WinGrid: no such control"));
}

TEST(Menus, ItemColoursAreKeptAndDrawn)
{
    km::test::ScriptFaults faults;
    // No accept loop runs here: the menus can be changed and drawn as soon as the window is made,
    // and the test ends it itself with endNow.
    Window w("WinGrid");
    w.addMenuItem("PUBLISH", "PUBLISH1", "Results");
    // -1 stands for an item without a colour of its own; FILE still gives it below after VIEW has
    // been coloured.
    EXPECT_EQ(w.itemColour("PUBLISH1"), -1);
    w.setItemColour("PUBLISH1", 0xFF0000);
    w.setItemColour("VIEW", 0x0000FF);
    EXPECT_EQ(w.itemColour("PUBLISH1"), 0xFF0000);
    EXPECT_EQ(w.itemColour("VIEW"), 0x0000FF);
    EXPECT_EQ(w.itemColour("FILE"), -1);
    QMenu* publish = Menu("PUBLISH");
    ASSERT_NE(publish, nullptr);
    EXPECT_GT(PixelsOf(publish, QColor(0xFF, 0, 0)), 0);
    // VIEW is a menu, so its title is drawn by the menu bar and the blue is looked for there,
    // while PUBLISH1 is drawn inside its own menu.
    auto* bar = km::test::TopLevel("WinGrid")->findChild<QMenuBar*>();
    EXPECT_GT(PixelsOf(bar, QColor(0, 0, 0xFF)), 0);
    w.setItemColour("PUBLISH1", -1);
    EXPECT_EQ(w.itemColour("PUBLISH1"), -1);
    EXPECT_EQ(PixelsOf(publish, QColor(0xFF, 0, 0)), 0);
    // Must come before the call on VQ, which adds a fault on purpose.
    EXPECT_TRUE(faults.list().empty());
    w.setItemColour("VQ", 0xFF0000);
    EXPECT_TRUE(faults.any("\"VQ\" is not a menu or menu item"));
    w.endNow();
}

TEST(Menus, CheckableItemsAreTickedByTheProgramAndTheUser)
{
    Script s;
    s.window("WinGrid")
        .run([](Window& w) {
            EXPECT_FALSE(w.checked("ViewBar"));
            // The program ticks the item, then the press below toggles it as a user's click would,
            // so the next step finds it unticked.
            w.setChecked("ViewBar", true);
            EXPECT_TRUE(w.checked("ViewBar"));
        })
        .press("ViewBar")
        .run([](Window& w) { EXPECT_FALSE(w.checked("ViewBar")); })
        .press("FileExit");
    const auto events = RunMainWindow(Nothing);
    EXPECT_TRUE(Holds(events, "Accepted ViewBar"));
    // DescribeEvent adds a number only when it is not 0, so the text with a 1 would mean that the
    // event carried one. The program reads the state with checked().
    EXPECT_FALSE(Holds(events, "Accepted ViewBar 1"));
}

TEST(Menus, ShortcutsOfMenuItemsRaiseAccepted)
{
    Script s;
    s.window("WinGrid")
        .run([](Window&) {
            QWidget* top = km::test::TopLevel("WinGrid");
            // Qt matches a window's shortcuts only while that window is active, so it is activated
            // before any key is sent. The focus is on the grid to show that the shortcuts work
            // from there.
            QApplication::setActiveWindow(top);
            auto* grid = top->findChild<QWidget*>(QStringLiteral("VQ"));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_F9);
            QTest::keyClick(grid, Qt::Key_F9, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_F9, Qt::AltModifier);
            QTest::keyClick(grid, Qt::Key_F9, Qt::ShiftModifier);
            QTest::keyClick(grid, Qt::Key_F11);
        })
        .press("FileExit");
    const auto events = RunMainWindow(Nothing);
    // One event for each key, in the order typed: Ctrl+S, F9, Ctrl+F9, Alt+F9, Shift+F9, F11. The
    // four F9 keys differ only in their modifier, and the grid reports none of them as its own.
    const std::vector<std::string> expected{
        "Accepted FileSave",     "Accepted ViewBar",  "Accepted ViewRescore", "Accepted ViewNext",
        "Accepted ViewPrevious", "Accepted ViewFull", "Accepted FileExit",    "CloseWindow"};
    EXPECT_EQ(events, expected);
}

TEST(StatusBar, ZonesAreMadeOnDemandAndReadBack)
{
    km::test::ScriptFaults faults;
    Window w("WinGrid");
    EXPECT_EQ(w.statusText(2), "");
    w.setStatusText(2, "Save needed");
    w.setStatusText(1, "Scoring system applied :: Low point");
    EXPECT_EQ(w.statusText(2), "Save needed");
    EXPECT_EQ(w.statusText(1), "Scoring system applied :: Low point");
    EXPECT_EQ(w.statusText(3), "");
    w.setStatusText(2, "Clean");
    EXPECT_EQ(w.statusText(2), "Clean");
    // Zones 1 and 2 were written, in reverse order, and zone 3 was only read: two labels show that
    // reading makes no zone and that writing zone 2 again reuses its label.
    const auto zones = km::test::TopLevel("WinGrid")->findChildren<QLabel*>(QRegularExpression("^qt_zone"));
    EXPECT_EQ(zones.size(), 2);
    EXPECT_TRUE(faults.list().empty());
    // Zones count from 1, so 0 is refused with a fault.
    w.setStatusText(0, "x");
    EXPECT_TRUE(faults.any("no status bar zone 0"));
    w.endNow();

    Window dialog("WinInner");
    dialog.setStatusText(1, "x");
    EXPECT_TRUE(faults.any("the window has no status bar"));
    dialog.endNow();
}

TEST(Frame, ControlWidthsAreSetInDialogUnitsAndZeroHides)
{
    Window w("WinGrid");
    w.setControlWidth("PQ", 120);
    EXPECT_EQ(w.controlWidth("PQ"), 120);
    // Width 0 hides the control, and the next width above 0 brings it back, because it was the
    // width and not the program's setHidden that hid it.
    w.setControlWidth("PQ", 0);
    EXPECT_TRUE(w.hidden("PQ"));
    EXPECT_EQ(w.controlWidth("PQ"), 0);
    w.setControlWidth("PQ", 90);
    EXPECT_FALSE(w.hidden("PQ"));
    EXPECT_EQ(w.controlWidth("PQ"), 90);
    // A control the program hid stays hidden when it gets a width.
    w.setHidden("PQ", true);
    w.setControlWidth("PQ", 100);
    EXPECT_TRUE(w.hidden("PQ"));
    w.endNow();
}

TEST(Frame, WallpaperIsCentredBehindTheCentralArea)
{
    const std::string path = (std::filesystem::path(testing::TempDir()) / "km_wallpaper.png").string();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid")
        .run([&](Window& w) {
            w.setWallpaper(path);
            EXPECT_EQ(w.wallpaper(), path);
        })
        .resize(700, 500)
        .run([&](Window& w) {
            auto* label = km::test::TopLevel("WinGrid")->findChild<QLabel*>(QStringLiteral("qt_wallpaper"));
            ASSERT_NE(label, nullptr);
            const QWidget* area = label->parentWidget();
            EXPECT_EQ(area->objectName(), QStringLiteral("centralwidget"));
            // The resize step came after the picture was set, so this also checks that the label
            // is centred anew. With an area 700 wide, a picture 40 wide stands at (700 - 40) / 2 =
            // 330.
            EXPECT_EQ(label->x(), (area->width() - label->width()) / 2);
            EXPECT_EQ(label->y(), (area->height() - label->height()) / 2);
            EXPECT_EQ(label->size(), QSize(40, 20));
            w.setWallpaper("/no/such/picture.png");
            EXPECT_EQ(w.wallpaper(), path); // a picture that cannot be read changes nothing
            w.setWallpaper("");
            EXPECT_EQ(w.wallpaper(), "");
            // Once the wallpaper is taken away the label itself is gone, not just hidden, so
            // findChild gives null.
            EXPECT_EQ(km::test::TopLevel("WinGrid")->findChild<QLabel*>(QStringLiteral("qt_wallpaper")), nullptr);
        })
        .press("FileExit");
    RunMainWindow(Nothing);
    EXPECT_TRUE(faults.any("no picture \"/no/such/picture.png\""));
    std::filesystem::remove(path);
}

TEST(Entries, ImmediateEntryReportsEveryKeystrokeAndEscape)
{
    Script s;
    s.window("WinGrid")
        .type("FILTER", "ab")
        .key(Key::Escape, "FILTER")
        .type("PLAIN", "xy")
        .run([](Window&) {
            auto* filter = km::test::TopLevel("WinGrid")->findChild<QLineEdit*>(QStringLiteral("FILTER"));
            filter->setFocus();
            // These keys go straight to the line edit. Left and Home change no text, yet an
            // immediate entry reports them as well.
            QTest::keyClicks(filter, "c");
            QTest::keyClick(filter, Qt::Key_Left);
            QTest::keyClick(filter, Qt::Key_Home);
        })
        .press("FileExit");
    const auto events = RunMainWindow(Nothing);
    // Typing "ab" in FILTER gives two NewSelection events and then Accepted, while "xy" in PLAIN
    // gives Accepted alone. Left and Home carry their key, the letter c does not, and no further
    // Accepted FILTER comes before FileExit.
    const std::vector<std::string> expected{
        "NewSelection FILTER", "NewSelection FILTER", "Accepted FILTER",          "AlertKey FILTER Escape",
        "Accepted PLAIN",      "NewSelection FILTER", "NewSelection FILTER Left", "NewSelection FILTER Home",
        "Accepted FileExit",   "CloseWindow"};
    EXPECT_EQ(events, expected);
}

TEST(Entries, AnImmediateComboReportsEveryKeystrokeOfItsText)
{
    Script s;
    s.window("WinGrid")
        .type("TYPED", "ab")
        .run([](Window&) {
            auto* combo = km::test::TopLevel("WinGrid")->findChild<QComboBox*>(QStringLiteral("TYPED"));
            // A combo's text is edited in its inner line edit, so the focus and the keys go there
            // and not to the combo.
            combo->lineEdit()->setFocus();
            QTest::keyClicks(combo->lineEdit(), "c");
        })
        .expect("TYPED", "abc")
        .press("FileExit");
    const auto events = RunMainWindow(Nothing);
    // Two events for "ab", then Accepted, then one more for the c that makes it "abc".
    const std::vector<std::string> expected{"NewSelection TYPED", "NewSelection TYPED", "Accepted TYPED",
                                            "NewSelection TYPED", "Accepted FileExit",  "CloseWindow"};
    EXPECT_EQ(events, expected);
}

TEST(Buttons, RightClicksRaiseAlertKeyOnButtonsThatTakeThem)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinGrid").rightClick("SORT").rightClick("OTHER");
    const auto events = RunMainWindow(Nothing);
    // SORT raises AlertKey with the right mouse button as its key. OTHER raises nothing, and its
    // refusal shows only among the faults.
    EXPECT_EQ(events, (std::vector<std::string>{"AlertKey SORT MouseRight", "CloseWindow"}));
    EXPECT_TRUE(faults.any("cannot right-click OTHER in WinGrid: not a button that takes right clicks"));
}
