/*
 * Loads a window from its layout file, turns what its widgets signal into events, and hands those
 * events to a window procedure one at a time. The constructor puts the window on a stack of open
 * windows and connects its controls; after that the connections, the event filter and the key
 * handling fill the window's queue. accept() empties it, playing the script or running an event
 * loop while nothing waits. Closing takes two steps: a CloseWindow event is queued and delivered,
 * and the next accept() ends the window unless cancelClose() came between. Flags such as
 * blockSignals, closePending and finished decide which signals become events.
 */
#include "platform/ui/window.h"
#include "platform/ui/window_work.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "platform/qtext/qt_text.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/header_watch.h"
#include "platform/ui/row_drag.h"
#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

// A control name that nameOf() gives through S() comes back through this function when find()
// looks the control up, so the two conversions have to stay a pair.
QString Q(const std::string& cp1252)
{
    return platform::qtext::ToQString(cp1252);
}

std::string S(const QString& text)
{
    return platform::qtext::FromQString(text);
}

std::string Typed(const QString& text)
{
    return platform::qtext::FromTypedQString(text);
}

QString QName(const std::string& name)
{
    return platform::qtext::NameToQString(name);
}

namespace {

// Open windows, the oldest first. The constructor adds a window at the back and finish() takes it
// out wherever it stands, so the back is the window that takes the keys. A window whose layout did
// not load never gets here. The pointers are not owned.
std::vector<Window*>& Stack()
{
    static std::vector<Window*> stack;
    return stack;
}

// The folders are searched in this order. The program's built-in resources stand first, so a
// layout there wins over one with the same key in a folder added later.
std::vector<std::string>& Folders()
{
    static std::vector<std::string> folders{":/windows"};
    return folders;
}

// The offscreen platform (tests) warns about every fixed-size window; nothing is wrong with them.
QtMessageHandler gPreviousHandler = nullptr;

// Drops just the one message and passes the rest to the handler that was installed before. Without
// such a handler the message goes to standard error in Qt's own format.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("propagateSizeHints"))) {
        return;
    }
    if (gPreviousHandler != nullptr) {
        gPreviousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void InstallQuietOffscreen()
{
    // The static makes this run once, however many windows are opened. A second installation would
    // get this same function back as the previous handler, and it would then call itself without
    // end.
    static const bool installed = [] {
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            gPreviousHandler = qInstallMessageHandler(&QuietOffscreenWarnings);
        }
        return true;
    }();
    (void)installed;
}

// The key "WinEditString" gives ":/windows/WinEditString.ui" if that file exists, else the same
// name in the next folder. The path is empty when no folder has it, which the constructor reports
// as a fault and WindowExists() as false.
QString LayoutPath(const std::string& key)
{
    for (const auto& folder : Folders()) {
        const QString path = QName(folder) + QLatin1Char('/') + Q(key) + QStringLiteral(".ui");
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

// The two ranges count on F1 to F12 and Digit1 to Digit9 standing in unbroken order in Key: F3 is
// two past F1 in Qt, and so two past Key::F1 here. Keys without a counterpart, 0 among them, give
// Key::None, which the event filter leaves to the control.
Key KeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (qtKey - Qt::Key_F1));
    }
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (qtKey - Qt::Key_1));
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Tab:
        return Key::Tab;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    default:
        return Key::None;
    }
}

// A cell's editor stands on the viewport of the view (a grid, or a grid's frozen columns).
bool InGridCellEditor(const QWidget* target)
{
    const QWidget* viewport = target->parentWidget();
    const auto* view = qobject_cast<const QAbstractItemView*>(viewport != nullptr ? viewport->parentWidget() : nullptr);
    // Having a view as grandparent is not enough: the viewport of a grid's header has one too,
    // with the header between them. Only a child of the view's own viewport is an editor.
    return view != nullptr && view->viewport() == viewport;
}

// Layouts name plain table views; the runtime makes each one a grid.
class WindowLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        if (className == QStringLiteral("QTableView")) {
            // The base class is not asked for this widget, so the name has to be set here. Without
            // it find() could not reach the grid and connectControls() would pass it over.
            auto* grid = new GridView(parent);
            grid->setObjectName(name);
            return grid;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// A label shows its text as it stands: the program's texts come from series, files and servers, and
// one that looks like markup (an event title "<b>x</b><img src=...>") must not be rendered bold or
// fetch a picture. Qt would guess; a layout that wants rich text in a label says RichText.
void ShowLabelsAsPlainText(QWidget& window)
{
    for (auto* label : window.findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::AutoText) {
            label->setTextFormat(Qt::PlainText);
        }
    }
}

// The layouts use Qt's own widgets only. A loader reads every designer plugin of the library paths
// as it is made, which would load whatever the machine has installed into every program (the web
// engine's plugin, for one, starts a browser engine), so it is made while the paths are empty.
QUiLoader* MakeLoader()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto* loader = new WindowLoader;
    // Put back at once, since Qt looks for its other plugins, such as those for image formats,
    // along the same paths.
    QCoreApplication::setLibraryPaths(paths);
    loader->clearPluginPaths();
    return loader;
}

// A menu item can be chosen when it is shown and enabled, and so is a menu that holds it (or it
// stands elsewhere: in the menu bar, on a tool bar, or nowhere but in its shortcut).
bool UsableItem(const QAction* action, std::string* why)
{
    if (!action->isVisible()) {
        *why = "hidden";
        return false;
    }
    if (!action->isEnabled()) {
        *why = "disabled";
        return false;
    }
    // The widgets that show the item. A menu's own item is shown by the menu bar or by an outer
    // menu, so the calls below climb from menu to menu until they reach something that is not a
    // menu.
    const QList<QObject*> showers = action->associatedObjects();
    if (showers.isEmpty()) {
        return true;
    }
    std::string menuWhy;
    // One usable place is enough. If there is none, the reason comes from the last menu tried and
    // nests with the depth, as in "in a menu that is in a menu that is disabled".
    for (QObject* shower : showers) {
        auto* menu = qobject_cast<QMenu*>(shower);
        if (menu == nullptr || UsableItem(menu->menuAction(), &menuWhy)) {
            return true;
        }
    }
    *why = "in a menu that is " + menuWhy;
    return false;
}

