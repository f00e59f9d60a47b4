/*
 * Queues the actions of a scripted user and plays them against the program's windows and dialogs
 * in the order they were added. Script's methods only append to one queue that all Script objects
 * share. A window waiting for input takes the front action through PlayNext, which hands it to
 * Apply; a dialog takes its answer through one of the Answer functions. Either one raises a fault
 * when the front action does not suit it. Faults go to the failure handler if one is set, else to
 * stderr, and then the process ends with status 1. The last Script destroyed reports what was
 * never played.
 */
#include "platform/ui/script.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unistd.h>

#include "platform/files/codepage.h"
#include "platform/qtext/qt_text.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/header_watch.h"
#include "platform/ui/row_drag.h"
#include "platform/ui/splitter_edge.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

// One record serves every kind of action, so what the numbers, the text and the flag mean depends
// on the type. Apply and the Answer functions read them, and describe() turns them into the words
// used in faults.
struct Script::Action {
    // The order matters: answersDialog() takes every value from Message on for the answer to a
    // dialog. A new window action belongs before Message, a new dialog answer after it.
    enum class Type {
        Type,
        Tick,
        TickRow,
        Pick,
        PickText,
        Press,
        RightClick,
        PickCell,
        ClickHeading,
        ResizeColumn,
        DragEdge,
        DragRow,
        EditCell,
        SelectCells,
        Key,
        Keyboard,
        Close,
        Post,
        Timer,
        Resize,
        Move,
        Maximize,
        Minimize,
        Restore,
        Refocus,
        Expect,
        Run,
        Message,
        Popup,
        PopupText,
        Files,
        Font,
        Colour,
        Cancel,
    };
    Type type = Type::Press;
    std::string window;
    std::string control;
    std::string text;
    // The first number is an item, row, column, width, x position, event number or colour, as the
    // type needs; the second is the column, row, size or y position that goes with it. Items, rows
    // and columns count from 1.
    int number = 0;
    int number2 = 0;
    int number3 = 0; // a block's last row and column
    int number4 = 0;
    // The wanted state for Tick and TickRow, and whether Ctrl is held for ClickHeading and
    // Keyboard. For Files, false marks paths given as the system's bytes. Since the default is
    // true, a heading click or a keyboard action without Ctrl must clear it.
    bool on = true;
    platform::ui::Key key = platform::ui::Key::None;
    std::function<void(Window&)> code;
    std::vector<std::string> paths;
    FontChoice font;

    bool answersDialog() const { return type >= Type::Message; }
    std::string describe() const;
};

namespace {

// What all Script objects have in common. Actions are added at the back and taken from the front.
struct ScriptState {
    std::deque<Script::Action> actions;
    std::string window; // the window that actions being added belong to
    // How many Script objects are alive. Input counts as scripted while this is above 0, and the
    // check for unplayed actions waits until it is back at 0.
    int active = 0;
    std::function<void(const std::string&)> handler;
};

ScriptState& State()
{
    static ScriptState state;
    return state;
}

// Set by the first fault that finds no handler. It also keeps ExitWithFailure from being
// registered more than once.
bool gFailedWithoutHandler = false;
// When set, the offscreen platform alone no longer makes input count as scripted; a living Script
// still does.
bool gInteractive = false;

// Runs at normal process exit and replaces the status the program chose with 1. _exit skips the
// usual flushing of stdio, so the open output streams are flushed first or their last lines would
// be lost.
void ExitWithFailure()
{
    if (gFailedWithoutHandler) {
        std::fflush(nullptr);
        _exit(1);
    }
}

// Hands the text to the handler, or prints it and marks the run as failed. Control may come back
// to the caller in both cases, so each caller must itself stop or go on after a fault.
void Fault(const std::string& text)
{
    auto& state = State();
    if (state.handler) {
        state.handler(text);
        return;
    }
    std::fprintf(stderr, "Script fault: %s\n", files::TerminalText(text).c_str());
    if (!gFailedWithoutHandler) {
        gFailedWithoutHandler = true;
        std::atexit(ExitWithFailure);
    }
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

const char* KeyName(Key key)
{
    // Indexed by the numeric value of the key, so the names must stand in the order of the Key
    // enumeration. A key added there needs its name at the same place here, or later keys would be
    // named wrongly.
    static const char* const names[] = {
        "None",   "F1",       "F2",   "F3",    "F4",        "F5",         "F6",         "F7",     "F8",    "F9",
        "F10",    "F11",      "F12",  "Enter", "Escape",    "Tab",        "Delete",     "Insert", "Up",    "Down",
        "PageUp", "PageDown", "Home", "End",   "MouseLeft", "MouseLeft2", "MouseRight", "Left",   "Right", "1",
        "2",      "3",        "4",    "5",     "6",         "7",          "8",          "9"};
    return names[static_cast<int>(key)];
}

// What a waiting window shows, for fault texts: its key, caption, focus and its first text box.
std::string DescribeWait(Window& window)
{
    std::string text = "window " + window.key() + " (" + Quoted(window.caption()) + ") waits for input at ";
    const std::string focus = window.focused();
    text += focus.empty() ? std::string("no control") : "control " + focus;
    for (const auto& info : window.controls()) {
        if (info.kind == ControlKind::Text && !info.text.empty()) {
            // At most the first 300 bytes are shown, which keeps a long text box from swamping the
            // fault.
            text += "; it shows " + Quoted(info.text.substr(0, 300));
            break;
        }
    }
    return text;
}

// Drops each '&' and '~', so that captions match whether or not they carry marks: "&Save" becomes
// "Save". Callers strip both sides of a comparison, so a script may write the marks or leave them
// out.
std::string StripMarks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != '&' && c != '~') {
            out += c;
        }
    }
    return out;
}

