/*
 * Sends mail through a local SMTP server and checks it from several sides: the envelope the server
 * was given, the raw message, the message as a mail reader takes it apart, and the log of the
 * session. The texts and file names go in as code page 1252 and must come out whole, while line
 * breaks in them must not add headers and the password must not appear in the log. The fixture
 * starts a server that knows one user, and each test sends at most one mail, read back as number
 * 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/codepage.h"
#include "platform/net/smtp.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"

namespace {

using km::test::SmtpTestServer;

TEST(MailAddresses, SplitsWhatTheUserTyped)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::net::MailAddresses("a@x.org"), V{"a@x.org"});
    // Both ; and , separate addresses. Of the first piece only the part in the angle brackets is
    // kept, the second loses its spaces, and the blank pieces are dropped.
    EXPECT_EQ(platform::net::MailAddresses(" Ann Lee <a@x.org>; b@y.org ,, "), (V{"a@x.org", "b@y.org"}));
    // The carriage return and the line feed each become a space, so the text stays on one line as
    // one odd address and cannot begin a Bcc header.
    EXPECT_EQ(platform::net::MailAddresses("a@x.org\r\nBcc: c@z.org"), V{"a@x.org  Bcc: c@z.org"});
    EXPECT_TRUE(platform::net::MailAddresses("  ").empty());
}

class SmtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SmtpTestServer::available()) {
            GTEST_SKIP() << "/usr/bin/python3 with aiosmtpd is not installed";
        }
        ASSERT_TRUE(smtp_.running());
        std::ofstream(dir_.file("results.htm"), std::ios::binary) << page_;
    }
    // The user is fixed to the one the server knows, so that a test changes the password alone.
    platform::net::SmtpAccount account(const std::string& password) const
    {
        return {"127.0.0.1", smtp_.port(), "race", password, 5000};
    }

    // The lone 0xE9 is not valid UTF-8, so finding it unchanged in the base64 text shows that
    // attachments are sent without conversion.
    const std::string page_ = "<html><p>Caf\xe9</p></html>\n";
    // smtp_ is built from the path of dir_ and has to come after it.
    km::test::TempDir dir_;
    SmtpTestServer smtp_{dir_.path(), "race", "s3cret!"};
};

TEST_F(SmtpTest, TheMailArrivesWithHeadersTextAndAttachment)
{
    platform::net::MailMessage message;
    message.from = "officer@club.org";
    // One entry may hold several addresses with names; it is split as in the test of
    // MailAddresses.
    message.to = {"Ann <ann@x.org>; bob@y.org"};
    message.cc = {"cat@z.org"};
    message.subject = "Spring \"Cup\"\r\nBcc: evil@x.org";
    message.text = "Hi\r\n\r\nResults attached.";
    message.attachments = {dir_.file("results.htm")};
    std::string log;
    const auto result = platform::net::SmtpSend(account("s3cret!"), message, log);
    ASSERT_TRUE(result.ok) << result.error << "\n" << log;

    // The comparison is exact: the Cc address is among the recipients, and the one written into
    // the subject is not.
    EXPECT_EQ(smtp_.envelope(1), "from officer@club.org\nto ann@x.org\nto bob@y.org\nto cat@z.org\n");
    const std::string mail = smtp_.message(1);
    EXPECT_NE(mail.find("From: officer@club.org\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("To: ann@x.org, bob@y.org\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Cc: cat@z.org\r\n"), std::string::npos);
    // The line break in the subject cannot add a header of its own.
    EXPECT_NE(mail.find("Subject: Spring \"Cup\"  Bcc: evil@x.org\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(mail.find("Results attached."), std::string::npos);
    EXPECT_NE(mail.find("filename=\"results.htm\""), std::string::npos);
    EXPECT_NE(mail.find("Content-Type: text/html"), std::string::npos);
    // The attachment is base64: "<html><p>Caf" + 0xE9 ... as sent.
    EXPECT_NE(mail.find("PGh0bWw+PHA+Q2Fm6TwvcD48L2h0bWw+Cg=="), std::string::npos) << mail;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

// Names and a subject beyond ASCII reach a mail reader whole (Python's email package reads the mail
// as the server got it), however long; a plain ASCII name goes exactly as it always has; and every
// line of the mail is 7-bit and short.
TEST_F(SmtpTest, AttachmentNamesAndTheSubjectReachTheMailReaderAsTheyWere)
{
    // The first two names are plain ASCII; the others have accents, great length, or characters
    // that mean something inside a header, such as quotes, a semicolon and a percent sign. The
    // dash 0x96 exists in code page 1252 but is a control character in Latin-1. The order matters,
    // as the types and the i < 2 below go by position.
    const std::vector<std::string> names = {
        "results.htm",
        "Competitor list.htm",
        "R\xe9gates d'\xe9t\xe9.htm",
        "Championnat d'\xe9t\xe9 de la C\xf4te d'Azur \x96 R\xe9gates du Pr\xe9sident \xe0 Saint-Trop\xe9z.jpg",
        "50% \xabprix\xbb *final*; \"x\".txt",
    };
    platform::net::MailMessage message;
    message.from = "officer@club.org";
    message.to = {"ann@x.org"};
    message.subject = "Championnat d'\xe9t\xe9 de la C\xf4te d'Azur \x96 r\xe9sultats, photos et nouvelles";
    for (const std::string& name : names) {
        // The file on disk has a UTF-8 name, while the message is given the path in code page
        // 1252, so sending has to convert the path to open the file.
        std::ofstream(dir_.file(platform::files::Cp1252ToUtf8(name)), std::ios::binary) << "bytes";
        message.attachments.push_back(dir_.path() + "/" + name);
    }
    std::string log;
    const auto result = platform::net::SmtpSend(account("s3cret!"), message, log);
    ASSERT_TRUE(result.ok) << result.error << "\n" << log;

    std::string expected = "subject\t" + platform::files::Cp1252ToUtf8(message.subject) + "\n";
    // One type for each name at the same position, following the name's extension; a new name
    // needs its type here.
    const std::vector<std::string> types = {"text/html", "text/html", "text/html", "image/jpeg", "text/plain"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string shown = platform::files::Cp1252ToUtf8(names[i]);
        // A plain name is the file name alone, as always; any other is in the content type too.
        const std::string name = i < 2 ? "" : shown;
        // Each line has the type, the file name and the name from the content type, split by tabs.
        // For results.htm the last is empty; for the third name both are the same text.
        expected += "attachment\t" + types[i] + "\t" + shown + "\t" + name + "\n";
    }
    EXPECT_EQ(smtp_.asRead(1), expected);

    // The raw mail is checked as well, because the mail reader's view no longer shows how a name
    // was written or how long the lines were.
    const std::string mail = smtp_.message(1);
    EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"results.htm\"\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"Competitor list.htm\"\r\n"), std::string::npos);
    std::istringstream lines(mail);
    for (std::string line; std::getline(lines, line);) {
        // 78 and the CR; libcurl's own line that names the parts' boundary is a little longer.
        if (!line.starts_with("Content-Type: multipart/")) {
            EXPECT_LE(line.size(), 79U) << line;
        }
        for (const char c : line) {
            // Without the cast, a signed char of 0x80 or more would be negative and pass as less
            // than 0x80.
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line;
        }
    }
}

TEST_F(SmtpTest, AWrongPasswordFailsWithALogThatHidesTheLogOn)
{
    platform::net::MailMessage message;
    message.from = "officer@club.org";
    message.to = {"ann@x.org"};
    message.subject = "x";
    std::string log;
    const auto result = platform::net::SmtpSend(account("wrong-pass"), message, log);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // AUTH in the log proves that the log-on was recorded, so the missing password is not just the
    // result of an empty log.
    EXPECT_NE(log.find("AUTH"), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong-pass"), std::string::npos) << log;
    // In an AUTH PLAIN reply the password follows a zero, race and a zero. Those six bytes fill
    // whole base64 groups, so the password's letters would look the same there; a user name of
    // another length could shift them.
    EXPECT_EQ(log.find("d3JvbmctcGFzcw"), std::string::npos) << log; // nor its base64 form
    EXPECT_TRUE(smtp_.message(1).empty());
}

TEST(SmtpFailures, ASilentServerEndsInATimeOut)
{
    km::test::SilentServer silent;
    platform::net::MailMessage message;
    message.from = "a@b.c";
    message.to = {"d@e.f"};
    std::string log;
    // In SMTP the server speaks first, so the client waits for a greeting that does not come, and
    // the 500 has to end that wait.
    const auto result = platform::net::SmtpSend({"127.0.0.1", silent.port(), "", "", 500}, message, log);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
