// The results page published as a race officer publishes it, through the program's own template,
// options window, destination window and runner: a series without its event name asks for it when
// Publish is pressed, and the page written is the one with what was typed there.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/publishing/results_page_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace km::publishing::test {
namespace {

namespace sv = km::services;
using km::series::SER;

class PublishedPage : public ResultsPageTest {
protected:
    void SetUp() override
    {
        ResultsPageTest::SetUp();
        sv::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
        sv::PutSetting("Remember", "Republish", "0");
        for (const char* key : {"Wininet", "style"}) {
            sv::PutSetting("SkipOneTime", key, "1");
        }
        km::series::CurrentSeriesFolder = dir_.path();
        LoadTemplates();
    }
    void TearDown() override
    {
        sv::SetProgramFolder("");
        ResultsPageTest::TearDown();
    }

    km::test::TempDir dir_;
};

// Rows of the destination list.
constexpr int kWebdoc = 2;

TEST_F(PublishedPage, TheEventNamedWhenPublishIsPressedIsOnThatPage)
{
    SER.serevent = "";
    SER.servenue = "";
    const std::string file = dir_.file("results.htm");
    platform::ui::Script s;
    s.window("WinPublishOptions").press("BUTTON2");
    s.window("WinPublishWiz").pick("WHEREDESC", kWebdoc).type("WEBDOC", file).press("PUBLISH");
    km::test::AnswerMyMessage(s, "The series event name and/or venue has not been speficied.");
    s.window("WinSeriesOptions").type("EVENT", "Spring <Regatta>").type("VENUE", "Brixham").press("OK");
    km::test::AnswerMyMessage(s, "written OK.");
    PublishFromTemplate("", 1);
    EXPECT_TRUE(s.finished());
    const std::string page = km::test::ReadBytes(file);
    EXPECT_NE(page.find("<h1 class=\"eventname\">Spring &lt;Regatta&gt;</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2 class=\"venuename\">Brixham</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>Spring &lt;Regatta&gt;</title>"), std::string::npos) << page;
    // The results the options window asked for are on it once, without their window shown again.
    const std::string sally = "Sally";
    EXPECT_NE(page.find(sally), std::string::npos);
    EXPECT_EQ(page.find("`"), std::string::npos) << "no command or variable left";
}

} // namespace
} // namespace km::publishing::test
