// The template pass and the destination loop of a publishing run, with scripted steps in place of
// the results page writer, the destination window and the publish runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/ui/script.h"
#include "publishing_test_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using km::series::SER;
using Lines = std::vector<std::string>;

// Runs templates from text to delivered page. A test writes template files, queues the destination
// window's answers and calls PublishFromTemplate, which reads the file with its includes, carries
// out its commands, fills in its variables, calls the page writers and then loops between window
// and runner until an answer ends it. The scripted steps count their calls and keep what the
// runner was given in delivered and shown. Later sections test variable expansion and include
// reading on their own, and then the program's own templates, styles and effects. Answers must be
// queued before the call, since the window step takes them during the run.
class TemplatePass : public test::ScriptedRun {
protected:
    // The page that one run of the template (text) delivers.
    Lines Publish(const std::string& text)
    {
        const std::string file = Write("t/page.htm", text);
        // One answer is enough: 1 publishes and ends the run, so the window does not come back for
        // a second one.
        windowAnswers = {1};
        PublishFromTemplate(file);
        // A run that ends before the runner delivers nothing. The marker line makes that visible
        // in a comparison and avoids calling front on an empty list.
        return delivered.empty() ? Lines{"(nothing delivered)"} : delivered.front();
    }
};

// One template text and the page expected from it; what is shown in the trace when the case fails.
struct PassCase {
    const char* what;
    const char* text;
    Lines page;
};

