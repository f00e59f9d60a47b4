#pragma once

// Inside the window runtime: the state behind a Window, shared by the window, list and script code.
// Nothing outside platform/ui includes this.

#include <QDate>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/dialog_units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

class QAbstractButton;
class QAbstractSpinBox;
class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace platform::ui {

// One column of a list format.
struct ListColumn {
    int width = 0; // dialog units
    char align = 'L';
    bool tree = false;
    bool styled = false;
    std::string heading;
    std::string picture;
};

std::vector<ListColumn> ParseListFormat(const std::string& format);

// Whether an entry's picture ("s20", "n7.2", ...) refuses a text, and whether a spin box's range does.
bool PictureRefuses(const std::string& picture, const std::string& text);
bool SpinRefuses(const class QSpinBox& spin, const std::string& text);

inline Event MakeEvent(EventKind kind, std::string control = {}, Key key = Key::None, int number = 0)
{
    Event ev;
    ev.kind = kind;
    ev.control = std::move(control);
    ev.key = key;
    ev.number = number;
    return ev;
}

class GridView;

struct Window::Impl : QObject {
    Window* owner = nullptr;
    std::string key;
    QPointer<QWidget> widget;
    QPointer<QWidget> opener; // the window whose loop ran innermost when this one opened
    std::deque<Event> queue;
    bool hadLayout = false;
    bool shown = false;
    bool openDelivered = false;
    bool closePending = false;
    bool closeDelivered = false;
    bool finished = false;
    bool finishing = false;
    // Closed as cancelled because the script had nothing for it; set until an action plays again.
    bool closedOnFault = false;
    bool awaitingWork = false; // see window_work.h
    bool deactivated = false;
    bool blockSignals = false;  // set while the runtime itself changes a control
    bool scriptedShift = false; // a scripted click on a row's tick box holds Shift
    int response = kCancelled;
    QTimer timer;
    std::set<Key> alerts;
    QEventLoop* loop = nullptr;
    std::map<std::string, std::vector<ListColumn>> listFormats;
    std::map<std::string, std::map<int, ListStyle>> listStyles;
    std::map<std::string, std::string> pictures;
    std::map<std::string, std::string> lastGood; // value to restore after a rejected input
    std::string focusName;                       // the control the program or the script focused last
    std::vector<QPointer<QLabel>> statusZones;   // the status bar's zones, from 1
    QPointer<QLabel> wallpaper;
    std::string wallpaperPath;

    void push(Event ev);
    // A window the script failed is closed as cancelled; one that refused that close (a question
    // the script did not answer either) and waits again is ended without asking, so that a failing
    // test ends instead of asking for ever.
    void closeOnFault();
    void pushFront(Event ev);
    // An event a control raised by itself (not while the runtime changes it). A column resize (or a
    // drag of a control's edge) that follows one of the same column (or control), not yet taken,
    // updates it: a drag reports its last width.
    void report(Event ev);
    void connectAction(QAction* action, const std::string& name);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectControls();
    // One per kind of control, named after the control's use name.
    void connectRadio(QRadioButton* radio, const std::string& name);
    void connectButton(QAbstractButton* button, const std::string& name);
    void connectEntry(QLineEdit* edit, const std::string& name);
    void connectSpin(QAbstractSpinBox* spin, const std::string& name);
    void connectCombo(QComboBox* combo, const std::string& name);
    void connectGrid(GridView* grid, const std::string& name);
    void connectTree(QTreeWidget* tree, const std::string& name);
    void connectList(QListWidget* list, const std::string& name);
    void connectSheet(QTabWidget* sheet, const std::string& name);
    void connectCalendar(QCalendarWidget* calendar, const std::string& name);
    void connectSplitter(class QSplitter* splitter); // a drag of a handle raises Sized for the control before it
    // An alerted key raises AlertKey; Esc closes; Enter presses the default button. True when used.
    bool pressKey(Key key, bool ctrl, bool shift);