// Rejects what the control's picture or range refuses, as the user's typing would be.
bool Refused(Window& window, const Script::Action& a)
{
    QWidget* w = window.impl().findWidget(a.control);
    // A spin box is judged by its own range and a line edit by its picture. Other controls refuse
    // nothing here, and Apply decides by their kind whether they can be typed into.
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        return SpinRefuses(*spin, a.text);
    }
    return qobject_cast<QLineEdit*>(w) != nullptr && PictureRefuses(window.picture(a.control), a.text);
}

// Gives the 1-based number of the first item that shows the text, or 0 when there is none. The
// number fits what Pick expects for the same control.
int FindItem(Window& window, const std::string& control, const std::string& itemText)
{
    auto& d = window.impl();
    QWidget* w = d.findWidget(control);
    const std::string wanted = StripMarks(itemText);
    if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < sheet->count(); ++i) {
            if (StripMarks(S(sheet->tabText(i))) == wanted) {
                return i + 1;
            }
        }
        return 0;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        // Counts only the radio buttons among the group's direct children, in child order. Pick
        // counts the same way; if one of them changed alone, a text would select the wrong button.
        int n = 0;
        for (QObject* child : group->children()) {
            if (auto* radio = qobject_cast<QRadioButton*>(child)) {
                ++n;
                if (StripMarks(S(radio->text())) == wanted) {
                    return n;
                }
            }
        }
        return 0;
    }
    // Rows are compared by their first column and exactly as written: unlike on tabs and radio
    // buttons, a '&' or '~' in the text counts here.
    const int rows = window.rowCount(control);
    for (int row = 1; row <= rows; ++row) {
        if (window.cell(control, row, 1) == itemText) {
            return row;
        }
    }
    return 0;
}

GridView* GridOf(Window& window, const Script::Action& a)
{
    // GridView declares no Q_OBJECT, so qobject_cast cannot name it and dynamic_cast is needed. A
    // control that was not found gives null as well and ends in the same fault.
    auto* grid = dynamic_cast<GridView*>(window.impl().findWidget(a.control));
    if (grid == nullptr) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": not a grid");
    }
    return grid;
}

// A column of a grid or list that exists; else a fault.
bool HasColumn(Window& window, const Script::Action& a, int column, int columns)
{
    if (column < 1 || column > columns) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": it has " + std::to_string(columns) +
              " columns");
        return false;
    }
    return true;
}

// Row and column come as arguments rather than from the action, because Pick uses this for a whole
// row with column 1 and an item number that may have been found by text. The key in the action
// tells a click from a double or right click.
bool PickCell(Window& window, const Script::Action& a, int row, int column)
{
    GridView* grid = GridOf(window, a);
    if (grid == nullptr) {
        return false;
    }
    const GridModel& model = grid->gridModel();
    if (row < 1 || row > model.rowCount()) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": the grid has " +
              std::to_string(model.rowCount()) + " rows");
        return false;
    }
    if (!HasColumn(window, a, column, model.columnCount())) {
        return false;
    }
    // The focus moves only after row and column have been checked, so a pick that faults leaves it
    // where it was.
    window.focus(a.control);
    grid->pickCell(row, column, a.key);
    return true;
}

// A cell opened in place, typed into and left with Enter.
bool EditCell(Window& window, const Script::Action& a)
{
    // The double click comes first, since editCellAsUser expects the cell to have been picked.
    // Script::editCell puts MouseLeft2 into the action for this, and a bad row or column has
    // already raised its fault here.
    if (!PickCell(window, a, a.number, a.number2)) {
        return false;
    }
    if (!GridOf(window, a)->editCellAsUser(a.number, a.number2, a.text)) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": the cell cannot be changed in place");
        return false;
    }
    return true;
}

bool SelectCells(Window& window, const Script::Action& a)
{
    GridView* grid = GridOf(window, a);
    if (grid == nullptr) {
        return false;
    }
    window.focus(a.control);
    if (!grid->selectBlockAsUser(GridBlock{a.number, a.number2, a.number3, a.number4})) {
        // A refused block has one of two causes and the grid returns the same false for both, so
        // blockSelection() decides which one the fault names.
        Fault("window " + window.key() + ": cannot " + a.describe() +
              (grid->blockSelection() ? ": the block is not within the grid" : ": the grid selects one cell"));
        return false;
    }
    return true;
}

bool ClickHeading(Window& window, const Script::Action& a)
{
    GridView* grid = GridOf(window, a);
    if (grid == nullptr || !HasColumn(window, a, a.number, grid->gridModel().columnCount())) {
        return false;
    }
    // The flag stands for Ctrl here, and the key tells which mouse button was used.
    grid->clickHeading(a.number, a.key, a.on);
    return true;
}

bool DragRow(Window& window, const Script::Action& a)
{
    auto* list = qobject_cast<QTreeWidget*>(window.impl().findWidget(a.control));
    // Only lists whose layout sets rowDrag have a RowDrag to receive the drop. Without this check
    // DragAsUser would find no watch and return silently, and the script would seem to have
    // dragged the row.
    if (list == nullptr || !list->property("rowDrag").toBool()) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": not a list whose rows are dragged");
        return false;
    }
    const int rows = list->topLevelItemCount();
    if (a.number < 1 || a.number > rows || a.number2 < 1 || a.number2 > rows) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": the list has " + std::to_string(rows) +
              " rows");
        return false;
    }
    window.focus(a.control);
    RowDrag::DragAsUser(list, a.number, a.number2);
    return true;
}