TEST_F(TemplatePass, LinesAndCommands)
{
    // A blank venue serves the case of the variable that leaves nothing; the event's angle
    // brackets and ampersand serve the case that checks escaping.
    SER.servenue = "";
    SER.serevent = "Spring <Cup> & Co";
    // A command removes its whole line, including markup around it. Commands are recognised in
    // lower case only: in capitals the backtick opens a variable that has no closing one, so the
    // rest of the line is dropped and only the p tag is left.
    const PassCase cases[] = {
        {"a template of the results command alone gives the results page", "`html.resultswiz\n", {"<p>results</p>"}},
        {"a command line is consumed whole", "<div>`html.resultswiz</div>\n", {"<p>results</p>"}},
        {"ordinary lines pass unchanged", "<p>  plain  </p>\n<br>", {"<p>  plain  </p>", "<br>"}},
        {"lines between stop and start are dropped, commands included",
         "a\n`html.stop\nb\n`html.resultswiz\n`html.start\nc\n",
         {"a", "c"}},
        {"header lines are dropped", "<!-- `template.setmenutext('Mine') -->\nx\n", {"x"}},
        {"style and script commands stay for the runner",
         "<b>`html.style</b>\n`html.javascript\n",
         {"<b>`html.style</b>", "`html.javascript"}},
        {"a blank variable leaves nothing", "<p>`venue.name`</p>\n", {"<p></p>"}},
        {"a tag whose source variable is blank disappears",
         "<img src=\"`venue.burgee`\" alt=\"\">\n<i>x</i>\n",
         {"<i>x</i>"}},
        {"names are matched without regard to case and blanks",
         "<h1>` Event.Name `</h1>\n",
         {"<h1>Spring &lt;Cup&gt; &amp; Co</h1>"}},
        {"an unknown name shows as an error", "<p>`nosuchname`</p>\n", {"<p>`!ERR!nosuchname!ERR!`</p>"}},
        {"a command word in capitals is a variable without its closing backtick", "<p>`HTML.RESULTSWIZ\n", {"<p>"}},
        {"a template string definition is consumed", "`string.set(\"overall\",\"All boats\")\nx\n", {"x"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Publish returns the first delivered page, so without this every case would be compared
        // with the page of the first one.
        delivered.clear();
        EXPECT_EQ(Publish(c.text), c.page);
    }
}

TEST_F(TemplatePass, TemplateStringsAreDefinedForThePageWriters)
{
    std::string seen;
    resultsLines.clear();
    Publish(
        "`string.set(\"Overall\",\"All `boats\")\n`class.set(\"summary.col.race.td\",\"race\")\n`html.resultswiz\n");
    // Asked for after the run has ended, so the definitions outlast it. The name was defined with
    // a capital and is found in lower case.
    seen = sv::TemplateString("none", "overall");
    // The backtick inside the value becomes a blank, which with the blank before it gives two.
    EXPECT_EQ(seen, "All  boats");
    EXPECT_EQ(sv::TemplateString("none", "summary.col.race.td"), "race");
}

TEST_F(TemplatePass, PreparedLinesAreCopiedOnceByTheTextCommand)
{
    resultsLines.clear();
    // The results step hands these over as the run's prepared lines. It writes no lines of its own
    // here, so the page shows only what the text command copies.
    preparedLines = {"line 1", "line 2"};
    EXPECT_EQ(Publish("`html.resultswiz\n<pre>\n`html.textQ\n</pre>\n`html.textQ\n"),
              (Lines{"<pre>", "line 1", "line 2", "</pre>"}));
    // The first text command empties the queue, which is why the second one adds nothing after the
    // closing pre tag.
    EXPECT_TRUE(shown.TEXTQ.empty());
}

TEST_F(TemplatePass, ListCommandsWriteTheirPagesAndMarkTheirForms)
{
    SER.sernoticetitle = "Notice";
    SER.sernoticenotes = "Race 3 is cancelled";
    platform::ui::Script s;
    // BUTTON2 accepts the options; in the next test BUTTON1 cancels.
    s.window("WinPublishNoticeOptions").press("BUTTON2");
    EXPECT_EQ(Publish("<p>x</p>\n`html.paperwiz\n"),
              (Lines{"<p>x</p>", "<h3>", "Notice", "</h3>", "<p class=\"notes\">", "Race 3 is cancelled", "</p>"}));
    EXPECT_TRUE(shown.formNoticePaper);
    EXPECT_FALSE(shown.formCompetitors);
}

TEST_F(TemplatePass, ACancelledListWindowEndsTheRunWithoutAPage)
{
    platform::ui::Script s;
    s.window("WinPublishOnOffOptions").press("BUTTON1");
    Publish("<p>x</p>\n`html.onoffwiz\n<p>y</p>\n");
    // The line before the command had already been read, yet it is not delivered either:
    // cancelling drops the whole page.
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(windows, 0);
}

TEST_F(TemplatePass, TheTeamNationAndTrophyCommandsOpenTheirWizardsWhoseCancelEndsTheRun)
{
    sv::PutSetting("SkipOneTime", "Leader", "1");
    sv::PutSetting("SkipOneTime", "Volvo", "1");
    // The window that opens and the control that cancels it differ by command; in the team wizard
    // PREV acts as Cancel on the first page.
    const struct {
        const char* command;
        const char* window;
        const char* cancel;
        const char* caption;
    } cases[] = {
        {"`html.teamwiz", "WinSaveTeamToHTML", "PREV", "Publish team rankings"},
        {"`html.natstandingswiz", "WinPublishNations", "CANCEL", "Publish nation standings"},
        {"`html.natplacingswiz", "WinPublishNations", "CANCEL", "Publish nation placings"},
        {"`html.natresultswiz", "WinPublishNations", "CANCEL", "Publish nation results"},
        {"`html.natleaderboardwiz", "WinPublishNations", "CANCEL", "Publish nation leaderboard"},
        {"`html.youthwiz", "WinSaveVolvoToHTML", "CANCEL", "Nations Trophy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        delivered.clear();
        platform::ui::Script s;
        const std::string caption = c.caption;
        // Four commands share the nations window, so the window's name alone would not show which
        // one was opened; the caption does. The step is played later, inside Publish, and so has
        // its own copy of the text.
        s.window(c.window).run([caption](platform::ui::Window& w) { EXPECT_EQ(w.caption(), caption); });
        s.press(c.cancel);
        EXPECT_EQ(Publish(std::string("<p>x</p>\n") + c.command + "\n"), Lines{"(nothing delivered)"});
    }
}

TEST_F(TemplatePass, TheResultsCommandMarksTheResultsForm)
{
    Publish("`html.resultswiz\n");
    EXPECT_TRUE(shown.formResults);
    EXPECT_FALSE(shown.xrrPage);
}

// ---- Template variables -----------------------------------------------------------------------

using TemplateVariables = test::ScriptedRun;

TEST_F(TemplateVariables, EveryVariableHasItsValueEscaped)
{
    SER.serlistface = "Arial";
    SER.serlistsize = 11;
    SER.serlistcolour = 0x0000FF; // red in the lowest byte
    SER.servenueburgee = "club.gif";
    SER.servenuewebsite = "https://club.example/?a=1&b=2";
    SER.servenueemail = "sec@club.example";
    SER.servenue = "Bay \"Club\"";
    SER.sereventburgee = "cup.png";
    SER.sereventwebsite = "cup.example";
    SER.sereventemail = "race@cup.example";
    SER.serevent = "Cup";
    SER.sereventeid = "kms42";
    km::series::CurrentSeriesFile = "/races/o'brien.blw";
    sv::PutSetting("Remember", "VedoVivarName", "A <b>");
    sv::PutSetting("Remember", "VedoVivarEmail", "a@b.example");
    // Values come out escaped: the ampersand, angle brackets, double quote and apostrophe are all
    // covered. The last name is known but has no value, so it gives nothing, unlike an unknown
    // name, which gives the error mark.
    const std::pair<const char*, std::string> expected[] = {
        {"view.fontface", "Arial"},
        {"view.fontsize", "11"},
        {"view.fontcolour", "rgb(255,0,0)"},
        {"venue.burgee", "club.gif"},
        {"venue.web", "https://club.example/?a=1&amp;b=2"},
        {"venue.email", "sec@club.example"},
        {"venue.name", "Bay &quot;Club&quot;"},
        {"event.burgee", "cup.png"},
        {"event.web", "cup.example"},
        {"event.email", "race@cup.example"},
        {"event.name", "Cup"},
        {"version", "2.25.10"},
        {"event.id", "kms42"},
        {"filename", "/races/o&#039;brien.blw"},
        {"vedovivar.name", "A &lt;b&gt;"},
        {"vedovivar.email", "a@b.example"},
        {"zoruzirov.izianisation", ""},
    };
    for (const auto& [name, value] : expected) {
        // The brackets show that a blank value leaves nothing behind, not even a blank.
        EXPECT_EQ(ExpandTemplateVars(std::string("[`") + name + "`]"), "[" + value + "]") << name;
    }
    const std::string year = ExpandTemplateVars("`date.year`");
    EXPECT_EQ(year.size(), 4u);
    // The year comes from the clock, so only its form and a lower bound can be checked. Comparing
    // as text works because both sides have four digits.
    EXPECT_GE(year, "2024");
}

// A burgee's picture named as the system names it, in a folder whose name Windows-1252 cannot spell
// or whose bytes make no character: the page (written in UTF-8, each byte of the program's text its
// character) gives the browser an address that leads to the very file.
TEST_F(TemplateVariables, ABurgeeOfAnyNameIsAddressedByItsOwnBytes)
{
    // The path a browser takes from the page's address: the page's UTF-8 with each "%XX" as its byte.
    const auto browsed = [](const std::string& address) {
        // The program's text has one byte per character. Converting it to UTF-8 gives the bytes
        // that stand in the page, which is what a browser starts from.
        const std::string utf8 = platform::files::Cp1252ToUtf8(address);
        std::string path;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            // The bound makes sure that two characters follow the percent sign; %C3, for example,
            // becomes the single byte 0xC3.
            if (utf8[i] == '%' && i + 2 < utf8.size()) {
                path += static_cast<char>(std::stoi(utf8.substr(i + 1, 2), nullptr, 16));
                // Skips the two hex digits; the loop's own step passes the percent sign.
                i += 2;
            } else {
                path += utf8[i];
            }
        }
        return path;
    };
    // The first name has letters that Windows-1252 lacks. The second mixes a lone 0xE9 byte, which
    // is not valid UTF-8, with a properly encoded letter, so neither decoding alone would bring
    // both names through.
    for (const std::string native : {"/club/\u0141\u00f3d\u017a/burgee.gif", "/club/r\xe9sultats/Caf\u00e9.gif"}) {
        SCOPED_TRACE(native);
        // The native name is turned into the program's text first, as the series fields hold text
        // in that form.
        SER.sereventburgee = platform::files::NameFromSystem(native);
        SER.servenueburgee = platform::files::NameFromSystem(native);
        EXPECT_EQ(browsed(ExpandTemplateVars("`event.burgee`")), native);
        EXPECT_EQ(browsed(ExpandTemplateVars("`venue.burgee`")), native);
    }
}

TEST_F(TemplateVariables, AnOpeningBacktickWithoutItsCloseDropsTheRest)
{
    // The first variable is closed and is filled in. The second is not, so it goes with everything
    // after it, and the blank before it goes too.
    EXPECT_EQ(ExpandTemplateVars("<p>a `version` b `version"), "<p>a 2.25.10 b");
}

// ---- Includes ---------------------------------------------------------------------------------

class Includes : public test::ScriptedRun {
protected:
    Lines Read(const std::string& file)
    {
        Lines lines;
        ReadTemplateFile(lines, file);
        return lines;
    }
};

TEST_F(Includes, NestAndAreFoundBesideTheIncludingFile)
{
    // The include is written with a backslash and must still find the file. The x and y beside the
    // command vanish with its line.
    const std::string main = Write("T/main.htm", "top\nx `html.include('parts\\head.htm') y\nbottom\n");
    // The inner path counts from the folder of head.htm, which is T/parts, and not from that of
    // main.htm.
    Write("T/parts/head.htm", "head 1\n`html.include('inner/deep.htm')\nhead 2\n");
    Write("T/parts/inner/deep.htm", "deep\r\n");
    // A decoy: if nested includes were looked up from the first template's folder, this line would
    // show up in the result.
    Write("T/inner/deep.htm", "wrong folder\n");
    EXPECT_EQ(Read(main), (Lines{"top", "head 1", "deep", "head 2", "bottom"}));
}

TEST_F(Includes, AFileThatIncludesItselfIsReportedAndNotFollowed)
{
    const std::string a = Write("T/a.htm", "a1\n`html.include('b.htm')\na2\n");
    // The path back to a.htm is spelt differently from the one it was opened by, so the loop is
    // only noticed if the files are compared and not the text of the include.
    Write("T/b.htm", "b1\n`html.include('../T/a.htm')\nb2\n");
    platform::ui::Script s;
    km::test::AnswerMyMessage(s, "includes itself");
    // Only the repeated include is left out; the rest of b.htm and then the rest of a.htm are
    // still read.
    EXPECT_EQ(Read(a), (Lines{"a1", "b1", "b2", "a2"}));
}

TEST_F(Includes, AMissingIncludeIsReportedAndTheRestIsRead)
{
    const std::string main = Write("T/main.htm", "one\n`html.include('gone.htm')\ntwo\n");
    platform::ui::Script s;
    // The message must hold the full path, so that the user can see where the file was looked for.
    km::test::AnswerMyMessage(s, dir_.file("T/gone.htm"));
    EXPECT_EQ(Read(main), (Lines{"one", "two"}));
}

TEST_F(Includes, AMissingTemplateIsReportedAndTheDestinationWindowStillComes)
{
    platform::ui::Script s;
    km::test::AnswerMyMessage(s, dir_.file("none.htm"));
    windowAnswers = {1};
    PublishFromTemplate(dir_.file("none.htm"));
    EXPECT_EQ(windows, 1);
    // Asserted because the next line takes the first delivered page.
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(delivered.front().empty());
}

// Files n0, n1, ... of `textLines` lines each, each including the next `includes` times (the last
// one includes nothing), and main.htm: "top", `topIncludes` includes of n0, "bottom".
struct IncludeChain {
    const char* what;
    int files;
    int textLines;
    int includes;
    int topIncludes;
    const char* message; // the one message the reading gives; blank: none
};

// The lines such a chain brings: each file's text lines, once for every way of reaching it.
std::size_t ChainLines(const IncludeChain& c)
{
    // The sum follows the ways of reaching each file, which start at topIncludes and are
    // multiplied by includes at every level. For 2 files of 3000 lines with 25 includes it is 3000
    // + 25 * 3000 = 78000.
    std::size_t lines = 0;
    auto reached = static_cast<std::size_t>(c.topIncludes);
    for (int i = 0; i < c.files; ++i) {
        lines += reached * static_cast<std::size_t>(c.textLines);
        reached *= static_cast<std::size_t>(c.includes);
    }
    return lines;
}

TEST_F(Includes, APageOfIncludesIsBoundedAndEachLimitIsToldOnce)
{
    // The doubling case would bring 30 * 16383 = 491490 lines. The second case has no text at all,
    // but would open files 1 + 20 + 400 + 8000 + 160000 times, so counting text lines alone would
    // not bound it. The last case, at 78000 lines, stays under the bound of 100000 and must be
    // read whole.
    const IncludeChain cases[] = {
        {"a page that doubles with every file stops at its bound", 14, 30, 2, 1,
         "The template's includes hold too many lines; not read from here on:"},
        {"files of nothing but includes are bounded as well", 5, 0, 20, 1,
         "The template's includes hold too many lines; not read from here on:"},
        {"a chain one too deep, reached twice, is told once", 33, 1, 1, 2,
         "The template's includes are nested too deeply; not read:"},
        {"a user's page of large includes is read whole", 2, 3000, 25, 1, ""},
    };
    for (const IncludeChain& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the start of the array is the case's index, so each chain gets a
        // folder of its own. This needs c to be a reference into the array.
        const std::string folder = std::string("chain-") + std::to_string(&c - cases) + "/";
        for (int i = 0; i < c.files; ++i) {
            std::string text;
            for (int k = 0; k < c.textLines; ++k) {
                text += "<p>n" + std::to_string(i) + " line " + std::to_string(k) + "</p>\n";
            }
            // The last file has no next one, so it gets no includes.
            for (int k = 0; i + 1 < c.files && k < c.includes; ++k) {
                text += "`html.include('n" + std::to_string(i + 1) + ".htm')\n";
            }
            Write(folder + "n" + std::to_string(i) + ".htm", text);
        }
        std::string top = "top\n";
        for (int k = 0; k < c.topIncludes; ++k) {
            top += "`html.include('n0.htm')\n";
        }
        const std::string main = Write(folder + "main.htm", top + "bottom\n");
        // Collects the messages instead of showing them, so that their number can be checked; it
        // must exist before the reading starts.
        sv::MessageCatcher caught;
        const Lines lines = Read(main);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "top");
        // Reaching a limit leaves out includes only: main.htm is still read to its end.
        EXPECT_EQ(lines.back(), "bottom");
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(caught.messages().empty());
            // The two extra lines are top and bottom from main.htm itself.
            EXPECT_EQ(lines.size(), ChainLines(c) + 2);
        } else {
            // One message, naming the first file it leaves out.
            EXPECT_EQ(caught.messages().size(), 1u) << ::testing::PrintToString(caught.texts());
            const std::string first = caught.messages().empty() ? std::string() : caught.texts().front();
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the expected text.
            EXPECT_EQ(first.rfind(c.message, 0), 0u) << first;
            // The smaller of the chain's own lines and the bound, plus top and bottom. For the
            // chain without text that leaves exactly those two.
            EXPECT_LE(lines.size(), std::min<std::size_t>(ChainLines(c), 100000) + 2);
        }
    }
}

