// The results site's lines for the club series against a reviewed golden file, and the plug-in
// template with its wizard driven by scripted input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/publishing/results_site_lines.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/series/col.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/publishing/results_page_support.h"
#include "tests/support/documents.h"

namespace km::publishing::test {
namespace {

using CsvLines = std::vector<std::string>;

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;

// Exercises the lines for the results site at two levels: built directly by BuildResultsCsv, and
// carried through the plug-in template into the site's form. The direct tests change the shared
// series record or a competitor, then look at the returned lines. The template tests put lambdas
// in place of the page writer, the destination window and the runner, queue the wizard's input in
// a Script, and only then call PublishFromTemplate, which plays that input. The runner lambda is
// where the finished page is picked up, because it receives the run with its HTMLQ.
class ResultsSite : public ResultsPageTest {
protected:
    static std::string Text(const CsvLines& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            // Each line gets its CRLF, the last one too, so the golden file has to end with a line
            // break.
            text += line + "\r\n";
        }
        return text;
    }
};

TEST_F(ResultsSite, TheLinesHoldThePublishedColumnsAndEveryRaceAsTheViewShowsThem)
{
    // The comma in the name forces the quoting that lines[1] is checked for; without the quotes
    // the name would fall into two columns.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.HELMNAME = "Brown, Tom"; });
    // Even when set to be published, the Exclude column has to stay out of the header.
    se::SetColumnPublish(se::kColField, "Exclude", "Yes");
    const CsvLines lines = BuildResultsCsv();
    km::test::ExpectGoldenFile(Text(lines), "exchange/results-site-club.csv");
    // One header and four competitors. The assertion also guards the indexing of lines[1] below.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_THAT(lines[0], HasSubstr(",Race 1,R2,R3,"));
    EXPECT_THAT(lines[1], HasSubstr(",\"Brown, Tom\","));
    EXPECT_EQ(lines[0].find("Exclude"), std::string::npos);
}

TEST_F(ResultsSite, HiddenUnsailedRacesAndExcludedCompetitorsAreLeftOut)
{
    se::SER.serhideunsailed = 1;
    se::SER.serhideexcluded = 1;
    ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    const CsvLines lines = BuildResultsCsv();
    EXPECT_EQ(lines[0].find("R3"), std::string::npos);
    // Header plus three: the excluded competitor, GBR 33, takes one line off the usual five.
    EXPECT_EQ(lines.size(), 4U);
    EXPECT_EQ(Text(lines).find("GBR 33"), std::string::npos);
}

TEST_F(ResultsSite, ThePluginTemplateCarriesTheLinesToTheSitesForm)
{
    CsvLines page;
    bool preview = false;
    // The window step would answer 2, which cancels. The runner is therefore reached only if the
    // window is skipped, and that is what the preview check relies on.
    const StepsForTest steps{PublishSteps{
        [](PublishRun&) { return 1; },
        [](PublishRun&) { return 2; },
        [&](PublishRun& run) {
            for (const std::string_view row : run.HTMLQ) {
                // The rows are views into the run's queue, while the page is read after the run,
                // so each one is copied.
                page.emplace_back(row);
            }
            preview = run.preview;
            return 0;
        },
    }};
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.HELMNAME = "Tom <Brown> & Co"; });
    sv::PutSetting("Remember", "VedoVivarOrganisation", "Brixham YC");
    Script s;
    s.window("WinSaveVedovivarToHTML").run([](Window& w) {
        EXPECT_EQ(w.caption(), "Send results to www.vedovivar.com");
        EXPECT_EQ(w.text("CANCEL"), "&Cancel");
        EXPECT_EQ(w.text("ORGANISATION"), "Brixham YC");
    });
    s.press("NEXT").type("YOURNAME", "Ros Officer").type("YOUREMAIL", "ro@example.org").press("NEXT");
    // After the first page CANCEL steps back: from the last page, where NEXT reads Finish, it
    // returns to the page before. The two presses that follow go forward again and finish.
    s.expect("NEXT", "&Finish").press("CANCEL").expect("NEXT", "&Next").press("NEXT").press("NEXT");
    PublishFromTemplate(km::test::FixturePath("../../keelmark/resources/publishing/plugins/vedovivar/template.htm"));
    EXPECT_TRUE(preview) << "the page goes to the browser without the destination window";
    std::string text;
    for (const std::string& line : page) {
        text += line + "\n";
    }
    EXPECT_THAT(text, HasSubstr("value=\"Ros Officer\""));
    EXPECT_THAT(text, HasSubstr("value=\"Brixham YC\""));
    EXPECT_THAT(text, HasSubstr("Tom &lt;Brown&gt; &amp; Co"));
    EXPECT_THAT(text, HasSubstr("readonly>\n"));
    EXPECT_EQ(sv::GetSetting("Remember", "VedoVivarEmail", ""), "ro@example.org");
}

