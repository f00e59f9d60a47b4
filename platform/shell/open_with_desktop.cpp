#include "platform/shell/open_with_desktop.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/files/codepage.h"
#include "platform/ui/script.h"

namespace platform::shell {
namespace {

std::vector<std::string>& Requests()
{
    static std::vector<std::string> requests;
    return requests;
}

} // namespace

bool OpenWithDesktop(const std::string& path)
{
    Requests().push_back(path);
    if (platform::ui::Scripted()) {
        return true;
    }
    const QString name = QString::fromStdString(platform::files::Cp1252ToUtf8(path));
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{name});
}

const std::vector<std::string>& DesktopRequests()
{
    return Requests();
}

void ClearDesktopRequests()
{
    Requests().clear();
}

} // namespace platform::shell
