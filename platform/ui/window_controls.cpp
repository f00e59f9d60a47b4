// The controls of a window by use name: texts, values, states, pictures, lists and sheets.
#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/grid_model.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

// ---- Controls

bool Window::has(const std::string& name) const
{
    return impl_->find(name) != nullptr;
}

// An unknown name reaches kindOf() as the null that find() gives, so kindOf() has to go on
// accepting null.
ControlKind Window::kind(const std::string& name) const
{
    return impl_->kindOf(impl_->find(name));
}

// Gathers the objects in three passes (the layout's widgets, then menus, then actions) and only
// then filters and numbers them. Text and tip are fetched by use name through text() and tip(), so
// they read here just as the window's procedure would see them.
std::vector<ControlInfo> Window::controls() const
{
    std::vector<ControlInfo> list;
    const Impl& d = *impl_;
    // A window whose layout was not found has no widget; it reports no controls.
    if (d.widget == nullptr) {
        return list;
    }
    std::vector<QObject*> objects;
    d.walk(d.widget, objects);
    // Menus and their items are not children in the layout's tree of widgets: they follow it.
    for (QMenu* menu : d.widget->findChildren<QMenu*>()) {
        objects.push_back(menu);
    }
    for (QAction* action : d.widget->findChildren<QAction*>()) {
        // The walk or the menu pass may already have brought an action in; listing it again would
        // give one control two numbers. Separators are lines in a menu, not controls.
        if (!action->isSeparator() && std::find(objects.begin(), objects.end(), action) == objects.end()) {
            objects.push_back(action);
        }
    }
    int number = 0;
    for (QObject* object : objects) {
        const std::string name = d.nameOf(object);
        const ControlKind k = d.kindOf(object);
        // Skipped objects are left out before a number is taken, so the numbers run 1, 2, 3
        // without gaps. The window itself is left out because it stands for number 0.
        if (name.empty() || k == ControlKind::Unknown || k == ControlKind::Window) {
            continue;
        }
        ControlInfo info;
        info.number = ++number;
        info.name = name;
        info.kind = k;
        info.text = text(name);
        info.tip = tip(name);
        list.push_back(std::move(info));
    }
    return list;
}

// Builds the full controls() list on each call and filters it, so the names keep layout order. A
// caller that needs several kinds does better to call controls() once.
std::vector<std::string> Window::controlsOfKind(ControlKind k) const
{
    std::vector<std::string> names;
    for (const auto& info : controls()) {
        if (info.kind == k) {
            names.push_back(info.name);
        }
    }
    return names;
}

// Resolves the name to a menu action, a tab of a sheet or a widget, in that order, then tries the
// widget classes one by one. The first class that matches decides which text is meant. A name that
// resolves to nothing gives an empty text.
std::string Window::text(const std::string& name) const
{
    const Impl& d = *impl_;
    const Impl::Target t = d.target(name);
    if (t.action != nullptr) {
        return S(t.action->text());
    }
    if (t.sheet != nullptr) {
        return S(t.sheet->tabText(t.tab));
    }
    QWidget* w = t.widget;
    if (w == nullptr) {
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return BoxGives(edit, edit->text());
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        // toPlainText() separates lines with LF alone, while callers are promised CR LF, hence
        // ProgramLines().
        return Typed(ProgramLines(text->toPlainText()));
    }
    if (auto* text = qobject_cast<QTextEdit*>(w)) {
        return Typed(ProgramLines(text->toPlainText()));
    }
    // Check boxes and radio buttons come here too: their text is the caption, and their state is
    // read with value().
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return S(button->text());
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return FromWidgetLines(label->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        return S(group->title());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A box the user can type in, or one that holds file names, must give back what the
        // program would store, so it goes through BoxGives(). A plain drop-down only shows items
        // the program supplied.
        return combo->isEditable() || HoldsFileName(combo) ? BoxGives(combo, combo->currentText())
                                                           : S(combo->currentText());
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Taken from the number and not from the displayed text, so a prefix or suffix of the box
        // never gets into the result.
        return std::to_string(spin->value());
    }
    if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        // The name of the sheet gives the caption of the tab in front; the name of one tab was
        // answered above through t.sheet.
        return S(sheet->tabText(sheet->currentIndex()));
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        // The first column of the current row, even when that row is not selected; selected() is
        // stricter and gives 0 then.
        return tree->currentItem() != nullptr ? S(tree->currentItem()->text(0)) : std::string();
    }
    if (auto* grid = dynamic_cast<GridView*>(w)) {
        // The view counts rows and columns from 1 and the model from 0. With no cell selected both
        // are 0, so the model is asked for cell -1, -1.
        return grid->gridModel().cell(grid->selectedRow() - 1, grid->selectedColumn() - 1).text;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        return list->currentItem() != nullptr ? S(list->currentItem()->text()) : std::string();
    }
    if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        return std::to_string(progress->value());
    }
    if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
        return FirstDayText(calendar);
    }
    if (w == d.widget) {
        return S(w->windowTitle());
    }
    return {};
}

