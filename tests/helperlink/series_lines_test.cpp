#include "helperlink/series_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "helperlink/helper_link.h"
#include "platform/files/codepage.h"
#include "tests/support/system_names.h"

namespace {

TEST(SeriesLines, FieldsAreReadQuotedOrPlain)
{
    struct Case {
        const char* line;
        int field;
        const char* expected;
    };
    const Case cases[] = {
        {R"("compsailno","1234","17","")", 1, "compsailno"},
        {R"("compsailno","1234","17","")", 2, "1234"},
        {R"("compsailno","1234","17","")", 3, "17"},
        {R"("compsailno","1234","17","")", 4, ""},
        {R"("compsailno","1234","17","")", 5, ""},
        // Commas inside quotes are data; text after the closing quote up to the comma is ignored.
        {R"("k","a,b"junk,"c")", 2, "a,b"},
        {R"("k","a,b"junk,"c")", 3, "c"},
        // Plain fields lose leading and trailing blanks.
        {"rrat, 1.049 , 11,102", 2, "1.049"},
        {"rrat, 1.049 , 11,102", 4, "102"},
        // Escaped quotes and line breaks come back.
        {R"("serevent","Winter %22Frostbite%22%0DSeries","","")", 2, "Winter \"Frostbite\"\rSeries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " field " + std::to_string(c.field));
        EXPECT_EQ(helperlink::FieldAt(c.line, c.field), c.expected);
    }
}

TEST(SeriesLines, TheLineReaderEndsAtTheLastLineWithOrWithoutItsCarriageReturn)
{
    helperlink::LineReader ended("a\rb\r");
    EXPECT_EQ(ended.next(), "a");
    EXPECT_EQ(ended.next(), "b");
    EXPECT_FALSE(ended.atEnd());
    EXPECT_EQ(ended.next(), "");
    EXPECT_TRUE(ended.atEnd());

    helperlink::LineReader open("a\rlast");
    EXPECT_EQ(open.next(), "a");
    EXPECT_EQ(open.next(), "last");
    EXPECT_TRUE(open.atEnd());
}

TEST(SeriesLines, RecordMessagesKeepTheirValueInOneField)
{
    EXPECT_EQ(helperlink::RecordMessage("rrat", "1.049", " 11", "102"), "rrat,1.049, 11,102\r");
    const std::string text = helperlink::RecordMessage("compnotes", "a,b \"c\"\r\nd", " 11", " 0");
    EXPECT_EQ(text, "compnotes,a%2Cb %22c%22%0D%0Ad, 11, 0\r");
    EXPECT_EQ(helperlink::FieldAt(text.substr(0, text.size() - 1), 2), "a,b \"c\"\r\nd");
}

// The token comes in the environment, never on the command line, and is taken out of the
// environment so that a program the helper starts (a spreadsheet) does not inherit it.
TEST(HelperArguments, TheTokenComesFromTheEnvironmentWholeAndLeavesIt)
{
    const std::string token(64, 'f');
    ::setenv(platform::link::kHelperTokenVariable, token.c_str(), 1);
    const char* full[] = {"kmhelper", "/run/user/1000/keelmark/4242.sock", "20", " NHC1 "};
    const auto a = helperlink::ParseHelperArguments(4, full);
    EXPECT_EQ(a.server, "/run/user/1000/keelmark/4242.sock");
    EXPECT_EQ(a.step, platform::link::HelperStartStep::ProgressiveHandicap);
    EXPECT_EQ(a.mode, "NHC1");
    EXPECT_EQ(a.token, token);
    EXPECT_EQ(std::getenv(platform::link::kHelperTokenVariable), nullptr);

    const char* bare[] = {"kmhelper", "/tmp/s.sock"};
    const auto b = helperlink::ParseHelperArguments(2, bare);
    EXPECT_EQ(b.server, "/tmp/s.sock");
    EXPECT_EQ(b.step, platform::link::HelperStartStep::None);
    EXPECT_EQ(b.mode, "");
    EXPECT_EQ(b.token, "") << "without a token the helper works alone";
}

TEST(HelperArguments, ASocketNameWithAccentsIsTakenAsTheSystemGivesIt)
{
    // The main program names its socket in the program's texts; the system hands it over in UTF-8.
    const struct {
        const char* argument;
        const char* server;
    } cases[] = {
        {"/home/ren\xC3\xA9/.run/4242.sock", "/home/ren\xE9/.run/4242.sock"},
        {"/tmp/R\xC3\xA9gates d'\xC3\xA9t\xC3\xA9/s.sock", "/tmp/R\xE9gates d'\xE9t\xE9/s.sock"},
        {"/tmp/plain.sock", "/tmp/plain.sock"},
    };
    for (const auto& c : cases) {
        const char* argv[] = {"kmhelper", c.argument, "1", "--token", "0123"};
        const auto parsed = helperlink::ParseHelperArguments(5, argv);
        EXPECT_EQ(parsed.server, c.server);
        EXPECT_EQ(platform::files::Cp1252ToUtf8(parsed.server), c.argument);
    }
}

// Every name the system may give is taken with its bytes.
TEST(HelperArguments, EverySocketNameKeepsTheSystemsBytes)
{
    for (const auto& name : km::test::SystemNames()) {
        const std::string socket = "/tmp/" + name.bytes;
        const char* argv[] = {"kmhelper", socket.c_str(), "1"};
        const auto parsed = helperlink::ParseHelperArguments(3, argv);
        EXPECT_EQ(platform::files::NameToSystem(parsed.server), socket) << name.label;
    }
}

} // namespace