Event ColumnResizedEvent(const std::string& control, int column, int dialogUnits)
{
    Event ev = MakeEvent(EventKind::ColumnResized, control, Key::None, dialogUnits);
    ev.column = column;
    return ev;
}

} // namespace

// CR LF for the program, LF for the widgets.
QString ToWidgetLines(const std::string& text)
{
    return WidgetLines(Q(text));
}

QString WidgetLines(const QString& programText)
{
    QString q = programText;
    // The pair goes first. If the single CR were replaced first, "a\r\nb" would become "a\n\nb",
    // with an empty line between.
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

QString ProgramLines(const QString& widgetText)
{
    QString q = widgetText;
    // Expects the widgets' bare LF. A text that already had CR LF would come out with two CRs
    // before each LF, so program text must go through WidgetLines() first.
    q.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return q;
}

std::string FromWidgetLines(const QString& text)
{
    return S(ProgramLines(text));
}

// Only direct children count, in the order in which the group holds them. That order gives an
// option its 1-based number in connectRadio(), and an empty result makes kindOf() call the box a
// plain group.
std::vector<QRadioButton*> RadiosOf(const QWidget* group)
{
    std::vector<QRadioButton*> radios;
    for (QObject* child : group->children()) {
        if (auto* radio = qobject_cast<QRadioButton*>(child)) {
            radios.push_back(radio);
        }
    }
    return radios;
}

// Rows of a tree or list in display order (depth first).
std::vector<QTreeWidgetItem*> TreeItems(const QTreeWidget* tree)
{
    // The stack takes siblings last to first, so that the first is popped first. With A holding A1
    // and A2, and B after it, the stack starts as B, A; popping A adds A2, A1; the result is A,
    // A1, A2, B.
    std::vector<QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
        stack.push_back(tree->topLevelItem(i));
    }
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        items.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i) {
            stack.push_back(item->child(i));
        }
    }
    return items;
}

// The row number is kept in the item's first column under Qt::UserRole. No item gives 0, which is
// what a right click below the last row of a tree reports.
int RowOf(const QTreeWidgetItem* item)
{
    return item == nullptr ? 0 : item->data(0, Qt::UserRole).toInt();
}

Qt::Alignment AlignOf(char align)
{
    switch (align) {
    case 'R':
    case 'D':
        return Qt::AlignRight | Qt::AlignVCenter;
    case 'C':
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A grid and a list share the name "LIST", so a name cannot be turned back into a kind. The switch
// has no default label, which lets a compiler that checks enum switches point out a kind added
// without a name.
const char* ControlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Window:
        return "WINDOW";
    case ControlKind::Button:
        return "BUTTON";
    case ControlKind::Check:
        return "CHECKBOX";
    case ControlKind::Radio:
        return "RADIOBUTTON";
    case ControlKind::Option:
        return "OPTION";
    case ControlKind::Group:
        return "GROUP";
    case ControlKind::Box:
        return "BOX";
    case ControlKind::Prompt:
        return "PROMPT";
    case ControlKind::String:
        return "STRING";
    case ControlKind::Image:
        return "IMAGE";
    case ControlKind::Entry:
        return "FIELD";
    case ControlKind::Text:
        return "TEXT";
    case ControlKind::Spin:
        return "SPIN";
    case ControlKind::Combo:
        return "DROPCOMBO";
    case ControlKind::DropList:
        return "DROPLIST";
    case ControlKind::List:
        return "LIST";
    case ControlKind::Sheet:
        return "SHEET";
    case ControlKind::Tab:
        return "TAB";
    case ControlKind::Progress:
        return "PROGRESS";
    case ControlKind::MenuItem:
        return "ITEM";
    case ControlKind::Menu:
        return "MENU";
    case ControlKind::Grid:
        return "LIST";
    case ControlKind::StatusBar:
        return "STATUSBAR";
    case ControlKind::Calendar:
        return "CALENDAR";
    case ControlKind::Unknown:
        break;
    }
    return "UNKNOWN";
}

// ---- Window::Impl

void Window::Impl::push(Event ev)
{
    // Leaving the loop is what wakes accept() or pause(): without it the event would lie in the
    // queue until something else ended the wait. With no loop running the event just stays queued,
    // and accept() looks at the queue before it waits.
    queue.push_back(std::move(ev));
    if (loop != nullptr) {
        loop->quit();
    }
}

void Window::Impl::pushFront(Event ev)
{
    queue.push_front(std::move(ev));
    if (loop != nullptr) {
        loop->quit();
    }
}

void Window::Impl::report(Event ev)
{
    if (blockSignals || finished) {
        return;
    }
    // A drag signals at every step. While the newest waiting event is for the same control and
    // column, only its number is updated: widths 40, 41 and 42 that arrive before the procedure
    // looks become one event with 42. Just the last event is compared, so a drag never moves ahead
    // of something that happened in between.
    const bool dragged = ev.kind == EventKind::ColumnResized || (ev.kind == EventKind::Sized && !ev.control.empty());
    if (dragged && !queue.empty()) {
        Event& last = queue.back();
        if (last.kind == ev.kind && last.control == ev.control && last.column == ev.column) {
            last.number = ev.number;
            return;
        }
    }
    push(std::move(ev));
}

// The layout marks such a control with the property "immediate"; a control without the property is
// not one. Null gives false, which pressKey() relies on when nothing that find() knows has the
// focus.
bool Window::Impl::Immediate(const QObject* control)
{
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return (qobject_cast<const QLineEdit*>(control) != nullptr || (combo != nullptr && combo->isEditable())) &&
           control->property("immediate").toBool();
}

void Window::Impl::fault(const std::string& text) const
{
    ReportUiFault("Window " + key + ": " + text);
}

// A window that no window owns is transient for the program as a whole, and a window manager may
// then put the window that opened it above it (a click on that window, which takes no input while
// this one is open, raises it) while the message this one shows stays on top. Transient for its
// opener, the window and every window it opens in turn stay above the opener. The window is not
// made a child of its opener, whose controls would then include this one's.
void Window::Impl::stayAboveOpener()
{
    if (widget == nullptr || opener == nullptr) {
        return;
    }
    // This is null while the opener has no native window. There is then nothing to stand above,
    // and the window is shown without a transient parent.
    QWindow* above = opener->window()->windowHandle();
    if (above == nullptr) {
        return;
    }
    widget->winId(); // the native window, made now so that it knows its transient parent when shown
    if (QWindow* own = widget->windowHandle()) {
        own->setTransientParent(above);
    }
}