// The form posts where the setting says, like the other services' addresses: a test or a moved site
// needs no new program.
TEST_F(ResultsSite, TheFormPostsToTheAddressTheSettingGives)
{
    struct Case {
        const char* setting; // blank: not set
        const char* action;
        const char* caption;
    };
    // A blank setting gives the built-in address. An address without a scheme gets http in front,
    // and its ampersand is escaped inside the attribute. Blanks around an address are dropped. The
    // caption shows the host, with its port if there is one, but no path.
    const Case cases[] = {
        {"", "https://www.vedovivar.com/keelmark/results.asp", "Send results to www.vedovivar.com"},
        {"127.0.0.1:8123/quiet/results?club=a&b", "http://127.0.0.1:8123/quiet/results?club=a&amp;b",
         "Send results to 127.0.0.1:8123"},
        {" https://results.example.org/form ", "https://results.example.org/form",
         "Send results to results.example.org"},
    };
    for (const Case& c : cases) {
        // The blank case has to stay first: nothing removes the setting once a later case has
        // stored it.
        if (*c.setting != '\0') {
            sv::PutSetting("Options", "VedoVivarFormAddress", c.setting);
        }
        std::string page;
        const StepsForTest steps{PublishSteps{
            [](PublishRun&) { return 1; },
            [](PublishRun&) { return 2; },
            [&page](PublishRun& run) {
                for (const std::string_view row : run.HTMLQ) {
                    page.append(row).append("\n");
                }
                return 0;
            },
        }};
        Script s;
        s.window("WinSaveVedovivarToHTML").expect("NEXT", "&Next").run([&c](Window& w) {
            EXPECT_EQ(w.caption(), c.caption);
        });
        s.press("NEXT").type("YOURNAME", "Ros").type("YOUREMAIL", "ro@example.org").press("NEXT").press("NEXT");
        PublishFromTemplate(
            km::test::FixturePath("../../keelmark/resources/publishing/plugins/vedovivar/template.htm"));
        // The closing quote is part of the expected text, so an address with anything added at its
        // end fails.
        EXPECT_THAT(page, HasSubstr("<form method=\"post\" action=\"" + std::string(c.action) + "\"")) << c.setting;
    }
}

TEST_F(ResultsSite, CancelOnTheFirstPageEndsThePublishing)
{
    int runs = 0;
    const StepsForTest steps{PublishSteps{
        [](PublishRun&) { return 1; },
        [](PublishRun&) { return 2; },
        [&](PublishRun&) {
            ++runs;
            return 0;
        },
    }};
    Script s;
    s.window("WinSaveVedovivarToHTML").press("CANCEL");
    PublishFromTemplate(km::test::FixturePath("../../keelmark/resources/publishing/plugins/vedovivar/template.htm"));
    EXPECT_EQ(runs, 0);
    // The default comes back, which shows that cancelling stored no name.
    EXPECT_EQ(sv::GetSetting("Remember", "VedoVivarName", "none"), "none");
}

} // namespace
} // namespace km::publishing::test
