/*
 * Fills the global LOCALEMQ table and checks what Translate returns for hits, misses, padded,
 * over-long and duplicate keys. The fixture empties LOCALEMQ and LOGQ around each test and
 * collects debug lines in a vector, so that a miss can be told apart from a log entry. The last
 * test stands outside the fixture and reads DebugLine's output from standard error.
 */
#include "keelmark/services/translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/services/log.h"
#include "keelmark/services/trace.h"

using namespace km::services;

namespace {

class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        LOCALEMQ.clear();
        LOGQ.clear();
        SetDebugSink([this](std::string_view line) { debug.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink's lambda holds this, so it must go before the fixture is destroyed.
        SetDebugSink({});
        LOCALEMQ.clear();
        LOGQ.clear();
    }
    std::vector<std::string> debug;
};

TEST_F(Translation, EmptyTableReturnsTheTextUnchangedAndSilently)
{
    EXPECT_EQ(Translate("Invalid Yes/No=  "), "Invalid Yes/No=  ");
    EXPECT_TRUE(debug.empty());
}

TEST_F(Translation, FoundComesBackClippedMissingExactlyAsPassed)
{
    LOCALEMQ.add("Message -", "Nachricht -   ");
    LOCALEMQ.add("Confirm -", "Frage -");
    EXPECT_EQ(Translate("Message -"), "Nachricht -");
    EXPECT_EQ(Translate("Message -   "), "Nachricht -"); // trailing blanks of the key do not count
    EXPECT_EQ(Translate("message -"), "message -");      // the lookup is case-sensitive
    EXPECT_EQ(Translate("Scoring error -  "), "Scoring error -  ");
}

TEST_F(Translation, AMissingTextGoesToTheDeveloperChannelNotTheLogBook)
{
    LOCALEMQ.add("Message -", "Nachricht -");
    Translate("Scoring error -  ");
    EXPECT_EQ(debug, std::vector<std::string>{"Translate 30 Scoring error -"});
    EXPECT_EQ(LOGQ.records(), 0u);
}

TEST_F(Translation, LongMessagesAreKeyedByTheirFirst99Characters)
{
    const std::string common(99, 'm');
    LOCALEMQ.add(common, "translated");
    // Both texts have 150 characters and differ only after the 99th, so they reach the same row.
    EXPECT_EQ(Translate(common + std::string(51, 'a')), "translated");
    EXPECT_EQ(Translate(common + std::string(51, 'b')), "translated");
    // Here the x is the 99th character and still part of the key; with no match, all 150
    // characters come back.
    EXPECT_EQ(Translate(std::string(98, 'm') + "x" + std::string(51, 'a')),
              std::string(98, 'm') + "x" + std::string(51, 'a'));
}

TEST_F(Translation, KeyCutAt99IsClippedAgain)
{
    const std::string head = std::string(97, 'k') + "  "; // 99 characters ending in blanks
    // The cut leaves 97 letters and two blanks, which equal this row only after a second clipping.
    LOCALEMQ.add(std::string(97, 'k'), "short key");
    EXPECT_EQ(Translate(head + "tail that makes it long"), "short key");
}

TEST_F(Translation, LineBreaksArePartOfTheKey)
{
    LOCALEMQ.add("Save changes?\nYes or no", "Speichern?\nJa oder nein");
    EXPECT_EQ(Translate("Save changes?\nYes or no"), "Speichern?\nJa oder nein");
}

TEST_F(Translation, RowsStayInOrderAndDuplicatesGiveTheFirstTranslation)
{
    LOCALEMQ.add("b", "2");
    LOCALEMQ.add("a", "1");
    // add() takes the row from rec and puts it ahead of the older b, so the lookup meets 0 before
    // 2.
    LOCALEMQ.rec = LocaleMessage{"b", "0"};
    LOCALEMQ.add();
    ASSERT_EQ(LOCALEMQ.records(), 3u);
    EXPECT_EQ(LOCALEMQ.rows[0].ENG, "a");
    EXPECT_EQ(LOCALEMQ.rows[1].LOC, "0");
    EXPECT_EQ(Translate("b"), "0");
}

TEST(DeveloperChannel, WritesToStandardErrorOnlyWhenAskedFor)
{
    // A value inherited from the shell would make the quiet case fail.
    unsetenv("KEELMARK_TRACE");
    testing::internal::CaptureStderr();
    DebugLine("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("KEELMARK_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    DebugLine("R\xE9gate");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "R\xC3\xA9gate\n"); // UTF-8 on the terminal
    unsetenv("KEELMARK_TRACE");
}

} // namespace
