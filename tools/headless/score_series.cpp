// score-series IN.blw OUT.blw [--expect FILE]
//
// Loads a series file, scores it with the scoring system it remembers and saves the scored series
// to a second file. When a step stops the run, the problem's text goes to standard error, nothing is
// saved and the exit status is 1. A series read with records left out (damaged, after an early
// end-of-file mark, cut short) is never saved over the file it was read from, by any name of it:
// the tool says so, saves nothing and ends with status 2. Problems that do not stop the run and
// the scoring messages are written to standard error as they come.
//
// With --expect, the saved file is read back and a summary of what a race officer checks (each
// competitor's rank, nett and total and the points of every race, discards in brackets) is compared
// line by line with FILE; the first difference is reported and the exit status is 3. A series whose
// run stops is summarised as the line "PROBLEM: " and the problem's text; when that is what FILE
// expects, the exit status is 0.
//
// The tool shows no window, so it starts no windowing system: messages go to standard error.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/codepage.h"
#include "platform/files/run_files.h"
#include "tools/headless/score_series_run.h"

int main(int argc, char** argv)
{
    std::string in;
    std::string out;
    std::string expect;
    // Names come as the system gives them and are held with their bytes (platform/files/codepage.h),
    // so that a name of bytes that are no UTF-8 still reads and makes the file it names.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = platform::files::NameFromSystem(argv[i]);
        if (arg == "--expect" && i + 1 < argc) {
            expect = platform::files::NameFromSystem(argv[++i]);
        } else if (in.empty()) {
            in = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            in.clear();
            break;
        }
    }
    if (in.empty() || out.empty()) {
        km::services::WriteErrorLine("usage: score-series IN.blw OUT.blw [--expect FILE]");
        return 2;
    }

    // Settings go to a folder of their own, so that scoring never touches the user's. It lies in the
    // run's folder, which goes with all it holds when the run ends, so the settings file is written
    // (once, at the end of the run's one operation) without a sync.
    std::error_code ec;
    const auto settings = std::filesystem::path(platform::files::RunFolder()) / "settings";
    std::filesystem::create_directory(settings, ec);
    km::services::SetSettingsLocation(true, settings.string());

    km::wiring::ConnectModulesWithoutWindows(km::services::MessageMode::Headless);
    const int status = ScoreSeriesFile(in, out, expect);
    km::services::FlushSettings();
    // The scored file is saved and synced and the settings are written: what is left is memory.
    // Ending here skips destroying the tables record by record, which the system's reclaiming of the
    // process's memory makes pointless; the run's folder (the settings with it) and the standard
    // streams are seen to first.
    platform::files::EndRun();
    std::fflush(nullptr);
    std::_Exit(status);
}
