#include "platform/shell/open_with_desktop.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/qtext/qt_text.h"
#include "platform/ui/script.h"

namespace platform::shell {
namespace {

// How long the opener is given to report that it found no program: it looks through the desktop's
// settings and ends within this when nothing can open the name.
constexpr int kOpenerAnswerMs = 1500;

std::vector<std::string>& Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

DesktopOpener& Opener()
{
    static DesktopOpener opener;
    return opener;
}

bool StartDesktopOpener(const std::string& path)
{
    // Not parented and not deleted while it runs: deleting a QProcess kills what it started.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments(QStringList{qtext::NameToQString(path)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kOpenerAnswerMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

} // namespace

bool OpenWithDesktop(const std::string& path)
{
    Requests().push_back(path);
    if (Opener()) {
        return Opener()(path);
    }
    if (platform::ui::Scripted()) {
        return true;
    }
    return StartDesktopOpener(path);
}

const std::vector<std::string>& DesktopRequests()
{
    return Requests();
}

void ClearDesktopRequests()
{
    Requests().clear();
}

void SetDesktopOpener(DesktopOpener opener)
{
    Opener() = std::move(opener);
}

} // namespace platform::shell
