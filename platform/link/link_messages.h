#pragma once

// The helper link's messages as they travel on a local socket between the main program and a helper
// program. A helper's connection opens with the line "helper" (so that the main program's socket,
// which also takes requests to come to the front, can tell the two apart); after that each message
// is its number and the length of its text, each four bytes little-endian, then the text's bytes
// (Windows-1252, no terminating zero). Both directions use the same form.
//
// The series text of the link (one record a line: four quoted fields, CR after each) escapes its
// fields with one rule, shared by both ends: the characters '"', CR, LF and '%' inside a field are
// written as '%' and two upper-case hex digits ("%22", "%0D", "%0A", "%25"), so that a quote or a
// line break inside a value can neither end its field nor its line, and reaches the other side as
// it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/link/message_numbers.h"

namespace platform::link {

inline constexpr std::string_view kHelperGreeting = "helper\n";
// The environment variable in which the main program hands a helper it starts the token that lets
// it attach (Msg::Attach): a command line can be read by every user of the machine, an environment
// only by the user.
inline constexpr char kHelperTokenVariable[] = "KEELMARK_HELPER_TOKEN";

// The longest text the main program sends a helper. A series text of a large fleet is several
// megabytes (a race of 2,000 boats about one and a half, all results of 40 such races some fifty),
// so the link takes the whole of it; the limit only keeps a wrong length from making a program hold
// more than this.
inline constexpr std::size_t kLongestSeriesText = 64 * 1024 * 1024;

struct LinkMessage {
    Msg number{};
    std::string text;
};

// The bytes of one message.
std::string EncodeLinkMessage(Msg number, std::string_view text);

// Cuts the messages out of a connection's bytes as they arrive. A message whose text is longer than
// the limit is never held: its bytes are skipped as they come, and it is reported once, by number
// and size, without its text.
class LinkMessageReader {
public:
    explicit LinkMessageReader(std::size_t limit) : limit_(limit) {}

    enum class Next { Nothing, Message, TooLarge };
    void append(std::string_view bytes);
    // The next whole message; TooLarge gives the refused message's number and size (text empty).
    Next next(LinkMessage& message, std::uint32_t& size);

private:
    std::size_t limit_;
    std::string pending_;
    std::uint64_t skipping_ = 0; // bytes of a refused message still to come
};

// The escape of the series text's fields (above), and its reverse; an escape that is not two hex
// digits is kept as it stands.
std::string EscapeLinkField(std::string_view text);
std::string UnescapeLinkField(std::string_view text);

} // namespace platform::link