// Keeps blockSignals raised while the widget changes, so that handlers which check it, as the
// calendar's does, do not queue the program's own change as a user event. The flag is a plain
// bool, not a count: a nested call that lowers it lowers it for the outer one too.
void Window::setText(const std::string& name, const std::string& value)
{
    Impl& d = *impl_;
    const Impl::Target t = d.target(name);
    // Returns before blockSignals is raised; an early return further down would leave the window
    // deaf to the user.
    if (t.action == nullptr && t.widget == nullptr) {
        return;
    }
    d.blockSignals = true;
    if (t.action != nullptr) {
        t.action->setText(QName(value));
    } else {
        QWidget* w = t.widget;
        if (t.sheet != nullptr) {
            t.sheet->setTabText(t.tab, Q(value));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(BoxShows(edit, value));
            // lastGood follows what the program puts into the box, so that it does not keep a
            // value from before this call.
            d.lastGood[name] = value;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            // A box only read (a message's) shows what it holds; one that gives its text back, each byte.
            plain->setPlainText(plain->isReadOnly() ? WidgetLines(QName(value)) : ToWidgetLines(value));
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            rich->setPlainText(rich->isReadOnly() ? WidgetLines(QName(value)) : ToWidgetLines(value));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(Q(value));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(WidgetLines(QName(value)));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            group->setTitle(Q(value));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) {
                combo->setEditText(BoxShows(combo, value));
            } else {
                // findText() gives -1 for a text that is not among the items, and index -1 leaves
                // the drop-down with nothing chosen.
                combo->setCurrentIndex(combo->findText(HoldsFileName(combo) ? QName(value) : Q(value)));
            }
            d.lastGood[name] = value;
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            // atoi() reads "12abc" as 12 and an empty text as 0, and the spin box then forces the
            // number into its range. lastGood takes the result and not the argument: with a range
            // of 1 to 10, "25" shows 10 and is kept as "10".
            spin->setValue(std::atoi(value.c_str()));
            d.lastGood[name] = std::to_string(spin->value());
        } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
            progress->setValue(std::atoi(value.c_str()));
        } else if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
            // A text that is not a day leaves the calendar as it was. A valid day replaces a
            // range, so lastDay() gives the same day afterwards.
            if (const QDate day = DayOf(value); day.isValid()) {
                SelectDays(calendar, day, day);
            }
        } else if (w == d.widget) {
            w->setWindowTitle(QName(value));
        }
    }
    d.blockSignals = false;
}

namespace {
// The controls whose number is a selected row; value() and setValue() hand these over to
// selected() and select().
bool IsList(const QWidget* w)
{
    return qobject_cast<const QTreeWidget*>(w) != nullptr || qobject_cast<const QListWidget*>(w) != nullptr ||
           dynamic_cast<const GridView*>(w) != nullptr;
}

// The list with columns of the name; a fault, and null, when the control is no such list.
QTreeWidget* ListWithColumns(Window::Impl& d, const std::string& name)
{
    auto* tree = qobject_cast<QTreeWidget*>(d.findWidget(name));
    if (tree == nullptr) {
        d.fault("\"" + name + "\" is not a list with columns");
    }
    return tree;
}
} // namespace

// Answers with a state or a position where the control has one and otherwise with the number its
// text starts with. An entry holding "42" gives 42, and one holding "12.5" gives 12.
int Window::value(const std::string& name) const
{
    const Impl& d = *impl_;
    if (QAction* item = d.findAction(name)) { // a ticked menu item
        return item->isChecked() ? 1 : 0;
    }
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return 0;
    }
    // A push button that cannot be ticked falls through to the text at the end, where a caption
    // such as "OK" gives 0.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button != nullptr && button->isCheckable()) {
        return button->isChecked() ? 1 : 0;
    }
    // The position in the order RadiosOf() lists the buttons, from 1: if the third radio is
    // ticked, i is 2 and the result 3. The group's own tick box counts only when no radio inside
    // is ticked.
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const auto radios = RadiosOf(group);
        for (std::size_t i = 0; i < radios.size(); ++i) {
            if (radios[i]->isChecked()) {
                return static_cast<int>(i) + 1;
            }
        }
        return group->isCheckable() && group->isChecked() ? 1 : 0;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        return spin->value();
    }
    if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        // Qt gives index -1 for a sheet without tabs, which becomes 0 here.
        return sheet->currentIndex() + 1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentIndex() + 1;
    }
    if (IsList(w)) {
        return selected(name);
    }
    if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        return progress->value();
    }
    return std::atoi(text(name).c_str());
}

// The counterpart of value(): it tests the same kinds and uses the same 1-based numbers, so the
// two must be changed together.
void Window::setValue(const std::string& name, int v)
{
    Impl& d = *impl_;
    if (QAction* item = d.findAction(name)) {
        // Menu items are silenced on the object itself, as this branch returns before blockSignals
        // is used.
        const QSignalBlocker quiet(item); // ticking by the program is not the user's choice
        item->setChecked(v != 0);
        return;
    }
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return;
    }
    d.blockSignals = true;
    if (auto* button = qobject_cast<QAbstractButton*>(w); button != nullptr && button->isCheckable()) {
        button->setChecked(v != 0);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const auto radios = RadiosOf(group);
        // Positions follow RadiosOf() as in value(). A number outside the group, such as 0 or 4
        // for three radios, unticks them instead.
        if (v >= 1 && v <= static_cast<int>(radios.size())) {
            radios[static_cast<std::size_t>(v - 1)]->setChecked(true);
        } else {
            for (auto* radio : radios) {
                // Qt does not let the ticked radio of an exclusive set be unticked, so
                // exclusiveness is lifted for the moment. It must be put back, or the user could
                // tick several radios at once.
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // setValue() of the box clamps to its range, so lastGood is taken from the box afterwards.
        spin->setValue(v);
        d.lastGood[name] = std::to_string(spin->value());
    } else if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        // An index that is no tab changes nothing: 0 leaves the sheet on the tab it shows.
        sheet->setCurrentIndex(v - 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // 0 becomes index -1, which clears the choice.
        combo->setCurrentIndex(v - 1);
    } else if (IsList(w)) {
        // select() raises and lowers blockSignals by itself, so the flag is handed over lowered.
        d.blockSignals = false;
        select(name, v);
    } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        progress->setValue(v);
    } else {
        // What is left, an entry for instance, takes the number as its text; setText() looks after
        // the flag and lastGood.
        d.blockSignals = false;
        setText(name, std::to_string(v));
    }
    d.blockSignals = false;
}