// Widgets are searched before actions, so a widget wins over a menu item with the same name. The
// search covers what the window holds and not the window itself.
QObject* Window::Impl::find(const std::string& name) const
{
    if (widget == nullptr || name.empty()) {
        return nullptr;
    }
    const QString q = Q(name);
    if (auto* w = widget->findChild<QWidget*>(q)) {
        return w;
    }
    if (auto* a = widget->findChild<QAction*>(q)) {
        return a;
    }
    return nullptr;
}

QWidget* Window::Impl::findWidget(const std::string& name) const
{
    return qobject_cast<QWidget*>(find(name));
}

QAction* Window::Impl::findAction(const std::string& name) const
{
    return qobject_cast<QAction*>(find(name));
}

QTabWidget* Window::Impl::sheetOf(QWidget* page, int* index) const
{
    if (page == nullptr) {
        return nullptr;
    }
    // QTabWidget keeps its pages in a stacked widget of its own, so a page is two levels below its
    // sheet. A control deeper inside a page gives nullptr, and `index` is written only when the
    // sheet is found.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (stack == nullptr) {
        return nullptr;
    }
    auto* sheet = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (sheet == nullptr) {
        return nullptr;
    }
    const int i = sheet->indexOf(page);
    if (i < 0) {
        return nullptr;
    }
    if (index != nullptr) {
        *index = i;
    }
    return sheet;
}

// Resolves a name for callers that act on a control: to an action, to a widget, or to a widget
// that is also a page of a sheet. An unknown name is a fault and leaves both the action and the
// widget unset.
Window::Impl::Target Window::Impl::target(const std::string& name) const
{
    Target t;
    QObject* object = find(name);
    if (auto* action = qobject_cast<QAction*>(object)) {
        t.action = action;
        return t;
    }
    // A menu is a widget too, so this has to come before the general case below.
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        t.action = menu->menuAction(); // a menu is enabled, hidden and captioned through its item
        return t;
    }
    t.widget = qobject_cast<QWidget*>(object);
    if (t.widget == nullptr) {
        fault("no control \"" + name + "\"");
        return t;
    }
    t.sheet = sheetOf(t.widget, &t.tab);
    return t;
}

// The order of the tests matters, because many of these classes derive from one another: check
// boxes and radio buttons are also QAbstractButtons, and labels, text boxes, tables and trees are
// also QFrames. A general class must stay below the special ones, or it would claim their
// controls.
ControlKind Window::Impl::kindOf(const QObject* object) const
{
    if (object == nullptr) {
        return ControlKind::Unknown;
    }
    if (object == widget) {
        return ControlKind::Window;
    }
    if (qobject_cast<const QAction*>(object) != nullptr) {
        return ControlKind::MenuItem;
    }
    const auto* w = qobject_cast<const QWidget*>(object);
    if (w == nullptr) {
        return ControlKind::Unknown;
    }
    if (qobject_cast<const QMenu*>(w) != nullptr) {
        return ControlKind::Menu;
    }
    if (qobject_cast<const QStatusBar*>(w) != nullptr) {
        return ControlKind::StatusBar;
    }
    if (qobject_cast<const QTableView*>(w) != nullptr) {
        return ControlKind::Grid;
    }
    if (qobject_cast<const QCheckBox*>(w) != nullptr) {
        return ControlKind::Check;
    }
    if (qobject_cast<const QRadioButton*>(w) != nullptr) {
        return ControlKind::Radio;
    }
    if (qobject_cast<const QAbstractButton*>(w) != nullptr) {
        return ControlKind::Button;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        return RadiosOf(group).empty() ? ControlKind::Group : ControlKind::Option;
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QString k = label->property("kind").toString();
        // A label that holds a picture is an image even if the layout does not mark it as one, so
        // the same label can change its kind when the program gives it a picture.
        if (k == QStringLiteral("image") || !label->pixmap().isNull()) {
            return ControlKind::Image;
        }
        return k == QStringLiteral("string") ? ControlKind::String : ControlKind::Prompt;
    }
    if (qobject_cast<const QLineEdit*>(w) != nullptr) {
        return ControlKind::Entry;
    }
    if (qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr) {
        return ControlKind::Text;
    }
    if (qobject_cast<const QAbstractSpinBox*>(w) != nullptr) {
        return ControlKind::Spin;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->isEditable() ? ControlKind::Combo : ControlKind::DropList;
    }
    if (qobject_cast<const QTreeWidget*>(w) != nullptr || qobject_cast<const QListWidget*>(w) != nullptr) {
        return ControlKind::List;
    }
    if (qobject_cast<const QTabWidget*>(w) != nullptr) {
        return ControlKind::Sheet;
    }
    if (sheetOf(const_cast<QWidget*>(w), nullptr) != nullptr) {
        return ControlKind::Tab;
    }
    if (qobject_cast<const QProgressBar*>(w) != nullptr) {
        return ControlKind::Progress;
    }
    if (qobject_cast<const QCalendarWidget*>(w) != nullptr) {
        return ControlKind::Calendar;
    }
    if (qobject_cast<const QFrame*>(w) != nullptr) {
        return ControlKind::Box;
    }
    return ControlKind::Unknown;
}

std::string Window::Impl::nameOf(const QObject* object) const
{
    if (object == nullptr) {
        return {};
    }
    const QString name = object->objectName();
    // Qt gives names that start with "qt_" to its own inner parts, such as the entry inside a spin
    // box. Treated as nameless, they are not connected as controls of their own and do not report
    // a second time what the outer control reports.
    if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) {
        return {};
    }
    return S(name);
}