// Handles grids and tree lists, both with 1-based columns and a width in dialog units. Each is
// checked for a heading row first, because the edge a user drags lies there.
bool ResizeColumn(Window& window, const Script::Action& a)
{
    QWidget* w = window.impl().findWidget(a.control);
    if (auto* grid = dynamic_cast<GridView*>(w)) {
        const auto columns = grid->columns();
        if (!HasColumn(window, a, a.number, static_cast<int>(columns.size()))) {
            return false;
        }
        if (!columns[static_cast<std::size_t>(a.number - 1)].resizable) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": the column has a fixed width");
            return false;
        }
        if (grid->horizontalHeader()->isHidden()) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": the grid shows no heading row");
            return false;
        }
        // The grid takes the width in dialog units and converts it itself, whereas the list below
        // needs pixels.
        grid->resizeColumnAsUser(a.number, a.number2);
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        if (!HasColumn(window, a, a.number, tree->columnCount())) {
            return false;
        }
        // A column's edge is dragged in the heading row: a list without one has nothing to drag.
        if (tree->isHeaderHidden()) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": the list shows no heading row");
            return false;
        }
        // Header sections count from 0, so column 1 of the script is section 0. Going through
        // HeaderWatch makes the change count as the user's; a plain resizeSection would not be
        // reported.
        HeaderWatch::ResizeAsUser(tree->header(), a.number - 1, DialogUnitsToPixels(tree, a.number2));
        return true;
    }
    Fault("window " + window.key() + ": cannot " + a.describe() + ": not a grid or a list with columns");
    return false;
}

bool DragEdge(Window& window, const Script::Action& a)
{
    QWidget* w = window.impl().findWidget(a.control);
    int index = 0;
    // SplitterOf finds the splitter around the control and fills in the index that the drag needs.
    // A missing control, one outside a splitter and a refused drag all end in the same fault.
    QSplitter* splitter = w != nullptr ? SplitterOf(w, &index) : nullptr;
    if (splitter == nullptr || !DragEdgeAsUser(splitter, index, DialogUnitsToPixels(w, a.number))) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": its edge is no splitter's handle");
        return false;
    }
    return true;
}

// Typing into an immediate entry raises an event per character, as the keys would (clearing it, one).
void TypeImmediately(Window& window, const Script::Action& a)
{
    // Sets ever longer beginnings of the text. For "abc" the control holds "a", "ab" and "abc" in
    // turn, with a NewSelection event after each; for an empty text the loop starts at 0 and
    // clears the control with one event.
    for (std::size_t n = a.text.empty() ? 0 : 1; n <= a.text.size(); ++n) {
        window.setText(a.control, a.text.substr(0, n));
        window.impl().report(MakeEvent(EventKind::NewSelection, a.control));
        if (n == 0) {
            break;
        }
    }
}

// The Qt key of a key of the runtime's own list; 0 for the mouse "keys".
int QtKeyOf(Key k)
{
    if (k >= Key::F1 && k <= Key::F12) {
        // Works by distance from the first key, so F1 to F12 must follow each other in both
        // enumerations: F5 is 4 past F1 and gives Qt::Key_F1 + 4, which is Qt::Key_F5. The digits
        // below rely on the same: Digit3 gives Qt::Key_1 + 2.
        return Qt::Key_F1 + (static_cast<int>(k) - static_cast<int>(Key::F1));
    }
    if (k >= Key::Digit1 && k <= Key::Digit9) {
        return Qt::Key_1 + (static_cast<int>(k) - static_cast<int>(Key::Digit1));
    }
    switch (k) {
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::Delete:
        return Qt::Key_Delete;
    case Key::Insert:
        return Qt::Key_Insert;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::PageUp:
        return Qt::Key_PageUp;
    case Key::PageDown:
        return Qt::Key_PageDown;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    default:
        return 0;
    }
}

// One key pressed and let go on the control with the focus, delivered as the keyboard's are: the
// application's filters (the window's own key handling) first, then the control.
void Stroke(QWidget& target, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // sendEvent delivers at once and does not take over the event, so both can live on the stack.
    // The press has been handled in full before the release is sent.
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(&target, &release);
}

bool Keyboard(Window& window, const Script::Action& a)
{
    auto& d = window.impl();
    if (!a.control.empty()) {
        window.focus(a.control);
    }
    // Asks the window for its own focus widget rather than the application for its one, which also
    // works while the window is not the active one.
    QWidget* target = d.widget->focusWidget();
    if (target == nullptr) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": no control has the focus");
        return false;
    }
    const Qt::KeyboardModifiers modifiers = a.on ? Qt::ControlModifier : Qt::NoModifier;
    if (a.key != Key::None) {
        // Of the keys in the runtime's list only Enter carries text, the carriage return that a
        // keyboard gives with it; the others are known by their key code alone.
        Stroke(*target, QtKeyOf(a.key), modifiers, a.key == Key::Enter ? QStringLiteral("\r") : QString());
        return true;
    }
    // A name's carried run types the character it makes, as the keyboard gives it.
    for (const QChar c : QName(a.text)) {
        // Letters share one key code for both cases, that of the capital: 'a' and 'A' both give
        // 0x41, Qt::Key_A, and only the text sent along tells them apart.
        const int qtKey = c.toUpper().unicode(); // Qt's key codes of the printable keys
        // With Ctrl held the stroke carries no text, so that a control sees a shortcut and not a
        // character to insert.
        Stroke(*target, qtKey, modifiers, a.on ? QString() : QString(c));
    }
    return true;
}

