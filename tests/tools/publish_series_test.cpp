// The results page of series with many races, published as the program publishes it: a summary
// row carries a cell per race, yet no heading, cell or row may go missing on its way to the file.
#include "tests/tools/publish_series_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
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
    const std::string page = PublishResultsPage(request);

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

} // namespace