TEST_F(Includes, LinesAreCutAt1000CharactersWithoutControlCharacters)
{
    // The tab is dropped and not replaced, so a and b close up; the second line, 1200 characters
    // long, is cut to 1000.
    const std::string main = Write("T/long.htm", "a\tb\r\n" + std::string(1200, 'x') + "\n");
    const Lines lines = Read(main);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], std::string(1000, 'x'));
}

// ---- The destination loop ---------------------------------------------------------------------

struct LoopCase {
    const char* what;
    // What the destination window answers, in order: 1 publishes, 2 cancels, 100 goes back to the
    // template and 101 publishes and asks for the window again.
    std::vector<std::int32_t> answers;
    // Whether the window asks for a preview, after which it is shown again even though the answer
    // was 1.
    bool previews;
    int runnerAnswer;
    int windows;
    int runs;
    int resultsPages;
};

TEST_F(TemplatePass, DestinationWindowAnswers)
{
    const std::string file = Write("t/page.htm", "`html.resultswiz\n");
    // Only Back runs the page writer again: with 100, 100, 1 the window shows three times, the
    // page is written three times and published once. In the failing case the second queued answer
    // is not used, as the runner's 1 ends the run at once.
    const LoopCase cases[] = {
        {"Cancel ends without publishing", {2}, false, 0, 1, 0, 1},
        {"Publish publishes once", {1}, false, 0, 1, 1, 1},
        {"Publish again shows the window again", {101, 101, 1}, false, 0, 3, 3, 1},
        {"Preview shows the window again", {1, 2}, true, 0, 2, 1, 1},
        {"a failing runner ends the run", {101, 1}, false, 1, 1, 1, 1},
        {"Back runs the template again, page writers included", {100, 100, 1}, false, 0, 3, 1, 3},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters belong to the fixture and go on adding up, so each case starts them from
        // zero.
        windows = runs = resultsPages = 0;
        // Assigning replaces the whole queue, including the answer that the failing case leaves
        // behind.
        windowAnswers.assign(c.answers.begin(), c.answers.end());
        windowPreviews = c.previews;
        runnerAnswer = c.runnerAnswer;
        PublishFromTemplate(file);
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(resultsPages, c.resultsPages);
    }
}

