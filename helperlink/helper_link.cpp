/*
 * Carries a helper's conversation with the main program over one LinkClient. Reads pass through
 * HelperLink::next(), and whatever is not the awaited reply goes to keep(), which queues it in
 * unasked_ and records a closing in closing_. request() and closingNow() add to that queue and
 * takeUnasked() empties it from the front. Since the first two have already taken those messages
 * off the client, they call readable_ themselves when the queue has grown.
 */
#include "helperlink/helper_link.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/files/codepage.h"

namespace helperlink {
namespace {

// One length for the whole process. It is read through ReplyWaitMs() as a default argument, which
// is evaluated at each call, so a changed length counts from the next request.
platform::process::WaitLength replyWait{std::chrono::milliseconds(kReplyWaitMs)};

} // namespace

int ReplyWaitMs()
{
    return static_cast<int>(replyWait.get().count());
}

platform::process::WaitLength& ReplyWait()
{
    return replyWait;
}

bool HelperLink::open(const std::string& server, const std::string& token, int waitMs)
{
    // closing_ stays set once a closing has been seen; without this reset mainClosing() would
    // still hold after a new connection.
    closing_ = false;
    return client_.connectTo(server, waitMs) && client_.send(Msg::Attach, token);
}

bool HelperLink::send(Msg number, std::string_view text)
{
    return client_.send(number, text.substr(0, kSendLimit));
}

HelperLink::Got HelperLink::next(LinkMessage& message, int waitMs)
{
    std::uint32_t size = 0;
    for (;;) {
        const Got got = client_.next(message, size, waitMs);
        if (got != Got::TooLarge) {
            return got;
        }
        // A refused message is never returned, so callers see only whole messages or the end of
        // the wait. The loop then waits for the next one.
        if (tooLarge_) {
            tooLarge_(message.number, size);
        }
    }
}

void HelperLink::keep(LinkMessage message)
{
    closing_ = closing_ || message.number == Msg::Closing;
    unasked_.push_back(std::move(message));
}

Reply HelperLink::request(Msg number, std::string_view text, std::string& reply, int waitMs)
{
    if (mainClosing() || !send(number, text)) {
        return Reply::MainClosing;
    }
    // The queue may already hold older messages; comparing with this size tells whether this
    // request added any.
    const std::size_t keptBefore = unasked_.size();
    bool replied = false;
    LinkMessage message;
    // waitMs limits the wait for each message, not for the whole request: an unrelated message
    // starts it afresh.
    while (!replied && !closing_ && next(message, waitMs) == Got::Message) {
        if (message.number == number) {
            reply = std::move(message.text);
            replied = true;
        } else {
            keep(std::move(message));
        }
    }
    // A closing message right behind the reply counts as having come before it.
    while (replied && !closing_ && next(message, 0) == Got::Message) {
        keep(std::move(message));
    }
    if (unasked_.size() > keptBefore && readable_) {
        readable_();
    }
    // Closing outranks the reply: `reply` may already be filled here, yet the caller gets
    // MainClosing.
    if (mainClosing()) {
        return Reply::MainClosing;
    }
    return replied ? Reply::Came : Reply::TimedOut;
}

bool HelperLink::ask(Msg number, std::string_view text, std::string& reply, const ShowMessage& show)
{
    const Reply got = request(number, text, reply);
    if (got == Reply::TimedOut) {
        ShowTimedOut(number, show);
    }
    return got == Reply::Came;
}

void ShowTimedOut(Msg number, const ShowMessage& show)
{
    show("Timeout waiting for msg " + std::to_string(platform::link::NumberOf(number)), "Communication with Keelmark");
}

bool HelperLink::closingNow()
{
    const std::size_t keptBefore = unasked_.size();
    LinkMessage message;
    // A moment's wait lets the socket look at what has come, its end among it.
    for (int waitMs = 5; !closing_ && next(message, waitMs) == Got::Message; waitMs = 0) {
        keep(std::move(message));
    }
    if (unasked_.size() > keptBefore && readable_) {
        readable_();
    }
    return mainClosing();
}

std::optional<LinkMessage> HelperLink::takeUnasked()
{
    LinkMessage message;
    // Everything that has arrived is read first, though one message is returned, so that a closing
    // behind older messages is noted at once. With A queued and B just arrived, A is returned and
    // B stays.
    while (next(message, 0) == Got::Message) {
        keep(std::move(message));
    }
    if (unasked_.empty()) {
        return std::nullopt;
    }
    LinkMessage first = std::move(unasked_.front());
    unasked_.pop_front();
    return first;
}

void HelperLink::onReadable(std::function<void()> readable)
{
    // Copied before the move below, because request() and closingNow() call it too.
    readable_ = readable;
    client_.onReadable(std::move(readable));
}

HelperArguments ParseHelperArguments(int argc, const char* const* argv)
{
    HelperArguments arguments;
    std::vector<std::string> positional;
    // The arguments come as the system gives them; the program holds them as it holds file names,
    // so that a socket in a folder with accents (or bytes that are no UTF-8) in its name is found.
    for (int k = 1; k < argc; ++k) {
        positional.push_back(platform::files::NameFromSystem(argv[k]));
    }
    if (const char* token = std::getenv(platform::link::kHelperTokenVariable); token != nullptr) {
        arguments.token = token;
        ::unsetenv(platform::link::kHelperTokenVariable);
    }
    if (!positional.empty()) {
        arguments.server = positional[0];
    }
    if (positional.size() > 1) {
        const std::string& step = positional[1];
        std::int32_t number = 0;
        // Text that does not start with a number, or one too large for 32 bits, leaves `number` at
        // 0.
        std::from_chars(step.data(), step.data() + step.size(), number);
        arguments.step = static_cast<platform::link::HelperStartStep>(number);
    }
    if (positional.size() > 2) {
        const auto first = positional[2].find_first_not_of(' ');
        const auto last = positional[2].find_last_not_of(' ');
        // For " ab " first is 1 and last is 2, so two characters are taken; a text of blanks alone
        // gives an empty mode.
        arguments.mode = first == std::string::npos ? std::string() : positional[2].substr(first, last - first + 1);
    }
    return arguments;
}

} // namespace helperlink
