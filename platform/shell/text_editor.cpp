/*
 * Records each request, then runs the first editor found and blocks until it ends. The record
 * comes first, so scripted runs and failed starts are listed too.
 */
#include "platform/shell/text_editor.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/qtext/qt_text.h"
#include "platform/ui/script.h"

namespace platform::shell {
namespace {

// Graphical text editors of the common desktops, the most widely installed first.
constexpr const char* kEditors[] = {"gnome-text-editor", "gedit",  "kwrite", "kate", "mousepad", "pluma", "xed",
                                    "featherpad",        "leafpad"};

std::vector<std::string>& Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

// Tries the names in the order of kEditors; an empty string means that none was found.
QString FindEditor()
{
    for (const char* name : kEditors) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

} // namespace

bool EditWithTextEditor(const std::string& path)
{
    Requests().push_back(path);
    if (platform::ui::Scripted()) {
        return true;
    }
    const QString editor = FindEditor();
    if (editor.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProgram(editor);
    process.setArguments(QStringList{qtext::NameToQString(path)});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        return false;
    }
    // -1 sets no time limit. The process object is local and its destructor would kill an editor
    // still running, so the wait must come before the return. The exit code is not looked at: once
    // the editor has started, the result is true.
    process.waitForFinished(-1);
    return true;
}

const std::vector<std::string>& TextEditorRequests()
{
    return Requests();
}

void ClearTextEditorRequests()
{
    Requests().clear();
}

} // namespace platform::shell
