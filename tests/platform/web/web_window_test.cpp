// The web window on the real browser engine (offscreen): its size and the browser's place in it,
// pages from a local web server, keys typed into a page, and closing.
#include "platform/web/web_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/test_servers.h"
#include "tests/support/web_engine.h"

namespace platform::web {
namespace {

// The browser engine will not start inside its sandbox as the superuser, which the test machines
// may be (it ends the process); the pages these tests show are their own.
const bool kSandboxOff = (::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0), true);

class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (km::test::kBrowserEngineUnderSanitizer) {
            GTEST_SKIP() << "the browser engine's own code trips the address sanitizer";
        }
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        web_.page("event.htm", "<html><head><title>Spring Regatta</title></head>"
                               "<body><p>Results</p><input id=\"name\" autofocus></body></html>");
    }
    km::test::TempDir served_;
    km::test::WebTestServer web_{served_.path()};
};

TEST_F(WebWindowTest, TheBrowserFillsTheWindowButForTenPixelsAtEachEdge)
{
    WebWindow window("Web", 800, 600);
    EXPECT_EQ(window.caption(), "Web");
    EXPECT_EQ(window.client(), (Box{0, 0, 800, 600}));
    EXPECT_EQ(window.browser(), (Box{10, 10, 780, 580}));
    const Box sizes[][2] = {
        {{0, 0, 300, 200}, {10, 10, 280, 180}},
        {{0, 0, 1000, 700}, {10, 10, 980, 680}},
    };
    for (const auto& [client, browser] : sizes) {
        window.resizeClient(client.width, client.height);
        EXPECT_EQ(window.client(), client);
        EXPECT_EQ(window.browser(), browser);
    }
}

TEST_F(WebWindowTest, ShowsThePageAskedForAndTakesTheKeysTypedIntoIt)
{
    WebWindow window("Web", 800, 600);
    EXPECT_EQ(window.address(), "");
    window.go(web_.url("event.htm"));
    EXPECT_EQ(window.address(), web_.url("event.htm"));
    ASSERT_TRUE(window.waitForPage());
    EXPECT_EQ(window.runScript("document.title"), "Spring Regatta");
    window.runScript("document.getElementById('name').focus()");
    window.type("Laser 123");
    EXPECT_EQ(window.runScriptUntil("document.getElementById('name').value", "Laser 123"), "Laser 123");
}

TEST_F(WebWindowTest, APageThatCannotBeLoadedIsReportedAndClosingEndsTheWindow)
{
    WebWindow window("Web", 800, 600);
    window.go("http://127.0.0.1:" + std::to_string(km::test::FreePort()) + "/event.htm");
    EXPECT_FALSE(window.waitForPage());
    EXPECT_TRUE(window.isOpen());
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.client(), Box{});
}

} // namespace
} // namespace platform::web
