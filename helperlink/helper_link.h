#pragma once

// The helper programs' end of the helper link (KMHelper and Fedlink): connecting to the main program
// with the token it was started with, sending numbered messages, and asking for a reply of the same
// number with a time-out. Messages that come without being awaited (the main program's
// Msg::NothingQueued and Msg::Closing, a late reply) are kept in order for the program to take.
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
#include "platform/process/wait_length.h"

namespace helperlink {

using platform::link::LinkMessage;
using platform::link::Msg;

// The longest text a helper sends (its send buffer of 10000 bytes with the terminating zero); a
// longer text is cut.
inline constexpr std::size_t kSendLimit = 9999;
// The longest text a helper takes: every series text the main program sends, whole.
inline constexpr std::size_t kReceiveLimit = platform::link::kLongestSeriesText;
// How long a request waits for its reply.
inline constexpr int kReplyWaitMs = 5000;
// The wait of a request that names none: kReplyWaitMs, unless a test shortened it
// (platform::process::WaitLengthForTest on ReplyWait()), so that a test of a main program that
// never answers sees the time-out in a moment; what the helper does then is the same.
int ReplyWaitMs();
platform::process::WaitLength& ReplyWait();

// How a request ended.
enum class Reply {
    Came,        // the reply of the request's number
    TimedOut,    // none within the time
    MainClosing, // the main program said it is closing, or has gone: no reply will come
};

// What a helper shows the user (text, caption).
using ShowMessage = std::function<void(const std::string& text, const std::string& caption)>;
// Tells the user that the reply to a request did not come in time.
void ShowTimedOut(Msg number, const ShowMessage& show);

class HelperLink {
public:
    HelperLink() = default;

    // Connects to the main program's socket and announces this helper (Msg::Attach) with the token.
    // False when the socket cannot be reached.
    bool open(const std::string& server, const std::string& token, int waitMs = kReplyWaitMs);
    bool isOpen() const { return client_.connected(); }
    void close() { client_.close(); }

    // Sends a message without waiting; false when the link is gone.
    bool send(Msg number, std::string_view text);
    // Sends a message and waits for the reply of the same number. A main program that says it is
    // closing, or has gone, ends the wait at once, also when its closing message comes right behind
    // the reply: nothing worked out from that reply could reach it. Once it has, nothing more is
    // asked of it. Messages of other numbers that come meanwhile are kept for takeUnasked(), and the
    // program is told of them (onReadable) as if they had come while nobody waited.
    Reply request(Msg number, std::string_view text, std::string& reply, int waitMs = ReplyWaitMs());
    // A request as both helpers make it: true with the reply. A reply that does not come in time is
    // told to the user ("Timeout waiting for msg " and the number); a closing main program ends the
    // request without a word (mainClosing() then holds). False in both cases.
    bool ask(Msg number, std::string_view text, std::string& reply, const ShowMessage& show);
    // The main program has said that it is closing, or the link has gone.
    bool mainClosing() const { return closing_ || !client_.connected(); }

    // Takes in what has come by now (kept for takeUnasked(), and the program told of it as by
    // request()): whether the main program has said it is closing, or has gone. For a helper busy
    // with something else for a long while (waiting for its spreadsheet to start), which must not
    // outlast the main program.
    bool closingNow();

    // The oldest message that came unasked; reads what has arrived without waiting.
    std::optional<LinkMessage> takeUnasked();
    // Told from the event loop when something has come, or the main program has gone, while nobody
    // waited.
    void onReadable(std::function<void()> readable);
    // Told of every message refused for its size (number, size in bytes).
    void onTooLarge(std::function<void(Msg number, std::uint32_t size)> tooLarge) { tooLarge_ = std::move(tooLarge); }

private:
    using Got = platform::link::LinkClient::Got;
    // The next message, waiting at most `waitMs`; a refused one is told and skipped.
    Got next(LinkMessage& message, int waitMs);
    // Keeps a message that nobody asked for, noting the main program's closing.
    void keep(LinkMessage message);

    platform::link::LinkClient client_{kReceiveLimit};
    std::deque<LinkMessage> unasked_;
    bool closing_ = false;
    std::function<void()> readable_;
    std::function<void(Msg, std::uint32_t)> tooLarge_;
};

// What the main program starts a helper with: the socket's name, the start step and the rating mode
// (blank when absent) as arguments, and the token of this start in the environment variable the link
// names, where only the user can read it. The variable is taken out of this process's environment
// once read, so that no program the helper starts inherits it.
struct HelperArguments {
    std::string server;
    platform::link::HelperStartStep step = platform::link::HelperStartStep::None;
    std::string mode;
    std::string token;
};
HelperArguments ParseHelperArguments(int argc, const char* const* argv);

} // namespace helperlink