// Chooses by the kind of control and raises the event that a user's choice would. The item is
// passed separately because for PickText it comes from FindItem and the action's own number is
// unset; the fault texts use it for the same reason.
bool Pick(Window& window, const Script::Action& a, int item)
{
    auto& d = window.impl();
    QWidget* w = d.findWidget(a.control);
    const std::string what = "pick " + std::to_string(item) + " of " + a.control;
    if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        // Hidden and disabled tabs keep their numbers but cannot be chosen, just as a user could
        // not click them.
        if (item < 1 || item > sheet->count() || !sheet->isTabVisible(item - 1) || !sheet->isTabEnabled(item - 1)) {
            Fault("window " + window.key() + ": cannot " + what + ": no such tab to choose");
            return false;
        }
        sheet->setCurrentIndex(item - 1);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        int n = 0;
        for (QObject* child : group->children()) {
            // The count goes up only for radio buttons, because the null test before it ends the
            // condition for any other child. With a label, a button and a second button, item 2 is
            // the second button.
            if (auto* radio = qobject_cast<QRadioButton*>(child); radio != nullptr && ++n == item) {
                std::string why;
                // Apply has checked the group as a whole; the single button may still be unusable
                // on its own and is checked here.
                if (!d.usable(radio, &why)) {
                    Fault("window " + window.key() + ": cannot " + what + ": " + why);
                    return false;
                }
                radio->click();
                return true;
            }
        }
        Fault("window " + window.key() + ": cannot " + what + ": no such radio button");
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (item < 1 || item > combo->count()) {
            Fault("window " + window.key() + ": cannot " + what + ": no such item");
            return false;
        }
        // Selecting comes before the event, so the program finds the new item in the control when
        // it handles Accepted.
        window.select(a.control, item);
        d.push(MakeEvent(EventKind::Accepted, a.control));
        return true;
    }
    if (dynamic_cast<GridView*>(w) != nullptr) {
        // An item of a grid is a row, picked by its first column.
        return PickCell(window, a, item, 1);
    }
    if (qobject_cast<QTreeWidget*>(w) != nullptr || qobject_cast<QListWidget*>(w) != nullptr) {
        if (item < 1 || item > window.rowCount(a.control)) {
            Fault("window " + window.key() + ": cannot " + what + ": the list has " +
                  std::to_string(window.rowCount(a.control)) + " rows");
            return false;
        }
        window.focus(a.control);
        window.select(a.control, item);
        // The event carries the key, by which the program can tell a double click from a single
        // one, and the row chosen.
        d.push(MakeEvent(EventKind::NewSelection, a.control, a.key, item));
        return true;
    }
    Fault("window " + window.key() + ": cannot " + what + ": not a list, drop-down, sheet or option");
    return false;
}

// A click on a day of a month calendar.
bool PickDay(Window& window, const Script::Action& a, QCalendarWidget& calendar)
{
    const QDate day = DayOf(a.text);
    if (!day.isValid() || day < calendar.minimumDate() || day > calendar.maximumDate()) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": no such day to choose");
        return false;
    }
    window.focus(a.control);
    calendar.setSelectedDate(day);
    // Setting the date from code does not make the calendar emit clicked, so the signal is raised
    // here for whatever listens to the user's clicks.
    emit calendar.clicked(day);
    return true;
}

// A click on the tick box of a list row: the row becomes the current one and its tick changes.
bool TickRow(Window& window, const Script::Action& a)
{
    auto* tree = qobject_cast<QTreeWidget*>(window.impl().findWidget(a.control));
    QTreeWidgetItem* found = nullptr;
    if (tree != nullptr) {
        // Goes through the items that TreeItems gives and compares row numbers through RowOf, so
        // rows below the top level can be found too. Without a tree the search is skipped and the
        // fault below is raised.
        for (QTreeWidgetItem* item : TreeItems(tree)) {
            if (RowOf(item) == a.number) {
                found = item;
            }
        }
    }
    if (found == nullptr || (found->flags() & Qt::ItemIsUserCheckable) == 0) {
        Fault("window " + window.key() + ": cannot " + a.describe() + ": no such row with a tick box");
        return false;
    }
    window.focus(a.control);
    tree->setCurrentItem(found);
    // A row already in the wanted state is only made current. A partly checked box counts as
    // unticked, so ticking it changes it and unticking leaves it alone.
    if ((found->checkState(0) == Qt::Checked) != a.on) {
        // The shift state is up only while setCheckState runs, because the item's change signal is
        // delivered inside that call. Lowering it right after keeps the next tick from being taken
        // for a shift-click.
        window.impl().scriptedShift = a.number2 != 0;
        found->setCheckState(0, a.on ? Qt::Checked : Qt::Unchecked);
        window.impl().scriptedShift = false;
    }
    return true;
}