// Non-zero counts as ticked, so for an option group this tells whether some radio is ticked, and
// for a list whether a row is selected.
bool Window::checked(const std::string& name) const
{
    return value(name) != 0;
}

// Works through setValue(), so on a group of radios true ticks the first one and false clears them
// all.
void Window::setChecked(const std::string& name, bool on)
{
    setValue(name, on ? 1 : 0);
}

// Qt counts a control inside a disabled parent as disabled, so this can be false right after
// setEnabled(name, true); the control comes to life with its parent. An unknown name gives false.
bool Window::enabled(const std::string& name) const
{
    const Impl::Target t = impl_->target(name);
    if (t.action != nullptr) {
        return t.action->isEnabled();
    }
    if (t.sheet != nullptr) {
        return t.sheet->isTabEnabled(t.tab);
    }
    return t.widget != nullptr && t.widget->isEnabled();
}

// Entries, text boxes and spin boxes have a read-only state in Qt. Buttons have none, so the
// layout's dynamic property is read instead, and only for a button that can be ticked. Other
// kinds, drop-downs among them, give false.
bool Window::readOnly(const std::string& name) const
{
    QObject* object = impl_->find(name);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        return edit->isReadOnly();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(object)) {
        return text->isReadOnly();
    }
    if (auto* text = qobject_cast<QTextEdit*>(object)) {
        return text->isReadOnly();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) {
        return spin->isReadOnly();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        return button->isCheckable() && button->property("readOnly").toBool();
    }
    return false;
}

bool Window::usable(const std::string& name) const
{
    QObject* object = impl_->find(name);
    // Impl::usable() takes a place for a text as well; it is dropped here, as the caller only
    // wants yes or no.
    std::string why;
    return object != nullptr && impl_->usable(object, &why);
}

void Window::setEnabled(const std::string& name, bool on)
{
    const Impl::Target t = impl_->target(name);
    if (t.action != nullptr) {
        t.action->setEnabled(on);
    } else if (t.sheet != nullptr) {
        t.sheet->setTabEnabled(t.tab, on);
    } else if (t.widget != nullptr) {
        t.widget->setEnabled(on);
    }
}

// Tells whether the control itself was hidden, not whether it can be seen: an entry on a tab that
// is not in front is not hidden. usable() answers the wider question. An unknown name counts as
// hidden.
bool Window::hidden(const std::string& name) const
{
    const Impl::Target t = impl_->target(name);
    if (t.action != nullptr) {
        return !t.action->isVisible();
    }
    if (t.sheet != nullptr) {
        return !t.sheet->isTabVisible(t.tab);
    }
    return t.widget == nullptr || t.widget->isHidden();
}

void Window::setHidden(const std::string& name, bool hide)
{
    Impl& d = *impl_;
    const Impl::Target t = d.target(name);
    if (t.action != nullptr) {
        t.action->setVisible(!hide);
    } else if (t.sheet != nullptr) {
        // Hiding the tab in front makes Qt show another one; the flag keeps that move from passing
        // for the user's change of tab.
        d.blockSignals = true;
        t.sheet->setTabVisible(t.tab, !hide);
        d.blockSignals = false;
    } else if (t.widget != nullptr) {
        t.widget->setHidden(hide);
    }
}

std::string Window::tip(const std::string& name) const
{
    const Impl::Target t = impl_->target(name);
    if (t.action != nullptr) {
        // A QAction without a tip of its own answers with one made from its text, so a tip equal
        // to the text is reported as none.
        return FromWidgetLines(t.action->toolTip() == t.action->text() ? QString() : t.action->toolTip());
    }
    if (t.sheet != nullptr) {
        return FromWidgetLines(t.sheet->tabToolTip(t.tab));
    }
    return t.widget != nullptr ? FromWidgetLines(t.widget->toolTip()) : std::string();
}

// Only single-line entries are asked for a hint; other controls and unknown names give an empty
// text.
std::string Window::hint(const std::string& name) const
{
    const auto* edit = qobject_cast<const QLineEdit*>(impl_->findWidget(name));
    return edit != nullptr ? S(edit->placeholderText()) : std::string();
}

void Window::setTip(const std::string& name, const std::string& tipText)
{
    const Impl::Target t = impl_->target(name);
    if (t.action != nullptr) {
        t.action->setToolTip(ToWidgetLines(tipText));
    } else if (t.sheet != nullptr) {
        t.sheet->setTabToolTip(t.tab, ToWidgetLines(tipText));
    } else if (t.widget != nullptr) {
        t.widget->setToolTip(ToWidgetLines(tipText));
    }
}

