/*
 * Checks two ways of sending mail: handing a message to the desktop's mail program through
 * xdg-email, and sending it over SMTP. For the first, a replaced program starter records the
 * command line in place of running it; for the second, a local test server and scripted answers to
 * the expected windows stand ready. SmapiSend needs a session opened by SmapiLogon, and gives code
 * 19 before it and again after SmapiLogoff.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "keelmark/services/mail.h"
#include "keelmark/services/mail_client.h"
#include "platform/process/start_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace {

namespace sv = km::services;

TEST(SmapiErrorText, NamesEveryCodeAndAnUnknownOne)
{
    EXPECT_EQ(sv::SmapiErrorText(0), "");
    EXPECT_EQ(sv::SmapiErrorText(1), "Message not sent");
    EXPECT_EQ(sv::SmapiErrorText(11), "Attachment Not Found");
    EXPECT_EQ(sv::SmapiErrorText(26), "Feature Not Supported");
    // 7 lies between known codes and 30 above the highest one checked, so a gap and an overrun
    // both have to reach the fallback text with the number in it.
    EXPECT_EQ(sv::SmapiErrorText(7), "Unknown MAPI error 7");
    EXPECT_EQ(sv::SmapiErrorText(30), "Unknown MAPI error 30");
}

class MailClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda writes to this fixture's started_, so TearDown has to take it out before the
        // fixture goes. Returning true makes the start count as a success.
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            started_ = args;
            started_.insert(started_.begin(), program);
            return true;
        });
    }
    void TearDown() override { platform::process::SetProgramStarter(nullptr); }
    std::vector<std::string> started_;
};

TEST_F(MailClientTest, WithoutASessionNothingIsHandedOver)
{
    sv::MailRecipientList to{{"a@x.org", 1}};
    EXPECT_EQ(sv::SmapiSend(to, {}, "s", "t"), 19);
    EXPECT_EQ(sv::SmapiLastError(), "Invalid Session");
    EXPECT_TRUE(started_.empty());
}

TEST_F(MailClientTest, RecipientsOfKindZeroAreToAndCopiesGoWithCc)
{
    km::test::TempDir dir;
    std::ofstream(dir.file("page.htm")) << "x";
    sv::MailRecipientList list{{"a@x.org", 0}, {"c@z.org", 2}, {"ignored@q.org", 5}};
    ASSERT_NE(sv::SmapiLogon("", ""), 0);
    EXPECT_EQ(sv::SmapiSend(list, {dir.file("page.htm")}, "Cup \"A\"", "Hi"), 0);
    // SmapiSend changes the caller's list: kind 0 is written back as 1. In the command line kind 1
    // becomes the bare last argument and kind 2 follows --cc, while kind 5 is left out. The quotes
    // in the subject need no escaping because the arguments travel as a list.
    EXPECT_EQ(list[0].kind, 1);
    EXPECT_EQ(started_, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Cup \"A\"", "--body", "Hi",
                                                  "--cc", "c@z.org", "--attach", dir.file("page.htm"), "a@x.org"}));
    EXPECT_EQ(sv::SmapiSend(list, {dir.file("gone.htm")}, "s", "t"), 11);
    EXPECT_EQ(sv::SmapiLastError(), "Attachment Not Found");
    sv::SmapiLogoff();
    EXPECT_EQ(sv::SmapiSend(list, {}, "s", "t"), 19);
}

TEST(SendSmtpMail, MissingSettingsAreWarnedOfAndTheFailureShown)
{
    km::test::SilentServer silent;
    platform::ui::Script s;
    // The empty sender address brings a warning but does not end the attempt, so a second window
    // with the failure follows and the result is 1. The timeout of 300 ms keeps the wait short.
    km::test::AnswerMyMessage(s, "Warning - no email address set up in SMTP tab of global options");
    km::test::AnswerMessageList(s, "There was a problem sending your email; details appear below.\r\n\r\n");
    sv::MailRecipientList to{{"a@x.org", 1}};
    sv::SmtpChoice choice;
    choice.server = {false, "127.0.0.1"};
    choice.port = {false, std::to_string(silent.port())};
    choice.from = {false, ""};
    choice.timeoutMs = 300;
    EXPECT_EQ(sv::SendSmtpMail(to, {}, "s", "t", choice), 1);
}

} // namespace
