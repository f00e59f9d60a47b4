// Uploads against a local web server with canned replies: the success test, the messages of a
// refusal and of silence, and a document that cannot be written is never posted.
#include "fedlink/results_upload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fedlink/xrr_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/local_server.h"
#include "tests/support/test_servers.h"

namespace fedlink {
namespace {

// The test for success skips white space at the front, is case-sensitive and ignores what follows
// the words. The fourth reply holds the words too, but after "Error: ", so it counts as a failure.
TEST(UploadSucceeded, OnlyARepliesThatBeginsWithTheWordsCounts)
{
    const std::pair<const char*, bool> cases[] = {
        {"Upload successful", true},
        {"  Upload successful - 5 results stored\r\n", true},
        {"upload successful", false},
        {"Error: Upload successful is what you wanted", false},
        {"", false},
    };
    for (const auto& [reply, success] : cases) {
        EXPECT_EQ(UploadSucceeded(reply), success) << reply;
    }
}

// Keeps what an upload tells the user. Each message is stored as "caption: text", so one
// comparison checks both. The callbacks from display() hold a pointer to this object, which must
// therefore stay in place and outlive the upload.
struct Shown {
    std::vector<std::string> messages;
    std::vector<std::string> statuses;
    UploadDisplay display()
    {
        return {
            [this](const std::string& text, const std::string& caption) { messages.push_back(caption + ": " + text); },
            [this](const std::string& text) { statuses.push_back(text); }};
    }
};

class UploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a machine without Python
        // reports these tests as skipped instead of failed.
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
    }
    km::test::TempDir dir_;
    km::test::TempDir temp_;
    // Members are built in the order of declaration, so dir_ has to stand above web_, which takes
    // its path. The documents are written to temp_, apart from the server's own folder.
    km::test::WebTestServer web_{dir_.path()};
    test::FixtureSeries series_ = test::TwoFleetSeries();
    Shown shown_;
};

TEST_F(UploadTest, AnAcceptedUploadPostsTheDocumentToTheAddressAndSaysSo)
{
    web_.page("post-reply", " Upload successful\n");
    EXPECT_TRUE(
        SubmitResults(temp_.path(), web_.url(""), series_.people, series_.boats, series_.identity, shown_.display()));
    EXPECT_TRUE(shown_.messages.empty());
    EXPECT_EQ(shown_.statuses.back(), "Upload completed successfully");
    const std::string posted = web_.posts();
    // The server logs a post as the path, a line end, the body and another line end. Searching
    // backwards from position 0 can match only at the very start.
    EXPECT_EQ(posted.rfind("/\n<?xml", 0), 0u) << posted.substr(0, 40);
    EXPECT_NE(posted.find("IFUploadCode=\"DRYPASS\""), std::string::npos);
    EXPECT_EQ(km::test::ReadBytes(temp_.file("ISAFout.xml")).size() + 3, posted.size()); // "/\n" and "\n"
}

// Both rounds write to the same ISAFout.xml. After each one the file must hold that round's code,
// while the server's log still has both posts.
TEST_F(UploadTest, ASecondSubmitReplacesTheCopyItsRunKeptAndPostsTheDocumentAgain)
{
    web_.page("post-reply", "Upload successful");
    for (const char* code : {"FIRST", "SECOND"}) {
        series_.identity.uploadCode = code;
        EXPECT_TRUE(SubmitResults(temp_.path(), web_.url(""), series_.people, series_.boats, series_.identity,
                                  shown_.display()))
            << code;
        EXPECT_NE(km::test::ReadBytes(temp_.file("ISAFout.xml")).find(std::string("IFUploadCode=\"") + code + "\""),
                  std::string::npos)
            << code;
    }
    EXPECT_TRUE(shown_.messages.empty());
    EXPECT_NE(web_.posts().find("IFUploadCode=\"FIRST\""), std::string::npos);
    EXPECT_NE(web_.posts().find("IFUploadCode=\"SECOND\""), std::string::npos);
}

TEST_F(UploadTest, ARefusalIsShownWithTheServicesOwnWords)
{
    web_.page("post-reply", "Invalid upload code DRYPASS");
    EXPECT_FALSE(
        SubmitResults(temp_.path(), web_.url(""), series_.people, series_.boats, series_.identity, shown_.display()));
    EXPECT_EQ(shown_.messages, (std::vector<std::string>{"ISAF upload failed: Invalid upload code DRYPASS"}));
    EXPECT_EQ(shown_.statuses.back(), "ISAF upload failed - Please correct and retry");
}

TEST(Upload, SilenceEndsInTheTimeOutAndAFailure)
{
    km::test::TempDir temp;
    // This server gives no answer, so only the time-out can end the call. The 500 at the end of
    // the call replaces the default that the other tests use, to keep the wait short.
    km::test::SilentServer silent;
    auto series = test::TwoFleetSeries();
    Shown shown;
    EXPECT_FALSE(SubmitResults(temp.path(), "http://127.0.0.1:" + std::to_string(silent.port()) + "/", series.people,
                               series.boats, series.identity, shown.display(), 500));
    // An ASSERT, because the next line reads messages[0], which does not exist in an empty list.
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].rfind("ISAF upload failed: httpSendRequest failed.", 0), 0u) << shown.messages[0];
}

TEST(Upload, ADocumentThatCannotBeWrittenIsNeverPosted)
{
    km::test::TempDir dir;
    km::test::WebTestServer web(dir.path());
    auto series = test::TwoFleetSeries();
    Shown shown;
    // The folder does not exist, so writing the document fails before anything is sent. The single
    // message is about the file, and the server's log stays empty.
    EXPECT_FALSE(SubmitResults(dir.file("no/such/folder"), web.url(""), series.people, series.boats, series.identity,
                               shown.display()));
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].rfind("ISAF Results: Error creating XML File", 0), 0u);
    EXPECT_EQ(web.posts(), "");
}

} // namespace
} // namespace fedlink
