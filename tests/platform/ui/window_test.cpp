/*
 * Drives windows, dialogs and menus with queued input and checks what a window procedure gets from
 * them: control values, events, the closing response and the faults reported when script and
 * window disagree. Many tests fill a Script first and then call RunExample, whose accept() loop
 * plays the queued actions and records what happened in an Example. Tests that only look at a
 * window's state open it directly and finish with endNow() instead of looping. The layouts are
 * found through the folder that kFolderAdded registers during static initialisation. A test that
 * provokes a fault creates its ScriptFaults before the action that raises it.
 */
#include "platform/ui/window.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"
#include "tests/support/script.h"

using platform::ui::ControlKind;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

namespace {

// The tests' windows live in their own resource folder, as a helper program's do.
const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// Turns an event into the text the tests compare: kind, then control, then number, with an empty
// control or a zero number left out. A choice of 2 in COLOUR becomes "Accepted COLOUR 2", while a
// refresh without a number is plain "Refresh".
std::string Describe(const platform::ui::Event& ev)
{
    // Indexed by the numeric value of EventKind, so the names must stand in the order of the
    // enumeration; a kind inserted there without its name here would shift the names after it.
    static const char* const kinds[] = {"None",     "OpenWindow", "Refresh",      "Accepted", "NewSelection",
                                        "Rejected", "AlertKey",   "TabChanged",   "Sized",    "CloseWindow",
                                        "Timer",    "Posted",     "ColumnResized"};
    std::string text = kinds[static_cast<int>(ev.kind)];
    if (!ev.control.empty()) {
        text += " " + ev.control;
    }
    if (ev.number != 0) {
        text += " " + std::to_string(ev.number);
    }
    return text;
}

// A small window procedure in the program's shape: fields, the init step, and one flat switch.
struct Example {
    std::string name;
    bool keep = false;
    int count = 0;
    int colour = 0;
    std::string kind;
    std::string text;
    // Starts at -1 so that a menu that was never opened differs from one that returned 0 because
    // nothing was chosen.
    int popup = -1;
    std::string inner;
    int response = 0;
    std::vector<std::string> events;
    // Filled only for NewSelection events, one key for each, so a double click can be told from a
    // single one; Describe leaves the key out of its text.
    std::vector<Key> selectionKeys;
};

// Runs WinInner to its end in a loop of its own. The value is read before close() and only on OK;
// any other way out returns an empty string.
std::string RunInner()
{
    std::string value;
    Window w("WinInner");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::Accepted && ev.control == "OK") {
            value = w.text("VALUE");
            w.close(platform::ui::kCompleted);
        }
    }
    return value;
}

// Must run on the OpenWindow event, before the script's input, since the tests rely on these
// limits: NAME takes up to ten characters, COUNT takes 0 to 10, and F5 raises an event only
// because it is alerted here.
void InitExample(Window& w)
{
    w.setItems("KIND", {"Dinghy", "Keelboat", "Multihull"});
    w.setListFormat("ITEMS", "60L(2)|MT~Boat~@s20@40R(2)|M~Sail~@s6@");
    // The number after the cells is the tree level: Laser and J/24 at level 2 hang under the level
    // 1 headings before them. The minus sign on Keelboats makes that heading start collapsed
    // without changing its depth.
    w.setListRows("ITEMS", {{{"Dinghies", ""}, 1}, {{"Laser", "123"}, 2}, {{"Keelboats", ""}, -1}, {{"J/24", "4"}, 2}});
    w.setPicture("NAME", "s10");
    w.setRange("COUNT", 0, 10);
    w.alert(Key::F5);
    w.focus("NAME");
}

// Opens WinExample and handles events until accept() returns an empty one. The controls are read
// on OK only, so after a cancelled run the copied fields keep their initial values, while events,
// selection keys and response are filled either way.
Example RunExample()
{
    Example f;
    Window w("WinExample");
    while (const auto ev = w.accept()) {
        // Recorded before the switch, so that kinds without a case of their own, such as
        // CloseWindow or Timer, still reach the list.
        f.events.push_back(Describe(ev));
        switch (ev.kind) {
        case EventKind::OpenWindow:
            InitExample(w);
            break;
        case EventKind::NewSelection:
            f.selectionKeys.push_back(ev.key);
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                f.name = w.text("NAME");
                f.keep = w.checked("KEEP");
                f.count = w.value("COUNT");
                f.colour = w.value("COLOUR");
                f.kind = w.text("KIND");
                f.text = w.text("TEXT");
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            } else if (ev.control == "POP") {
                // Items are counted from 1 across the submenu, without the separator and the
                // submenu's title: Copy is 1, Paste 2, Cut 3 and Delete 4. The tilde disables Cut.
                f.popup = platform::ui::PopupMenu("&Copy|-|{More|Paste|~Cut}|Delete");
            } else if (ev.control == "NESTED") {
                // The inner loop runs inside this case, so the outer window takes no further event
                // until WinInner has closed.
                f.inner = RunInner();
            }
            break;
        default:
            break;
        }
    }
    // Read after the loop, when the closing is settled; a window closed by its close box gets its
    // response without passing through the OK or CANCEL branch.
    f.response = w.response();
    return f;
}