std::string Window::caption() const
{
    return impl_->widget != nullptr ? S(impl_->widget->windowTitle()) : std::string();
}

void Window::setCaption(const std::string& captionText)
{
    if (impl_->widget != nullptr) {
        impl_->widget->setWindowTitle(QName(captionText));
    }
}

// The name of a tab page brings that page to the front; for another control the keyboard focus
// moves to it. In both cases blockSignals marks the change as the program's own.
void Window::focus(const std::string& name)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return;
    }
    int index = 0;
    // sheetOf() answers with the sheet when the widget is one of its pages, and writes the page's
    // position to index. This path returns without touching focusName, as a page is not where
    // typing goes.
    if (QTabWidget* sheet = d.sheetOf(w, &index)) {
        d.blockSignals = true;
        sheet->setCurrentIndex(index);
        d.blockSignals = false;
        return;
    }
    d.blockSignals = true;
    w->setFocus(Qt::OtherFocusReason);
    d.blockSignals = false;
    // Remembered because Qt may not give the focus yet while the window is inactive; focused()
    // falls back on this name.
    d.focusName = name;
}

void Window::setDefaultButton(const std::string& name)
{
    Impl& d = *impl_;
    auto* chosen = qobject_cast<QPushButton*>(d.findWidget(name));
    // A wrong name returns before the loop, so the present default button stays in force.
    if (chosen == nullptr) {
        d.fault("no push button \"" + name + "\"");
        return;
    }
    for (auto* button : d.widget->findChildren<QPushButton*>()) {
        // The others are cleared in the same pass, so that one button alone is left as the
        // default.
        button->setDefault(button == chosen);
    }
}

void Window::selectText(const std::string& name)
{
    QWidget* w = impl_->findWidget(name);
    // A drop-down that only offers items has no line edit; it matches none of the branches and is
    // left alone.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) {
        combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->selectAll();
    }
}

std::string Window::focused() const
{
    const Impl& d = *impl_;
    if (d.widget == nullptr) {
        return {};
    }
    // In an inactive window the name from the last focus request counts.
    if (!d.widget->isActiveWindow() && !d.focusName.empty()) {
        return d.focusName;
    }
    // The focus often sits in an inner part of a control, such as the line edit of an editable
    // combo box. The loop climbs from there to the nearest parent with a use name and stops below
    // the window itself.
    for (QWidget* w = d.widget->focusWidget(); w != nullptr && w != d.widget; w = w->parentWidget()) {
        const std::string name = d.nameOf(w);
        if (!name.empty()) {
            return name;
        }
    }
    return d.focusName;
}

void Window::setPicture(const std::string& name, const std::string& pictureText)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return;
    }
    // Kept exactly as given, with its "@", since picture() hands it back to the caller.
    d.pictures[name] = pictureText;
    std::string p = pictureText;
    if (!p.empty() && p[0] == '@') {
        p.erase(0, 1);
    }
    // "s20" and "@s20" both limit typing to 20 characters. An "s" without digits gives width 0 and
    // sets no limit. Number pictures set nothing on the widget; PictureRefuses() judges their
    // text.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && !p.empty() && (p[0] == 's' || p[0] == 'S')) {
        const int width = std::atoi(p.c_str() + 1);
        if (width > 0) {
            edit->setMaxLength(width);
        }
    }
}

namespace {

// A number as an entry with a number picture takes it: blanks, a sign, digits with "." or ","; an
// empty text counts as 0.
bool Numeric(const std::string& text)
{
    // A text of blanks alone passes as 0, before the demand for a digit below.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return true;
    }
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // At least one digit is needed, so "-" or "." alone is refused. Separators are neither
            // counted nor placed: "1,234.50" passes, while "12-" fails because a sign may only
            // come first.
            digits = true;
        } else if (c != '.' && c != ',' && c != ' ') {
            return false;
        }
    }
    return digits;
}

} // namespace

// Judges a text without changing anything. With "@s3", "abcd" is refused because 4 is more than 3;
// with a picture starting with "n", "abc" is refused as no number. The digits after the "n" are
// not looked at, and an empty or other picture refuses nothing.
bool PictureRefuses(const std::string& pictureText, const std::string& text)
{
    std::string p = pictureText;
    if (!p.empty() && p[0] == '@') {
        p.erase(0, 1);
    }
    if (p.empty()) {
        return false;
    }
    if (p[0] == 's' || p[0] == 'S') {
        const int width = std::atoi(p.c_str() + 1);
        // Texts are Windows-1252, one byte per character, so size() is the number of characters.
        return width > 0 && static_cast<int>(text.size()) > width;
    }
    if (p[0] == 'n' || p[0] == 'N') {
        return !Numeric(text);
    }
    return false;
}

bool SpinRefuses(const QSpinBox& spin, const std::string& text)
{
    if (!Numeric(text)) {
        return true;
    }
    // Reads the whole number at the start: "12.5" is judged as 12. A blank text gives 0, so a
    // range of 1 to 10 refuses it. A number too large for a long becomes the largest long and does
    // not wrap into the range.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return v < spin.minimum() || v > spin.maximum();
}

std::string Window::picture(const std::string& name) const
{
    // Looked up with find(), as the [] operator would add an empty picture for each name asked
    // about.
    auto found = impl_->pictures.find(name);
    return found != impl_->pictures.end() ? found->second : std::string();
}

