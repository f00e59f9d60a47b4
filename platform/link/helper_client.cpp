/*
 * Carries framed messages between this process and a helper over a local socket. connectTo() must
 * come first: it opens the socket and sends the greeting that precedes any message. send() then
 * encodes and queues messages, while next() moves received bytes into the reader, which cuts them
 * back into messages.
 */
#include "platform/link/helper_client.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include "platform/qtext/qt_text.h"

namespace platform::link {

struct LinkClient::Impl {
    explicit Impl(std::size_t limit) : reader(limit) {}
    QLocalSocket socket;
    LinkMessageReader reader;
    std::function<void()> readable;

    void take()
    {
        if (!socket.isOpen()) {
            return;
        }
        const QByteArray bytes = socket.readAll();
        reader.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
};

LinkClient::LinkClient(std::size_t limit) : impl_(std::make_unique<Impl>(limit))
{
    Impl* impl = impl_.get();
    // Reads nothing itself: the callback is expected to call next(). It is looked up at each
    // signal, so it may be set or replaced after construction.
    const auto tell = [impl] {
        if (impl->readable) {
            impl->readable();
        }
    };
    QObject::connect(&impl_->socket, &QLocalSocket::readyRead, &impl_->socket, tell);
    QObject::connect(&impl_->socket, &QLocalSocket::disconnected, &impl_->socket, tell);
}

LinkClient::~LinkClient() = default;

bool LinkClient::connectTo(const std::string& server, int waitMs)
{
    impl_->socket.connectToServer(qtext::NameToQString(server));
    if (!impl_->socket.waitForConnected(waitMs)) {
        impl_->socket.abort();
        return false;
    }
    const QByteArray greeting(kHelperGreeting.data(), static_cast<qsizetype>(kHelperGreeting.size()));
    impl_->socket.write(greeting);
    // waitForBytesWritten() also returns false when nothing is left to write, so an empty buffer
    // counts as sent.
    return impl_->socket.waitForBytesWritten(waitMs) || impl_->socket.bytesToWrite() == 0;
}

bool LinkClient::connected() const
{
    return impl_->socket.state() == QLocalSocket::ConnectedState;
}

void LinkClient::close()
{
    impl_->socket.disconnectFromServer();
}

bool LinkClient::send(Msg number, std::string_view text)
{
    if (!connected()) {
        return false;
    }
    const std::string bytes = EncodeLinkMessage(number, text);
    // True means the whole message was queued; flush() pushes out what it can without waiting for
    // the peer to read it.
    if (impl_->socket.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        return false;
    }
    impl_->socket.flush();
    return true;
}

LinkClient::Got LinkClient::next(LinkMessage& message, std::uint32_t& size, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        impl_->take();
        switch (impl_->reader.next(message, size)) {
        case LinkMessageReader::Next::Message:
            return Got::Message;
        case LinkMessageReader::Next::TooLarge:
            return Got::TooLarge;
        case LinkMessageReader::Next::Nothing:
            break;
        }
        // Checked only after the reader has run dry, so messages that arrived before the peer
        // closed are still delivered.
        if (!connected()) {
            return Got::Closed;
        }
        // The deadline covers the whole call: with waitMs 100, a partial message arriving after 60
        // ms leaves about 40 for the rest.
        if (deadline.hasExpired() || !impl_->socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            impl_->take();
            if (impl_->reader.next(message, size) == LinkMessageReader::Next::Message) {
                return Got::Message;
            }
            return connected() ? Got::TimedOut : Got::Closed;
        }
    }
}

void LinkClient::onReadable(std::function<void()> readable)
{
    impl_->readable = std::move(readable);
}

} // namespace platform::link
