// Importing a whole series from a CSV file (the "Import series" step: read and split the file, one
// new competitor per line with its fields and a result in every race column) against loading the
// same series from its series file, both repeated in one process and timed in processor time:
//   BM_CsvSeriesImport  "x_load" is the import over the load (goal 3)
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/floors.h"
#include "bench/series_generator.h"
#include "keelmark/exchange/csv_reader.h"
#include "keelmark/exchange/import_series.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"

namespace {

namespace kb = km::bench;
namespace ex = km::exchange;
namespace se = km::series;

// The generated series as a spreadsheet would hold it: sail number, helm, boat, club, nation and
// one column of places or codes per race.
const std::string& CsvFile(const kb::SeriesShape& shape)
{
    static std::string file;
    if (!file.empty()) {
        return file;
    }
    kb::GenerateSeries(shape);
    file = kb::BenchFolder() + "/series-" + kb::ShapeName(shape) + ".csv";
    std::ofstream out(file, std::ios::binary);
    out << "SailNo,Helm,Boat,Club,Nation";
    for (long r = 1; r <= se::RACQ.records(); ++r) {
        out << ",R" << r;
    }
    out << "\r\n";
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        const se::ComRecord& com = se::COMQ.at(c);
        out << com.SAILNO.str() << ",\"" << com.HELMNAME.str() << "\"," << com.BOAT.str() << "," << com.CLUB.str()
            << "," << com.NAT.str();
        for (long r = 1; r <= se::RACQ.records(); ++r) {
            se::GetResult(com.HANDLE, se::RACQ.at(r).HANDLE);
            out << "," << (se::RESQ.rec.CODE.str().empty() ? se::RESQ.rec.RECORDEDPOS.str() : se::RESQ.rec.CODE.str());
        }
        out << "\r\n";
    }
    return file;
}

ex::CsvColumnMap ColumnMap(int races)
{
    ex::CsvColumnMap map = {
        {"SailNo", "SailNo"}, {"Helm", "HelmName"}, {"Boat", "Boat"}, {"Club", "Club"}, {"Nation", "Nat"}};
    for (int r = 1; r <= races; ++r) {
        map.push_back({"R" + std::to_string(r), "R" + std::to_string(r)});
    }
    return map;
}

void Import(const std::string& file, const ex::CsvColumnMap& map)
{
    kb::ClearSeries();
    se::InitSeriesData(0, 0, false);
    ex::CsvText text;
    ex::ReadCsvFile(file, text);
    text.lines.erase(text.lines.begin()); // the header line
    ex::ImportSeriesLines(text.lines, map, ex::kPlaces, false);
}

void BM_CsvSeriesImport(benchmark::State& state, kb::SeriesShape shape)
{
    kb::ConnectQuietly();
    const std::string& csv = CsvFile(shape);
    const std::string& blw = kb::SeriesFile(shape);
    const ex::CsvColumnMap map = ColumnMap(shape.races);
    double import = 0;
    double load = 0;
    for (auto _ : state) {
        import += kb::CpuSeconds([&] { Import(csv, map);
    });
    load += kb::CpuSeconds([&] {
        kb::ClearSeries();
        km::series_file::LoadSeries(blw, true, true, false);
    });
}
const double n = static_cast<double>(state.iterations());
state.counters["import_ms"] = import / n * 1e3;
state.counters["load_ms"] = load / n * 1e3;
state.counters["x_load"] = import / load;
Import(csv, map);
state.counters["results"] = static_cast<double>(se::RESQ.records());
} // namespace
BENCHMARK_CAPTURE(BM_CsvSeriesImport, 2000x40, kb::kShape2000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
