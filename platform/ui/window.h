#pragma once

// The window runtime: every window of the program is a layout (a Qt Designer file compiled into the
// program as a resource, "windows/<WindowKey>.ui") opened by its window key, and one procedure that
// runs the window's accept loop:
//
//     platform::ui::Window w("WinEditString");
//     while (const auto ev = w.accept()) {          // no event once the window has closed
//         switch (ev.kind) {
//         case EventKind::OpenWindow: w.setText("SNAME", name); break;
//         case EventKind::Accepted:
//             if (ev.control == "OK") { value = w.text("SVALUE"); w.close(kCompleted); }
//             else if (ev.control == "CANCEL") { w.close(kCancelled); }
//             break;
//         default: break;
//         }
//     }
//
// Controls are named by their use names (the layout's objectName, without "?"); every text that
// crosses this interface is Windows-1252. A window that another window opens is modal: the outer
// procedure waits in its own call until the inner one returns.
//
// Tests drive windows through platform/ui/script.h: under the offscreen platform a window that waits
// for input takes the next scripted action, and fails at once (naming window and control) when the
// script has none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// ---- Responses a window leaves for its caller
inline constexpr int kCompleted = 1;
inline constexpr int kCancelled = 2;

// ---- Posted private events
inline constexpr int kRefreshEvent = 1023;       // redisplay the window
inline constexpr int kHelperRequestEvent = 2000; // a helper program's message waits

// Keys and mouse actions: what raised an alert-key event or caused a new selection.
enum class Key {
    None,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Escape,
    Tab,
    Delete,
    Insert,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    MouseLeft,  // a single left click (or keyboard move) that selected
    MouseLeft2, // a left double-click
    MouseRight, // a right click
    Left,       // the cursor keys that move within an entry (an immediate entry reports them)
    Right,
    Digit1, // the digit keys 1 to 9, in order (a list that takes typed numbers alerts them)
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};
// The digit a digit key stands for (1 to 9); 0 for any other key.
inline int DigitOf(Key key)
{
    return key >= Key::Digit1 && key <= Key::Digit9 ? static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1 : 0;
}

enum class EventKind {
    None,          // the window has closed: the accept loop ends
    OpenWindow,    // first event of every window, exactly once: fill the controls (the init step)
    Refresh,       // redisplay: the posted refresh event 1023, or the window regained the focus
    Accepted,      // a control's value was accepted: button pressed, entry left, box ticked, item chosen
    NewSelection,  // a list row was selected; `key` says how, `number` is the row (1-based)
    Rejected,      // a value the control's picture or range refused (already beeped and refocused)
    AlertKey,      // an alerted key was pressed (`key`); F1 counts as F2 when only F2 is alerted
    TabChanged,    // a sheet shows another tab; `number` is the tab (1-based)
    Sized,         // the window was resized, maximised, minimised or restored; with `control`, the user
                   // dragged the edge of that control beside a splitter, `number` its new width (dialog units)
    CloseWindow,   // the window is closing (close box, Esc, or close()); the next accept() ends it
    Timer,         // the window's timer fired
    Posted,        // a private event posted to the window; `number` is its number (2000, ...)
    ColumnResized, // the user resized a column of a grid or list: `column`, and `number` its new width (dialog units)
    RowDropped,    // a list row was dragged onto another row (rowDrag=true): `from` the row dragged, `number`
                   // the row it was dropped on (1-based)
};

struct Event {
    EventKind kind = EventKind::None;
    std::string control; // use name of the control or menu item; empty for window events
    Key key = Key::None;
    int number = 0;
    bool ctrl = false;
    bool shift = false;
    int column = 0; // grid and list events: the 1-based column (0 none); 0 rows mean the heading row
    int from = 0;   // RowDropped: the row dragged (1-based)

    explicit operator bool() const { return kind != EventKind::None; }
};

