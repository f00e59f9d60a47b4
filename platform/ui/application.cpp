/*
 * Sets up the Qt application and offers the process-wide services around it: a simple window,
 * repainting, queued tasks, the icon and checks on what can be shown. RunApplication holds the
 * application object on its stack, so it exists only until body returns.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>

#include <clocale>

#include "platform/qtext/qt_text.h"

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
    window.setWindowTitle(platform::qtext::NameToQString(title));
    // The window is the label's parent and deletes it.
    auto* label = new QLabel(platform::qtext::NameToQString(text), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    // RunApplication turned this off; without it, closing the window would leave exec() running.
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

void DrawPendingChanges()
{
    // Queued tasks can run inside this call; user input stays waiting for later event processing.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RunOnWindowThread(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr) {
        // Queued delivery makes the task wait for the event loop even when the caller is already
        // on that thread.
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

void SetProgramIcon(const std::string& path)
{
    QApplication::setWindowIcon(QIcon(platform::qtext::NameToQString(path)));
}

bool CanShowWindows()
{
    // The cast also gives null for a plain QCoreApplication, which cannot show windows.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool OnScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

std::string ProgramFolderOfExecutable()
{
    return platform::qtext::FromQString(QCoreApplication::applicationDirPath());
}

} // namespace platform::ui
