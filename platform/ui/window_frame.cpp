// The frame around a main window's controls: the status bar's zones, controls of a set width (or
// a share of a splitter whose edge the user drags), and the wallpaper behind the central area.
#include "platform/ui/window.h"

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>

#include "platform/ui/splitter_edge.h"
#include "platform/ui/window_impl.h"

namespace platform::ui {

namespace {
// The width (dialog units) last given to a control beside a splitter's handle, which reads back
// until the window lays the control out.
const char* const kSplitWidth = "qt_splitWidth";
} // namespace

// ---- Status bar

QLabel* Window::Impl::statusZone(int zone, bool create)
{
    if (zone < 1) {
        fault("no status bar zone " + std::to_string(zone));
        return nullptr;
    }
    if (static_cast<std::size_t>(zone) <= statusZones.size() && statusZones[static_cast<std::size_t>(zone - 1)]) {
        return statusZones[static_cast<std::size_t>(zone - 1)];
    }
    if (!create) {
        return nullptr;
    }
    auto* main = qobject_cast<QMainWindow*>(widget.data());
    if (main == nullptr) {
        fault("the window has no status bar");
        return nullptr;
    }
    QStatusBar* bar = main->statusBar();
    statusZones.resize(std::max<std::size_t>(statusZones.size(), static_cast<std::size_t>(zone)));
    for (int i = 1; i <= zone; ++i) {
        auto& label = statusZones[static_cast<std::size_t>(i - 1)];
        if (!label) {
            label = new QLabel(bar);
            label->setObjectName(QStringLiteral("qt_zone%1").arg(i));
            label->setTextFormat(Qt::PlainText); // as the layouts' labels (window.cpp)
            // The first zone takes the room the others leave.
            bar->addPermanentWidget(label, i == 1 ? 1 : 0);
        }
    }
    return statusZones[static_cast<std::size_t>(zone - 1)];
}

void Window::setStatusText(int zone, const std::string& text)
{
    if (QLabel* label = impl_->statusZone(zone, true)) {
        label->setText(QName(text));
    }
}

std::string Window::statusText(int zone) const
{
    QLabel* label = impl_->statusZone(zone, false);
    return label != nullptr ? S(label->text()) : std::string();
}

// ---- Width of a control

void Window::setControlWidth(const std::string& name, int dialogUnits, int leastDialogUnits)
{
    Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return;
    }
    // A control hidden by a width of 0 shows again with a width; one hidden otherwise stays hidden.
    const char* const hiddenByWidth = "qt_hiddenByWidth";
    if (dialogUnits <= 0) {
        w->setProperty(hiddenByWidth, true);
        w->hide();
        return;
    }
    int index = 0;
    if (QSplitter* splitter = SplitterOf(w, &index)) {
        w->setMinimumWidth(DialogUnitsToPixels(w, std::max(0, leastDialogUnits)));
        w->setProperty(kSplitWidth, dialogUnits);
        // The width the user dragged the edge to reads back as the width asked for: the edge stays
        // where the pointer left it.
        if (!w->isVisible() || PixelsToDialogUnits(w, w->width()) != dialogUnits) {
            SetSplitWidth(splitter, index, DialogUnitsToPixels(w, dialogUnits));
        }
    } else {
        w->setFixedWidth(DialogUnitsToPixels(w, dialogUnits));
    }
    if (w->property(hiddenByWidth).toBool()) {
        w->setProperty(hiddenByWidth, QVariant());
        w->show();
    }
}

int Window::controlWidth(const std::string& name) const
{
    const Impl& d = *impl_;
    QWidget* w = d.findWidget(name);
    if (w == nullptr) {
        d.fault("no control \"" + name + "\"");
        return 0;
    }
    if (w->isHidden()) {
        return 0;
    }
    int index = 0;
    if (SplitterOf(w, &index) != nullptr && !w->isVisible()) {
        return w->property(kSplitWidth).toInt(); // not laid out yet
    }
    const int pixels = w->minimumWidth() == w->maximumWidth() ? w->maximumWidth() : w->width();
    return PixelsToDialogUnits(w, pixels);
}

void Window::Impl::connectSplitter(QSplitter* splitter)
{
    // The splitter says which handle moved: the control before it is the one whose edge was dragged.
    QObject::connect(splitter, &QSplitter::splitterMoved, this, [this, splitter](int, int handle) {
        QWidget* control = splitter->widget(handle - 1);
        const std::string name = nameOf(control);
        if (control == nullptr || name.empty()) {
            return;
        }
        report(MakeEvent(EventKind::Sized, name, Key::None, PixelsToDialogUnits(control, control->width())));
    });
}

// ---- Wallpaper

QWidget* Window::Impl::wallpaperHost() const
{
    auto* main = qobject_cast<QMainWindow*>(widget.data());
    return main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : widget.data();
}

void Window::Impl::centreWallpaper()
{
    if (wallpaper) {
        const QWidget* host = wallpaper->parentWidget();
        wallpaper->move((host->width() - wallpaper->width()) / 2, (host->height() - wallpaper->height()) / 2);
    }
}

void Window::setWallpaper(const std::string& path)
{
    Impl& d = *impl_;
    if (d.widget == nullptr) {
        return;
    }
    if (path.empty()) {
        delete d.wallpaper.data();
        d.wallpaperPath.clear();
        return;
    }
    const QPixmap picture(QName(path));
    if (picture.isNull()) {
        d.fault("no picture \"" + path + "\"");
        return;
    }
    if (!d.wallpaper) {
        QWidget* host = d.wallpaperHost();
        d.wallpaper = new QLabel(host);
        d.wallpaper->setObjectName(QStringLiteral("qt_wallpaper"));
        d.wallpaper->setAttribute(Qt::WA_TransparentForMouseEvents);
        host->installEventFilter(&d);
    }
    d.wallpaper->setPixmap(picture);
    d.wallpaper->adjustSize();
    d.wallpaper->lower();
    d.wallpaper->show();
    d.centreWallpaper();
    d.wallpaperPath = path;
}

std::string Window::wallpaper() const
{
    return impl_->wallpaperPath;
}

} // namespace platform::ui