// Plays one action on the window and returns false when it could not be carried out. Finding the
// control and checking that it can be used are done once at the top for the types listed there;
// the other types work on the window itself or look up their control in their own function.
bool Apply(Window& window, Script::Action& a)
{
    using T = Script::Action::Type;
    auto& d = window.impl();
    QObject* object = nullptr;
    const bool needsControl = a.type == T::Type || a.type == T::Tick || a.type == T::TickRow || a.type == T::Pick ||
                              a.type == T::PickText || a.type == T::Press || a.type == T::Expect ||
                              a.type == T::RightClick || a.type == T::PickCell || a.type == T::ClickHeading ||
                              a.type == T::ResizeColumn || a.type == T::DragEdge || a.type == T::EditCell ||
                              a.type == T::SelectCells;
    if (needsControl) {
        object = d.find(a.control);
        if (object == nullptr) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": no such control");
            return false;
        }
        std::string why;
        // Expect only reads, so it may also look at a control that the user could not operate at
        // the moment.
        if (a.type != T::Expect && !d.usable(object, &why)) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": the control is " + why);
            return false;
        }
        if ((a.type == T::Type || a.type == T::Tick) && window.readOnly(a.control)) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": the control is read-only");
            return false;
        }
    }
    switch (a.type) {
    case T::Type: {
        window.focus(a.control);
        if (Refused(window, a)) {
            // Refused text is something a user can cause, so it is no fault: the program gets
            // Rejected, the control keeps its old text, and the action counts as played.
            d.push(MakeEvent(EventKind::Rejected, a.control));
            return true;
        }
        const ControlKind kind = window.kind(a.control);
        if (kind == ControlKind::DropList) {
            // A drop list cannot hold free text, so the text must match one of its items before it
            // is set.
            if (FindItem(window, a.control, a.text) == 0) {
                Fault("window " + window.key() + ": cannot " + a.describe() + ": no such item");
                return false;
            }
        } else if (kind != ControlKind::Entry && kind != ControlKind::Text && kind != ControlKind::Spin &&
                   kind != ControlKind::Combo) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": nothing can be typed there");
            return false;
        }
        // An immediate entry first reports each character and then, like the others, ends with
        // Accepted: typing "ab" gives two NewSelection events and one Accepted.
        if (Window::Impl::Immediate(object)) {
            TypeImmediately(window, a);
        }
        window.setText(a.control, a.text);
        d.push(MakeEvent(EventKind::Accepted, a.control));
        return true;
    }
    case T::Tick: {
        auto* button = qobject_cast<QAbstractButton*>(object);
        if (button == nullptr || !button->isCheckable()) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": not a check box or radio button");
            return false;
        }
        // Clicking a ticked radio button leaves it ticked, so unticking could not be played and is
        // refused.
        if (qobject_cast<QRadioButton*>(button) != nullptr && !a.on) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": a radio button is unticked by another");
            return false;
        }
        window.focus(a.control);
        // A click toggles a check box, so it is sent only when the state differs; otherwise
        // ticking a ticked box would clear it.
        if (button->isChecked() != a.on) {
            button->click();
        }
        return true;
    }
    case T::TickRow:
        return TickRow(window, a);
    case T::Pick:
        return Pick(window, a, a.number);
    case T::PickText: {
        // A calendar has no numbered items: the text is read as a day. For other controls it is
        // turned into an item number, and Pick does the rest.
        if (auto* calendar = qobject_cast<QCalendarWidget*>(object)) {
            return PickDay(window, a, *calendar);
        }
        const int item = FindItem(window, a.control, a.text);
        if (item == 0) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": no such item");
            return false;
        }
        return Pick(window, a, item);
    }
    case T::Press:
        // Menu items are QActions and not widgets, which is why Apply looks up a QObject and does
        // not move the focus for them.
        if (auto* action = qobject_cast<QAction*>(object)) {
            action->trigger();
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            window.focus(a.control);
            button->click();
            return true;
        }
        Fault("window " + window.key() + ": cannot " + a.describe() + ": not a button or menu item");
        return false;
    case T::RightClick:
        // Only a button marked with the rightclick property takes right clicks. The test also
        // makes the cast below sound, as every QAbstractButton is a QWidget.
        if (qobject_cast<QAbstractButton*>(object) == nullptr || !object->property("rightclick").toBool()) {
            Fault("window " + window.key() + ": cannot " + a.describe() + ": not a button that takes right clicks");
            return false;
        }
        window.focus(a.control);
        emit static_cast<QWidget*>(object)->customContextMenuRequested(QPoint());
        return true;
    case T::PickCell:
        return PickCell(window, a, a.number, a.number2);
    case T::ClickHeading:
        return ClickHeading(window, a);
    case T::ResizeColumn:
        return ResizeColumn(window, a);
    case T::DragEdge:
        return DragEdge(window, a);
    case T::DragRow:
        return DragRow(window, a);
    case T::EditCell:
        return EditCell(window, a);
    case T::SelectCells:
        return SelectCells(window, a);
    case T::Key:
        if (!a.control.empty()) {
            window.focus(a.control);
        }
        // Hands the key straight to the window's own key handling, without Ctrl or Shift style
        // flags set. Keyboard, in contrast, sends real Qt key events to the control with the
        // focus.
        d.pressKey(a.key, false, false);
        return true;
    case T::Keyboard:
        return Keyboard(window, a);
    case T::Close:
        // Goes through Qt's close event, so the window may refuse; the action counts as played
        // either way.
        d.widget->close();
        return true;
    case T::Post:
        window.post(a.number);
        return true;
    case T::Timer:
        // Queues the timer event directly, so a script need not wait for a real timer to run out.
        d.push(MakeEvent(EventKind::Timer));
        return true;
    case T::Resize:
        // Window sizes and positions are in pixels here, unlike column widths and splitter edges,
        // which scripts give in dialog units.
        d.widget->resize(a.number, a.number2);
        return true;
    case T::Move:
        d.widget->move(a.number, a.number2);
        return true;
    case T::Maximize:
        d.widget->showMaximized();
        return true;
    case T::Minimize:
        d.widget->showMinimized();
        return true;
    case T::Restore:
        d.widget->showNormal();
        return true;
    case T::Refocus: {
        // The window is told that it lost and regained activation without any other window taking
        // part, so this does not depend on a window system that switches windows.
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(d.widget, &away);
        QEvent back(QEvent::WindowActivate);
        QCoreApplication::sendEvent(d.widget, &back);
        return true;
    }
    case T::Expect: {
        const std::string actual = window.text(a.control);
        // A wrong value raises a fault but the action still counts as played, so the script can go
        // on to its next step when the handler returns.
        if (actual != a.text) {
            Fault("window " + window.key() + ": " + a.control + " holds " + Quoted(actual) + ", expected " +
                  Quoted(a.text));
        }
        return true;
    }
    case T::Run:
        // Calling an empty std::function would throw, so a Run without code does nothing.
        if (a.code) {
            a.code(window);
        }
        return true;
    default:
        return false;
    }
}

// The next action when it answers a dialog of one of `types`; else a fault naming the dialog.
Script::Action* NextAnswer(std::initializer_list<Script::Action::Type> types, const std::string& dialog)
{
    // The pointer returned leads into the queue and is good only until the action is popped, which
    // is left to the caller. After a fault the front action stays, so a window action met by an
    // unexpected dialog is still there for its window.
    auto& actions = State().actions;
    if (!actions.empty()) {
        for (auto type : types) {
            if (actions.front().type == type) {
                return &actions.front();
            }
        }
    }
    Fault("unexpected " + dialog +
          (actions.empty() ? std::string(": the script has no more actions")
                           : ": the next scripted action is " + actions.front().describe()));
    return nullptr;
}

// The next answer of a dialog that can be cancelled: true when it chooses (`take` reads the choice
// from the action), false when it cancels or is missing.
template <class Take> bool AnswerOrCancel(Script::Action::Type type, const std::string& dialog, Take take)
{
    Script::Action* a = NextAnswer({type, Script::Action::Type::Cancel}, dialog);
    if (a == nullptr) {
        return false;
    }
    // The outcome is noted and the choice read before the pop, because popping destroys the action
    // that the pointer leads to.
    const bool chosen = a->type == type;
    if (chosen) {
        take(*a);
    }
    State().actions.pop_front();
    return chosen;
}

} // namespace