void Window::Impl::walk(QWidget* parent, std::vector<QObject*>& out) const
{
    // Controls are listed in layout order; the parts of composite widgets (a spin box's entry, a
    // sheet's tab bar) are not controls of their own.
    if (auto* sheet = qobject_cast<QTabWidget*>(parent)) {
        // The pages are taken from the sheet itself. Its direct children are the tab bar and the
        // inner stack, which would otherwise be listed as controls.
        for (int i = 0; i < sheet->count(); ++i) {
            out.push_back(sheet->widget(i));
            walk(sheet->widget(i), out);
        }
        return;
    }
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow()) {
            continue;
        }
        out.push_back(w);
        // Entries, spins, lists and the like are listed without their children. A widget of
        // unknown kind is looked into as well, since a plain QWidget often does no more than hold
        // a layout with controls.
        const ControlKind k = kindOf(w);
        const bool container = k == ControlKind::Group || k == ControlKind::Option || k == ControlKind::Box ||
                               k == ControlKind::Sheet || k == ControlKind::Tab ||
                               (k == ControlKind::Unknown && qobject_cast<QAbstractScrollArea*>(w) == nullptr &&
                                qobject_cast<QTabBar*>(w) == nullptr);
        if (container) {
            walk(w, out);
        }
    }
}

bool Window::Impl::usable(QObject* object, std::string* why) const
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        return UsableItem(action, why);
    }
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) {
        *why = "not a control";
        return false;
    }
    int index = 0;
    // A page is judged by its tab alone. The page widget is hidden whenever another tab is in
    // front, which says nothing about whether the user could pick it.
    if (QTabWidget* sheet = sheetOf(w, &index)) {
        if (!sheet->isTabVisible(index)) {
            *why = "hidden";
            return false;
        }
        if (!sheet->isTabEnabled(index)) {
            *why = "disabled";
            return false;
        }
        return true;
    }
    // A control on a tab that is not shown counts as visible: picking the tab shows it.
    for (QWidget* p = w; p != nullptr && p != widget; p = p->parentWidget()) {
        if (p->isHidden() && sheetOf(p, nullptr) == nullptr) {
            *why = "hidden";
            return false;
        }
    }
    // Qt counts a control as disabled when anything that holds it is disabled, so a control in a
    // disabled group is refused here without a walk up its parents.
    if (!w->isEnabled()) {
        *why = "disabled";
        return false;
    }
    return true;
}

bool Window::Impl::eventFilter(QObject* watched, QEvent* event)
{
    if (widget == nullptr || finished) {
        return false;
    }
    if (event->type() == QEvent::Resize && wallpaper && watched == wallpaper->parentWidget()) {
        centreWallpaper();
    }
    if (watched == widget) {
        switch (event->type()) {
        // The widget does not close by itself. The event is refused and a CloseWindow event is
        // queued, so that the procedure can still object; the widget goes when finish() runs,
        // which sets `finishing` first to let the close through. `closePending` keeps a second
        // click on the close box from queueing a second event.
        case QEvent::Close:
            if (finishing) {
                return false;
            }
            event->ignore();
            if (!closePending) {
                closePending = true;
                push(MakeEvent(EventKind::CloseWindow));
            }
            return true;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Sizes that change before the OpenWindow event was handed out, such as those that
            // showing the window brings about, are not reported, so the procedure's first event is
            // the opening one. Nor are sizes reported once a close is on its way.
            if (openDelivered && !closePending) {
                push(MakeEvent(EventKind::Sized));
                push(MakeEvent(EventKind::Refresh, {}, Key::None, kRefreshEvent));
            }
            return false;
        case QEvent::WindowDeactivate:
            deactivated = true;
            return false;
        case QEvent::WindowActivate:
            // Only a return counts: the first activation, with no deactivation before it, asks for
            // no refresh.
            if (openDelivered && deactivated && !closePending) {
                deactivated = false;
                push(MakeEvent(EventKind::Refresh));
            }
            return false;
        default:
            return false;
        }
    }
    // The filter sits on the whole application, so the filter of each open window sees every key
    // press. Only the innermost window acts, and only on keys meant for its own controls;
    // otherwise one Esc would close the outer windows too.
    if (event->type() == QEvent::KeyPress && owner == Window::innermost()) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target == nullptr || (target != widget && !widget->isAncestorOf(target))) {
            return false;
        }
        // Keys typed into a grid cell open for editing are the cell's: Enter keeps the text and Esc
        // drops it, and neither reaches the window.
        if (InGridCellEditor(target)) {
            return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const Key k = KeyOf(keyEvent->key());
        if (k == Key::None) {
            return false;
        }
        const bool ctrl = (keyEvent->modifiers() & Qt::ControlModifier) != 0;
        const bool shift = (keyEvent->modifiers() & Qt::ShiftModifier) != 0;
        // An immediate entry reports the keys that move its cursor as well as its edits.
        if (Immediate(target) && (k == Key::Left || k == Key::Right || k == Key::Home || k == Key::End)) {
            report(MakeEvent(EventKind::NewSelection, nameOf(target), k));
        }
        // True swallows the key, so the control never sees it. False lets it go on to the control
        // as usual.
        return pressKey(k, ctrl, shift);
    }
    return false;
}