void Window::setRange(const std::string& name, int low, int high, int step)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // A new range can force the box to another value at once, and that change must not count
        // as the user's. The step applies to spin boxes only; a progress bar ignores it.
        d.blockSignals = true;
        spin->setRange(low, high);
        spin->setSingleStep(step);
        d.blockSignals = false;
    } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        progress->setRange(low, high);
    } else {
        d.fault("\"" + name + "\" takes no range");
    }
}

void Window::setImage(const std::string& name, const std::string& path)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    int index = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A file that cannot be read gives an empty pixmap, which clears the picture.
        label->setPixmap(QPixmap(QName(path)));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setIcon(QIcon(QName(path)));
    } else if (QTabWidget* sheet = d.sheetOf(w, &index)) {
        sheet->setTabIcon(index, QIcon(QName(path)));
    } else {
        d.fault("\"" + name + "\" shows no image");
    }
}

int Window::fontSize(const std::string& name) const
{
    QWidget* w = impl_->findWidget(name);
    // 0 stands for an unknown control. Qt itself gives -1 for a font whose size was set in pixels.
    return w != nullptr ? w->font().pointSize() : 0;
}

void Window::setFontSize(const std::string& name, int points)
{
    QWidget* w = impl_->findWidget(name);
    if (w != nullptr && points > 0) {
        // Starts from the present font so that face and weight stay; only the size changes.
        QFont font = w->font();
        font.setPointSize(points);
        w->setFont(font);
    }
}

// ---- Lists

void Window::setItems(const std::string& name, const std::vector<std::string>& items)
{
    // What survives a refill differs by control: a drop-down finds its choice again by text, a
    // list by row number. With "B" chosen from A, B, a refill with B, C leaves "B" chosen in a
    // drop-down, now as item 1, but selects row 2, "C", in a list.
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    d.blockSignals = true;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Has to be read before clear(), which empties the box.
        const QString current = combo->currentText();
        ForgetGivenNames(combo);
        combo->clear();
        for (const auto& item : items) {
            combo->addItem(BoxShows(combo, item));
        }
        if (combo->isEditable()) {
            // What stands in an editable box may be the user's own typing and no item at all, so
            // it is put back as text. A drop-down whose former choice is gone ends with none.
            combo->setEditText(current);
        } else {
            combo->setCurrentIndex(combo->findText(current));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const int wasSelected = selected(name);
        list->clear();
        for (const auto& item : items) {
            list->addItem(QName(item));
        }
        if (wasSelected > 0 && list->count() > 0) {
            // With row 5 selected and 3 new items, min(5, 3) - 1 is index 2, the last row.
            list->setCurrentRow(std::min(wasSelected, list->count()) - 1);
        }
    } else if (qobject_cast<QTreeWidget*>(w) != nullptr) {
        // setListRows() manages blockSignals by itself; each text becomes a row of one cell.
        d.blockSignals = false;
        std::vector<ListRow> rows;
        for (const auto& item : items) {
            rows.push_back(ListRow{{item}});
        }
        setListRows(name, rows);
    } else {
        d.fault("\"" + name + "\" holds no items");
    }
    d.blockSignals = false;
}

void Window::setListFormat(const std::string& name, const std::string& format)
{
    Impl& d = *impl_;
    QTreeWidget* tree = ListWithColumns(d, name);
    if (tree == nullptr) {
        return;
    }
    const auto columns = ParseListFormat(format);
    // setListRows() takes alignment and tree shape from here while it fills the list, so the
    // format has to be set before the rows; rows already shown are not laid out again.
    d.listFormats[name] = columns;
    // An empty format still leaves one column, so that the list can show its rows.
    tree->setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
    QStringList headings;
    bool anyHeading = false;
    bool treeShape = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        headings << Q(columns[i].heading);
        anyHeading = anyHeading || !columns[i].heading.empty();
        treeShape = treeShape || columns[i].tree;
        tree->setColumnWidth(static_cast<int>(i), DialogUnitsToPixels(tree, columns[i].width));
    }
    tree->setHeaderLabels(headings);
    // The heading line goes when no column has a heading, and the signs that open and close
    // branches appear only when some column is marked as a tree.
    tree->setHeaderHidden(!anyHeading);
    tree->setRootIsDecorated(treeShape);
}