TEST_F(TemplatePass, BackRebuildsThePageFromAFreshQueue)
{
    const std::string file = Write("t/page.htm", "<h1>x</h1>\n`html.resultswiz\n");
    // Back, then Publish. If the second pass wrote into the queue of the first, the heading and
    // the results would both appear twice.
    windowAnswers = {100, 1};
    PublishFromTemplate(file);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered.front(), (Lines{"<h1>x</h1>", "<p>results</p>"}));
}

TEST_F(TemplatePass, ACancelledPageWriterEndsTheRunAndRestoresTheSavedBurgees)
{
    const std::string file = Write("t/page.htm", "`html.resultswiz\n<p>after</p>\n");
    // No runner has been called at this point, so there is nothing to put back and the name must
    // stay as it is.
    SER.servenueburgee = "temp-copy.jpg";
    resultsAnswer = 2;
    PublishFromTemplate(file);
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(SER.servenueburgee.str(), "temp-copy.jpg") << "a new run has no saved copies yet";

    // Back into a page writer that is then cancelled: the runner's copies go back.
    resultsAnswer = 1;
    // Publish again lets the runner note its copies and brings the window back; Back then calls
    // the page writer a second time.
    windowAnswers = {101, 100};
    int pages = 0;
    StepsForTest steps{PublishSteps{
        [&](PublishRun&) { return ++pages == 1 ? 1 : 2; },
        [&](PublishRun&) {
            const std::int32_t answer = windowAnswers.front();
            windowAnswers.pop_front();
            return answer;
        },
        [&](PublishRun& run) {
            // Stands in for the real runner's saving of the burgee names: they are kept in the
            // run, and the end of the run must write them back to the series.
            run.savedVenueBurgee = "kept.gif";
            run.savedEventBurgee = "cup.gif";
            return 0;
        },
    }};
    PublishFromTemplate(file);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(SER.servenueburgee.str(), "kept.gif");
    EXPECT_EQ(SER.sereventburgee.str(), "cup.gif");
}

