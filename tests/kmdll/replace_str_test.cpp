/*
 * Runs ReplaceStr on small fixed buffers, checking both the text it leaves in place and that it
 * keeps within the size it is given.
 */
#include "kmdll/kmdll.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplaceCase {
    const char* name;
    std::string find;
    std::string replacement;
    std::string text;
    std::string expected;
};

class ReplaceStrCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceStrCases, ReplacesEveryOccurrenceInPlace)
{
    const ReplaceCase& c = GetParam();
    // std::string::copy adds no terminator, so the zero fill supplies it; a case's text must
    // therefore stay below 64 characters.
    char buffer[64] = {};
    c.text.copy(buffer, c.text.size());
    EXPECT_EQ(ReplaceStr(c.find.c_str(), c.replacement.c_str(), buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), c.expected);
}

// In NoOverlap the first two letters of "aaa" become "b" and the search goes on behind them,
// leaving "ba". The return value is 1 even where nothing is replaced, as with an empty find.
INSTANTIATE_TEST_SUITE_P(ReplaceStr, ReplaceStrCases,
                         ::testing::Values(ReplaceCase{"LineFeeds", "<10>", "\n", "a<10>b<10>", "a\nb\n"},
                                           ReplaceCase{"EmptyFindLeavesText", "", "x", "abc", "abc"},
                                           ReplaceCase{"FindLongerThanText", "abcd", "x", "abc", "abc"},
                                           ReplaceCase{"Growth", "x", "yy", "x", "yy"},
                                           ReplaceCase{"NoOverlap", "aa", "b", "aaa", "ba"},
                                           ReplaceCase{"ReplacedTextNotRescanned", "a", "aa", "aa", "aaaa"},
                                           ReplaceCase{"CaseSensitive", "A", "b", "aA", "ab"},
                                           ReplaceCase{"ShrinkToNothing", "<13>", "", "<13><13>", ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ReplaceStr, NeverWritesPastTheBuffer)
{
    // Eight characters would be needed for the full result, but a size of 6 holds five and the
    // terminator. That terminator overwrites the mark at index 5; those at 6 and 7 must survive.
    char buffer[8] = "xxxx";
    buffer[5] = '#';
    buffer[6] = '#';
    buffer[7] = '#';
    ReplaceStr("x", "yy", buffer, 6);
    EXPECT_EQ(std::string(buffer), "yyyyy");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(buffer[7], '#');
}

} // namespace
