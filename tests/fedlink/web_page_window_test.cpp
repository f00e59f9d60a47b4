// The web window on the real browser engine (offscreen): one window that later addresses load into,
// a new one after the user closed it, addresses that are no web pages refused, and keys typed into a
// page while the main window waits for its own input.
#include "fedlink/web_page_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"
#include "tests/support/web_engine.h"

namespace fedlink {
namespace {

// The browser engine will not start inside its sandbox as the superuser, which the test machines
// may be (it ends the process); the pages these tests show are their own.
const bool kSandboxOff = (::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0), true);

using platform::ui::Script;

std::string Page(const std::string& title)
{
    return "<html><head><title>" + title + "</title></head><body><input id=\"name\"></body></html>";
}

class WebPageWindowTest : public ::testing::Test {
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
        RegisterFedlinkWindows();
        web_.page("event.htm", Page("Spring Regatta"));
        web_.page("results.htm", Page("Division Results"));
    }
    void TearDown() override { CloseWebPageWindow(); }

    // The title of the page the web window shows once it has loaded.
    static std::string ShownTitle()
    {
        platform::web::WebWindow* form = WebPageWindow();
        if (form == nullptr || !form->waitForPage()) {
            return "(no page)";
        }
        return form->runScript("document.title");
    }

    km::test::TempDir served_;
    km::test::WebTestServer web_{served_.path()};
};

TEST_F(WebPageWindowTest, LaterAddressesLoadIntoTheOneWindowAndClosingItOpensANewOneNextTime)
{
    EXPECT_EQ(WebPageWindow(), nullptr);
    DISPLAYW(web_.url("event.htm"));
    platform::web::WebWindow* first = WebPageWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption(), "Web");
    EXPECT_EQ(first->client(), (platform::web::Box{0, 0, 800, 600}));
    EXPECT_EQ(ShownTitle(), "Spring Regatta");

    const std::string upperCase = "HTTP" + web_.url("results.htm").substr(4);
    DISPLAYW(upperCase);
    EXPECT_EQ(WebPageWindow(), first);
    EXPECT_EQ(first->address(), upperCase);
    EXPECT_EQ(ShownTitle(), "Division Results");

    first->close();
    EXPECT_EQ(WebPageWindow(), nullptr);
    DISPLAYW(web_.url("event.htm"));
    ASSERT_NE(WebPageWindow(), nullptr);
    EXPECT_EQ(WebPageWindow()->address(), web_.url("event.htm"));
    EXPECT_EQ(ShownTitle(), "Spring Regatta");
}

TEST_F(WebPageWindowTest, AnAddressThatIsNoWebPageIsRefusedWithAMessage)
{
    const char* const refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://127.0.0.1/event.htm",
        "mailto:ro@club.org",
        "/tmp/event.htm",
        "httpx://127.0.0.1/",
        "",
    };
    for (const std::string address : refused) {
        Script s;
        s.message("Only web pages (http and https addresses) are shown here");
        DISPLAYW(address);
        EXPECT_TRUE(s.finished()) << address;
        EXPECT_EQ(WebPageWindow(), nullptr) << address;
    }
}

TEST_F(WebPageWindowTest, AnAddressLongerThanTheWindowTakesIsCut)
{
    DISPLAYW(web_.url("event.htm?q=") + std::string(2100, 'x'));
    ASSERT_NE(WebPageWindow(), nullptr);
    EXPECT_EQ(WebPageWindow()->address().size(), 2083u);
    EXPECT_EQ(ShownTitle(), "Spring Regatta");
}

// The browser engine ends the whole process when it is started as the superuser inside its
// sandbox; Fedlink says why it shows no page instead.
TEST_F(WebPageWindowTest, AsTheSuperuserWithTheSandboxOnNoPageIsShownAndTheProgramGoesOn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser meets this";
    }
    const std::string saved =
        std::getenv("QTWEBENGINE_DISABLE_SANDBOX") ? std::getenv("QTWEBENGINE_DISABLE_SANDBOX") : "";
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    Script s;
    s.message("superuser");
    DISPLAYW(web_.url("event.htm"));
    if (!saved.empty()) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", saved.c_str(), 1);
    }
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(WebPageWindow(), nullptr);
}

TEST_F(WebPageWindowTest, KeysTypedInThePageReachItWhileTheMainWindowWaits)
{
    FedlinkState state;
    Script s;
    s.window("FormMain")
        .run([this](platform::ui::Window&) {
            DISPLAYW(web_.url("event.htm"));
            ASSERT_EQ(ShownTitle(), "Spring Regatta");
            WebPageWindow()->runScript("document.getElementById('name').focus()");
            WebPageWindow()->type("Ann Smith 42");
            EXPECT_EQ(WebPageWindow()->runScriptUntil("document.getElementById('name').value", "Ann Smith 42"),
                      "Ann Smith 42");
        })
        .close();
    RunMainForm(state);
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace fedlink
