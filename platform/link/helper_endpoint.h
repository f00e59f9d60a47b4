#pragma once

// The main program's end of the helper link on its own local socket (instances.h listens). A helper
// program connects, sends the greeting of link_messages.h and then messages. Only a helper that
// this instance started may attach: its first message must be Msg::Attach whose text is the token
// the program gave it in its environment (one of the tokens issued, one per kind of helper, each
// good for one attachment), and
// the peer must run as the same user (the socket's peer credentials). Anything else is refused: the connection is
// closed, nothing it sent is kept, and the refusal is told for the log. Messages of attached peers wait in a queue, in
// the order they came, until the program takes them; an attached peer whose connection ends without its closing message
// leaves one after its last message, marked as ended.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/link/link_messages.h"

class QLocalSocket;

namespace platform::link {

// The largest text a helper may send: the main program's receive area of 10000 bytes holds the text
// and its terminating zero.
inline constexpr std::size_t kMainReceiveLimit = 9999;

// A message from an attached peer; peer numbers start at 1 and are never reused in a run.
struct PeerMessage {
    std::int32_t peer = 0;
    Msg number{};
    std::string text;
    std::string helper; // the kind of helper whose token the peer presented
    bool ended = false; // the closing message queued for a peer whose connection ended without one
};

// A new token: 32 hex digits from the system's random source.
std::string NewHelperToken();
// The token that a helper of a kind must present. Each kind has its own, so that starting one
// helper does not lock out another that is still on its way; a new token replaces the kind's last,
// and a blank one lets no helper of that kind attach. A token attaches one helper once and is then
// forgotten: neither a second process holding it nor the same helper after it has gone can use it.
void SetHelperToken(const std::string& token, const std::string& helper = "");
// The socket a helper connects to (blank while the program does not listen).
std::string HelperLinkServer();

// Told, from the event loop, when a message has been queued.
void SetHelperArrival(std::function<void()> arrived);
// Told the reason of every refusal (a peer without the token or of another user, a message too
// large), for the log.
void SetHelperRefusal(std::function<void(const std::string& reason)> refused);

// The oldest queued message; false when none waits.
bool TakeHelperMessage(PeerMessage& message);
// Sends a message to a peer; false when the peer is not connected.
bool SendToPeer(std::int32_t peer, Msg number, std::string_view text);
// Closes a peer's connection.
void ClosePeer(std::int32_t peer);
// Forgets every peer and queued message (program end, tests).
void ResetHelperEndpoint();

// For the socket listener: a connection that has sent the greeting (already read) becomes a peer.
// One that has not attached within the listener's wait is closed.
void AdoptHelperSocket(QLocalSocket* socket);
// How many peers have sent the greeting but not yet attached, and closing the one that has waited
// longest.
int HelpersNotYetAttached();
void DropOldestUnattachedHelper();

} // namespace platform::link
