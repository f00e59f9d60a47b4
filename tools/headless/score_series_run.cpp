#include "tools/headless/score_series_run.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/files/file_system.h"

namespace {

namespace se = km::series;
namespace sc = km::scoring;
namespace sf = km::series_file;
namespace sv = km::services;

// One line per competitor in table order: "<sail no> rank <r> nett <n> total <t>: <race> <race> ..."
// where a race is its points, "/" and the code for a code result, "=" and the corrected time when
// there is one, in brackets when discarded.
std::string Summary()
{
    std::ostringstream out;
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        const auto& com = se::COMQ.at(c);
        out << com.SAILNO.str() << " rank " << com.RANK.str() << " nett " << com.NETT.str() << " total "
            << com.TOTAL.str() << ":";
        for (long r = 1; r <= se::RACQ.records(); ++r) {
            se::ResRecord probe{};
            probe.COMHANDLE = com.HANDLE;
            probe.RACHANDLE = se::RACQ.at(r).HANDLE;
            const long pos = se::RESQ.find(se::ResByHandles, probe);
            std::string cell = "-";
            if (pos != 0) {
                const auto& res = se::RESQ.at(pos);
                cell = res.POINTS.empty() ? "." : res.POINTS.str();
                if (res.RESTYPE == se::kResCode) {
                    cell += "/" + res.CODE.str();
                }
                if (!res.CORRECTED.empty()) {
                    cell += "=" + res.CORRECTED.str();
                }
                if (res.DISCARD != 0) {
                    cell = "(" + cell + ")";
                }
            }
            out << " " << cell;
        }
        out << "\n";
    }
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!sv::IsBlank(line) && line[0] != '#') {
            lines.push_back(sv::Clip(line));
        }
    }
    return lines;
}

int Compare(const std::string& summary, const std::string& expectFile)
{
    std::ifstream in(platform::files::ToNativePath(expectFile), std::ios::binary);
    if (!in) {
        sv::WriteErrorLine("score-series: cannot read " + expectFile);
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const auto expected = Lines(buffer.str());
    const auto actual = Lines(summary);
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(no line)";
        const std::string a = i < actual.size() ? actual[i] : "(no line)";
        if (e != a) {
            sv::WriteErrorLine("score-series: line " + std::to_string(i + 1) + " differs\n  expected: " + e +
                               "\n  scored:   " + a);
            return 3;
        }
    }
    return 0;
}

} // namespace

int ScoreSeriesFile(const std::string& in, const std::string& out, const std::string& expect)
{
    // The whole run is one operation: what it remembers reaches the settings file in one write.
    const sv::SettingsBatch oneWrite;
    const auto lastProblem = [](const sv::MessageCatcher& caught) {
        std::string text;
        for (const auto& m : caught.messages()) {
            if (m.kind == "Scoring problem") {
                sv::WriteErrorLine("Scoring problem (competitor " + std::to_string(m.comHandle) + ", race " +
                                   std::to_string(m.racHandle) + "): " + m.text);
                text = m.text;
            } else {
                sv::WriteErrorLine(m.kind + ": " + m.text);
            }
        }
        return text;
    };

    if (sf::LoadSeries(in, true, true, false) != 0) {
        sv::WriteErrorLine("score-series: cannot load " + in);
        return 2;
    }
    // What was left out of the input (told above) would be lost for good if the series were saved
    // over it, by this name or another of the same file.
    if (!sf::WhatTheLastLoadLeftOut().empty() && platform::files::SameFile(in, out)) {
        sv::WriteErrorLine("score-series: " + out + " is the file the series was read from, with records left " +
                           "out: it is not written over, and nothing was saved.");
        return 2;
    }
    se::RepairSeries();
    sc::ScoringOutcome outcome;
    std::string stopped;
    {
        sv::MessageCatcher caught;
        outcome = sc::ScoreSeriesGroups();
        stopped = lastProblem(caught);
    }
    if (outcome == sc::ScoringOutcome::Stopped) {
        sv::WriteErrorLine(stopped);
        // The stop was expected when the expected summary is this problem.
        return expect.empty() ? 1 : Compare("PROBLEM: " + stopped + "\n", expect);
    }
    if (sf::SaveSeries(out, sf::kModeSeriesFile) != 0) {
        sv::WriteErrorLine("score-series: cannot save " + out);
        return 2;
    }
    if (expect.empty()) {
        return 0;
    }
    // What was saved is what is checked: read it back.
    sf::LoadSeries(out, true, true, false);
    return Compare(Summary(), expect);
}