// Decides in a fixed order what a key means: first a key the program asked for with alert(), then
// Esc, then Enter. A window that alerts Esc or Enter therefore gets an AlertKey event, and the
// closing or button press below does not happen. F1 counts as F2 where only F2 is alerted.
bool Window::Impl::pressKey(Key k, bool ctrl, bool shift)
{
    if (k == Key::F1 && alerts.count(Key::F1) == 0 && alerts.count(Key::F2) != 0) {
        k = Key::F2;
    }
    if (alerts.count(k) != 0) {
        Event ev = MakeEvent(EventKind::AlertKey, owner->focused(), k);
        ev.ctrl = ctrl;
        ev.shift = shift;
        push(std::move(ev));
        return true;
    }
    if (k == Key::Escape) {
        // Esc clears an immediate entry's work (a filter) rather than closing the window.
        const std::string focus = owner->focused();
        if (Immediate(find(focus))) {
            push(MakeEvent(EventKind::AlertKey, focus, k));
            return true;
        }
        if (!closePending) {
            closePending = true;
            push(MakeEvent(EventKind::CloseWindow));
        }
        return true;
    }
    if (k == Key::Enter) {
        // A text box needs Enter for its own line breaks, so the default button is not pressed
        // from there.
        QWidget* focus = widget->focusWidget();
        if (qobject_cast<QTextEdit*>(focus) != nullptr || qobject_cast<QPlainTextEdit*>(focus) != nullptr) {
            return false;
        }
        // click() makes the button emit its signal, which connectButton() turns into an Accepted
        // event, just as for the mouse. Without a default button that is shown and enabled, the
        // key goes on to the control.
        for (auto* button : widget->findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

// ---- Connecting the controls: each kind of control turns its own signals into events

void Window::Impl::connectRadio(QRadioButton* radio, const std::string& name)
{
    // `clicked` comes from a click and not from setChecked(), so the program can set an option
    // without getting an event for it.
    QObject::connect(radio, &QRadioButton::clicked, this, [this, radio, name] {
        if (blockSignals) {
            return;
        }
        auto* group = qobject_cast<QGroupBox*>(radio->parentWidget());
        const std::string groupName = group != nullptr ? nameOf(group) : std::string();
        if (groupName.empty()) {
            push(MakeEvent(EventKind::Accepted, name));
            return;
        }
        const auto radios = RadiosOf(group);
        // A radio button in a named group reports the group with its place in it: the third button
        // gives number 3. Without a named group it reports its own name and no number.
        const int n = static_cast<int>(std::find(radios.begin(), radios.end(), radio) - radios.begin()) + 1;
        push(MakeEvent(EventKind::Accepted, groupName, Key::None, n));
    });
}

void Window::Impl::connectButton(QAbstractButton* button, const std::string& name)
{
    if (button->isCheckable() && button->property("readOnly").toBool()) {
        // A read-only check box shows its value as an enabled one does, but takes no click
        // and no key.
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(button, &QAbstractButton::clicked, this, [this, name] {
        if (!blockSignals) {
            push(MakeEvent(EventKind::Accepted, name));
        }
    });
    if (button->property("rightclick").toBool()) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(button, &QWidget::customContextMenuRequested, this,
                         [this, name] { report(MakeEvent(EventKind::AlertKey, name, Key::MouseRight)); });
    }
}

void Window::Impl::connectEntry(QLineEdit* edit, const std::string& name)
{
    // Accepted when the user leaves a field that was typed into.
    auto* dirty = new bool(false);
    QObject::connect(edit, &QObject::destroyed, this, [dirty] { delete dirty; });
    // textEdited comes from the user's edits and not from setText(), so leaving a field that only
    // the program filled reports nothing. The flag is shared by these connections and is freed
    // with the entry.
    QObject::connect(edit, &QLineEdit::textEdited, this, [dirty] { *dirty = true; });
    if (Immediate(edit)) {
        QObject::connect(edit, &QLineEdit::textEdited, this,
                         [this, name] { report(MakeEvent(EventKind::NewSelection, name)); });
    }
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit, dirty, name] {
        // editingFinished comes both for Enter and when the focus leaves. Clearing the flag at the
        // first keeps the second from reporting the same text again. A field left because the
        // window is closing reports nothing.
        if (*dirty && !blockSignals && !closePending) {
            *dirty = false;
            const std::string typed = BoxGives(edit, edit->text());
            const auto picture = pictures.find(name);
            // A refused text is not remembered. `lastGood` keeps the value before it, which
            // accept() puts back into the entry when it hands out the Rejected event.
            if (picture != pictures.end() && PictureRefuses(picture->second, typed)) {
                push(MakeEvent(EventKind::Rejected, name));
                return;
            }
            lastGood[name] = typed;
            push(MakeEvent(EventKind::Accepted, name));
        }
    });
}

void Window::Impl::connectSpin(QAbstractSpinBox* spin, const std::string& name)
{
    // Unlike an entry, a spin box keeps no record of edits, so it reports Accepted each time the
    // user leaves it or presses Enter, whether or not the value changed.
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, this, [this, name] {
        if (!blockSignals && !closePending) {
            push(MakeEvent(EventKind::Accepted, name));
        }
    });
}

void Window::Impl::connectCombo(QComboBox* combo, const std::string& name)
{
    // `activated` comes when the user picks an item, even the one already shown, and not when the
    // program sets the current item.
    QObject::connect(combo, &QComboBox::activated, this, [this, name] {
        if (!blockSignals) {
            push(MakeEvent(EventKind::Accepted, name));
        }
    });
    // An immediate combo reports each edit of its text, as an immediate entry does.
    if (Immediate(combo)) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                         [this, name] { report(MakeEvent(EventKind::NewSelection, name)); });
    }
}

void Window::Impl::connectGrid(GridView* grid, const std::string& name)
{
    grid->setBlockSelection(grid->property("blockSelection").toBool());
    // The grid makes its own events without knowing its name, which is filled in here. They go
    // through report(), so the steps of a column drag are folded together and nothing is reported
    // while signals are blocked.
    grid->setReporter([this, name](Event ev) {
        ev.control = name;
        report(std::move(ev));
    });
}

