// The series file at the size of a big event: 500 competitors, 40 races, 20000 results. Measures
// loading, saving, the XML and JSON documents and, as the baseline, reading the same file line by
// line; each benchmark reports its time as a multiple of that baseline ("x_line_read"), and the
// load its memory as a multiple of the file's size ("x_file_size").
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <string>

#include "keelmark/wiring/modules.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/col.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series/options.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/series_file/series_xml_json.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/log.h"
#include "keelmark/services/registry.h"
#include "platform/files/line_text.h"

namespace {

namespace ks = km::series;

constexpr int kCompetitors = 500;
constexpr int kRaces = 40;

std::string Folder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "keelmark-series-bench";
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

void Clean()
{
    km::wiring::ResetAll();
    km::series::ClearScoringTables();
    km::series_file::ResetLegacyData();
    km::services::LOGQ.clear();
}

// A club championship: boats with their crews, races with starts, places, times and a few codes.
void BuildSeries()
{
    Clean();
    ks::DefaultColumns();
    ks::SER.serevent = "Open Championship";
    ks::SER.servenue = "Weymouth and Portland";
    ks::SER.sermynotes = "Entries close on Friday\r\nBriefing at 09:00";
    km::series::SCRQ.clearRecord();
    km::series::SetDefaultScoringSystem();
    km::series::SCRQ.rec.HANDLE = ks::NextId();
    km::series::SCRQ.rec.NAME = "Appendix A";
    km::series::SCRQ.add(km::series::ScrHandleKey());
    km::series::SetCodes(km::series::SCRQ.rec.HANDLE, km::series::SCRCODEQ, km::series::kCodesShortSeries);
    ks::UIQ.clearRecord();
    ks::UIQ.rec.LITE = 1;
    ks::UIQ.add();
    const char* classes[] = {"ILCA 7", "ILCA 6", "RS Aero 7", "Finn", "Contender"};
    const char* clubs[] = {"Weymouth SC", "Royal Dart YC", "Hayling Island SC", "Grafham Water SC"};
    const char* nations[] = {"GBR", "IRL", "FRA", "NED", "GER"};
    for (int c = 0; c < kCompetitors; ++c) {
        ks::COMQ.clearRecord();
        auto& r = ks::COMQ.rec;
        r.HANDLE = ks::NextId();
        r.SAILNO = std::string(nations[c % 5]) + " " + std::to_string(100000 + c * 37);
        r.BOAT = "Boat number " + std::to_string(c);
        r.CLASS = classes[c % 5];
        r.CLUB = clubs[c % 4];
        r.NAT = nations[c % 5];
        r.FLEET = c % 2 == 0 ? "Gold" : "Silver";
        r.RATING = std::to_string(1000 + c % 150);
        r.HELMNAME = "Helm Surname" + std::to_string(c);
        r.CREWNAME = "Crew Othername" + std::to_string(c);
        r.HELMID = "GBRHS" + std::to_string(c);
        r.HELMEMAIL = "helm" + std::to_string(c) + "@example.org";
        r.TOTAL = std::to_string(c * 40);
        r.NETT = std::to_string(c * 38);
        r.RANK = std::to_string(c + 1);
        ks::COMQ.add(ks::ComByHandle);
    }
    for (int k = 1; k <= kRaces; ++k) {
        ks::RACQ.clearRecord();
        auto& r = ks::RACQ.rec;
        r.HANDLE = ks::NextId();
        r.RANK = k;
        r.SAILED = 1;
        r.DATE = std::to_string(1 + k % 28) + "/07/26";
        r.TIME = "11:00";
        r.STARTS = "Fleet^Gold^^^^^^^^^^^=^=^=^=^=^=|11:00:00|Place|Gold|4.5||0||0|0|Trapezoid|12|SW|1~"
                   "Fleet^Silver^^^^^^^^^^^=^=^=^=^=^=|11:05:00|Elapsed time|Silver|4.5||0||0|0|Trapezoid|12|SW|1";
        r.NOTES = "Race " + std::to_string(k) + " sailed in a steady breeze";
        ks::RACQ.add(ks::RacByHandle);
    }
    for (long c = 1; c <= ks::COMQ.records(); ++c) {
        for (long k = 1; k <= ks::RACQ.records(); ++k) {
            ks::RESQ.clearRecord();
            auto& r = ks::RESQ.rec;
            r.COMHANDLE = ks::COMQ.at(c).HANDLE;
            r.RACHANDLE = ks::RACQ.at(k).HANDLE;
            const long place = (c * 7 + k * 13) % kCompetitors + 1;
            if ((c + k) % 20 == 0) {
                r.RESTYPE = ks::kResCode;
                r.CODE = (c + k) % 40 == 0 ? "DNC" : "DNF";
                r.POINTS = std::to_string(kCompetitors + 1) + ".0";
            } else if (c % 2 == 0) {
                r.RESTYPE = ks::kResPlace;
                r.RECORDEDPOS = std::to_string(place);
                r.POINTS = std::to_string(place) + ".0";
            } else {
                r.RESTYPE = ks::kResElapsed;
                r.ELAPSED = "1:" + std::to_string(10 + place % 50) + ":" + std::to_string(10 + place % 49);
                r.CORRECTED = "1:" + std::to_string(12 + place % 47) + ":" + std::to_string(10 + place % 45);
                r.POINTS = std::to_string(place) + ".0";
            }
            r.POSITION = std::to_string(place);
            r.DISCARD = place > 480 ? 1 : 0;
            ks::RESQ.add(ks::ResByHandles);
        }
    }
}

// The benchmark file, written once.
const std::string& SeriesFile()
{
    static const std::string file = [] {
        km::services::SetSettingsLocation(true, Folder());
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        km::wiring::ConnectModules(km::services::MessageMode::Headless);
        BuildSeries();
        const std::string name = Folder() + "/championship.blw";
        km::series_file::SaveSeries(name, km::series_file::kModeSeriesFile);
        return name;
    }();
    return file;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t ReadLines(const std::string& file)
{
    platform::files::LineTextReader reader(0);
    if (reader.open(file).failed()) {
        return 0;
    }
    std::string line;
    std::size_t lines = 0;
    while (reader.next(line)) {
        ++lines;
    }
    return lines;
}

// The time of one line-by-line read of the file (the best of a few).
double LineReadSeconds()
{
    static const double seconds = [] {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            best = std::min(best, Seconds([] { benchmark::DoNotOptimize(ReadLines(SeriesFile())); }));
        }
        return best;
    }();
    return seconds;
}

void Report(benchmark::State& state, double total)
{
    state.counters["x_line_read"] = total / static_cast<double>(state.iterations()) / LineReadSeconds();
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(SeriesFile()));
}