// Compares whole texts, not parts: "Refresh" does not match "Refresh 1023", so a test can tell a
// posted refresh from one caused by the focus.
bool Has(const std::vector<std::string>& events, const std::string& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

} // namespace

// A file name whose characters the program's text carries byte by byte ("\u0141\u00f3d\u017a"): what
// is only shown (the title, a label, a list's row, a box only read) shows it as the system does; a
// box that gives its text back shows each byte, so that no character takes its neighbour with it.
TEST(Window, AShownTextShowsAFileNameAsTheSystemDoesAndABoxEachByte)
{
    // The first and last letters are carried as their UTF-8 bytes, C5 81 and C5 BA, with an 0x81
    // before each byte; the middle one is the single byte F3. The literal is split before the "d"
    // because a hexadecimal escape takes every hexadecimal digit that follows, and "\xf3d" would
    // be read as one number.
    const std::string name = "\x81\xc5\x81\x81\xf3"
                             "d\x81\xc5\x81\xba.blw";
    const QString shown = QString::fromUtf8("\u0141\u00f3d\u017a.blw");
    const QString eachByte = QString::fromUtf8("\u0081\u00c5\u0081\u0081\u00f3d\u0081\u00c5\u0081\u00ba.blw");
    Script s;
    // The action is only queued here and runs later inside RunExample, so the strings it captures
    // by reference must live until that call returns.
    s.window("WinExample").run([&](Window& w) {
        w.setCaption(name);
        w.setText("SHOWN", name);
        w.setText("NAME", name);
        w.setText("TEXT", name);
        w.setListRows("ITEMS", {platform::ui::ListRow{{name}}});
        QWidget& window = *w.impl().widget;
        EXPECT_EQ(window.windowTitle(), shown);
        EXPECT_EQ(window.findChild<QLabel*>("SHOWN")->text(), shown);
        EXPECT_EQ(window.findChild<QTreeWidget*>("ITEMS")->topLevelItem(0)->text(0), shown);
        auto* edit = window.findChild<QLineEdit*>("NAME");
        // The text has fourteen characters, one for each byte, and the entry limits its length;
        // left() compares only the part that fits and returns the whole text if the limit is
        // larger.
        EXPECT_EQ(edit->text(), eachByte.left(edit->maxLength())); // as far as the box takes it
        auto* box = window.findChild<QPlainTextEdit*>("TEXT");
        EXPECT_EQ(box->toPlainText(), eachByte);
        box->setReadOnly(true);
        // The text has to be set again after the box became read-only, because the form shown is
        // chosen when the text is set.
        w.setText("TEXT", name);
        EXPECT_EQ(box->toPlainText(), shown);
    });
    s.press("CANCEL");
    RunExample();
    EXPECT_TRUE(s.finished());
}