void Window::Impl::connectTree(QTreeWidget* tree, const std::string& name)
{
    // The header counts columns from 0 and in pixels; events count from 1 and in dialog units.
    new HeaderWatch(tree->header(), [this, tree, name](int column, int pixels) {
        report(ColumnResizedEvent(name, column + 1, PixelsToDialogUnits(tree, pixels)));
    });
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    if (tree->property("rowDrag").toBool()) {
        new RowDrag(tree, [this, name](int from, int onto) {
            Event ev = MakeEvent(EventKind::RowDropped, name, Key::MouseLeft, onto);
            ev.from = from;
            report(std::move(ev));
        });
    }
    QObject::connect(tree, &QTreeWidget::currentItemChanged, this,
                     [this, name](QTreeWidgetItem* item, QTreeWidgetItem*) {
                         // The item is null when no row is current any more, for instance after
                         // the tree was cleared; that is not a selection.
                         if (!blockSignals && item != nullptr) {
                             push(MakeEvent(EventKind::NewSelection, name, Key::MouseLeft, RowOf(item)));
                         }
                     });
    QObject::connect(tree, &QTreeWidget::itemChanged, this, [this, name](QTreeWidgetItem* item, int column) {
        // Qt sends itemChanged for any change to a row, a new text as well as a tick. The tick
        // last reported is kept under kTickShownRole, and only a difference from it is the user's
        // tick: a new text on an unticked row compares false with false and ends here.
        const bool ticked = item->checkState(0) == Qt::Checked;
        if (blockSignals || column != 0 || (item->flags() & Qt::ItemIsUserCheckable) == 0 ||
            item->data(0, kTickShownRole).toBool() == ticked) {
            return;
        }
        {
            // Storing the role changes the item as well and would bring the signal back here in
            // the middle of the work, so the tree is silenced for this one line.
            const QSignalBlocker quiet(item->treeWidget());
            item->setData(0, kTickShownRole, ticked);
        }
        Event ev = MakeEvent(EventKind::Accepted, name, Key::None, RowOf(item));
        // A scripted click holds no real key down, so the script's own flag counts as well as the
        // keyboard.
        ev.shift = scriptedShift || (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
        push(std::move(ev));
    });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, name](QTreeWidgetItem* item, int) {
        if (!blockSignals) {
            push(MakeEvent(EventKind::NewSelection, name, Key::MouseLeft2, RowOf(item)));
        }
    });
    // The row under the pointer becomes the current one first. If it was not current, its ordinary
    // selection event is queued ahead of the right click, so the procedure already knows the row
    // when a menu is asked for. A click on empty space gives row 0.
    QObject::connect(tree, &QWidget::customContextMenuRequested, this, [this, tree, name](const QPoint& at) {
        QTreeWidgetItem* item = tree->itemAt(at);
        if (item != nullptr) {
            tree->setCurrentItem(item);
        }
        push(MakeEvent(EventKind::NewSelection, name, Key::MouseRight, RowOf(item)));
    });
}

void Window::Impl::connectList(QListWidget* list, const std::string& name)
{
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this, name](int row) {
        // Qt counts rows from 0 and gives -1 when none is current; events count from 1, so Qt's
        // row 0 is reported as 1.
        if (!blockSignals && row >= 0) {
            push(MakeEvent(EventKind::NewSelection, name, Key::MouseLeft, row + 1));
        }
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this, list, name](QListWidgetItem* item) {
        if (!blockSignals) {
            push(MakeEvent(EventKind::NewSelection, name, Key::MouseLeft2, list->row(item) + 1));
        }
    });
}

void Window::Impl::connectSheet(QTabWidget* sheet, const std::string& name)
{
    QObject::connect(sheet, &QTabWidget::currentChanged, this, [this, name](int index) {
        if (!blockSignals && index >= 0) {
            push(MakeEvent(EventKind::TabChanged, name, Key::None, index + 1));
        }
    });
}

void Window::Impl::connectControls()
{
    // Goes through everything the layout made. Objects without a name are passed over and send no
    // events. As in kindOf(), the order of the tests matters: radio buttons are also
    // QAbstractButtons and have to be caught first, or they would lose their option numbers.
    for (QObject* object : widget->findChildren<QObject*>()) {
        const std::string name = nameOf(object);
        if (name.empty()) {
            continue;
        }
        if (auto* menu = qobject_cast<QMenu*>(object)) {
            // A menu item's tip shows while the pointer rests on it (items without one show none).
            menu->setToolTipsVisible(true);
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            connectAction(action, name);
        } else if (auto* radio = qobject_cast<QRadioButton*>(object)) {
            connectRadio(radio, name);
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            connectButton(button, name);
        } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            connectEntry(edit, name);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) {
            connectSpin(spin, name);
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            connectCombo(combo, name);
        } else if (auto* grid = dynamic_cast<GridView*>(object)) {
            connectGrid(grid, name);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            connectTree(tree, name);
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            connectList(list, name);
        } else if (auto* sheet = qobject_cast<QTabWidget*>(object)) {
            connectSheet(sheet, name);
        } else if (auto* calendar = qobject_cast<QCalendarWidget*>(object)) {
            connectCalendar(calendar, name);
        }
    }
    // Splitters are gone through separately, so that one without a name is connected too.
    for (QSplitter* splitter : widget->findChildren<QSplitter*>()) {
        connectSplitter(splitter);
    }
    QObject::connect(&timer, &QTimer::timeout, this, [this] { push(MakeEvent(EventKind::Timer)); });
}

// A window taller than its content would share the spare height out around each row, and the
// controls would float down the window under an empty band. Rows stay together at the top, a row of
// buttons at the foot, and the spare height falls between them, as on every desktop; a window with
// a control that grows (a list, a text box) gives that control the room instead.
namespace {
void KeepContentAtTop(QWidget* window)
{
    QWidget* host = window;
    if (auto* main = qobject_cast<QMainWindow*>(window); main != nullptr && main->centralWidget() != nullptr) {
        host = main->centralWidget();
    }
    auto* box = qobject_cast<QVBoxLayout*>(host->layout());
    // Only a vertical layout in which nothing wants to grow in height is changed; everything else
    // keeps the layout's own placing.
    if (box == nullptr || box->count() == 0 || (box->expandingDirections() & Qt::Vertical) != 0) {
        return;
    }
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemAt(i)->spacerItem() != nullptr || box->stretch(i) != 0) {
            return; // the layout places its spare room itself
        }
    }
    QLayoutItem* last = box->itemAt(box->count() - 1);
    const bool buttonRow = last->layout() != nullptr && [&last] {
        for (int i = 0; i < last->layout()->count(); ++i) {
            if (qobject_cast<QAbstractButton*>(last->layout()->itemAt(i)->widget()) != nullptr) {
                return true;
            }
        }
        return false;
    }();
    // With four rows of which the last holds buttons, the stretch goes in at index 3, above the
    // buttons; without buttons it goes in at index 4, below everything. A button row that is the
    // only row stays at the top.
    box->insertStretch(buttonRow && box->count() > 1 ? box->count() - 1 : box->count(), 1);
}