TEST_F(TemplatePass, TheResultsSiteSubmissionGoesToThePreviewWithoutTheWindow)
{
    const std::string file = Write("t/page.htm", "`html.sailracerwiz\n<p>x</p>\n");
    platform::ui::Script s;
    // Three presses take the wizard from its first page through to Finish without any typing.
    s.window("WinSaveVedovivarToHTML").press("NEXT").press("NEXT").press("NEXT");
    PublishFromTemplate(file);
    // No answer was queued, because for this command the runner is called directly with the
    // preview switched on.
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(deliveredPreview.front());
}

TEST_F(TemplatePass, AMissingMenuRowIsReported)
{
    platform::ui::Script s;
    km::test::AnswerMyMessage(s, "Missing template 3");
    // With a blank file name the number chooses a row of the menu table; there is no third row
    // here.
    PublishFromTemplate("", 3);
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(TemplatePass, TheChosenMenuRowNamesTheTemplate)
{
    // The record is filled and then added, so the same record can be filled again for the next
    // row.
    TEMPLATENAMEQ.rec.FILEPATH = Write("t/first.htm", "<p>first</p>\n");
    TEMPLATENAMEQ.add();
    TEMPLATENAMEQ.rec.FILEPATH = Write("t/second.htm", "<p>second</p>\n");
    TEMPLATENAMEQ.add();
    windowAnswers = {1};
    // Rows count from 1, so 2 means the second one added.
    PublishFromTemplate("", 2);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered.front(), (Lines{"<p>second</p>"}));
}

