#pragma once

// The helper programs' end of the helper link (KMHelper now, Fedlink later): connecting to the main
// program with the token it was started with, sending numbered messages, and asking for a reply of
// the same number with a time-out. Messages that come without being awaited (the main program's 18
// and 19, a late reply) are kept in order for the program to take.
//
// Waiting happens in the calling thread on the socket alone, so a program may wait from its window
// procedure: the main program is another process and answers from its own loop.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/helper_client.h"
#include "platform/link/link_messages.h"

namespace helperlink {

using platform::link::LinkMessage;

// The longest text a helper sends (its send buffer of 10000 bytes with the terminating zero); a
// longer text is cut.
inline constexpr std::size_t kSendLimit = 9999;
// The longest text a helper takes: every series text the main program sends, whole.
inline constexpr std::size_t kReceiveLimit = platform::link::kLongestSeriesText;
// How long a request waits for its reply.
inline constexpr int kReplyWaitMs = 5000;
// The wait of a request that names none: kReplyWaitMs, unless a test shortened it.
int ReplyWaitMs();

// Shortens the reply wait while the object lives, so that a test of a main program that never
// answers sees the time-out in a moment; what the helper does then is the same.
class ReplyWaitForTest {
public:
    explicit ReplyWaitForTest(int waitMs);
    ~ReplyWaitForTest();
    ReplyWaitForTest(const ReplyWaitForTest&) = delete;
    ReplyWaitForTest& operator=(const ReplyWaitForTest&) = delete;

private:
    int saved_;
};

// The main program's messages to a helper.
inline constexpr std::int32_t kNothingQueued = 18; // scoring queued no request for the helper
inline constexpr std::int32_t kClosing = 19;       // the main program (or the helper) is closing

class HelperLink {
public:
    HelperLink() = default;

    // Connects to the main program's socket and announces this helper with message 1 carrying the
    // token. False when the socket cannot be reached.
    bool open(const std::string& server, const std::string& token, int waitMs = kReplyWaitMs);
    bool isOpen() const { return client_.connected(); }
    void close() { client_.close(); }

    // Sends a message without waiting; false when the link is gone.
    bool send(std::int32_t number, std::string_view text);
    // Sends a message and waits for the reply of the same number; nothing when none came within the
    // time, the link is gone or the main program said it is closing. Messages of other numbers that
    // come meanwhile are kept for takeUnasked().
    std::optional<std::string> request(std::int32_t number, std::string_view text, int waitMs = ReplyWaitMs());

    // The oldest message that came unasked; reads what has arrived without waiting.
    std::optional<LinkMessage> takeUnasked();
    // Told from the event loop when something has come while nobody waited.
    void onReadable(std::function<void()> readable) { client_.onReadable(std::move(readable)); }
    // Told of every message refused for its size (number, size in bytes).
    void onTooLarge(std::function<void(std::int32_t number, std::uint32_t size)> tooLarge)
    {
        tooLarge_ = std::move(tooLarge);
    }
    // Told of every request whose wait ran out without a reply (its number), as opposed to one that
    // ended because the main program closed or went.
    void onTimedOut(std::function<void(std::int32_t number)> timedOut) { timedOut_ = std::move(timedOut); }

private:
    platform::link::LinkClient client_{kReceiveLimit};
    std::deque<LinkMessage> unasked_;
    std::function<void(std::int32_t, std::uint32_t)> tooLarge_;
    std::function<void(std::int32_t)> timedOut_;
};

// What the main program starts a helper with: the socket's name, the start step and the rating mode
// (blank when absent) as arguments, and the token of this start in the environment variable the link
// names, where only the user can read it. The variable is taken out of this process's environment
// once read, so that no program the helper starts inherits it.
struct HelperArguments {
    std::string server;
    std::int32_t step = 0;
    std::string mode;
    std::string token;
};
HelperArguments ParseHelperArguments(int argc, const char* const* argv);

} // namespace helperlink