// A layout holds a long run of controls in a scroll area so that the window fits a small screen: it
// scrolls up and down only (its layout turns the sideways scroll bar off), and so is as wide as what
// it holds, in the font the window has.
void WidenScrollAreas(QWidget* window)
{
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->widget() == nullptr || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            continue;
        }
        // Room for the scroll bar is kept even while none shows, or the bar would cover part of
        // the content once it appears. Content 300 wide, a frame of 1 and a bar of 16 give 318.
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
        area->setMinimumWidth(area->widget()->minimumSizeHint().width() + 2 * area->frameWidth() + bar);
    }
}

// The size raised to the least the window needs to show its texts whole in the font it has now: its
// layout's least size, and, where a text wraps, the height it takes at that width (a wrapped text
// takes more lines in a wider font than the least size reckons with).
QSize AtLeastItsLeastSize(const QWidget& window, QSize size)
{
    size = size.expandedTo(window.minimumSizeHint());
    if (const QLayout* layout = window.layout(); layout != nullptr && layout->hasHeightForWidth()) {
        // The height is asked for at the width just settled, so the width has to be raised first:
        // a wrapped text takes fewer lines in a wider window.
        size.setHeight(std::max(size.height(), layout->totalMinimumHeightForWidth(size.width())));
    }
    return size;
}
} // namespace

// ---- Window

Window::Window(const std::string& key) : impl_(std::make_unique<Impl>())
{
    impl_->owner = this;
    impl_->key = key;
    // Without a display the window counts as finished from the start. accept() then returns an
    // empty event at once and a procedure's loop has nothing to wait for.
    if (!CanShowWindows()) {
        impl_->finished = true;
        return;
    }
    InstallQuietOffscreen();
    const QString path = LayoutPath(key);
    QWidget* loaded = nullptr;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // One loader for the run: making one looks through the plugin folders.
            static QUiLoader* loader = MakeLoader();
            loaded = loader->load(&file, nullptr);
        }
    }
    if (loaded == nullptr) {
        impl_->finished = true;
        impl_->fault("no window layout \"" + key + ".ui\"");
        return;
    }
    impl_->widget = loaded;
    impl_->hadLayout = true;
    ShowLabelsAsPlainText(*loaded);
    loaded->setAttribute(Qt::WA_DeleteOnClose, false);
    // A small window that other programs' windows must not cover (a helper beside the main program).
    if (loaded->property("stayOnTop").toBool()) {
        loaded->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // Must come before this window is put on the stack, since the back is still the window that
    // opened it. The first window has no opener and is not modal; later ones block the windows
    // beneath them until they finish.
    if (!Stack().empty()) {
        loaded->setWindowModality(Qt::ApplicationModal);
        impl_->opener = Stack().back()->impl_->widget;
    }
    Stack().push_back(this);

    KeepContentAtTop(loaded);
    WidenScrollAreas(loaded);
    // The layout's geometry is the window's own size; plain layouts may ask for more.
    const QSize size = AtLeastItsLeastSize(*loaded, loaded->size());
    if (!resizable()) {
        loaded->setFixedSize(size);
    } else {
        loaded->resize(size);
    }
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen: 800 by 600 on 1920 by 1080 stands at 560, 240. A window
    // larger than the screen starts at 0, so that its top left corner stays in reach.
    loaded->move(std::max(0, (screenRect.width() - size.width()) / 2),
                 std::max(0, (screenRect.height() - size.height()) / 2));

    impl_->connectControls();
    loaded->installEventFilter(impl_.get());
    // Keys go to the control that has the focus and not to the window, so a filter on the window
    // alone would miss them. finish() removes both filters.
    qApp->installEventFilter(impl_.get());
}

Window::~Window()
{
    finish();
}