TEST(Window, OpensByKeyAndListsItsControlsInLayoutOrder)
{
    // No accept() loop runs here, so InitExample is not called and the controls are seen as the
    // layout alone describes them.
    Window w("WinExample");
    ASSERT_TRUE(w.loaded());
    const auto controls = w.controls();
    std::vector<std::string> names;
    for (const auto& c : controls) {
        names.push_back(c.name);
    }
    // A container comes before its contents: SHEET before its tabs, and a tab before the controls
    // on it, as with TAB1, ITEMS and NOTE. The checks below use positions in this list, 0 for
    // NAMEPROMPT and 1 for NAME.
    const std::vector<std::string> expected{"NAMEPROMPT", "NAME",  "KEEP", "COUNT",  "KIND", "COLOUR", "RED",
                                            "BLUE",       "SHEET", "TAB1", "ITEMS",  "NOTE", "TAB2",   "TEXT",
                                            "TAB3",       "SHOWN", "POP",  "NESTED", "OK",   "CANCEL"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(controls[1].kind, ControlKind::Entry);
    EXPECT_EQ(controls[1].tip, "The boat's name");
    EXPECT_EQ(controls[0].text, "&Name");
    EXPECT_EQ(w.kind("COLOUR"), ControlKind::Option);
    EXPECT_EQ(w.kind("KIND"), ControlKind::DropList);
    EXPECT_EQ(w.kind("TAB1"), ControlKind::Tab);
    EXPECT_EQ(w.text("TAB1"), "&First");
    EXPECT_EQ(w.tip("TAB1"), "First tab");
    EXPECT_EQ(w.kind("SHOWN"), ControlKind::String);
    EXPECT_EQ(w.kind("ITEMS"), ControlKind::List);
    EXPECT_STREQ(platform::ui::ControlKindName(ControlKind::Check), "CHECKBOX");
    // Never shown and never waited on: the harvest walk's way of opening a window.
    w.endNow();
    EXPECT_TRUE(w.closed());
    EXPECT_FALSE(w.accept());
}

TEST(Window, MissingLayoutIsAFaultAndTheWindowNeverWaits)
{
    // Created before the window so that a fault raised while the layout is being opened is
    // collected too.
    km::test::ScriptFaults faults;
    Window w("WinNoSuchWindow");
    EXPECT_FALSE(w.loaded());
    // An empty event at once is what ends a procedure's loop, so a program with a missing layout
    // falls through its loop instead of waiting for input that cannot come.
    EXPECT_FALSE(w.accept());
    EXPECT_TRUE(faults.any("WinNoSuchWindow"));
}

TEST(Window, KeysOfTheResourceFoldersAreListed)
{
    const auto keys = platform::ui::WindowKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "WinExample"), keys.end());
    EXPECT_TRUE(platform::ui::WindowExists("WinInner"));
    EXPECT_FALSE(platform::ui::WindowExists("WinNoSuchWindow"));
}

TEST(Script, TypedTickedAndChosenValuesReachTheProcedure)
{
    Script s;
    // TEXT follows TAB2 in the layout, so the sheet is turned to its second tab before the box is
    // typed into. The line break is typed and expected back as "\r\n", although the edit box keeps
    // a plain newline inside.
    s.window("WinExample")
        .expect("NAME", "")
        .type("NAME", "Wildcat")
        .tick("KEEP")
        .type("COUNT", "7")
        .pick("COLOUR", 2)
        .pick("KIND", "Keelboat")
        .pick("SHEET", 2)
        .type("TEXT", "line one\r\nline two")
        .press("OK");
    const Example f = RunExample();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(f.name, "Wildcat");
    EXPECT_TRUE(f.keep);
    EXPECT_EQ(f.count, 7);
    EXPECT_EQ(f.colour, 2);
    EXPECT_EQ(f.kind, "Keelboat");
    EXPECT_EQ(f.text, "line one\r\nline two");
    EXPECT_EQ(f.response, platform::ui::kCompleted);
    EXPECT_EQ(f.events.front(), "OpenWindow");
    EXPECT_TRUE(Has(f.events, "Accepted NAME"));
    EXPECT_TRUE(Has(f.events, "Accepted KEEP"));
    // The number of an option group's event is the position of the chosen button: BLUE is the
    // second after COLOUR, hence 2, the same value that w.value("COLOUR") gives.
    EXPECT_TRUE(Has(f.events, "Accepted COLOUR 2"));
    EXPECT_TRUE(Has(f.events, "TabChanged SHEET 2"));
    EXPECT_EQ(f.events.back(), "CloseWindow");
}

TEST(Script, CloseBoxAndEscapeCloseAsCancelled)
{
    // Both ways must end alike. Each pass builds its own Script, so no action is left over for the
    // next window.
    for (const bool escape : {false, true}) {
        Script s;
        s.window("WinExample");
        if (escape) {
            s.key(Key::Escape);
        } else {
            s.close();
        }
        const Example f = RunExample();
        EXPECT_EQ(f.response, platform::ui::kCancelled);
        EXPECT_EQ(f.events.back(), "CloseWindow");
    }
}

TEST(Script, EnterPressesTheDefaultButtonAndAlertedKeysRaiseEvents)
{
    Script s;
    // Enter is pressed in NAME, not on a button. Only the OK branch of RunExample closes with
    // kCompleted, so that response proves that the default button was pressed.
    s.window("WinExample").key(Key::F5, "NAME").key(Key::Enter, "NAME");
    const Example f = RunExample();
    EXPECT_TRUE(Has(f.events, "AlertKey NAME"));
    EXPECT_EQ(f.response, platform::ui::kCompleted);
}

