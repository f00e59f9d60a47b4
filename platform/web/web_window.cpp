/*
 * Shows web pages in a top-level window of their own and lets a caller drive them step by step:
 * load an address, wait for it, run scripts, type and measure. The browser answers asynchronously,
 * so calls that need a result run the event loop until it comes, the window goes or a minute
 * passes. Qt owns the widgets and may delete them when the user closes the window. The state
 * therefore holds them through guarded pointers, and calls that use them test these first. A page
 * is loaded with go, then waitForPage, and only then scripts or typing.
 */
#include "platform/web/web_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/qtext/qt_text.h"

namespace platform::web {
namespace {

constexpr int kMargin = 10;
// How long a test waits for the browser at most, so that a page that never comes cannot hold it.
constexpr int kLongestWaitMs = 60000;

// The first variable counts by being set at all, whatever its value; the second only when its
// flags contain the switch.
bool SandboxOff()
{
    if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr) {
        return true;
    }
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    return flags != nullptr && std::string_view(flags).find("--no-sandbox") != std::string_view::npos;
}

// Runs the event loop until `done` says so, the window goes or the longest wait has passed.
template <typename Done> void WorkUntil(const QPointer<QWidget>& window, Done done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || window.isNull()) {
            loop.quit();
        }
    });
    poll.start(10);
    QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
    // A condition already met returns at once, without handling events. The caller is not told
    // which of the three reasons ended the wait and has to look for itself.
    if (!done()) {
        loop.exec();
    }
}

// The key code Qt gives a typed character; the text carries the character itself.
int KeyOf(QChar c)
{
    // Qt numbers the letter keys from Key_A in alphabetical order whatever the case: 'q' becomes
    // 'Q', 16 after 'A', so Key_A + 16, which is Key_Q. A letter such as 'é' has no place there
    // and falls through to Key_unknown.
    if (c.isLetter() && c.toUpper().unicode() < 128) {
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    }
    if (c.isDigit()) {
        return Qt::Key_0 + c.digitValue();
    }
    if (c == QLatin1Char(' ')) {
        return Qt::Key_Space;
    }
    return Qt::Key_unknown;
}

} // namespace

bool WebPagesCanBeShown(std::string& why)
{
    why.clear();
    // Chromium refuses to start as root while its sandbox is on, so this is asked before a window
    // is made. The effective user counts, as a program can run with other rights than those of the
    // user who started it.
    if (::geteuid() == 0 && !SandboxOff()) {
        why = "Web pages cannot be shown while the program runs as the superuser (root).";
        return false;
    }
    return true;
}

struct WebWindow::Impl {
    // Both pointers turn null by themselves when Qt deletes the widget, which is how isOpen learns
    // that the window has gone.
    QPointer<QWidget> window;
    QPointer<QWebEngineView> view;
    std::string address;
    bool loading = false;
    bool loaded = false; // the last load succeeded
};

WebWindow::WebWindow(const std::string& caption, int width, int height) : impl_(std::make_unique<Impl>())
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(qtext::NameToQString(caption));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* view = new QWebEngineView(window);
    layout->addWidget(view);
    // The lambda holds a bare pointer to the Impl. That holds because the view is the connection's
    // context, and the destructor deletes the window, and the view with it, before the Impl is
    // released.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [d = impl_.get()](bool ok) {
        d->loading = false;
        d->loaded = ok;
    });
    window->resize(width, height);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres the window: 800 wide on a screen of 1920 starts at 560. A window larger than the
    // screen starts at 0, so that its top left corner stays in view.
    window->move(std::max(0, (screen.width() - width) / 2), std::max(0, (screen.height() - height) / 2));
    window->show();
    impl_->window = window;
    impl_->view = view;
}

WebWindow::~WebWindow()
{
    // Deleting null does nothing, so a window the user has already closed needs no test.
    delete impl_->window.data();
}

bool WebWindow::isOpen() const
{
    return !impl_->window.isNull();
}

