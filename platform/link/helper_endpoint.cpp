/*
 * Holds the peers of the helper link in one process-wide state and moves them along by socket
 * events. An adopted socket gets a peer number, and its handlers look the peer up by that number
 * each time, since it may have been dropped meanwhile. Bytes go through the peer's own reader; the
 * first message has to match an issued token, and later ones join a single queue shared by all
 * peers. A helper's token must therefore be set before its first message is read.
 */
#include "platform/link/helper_endpoint.h"

#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/link/socket_listener.h"

namespace platform::link {
namespace {

struct Peer {
    QPointer<QLocalSocket> socket;
    LinkMessageReader reader{kMainReceiveLimit};
    bool attached = false;
    bool saidClosed = false; // it sent its closing message
    std::string helper;      // the kind its token was issued for
};

// Queued messages carry their own copy of the peer number and helper kind, so they stay valid
// after the peer's entry is erased.
struct Endpoint {
    std::map<std::string, std::string> tokens; // kind of helper -> its token
    std::function<void()> arrived;
    std::function<void(const std::string&)> refused;
    std::map<std::int32_t, Peer> peers;
    std::deque<PeerMessage> queue;
    std::int32_t lastPeer = 0;
};

// No lock guards this state, so its users must all run in the thread that handles the sockets'
// events.
Endpoint& State()
{
    static Endpoint endpoint;
    return endpoint;
}

void Refuse(const std::string& reason)
{
    if (State().refused) {
        State().refused(reason);
    }
}

// The user the peer process runs as is this process's user.
bool SameUser(QLocalSocket& socket)
{
    ucred credentials{};
    // The kernel records these credentials when the connection is made; the peer cannot set them
    // through what it sends.
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

void DropPeer(std::int32_t id, const std::string& reason)
{
    auto& peers = State().peers;
    const auto found = peers.find(id);
    if (found == peers.end()) {
        return;
    }
    // Copied out because erasing the entry destroys the Peer. The entry goes before the refusal is
    // told, so the callback already finds the peer gone.
    QPointer<QLocalSocket> socket = found->second.socket;
    peers.erase(found);
    if (!reason.empty()) {
        Refuse(reason);
    }
    if (socket != nullptr) {
        // Cutting the handlers first keeps abort() from running them, but also cuts the
        // deleteLater tied to the disconnect, hence the explicit one below. Deletion is deferred
        // because this may run inside a signal of the same socket.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

// Reads what has come; false when the peer was dropped.
bool ReadPeer(std::int32_t id)
{
    auto& state = State();
    const auto found = state.peers.find(id);
    if (found == state.peers.end() || found->second.socket == nullptr) {
        return false;
    }
    Peer& peer = found->second;
    const QByteArray bytes = peer.socket->readAll();
    peer.reader.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    LinkMessage message;
    std::uint32_t size = 0;
    bool queued = false;
    for (;;) {
        const auto got = peer.reader.next(message, size);
        if (got == LinkMessageReader::Next::Nothing) {
            break;
        }
        // Until the peer is attached, anything but a matching Attach drops it, a message that is
        // too large included.
        if (!peer.attached) {
            const auto proven = got == LinkMessageReader::Next::Message && message.number == Msg::Attach
                                    ? std::find_if(state.tokens.begin(), state.tokens.end(),
                                                   [&message](const auto& kind) { return kind.second == message.text; })
                                    : state.tokens.end();
            if (proven == state.tokens.end()) {
                DropPeer(id, "Helper link: a program without this run's token was refused (message " +
                                 std::to_string(NumberOf(message.number)) + ")");
                return false;
            }
            peer.attached = true;
            peer.helper = proven->first;
            state.tokens.erase(proven); // a token attaches one helper once
            // The Attach message goes on into the queue like any other, which tells the program of
            // the new peer, but without the token.
            message.text.clear();
        } else if (got == LinkMessageReader::Next::TooLarge) {
            // Only this message is lost: the peer stays attached and the loop goes on with what
            // follows it.
            Refuse("Helper link: message " + std::to_string(NumberOf(message.number)) + " of " + std::to_string(size) +
                   " bytes is larger than " + std::to_string(kMainReceiveLimit) + " and was refused");
            continue;
        }
        peer.saidClosed = peer.saidClosed || message.number == Msg::Closing;
        state.queue.push_back({id, message.number, std::move(message.text), peer.helper});
        message.text.clear();
        queued = true;
    }
    // Told once for the whole batch and last of all, when `peer` is no longer used, so the
    // callback may close this peer.
    if (queued && state.arrived) {
        state.arrived();
    }
    return true;
}

} // namespace

std::string NewHelperToken()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int k = 0; k < 4; ++k) {
        std::uint32_t word = QRandomGenerator::system()->generate();
        // Eight digits use up the 32 bits of a word, lowest four first: 0x1234abcd gives
        // "dcba4321".
        for (int digit = 0; digit < 8; ++digit) {
            token += kHex[word & 15];
            word >>= 4;
        }
    }
    return token;
}

void SetHelperToken(const std::string& token, const std::string& helper)
{
    // A blank token must not be stored: an Attach with empty text would match it.
    if (token.empty()) {
        State().tokens.erase(helper);
    } else {
        State().tokens[helper] = token;
    }
}

void SetHelperArrival(std::function<void()> arrived)
{
    State().arrived = std::move(arrived);
}

void SetHelperRefusal(std::function<void(const std::string& reason)> refused)
{
    State().refused = std::move(refused);
}

// Arrival is told once for several messages, so the caller has to repeat this until it returns
// false.
bool TakeHelperMessage(PeerMessage& message)
{
    auto& queue = State().queue;
    if (queue.empty()) {
        return false;
    }
    message = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool SendToPeer(std::int32_t peer, Msg number, std::string_view text)
{
    const auto found = State().peers.find(peer);
    if (found == State().peers.end() || found->second.socket == nullptr || !found->second.attached) {
        return false;
    }
    const std::string bytes = EncodeLinkMessage(number, text);
    QLocalSocket& socket = *found->second.socket;
    if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        return false;
    }
    // Pushes out what the socket takes now without waiting; true means the bytes were accepted for
    // sending, not that the helper has read them.
    socket.flush();
    return true;
}

// With no reason given nothing is told as a refusal, and no closing message is queued; messages
// already waiting stay.
void ClosePeer(std::int32_t peer)
{
    DropPeer(peer, "");
}

// The callbacks and the peer counter are kept, so numbers go on rising after a reset.
void ResetHelperEndpoint()
{
    while (!State().peers.empty()) {
        DropPeer(State().peers.begin()->first, "");
    }
    State().queue.clear();
    State().tokens.clear();
}

void AdoptHelperSocket(QLocalSocket* socket)
{
    auto& state = State();
    const std::int32_t id = ++state.lastPeer;
    // Has to come before the connects below, which it would otherwise undo.
    socket->disconnect(); // the listener's own handlers
    if (!SameUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        Refuse("Helper link: a program of another user was refused");
        return;
    }
    state.peers[id].socket = socket;
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [id] { ReadPeer(id); });
    // A helper that goes away without saying so (it ended abnormally) is taken as closed: a closing
    // message is queued for it, so that it does not stay attached for the rest of the run.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [id] {
        auto& endpoint = State();
        const auto found = endpoint.peers.find(id);
        if (found == endpoint.peers.end()) {
            return;
        }
        // A peer that never attached leaves no closing message, as the program never heard of it.
        const bool silent = found->second.attached && !found->second.saidClosed;
        const std::string helper = found->second.helper;
        endpoint.peers.erase(found);
        if (silent) {
            endpoint.queue.push_back({id, Msg::Closing, "", helper, true});
            if (endpoint.arrived) {
                endpoint.arrived();
            }
        }
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // With the socket as context, the timer does nothing once the socket is deleted.
    QTimer::singleShot(ConnectionWaitMs(), socket, [id] {
        const auto found = State().peers.find(id);
        if (found != State().peers.end() && !found->second.attached) {
            DropPeer(id, "Helper link: a program that did not attach in time was refused");
        }
    });
    // Bytes that came together with the greeting are already buffered and may bring no further
    // readyRead, so they are read here.
    if (socket->bytesAvailable() > 0) {
        ReadPeer(id);
    }
}

int HelpersNotYetAttached()
{
    int waiting = 0;
    for (const auto& [id, peer] : State().peers) {
        waiting += peer.attached ? 0 : 1;
    }
    return waiting;
}

void DropOldestUnattachedHelper()
{
    for (const auto& [id, peer] : State().peers) { // peer numbers grow with time
        if (!peer.attached) {
            // The drop erases the entry the loop stands on, so the loop must end here.
            DropPeer(id, "Helper link: a program waiting to attach gave way to a newer one");
            return;
        }
    }
}

} // namespace platform::link