TEST(Script, ListRowsFormatTreeAndSelection)
{
    Script s;
    s.window("WinExample")
        .run([](Window& w) {
            // Rows and columns count from 1 in the order the rows were given, whatever their tree
            // level and whether or not their heading is open: J/24 is row 4 although Keelboats is
            // collapsed. A selection of 0 means none.
            EXPECT_EQ(w.rowCount("ITEMS"), 4);
            EXPECT_EQ(w.cell("ITEMS", 2, 1), "Laser");
            EXPECT_EQ(w.cell("ITEMS", 4, 2), "4");
            EXPECT_EQ(w.selected("ITEMS"), 0);
        })
        .pick("ITEMS", 4)
        .pick("ITEMS", "Laser", Key::MouseLeft2)
        .run([](Window& w) { EXPECT_EQ(w.selected("ITEMS"), 2); })
        .press("CANCEL");
    const Example f = RunExample();
    EXPECT_TRUE(Has(f.events, "NewSelection ITEMS 4"));
    EXPECT_TRUE(Has(f.events, "NewSelection ITEMS 2"));
    // A pick without a key counts as a single left click; the second pick names the double click
    // itself.
    EXPECT_EQ(f.selectionKeys, (std::vector<Key>{Key::MouseLeft, Key::MouseLeft2}));
}

TEST(Script, ValueThePictureRefusesIsRejectedBeepedAndRestored)
{
    // The count runs on through the whole program, so the test compares the difference and not the
    // total.
    const int beeps = platform::ui::BeepCount();
    Script s;
    // "Much too long a name" has 20 characters against the 10 allowed, so NAME returns to "Short",
    // the last value it accepted. 11 is above COUNT's limit of 10, so that field returns to 0. Two
    // refusals give two beeps.
    s.window("WinExample")
        .type("NAME", "Short")
        .type("NAME", "Much too long a name")
        .expect("NAME", "Short")
        .type("COUNT", "11")
        .expect("COUNT", "0")
        .press("OK");
    const Example f = RunExample();
    EXPECT_TRUE(Has(f.events, "Rejected NAME"));
    EXPECT_TRUE(Has(f.events, "Rejected COUNT"));
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 2);
    EXPECT_EQ(f.name, "Short");
}

TEST(Script, HiddenTabsAndDisabledButtonsCannotBeUsed)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinExample")
        .run([](Window& w) {
            w.setHidden("TAB3", true);
            w.setEnabled("POP", false);
            EXPECT_TRUE(w.hidden("TAB3"));
            EXPECT_FALSE(w.enabled("POP"));
        })
        .pick("SHEET", 3);
    const Example f = RunExample();
    EXPECT_EQ(f.response, platform::ui::kCancelled);
    // Exactly one fault: the failed pick closes the window as cancelled, and that closing adds no
    // further fault.
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_TRUE(faults.any("no such tab"));

    Script s2;
    s2.window("WinExample").run([](Window& w) { w.setEnabled("POP", false); }).press("POP");
    RunExample();
    // The collector still holds the fault of the first script, so this looks for the message among
    // all of them and does not count.
    EXPECT_TRUE(faults.any("cannot press POP in WinExample: the control is disabled"));
}

TEST(Script, WindowWaitingWithoutScriptedInputFailsNamingWindowAndControl)
{
    km::test::ScriptFaults faults;
    Script s;
    s.window("WinExample").type("NAME", "x");
    const Example f = RunExample(); // returns: the window is closed as cancelled, nothing hangs
    EXPECT_EQ(f.response, platform::ui::kCancelled);
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_NE(faults.list()[0].find("window WinExample"), std::string::npos) << faults.list()[0];
    // The message names the control last acted on, which tells the reader of a failed test where
    // the script stopped.
    EXPECT_NE(faults.list()[0].find("control NAME"), std::string::npos) << faults.list()[0];
    EXPECT_NE(faults.list()[0].find("no more actions"), std::string::npos) << faults.list()[0];
}

// A window that refuses to close (it would ask a question first, and the question fails too) is
// ended once it waits again, so that a failing test ends with the fault instead of hanging.
TEST(Script, AWindowThatRefusesTheCloseAfterAFaultIsEndedWhenItWaitsAgain)
{
    km::test::ScriptFaults faults;
    int closes = 0;
    {
        Script s;
        s.window("WinExample").type("NAME", "x");
        Window w("WinExample");
        while (const auto ev = w.accept()) {
            if (ev.kind == EventKind::CloseWindow) {
                ++closes;
                // Refuses the close that follows the fault. On the next accept() the window is
                // ended without another CloseWindow event, so closes stays at 1 and the loop
                // stops.
                w.cancelClose();
            }
        }
    }
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(faults.list().size(), 3U) << faults.list().back();
    EXPECT_TRUE(faults.any("no more actions"));
    EXPECT_TRUE(faults.list().back().find("window WinExample") != std::string::npos) << faults.list().back();
    EXPECT_TRUE(faults.any("would not close after the script failed it, and was ended without asking"));
}

