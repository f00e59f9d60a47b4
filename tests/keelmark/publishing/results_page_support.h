#pragma once

// The club series of four competitors and three races (tests/fixtures/series/club-4x3.blw), scored,
// as the open series, and its results page published with the options window answered by script.
//
// Race 1 (handle 6): GBR 101 Sally 1st, GBR 202 Tom 2nd, IRL 7 Sean DNF, GBR 33 Ann 3rd.
// Race 2 (handle 7): Sally no result, Tom DPI, Sean a finish time, Ann DNC. Race 3 is not sailed.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_page.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/html.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"

namespace km::publishing::test {

inline constexpr std::int32_t kSally = 2;
inline constexpr std::int32_t kTom = 3;
inline constexpr std::int32_t kSean = 4;
inline constexpr std::int32_t kAnn = 5;
inline constexpr std::int32_t kRace1 = 6;
inline constexpr std::int32_t kRace2 = 7;

class ResultsPageTest : public km::series::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        Score();
        SortViewByRank();
        km::services::GSTR.clear(); // the program's reset leaves the template strings alone
        ShowMessageWindows();
        km::series::SeriesChanged = false;
    }

    // The series window sorted by its Rank column, as it is after a scoring run.
    static void SortViewByRank()
    {
        km::series::GRIDCOLQ.free();
        km::series::GRIDCOLQ.clearRecord();
        km::series::GRIDCOLQ.rec.WHAT = km::series::kColField;
        km::series::GRIDCOLQ.rec.SPEC = "Rank";
        km::series::GRIDCOLQ.add();
        km::series::SER.sersortcol = 1;
        km::series::SER.sersortcol2 = 1;
    }

    static void Score() { ASSERT_NE(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Stopped); }

    // Switches every table of the page on.
    static void IncludeEverything()
    {
        auto& s = km::series::SER;
        s.serpubincludeseries = s.serpubincluderacetables = s.serpubincludeprizes = s.serpubincludecodes = 1;
        s.serpubincludenotes = s.serpubincludecontents = 1;
    }

    // The page of a new run (run_), its options window answered with Next; each line followed by
    // a line feed.
    std::string Publish()
    {
        platform::ui::Script s;
        s.window("WinPublishOptions").press("BUTTON2");
        run_ = km::publishing::PublishRun{};
        EXPECT_EQ(km::publishing::ResultsPageWiz(run_), 1);
        return Page();
    }
    std::string Page() const
    {
        std::string page;
        for (const std::string_view line : run_.HTMLQ) {
            page.append(line).append("\n");
        }
        return page;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string_view line : run_.HTMLQ) {
            lines.emplace_back(line);
        }
        return lines;
    }
    // How often `part` stands in `text`.
    static int Count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
            ++n;
        }
        return n;
    }
    // The part of the page from the first `from` up to the next `to` (inclusive); empty when absent.
    static std::string Between(const std::string& page, const std::string& from, const std::string& to)
    {
        const auto start = page.find(from);
        if (start == std::string::npos) {
            return {};
        }
        const auto end = page.find(to, start);
        return page.substr(start, end == std::string::npos ? std::string::npos : end + to.size() - start);
    }
    // Changes one stored result.
    static void ChangeResult(std::int32_t com, std::int32_t race,
                             const std::function<void(km::series::ResRecord&)>& change)
    {
        ASSERT_TRUE(km::series::GetResult(com, race));
        change(km::series::RESQ.rec);
        km::series::RESQ.put();
    }
    static void ChangeCompetitor(std::int32_t com, const std::function<void(km::series::ComRecord&)>& change)
    {
        ASSERT_TRUE(km::series::GetCompetitor(com));
        change(km::series::COMQ.rec);
        km::series::COMQ.put();
    }
    static void DefineTemplateString(const std::string& name, const std::string& value)
    {
        km::services::AddTemplateString("string.set \"" + name + "\" \"" + value + "\"");
    }

    km::publishing::PublishRun run_; // the run of the last Publish()
};

} // namespace km::publishing::test
