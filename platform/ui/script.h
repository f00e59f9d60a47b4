#pragma once

// Scripted input: a test queues what the user does, then calls a window procedure. The runtime
// plays the actions through the accept loop on the real widgets (offscreen), in order:
//
//     platform::ui::Script s;
//     s.window("WinEditString").expect("SNAME", "Pick1").type("SVALUE", "x.blw").press("OK");
//     km::services::EditString("Pick1", "", 255, value);
//
// Window actions belong to the window named by the last window() (or to whichever window waits,
// before any window() call). Dialog answers (message(), file(), popup(), ...) answer the next
// dialog of their kind, whichever window shows it.
//
// Faults fail at once through the failure handler: a window that waits while the script has no
// action for it (naming the window and the control with the focus), an action on a control that is
// missing, disabled or hidden, an expect() that does not match, a dialog the script did not expect,
// and actions left over when the Script ends. The failing window closes as cancelled, so nothing
// hangs. Under the offscreen platform windows are always scripted: without a Script any window that
// waits fails.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Script {
public:
    Script();
    ~Script(); // reports actions that were not played
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // ---- Window actions
    Script& window(const std::string& key); // the following window actions are for this window
    // Entry, text, spin, combo. An immediate entry reports each character typed, as the keys would.
    Script& type(const std::string& control, const std::string& text);
    Script& tick(const std::string& control, bool on = true); // check box or radio
    // A list row's tick box (1-based), clicked with Shift held or not.
    Script& tickRow(const std::string& control, int row, bool on = true, bool shift = false);
    // A list or grid row (a grid's first column), drop-down item, sheet tab or option radio
    // (1-based); `how` for lists and grids.
    Script& pick(const std::string& control, int item, Key how = Key::MouseLeft);
    Script& pick(const std::string& control, const std::string& itemText, Key how = Key::MouseLeft);
    // A month calendar's day is picked by its text, "YYYY-MM-DD", as a click on it.
    Script& press(const std::string& button);      // a button or a menu item
    Script& rightClick(const std::string& button); // a button that takes right clicks
    // Grids: a cell clicked (MouseLeft), double-clicked (MouseLeft2) or right-clicked (MouseRight); a
    // heading clicked, with Ctrl held or not, or right-clicked; a column's edge dragged to a width.
    Script& pickCell(const std::string& control, int row, int column, Key how = Key::MouseLeft);
    Script& clickHeading(const std::string& control, int column, bool ctrl = false, Key how = Key::MouseLeft);
    // A grid cell double-clicked, `text` typed in place of its text (as far as the column takes it)
    // and Enter pressed (see Window::setGridCellEditing).
    Script& editCell(const std::string& control, int row, int column, const std::string& text);
    // A grid's cells dragged over from the first to the last (a grid with block selection).
    Script& selectCells(const std::string& control, int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Grids and lists with columns: a column's edge in the heading row dragged to a width.
    Script& resizeColumn(const std::string& control, int column, int dialogUnits);
    // A control beside a splitter's handle: its edge (the handle) dragged until it is that wide.
    Script& dragEdge(const std::string& control, int dialogUnits);
    // A list row pressed on, dragged onto another row and dropped there (a list with rowDrag=true).
    Script& dragRow(const std::string& control, int fromRow, int ontoRow);
    Script& key(Key key, const std::string& control = "");
    // Keys as the keyboard gives them, to the control with the focus (`control` takes it first when
    // named): the window's own key handling sees them, then the control, and the script adds no
    // event of its own. Text is typed a character at a time, with Ctrl held or not (Ctrl+A: "a").
    Script& keyboard(const std::string& control, const std::string& text, bool ctrl = false);
    Script& keyboard(const std::string& control, Key key);
    Script& close();          // the close box
    Script& post(int number); // a private event
    Script& timer();          // the window's timer fires
    Script& resize(int width, int height);
    Script& move(int x, int y);
    Script& maximize();
    Script& minimize();
    Script& restore();
    Script& refocus(); // the window loses the focus to another program and gets it back
    // Checks a control's text (as Window::text) when the window waits at this point.
    Script& expect(const std::string& control, const std::string& text);
    // Runs test code when the window waits at this point (the window is passed).
    Script& run(std::function<void(Window&)> code);

    // ---- Dialog answers
    // The next plain message box; with `containing`, its text must hold that text.
    Script& message(const std::string& containing = "");
    Script& popup(int item);                // 0 dismisses the menu
    Script& popup(const std::string& item); // by the item's text (without "&" and "~")
    Script& file(const std::string& path);  // the next file or folder dialog chooses this
    Script& files(const std::vector<std::string>& paths);
    // The next file or folder dialog chooses the file that the system names with these bytes (UTF-8
    // or not), given back through Qt's string as a real dialog gives its choice.
    Script& systemFile(const std::string& bytes);
    Script& font(const FontChoice& font);
    Script& colour(int rgb);
    Script& cancel(); // the next file, folder, font or colour dialog is cancelled

    bool finished() const;
    std::vector<std::string> unplayed() const; // descriptions of the actions not played yet

    struct Action;

private:
    Script& add(Action action);
};

// Where script faults go: tests install a handler that fails the running test
// (tests/support/script.h). Without one a fault is written to standard error and the program's exit
// status becomes 1.
void SetScriptFailureHandler(std::function<void(const std::string&)> handler);

// True while windows are scripted: a Script exists, or the program runs on the offscreen platform
// (unless interactive input was forced).
bool Scripted();
// Lets the runtime's own tests run windows as the program does, waiting for real widget events,
// while no Script exists. Off by default.
void ForceInteractiveInput(bool on);

} // namespace platform::ui
