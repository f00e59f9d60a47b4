#pragma once

// A publishing run with scripted steps in place of the results page writer, the destination window
// and the publish runner: each step is counted, the destination window gives its scripted answers
// and keeps the run as it was shown it, and the runner keeps the page it was given.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "tests/support/fixtures.h"
#include "tests/support/script_store.h"

namespace km::publishing::test {

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        km::services::SetSettingsLocation(false, store_.file("program"));
        km::services::SetProgramFolder(dir_.file("program"));
    }
    void TearDown() override { km::services::SetProgramFolder(""); }

    // Writes a file below the test's folder (making its folders) and gives its full name.
    std::string Write(const std::string& relative, const std::string& text = "")
    {
        const std::string path = dir_.file(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The page lines of the run.
    static std::vector<std::string> Page(const PublishRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string_view row : run.HTMLQ) {
            lines.emplace_back(row);
        }
        return lines;
    }

    // The scripted steps.
    int resultsPages = 0;
    std::int32_t resultsAnswer = 1;
    std::vector<std::string> resultsLines{"<p>results</p>"};
    std::vector<std::string> preparedLines; // what the results writer leaves for the text command
    int windows = 0;
    std::deque<std::int32_t> windowAnswers; // taken one per showing; 2 when none is left
    bool windowPreviews = false;            // the window sets the preview flag (Preview)
    PublishRun shown;                       // the run as the window was last shown it
    int runs = 0;
    int runnerAnswer = 0;
    std::vector<std::vector<std::string>> delivered; // the page each run of the runner was given
    std::vector<bool> deliveredPreview;

    StepsForTest steps_{PublishSteps{
        [this](PublishRun& run) {
            ++resultsPages;
            for (const std::string& line : resultsLines) {
                AddHtmlLine(run, line);
            }
            for (const std::string& line : preparedLines) {
                run.TEXTQ.add(line);
            }
            return resultsAnswer;
        },
        [this](PublishRun& run) {
            ++windows;
            shown = run;
            EXPECT_FALSE(run.preview) << "the preview flag is cleared before each showing";
            run.preview = windowPreviews;
            const std::int32_t answer = windowAnswers.empty() ? 2 : windowAnswers.front();
            if (!windowAnswers.empty()) {
                windowAnswers.pop_front();
            }
            return answer;
        },
        [this](PublishRun& run) {
            ++runs;
            delivered.push_back(Page(run));
            deliveredPreview.push_back(run.preview);
            return runnerAnswer;
        },
    }};

    km::test::StoreFolder store_;
    km::test::TempDir dir_;
};

} // namespace km::publishing::test
