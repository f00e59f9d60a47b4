// The results page of series with many races, published as the program publishes it: a summary
// row carries a cell per race, yet no heading, cell or row may go missing on its way to the file.
// And the tool's run writes its page once.
#include "tools/headless/publish_series_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keelmark/services/file_names.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_io.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace {

using ::testing::HasSubstr;

struct ManyRaces {
    const char* series;   // a fixture of tests/fixtures/series/: four boats, every race sailed
    const char* lastRace; // the last race's anchor
};

// The part of `text` from the first `from` up to the next `to` (inclusive); empty when absent.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const auto start = text.find(from);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = text.find(to, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end + to.size() - start);
}

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Every row of the table holds one cell per heading, and its first body row is the leader's.
void ExpectWholeTable(const std::string& table, const std::string& leaderCell)
{
    std::vector<std::string> rows;
    for (auto at = table.find("<tr"); at != std::string::npos; at = table.find("<tr", at + 1)) {
        rows.push_back(Between(table.substr(at), "<tr", "</tr>"));
    }
    ASSERT_GE(rows.size(), 2U) << table.substr(0, 2000);
    const int headings = Occurrences(rows[0], "<th");
    EXPECT_THAT(rows[1], HasSubstr(leaderCell));
    for (const std::string& row : rows) {
        EXPECT_EQ(Occurrences(row, "<td") + Occurrences(row, "<th"), headings) << row;
    }
}

class ManyRacesPage : public testing::TestWithParam<ManyRaces> {
protected:
    void SetUp() override
    {
        km::services::SetSettingsLocation(true, dir_.path());
        // Where the build puts the program with its templates.
        km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
    }
    void TearDown() override { km::services::SetSettingsLocation(false, ""); }

    km::test::TempDir dir_;
};

TEST_P(ManyRacesPage, EveryHeadingCellAndRowReachesTheFile)
{
    PublishSeriesRequest request;
    request.in = km::test::FixturePath(std::string("series/") + GetParam().series);
    request.out = dir_.file("page.htm");
    for (const char* option : {"serpubincludeseries", "serpubincluderacetables", "serpubincludedates"}) {
        request.options.emplace_back(option, "1");
    }
    ASSERT_EQ(LoadAndScoreSeries(request), 0);
    platform::ui::Script s;
    s.window("WinPublishOptions").press("BUTTON2"); // Next, with the series' own options
    km::test::AnswerMyMessage(s, "written OK.");
    ASSERT_TRUE(PublishResultsPage(request));
    const std::string page = km::test::ReadBytes(request.out);

    const std::string summary = Between(page, "<table class=\"summarytable\"", "</table>");
    const std::string headings = Between(summary, "<tr class=\"titlerow\">", "</tr>");
    EXPECT_THAT(headings, HasSubstr("href=\"#" + std::string(GetParam().lastRace) + "\""));
    EXPECT_THAT(headings, HasSubstr("<th>Total</th>"));
    EXPECT_THAT(headings, HasSubstr("<th class=\"nett\">Nett</th>"));
    EXPECT_THAT(Between(summary, "<colgroup", "</colgroup>"), HasSubstr("<col class=\"nett\" />"));
    ExpectWholeTable(summary, "<td class=\"rank\">1st</td>");

    const auto lastRaceTitle = page.find("id=\"" + std::string(GetParam().lastRace) + "\"");
    ASSERT_NE(lastRaceTitle, std::string::npos);
    const std::string lastRaceTable = Between(page.substr(lastRaceTitle), "<table", "</table>");
    EXPECT_THAT(lastRaceTable, HasSubstr("<th>Points</th>"));
    ExpectWholeTable(lastRaceTable, "<td>1</td>");
}

INSTANTIATE_TEST_SUITE_P(Series, ManyRacesPage,
                         testing::Values(ManyRaces{"many-races-40.blw", "r40"},
                                         ManyRaces{"many-races-250.blw", "r250"}));

