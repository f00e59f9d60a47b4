#pragma once

// A helper program's connection to the main program's socket (the other end of helper_endpoint.h):
// it sends the greeting on connecting, then messages in the form of link_messages.h. Reading waits
// in the calling thread, up to a time given, so a helper never hangs on a main program that does
// not answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link/link_messages.h"

namespace platform::link {

class LinkClient {
public:
    // `limit`: the longest text taken; a longer message is refused (wait() says TooLarge).
    explicit LinkClient(std::size_t limit);
    ~LinkClient();
    LinkClient(const LinkClient&) = delete;
    LinkClient& operator=(const LinkClient&) = delete;

    // Connects and greets; false when the socket cannot be reached within `waitMs`.
    bool connectTo(const std::string& server, int waitMs);
    bool connected() const;
    void close();
    // Writes one message; false when the connection is gone.
    bool send(Msg number, std::string_view text);

    enum class Got { Message, TooLarge, TimedOut, Closed };
    // The next message, waiting at most `waitMs` (0: only what has already come). TooLarge gives
    // the refused message's number and size.
    Got next(LinkMessage& message, std::uint32_t& size, int waitMs);
    // Told from the event loop when bytes have come, or the connection has ended, while nobody
    // waited.
    void onReadable(std::function<void()> readable);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::link
