// The series file of the generated series (bench/series_generator.h): loading, saving, the XML and
// JSON documents. Each time is reported beside its floor measured in the same run:
//   BM_LoadFirst     the first load in a fresh process over the first line-by-line read of the same
//                    file in a fresh process ("x_line_read", goal 3) and the heap it took over the
//                    file's size ("x_file_size", goal 2); the medians of three processes each
//   BM_LoadRepeat    loads repeated in one process, over a line-by-line read ("x_line_read")
//   BM_Save          a safe save (new file, sync, rename, "~" backup) over writing and syncing the
//                    same bytes to a new file ("x_write", goal 3)
//   BM_Xml, BM_Json  the documents of 500 x 40, over a line-by-line read of its series file
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/floors.h"
#include "bench/fresh_process.h"
#include "bench/series_generator.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/series_file/series_xml_json.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace kb = km::bench;

double FileBytes(const std::string& file)
{
    return static_cast<double>(std::filesystem::file_size(file));
}

void Load(const std::string& file)
{
    kb::ClearSeries();
    km::series_file::LoadSeries(file, true, true, false);
}

void BM_LoadFirst(benchmark::State& state, kb::SeriesShape shape)
{
    const std::string& file = kb::SeriesFile(shape);
    for (auto _ : state) {
        const double load = kb::MedianOfProbes({"load", file}, "first", 3);
        const double lines = kb::MedianOfProbes({"lines", file}, "first", 3);
        const double heap = kb::MedianOfProbes({"load", file}, "heap", 1);
        state.counters["load_ms"] = load * 1e3;
        state.counters["line_read_ms"] = lines * 1e3;
        state.counters["x_line_read"] = load / lines;
        state.counters["x_file_size"] = heap / FileBytes(file);
        state.counters["file_bytes"] = FileBytes(file);
    }
}
BENCHMARK_CAPTURE(BM_LoadFirst, 100x40, kb::kShape100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFirst, 500x40, kb::kShape500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFirst, 2000x40, kb::kShape2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFirst, 500x40_codes, kb::kShape500Codes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadRepeat(benchmark::State& state, kb::SeriesShape shape)
{
    const std::string& file = kb::SeriesFile(shape);
    double total = 0;
    for (auto _ : state) {
        total += kb::CpuSeconds([&] { Load(file); });
    }
    state.counters["x_line_read"] = total / static_cast<double>(state.iterations()) / kb::LineReadSeconds(file);
    state.counters["results"] = static_cast<double>(km::series::RESQ.records());
}
BENCHMARK_CAPTURE(BM_LoadRepeat, 500x40, kb::kShape500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadRepeat, 2000x40, kb::kShape2000)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state, kb::SeriesShape shape)
{
    const std::string& file = kb::SeriesFile(shape);
    Load(file);
    const std::string out = kb::BenchFolder() + "/saved-" + kb::ShapeName(shape) + ".blw";
    km::series_file::SaveSeries(out, km::series_file::kModeSeriesFile); // so that each save keeps a backup
    double total = 0;
    for (auto _ : state) {
        total += kb::Seconds([&] { km::series_file::SaveSeries(out, km::series_file::kModeSeriesFile); });
    }
    const double each = total / static_cast<double>(state.iterations());
    const double floor = kb::WriteFloorSeconds(out);
    state.counters["write_ms"] = floor * 1e3;
    state.counters["x_write"] = each / floor;
}
BENCHMARK_CAPTURE(BM_Save, 100x40, kb::kShape100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, 500x40, kb::kShape500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, 2000x40, kb::kShape2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, 500x40_codes, kb::kShape500Codes)->Unit(benchmark::kMillisecond);

void BM_Document(benchmark::State& state, long (*save)(const std::string&), const char* extension)
{
    const std::string& file = kb::SeriesFile(kb::kShape500);
    Load(file);
    const std::string out = kb::BenchFolder() + "/saved." + extension;
    double total = 0;
    for (auto _ : state) {
        total += kb::CpuSeconds([&] { save(out); });
    }
    state.counters["x_line_read"] = total / static_cast<double>(state.iterations()) / kb::LineReadSeconds(file);
}
BENCHMARK_CAPTURE(BM_Document, Xml, &km::series_file::SaveSeriesAsXml, "xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Document, Json, &km::series_file::SaveSeriesAsJson, "json")->Unit(benchmark::kMillisecond);

} // namespace