std::string Script::Action::describe() const
{
    // Empty for answers to dialogs, since add() gives them no window; their descriptions name the
    // dialog instead.
    const std::string in = window.empty() ? std::string() : " in " + window;
    switch (type) {
    case Type::Type:
        return "type " + Quoted(text) + " into " + control + in;
    case Type::Tick:
        return std::string(on ? "tick " : "untick ") + control + in;
    case Type::TickRow:
        return std::string(on ? "tick row " : "untick row ") + std::to_string(number) + " of " + control + in;
    case Type::Pick:
        return "pick " + std::to_string(number) + " of " + control + in;
    case Type::PickText:
        return "pick " + Quoted(text) + " of " + control + in;
    case Type::Press:
        return "press " + control + in;
    case Type::RightClick:
        return "right-click " + control + in;
    case Type::PickCell:
        return std::string(key == Key::MouseRight   ? "right-click"
                           : key == Key::MouseLeft2 ? "double-click"
                                                    : "click") +
               " cell " + std::to_string(number) + "," + std::to_string(number2) + " of " + control + in;
    case Type::ClickHeading:
        // The right button is tested first, so a right click with Ctrl held is described as a
        // right click.
        return std::string(key == Key::MouseRight ? "right-click"
                           : on                   ? "ctrl-click"
                                                  : "click") +
               " heading " + std::to_string(number) + " of " + control + in;
    case Type::EditCell:
        return "type " + Quoted(text) + " into cell " + std::to_string(number) + "," + std::to_string(number2) +
               " of " + control + in;
    case Type::SelectCells:
        return "select cells " + std::to_string(number) + "," + std::to_string(number2) + " to " +
               std::to_string(number3) + "," + std::to_string(number4) + " of " + control + in;
    case Type::ResizeColumn:
        return "resize column " + std::to_string(number) + " of " + control + " to " + std::to_string(number2) + in;
    case Type::DragEdge:
        return "drag the edge of " + control + " to " + std::to_string(number) + in;
    case Type::DragRow:
        return "drag row " + std::to_string(number) + " of " + control + " onto row " + std::to_string(number2) + in;
    case Type::Key:
        return std::string("key ") + KeyName(key) + in;
    case Type::Keyboard:
        return std::string("keyboard ") + (key != Key::None ? KeyName(key) : Quoted(text)) + (on ? " with Ctrl" : "") +
               (control.empty() ? "" : " in " + control) + in;
    case Type::Close:
        return "close" + in;
    case Type::Post:
        return "post " + std::to_string(number) + in;
    case Type::Timer:
        return "timer" + in;
    case Type::Resize:
        return "resize to " + std::to_string(number) + "x" + std::to_string(number2) + in;
    case Type::Move:
        return "move to " + std::to_string(number) + "," + std::to_string(number2) + in;
    case Type::Maximize:
        return "maximize" + in;
    case Type::Minimize:
        return "minimize" + in;
    case Type::Restore:
        return "restore" + in;
    case Type::Refocus:
        return "leave and refocus" + in;
    case Type::Expect:
        return "expect " + control + " = " + Quoted(text) + in;
    case Type::Run:
        return "run test code" + in;
    case Type::Message:
        return "answer a message box" + (text.empty() ? std::string() : " holding " + Quoted(text));
    case Type::Popup:
        return "choose item " + std::to_string(number) + " of a pop-up menu";
    case Type::PopupText:
        return "choose " + Quoted(text) + " of a pop-up menu";
    case Type::Files:
        // Names only the first path, even when several were given.
        return "choose " + (paths.empty() ? std::string("nothing") : Quoted(paths.front())) + " in a file dialog";
    case Type::Font:
        return "choose a font";
    case Type::Colour:
        return "choose a colour";
    case Type::Cancel:
        return "cancel a dialog";
    }
    return "?";
}

Script::Script()
{
    ++State().active;
}

Script::~Script()
{
    auto& state = State();
    // Scripts may overlap: while another one lives, the queue stays and nothing is reported.
    if (--state.active > 0) {
        return;
    }
    // A script started later must name its window afresh and does not inherit the last one named
    // here.
    state.window.clear();
    if (!state.actions.empty()) {
        std::string text = std::to_string(state.actions.size()) + " scripted action(s) not played:";
        // Two leftovers read, for example, "2 scripted action(s) not played: [press ok in main]
        // [timer in main]".
        for (const auto& a : state.actions) {
            text += " [" + a.describe() + "]";
        }
        // The text is complete by now, and the queue is emptied before the fault so that the
        // leftovers cannot be played by a later script.
        state.actions.clear();
        Fault(text);
    }
}

Script& Script::add(Action action)
{
    // A window action is stamped with the window named last, so window() must be called before the
    // actions meant for it. Without a name the action suits whichever window waits.
    if (!action.answersDialog()) {
        action.window = State().window;
    }
    State().actions.push_back(std::move(action));
    return *this;
}

Script& Script::window(const std::string& key)
{
    State().window = key;
    return *this;
}

namespace {
// An action on a control, with the text it types, picks or expects.
Script::Action OnControl(Script::Action::Type type, const std::string& control, const std::string& text = {})
{
    Script::Action a;
    a.type = type;
    a.control = control;
    a.text = text;
    return a;
}

// An action on a place in a control (an item, a cell, a column) and how the user gets there.
Script::Action AtPlace(Script::Action::Type type, const std::string& control, int number, int number2 = 0,
                       Key how = Key::None)
{
    Script::Action a = OnControl(type, control);
    a.number = number;
    a.number2 = number2;
    a.key = how;
    return a;
}

// An action with numbers only (a size, a position, an event or item number).
Script::Action Plain(Script::Action::Type type, int number = 0, int number2 = 0)
{
    Script::Action a;
    // Leaves the flag at its default of true, which the types built here do not read.
    a.type = type;
    a.number = number;
    a.number2 = number2;
    return a;
}
} // namespace