TEST(Script, ActionForAnotherWindowFailsTheWaitingWindow)
{
    km::test::ScriptFaults faults;
    {
        // The block ends the script's life before the checks, since unplayed actions are reported
        // only when the Script is destroyed.
        Script s;
        s.window("WinOther").press("OK");
        RunExample();
    }
    ASSERT_FALSE(faults.list().empty());
    EXPECT_NE(faults.list()[0].find("is for window WinOther"), std::string::npos) << faults.list()[0];
    // The action never played is reported when the script ends.
    EXPECT_TRUE(faults.any("not played"));
}

TEST(Script, NestedWindowRunsItsOwnLoopAndTheOuterGoesOn)
{
    Script s;
    // The actions form one queue across windows, so their order must follow the nesting: the outer
    // press opens WinInner, the inner steps close it, and only then does the outer window wait
    // again.
    s.window("WinExample").press("NESTED");
    s.window("WinInner").type("VALUE", "inner text").press("OK");
    s.window("WinExample").press("OK");
    const Example f = RunExample();
    EXPECT_EQ(f.inner, "inner text");
    EXPECT_EQ(f.response, platform::ui::kCompleted);
    // Closed windows have to leave the chain of open ones; a window left in it would be taken for
    // the parent of the next one opened.
    EXPECT_EQ(Window::innermost(), nullptr);
}

// A window opened from another is transient for it, so that a window manager keeps it above that
// window; the first window is transient for none.
TEST(Window, AWindowOpenedFromAnotherIsTransientForIt)
{
    Script s;
    s.window("WinExample").press("NESTED");
    s.window("WinInner").run([](Window& inner) {
        const Window* outer = Window::outermost();
        // An ASSERT in a lambda returns from the lambda only. The remaining script steps still
        // play, so both windows close even when a check fails here.
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(outer, &inner);
        // A widget has a window handle only once its native window exists, so this is checked from
        // a script step, while both windows are open.
        const QWindow* own = inner.impl().widget->windowHandle();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->transientParent(), outer->impl().widget->windowHandle());
        EXPECT_EQ(outer->impl().widget->windowHandle()->transientParent(), nullptr);
    });
    // Without a new window() call the press still belongs to WinInner, the window named last.
    s.press("OK");
    s.window("WinExample").press("OK");
    RunExample();
}

TEST(Script, PostedEventsTimerAndResize)
{
    Script s;
    s.window("WinExample")
        .post(platform::ui::kHelperRequestEvent)
        .post(platform::ui::kRefreshEvent)
        .timer()
        .resize(500, 400);
    s.run([](Window& w) {
        EXPECT_EQ(w.geometry().width, 500);
        EXPECT_EQ(w.geometry().height, 400);
    });
    s.press("CANCEL");
    const Example f = RunExample();
    // A posted number arrives as a Posted event carrying it, except the refresh number, which
    // arrives as the Refresh kind and still carries its 1023.
    EXPECT_TRUE(Has(f.events, "Posted 2000"));
    EXPECT_TRUE(Has(f.events, "Refresh 1023"));
    EXPECT_TRUE(Has(f.events, "Timer"));
    EXPECT_TRUE(Has(f.events, "Sized"));
}

TEST(Script, WindowThatGetsTheFocusBackIsRefreshed)
{
    Script s;
    s.window("WinExample").refocus().press("CANCEL");
    const Example f = RunExample();
    EXPECT_TRUE(Has(f.events, "Refresh"));
}

TEST(Script, PopupMenuAnsweredByNumberOrText)
{
    {
        Script s;
        s.window("WinExample").press("POP").popup("Paste").press("CANCEL");
        // The script answers by the item's text without its markers, and the program gets its
        // number: Paste is the second item that can be counted.
        EXPECT_EQ(RunExample().popup, 2);
    }
    {
        Script s;
        s.window("WinExample").press("POP").popup(0).press("CANCEL");
        // Answering 0 dismisses the menu, which the program sees as 0 and not as the -1 of a menu
        // never opened.
        EXPECT_EQ(RunExample().popup, 0);
    }
    km::test::ScriptFaults faults;
    {
        Script s;
        s.window("WinExample").press("POP").popup("Cut").press("CANCEL");
        EXPECT_EQ(RunExample().popup, 0); // a disabled item cannot be chosen
    }
    EXPECT_TRUE(faults.any("disabled"));
}

