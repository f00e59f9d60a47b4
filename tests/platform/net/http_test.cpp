/*
 * Fetches pages from a local web server and posts a form to it, then checks the result's flags,
 * status and body. In these results ok means that an answer came, whatever its status; timedOut
 * separates a server that stays silent from one that cannot be reached.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/http.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"

namespace {

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
    }

    km::test::TempDir dir_;
    km::test::WebTestServer web_{dir_.path()};
};

TEST_F(HttpTest, GetReturnsThePageAndItsStatus)
{
    // The 20 takes in the zero byte in the middle and the one that ends the literal, so the body
    // must not be cut at either.
    const std::string bytes("latest=2.26.1\n\0tail", 20);
    web_.page("updates.htm", bytes);
    const auto found = platform::net::HttpGet(web_.url("updates.htm"), 5000);
    EXPECT_TRUE(found.ok) << found.error;
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, bytes);

    // The 404 is an answer like any other: ok is true and the caller has to look at status.
    const auto missing = platform::net::HttpGet(web_.url("nothing.htm"), 5000);
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpTest, GetStopsReadingAtTheLimit)
{
    web_.page("big.htm", std::string(5000, 'x'));
    // The first 500 of the 5000 bytes are returned and the result is still ok, unlike HttpGetInto,
    // which refuses an answer that is too long.
    const auto result = platform::net::HttpGet(web_.url("big.htm"), 5000, 500);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, std::string(500, 'x'));
}

TEST_F(HttpTest, FormPostSendsEncodedFields)
{
    const auto result =
        platform::net::HttpPostForm(web_.url("submit"), {{"tit", "Spring \"Cup\" & Co"}, {"sail", "GBR 1\xe9"}}, 5000);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "ok");
    // A space goes as %20, and the & in the value as %26 because a bare one separates fields. The
    // single byte 0xE9 is sent as its UTF-8 form, C3 A9.
    EXPECT_EQ(web_.posts(), "/submit\ntit=Spring%20%22Cup%22%20%26%20Co&sail=GBR%201%C3%A9\n");
}

TEST(HttpFailures, ASilentServerEndsInATimeOutNotAHang)
{
    km::test::SilentServer silent;
    const auto result = platform::net::HttpGet("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", 300);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpFailures, NoServerIsAnErrorWithWords)
{
    // Nothing listens on the port, so the connection is refused well before the 2000 are up.
    const auto result = platform::net::HttpGet("http://127.0.0.1:" + std::to_string(km::test::FreePort()) + "/x", 2000);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