void Window::setListRows(const std::string& name, const std::vector<ListRow>& rows)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    // A plain list has one column, so only the first cell of each row is used. setItems() calls
    // back into this method for tree widgets only, so the two cannot call each other endlessly.
    if (qobject_cast<QListWidget*>(w) != nullptr) {
        std::vector<std::string> items;
        for (const auto& row : rows) {
            items.push_back(row.cells.empty() ? std::string() : row.cells[0]);
        }
        setItems(name, items);
        return;
    }
    auto* tree = qobject_cast<QTreeWidget*>(w);
    if (tree == nullptr) {
        d.fault("\"" + name + "\" is not a list");
        return;
    }
    // A list without a format gets an empty entry here: its rows are then flat, with Qt's default
    // alignment.
    const auto& columns = d.listFormats[name];
    const bool treeShape = std::any_of(columns.begin(), columns.end(), [](const ListColumn& c) { return c.tree; });
    const auto& styles = d.listStyles[name];
    // Read before clear() takes the selection away.
    const int wasSelected = selected(name);
    d.blockSignals = true;
    tree->clear();
    std::vector<QTreeWidgetItem*> parents; // parents[level - 1] is the last row of that level
    std::vector<std::pair<QTreeWidgetItem*, bool>> expansions;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListRow& row = rows[i];
        // The sign of a level only says whether the row is open, so the depth is its absolute
        // value and at least 1. Without a tree column each row goes to the top level.
        const int level = treeShape ? std::max(1, std::abs(row.level)) : 1;
        QTreeWidgetItem* parent = nullptr;
        if (level > 1 && !parents.empty()) {
            // For rows of levels 1, 2, 3 the third finds two entries in parents: min(2, 2) - 1 is
            // 1, the level 2 row. The min keeps the index within parents when a level is skipped.
            parent = parents[std::min<std::size_t>(static_cast<std::size_t>(level - 1), parents.size()) - 1];
        }
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            item->setText(static_cast<int>(c), QName(row.cells[c]));
            if (c < columns.size()) {
                item->setTextAlignment(static_cast<int>(c), AlignOf(columns[c].align));
            }
        }
        // The row's place in `rows`, from 1, is stored on the item, as a nested item knows its
        // position only among its siblings.
        item->setData(0, Qt::UserRole, static_cast<int>(i) + 1);
        if (row.tick >= 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.tick != 0 ? Qt::Checked : Qt::Unchecked);
            // Holds the same state as the tick box. setRowTicked() writes the two together as
            // well; keep them in step.
            item->setData(0, kTickShownRole, row.tick != 0);
        }
        // Style 0 is the list's own look, and a number without a stored style is ignored. Looks
        // are copied onto the items now, so setListStyle() must come before the rows it is meant
        // for.
        if (auto style = styles.find(row.style); row.style != 0 && style != styles.end()) {
            // At least one column is styled, so that a row without cells gets its look too.
            for (int c = 0; c < std::max<int>(1, static_cast<int>(row.cells.size())); ++c) {
                if (style->second.foreground >= 0) {
                    item->setForeground(c, QColor::fromRgb(static_cast<QRgb>(style->second.foreground)));
                }
                if (style->second.background >= 0) {
                    item->setBackground(c, QColor::fromRgb(static_cast<QRgb>(style->second.background)));
                }
                QFont font = item->font(c);
                font.setBold(style->second.bold);
                font.setItalic(style->second.italic);
                item->setFont(c, font);
            }
        }
        // Cutting the vector to this level forgets the deeper rows of the branch just left. After
        // levels 1, 2, 3, 2 it holds two entries, and a following level 3 row goes under the
        // second level 2 row, not the first.
        parents.resize(static_cast<std::size_t>(level));
        parents[static_cast<std::size_t>(level - 1)] = item;
        expansions.emplace_back(item, row.level > 0);
    }
    // Opened and closed only once the tree is complete, when each parent has its children. A
    // negative level leaves the row closed.
    for (auto& [item, open] : expansions) {
        item->setExpanded(open);
    }
    d.blockSignals = false;
    // A refilled list keeps its selected row, as far as the new rows reach.
    if (wasSelected > 0 && !rows.empty()) {
        // Comes after the flag is lowered because select() handles it by itself. Since select()
        // opens the parents of its row, a branch just closed is opened again when the kept row
        // lies inside it.
        select(name, std::min(wasSelected, static_cast<int>(rows.size())));
    }
}

void Window::setListStyle(const std::string& name, int style, const ListStyle& look)
{
    // Only stores the look; rows already in the list keep theirs until setListRows() fills it
    // again.
    impl_->listStyles[name][style] = look;
}

int Window::listTextWidth(const std::string& name, int column) const
{
    const QTreeWidget* tree = ListWithColumns(*impl_, name);
    if (tree == nullptr) {
        return 0;
    }
    // As the list measures a column it fits to its contents: each shown row's text as its delegate
    // draws it, margins and indentation included (the tree's own override, reached as any view's).
    const int pixels = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column - 1);
    return pixels > 0 ? PixelsToDialogUnitsCovering(tree->font(), pixels) : 0;
}

namespace {
// The pixels a list's frame and vertical scroll bar take beside its columns.
int ListChrome(const QTreeWidget& tree)
{
    // The frame counts on both sides. The scroll bar is counted whether or not it shows, so that
    // its appearing does not cover the last column.
    return 2 * tree.frameWidth() +
           tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree.verticalScrollBar());
}

// Moves a window, whose frame will take `frame`, as little as it must for the frame to lie within
// the screen's free area; a frame larger than that area keeps its top left corner on it, where the
// title bar can be reached.
void KeepOnScreen(QWidget& window, const QRect& frame, const QRect& screen)
{
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide from 0, a
    // frame 300 wide at 1800 moves to 1620. One 2000 wide would go to -80, and the outer max puts
    // it at 0; that max has to be applied last for the top left corner to win.
    const int left = std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top()) {
        window.move(left, top);
    }
}

// Gives a window a new size; one the user may not resize in a direction keeps it as its fixed size.
void ResizeWindow(QWidget& window, int width, int height)
{
    // Equal least and greatest sizes mean the direction is fixed, and resize() alone would be held
    // to the old size. Setting the fixed size moves both limits together.
    if (window.minimumWidth() == window.maximumWidth()) {
        window.setFixedWidth(width);
    }
    if (window.minimumHeight() == window.maximumHeight()) {
        window.setFixedHeight(height);
    }
    window.resize(width, height);
}
} // namespace

