// The start-up splash. Qt windows belong to the GUI thread, so the splash is created, painted and
// closed there: ShowSplash called on the GUI thread does the work at once; called on any other
// thread it queues the work to the GUI thread and returns. The wanted state is shared, so a close
// that arrives before a queued show has run simply means that the splash never appears.
#include "kmdll/kmdll.h"

#include "kmdll/splash_font.h"
#include "platform/ui/dialog_units.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>

namespace {

// The splash's size and the icon's box, in dialog units of the splash's font.
constexpr int kWidthUnits = 201;
constexpr int kHeightUnits = 121;
constexpr int kIconX = 60;
constexpr int kIconY = 35;
constexpr int kIconWidth = 80;
constexpr int kIconHeight = 45;

// What the last ShowSplash asked for; read on the GUI thread when queued work runs.
std::atomic<bool> g_wanted{false};

// The splash window itself; touched on the GUI thread only.
QPointer<QWidget>& SplashWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The program's icon: a white sloop on a sea-blue tile, drawn to any size so that it stays sharp.
QPixmap ProgramIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x5F, 0x9F));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.15, s * 0.15);

    QPainterPath mainsail;
    mainsail.moveTo(s * 0.50, s * 0.12);
    mainsail.lineTo(s * 0.50, s * 0.70);
    mainsail.lineTo(s * 0.18, s * 0.70);
    mainsail.closeSubpath();
    QPainterPath jib;
    jib.moveTo(s * 0.55, s * 0.20);
    jib.lineTo(s * 0.80, s * 0.70);
    jib.lineTo(s * 0.55, s * 0.70);
    jib.closeSubpath();
    QPainterPath hull;
    hull.moveTo(s * 0.12, s * 0.75);
    hull.lineTo(s * 0.88, s * 0.75);
    hull.lineTo(s * 0.76, s * 0.86);
    hull.lineTo(s * 0.24, s * 0.86);
    hull.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(mainsail);
    p.drawPath(jib);
    p.drawPath(hull);
    return pixmap;
}

// Paints the splash now, even though start-up work keeps the event loop from running.
void PaintNow(QWidget* window)
{
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OpenSplash()
{
    if (QWidget* shown = SplashWindow()) {
        PaintNow(shown);
        return;
    }
    // A top-level window with a caption bar but no system menu or buttons, shown without taking the
    // keyboard focus from the program's own windows.
    auto* window = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QStringLiteral("Keelmark Scoring Software"));
    window->setWindowIcon(QIcon(ProgramIcon(64)));

    QScreen* screen = QGuiApplication::primaryScreen();
    const int pixelsPerInch = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(std::max(1, -kmdll::SplashFontHeight(pixelsPerInch)));
    font.setWeight(QFont::Normal);
    window->setFont(font);

    using platform::ui::DialogUnitsDownToPixels;
    using platform::ui::DialogUnitsToPixels;
    window->setFixedSize(DialogUnitsToPixels(font, kWidthUnits), DialogUnitsDownToPixels(font, kHeightUnits));

    auto* icon = new QLabel(window);
    icon->setObjectName(QStringLiteral("SplashIcon"));
    icon->setGeometry(DialogUnitsToPixels(font, kIconX), DialogUnitsDownToPixels(font, kIconY),
                      DialogUnitsToPixels(font, kIconWidth), DialogUnitsDownToPixels(font, kIconHeight));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(ProgramIcon(std::min(icon->width(), icon->height())));

    if (screen != nullptr) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
    SplashWindow() = window;
    window->show();
    PaintNow(window);
}

void CloseSplash()
{
    if (QWidget* window = SplashWindow()) {
        SplashWindow() = nullptr;
        window->hide();
        delete window;
    }
}

// Brings the splash in line with the last request; runs on the GUI thread.
void ApplyWanted()
{
    if (g_wanted.load()) {
        OpenSplash();
    } else {
        CloseSplash();
    }
}

} // namespace

extern "C" long ShowSplash(long n)
{
    g_wanted.store(n > 0);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return 0; // no windows without an application object: nothing to show or close
    }
    if (QThread::currentThread() == app->thread()) {
        ApplyWanted();
    } else {
        QMetaObject::invokeMethod(app, &ApplyWanted, Qt::QueuedConnection);
    }
    return 0;
}