TEST_F(TemplatePass, TheProposedFileNameComesFromTheWriterTheAdhocSettingOrTheSeriesFile)
{
    const std::string file = Write("t/page.htm", "<p>x</p>\n");
    km::series::CurrentSeriesFile = dir_.file("races/Spring.blw");
    km::series::CurrentSeriesFolder = dir_.file("races");
    PublishFromTemplate(file);
    // With neither a writer's name nor a stored path, the series file's name is used, with its
    // ending changed to htm.
    EXPECT_EQ(shown.PublishFile, dir_.file("races/Spring.htm"));
    EXPECT_TRUE(shown.fileFromAdhoc);

    sv::PutSetting("paths", "adhoc", "/pages/last.htm");
    PublishFromTemplate(file);
    // The stored path now wins over the name taken from the series file.
    EXPECT_EQ(shown.PublishFile, "/pages/last.htm");
    EXPECT_TRUE(shown.fileFromAdhoc);

    resultsLines.clear();
    PublishRun proposed;
    StepsForTest steps{PublishSteps{[](PublishRun& run) {
                                        run.PublishFile = "/pages/results.htm";
                                        return 1;
                                    },
                                    [&proposed](PublishRun& run) {
                                        // The run is copied while the window step has it, because
                                        // the cancel that follows means no runner gets to see it.
                                        proposed = run;
                                        return 2;
                                    },
                                    [](PublishRun&) { return 0; }}};
    PublishFromTemplate(Write("t/results.htm", "`html.resultswiz\n"));
    EXPECT_EQ(proposed.PublishFile, "/pages/results.htm");
    // A name proposed by the page writer comes before the stored path, which is still set here,
    // and is not marked as an ad hoc one.
    EXPECT_FALSE(proposed.fileFromAdhoc);
}

