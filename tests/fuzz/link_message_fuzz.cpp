// libFuzzer target for the helper link's messages: any bytes, arriving in any pieces, must be cut
// into messages without a crash, a hang or undefined behaviour; the messages cut, encoded again,
// must give back the bytes they came from; and any four texts written as a record line of the series
// text must read back as the same four fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "helperlink/series_lines.h"
#include "platform/link/link_messages.h"

namespace {

namespace link = platform::link;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The bytes arrive in pieces whose sizes the input's first bytes choose; a small limit makes the
// refusal of large messages reachable.
void CutMessages(std::string_view bytes, std::size_t limit, std::size_t piece)
{
    link::LinkMessageReader reader(limit);
    std::string again;         // the messages taken, encoded again
    std::uint64_t refused = 0; // the bytes of refused messages
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.substr(at, piece));
        link::LinkMessage message;
        std::uint32_t size = 0;
        for (;;) {
            const auto next = reader.next(message, size);
            if (next == link::LinkMessageReader::Next::Nothing) {
                break;
            }
            if (next == link::LinkMessageReader::Next::TooLarge) {
                if (size <= limit) {
                    Fail("a message within the limit was refused");
                }
                refused += 8 + std::uint64_t{size};
                continue;
            }
            if (message.text.size() > limit) {
                Fail("a message beyond the limit was taken");
            }
            again += link::EncodeLinkMessage(message.number, message.text);
        }
    }
    if (refused == 0 && bytes.substr(0, again.size()) != again) {
        Fail("the messages taken encode to other bytes than they came from");
    }
    if (refused == 0 && bytes.size() - again.size() >= 8) {
        // What is left must be a message still coming: its text is longer than what is left.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + again.size());
        const std::uint32_t length = p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
        if (length <= limit && 8 + std::uint64_t{length} <= bytes.size() - again.size()) {
            Fail("a whole message was left uncut");
        }
    }
}

void RecordLine(std::string_view bytes)
{
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t cut = bytes.find('\xFF');
        parts[i] = bytes.substr(0, cut);
        bytes = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    }
    parts[3] = bytes;
    for (const std::string_view part : parts) {
        if (link::UnescapeLinkField(link::EscapeLinkField(part)) != part) {
            Fail("an escaped field unescapes to another text");
        }
    }
    const std::string line = "\"" + link::EscapeLinkField(parts[0]) + "\",\"" + link::EscapeLinkField(parts[1]) +
                             "\",\"" + link::EscapeLinkField(parts[2]) + "\",\"" + link::EscapeLinkField(parts[3]) +
                             "\"";
    const helperlink::SeriesRecordLine read = helperlink::ParseRecordLine(line);
    if (read.key != parts[0] || read.value != parts[1] || read.first != parts[2] || read.second != parts[3]) {
        Fail("a record line reads back other fields");
    }
    const std::string text = line + "\r" + line + "\r";
    helperlink::LineReader lines(text);
    if (lines.next() != line || lines.next() != line || lines.next() != "" || !lines.atEnd()) {
        Fail("the lines of a series text read back otherwise");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t limit = data[0] & 0x80 ? 9999 : data[0];
    const std::size_t piece = 1 + data[1] % 64;
    CutMessages(bytes, limit, piece);
    RecordLine(bytes);
    return 0;
}
