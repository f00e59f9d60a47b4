#include "helperlink/helper_link.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/files/codepage.h"

namespace helperlink {
namespace {

int replyWaitMs = kReplyWaitMs;

} // namespace

int ReplyWaitMs()
{
    return replyWaitMs;
}

ReplyWaitForTest::ReplyWaitForTest(int waitMs) : saved_(replyWaitMs)
{
    replyWaitMs = waitMs;
}

ReplyWaitForTest::~ReplyWaitForTest()
{
    replyWaitMs = saved_;
}

bool HelperLink::open(const std::string& server, const std::string& token, int waitMs)
{
    return client_.connectTo(server, waitMs) && client_.send(1, token);
}

bool HelperLink::send(std::int32_t number, std::string_view text)
{
    return client_.send(number, text.substr(0, kSendLimit));
}

std::optional<std::string> HelperLink::request(std::int32_t number, std::string_view text, int waitMs)
{
    if (!send(number, text)) {
        return std::nullopt;
    }
    LinkMessage message;
    std::uint32_t size = 0;
    for (;;) {
        switch (client_.next(message, size, waitMs)) {
        case platform::link::LinkClient::Got::Message:
            if (message.number == number) {
                return std::move(message.text);
            }
            unasked_.push_back(std::move(message));
            if (unasked_.back().number == kClosing) {
                return std::nullopt; // the main program is closing: no reply will come
            }
            break;
        case platform::link::LinkClient::Got::TooLarge:
            if (tooLarge_) {
                tooLarge_(message.number, size);
            }
            break;
        case platform::link::LinkClient::Got::TimedOut:
            if (timedOut_) {
                timedOut_(number);
            }
            return std::nullopt;
        case platform::link::LinkClient::Got::Closed:
            return std::nullopt;
        }
    }
}

std::optional<LinkMessage> HelperLink::takeUnasked()
{
    LinkMessage message;
    std::uint32_t size = 0;
    for (;;) {
        const auto got = client_.next(message, size, 0);
        if (got == platform::link::LinkClient::Got::Message) {
            unasked_.push_back(std::move(message));
        } else if (got == platform::link::LinkClient::Got::TooLarge) {
            if (tooLarge_) {
                tooLarge_(message.number, size);
            }
        } else {
            break;
        }
    }
    if (unasked_.empty()) {
        return std::nullopt;
    }
    LinkMessage first = std::move(unasked_.front());
    unasked_.pop_front();
    return first;
}

HelperArguments ParseHelperArguments(int argc, const char* const* argv)
{
    HelperArguments arguments;
    std::vector<std::string> positional;
    // The arguments come as the system gives them (UTF-8); the program holds names as its texts,
    // so that a socket in a folder with accents in its name is found.
    for (int k = 1; k < argc; ++k) {
        positional.push_back(platform::files::Utf8ToCp1252(argv[k]));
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
        std::from_chars(step.data(), step.data() + step.size(), arguments.step);
    }
    if (positional.size() > 2) {
        const auto first = positional[2].find_first_not_of(' ');
        const auto last = positional[2].find_last_not_of(' ');
        arguments.mode = first == std::string::npos ? std::string() : positional[2].substr(first, last - first + 1);
    }
    return arguments;
}

} // namespace helperlink