// What kind of control a use name stands for.
enum class ControlKind {
    Unknown,
    Window,
    Button,
    Check,
    Radio,
    Option, // a group of radio buttons; its value is the ticked radio (1-based)
    Group,
    Box,
    Prompt,
    String, // a display text (a label with the dynamic property kind="string")
    Image,
    Entry,
    Text, // multi-line text
    Spin,
    Combo,    // an editable drop-down
    DropList, // a drop-down list to choose from
    List,
    Sheet,
    Tab,
    Progress,
    MenuItem,
    Menu, // a menu of the menu bar (or a sub-menu): enabling it enables the whole menu
    Grid, // a table of rows and columns with styled cells and frozen leading columns (QTableView)
    StatusBar,
    Calendar, // a month calendar (QCalendarWidget): its text is the first day of its selection
};

// The program's own name of a kind ("BUTTON", "CHECK", "ENTRY", ...).
const char* ControlKindName(ControlKind kind);

// One control as the harvest walk and the documentation pages see it.
struct ControlInfo {
    int number = 0; // control order in the layout, from 1 (0 is the window itself)
    std::string name;
    ControlKind kind = ControlKind::Unknown;
    std::string text; // caption, prompt, button or tab text; the value of an entry
    std::string tip;
};

// One row of a list control; `cells` follow the columns of the list format. In a tree list `level`
// is the row's depth from 1, negative for a collapsed row. `style` picks a style set by setListStyle.
// `tick` gives the row a tick box in its first column (0 clear, 1 ticked; -1 none), which the user
// sets and clears with the mouse or with the space bar; each change raises Accepted for the list with
// `number` the row and `shift` set when Shift was held.
struct ListRow {
    std::vector<std::string> cells;
    int level = 1;
    int style = 0;
    int tick = -1;
};

// Colours are 0xRRGGBB; -1 keeps the list's own.
struct ListStyle {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool italic = false;
};