TEST(Script, UnexpectedMessageBoxFailsAndExpectedOneIsAnswered)
{
    {
        Script s;
        // The expected text need only be part of the message: "saved" matches "The file was
        // saved."
        s.message("saved");
        platform::ui::MessageBox("The file was saved.");
        EXPECT_TRUE(s.finished());
    }
    km::test::ScriptFaults faults;
    // No script is alive here. The box must report a fault and return, as a box that waited for a
    // click would hang the test.
    platform::ui::MessageBox("Nobody expects this");
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_NE(faults.list()[0].find("unexpected message box \"Nobody expects this\""), std::string::npos);
}

TEST(Script, FileDialogsTakeTheQueuedAnswer)
{
    Script s;
    // Each dialog takes the next answer in the queue, whatever its kind: the open dialog the first
    // path, the save dialog the cancel, and the folder dialog the last path.
    s.file("/tmp/a.blw").cancel().file("/tmp/folder");
    std::string path = "/home";
    EXPECT_TRUE(platform::ui::FileDialog("Open", path, "Series files|*.blw|All files|*.*"));
    EXPECT_EQ(path, "/tmp/a.blw");
    EXPECT_FALSE(platform::ui::FileDialog("Save", path, "Series files|*.blw", platform::ui::kSaveFile));
    // The path is both input and output; a cancelled dialog must leave the caller's value as it
    // was.
    EXPECT_EQ(path, "/tmp/a.blw");
    std::string folder;
    EXPECT_TRUE(platform::ui::FolderDialog("Folder", folder));
    EXPECT_EQ(folder, "/tmp/folder");
}

TEST(Script, FontAndColourDialogsTakeTheQueuedAnswerOrCancel)
{
    Script s;
    // The answers alternate between a choice and a cancel, so that each dialog is seen first
    // changing its value and then leaving it alone.
    s.font(platform::ui::FontChoice{"Courier", 12, true, false, 0x112233}).cancel().colour(0xABCDEF).cancel();
    platform::ui::FontChoice font;
    EXPECT_TRUE(platform::ui::FontDialog("Font", font));
    EXPECT_EQ(font.family, "Courier");
    EXPECT_EQ(font.points, 12);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(platform::ui::FontDialog("Font", font));
    EXPECT_EQ(font.family, "Courier"); // a cancelled dialog changes nothing
    int rgb = 0;
    EXPECT_TRUE(platform::ui::ColourDialog("Colour", rgb));
    EXPECT_EQ(rgb, 0xABCDEF);
    EXPECT_FALSE(platform::ui::ColourDialog("Colour", rgb));
    EXPECT_EQ(rgb, 0xABCDEF);
    EXPECT_TRUE(s.finished());
}

TEST(Dialogs, PopupMenuNumbersItemsAcrossSubMenusWithoutSeparators)
{
    const auto items = platform::ui::PopupMenuItems("&Copy|-|{More|Paste|~Cut|{Deeper|Undo}}|Delete");
    // A menu's result is the position in this list plus one, so Undo, two levels down, is 4 and
    // Delete is 5. The titles More and Deeper open submenus and cannot be chosen, so they take no
    // number.
    EXPECT_EQ(items, (std::vector<std::string>{"&Copy", "Paste", "~Cut", "Undo", "Delete"}));
}

TEST(Dialogs, ClipboardKeepsWindows1252Texts)
{
    // The euro sign is the byte 0x80 in Windows-1252 but a control character in Latin-1, so it
    // shows whether the right table is used both ways. The space before the 5 also ends the
    // escape, which would otherwise read on as "\x805".
    const std::string text = "Caf\xE9 \x80 5"; // e acute and the euro sign
    platform::ui::SetClipboardText(text);
    EXPECT_EQ(platform::ui::ClipboardText(), text);
}

TEST(Script, MenuItemsOfAMainWindowArePressedByName)
{
    Script s;
    // FileExit is disabled between the two presses, so the second press fails. That fault closes
    // the window, which is why the loop below needs no close() of its own.
    s.window("WinMain").press("FileOpen").run([](Window& w) { w.setEnabled("FileExit", false); }).press("FileExit");
    std::vector<std::string> chosen;
    {
        km::test::ScriptFaults faults;
        Window w("WinMain");
        EXPECT_EQ(w.kind("FileOpen"), ControlKind::MenuItem);
        EXPECT_EQ(w.text("FileOpen"), "&Open...");
        EXPECT_EQ(w.tip("FileOpen"), "Open a series");
        while (const auto ev = w.accept()) {
            // A menu item raises the same Accepted event as a button, so a procedure handles both
            // in one place.
            if (ev.kind == EventKind::Accepted) {
                chosen.push_back(ev.control);
            }
        }
        EXPECT_TRUE(faults.any("cannot press FileExit in WinMain: the control is disabled"));
    }
    EXPECT_EQ(chosen, std::vector<std::string>{"FileOpen"});
}