    // Controls by use name: widgets, tab pages and menu items.
    QObject* find(const std::string& name) const;
    QWidget* findWidget(const std::string& name) const;
    QAction* findAction(const std::string& name) const;
    // The sheet that holds a tab page, and the page's index in it.
    QTabWidget* sheetOf(QWidget* page, int* index) const;
    // A control by use name as the state accessors see it: a menu item, a tab page of a sheet, or
    // another widget. A name that is none of these is reported as a fault and gives an empty Target.
    struct Target {
        QAction* action = nullptr;
        QTabWidget* sheet = nullptr; // set for a tab page: the sheet, and the page's index in it
        int tab = 0;
        QWidget* widget = nullptr; // set for every control but a menu item
    };
    Target target(const std::string& name) const;
    ControlKind kindOf(const QObject* object) const;
    std::string nameOf(const QObject* object) const;
    bool usable(QObject* object, std::string* why) const;
    void walk(QWidget* parent, std::vector<QObject*>& out) const; // controls in layout order  // visible and enabled
    void fault(const std::string& text) const;
    // Makes the window transient for its opener before it is first shown.
    void stayAboveOpener();

    GridView* grid(const std::string& name) const; // a fault when `name` is no grid
    QLabel* statusZone(int zone, bool create);
    QWidget* wallpaperHost() const;
    void centreWallpaper();
    // True for an entry or editable combo whose layout asks for an event per keystroke (dynamic property
    // immediate).
    static bool Immediate(const QObject* control);
};

// Faults in the program's use of a window (an unknown control, a missing layout): reported through
// the script failure handler when scripted, else written to standard error.
void ReportUiFault(const std::string& text);

// Scripted input, as the accept loop and the dialogs see it.
namespace script {
// Plays the next action for a waiting window; false when none could be played (a fault was
// reported and the window should close).
bool PlayNext(Window& window);
// Whether the script's next action is one that the window plays when it waits.
bool NextIsFor(const Window& window);
// Reports a window that waited again after the script failed it and refused to close.
void ReportEndedWindow(Window& window);
// The dialogs: the next answer of their kind, or a fault.
bool AnswerMessage(const std::string& text);
int AnswerPopup(const std::vector<std::string>& items);
bool AnswerFiles(std::vector<std::string>& paths);
bool AnswerFont(FontChoice& font);
bool AnswerColour(int& rgb);
} // namespace script

// Shared by the window's files: line ends (CR LF in the program, LF in the widgets), the radios of
// an option group, the rows of a list in display order with their 1-based row numbers.
QString ToWidgetLines(const std::string& text);
QString WidgetLines(const QString& programText);
QString ProgramLines(const QString& widgetText);
std::string FromWidgetLines(const QString& text);
std::vector<class QRadioButton*> RadiosOf(const QWidget* group);
std::vector<class QTreeWidgetItem*> TreeItems(const class QTreeWidget* tree);
int RowOf(const class QTreeWidgetItem* item);
// Item data of a list row with a tick box: the tick as the program last knew it, so that a change of
// the row's other data raises no tick event.
inline constexpr int kTickShownRole = Qt::UserRole + 1;
Qt::Alignment AlignOf(char align);

// Month calendars: the first day of the selection as "YYYY-MM-DD", and the selection set to run
// from `first` to `last` (one day when `last` is before `first` or not a day).
std::string FirstDayText(const QCalendarWidget* calendar);
void SelectDays(QCalendarWidget* calendar, const QDate& first, const QDate& last);
QDate DayOf(const std::string& text); // invalid when the text is not "YYYY-MM-DD"

// A text to Qt and back (platform/qtext). Q: what a control that gives its text back holds (an edit
// box, a combo box, a grid's cell), each byte a character, so that it comes back as it went. Typed:
// what the user typed or pasted into such a control, without the controls no key types. QName: a
// file name, or a text only shown that may hold one (a title, a menu item, a message, a label, a
// list's row, the status line), shown as the system shows the name, and any name handed to Qt.
QString Q(const std::string& cp1252);
std::string S(const QString& text);
std::string Typed(const QString& text);
QString QName(const std::string& name);

// An edit or combo box that holds a file or folder name (the layout's dynamic property fileName, or
// Window::setFileNameBox) shows a name as QName does and gives back the program's text of the name:
// the very text it was given for what it still shows, else the system's bytes of what the user typed
// (platform/qtext, NameFromQString). Every other box shows by Q and gives back by Typed.
bool HoldsFileName(const QObject* box);
QString BoxShows(QWidget* box, const std::string& text);
std::string BoxGives(const QWidget* box, const QString& shown);
// A combo box's items are about to be replaced: it forgets the names they showed, but for the one
// its text still shows.
void ForgetGivenNames(QComboBox* combo);

} // namespace platform::ui