// Ends the window for good; later calls return at once. The Window object itself lives on, and its
// accept() gives empty events from then on.
void Window::finish()
{
    Impl& d = *impl_;
    if (d.finishing) {
        return;
    }
    // Set before anything else, because closing(), hide() and the deletion can lead back here or
    // send a close event, which the filter must now let through.
    d.finishing = true;
    if (d.widget != nullptr) {
        // Runs while the controls still exist, so their values can still be read.
        closing();
        d.timer.stop();
        qApp->removeEventFilter(impl_.get());
        d.widget->removeEventFilter(impl_.get());
        d.widget->hide();
        delete d.widget.data();
    }
    d.finished = true;
    d.queue.clear();
    auto& stack = Stack();
    // The window is removed by value and not popped, as it need not be the innermost one when it
    // ends.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

const std::string& Window::key() const
{
    return impl_->key;
}

bool Window::loaded() const
{
    return impl_->hadLayout;
}

bool Window::closed() const
{
    return impl_->finished;
}

Event Window::accept()
{
    Impl& d = *impl_;
    if (d.finished) {
        return {};
    }
    // The procedure has had its CloseWindow event and came back without calling cancelClose(), so
    // it agrees to the close. Both flags are needed: cancelClose() may come before the event is
    // delivered, and then only `closeDelivered` gets set.
    if (d.closeDelivered && d.closePending) {
        finish();
        return {};
    }
    if (!d.shown) {
        d.shown = true;
        d.stayAboveOpener();
        if (d.widget->windowState() & Qt::WindowMaximized) {
            d.widget->showMaximized();
        } else {
            d.widget->show();
        }
        QCoreApplication::processEvents();
        // Put at the front, since events posted before the first accept() may already wait in the
        // queue. The procedure sees the opening first.
        d.queue.push_front(MakeEvent(EventKind::OpenWindow));
    }
    while (d.queue.empty()) {
        // Normally a scripted window plays its next action as soon as it has nothing to do. A
        // window that awaits work while the next action is not for it runs the event loop instead,
        // so that the work can finish rather than count as a fault.
        if (Scripted() && !(d.awaitingWork && !script::NextIsFor(*this))) {
            if (script::PlayNext(*this)) {
                // A played action shows that the script is moving again, so a later fault gets its
                // own chance to close the window as cancelled.
                d.closedOnFault = false;
            } else if (d.queue.empty()) {
                d.closeOnFault();
            }
            QCoreApplication::processEvents();
        } else {
            QEventLoop loop;
            d.loop = &loop;
            loop.exec();
            d.loop = nullptr;
        }
        // What ran meanwhile may have ended this window, for example through endNow(). Its queue
        // is then empty and there is no event to take.
        if (d.finished) {
            return {};
        }
    }
    Event ev = d.queue.front();
    d.queue.pop_front();
    switch (ev.kind) {
    case EventKind::OpenWindow:
        d.openDelivered = true;
        break;
    case EventKind::CloseWindow:
        d.closeDelivered = true;
        break;
    // The entry gets its last good text back and the focus before the procedure sees the event. If
    // no good text is known for it, the refused one stays.
    case EventKind::Rejected: {
        Beep();
        auto good = d.lastGood.find(ev.control);
        if (good != d.lastGood.end()) {
            const std::string value = good->second;
            setText(ev.control, value);
        }
        focus(ev.control);
        break;
    }
    default:
        break;
    }
    return ev;
}

void Window::pause(int ms)
{
    Impl& d = *impl_;
    // Returns at once when an event already waits. The event is left for accept(); this function
    // takes none.
    if (d.finished || !d.queue.empty()) {
        return;
    }
    QEventLoop loop;
    // The loop in use before is remembered and put back, since the pause can be called from code
    // that runs inside a waiting accept(). Until then push() ends the inner loop, so an event cuts
    // the pause short.
    QEventLoop* const outer = d.loop;
    d.loop = &loop;
    // The timer is tied to the loop and goes with it, so a pause that ended early leaves no timer
    // behind to fire later.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    d.loop = outer;
}

void SetAwaitingWork(Window& window, bool on)
{
    window.impl().awaitingWork = on;
}

void Window::post(int number)
{
    if (impl_->finished) {
        return;
    }
    // One number is set apart: posting kRefreshEvent gives the procedure a Refresh event and not a
    // Posted one.
    if (number == kRefreshEvent) {
        impl_->push(MakeEvent(EventKind::Refresh, {}, Key::None, kRefreshEvent));
    } else {
        impl_->push(MakeEvent(EventKind::Posted, {}, Key::None, number));
    }
}

void Window::Impl::closeOnFault()
{
    // The first fault closes the window as cancelled, which the procedure can still answer. If it
    // then waits again with nothing played since, for example because it cancelled the close, the
    // window is ended without asking, so a test cannot hang.
    if (closedOnFault) {
        script::ReportEndedWindow(*owner);
        owner->finish();
        return;
    }
    closedOnFault = true;
    owner->close(kCancelled);
}

void Window::close(int response)
{
    Impl& d = *impl_;
    // The response is stored even when a close is already on its way, so the last one that is not
    // 0 stands. 0 means no change and keeps an earlier response.
    if (response != 0) {
        d.response = response;
    }
    if (d.finished || d.closePending) {
        return;
    }
    d.closePending = true;
    d.push(MakeEvent(EventKind::CloseWindow));
}

void Window::cancelClose()
{
    // Both flags are cleared, so the window goes on as before and a later close queues a new
    // CloseWindow event. Meant for the procedure's answer to that event, before its next accept().
    impl_->closePending = false;
    impl_->closeDelivered = false;
}

void Window::endNow()
{
    // Skips the CloseWindow event, so the procedure cannot object. closing() still runs.
    finish();
}

int Window::response() const
{
    return impl_->response;
}

void Window::setResponse(int response)
{
    impl_->response = response;
}

void Window::setTimer(int hundredths)
{
    if (hundredths <= 0) {
        impl_->timer.stop();
    } else {
        // From hundredths of a second to the milliseconds of QTimer: 50 gives 500. Starting a
        // timer that already runs begins its interval anew.
        impl_->timer.start(hundredths * 10);
    }
}

void Window::alert(Key key)
{
    impl_->alerts.insert(key);
}

void Window::unalert(Key key)
{
    impl_->alerts.erase(key);
}

bool Window::alerted(Key key) const
{
    return impl_->alerts.count(key) != 0;
}

// ---- Position

Rect Window::geometry() const
{
    if (impl_->widget == nullptr) {
        return {};
    }
    // Leaves out the window's frame, as setGeometry() does, so a remembered place can be given
    // back unchanged.
    const QRect r = impl_->widget->geometry();
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

void Window::setGeometry(const Rect& rect)
{
    if (impl_->widget != nullptr) {
        // A size remembered in another font, or with other texts, may be too small for today's.
        const QSize size = AtLeastItsLeastSize(*impl_->widget, QSize(rect.width, rect.height));
        impl_->widget->setGeometry(rect.x, rect.y, size.width(), size.height());
    }
}

bool Window::resizable() const
{
    return impl_->widget != nullptr && impl_->widget->property("resizable").toBool();
}

bool Window::stayOnTop() const
{
    return impl_->widget != nullptr && (impl_->widget->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
}

bool Window::maximized() const
{
    return impl_->widget != nullptr && (impl_->widget->windowState() & Qt::WindowMaximized) != 0;
}

bool Window::minimized() const
{
    return impl_->widget != nullptr && (impl_->widget->windowState() & Qt::WindowMinimized) != 0;
}

void Window::setMaximized(bool on)
{
    QWidget* w = impl_->widget;
    if (w == nullptr) {
        return;
    }
    if (on) {
        // Only the one flag is changed, so that other states, such as minimised, are kept.
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    } else {
        w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
    }
}

Rect Window::screen()
{
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

Window* Window::innermost()
{
    return Stack().empty() ? nullptr : Stack().back();
}

Window* Window::outermost()
{
    return Stack().empty() ? nullptr : Stack().front();
}

// ---- Resources

void AddWindowFolder(const std::string& folder)
{
    auto& folders = Folders();
    // A folder already listed keeps its place. A new one goes to the end and is searched last.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

bool WindowExists(const std::string& key)
{
    return !LayoutPath(key).isEmpty();
}

std::vector<std::string> WindowKeys()
{
    std::vector<std::string> keys;
    for (const auto& folder : Folders()) {
        QDirIterator it(QName(folder), QStringList{QStringLiteral("*.ui")}, QDir::Files);
        while (it.hasNext()) {
            it.next();
            // Only the last suffix is cut off, so "a.b.ui" gives the key "a.b". Folders inside the
            // folder are not searched.
            keys.push_back(S(it.fileInfo().completeBaseName()));
        }
    }
    // A key found in several folders is listed once. unique() only drops neighbours that are
    // equal, so the sorting has to come first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

} // namespace platform::ui