TEST(Window, RowStylesAndTreeLevelsShapeTheList)
{
    Window w("WinExample");
    w.setListFormat("ITEMS", "60L(2)|MTY~Boat~@s20@40R(2)|M~Sail~@s6@");
    // Defines row style 1; the third value of a row chooses it. Only Dinghies does so below, and
    // it comes out red and bold.
    w.setListStyle("ITEMS", 1, platform::ui::ListStyle{0xFF0000, -1, true, false});
    w.setListRows("ITEMS",
                  {{{"Dinghies", ""}, 1, 1}, {{"Laser", "123"}, 2}, {{"Keelboats", ""}, -1}, {{"J/24", "4"}, 2}});
    w.setTip("ITEMS", "line one\r\nline two");
    EXPECT_EQ(w.tip("ITEMS"), "line one\r\nline two");
    QWidget* top = nullptr;
    // The window is found by its object name, which is its layout key. The search includes hidden
    // widgets, as this window is never shown.
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->objectName() == QStringLiteral("WinExample")) {
            top = candidate;
        }
    }
    ASSERT_NE(top, nullptr);
    auto* tree = top->findChild<QTreeWidget*>(QStringLiteral("ITEMS"));
    ASSERT_NE(tree, nullptr);
    // Four rows make two top items: Laser and J/24, at level 2, become children of the headings
    // before them.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* dinghies = tree->topLevelItem(0);
    EXPECT_TRUE(dinghies->font(0).bold());
    EXPECT_EQ(dinghies->foreground(0).color(), QColor(0xFF, 0, 0));
    EXPECT_TRUE(dinghies->isExpanded());
    EXPECT_EQ(dinghies->childCount(), 1);
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded()); // a negative level is shown collapsed
    EXPECT_EQ(tree->headerItem()->text(1), "Sail");
    // Qt counts columns from 0, so column 1 is the second, Sail. The alignment is a set of flags
    // that may hold a vertical one too, so only the right-hand flag is compared.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    w.endNow();
}

TEST(Window, RefilledListKeepsItsSelectedRowAsFarAsTheRowsReach)
{
    Window w("WinExample");
    const std::vector<platform::ui::ListRow> four{{{"a"}}, {{"b"}}, {{"c"}}, {{"d"}}};
    w.setListRows("ITEMS", four);
    EXPECT_EQ(w.selected("ITEMS"), 0);
    w.setListRows("ITEMS", four);
    EXPECT_EQ(w.selected("ITEMS"), 0); // nothing selected stays so
    w.select("ITEMS", 3);
    w.setListRows("ITEMS", four);
    EXPECT_EQ(w.selected("ITEMS"), 3);
    // The selection is kept by row number, not by content: with row 3 selected and two rows left,
    // it moves to the last row, 2. An empty list has no row to keep and gives 0.
    w.setListRows("ITEMS", {{{"a"}}, {{"b"}}});
    EXPECT_EQ(w.selected("ITEMS"), 2);
    w.setListRows("ITEMS", {});
    EXPECT_EQ(w.selected("ITEMS"), 0);
    w.endNow();
}

TEST(Script, TickBoxesOfListRowsFollowTheMouseAndTheSpaceBar)
{
    std::vector<std::string> events;
    std::vector<bool> ticks;
    Script s;
    s.window("WinExample")
        .tickRow("ITEMS", 2)
        .tickRow("ITEMS", 1, false)
        .run([](Window& w) {
            // The space bar on the current row (row 1), as the keyboard gives it.
            auto* tree = qobject_cast<QTreeWidget*>(w.impl().findWidget("ITEMS"));
            ASSERT_NE(tree, nullptr);
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            // sendEvent() delivers the key before it returns and does not take ownership, so the
            // event may live on the stack.
            QApplication::sendEvent(tree, &space);
        })
        .run([](Window& w) {
            w.setRowTicked("ITEMS", 3, true); // the program's own tick raises nothing
        })
        .press("CANCEL");
    Window w("WinExample");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            w.setListFormat("ITEMS", "60L(2)|M~Boat~@s20@");
            // The fourth value is the tick: 1 ticked, 0 not ticked. Heading leaves it out and has
            // no box, so it reads as not ticked.
            w.setListRows("ITEMS", {{{"Laser"}, 1, 0, 1}, {{"J/24"}, 1, 0, 0}, {{"Finn"}, 1, 0, 0}, {{"Heading"}}});
        } else if (ev.kind == EventKind::Accepted && ev.control == "ITEMS") {
            events.push_back(Describe(ev));
        } else if (ev.kind == EventKind::Accepted && ev.control == "CANCEL") {
            for (int row = 1; row <= 4; ++row) {
                ticks.push_back(w.rowTicked("ITEMS", row));
            }
            w.close(platform::ui::kCancelled);
        }
    }
    // Row 2 is ticked, row 1 is cleared, and the space bar ticks row 1 again: three events. The
    // program's own tick of row 3 adds none, yet it counts in the final state, so rows 1 to 3 end
    // ticked.
    EXPECT_EQ(events, (std::vector<std::string>{"Accepted ITEMS 2", "Accepted ITEMS 1", "Accepted ITEMS 1"}));
    EXPECT_EQ(ticks, (std::vector<bool>{true, true, true, false}));
}