// The tool's run puts the page into OUT once, renamed into place whole by the publish runner, and
// then only reads it: writing OUT again would follow a link put there meanwhile, and a reader could
// meet a page cut short. What the folder sees made, written or renamed under OUT's name, watched as
// the run goes, is one rename (the page is written under a name of its own beside it).
TEST(PublishSeriesRunOfTheTool, PutsThePageInPlaceOnceAndNeverWritesItAgain)
{
    km::test::TempDir dir;
    km::services::SetSettingsLocation(true, dir.path());
    km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
    std::filesystem::create_directory(dir.file("out"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.file("out").c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);

    PublishSeriesRequest request;
    request.in = km::test::FixturePath("series/club-4x3.blw");
    request.out = dir.file("out/page.htm");
    request.templateFile = "Competitor list.htm";
    int status = -1;
    {
        // As the tool runs: no window, and what it tells kept here.
        km::services::SetMessageMode(km::services::MessageMode::Headless);
        const km::services::MessageCatcher told;
        status = PublishSeriesFile(request);
        km::services::SetMessageMode(km::services::MessageMode::Scripted);
        EXPECT_TRUE(told.any(request.out + " written OK.")) << ::testing::PrintToString(told.texts());
    }
    EXPECT_EQ(status, 0);

    std::vector<std::string> seen; // what happened to OUT, in order
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got = 0; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            const std::string name = event.len > 0 ? std::string(buffer + at + sizeof event) : std::string();
            if (name == "page.htm") {
                seen.push_back((event.mask & IN_MOVED_TO) != 0 ? "renamed into place"
                               : (event.mask & IN_CREATE) != 0 ? "made"
                               : (event.mask & IN_MODIFY) != 0 ? "written"
                                                               : "closed after writing");
            }
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    close(watch);
    EXPECT_EQ(seen, std::vector<std::string>{"renamed into place"});
    EXPECT_TRUE(std::filesystem::file_size(request.out) > 0);
    km::services::SetSettingsLocation(false, "");
}

// A series put at OUT while the page is written (moved there by the user, say) stays: the page's
// commit looks at OUT once more, as a save looks at its file, and the run says why it published
// nothing.
TEST(PublishSeriesRunOfTheTool, ASeriesMovedOntoOutWhileThePageIsWrittenStays)
{
    km::test::TempDir dir;
    km::services::SetSettingsLocation(true, dir.path());
    km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/points-12-races.blw"));
    PublishSeriesRequest request;
    request.in = km::test::FixturePath("series/club-4x3.blw");
    std::filesystem::create_directory(dir.file("out"));
    request.out = dir.file("out/page.htm");
    std::ofstream(request.out, std::ios::binary) << "<html>last week's page</html>\n";
    std::ofstream(dir.file("moved.htm"), std::ios::binary) << series;
    const platform::files::ScopedAroundRename moved(
        request.out, [&] { std::filesystem::rename(dir.file("moved.htm"), request.out); });
    int status = -1;
    {
        km::services::SetMessageMode(km::services::MessageMode::Headless);
        const km::services::MessageCatcher told;
        status = PublishSeriesFile(request);
        km::services::SetMessageMode(km::services::MessageMode::Scripted);
        EXPECT_TRUE(told.any(request.out +
                             " is a series file: a page is never written over a series. Choose another file name."))
            << ::testing::PrintToString(told.texts());
        EXPECT_FALSE(told.any("written OK.")) << ::testing::PrintToString(told.texts());
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(km::test::ReadBytes(request.out), series);
    // Nothing of the page stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("out")), {}), 1);
    km::services::SetSettingsLocation(false, "");
}

// OUT is a link, pointed elsewhere while the page is written, and a series comes meanwhile to the
// file it stood for when the page was begun: that file is the one the page would replace, so it is
// the one looked at, and it stays, and the refusal names it; the file the link points at by then is
// never touched.
TEST(PublishSeriesRunOfTheTool, ALinkPointedElsewhereWhileThePageIsWrittenKeepsTheSeriesAtItsOldTarget)
{
    km::test::TempDir dir;
    km::services::SetSettingsLocation(true, dir.path());
    km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/points-12-races.blw"));
    PublishSeriesRequest request;
    request.in = km::test::FixturePath("series/club-4x3.blw");
    request.out = dir.file("page.htm");
    km::test::WriteBytes(dir.file("old.htm"), "<html>last week's page</html>\n");
    km::test::WriteBytes(dir.file("other.htm"), "<html>another page</html>\n");
    km::test::WriteBytes(dir.file("moved.blw"), series);
    std::filesystem::create_symlink("old.htm", request.out);
    const platform::files::ScopedAroundRename moved(dir.file("old.htm"), [&] {
        std::filesystem::remove(request.out);
        std::filesystem::create_symlink("other.htm", request.out);
        std::filesystem::rename(dir.file("moved.blw"), dir.file("old.htm"));
    });
    int status = -1;
    {
        km::services::SetMessageMode(km::services::MessageMode::Headless);
        const km::services::MessageCatcher told;
        status = PublishSeriesFile(request);
        km::services::SetMessageMode(km::services::MessageMode::Scripted);
        EXPECT_FALSE(told.any("written OK.")) << ::testing::PrintToString(told.texts());
        // Told of the file the page would have replaced, not of the one its name stands for now.
        EXPECT_TRUE(told.any(dir.file("old.htm") + " is a series file")) << ::testing::PrintToString(told.texts());
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(km::test::ReadBytes(dir.file("old.htm")), series);
    EXPECT_EQ(km::test::ReadBytes(dir.file("other.htm")), "<html>another page</html>\n");
    EXPECT_EQ(std::filesystem::read_symlink(request.out), "other.htm");
    km::services::SetSettingsLocation(false, "");
}

// A page written that cannot be read back stays published. With a golden page to compare it with,
// the run says it was written and why it could not be compared, and never that nothing was
// published; without one the page is never read back, and the run ends as written, with nothing
// more to say.
TEST(PublishSeriesRunOfTheTool, APageThatCannotBeReadBackIsToldAsWrittenAndComparedOnlyWhenAsked)
{
    struct Case {
        const char* what;
        bool compared;
        int status;
        const char* after; // what the run tells after the page was written
    };
    const Case cases[] = {
        {"with a golden page", true, 2, "publish-series: cannot read the page back to compare it with "},
        {"without one", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        km::test::TempDir dir;
        km::services::SetSettingsLocation(true, dir.path());
        km::services::SetProgramFolder(KM_PROGRAM_FOLDER);
        PublishSeriesRequest request;
        request.in = km::test::FixturePath("series/club-4x3.blw");
        request.out = dir.file("page.htm");
        std::string after = c.after;
        if (c.compared) {
            request.expect = dir.file("golden.htm");
            std::ofstream(request.expect, std::ios::binary) << "<html>the golden page</html>\n";
            after += request.expect + ": Access Denied " + request.out + "\n";
        }
        const platform::files::ScopedUnreadableFile unreadable(request.out);
        // As the tool runs: no window, and all it tells on standard error.
        km::services::SetMessageMode(km::services::MessageMode::Headless);
        testing::internal::CaptureStderr();
        const int status = PublishSeriesFile(request);
        const std::string told = testing::internal::GetCapturedStderr();
        km::services::SetMessageMode(km::services::MessageMode::Scripted);
        EXPECT_EQ(status, c.status);
        // The scoring's problems come first; the run ends with the page written and what follows it.
        EXPECT_THAT(told, ::testing::EndsWith("Message: " + request.out + " written OK.\n" + after));
        EXPECT_THAT(told, ::testing::Not(HasSubstr("nothing was published")));
        EXPECT_THAT(km::test::ReadBytes(request.out), HasSubstr("Wednesday Evening Series"));
        km::services::SetSettingsLocation(false, "");
    }
}

} // namespace