Script& Script::type(const std::string& control, const std::string& text)
{
    return add(OnControl(Action::Type::Type, control, text));
}

Script& Script::tick(const std::string& control, bool on)
{
    Action a = OnControl(Action::Type::Tick, control);
    a.on = on;
    return add(std::move(a));
}

Script& Script::tickRow(const std::string& control, int row, bool on, bool shift)
{
    // Shift travels in the second number, since the flag already holds the wanted tick state.
    Action a = AtPlace(Action::Type::TickRow, control, row, shift ? 1 : 0);
    a.on = on;
    return add(std::move(a));
}

Script& Script::pick(const std::string& control, int item, Key how)
{
    return add(AtPlace(Action::Type::Pick, control, item, 0, how));
}

Script& Script::pick(const std::string& control, const std::string& itemText, Key how)
{
    Action a = OnControl(Action::Type::PickText, control, itemText);
    a.key = how;
    return add(std::move(a));
}

Script& Script::press(const std::string& button)
{
    return add(OnControl(Action::Type::Press, button));
}

Script& Script::rightClick(const std::string& button)
{
    return add(OnControl(Action::Type::RightClick, button));
}

Script& Script::pickCell(const std::string& control, int row, int column, Key how)
{
    return add(AtPlace(Action::Type::PickCell, control, row, column, how));
}

Script& Script::editCell(const std::string& control, int row, int column, const std::string& text)
{
    // The double click that opens the cell is part of the action: EditCell picks the cell with
    // this key before it types.
    Action a = AtPlace(Action::Type::EditCell, control, row, column, Key::MouseLeft2);
    a.text = text;
    return add(std::move(a));
}

Script& Script::selectCells(const std::string& control, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    Action a = AtPlace(Action::Type::SelectCells, control, firstRow, firstColumn);
    a.number3 = lastRow;
    a.number4 = lastColumn;
    return add(std::move(a));
}

Script& Script::clickHeading(const std::string& control, int column, bool ctrl, Key how)
{
    Action a = AtPlace(Action::Type::ClickHeading, control, column, 0, how);
    a.on = ctrl;
    return add(std::move(a));
}

Script& Script::resizeColumn(const std::string& control, int column, int dialogUnits)
{
    return add(AtPlace(Action::Type::ResizeColumn, control, column, dialogUnits));
}

Script& Script::dragEdge(const std::string& control, int dialogUnits)
{
    return add(AtPlace(Action::Type::DragEdge, control, dialogUnits, 0));
}

Script& Script::dragRow(const std::string& control, int fromRow, int ontoRow)
{
    return add(AtPlace(Action::Type::DragRow, control, fromRow, ontoRow));
}

Script& Script::key(Key k, const std::string& control)
{
    Action a = OnControl(Action::Type::Key, control);
    a.key = k;
    return add(std::move(a));
}

Script& Script::keyboard(const std::string& control, const std::string& text, bool ctrl)
{
    Action a = OnControl(Action::Type::Keyboard, control, text);
    a.on = ctrl;
    return add(std::move(a));
}

Script& Script::keyboard(const std::string& control, Key k)
{
    Action a = OnControl(Action::Type::Keyboard, control);
    a.key = k;
    // The flag would otherwise stay true and the key would be sent with Ctrl held.
    a.on = false;
    return add(std::move(a));
}

Script& Script::close()
{
    return add(Plain(Action::Type::Close));
}

Script& Script::post(int number)
{
    return add(Plain(Action::Type::Post, number));
}

Script& Script::timer()
{
    return add(Plain(Action::Type::Timer));
}

Script& Script::resize(int width, int height)
{
    return add(Plain(Action::Type::Resize, width, height));
}

Script& Script::move(int x, int y)
{
    return add(Plain(Action::Type::Move, x, y));
}

Script& Script::maximize()
{
    return add(Plain(Action::Type::Maximize));
}

Script& Script::minimize()
{
    return add(Plain(Action::Type::Minimize));
}

Script& Script::restore()
{
    return add(Plain(Action::Type::Restore));
}

Script& Script::refocus()
{
    return add(Plain(Action::Type::Refocus));
}

Script& Script::expect(const std::string& control, const std::string& text)
{
    return add(OnControl(Action::Type::Expect, control, text));
}

Script& Script::run(std::function<void(Window&)> code)
{
    Action a;
    a.type = Action::Type::Run;
    a.code = std::move(code);
    return add(std::move(a));
}

Script& Script::message(const std::string& containing)
{
    // An empty text accepts any message box; otherwise the box must contain it somewhere, matched
    // by case.
    return add(OnControl(Action::Type::Message, "", containing));
}

Script& Script::popup(int item)
{
    // Items count from 1, and 0 leaves the menu without choosing.
    return add(Plain(Action::Type::Popup, item));
}

Script& Script::popup(const std::string& item)
{
    return add(OnControl(Action::Type::PopupText, "", item));
}

Script& Script::file(const std::string& path)
{
    return files({path});
}

Script& Script::files(const std::vector<std::string>& paths)
{
    Action a;
    a.type = Action::Type::Files;
    a.paths = paths;
    return add(std::move(a));
}

Script& Script::systemFile(const std::string& bytes)
{
    Action a;
    a.type = Action::Type::Files;
    a.paths = {bytes};
    a.on = false; // the system's bytes, to go through Qt as a dialog's choice does
    return add(std::move(a));
}

Script& Script::font(const FontChoice& choice)
{
    Action a;
    a.type = Action::Type::Font;
    a.font = choice;
    return add(std::move(a));
}

Script& Script::colour(int rgb)
{
    return add(Plain(Action::Type::Colour, rgb));
}

Script& Script::cancel()
{
    return add(Plain(Action::Type::Cancel));
}

