// keelmark_bench_probe: measures one first call in a fresh process and prints "name=value" lines,
// in processor seconds of the thread (bench/floors.h) and bytes, for the benchmarks that start it.
//   keelmark_bench_probe score SHAPE   the first scoring of the generated series, then warm ones;
//                                      then the first scoring of the same series saved to a file
//                                      and loaded back, as a user opens a file and scores it
//   keelmark_bench_probe load FILE     the first load of a series file and the heap it took
//   keelmark_bench_probe lines FILE    the first line-by-line read of the same file
//   keelmark_bench_probe csv FILE      a CSV file read as an import reads it, and the heap its lines
//                                      took
//   keelmark_bench_probe write SHAPE FILE  saves the generated series as a series file (for the
//                                      whole-process timing of bench/time-score-series.sh)
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/series_generator.h"
#include "keelmark/exchange/csv_reader.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "platform/files/line_text.h"
#include "platform/tables/record_memory.h"

namespace {

namespace kb = km::bench;

void Report(const char* name, double value)
{
    std::printf("%s=%.9g\n", name, value);
}

int Score(const std::string& shapeName)
{
    kb::SeriesShape shape;
    if (!kb::ParseShapeName(shapeName, shape)) {
        return 2;
    }
    kb::GenerateSeries(shape);
    Report("first", kb::CpuSeconds([] { (void)km::scoring::ScoreSeriesGroups(); }));
    std::vector<double> warm;
    for (int i = 0; i < 5; ++i) {
        warm.push_back(kb::CpuSeconds([] { (void)km::scoring::ScoreSeriesGroups(); }));
    }
    Report("warm", kb::Median(warm));
    // The series as a file opens: saved and loaded back (the scoring's memory is warm by now, so
    // this measures what the load leaves the first scoring to do).
    const std::string& file = kb::SeriesFile(shape);
    kb::ConnectQuietly();
    if (km::series_file::LoadSeries(file, true, true, false) != 0) {
        return 1;
    }
    Report("first_loaded", kb::CpuSeconds([] { (void)km::scoring::ScoreSeriesGroups(); }));
    return 0;
}

// The memory in use: the heap's, its mapped chunks included, and the tables' large record blocks,
// which the heap's figures leave out.
std::size_t MemoryInUse()
{
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd + platform::tables::LargeRecordBlockBytes();
}

int Load(const std::string& file)
{
    kb::ConnectQuietly();
    const std::size_t before = MemoryInUse();
    long status = 0;
    Report("first", kb::CpuSeconds([&] { status = km::series_file::LoadSeries(file, true, true, false); }));
    Report("heap", static_cast<double>(MemoryInUse() - before));
    return status == 0 ? 0 : 1;
}

int Lines(const std::string& file)
{
    long lines = 0;
    Report("first", kb::CpuSeconds([&] {
               platform::files::LineTextReader reader(0);
               if (reader.open(file).failed()) {
                   return; // nothing to read: the floor is the open alone
               }
               std::string line;
               while (reader.next(line)) {
                   ++lines;
               }
           }));
    Report("lines", static_cast<double>(lines));
    return 0;
}

int Csv(const std::string& file)
{
    kb::ConnectQuietly();
    const std::size_t before = MemoryInUse();
    km::exchange::CsvText text;
    bool read = false;
    Report("first", kb::CpuSeconds([&] { read = km::exchange::ReadCsvFile(file, text); }));
    Report("heap", static_cast<double>(MemoryInUse() - before));
    Report("lines", static_cast<double>(text.lines.size()));
    return read ? 0 : 1;
}

int Write(const std::string& shapeName, const std::string& file)
{
    kb::SeriesShape shape;
    if (!kb::ParseShapeName(shapeName, shape)) {
        return 2;
    }
    kb::GenerateSeries(shape);
    return km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "write") {
        return Write(argv[2], argv[3]);
    }
    if (argc != 3) {
        std::fprintf(
            stderr, "usage: keelmark_bench_probe score SHAPE | load FILE | lines FILE | csv FILE | write SHAPE FILE\n");
        return 2;
    }
    const std::string what = argv[1];
    const std::string argument = argv[2];
    if (what == "score") {
        return Score(argument);
    }
    if (what == "load") {
        return Load(argument);
    }
    if (what == "lines") {
        return Lines(argument);
    }
    if (what == "csv") {
        return Csv(argument);
    }
    return 2;
}