// A row dragged onto another is reported with both rows; the list itself keeps its rows, which
// the program refills in the order it chooses.
TEST(Script, ARowDraggedOntoAnotherIsReportedAndTheListKeepsItsRows)
{
    std::vector<std::string> drops;
    std::vector<std::string> rows;
    Script s;
    s.window("WinExample").dragRow("ITEMS", 3, 1).dragRow("ITEMS", 1, 2).run([&rows](Window& w) {
        // Read inside the script, after both drags and while the window is still open, to show
        // that neither drag moved a row.
        for (int row = 1; row <= w.rowCount("ITEMS"); ++row) {
            rows.push_back(w.cell("ITEMS", row, 1));
        }
    });
    s.press("CANCEL");
    Window w("WinExample");
    while (const auto ev = w.accept()) {
        if (ev.kind == EventKind::OpenWindow) {
            w.setListRows("ITEMS", {{{"Laser"}}, {{"J/24"}}, {{"Finn"}}});
        } else if (ev.kind == EventKind::RowDropped) {
            // ev.from is the row dragged and ev.number the row it was dropped on, both counted
            // from 1. A program that reorders its data needs both.
            drops.push_back(ev.control + " " + std::to_string(ev.from) + " onto " + std::to_string(ev.number));
        } else if (ev.kind == EventKind::Accepted && ev.control == "CANCEL") {
            w.close(platform::ui::kCancelled);
        }
    }
    EXPECT_EQ(drops, (std::vector<std::string>{"ITEMS 3 onto 1", "ITEMS 1 onto 2"}));
    EXPECT_EQ(rows, (std::vector<std::string>{"Laser", "J/24", "Finn"}));
}

TEST(Window, ATabShowsTheIconGivenToIt)
{
    const QString picture = QDir::temp().filePath(QStringLiteral("tab-icon-test.png"));
    QImage square(16, 16, QImage::Format_RGB32);
    // One colour fills the whole picture, and PNG stores it without loss, so the colour read back
    // must match exactly wherever the icon is sampled.
    square.fill(QColor::fromRgb(0x2060A0));
    ASSERT_TRUE(square.save(picture));
    Window w("WinExample");
    // -1 means that no picture is shown; it cannot be mistaken for a colour, as those run from 0
    // to 0xFFFFFF.
    EXPECT_EQ(w.imageColour("TAB2"), -1);
    w.setImage("TAB2", picture.toStdString());
    EXPECT_EQ(w.imageColour("TAB2"), 0x2060A0);
    EXPECT_EQ(w.imageColour("TAB1"), -1);
    EXPECT_EQ(w.text("TAB2"), "&Second"); // the caption stays
    w.endNow();
    QFile::remove(picture);
}

TEST(Window, ColourSwatchesAreDrawnInMemory)
{
    km::test::ScriptFaults faults;
    Window w("WinExample");
    EXPECT_EQ(w.imageColour("SHOWN"), -1); // a text label shows no picture
    EXPECT_EQ(w.imageColour("OK"), -1);
    w.setImageColour("SHOWN", 0x102030);
    w.setImageColour("OK", 0xABCDEF);
    EXPECT_EQ(w.imageColour("SHOWN"), 0x102030);
    // Giving a text label a picture changes its kind from String to Image, so code that asks for
    // the kind afterwards sees the new one.
    EXPECT_EQ(w.kind("SHOWN"), ControlKind::Image);
    EXPECT_EQ(w.imageColour("OK"), 0xABCDEF);
    // The top byte is dropped: 0x7F000001 leaves 0x000001.
    w.setImageColour("SHOWN", 0x7F000001); // only the three colour bytes count
    EXPECT_EQ(w.imageColour("SHOWN"), 0x000001);
    // Checked before the refused call as well, so that the fault found afterwards must come from
    // that call and not from the earlier ones.
    EXPECT_FALSE(faults.any("NAME"));
    w.setImageColour("NAME", 0); // an entry shows no picture
    EXPECT_TRUE(faults.any("NAME"));
    w.endNow();
}
