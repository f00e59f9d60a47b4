#include "platform/ui/application.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/files/codepage.h"

namespace platform::ui {

int RunApplication(int argc, char** argv, const std::function<int()>& body)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keelmark"));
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
    return QApplication::exec();
}

}  // namespace platform::ui