int Window::listControlWidth(const std::string& name, const std::vector<int>& columns) const
{
    const QTreeWidget* tree = ListWithColumns(*impl_, name);
    if (tree == nullptr) {
        return 0;
    }
    // Each column in the pixels the list gives it, so that rounding leaves none of them short.
    int pixels = ListChrome(*tree);
    for (const int width : columns) {
        // Columns are added up in pixels and turned into dialog units once, after the loop.
        pixels += DialogUnitsToPixels(tree, width);
    }
    return PixelsToDialogUnitsCovering(tree->font(), pixels);
}

void Window::fitListColumns(const std::string& name)
{
    QTreeWidget* tree = ListWithColumns(*impl_, name);
    if (tree == nullptr) {
        return;
    }
    const QHeaderView* header = tree->header();
    int pixels = ListChrome(*tree);
    for (int column = 0; column < tree->columnCount(); ++column) {
        // A hidden heading line must not widen its column.
        const int heading = header->isHidden() ? 0 : header->sectionSizeHint(column);
        const int width = std::max(static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column), heading);
        tree->setColumnWidth(column, width);
        pixels += width;
    }
    // The window grows to show the columns side by side, no wider than the screen (beyond that the
    // list scrolls sideways), and moves left as far as it must to stay on the screen.
    QWidget* window = tree->window();
    if (window->layout() != nullptr) {
        window->layout()->activate(); // the list's width as the window shows it now
    }
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int had = tree->width();
    // The frame less the list is what the rest of the window takes, and the list may have what the
    // screen leaves. With a screen of 1200, a frame of 500 and a list of 300, the rest takes 200:
    // columns of 450 are granted whole, columns of 1300 get 1000.
    const int least = std::max(0, std::min(pixels, screen.width() - (frame.width() - had)));
    // A least width, not a resize of the list, because the layout then widens the window around
    // it.
    tree->setMinimumWidth(least);
    // The window has not grown yet, so its coming frame is worked out by adding the list's gain on
    // the right: 150 pixels for a list going from 300 to 450.
    KeepOnScreen(*window, frame.adjusted(0, 0, std::max(0, least - had), 0), screen);
}

namespace {

// The height a multi-line text box's text takes at the box's present width, its lines wrapped and
// laid out as the box lays them out (also before the box has been shown and has laid them out). The
// lines are wrapped as beside the box's scroll bar: a box that showed the bar while it was short
// keeps its lines so wrapped, and they must fit too for the bar to go.
int TextLinesHeight(const QPlainTextEdit& box)
{
    const QTextDocument& text = *box.document();
    const qreal margin = text.documentMargin();
    // contentsRect() already leaves out the box's frame; the scroll bar and the document's margin
    // on both sides still have to come off.
    const qreal width = box.contentsRect().width() - box.verticalScrollBar()->sizeHint().width() - 2 * margin;
    QTextOption option = text.defaultTextOption();
    option.setWrapMode(box.wordWrapMode());
    qreal height = 2 * margin + 1; // the box counts a line whole with a pixel to spare below it
    // Each block is a paragraph, measured in a layout of its own so that the box's own layout is
    // left alone. An empty paragraph still yields one line, so blank lines count in the height.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), box.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Includes the space between lines in each height; without it the sum falls short for
            // fonts that have such spacing.
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
    }
    return static_cast<int>(std::ceil(height));
}

} // namespace

// Works in two steps, and their order matters: first the window is brought within the screen,
// which settles the width at which the text wraps, and only then is the text measured and the
// height raised.
void Window::fitTextLines(const std::string& name)
{
    auto* box = qobject_cast<QPlainTextEdit*>(impl_->findWidget(name));
    if (box == nullptr) {
        impl_->fault("\"" + name + "\" is not a multi-line text box");
        return;
    }
    // The window takes no more of the screen than its free area (the panels left out), and lies
    // within it: on a small screen its lines wrap at the width left, and what the height left cannot
    // hold scrolls. Only a window whose least size is larger than the area is larger.
    QWidget* window = box->window();
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize decoration = frame.size() - window->size();
    const QSize least = window->minimumSizeHint();
    // With 1024 pixels of screen and 16 of decoration, a window 1200 wide shrinks to 1008. If its
    // least width is 1100 it stays at 1100, since the outer max wins.
    const int width = std::max(least.width(), std::min(window->width(), screen.width() - decoration.width()));
    int height = std::max(least.height(), std::min(window->height(), screen.height() - decoration.height()));
    if (width != window->width() || height != window->height()) {
        ResizeWindow(*window, width, height);
    }
    if (window->layout() != nullptr) {
        window->layout()->activate(); // the box's size as the window shows it now: its lines wrap there
    }
    const int grow = TextLinesHeight(*box) - box->contentsRect().height();
    if (grow > 0) {
        // Growth stops at the screen: 400 plus 500 wanted gives 760 when only 760 fit. The inner
        // max keeps a window that is already taller than the screen from being shrunk here.
        const int taller = std::min(height + grow, std::max(height, screen.height() - decoration.height()));
        // The box's least height takes the whole gain, so the layout gives the new room to the box
        // and does not share it out. In the example a box of 120 gets 120 + 760 - 400 = 480.
        box->setMinimumHeight(box->height() + taller - height);
        height = taller;
        ResizeWindow(*window, width, height);
    }
    // Uses the computed size with the frame's old corner rather than asking the window, which may
    // not report its new frame yet.
    KeepOnScreen(*window, QRect(frame.topLeft(), QSize(width, height) + decoration), screen);
}

