#include "platform/link/socket_listener.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::link {
namespace {

int& WaitMs()
{
    static int ms = 5000;
    return ms;
}

// After the descriptors have run out, how long the listener rests before it accepts again.
constexpr int kRestAfterNoDescriptorMs = 200;

} // namespace

int ConnectionWaitMs()
{
    return WaitMs();
}

void SetConnectionWaitMs(int ms)
{
    WaitMs() = ms;
}

struct SocketListener::Impl {
    std::function<Arrival(QLocalSocket*)> arrived;
    std::string path;
    int fd = -1;
    // Held open so that, when the descriptors have run out, one can be given back to accept the
    // waiting connection and close it: otherwise it would stay queued and wake the listener forever.
    int spare = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<QLocalSocket*> waiting; // oldest first
    // The waits' timers belong to the listener: they go with it, even for a connection taken over.
    QObject timers;

    bool isWaiting(QLocalSocket* socket) const
    {
        return std::find(waiting.begin(), waiting.end(), socket) != waiting.end();
    }

    void acceptAll()
    {
        for (;;) {
            const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection >= 0) {
                admit(connection);
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE) {
                if (refuseWithSpare()) {
                    continue;
                }
                rest();
            }
            return; // EAGAIN: none is left; anything else: try again when the next one comes
        }
    }

    // Accepts the connection that found no descriptor with the spare one and closes it at once.
    bool refuseWithSpare()
    {
        if (spare < 0) {
            return false;
        }
        ::close(spare);
        spare = -1;
        const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ::close(connection);
        }
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return connection >= 0;
    }

    void rest()
    {
        notifier->setEnabled(false);
        QTimer::singleShot(kRestAfterNoDescriptorMs, notifier.get(), [this] { notifier->setEnabled(fd >= 0); });
    }

    void admit(int connection)
    {
        // A crowd of connections that say nothing must not keep a helper out: the oldest gives way.
        if (static_cast<int>(waiting.size()) >= kMostWaitingConnections) {
            drop(waiting.front());
        }
        auto* socket = new QLocalSocket;
        if (!socket->setSocketDescriptor(connection, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(connection);
            delete socket;
            return;
        }
        waiting.push_back(socket);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { drop(socket); });
        QTimer::singleShot(ConnectionWaitMs(), &timers, [this, socket] {
            if (isWaiting(socket)) {
                drop(socket);
            }
        });
        if (socket->bytesAvailable() > 0) {
            read(socket);
        }
    }

    void read(QLocalSocket* socket)
    {
        if (!isWaiting(socket)) {
            return;
        }
        switch (arrived(socket)) {
        case Arrival::Incomplete:
            break;
        case Arrival::TakenOver:
            waiting.erase(std::find(waiting.begin(), waiting.end(), socket));
            break;
        case Arrival::Answered:
            drop(socket);
            break;
        }
    }

    void drop(QLocalSocket* socket)
    {
        const auto found = std::find(waiting.begin(), waiting.end(), socket);
        if (found == waiting.end()) {
            return;
        }
        waiting.erase(found);
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
};

SocketListener::SocketListener(std::function<Arrival(QLocalSocket*)> arrived) : impl_(std::make_unique<Impl>())
{
    impl_->arrived = std::move(arrived);
}

SocketListener::~SocketListener()
{
    close();
}

bool SocketListener::listen(const std::string& path)
{
    close();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    ::unlink(path.c_str()); // the socket of an earlier run that ended without removing it
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    impl_->fd = fd;
    impl_->path = path;
    impl_->spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    impl_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Impl* impl = impl_.get();
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(),
                     [impl] { impl->acceptAll(); });
    return true;
}

void SocketListener::close()
{
    Impl& impl = *impl_;
    impl.notifier.reset();
    if (impl.fd >= 0) {
        ::close(impl.fd);
        ::unlink(impl.path.c_str());
        impl.fd = -1;
    }
    if (impl.spare >= 0) {
        ::close(impl.spare);
        impl.spare = -1;
    }
    while (!impl.waiting.empty()) {
        impl.drop(impl.waiting.front());
    }
}

bool SocketListener::listening() const
{
    return impl_->fd >= 0;
}

int SocketListener::waiting() const
{
    return static_cast<int>(impl_->waiting.size());
}

} // namespace platform::link