// ---- The grid: a table control for many rows and columns (a QTableView in the layout)
struct GridColumn {
    int width = 40;        // dialog units
    char align = 'L';      // L, C, R
    int indent = 0;        // the "(n)" of the list format
    bool resizable = true; // the user may resize the column (raises ColumnResized)
    bool frozen = false;   // stays in view when the grid scrolls sideways (leading columns only)
    std::string heading;
    int background = -1; // 0xRRGGBB for every cell of the column without a styled background; -1 none
    // The column's cells hold file names: shown as the system names them, and a name typed in place
    // taken as the system's bytes, as a box that holds a name does (Window::setFileNameBox).
    bool fileNames = false;
};
struct GridCellValue {
    std::string text;
    int style = 0; // 0 the grid's own look; others as set by setGridStyle
};
struct GridStyle {
    int foreground = -1; // 0xRRGGBB, -1 the grid's own
    int background = -1;
    bool strikeOut = false;
    bool bold = false;
    bool italic = false;
};
struct GridBlock {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    friend bool operator==(const GridBlock&, const GridBlock&) = default;
};
struct GridFont {
    std::string face;
    int points = 8;
    int colour = 0;      // text colour 0xRRGGBB
    int lineColour = -1; // grid lines, -1 the platform's
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Window {
public:
    // Opens the layout of `key` from the window resources; the window is shown at the first
    // accept(). A key without a layout leaves the window closed (accept() returns no event) and is
    // reported as a fault.
    explicit Window(const std::string& key);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& key() const;
    bool loaded() const; // a layout was found
    bool closed() const; // the loop has ended (or never started)

    // ---- The accept loop
    // The next event; no event once the window has closed. Waits for the user (or, in tests, plays
    // the next scripted action) while nothing is queued. The runtime has already done its part: a
    // rejected value is beeped at, redisplayed and refocused; a size change is followed by a posted
    // refresh; Esc (not alerted) and the close box close the window; Enter presses the default button.
    Event accept();
    // Runs the event loop for at most `ms` milliseconds, and no longer than until an event of this
    // window is queued: a scripted step that waits for what comes through the window's own loop (a
    // helper program's message) lets the window take it at once, as the user's loop does.
    void pause(int ms);
    // Queues a private event (kRefreshEvent gives a Refresh event, others a Posted event).
    void post(int number);
    // Queues the close: the procedure sees CloseWindow once more, then the loop ends. A response of
    // 0 keeps the one set before.
    void close(int response = 0);
    // Keeps the window open after a CloseWindow event (the user is asked to save, and cancels).
    void cancelClose();
    // Ends the window at once, without a CloseWindow event (harvest: the window never waits).
    void endNow();
    int response() const; // kCancelled until the procedure sets another
    void setResponse(int response);
    // Fires Timer events every `hundredths` of a second; 0 stops the timer.
    void setTimer(int hundredths);
    // Makes a key raise AlertKey events in this window (Enter and Esc then lose their usual work).
    void alert(Key key);
    void unalert(Key key);
    bool alerted(Key key) const;

    // ---- Controls by use name
    bool has(const std::string& name) const;
    ControlKind kind(const std::string& name) const;
    std::vector<ControlInfo> controls() const; // every named control, in layout order
    std::vector<std::string> controlsOfKind(ControlKind kind) const;

    // Text of a control: entry and text contents (line ends CR LF), button, check, prompt, tab and
    // group captions, the chosen text of a drop-down, a spin box's value.
    std::string text(const std::string& name) const;
    void setText(const std::string& name, const std::string& text);
    // Number of a control: check 1/0, spin value, option and radio group (1-based ticked radio, 0
    // none), sheet (1-based tab shown), list and drop-down (1-based selected row, 0 none).
    int value(const std::string& name) const;
    void setValue(const std::string& name, int value);
    bool checked(const std::string& name) const;
    void setChecked(const std::string& name, bool on);
    bool enabled(const std::string& name) const;
    void setEnabled(const std::string& name, bool on);
    bool hidden(const std::string& name) const;
    // True for a control that shows a value the user cannot change, though it is enabled and looks
    // it: an entry, text or spin box with the readOnly property, or a check box with the dynamic
    // property readOnly=true in its layout (the runtime lets it take neither clicks nor the focus).
    // Scripted typing and ticking fail on it, as the user's keys and clicks would do nothing.
    bool readOnly(const std::string& name) const;
    // True when the user can reach the control now: it is shown and enabled, and so are the menu,
    // tab and parents that hold it (what scripted input requires of a control it acts on).
    bool usable(const std::string& name) const;
    void setHidden(const std::string& name, bool hide); // a tab's name hides the tab
    std::string tip(const std::string& name) const;
    void setTip(const std::string& name, const std::string& tip);
    // The grey hint an entry shows while it is blank (its layout's placeholderText); empty for none.
    std::string hint(const std::string& name) const;
    std::string caption() const;
    void setCaption(const std::string& caption);
    void focus(const std::string& name);
    std::string focused() const; // use name of the control with the focus, or empty
    // Makes this push button the one Enter presses (in place of the layout's default button).
    void setDefaultButton(const std::string& name);
    // An entry or combo box that holds a file or folder name (or, with `on` false, an ordinary text):
    // as a layout's dynamic property fileName=true makes it. Such a box shows a name as the system
    // names it and gives back the system's bytes as the program holds a name (platform/files/
    // codepage.h), also after the user edits it or types a character Windows-1252 lacks; an ordinary
    // box shows each byte of its text as a character and gives back what is typed as Windows-1252.
    void setFileNameBox(const std::string& name, bool on = true);
    // Selects the whole text of an entry, combo or spin box, so that typing replaces it.
    void selectText(const std::string& name);
    // Entry pictures: "s20" (at most 20 characters), "n..."/"N..." (a number); a leading "@" is
    // allowed. Other pictures are kept for the caller.
    void setPicture(const std::string& name, const std::string& picture);
    std::string picture(const std::string& name) const;
    void setRange(const std::string& name, int low, int high, int step = 1);
    // An image control's picture, a button's icon or a tab's icon: a file or ":/resource".
    void setImage(const std::string& name, const std::string& path);
    // A swatch of one colour (0xRRGGBB) in an image control or as a button's icon, drawn in memory.
    void setImageColour(const std::string& name, int rgb);
    // The colour (0xRRGGBB) in the middle of what an image control, a button's icon or a tab's icon
    // shows; -1 when it shows nothing.
    int imageColour(const std::string& name) const;
    int fontSize(const std::string& name) const; // points
    void setFontSize(const std::string& name, int points);

    // ---- Lists, drop-downs and sheets
    // Items of a drop-down, combo or single-column list.
    void setItems(const std::string& name, const std::vector<std::string>& items);
    // The list format: per column the width (dialog units), alignment L/R/C/D, "(n)" indent, "T"
    // tree, "Y" row styles, "~Heading~", and "@picture@" which ends the column.
    void setListFormat(const std::string& name, const std::string& format);
    // Refilling a list (here or by setItems) keeps its selected row, or its last row when the new rows
    // are fewer.
    void setListRows(const std::string& name, const std::vector<ListRow>& rows);
    void setListStyle(const std::string& name, int style, const ListStyle& look);
    // The width in dialog units that `column` (from 1) of a list with columns needs to show the text
    // of each shown row whole, in the row's own font and, in a tree's first column, after the row's
    // indentation; 0 when no row shows text there.
    int listTextWidth(const std::string& name, int column) const;
    // The width in dialog units that a list control takes to show columns of these widths (dialog
    // units) side by side, with its frame and room for its vertical scroll bar.
    int listControlWidth(const std::string& name, const std::vector<int>& columns) const;
    // Gives each column of a list with columns the width its heading and the texts of its shown rows
    // need (as listTextWidth measures them), and the list at least the width those columns take side
    // by side, so that its window widens to show them, as far as the screen has room.
    void fitListColumns(const std::string& name);
    // Gives a multi-line text box the height that shows every line of its text whole at the width it
    // has, so that its window grows down (moving up as far as it must) as far as the screen has
    // room; beyond that the box scrolls.
    void fitTextLines(const std::string& name);
    int rowCount(const std::string& name) const;
    std::string cell(const std::string& name, int row, int column) const; // 1-based
    int selected(const std::string& name) const;                          // 1-based, 0 none
    void select(const std::string& name, int row);                        // 0 clears
    // The tick box of a list row (ListRow::tick): ticked or not; setting it raises no event.
    bool rowTicked(const std::string& name, int row) const;
    void setRowTicked(const std::string& name, int row, bool on);
    void setTabBarHidden(const std::string& sheet, bool hide); // wizard pages

    // ---- Month calendars (ControlKind::Calendar). Days are "YYYY-MM-DD". The selection runs from
    // text() to lastDay(); setText() selects one day. A day the user picks becomes the whole
    // selection and raises Accepted.
    // Selects the days from `first` to `last` (only `first` when `last` is before it) and shows
    // the first one's month; false, changing nothing, when `first` is not a day.
    bool setDayRange(const std::string& name, const std::string& first, const std::string& last);
    std::string lastDay(const std::string& name) const;

    // ---- Grids (ControlKind::Grid). Events: NewSelection when the selected cell changes (`number`
    // row, `column`, `key` MouseLeft / MouseLeft2 / MouseRight or the moving key); AlertKey with
    // `number` 0 and `column` for a click on a heading (MouseLeft, `ctrl` held) or a right click on
    // it (MouseRight); ColumnResized; Accepted with `number` row and `column` when the user changed
    // a cell's text in place (see setGridCellEditing). Rows and columns are 1-based. A grid whose
    // layout has the dynamic property blockSelection=true lets the user select a block of cells
    // (gridSelection); a right click inside the block keeps it. New columns keep the selected cell
    // where they can, and the grid stays scrolled where it was.
    void setGridColumns(const std::string& name, const std::vector<GridColumn>& columns);
    std::vector<GridColumn> gridColumns(const std::string& name) const; // widths as the user left them
    // The width in dialog units that a column with `indent` dialog units of indent needs to show `text`
    // whole in a cell of `style`, drawn in that style's font.
    int gridTextWidth(const std::string& name, const std::string& text, int style = 0, int indent = 0) const;
    // The width in dialog units that a column needs to show each line of `heading` whole in its heading.
    int gridHeadingWidth(const std::string& name, const std::string& heading) const;
    // The width in dialog units of the grid's font that the grid shows its columns in.
    int gridViewWidth(const std::string& name) const;
    // Replaces every row; each row has one value per column (missing ones blank). Keeps the selected
    // cell where it can, and the scroll position.
    void setGridRows(const std::string& name, std::vector<std::vector<GridCellValue>> rows);
    void setGridStyle(const std::string& name, int style, const GridStyle& look);
    void setGridFont(const std::string& name, const GridFont& font);
    GridCellValue gridCell(const std::string& name, int row, int column) const;
    int selectedColumn(const std::string& name) const; // 0 none
    void selectCell(const std::string& name, int row, int column);
    // Replaces one cell's text and style, leaving the other rows and the selection as they are; a
    // cell beyond the grid's rows is not set.
    void setGridCell(const std::string& name, int row, int column, const GridCellValue& value);
    // Lets the user change the cells of a column in place (a double click or F2 opens the cell,
    // Enter keeps the text, Esc drops it), at most `maxLength` characters (0 any); -1 turns it off.
    void setGridCellEditing(const std::string& name, int column, int maxLength);
    // The selected block of cells; all 0 when no cell is selected. Without block selection the
    // block is the selected cell.
    GridBlock gridSelection(const std::string& name) const;

    // ---- Menus built while the program runs (the Publish and Windows menus)
    // Adds an item (a separator when `text` is "-") at the end of `menu`, named `item`. The item may
    // have a text that the status bar shows while it is highlighted, and a shortcut ("Ctrl+P").
    void addMenuItem(const std::string& menu, const std::string& item, const std::string& text,
                     const std::string& statusText = {}, const std::string& shortcut = {});
    std::string menuItemStatusText(const std::string& item) const;
    std::string menuItemShortcut(const std::string& item) const; // "Ctrl+P"; empty when none
    void removeMenuItem(const std::string& item);
    // Colours a menu or menu item's text (0xRRGGBB); -1 gives it back its own colour.
    void setItemColour(const std::string& name, int rgb);
    int itemColour(const std::string& name) const;

    // ---- The status bar of a main window: zones numbered from 1
    void setStatusText(int zone, const std::string& text);
    std::string statusText(int zone) const;

    // The width of a control in dialog units (a property bar beside a grid); 0 hides it. A control
    // beside a splitter's handle keeps that width while the window is resized, and the user may drag
    // its edge (raising Sized for it) to make it wider, or narrower down to `leastDialogUnits`.
    void setControlWidth(const std::string& name, int dialogUnits, int leastDialogUnits = 0);
    int controlWidth(const std::string& name) const;

    // A picture shown centred behind the window's controls (file or ":/resource"); empty removes it.
    void setWallpaper(const std::string& path);
    std::string wallpaper() const;

    // ---- Position and size (screen pixels, the window's client area)
    Rect geometry() const;
    // Places the window; a size smaller than the window needs to show its texts whole in its present
    // font (its layout's least size, and the height its wrapped texts take at that width) is raised
    // to that, as the window's opening size is.
    void setGeometry(const Rect& rect);
    bool resizable() const; // the layout's dynamic property resizable=true
    bool stayOnTop() const; // above other windows: the layout's dynamic property stayOnTop=true
    bool maximized() const;
    bool minimized() const;
    void setMaximized(bool on);
    static Rect screen(); // the primary screen

    // The window whose loop runs innermost, or nullptr.
    static Window* innermost();
    // The first window opened that is still open (the program's main window), or nullptr.
    static Window* outermost();

    // The runtime's own state of the window (used inside platform/ui only).
    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    // Runs when the window leaves the screen, before it is taken down (the close step of the
    // program's window protocol). Derived classes whose destructor may end the window call finish().
    virtual void closing() {}
    void finish();

private:
    std::unique_ptr<Impl> impl_;
};

// ---- Window resources
// Extra resource folders searched for "<key>.ui" after ":/windows" (a helper program's own windows).
void AddWindowFolder(const std::string& folder);
bool WindowExists(const std::string& key);
// Every window key found in the resource folders, sorted.
std::vector<std::string> WindowKeys();

} // namespace platform::ui
