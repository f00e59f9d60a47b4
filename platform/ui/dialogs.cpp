#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>

#include "platform/qtext/qt_text.h"
#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {
namespace {

int gBeeps = 0;
FileDialogRequest gLastFileDialog;

// Splits a menu text at the "|" that are not inside "{...}".
std::vector<std::string> SplitItems(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
        if (c == '|' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

bool IsSeparator(const std::string& item)
{
    return item.find_first_not_of('-') == std::string::npos && !item.empty();
}

// Walks the menu text: for each item that can be chosen calls `item(text)`, for a sub-menu
// `open(title)` ... `close()`, for a separator `separator()`.
template <class Item, class Open, class Close, class Separator>
void WalkMenu(const std::string& text, Item item, Open open, Close close, Separator separator)
{
    for (const std::string& part : SplitItems(text)) {
        if (part.empty()) {
            continue;
        }
        if (part.front() == '{') {
            const bool closed = part.size() >= 2 && part.back() == '}';
            std::string inner = part.substr(1, closed ? part.size() - 2 : std::string::npos);
            auto subParts = SplitItems(inner);
            open(subParts.empty() ? std::string() : subParts.front());
            const auto bar = inner.find('|');
            if (bar != std::string::npos) {
                WalkMenu(inner.substr(bar + 1), item, open, close, separator);
            }
            close();
        } else if (IsSeparator(part)) {
            separator();
        } else {
            item(part);
        }
    }
}

QString Filters(const std::string& filter)
{
    QStringList list;
    std::vector<std::string> parts;
    std::string current;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = Q(parts[i + 1]);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        list << Q(parts[i]) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return list.join(QStringLiteral(";;"));
}

// The window a dialog belongs to: the active one. Before any is active (a program's first window,
// just shown, that the window manager has not activated yet) a shown window that stays above the
// others takes it, so that the dialog does not open hidden behind that window.
QWidget* Parent()
{
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return top;
        }
    }
    return nullptr;
}

// A file or folder dialog answered by script: the first path chosen.
bool ScriptedPath(std::string& path)
{
    std::vector<std::string> paths;
    if (!script::AnswerFiles(paths) || paths.empty()) {
        return false;
    }
    path = paths.front();
    return true;
}

} // namespace

const FileDialogRequest& LastFileDialog()
{
    return gLastFileDialog;
}

void MessageBox(const std::string& text, const std::string& caption)
{
    if (Scripted()) {
        script::AnswerMessage(text);
        return;
    }
    QWidget* parent = Parent();
    QMessageBox box(QMessageBox::NoIcon, QName(caption), QName(text), QMessageBox::Ok, parent);
    // The box of a window that stays above the others stays above them too, however the window
    // manager stacks a dialog and its window.
    if (parent != nullptr && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // The text is shown as it stands: a text from outside (a server's reply, a file) that looks
    // like markup is never rendered as such.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void CloseMessageBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            box->done(QMessageBox::Ok);
        }
    }
}

std::vector<std::string> PopupMenuItems(const std::string& items)
{
    std::vector<std::string> list;
    WalkMenu(
        items, [&](const std::string& item) { list.push_back(item); }, [](const std::string&) {}, [] {}, [] {});
    return list;
}

int PopupMenu(const std::string& items)
{
    const auto list = PopupMenuItems(items);
    if (Scripted()) {
        return script::AnswerPopup(list);
    }
    QMenu root;
    std::vector<QMenu*> menus{&root};
    int number = 0;
    WalkMenu(
        items,
        [&](const std::string& item) {
            ++number;
            const bool disabled = !item.empty() && item.front() == '~';
            QAction* action = menus.back()->addAction(Q(disabled ? item.substr(1) : item));
            action->setEnabled(!disabled);
            action->setData(number);
        },
        [&](const std::string& title) { menus.push_back(menus.back()->addMenu(Q(title))); },
        [&] {
            if (menus.size() > 1) {
                menus.pop_back();
            }
        },
        [&] { menus.back()->addSeparator(); });
    QAction* chosen = root.exec(QCursor::pos());
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

bool FileDialog(const std::string& caption, std::string& path, const std::string& filter, int flags)
{
    gLastFileDialog = {caption, path, filter, flags};
    if (Scripted()) {
        return ScriptedPath(path);
    }
    QString chosen;
    if ((flags & kSaveFile) != 0) {
        chosen = QFileDialog::getSaveFileName(Parent(), Q(caption), QName(path), Filters(filter));
    } else {
        chosen = QFileDialog::getOpenFileName(Parent(), Q(caption), QName(path), Filters(filter));
    }
    if (chosen.isEmpty()) {
        return false;
    }
    path = qtext::NameFromQString(chosen);
    return true;
}

bool FileDialog(const std::string& caption, std::vector<std::string>& paths, const std::string& folder,
                const std::string& filter)
{
    gLastFileDialog = {caption, folder, filter, kOpenFile | kMultipleFiles};
    if (Scripted()) {
        return script::AnswerFiles(paths) && !paths.empty();
    }
    const QStringList chosen = QFileDialog::getOpenFileNames(Parent(), Q(caption), QName(folder), Filters(filter));
    if (chosen.isEmpty()) {
        return false;
    }
    paths.clear();
    for (const QString& file : chosen) {
        paths.push_back(qtext::NameFromQString(file));
    }
    return true;
}

bool FolderDialog(const std::string& caption, std::string& folder)
{
    if (Scripted()) {
        return ScriptedPath(folder);
    }
    const QString chosen = QFileDialog::getExistingDirectory(Parent(), Q(caption), QName(folder));
    if (chosen.isEmpty()) {
        return false;
    }
    folder = qtext::NameFromQString(chosen);
    return true;
}

bool FontDialog(const std::string& caption, FontChoice& font)
{
    if (Scripted()) {
        return script::AnswerFont(font);
    }
    QFont initial(Q(font.family), font.points);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, Parent(), Q(caption));
    if (!ok) {
        return false;
    }
    font.family = S(chosen.family());
    font.points = chosen.pointSize();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    return true;
}

bool ColourDialog(const std::string& caption, int& rgb)
{
    if (Scripted()) {
        return script::AnswerColour(rgb);
    }
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(rgb)), Parent(), Q(caption));
    if (!chosen.isValid()) {
        return false;
    }
    rgb = static_cast<int>(chosen.rgb() & 0xFFFFFFu);
    return true;
}

void SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(Q(text));
}

std::string ClipboardText()
{
    return Typed(QGuiApplication::clipboard()->text());
}

void Beep()
{
    ++gBeeps;
    // A tool without windows has no GUI application to sound it: the count is all there is.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    }
}

int BeepCount()
{
    return gBeeps;
}

void ResetDialogRecords()
{
    gBeeps = 0;
    gLastFileDialog = {};
}

} // namespace platform::ui