bool Script::finished() const
{
    // Looks at the shared queue, so actions added by another living Script count as well.
    return State().actions.empty();
}

std::vector<std::string> Script::unplayed() const
{
    std::vector<std::string> list;
    for (const auto& a : State().actions) {
        list.push_back(a.describe());
    }
    return list;
}

void SetScriptFailureHandler(std::function<void(const std::string&)> handler)
{
    // An empty function takes the handler away again, and faults then go to stderr and spoil the
    // exit status.
    State().handler = std::move(handler);
}

bool Scripted()
{
    // Even without a Script, the offscreen platform counts as scripted, as no user can reach its
    // windows. ForceInteractiveInput lifts that second condition only.
    return State().active > 0 || (!gInteractive && QGuiApplication::platformName() == QStringLiteral("offscreen"));
}

void ForceInteractiveInput(bool on)
{
    gInteractive = on;
}

// Under a script this is a full fault, which can fail the run; in normal use it is just a line on
// stderr and the program goes on.
void ReportUiFault(const std::string& text)
{
    if (Scripted()) {
        Fault(text);
    } else {
        std::fprintf(stderr, "Keelmark window fault: %s\n", files::TerminalText(text).c_str());
    }
}

namespace script {

// Takes one action off the queue and plays it. It returns false after a fault: an empty queue, an
// answer with no dialog to take it, an action for another window, or one that could not be carried
// out.
bool PlayNext(Window& window)
{
    auto& actions = State().actions;
    if (actions.empty()) {
        Fault(DescribeWait(window) + ", but the script has no more actions");
        return false;
    }
    Script::Action& next = actions.front();
    if (next.answersDialog()) {
        // The description is made first because the pop destroys the action that next refers to.
        // The stray answer is dropped, so it cannot block the actions behind it.
        const std::string what = next.describe();
        actions.pop_front();
        Fault(DescribeWait(window) + ", but the next scripted action would " + what + ", and none is shown");
        return false;
    }
    // Unlike a stray dialog answer, an action for another window stays at the front, where that
    // window can still take it.
    if (!next.window.empty() && next.window != window.key()) {
        Fault(DescribeWait(window) + ", but the next scripted action is for window " + next.window + ": " +
              next.describe());
        return false;
    }
    // The action leaves the queue before it is played, because playing it may open a dialog or
    // another window that looks for its own action at the front while Apply is still running.
    Script::Action action = std::move(next);
    actions.pop_front();
    const bool played = Apply(window, action);
    // Lets the events that the action posted run before the caller goes on, so the next action
    // meets their results.
    QCoreApplication::processEvents();
    return played;
}

// A look ahead that neither takes the action nor raises a fault. It follows the same rules as
// PlayNext: no dialog answers, and an action without a window suits all of them.
bool NextIsFor(const Window& window)
{
    const auto& actions = State().actions;
    if (actions.empty() || actions.front().answersDialog()) {
        return false;
    }
    return actions.front().window.empty() || actions.front().window == window.key();
}

void ReportEndedWindow(Window& window)
{
    Fault("window " + window.key() + " (" + Quoted(window.caption()) +
          ") would not close after the script failed it, and was ended without asking");
}

bool AnswerMessage(const std::string& text)
{
    // Cancel is not accepted here: only a message action answers a message box.
    Script::Action* a = NextAnswer({Script::Action::Type::Message}, "message box " + Quoted(text));
    if (a == nullptr) {
        return false;
    }
    // A box with the wrong text raises a fault but still uses up its answer and counts as
    // answered, so the actions behind it stay in step.
    if (!a->text.empty() && text.find(a->text) == std::string::npos) {
        Fault("message box " + Quoted(text) + " does not hold " + Quoted(a->text));
    }
    State().actions.pop_front();
    return true;
}

// Returns the 1-based item chosen, or 0 for none. A text is compared with marks stripped from both
// sides, and the first match wins.
int AnswerPopup(const std::vector<std::string>& items)
{
    Script::Action* a = NextAnswer({Script::Action::Type::Popup, Script::Action::Type::PopupText},
                                   "pop-up menu with " + std::to_string(items.size()) + " items");
    if (a == nullptr) {
        return 0;
    }
    int chosen = a->number;
    if (a->type == Script::Action::Type::PopupText) {
        chosen = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (StripMarks(items[i]) == StripMarks(a->text)) {
                chosen = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    // An item whose text begins with '~' is disabled. With the items "&Open" and "~Close", the
    // text "Close" finds item 2, which is then refused with a fault and becomes 0.
    if (chosen < 0 || chosen > static_cast<int>(items.size()) ||
        (chosen > 0 && !items[static_cast<std::size_t>(chosen - 1)].empty() &&
         items[static_cast<std::size_t>(chosen - 1)][0] == '~')) {
        Fault("cannot " + a->describe() + ": no such item, or it is disabled");
        chosen = 0;
    }
    State().actions.pop_front();
    return chosen;
}

bool AnswerFiles(std::vector<std::string>& paths)
{
    return AnswerOrCancel(Script::Action::Type::Files, "file dialog", [&](const Script::Action& a) {
        paths = a.paths;
        if (!a.on) {
            // Paths from systemFile are the system's bytes. They are decoded by Qt and turned back
            // into the program's own form of a name, the way a real dialog's choice comes in.
            for (std::string& path : paths) {
                path = qtext::NameFromQString(QFile::decodeName(path.c_str()));
            }
        }
    });
}

bool AnswerFont(FontChoice& font)
{
    // The caller's font is written only when the script chooses one; a cancel or a fault leaves it
    // as it was. The colour below behaves alike.
    return AnswerOrCancel(Script::Action::Type::Font, "font dialog", [&](const Script::Action& a) { font = a.font; });
}

bool AnswerColour(int& rgb)
{
    return AnswerOrCancel(Script::Action::Type::Colour, "colour dialog",
                          [&](const Script::Action& a) { rgb = a.number; });
}

} // namespace script
} // namespace platform::ui
