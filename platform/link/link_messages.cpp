/*
 * Turns messages into bytes and back for a stream that may split or join them anywhere, and
 * escapes the fields of the series text. A receiver hands whatever arrives to append and then
 * calls next until it says Nothing, because one arrival can complete several messages. The two
 * escape functions work on single field values and know nothing of the framing.
 */
#include "platform/link/link_messages.h"

#include <algorithm>

namespace platform::link {
namespace {

constexpr std::size_t kHeaderSize = 8;

void PutWord(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::uint32_t WordAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
        // Without the cast to unsigned char a byte such as 0xF0 could be sign-extended over the
        // bytes already gathered.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    }
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::string EncodeLinkMessage(Msg number, std::string_view text)
{
    std::string out;
    out.reserve(kHeaderSize + text.size());
    PutWord(out, static_cast<std::uint32_t>(NumberOf(number)));
    PutWord(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    return out;
}

void LinkMessageReader::append(std::string_view bytes)
{
    // While bytes are still to be skipped pending_ is empty, so whatever follows them starts a new
    // header.
    if (skipping_ > 0) {
        const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(skipping_, bytes.size()));
        skipping_ -= skipped;
        bytes.remove_prefix(skipped);
    }
    pending_.append(bytes);
}

LinkMessageReader::Next LinkMessageReader::next(LinkMessage& message, std::uint32_t& size)
{
    if (skipping_ > 0 || pending_.size() < kHeaderSize) {
        return Next::Nothing;
    }
    message.number = static_cast<Msg>(WordAt(pending_, 0));
    size = WordAt(pending_, 4);
    if (size > limit_) {
        // Dropped whole: what has come of it goes now, the rest as it arrives.
        const std::size_t here = std::min<std::size_t>(pending_.size() - kHeaderSize, size);
        // With a limit of 10, a size of 25 and 5 bytes of text here, 20 remain to be skipped.
        skipping_ = size - here;
        pending_.erase(0, kHeaderSize + here);
        message.text.clear();
        return Next::TooLarge;
    }
    // The header stays in pending_, so the next call reads it again.
    if (pending_.size() < kHeaderSize + size) {
        return Next::Nothing;
    }
    message.text.assign(pending_, kHeaderSize, size);
    pending_.erase(0, kHeaderSize + size);
    return Next::Message;
}

std::string EscapeLinkField(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '"' || c == '\r' || c == '\n' || c == '%') {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeLinkField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decoded characters are not scanned again, so "%2522" gives "%22"; a cut-off escape such
        // as "%2" at the end stays.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace platform::link