void WebWindow::go(const std::string& address)
{
    if (impl_->view.isNull()) {
        return;
    }
    impl_->address = address;
    // The flags are set before the load starts, so a waitForPage straight after this call waits
    // for the new page and does not take the last one's result.
    impl_->loading = true;
    impl_->loaded = false;
    impl_->view->setUrl(QUrl(qtext::NameToQString(address)));
}

std::string WebWindow::address() const
{
    return impl_->address;
}

std::string WebWindow::caption() const
{
    return impl_->window.isNull() ? std::string() : qtext::FromQString(impl_->window->windowTitle());
}

bool WebWindow::waitForPage()
{
    Impl& d = *impl_;
    WorkUntil(d.window, [&d] { return !d.loading || d.window.isNull(); });
    // Without an earlier go nothing is loading, so the wait ends at once and the answer is false,
    // as it is for a failed load or a closed window.
    return !d.window.isNull() && !d.loading && d.loaded;
}

std::string WebWindow::runScript(const std::string& script)
{
    Impl& d = *impl_;
    if (d.view.isNull()) {
        return {};
    }
    bool answered = false;
    QString answer;
    d.view->page()->runJavaScript(qtext::ToQString(script), [&answered, &answer](const QVariant& result) {
        // Results come back as text: a number or a boolean is converted, and a value with no text
        // form gives an empty string.
        answer = result.toString();
        answered = true;
    });
    WorkUntil(d.window, [&answered] { return answered; });
    return qtext::FromQString(answer);
}

std::string WebWindow::runScriptUntil(const std::string& script, const std::string& expected)
{
    std::string result = runScript(script);
    QElapsedTimer waited;
    waited.start();
    while (result != expected && !impl_->window.isNull() && waited.elapsed() < kLongestWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        result = runScript(script);
    }
    // The last result is returned whether or not it matched, so the caller compares it and can
    // show what came instead.
    return result;
}

Box WebWindow::client() const
{
    if (impl_->window.isNull()) {
        return {};
    }
    const QRect r = impl_->window->rect();
    return {r.x(), r.y(), r.width(), r.height()};
}

Box WebWindow::browser() const
{
    if (impl_->view.isNull()) {
        return {};
    }
    // The geometry is relative to the window, as is client(). In a window of 800 by 600 the
    // margins of 10 leave the browser at (10, 10) with 780 by 580.
    const QRect r = impl_->view->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void WebWindow::resizeClient(int width, int height)
{
    if (!impl_->window.isNull()) {
        impl_->window->resize(width, height);
        QCoreApplication::processEvents();
    }
}

void WebWindow::type(const std::string& text)
{
    Impl& d = *impl_;
    if (d.view.isNull()) {
        return;
    }
    d.window->activateWindow();
    d.view->setFocus();
    // The view passes its focus to an inner widget that takes the input, so the keys must be sent
    // there; the view itself serves when there is no such proxy.
    QWidget* target = d.view->focusProxy() != nullptr ? d.view->focusProxy() : d.view.data();
    const auto send = [target](int key, const QString& character) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    };
    // A browser just shown drops keys for a moment after it has the focus. The Shift key, which
    // types nothing, is pressed until the page has seen a key; then the text follows.
    runScript("window.keysSeen = 0; document.addEventListener('keydown', function () { window.keysSeen += 1; }, "
              "true); 0");
    // The count is compared as text because runScript returns text. The listener runs in the
    // capture phase, so it sees a key even if the page's own handlers stop it further down. The
    // limit is 60000 / 10 = 6000 attempts, after which the text is sent anyway.
    for (int attempt = 0; attempt < kLongestWaitMs / 10 && runScript("String(window.keysSeen)") == "0"; ++attempt) {
        send(Qt::Key_Shift, QString());
    }
    for (const QChar c : qtext::ToQString(text)) {
        send(KeyOf(c), QString(c));
    }
}

void WebWindow::close()
{
    if (!impl_->window.isNull()) {
        impl_->window->close();
        QCoreApplication::processEvents();
    }
}

} // namespace platform::web
