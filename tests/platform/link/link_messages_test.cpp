/*
 * Checks how link messages are framed and how text fields are escaped. An encoded message is a
 * four-byte number and a four-byte text length, low byte first, then the text; the tests join
 * several of these and feed them to a reader, whole or a byte at a time. After an append, next is
 * called until it gives Nothing, because one append can complete several messages. A text over the
 * reader's limit comes back as TooLarge with its size, and reading goes on with the message behind
 * it.
 */
#include "platform/link/link_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::link::EncodeLinkMessage;
using platform::link::LinkMessage;
using platform::link::LinkMessageReader;

using platform::link::Msg;

// What the reader gave: a message's number and text, or for a refused one its size.
using Read = std::pair<Msg, std::string>;

// Feeds the bytes one at a time and collects what the reader gives.
std::vector<Read> ReadByteByByte(const std::string& bytes, std::size_t limit)
{
    LinkMessageReader reader(limit);
    std::vector<Read> got;
    LinkMessage message;
    std::uint32_t size = 0;
    for (const char c : bytes) {
        // The view points at this round's own c, so the reader may not go on using it after append
        // returns.
        reader.append(std::string_view(&c, 1));
        for (auto next = reader.next(message, size); next != LinkMessageReader::Next::Nothing;
             next = reader.next(message, size)) {
            // The number is taken for a refused message too, so next must fill in message.number
            // even when it gives TooLarge.
            got.emplace_back(message.number, next == LinkMessageReader::Next::TooLarge
                                                 ? "too large " + std::to_string(size)
                                                 : message.text);
        }
    }
    return got;
}

TEST(LinkMessages, MessagesArriveWholeHoweverTheBytesAreCut)
{
    // The middle message is complete with its header alone, and the last holds a zero byte, so its
    // text is built with an explicit length of 3.
    const std::string bytes = EncodeLinkMessage(Msg::EntryRecord, "rrat,1.049, 11,102\r") +
                              EncodeLinkMessage(Msg::Hello, "") +
                              EncodeLinkMessage(Msg::Results, std::string("a\0b", 3));
    const std::vector<Read> expected{
        {Msg::EntryRecord, "rrat,1.049, 11,102\r"}, {Msg::Hello, ""}, {Msg::Results, std::string("a\0b", 3)}};
    EXPECT_EQ(ReadByteByByte(bytes, 100), expected);
}

TEST(LinkMessages, AMessageBeyondTheLimitIsSkippedWholeAndTheNextOneRead)
{
    // Ten bytes of text are exactly the limit and pass; eleven are refused. The limit counts the
    // text alone: with the eight header bytes the first message would be over it too.
    const std::string bytes = EncodeLinkMessage(Msg::SeriesOptions, std::string(10, 'x')) +
                              EncodeLinkMessage(Msg::Competitors, std::string(11, 'y')) +
                              EncodeLinkMessage(Msg::Races, "ok");
    const std::vector<Read> expected{
        {Msg::SeriesOptions, "xxxxxxxxxx"}, {Msg::Competitors, "too large 11"}, {Msg::Races, "ok"}};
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

// The numbers are what the programs at both ends were built with: a message that moved to another
// number would reach a helper (or a main program) of another build as another message.
TEST(LinkMessages, EachMessageTravelsWithItsOwnNumber)
{
    // Each number is written out because the values have gaps: 11 is followed by 17.
    const std::pair<Msg, unsigned char> table[] = {
        {Msg::Attach, 1},
        {Msg::Hello, 2},
        {Msg::SeriesOptions, 3},
        {Msg::ScoringSystems, 4},
        {Msg::UserInterfaceRecords, 5},
        {Msg::Prizes, 6},
        {Msg::Competitors, 7},
        {Msg::Races, 8},
        {Msg::Results, 9},
        {Msg::Columns, 10},
        {Msg::ExtraRecords, 11},
        {Msg::TemplateName, 17},
        {Msg::NothingQueued, 18},
        {Msg::Closing, 19},
        {Msg::Rescore, 21},
        {Msg::QueuedCompetitors, 22},
        {Msg::EntryRecord, 27},
        {Msg::SeriesLevelRecord, 28},
        {Msg::AddCompetitor, 30},
        {Msg::SaveSeries, 31},
    };
    for (const auto& [message, number] : table) {
        const std::string bytes = EncodeLinkMessage(message, "x");
        // Attach with the text x must give 1 0 0 0, 1 0 0 0, x: nine bytes, zeros included.
        EXPECT_EQ(bytes, std::string({static_cast<char>(number), 0, 0, 0, 1, 0, 0, 0, 'x'})) << int{number};
    }
}

TEST(LinkMessages, TheFieldEscapeKeepsQuotesAndLineBreaksOutOfTheTextAndGivesThemBack)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The percent sign has to be escaped as well, or a typed %22 would come back as a quote. As
    // %2522 it decodes to a percent sign followed by the plain characters 22.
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
    // zz are not hex digits, and %4 ends one digit short.
    EXPECT_EQ(platform::link::UnescapeLinkField("%zz%4"), "%zz%4");
    // Lower-case hex digits are read too, though the escaped texts above have capitals.
    EXPECT_EQ(platform::link::UnescapeLinkField("%2c"), ",");
}

} // namespace