// Also counts the items of a drop-down and the tabs of a sheet; a control without rows gives 0.
int Window::rowCount(const std::string& name) const
{
    QWidget* w = impl_->findWidget(name);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        return static_cast<int>(TreeItems(tree).size());
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        return list->count();
    }
    if (auto* grid = dynamic_cast<GridView*>(w)) {
        return grid->gridModel().rowCount();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->count();
    }
    if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        return sheet->count();
    }
    return 0;
}

// Row and column count from 1. A tree is searched by the row number its items carry, not by
// position. Plain lists and drop-downs have one column and ignore `column`. A row that a list or
// drop-down does not have gives an empty text.
std::string Window::cell(const std::string& name, int row, int column) const
{
    QWidget* w = impl_->findWidget(name);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItem* item : TreeItems(tree)) {
            if (RowOf(item) == row) {
                return S(item->text(column - 1));
            }
        }
        return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        return row >= 1 && row <= list->count() ? S(list->item(row - 1)->text()) : std::string();
    }
    if (auto* grid = dynamic_cast<GridView*>(w)) {
        return grid->gridModel().cell(row - 1, column - 1).text;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (row < 1 || row > combo->count()) {
            return {};
        }
        return HoldsFileName(combo) ? BoxGives(combo, combo->itemText(row - 1)) : S(combo->itemText(row - 1));
    }
    return {};
}

int Window::selected(const std::string& name) const
{
    QWidget* w = impl_->findWidget(name);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QTreeWidgetItem* item = tree->currentItem();
        // Qt can keep a current item after the selection was cleared, so both are checked; the
        // current item alone would report a row the user no longer sees marked.
        return item != nullptr && item->isSelected() ? RowOf(item) : 0;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        return list->currentItem() != nullptr && list->currentItem()->isSelected() ? list->currentRow() + 1 : 0;
    }
    if (auto* grid = dynamic_cast<GridView*>(w)) {
        return grid->selectedRow();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentIndex() + 1;
    }
    return 0;
}

// Selects as the program and not as the user: blockSignals is raised throughout, so that no
// selection event is meant to follow. Row 0, or in a tree or plain list a row that does not exist,
// clears the selection.
void Window::select(const std::string& name, int row)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    d.blockSignals = true;
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItem* item : TreeItems(tree)) {
            if (RowOf(item) == row) {
                found = item;
                break;
            }
        }
        if (found != nullptr) {
            // A row inside a closed branch would be selected out of sight, so its parents are
            // opened up to the top.
            for (QTreeWidgetItem* p = found->parent(); p != nullptr; p = p->parent()) {
                p->setExpanded(true);
            }
            tree->setCurrentItem(found);
            found->setSelected(true);
        } else {
            // The current item and the selection are separate in Qt, and selected() looks at both,
            // so both are cleared.
            tree->setCurrentItem(nullptr);
            tree->clearSelection();
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (row >= 1 && row <= list->count()) {
            list->setCurrentRow(row - 1);
        } else {
            list->setCurrentRow(-1);
            list->clearSelection();
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(row - 1);
    } else if (auto* grid = dynamic_cast<GridView*>(w)) {
        // Keeps the column the grid is on. With no cell selected that column is 0, and max() makes
        // it 1.
        grid->selectCell(row, std::max(1, grid->selectedColumn()));
    } else if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
    }
    d.blockSignals = false;
}

namespace {
// Searches by stored row number from the start, so a call takes longer the more rows there are;
// null when no row has the number.
QTreeWidgetItem* TreeRow(const QTreeWidget* tree, int row)
{
    for (QTreeWidgetItem* item : TreeItems(tree)) {
        if (RowOf(item) == row) {
            return item;
        }
    }
    return nullptr;
}
} // namespace

bool Window::rowTicked(const std::string& name, int row) const
{
    auto* tree = qobject_cast<QTreeWidget*>(impl_->findWidget(name));
    QTreeWidgetItem* item = tree != nullptr ? TreeRow(tree, row) : nullptr;
    // A missing list, a missing row and a row without a tick box all give false, with no fault
    // reported.
    return item != nullptr && item->checkState(0) == Qt::Checked;
}

void Window::setRowTicked(const std::string& name, int row, bool on)
{
    Impl& d = *impl_;
    auto* tree = qobject_cast<QTreeWidget*>(d.findWidget(name));
    QTreeWidgetItem* item = tree != nullptr ? TreeRow(tree, row) : nullptr;
    // Without this check setCheckState() would give a box to a row that was filled without one.
    if (item == nullptr || (item->flags() & Qt::ItemIsUserCheckable) == 0) {
        d.fault("\"" + name + "\" has no tick box in row " + std::to_string(row));
        return;
    }
    d.blockSignals = true;
    // Both the tick and its copy in kTickShownRole change while blockSignals is up, so that
    // neither passes for the user's tick.
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kTickShownRole, on);
    d.blockSignals = false;
}

void Window::setTabBarHidden(const std::string& sheetName, bool hide)
{
    if (auto* sheet = qobject_cast<QTabWidget*>(impl_->findWidget(sheetName))) {
        // Only the bar goes; the pages stay, and the program turns them with setValue() or
        // focus().
        sheet->tabBar()->setHidden(hide);
    } else {
        impl_->fault("\"" + sheetName + "\" is not a sheet");
    }
}

} // namespace platform::ui
