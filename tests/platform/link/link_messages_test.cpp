#include "platform/link/link_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::link::EncodeLinkMessage;
using platform::link::LinkMessage;
using platform::link::LinkMessageReader;

// Feeds the bytes one at a time and collects what the reader gives.
std::vector<std::string> ReadByteByByte(const std::string& bytes, std::size_t limit)
{
    LinkMessageReader reader(limit);
    std::vector<std::string> got;
    LinkMessage message;
    std::uint32_t size = 0;
    for (const char c : bytes) {
        reader.append(std::string_view(&c, 1));
        for (auto next = reader.next(message, size); next != LinkMessageReader::Next::Nothing;
             next = reader.next(message, size)) {
            got.push_back(next == LinkMessageReader::Next::TooLarge
                              ? "too large " + std::to_string(message.number) + "/" + std::to_string(size)
                              : std::to_string(message.number) + ":" + message.text);
        }
    }
    return got;
}

TEST(LinkMessages, MessagesArriveWholeHoweverTheBytesAreCut)
{
    const std::string bytes = EncodeLinkMessage(27, "rrat,1.049, 11,102\r") + EncodeLinkMessage(2, "") +
                              EncodeLinkMessage(9, std::string("a\0b", 3));
    const std::vector<std::string> expected{"27:rrat,1.049, 11,102\r", "2:", std::string("9:a\0b", 5)};
    EXPECT_EQ(ReadByteByByte(bytes, 100), expected);
}

TEST(LinkMessages, AMessageBeyondTheLimitIsSkippedWholeAndTheNextOneRead)
{
    const std::string bytes = EncodeLinkMessage(3, std::string(10, 'x')) + EncodeLinkMessage(7, std::string(11, 'y')) +
                              EncodeLinkMessage(8, "ok");
    const std::vector<std::string> expected{"3:xxxxxxxxxx", "too large 7/11", "8:ok"};
    EXPECT_EQ(ReadByteByByte(bytes, 10), expected);
    // All at once as well.
    LinkMessageReader reader(10);
    reader.append(bytes);
    LinkMessage message;
    std::uint32_t size = 0;
    EXPECT_EQ(reader.next(message, size), LinkMessageReader::Next::Message);
    EXPECT_EQ(reader.next(message, size), LinkMessageReader::Next::TooLarge);
    EXPECT_EQ(reader.next(message, size), LinkMessageReader::Next::Message);
    EXPECT_EQ(message.text, "ok");
    EXPECT_EQ(reader.next(message, size), LinkMessageReader::Next::Nothing);
}

TEST(LinkMessages, TheFieldEscapeKeepsQuotesAndLineBreaksOutOfTheTextAndGivesThemBack)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Winter \"Frostbite\" Series", "Winter %22Frostbite%22 Series"},
        {"two\r\nlines", "two%0D%0Alines"},
        {"50% off", "50%25 off"},
        {"%22", "%2522"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::link::EscapeLinkField(c.text), c.escaped);
        EXPECT_EQ(platform::link::UnescapeLinkField(c.escaped), c.text);
    }
    // Escapes that are not two hex digits stand as they are.
    EXPECT_EQ(platform::link::UnescapeLinkField("100%"), "100%");
    EXPECT_EQ(platform::link::UnescapeLinkField("%zz%4"), "%zz%4");
    EXPECT_EQ(platform::link::UnescapeLinkField("%2c"), ",");
}

} // namespace