// ---- The program's own templates, styles and effects -------------------------------------------

class ShippedFiles : public test::ScriptedRun {
protected:
    void SetUp() override
    {
        ScriptedRun::SetUp();
        // Points the program at the real resource folder, after the base class has set up its own
        // state, so these tests read the templates that users get.
        sv::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    }
    // Every line of a loaded style or effect, as the runner writes it: with its variables filled in.
    static void ExpectNoUnknownVariables(const FileLineTable& lines, const std::string& name)
    {
        // An empty table would pass the loop below without a single check, so it is refused first.
        EXPECT_FALSE(lines.rows.empty()) << name;
        for (const auto& line : lines.rows) {
            EXPECT_EQ(ExpandTemplateVars(line.STR).find("!ERR!"), std::string::npos) << name << ": " << line.STR;
        }
    }
};

TEST_F(ShippedFiles, TheYouthPluginTemplatePublishesTheNationsTrophy)
{
    SER.serevent = "Youth Worlds";
    sv::PutSetting("SkipOneTime", "Volvo", "1");
    // The wizard takes its series files from these settings, which is why the script can press
    // through it without choosing any.
    sv::PutSetting("volvo", "f1", km::test::FixturePath("championship/champ-laser.blw"));
    sv::PutSetting("volvo", "f2", km::test::FixturePath("championship/champ-rsx.blw"));
    platform::ui::Script s;
    s.window("WinSaveVolvoToHTML").press("NEXT").press("NEXT").press("NEXT");
    windowAnswers = {1};
    PublishFromTemplate(sv::ProgramFolder() + "/plugins/youth/template.htm");
    ASSERT_EQ(delivered.size(), 1u);
    std::string whole;
    for (const std::string& line : delivered.front()) {
        whole += line + "\n";
    }
    for (const char* part : {"<title>Youth Worlds - Nations Trophy</title>", "`html.style", "<th>MNA</th>",
                             "<td>GBR</td>", "`html.javascript", "</html>"}) {
        EXPECT_NE(whole.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(whole.find("!ERR!"), std::string::npos);
}

TEST_F(ShippedFiles, TheResultsTemplatesLeadThePublishMenu)
{
    // Fills the menu table from the program folder; the order checked below is the order in which
    // the menu shows its rows.
    LoadTemplates();
    ASSERT_GE(TEMPLATENAMEQ.records(), 2u);
    EXPECT_EQ(TEMPLATENAMEQ.rows[0].TEXT, "&Results...");
    EXPECT_EQ(sv::FileNameOf("", TEMPLATENAMEQ.rows[0].FILEPATH), "Results.htm");
    EXPECT_EQ(TEMPLATENAMEQ.rows[1].TEXT, "Results for &printing...");
    EXPECT_EQ(TEMPLATENAMEQ.rows[1].SEPAFTER, 1);
}

TEST_F(ShippedFiles, TheResultsTemplateBuildsAWholePageAroundTheResults)
{
    SER.serevent = "Spring Series";
    LoadTemplates();
    windowAnswers = {1};
    PublishFromTemplate("", 1);
    ASSERT_EQ(delivered.size(), 1u);
    const Lines& page = delivered.front();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.front(), "<!DOCTYPE html>");
    EXPECT_EQ(page.back(), "</html>");
    std::string whole;
    for (const std::string& line : page) {
        whole += line + "\n";
    }
    // The style and script commands must still be there as text: the template pass leaves them for
    // the runner to fill in.
    for (const char* part : {"<title>Spring Series</title>", "`html.style", "<p>results</p>", "`html.javascript"}) {
        EXPECT_NE(whole.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(whole.find("!ERR!"), std::string::npos);
    EXPECT_EQ(whole.find("<img"), std::string::npos) << "no burgees: no image tags";
    EXPECT_TRUE(shown.formResults);
}

// The row of the Publish menu with that text; 0 when the menu has none.
long MenuRow(std::string_view text)
{
    for (std::size_t i = 0; i < TEMPLATENAMEQ.rows.size(); ++i) {
        if (TEMPLATENAMEQ.rows[i].TEXT == text) {
            // Counted from 1, as PublishFromTemplate expects, which leaves 0 free to mean not
            // found.
            return static_cast<long>(i) + 1;
        }
    }
    return 0;
}

TEST_F(ShippedFiles, ThePrintedListsAreInThePublishMenuTheFlightsOnlyForQualifyingSeries)
{
    // Leaves one cleared record in the table, so the first load of the menu sees APPLE at 0.
    km::series::UIQ.free();
    km::series::UIQ.clearRecord();
    km::series::UIQ.add();
    LoadTemplates();
    for (const char* item :
         {"&Competitor list...", "Sign on/off &list of competitors...", "Sign on/off &sheet...",
          "Declaration of re&tirements...", "Declaration of alternative &penalties...", "&Note paper..."}) {
        EXPECT_NE(MenuRow(item), 0) << item;
    }
    EXPECT_EQ(MenuRow("&Flight assignments..."), 0);
    km::series::UIQ.rec.APPLE = 1;
    km::series::UIQ.put();
    // The menu is built when it is loaded, so the change of APPLE shows only after loading it
    // again.
    LoadTemplates();
    EXPECT_NE(MenuRow("&Flight assignments..."), 0);
}

TEST_F(ShippedFiles, TheEntryListTemplateBuildsAWholePageAroundTheList)
{
    SER.serevent = "Spring <Series>";
    SER.serentrytitle = "Entries";
    LoadTemplates();
    platform::ui::Script s;
    s.window("WinPublishEntryOptions").press("BUTTON2");
    windowAnswers = {1};
    // The row is looked up by its text, so the test does not depend on where the list stands in
    // the menu.
    PublishFromTemplate("", MenuRow("&Competitor list..."));
    ASSERT_EQ(delivered.size(), 1u);
    std::string whole;
    for (const std::string& line : delivered.front()) {
        whole += line + "\n";
    }
    // Some of these parts run over several lines; they can be found because the page was joined
    // with line breaks.
    for (const char* part : {"<title>Spring &lt;Series&gt;</title>", "`html.style", "<h3>\nEntries\n</h3>",
                             "<table class=\"entry\"", "</tbody>\n</table><br />\n</main>"}) {
        EXPECT_NE(whole.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(whole.find("!ERR!"), std::string::npos);
    EXPECT_TRUE(shown.formCompetitors);
    EXPECT_NE(shown.PublishFile.find("entries_"), std::string::npos) << shown.PublishFile;
}

TEST_F(ShippedFiles, StylesAndEffectsLoadAndFillInWithoutErrors)
{
    LoadStyles();
    ASSERT_GE(STYLENAMEQ.records(), 2u);
    bool hasDefault = false;
    for (const auto& style : STYLENAMEQ.rows) {
        hasDefault = hasDefault || style.STR.find("Default") != std::string::npos;
        // Each load replaces the lines in STYLEQ, so a style has to be checked before the next one
        // is loaded.
        LoadStyleLines(style.STR);
        ExpectNoUnknownVariables(STYLEQ, style.STR);
    }
    EXPECT_TRUE(hasDefault);
    LoadScriptNames();
    ASSERT_GE(SCRIPTNAMEQ.records(), 1u);
    // A blank name loads the shared libraries and not an effect. They are checked apart, since the
    // script tags are expected only around the effects.
    LoadScriptLines("");
    ExpectNoUnknownVariables(SCRIPTQ, "libraries.txt");
    for (const auto& effect : SCRIPTNAMEQ.rows) {
        LoadScriptLines(effect.STR);
        ExpectNoUnknownVariables(SCRIPTQ, effect.STR);
        // Each effect must bring its own script tags, as its first and last line.
        EXPECT_EQ(SCRIPTQ.rows.front().STR, "<script>") << effect.STR;
        EXPECT_EQ(SCRIPTQ.rows.back().STR, "</script>") << effect.STR;
    }
}

} // namespace
} // namespace km::publishing
