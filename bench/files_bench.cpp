// Reading a large comma-delimited file with the delimited driver, against the baseline of reading
// the same file line by line with std::getline (which does no field splitting at all). The series
// file reader's benchmark compares against these two.
#include "platform/files/delimited.h"
#include "platform/files/file_system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A series-like file of about 12 MB: mostly short result records, some long texts with doubled
// quotes and a line break inside quotes. Written once per run, removed at exit.
class LargeFile {
public:
    LargeFile()
    {
        std::string name;
        if (platform::files::CreateTempFile("kmbench", ".blw", name).failed()) {
            std::fprintf(stderr, "keelmark_bench: no temporary file for the file benchmarks\n");
            std::exit(1);
        }
        path_ = name;
        std::ofstream out(path_, std::ios::binary);
        for (int com = 1; com <= 2000; ++com) {
            out << "\"compsailno\",\"GBR " << com << "\",\"" << com << "\",\"\"\r\n";
            out << "\"comphelmname\",\"Helm \"\"Skip\"\" Number " << com << "\",\"" << com << "\",\"\"\r\n";
            out << "\"compprivatenotes\",\"First line of the notes\r\nsecond line, with a comma\",\"" << com
                << "\",\"\"\r\n";
            for (int race = 1; race <= 20; ++race) {
                for (const char* key : {"rpts", "rpos", "rcod", "rele", "rcor", "rrecpos"}) {
                    out << '"' << key << "\",\"" << (com * race) % 97 << ".0\",\"" << com << "\",\"" << race
                        << "\"\r\n";
                }
            }
        }
        bytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_));
    }
    // A temporary file left behind after a run harms nothing.
    ~LargeFile() { (void)platform::files::RemoveFile(path_); }
    const std::string& path() const { return path_; }
    std::int64_t bytes() const { return bytes_; }

private:
    std::string path_;
    std::int64_t bytes_ = 0;
};

const LargeFile& File()
{
    static const LargeFile file;
    return file;
}

void BM_DelimitedReaderSeriesRecords(benchmark::State& state)
{
    const LargeFile& file = File();
    std::vector<std::string> fields;
    for (auto _ : state) {
        platform::files::DelimitedReader reader({30, 1000, 20, 20});
        if (reader.open(file.path()).failed()) {
            state.SkipWithError("cannot open the benchmark file");
            break;
        }
        long records = 0;
        while (reader.next(fields)) {
            ++records;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_DelimitedReaderSeriesRecords)->Unit(benchmark::kMillisecond);

void BM_GetlineBaseline(benchmark::State& state)
{
    const LargeFile& file = File();
    std::string line;
    for (auto _ : state) {
        std::ifstream in(file.path(), std::ios::binary);
        long lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_GetlineBaseline)->Unit(benchmark::kMillisecond);

} // namespace
