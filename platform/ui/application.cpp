#include "platform/ui/application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>

#include <clocale>

#include "platform/files/codepage.h"

namespace platform::ui {

int RunApplication(int argc, char** argv, const std::function<int()>& body)
{
    QApplication app(argc, argv);
    // Qt set the C library's locale from the environment; numbers stay in the point form.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Keelmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (QFile::exists(QStringLiteral(":/images/keel.png"))) {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/keel.png")));
    }
    return body();
}

int ShowPlaceholderWindow(const std::string& title, const std::string& text)
{
    QMainWindow window;
    window.setWindowTitle(platform::files::ToQString(title));
    auto* label = new QLabel(platform::files::ToQString(text), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

void SetProgramIcon(const std::string& path)
{
    QApplication::setWindowIcon(QIcon(platform::files::ToQString(path)));
}

std::string ProgramFolderOfExecutable()
{
    return platform::files::FromQString(QCoreApplication::applicationDirPath());
}

} // namespace platform::ui