void BM_SeriesFileLineByLine(benchmark::State& state)
{
    const std::string& file = SeriesFile();
    double total = 0;
    for (auto _ : state) {
        total += Seconds([&] { benchmark::DoNotOptimize(ReadLines(file)); });
    }
    Report(state, total);
}
BENCHMARK(BM_SeriesFileLineByLine)->Unit(benchmark::kMillisecond);

void BM_SeriesFileLoad(benchmark::State& state)
{
    const std::string& file = SeriesFile();
    double total = 0;
    std::size_t grown = 0;
    for (auto _ : state) {
        Clean();
        const std::size_t before = mallinfo2().uordblks;
        total += Seconds([&] { km::series_file::LoadSeries(file, true, true, false); });
        grown = mallinfo2().uordblks - before;
    }
    Report(state, total);
    state.counters["x_file_size"] =
        static_cast<double>(grown) / static_cast<double>(std::filesystem::file_size(SeriesFile()));
    state.counters["results"] = static_cast<double>(ks::RESQ.records());
}
BENCHMARK(BM_SeriesFileLoad)->Unit(benchmark::kMillisecond);

void BM_SeriesFileSave(benchmark::State& state)
{
    Clean();
    km::series_file::LoadSeries(SeriesFile(), true, true, false);
    const std::string out = Folder() + "/saved.blw";
    double total = 0;
    for (auto _ : state) {
        total += Seconds([&] { km::series_file::SaveSeries(out, km::series_file::kModeSeriesFile); });
    }
    Report(state, total);
}
BENCHMARK(BM_SeriesFileSave)->Unit(benchmark::kMillisecond);

void BM_SeriesFileXml(benchmark::State& state)
{
    Clean();
    km::series_file::LoadSeries(SeriesFile(), true, true, false);
    const std::string out = Folder() + "/saved.xml";
    double total = 0;
    for (auto _ : state) {
        total += Seconds([&] { km::series_file::SaveSeriesAsXml(out); });
    }
    Report(state, total);
}
BENCHMARK(BM_SeriesFileXml)->Unit(benchmark::kMillisecond);

void BM_SeriesFileJson(benchmark::State& state)
{
    Clean();
    km::series_file::LoadSeries(SeriesFile(), true, true, false);
    const std::string out = Folder() + "/saved.json";
    double total = 0;
    for (auto _ : state) {
        total += Seconds([&] { km::series_file::SaveSeriesAsJson(out); });
    }
    Report(state, total);
}
BENCHMARK(BM_SeriesFileJson)->Unit(benchmark::kMillisecond);

}  // namespace
