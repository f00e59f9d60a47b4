// libFuzzer target for KMCList's reader of series files: any bytes must read into the competitor
// model without a crash, a hang or undefined behaviour; and the records that the series file's
// record reader (the one Keelmark reads with too) takes from them, written as the series file
// writes records, must read again into the same records.
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "kmclist/competitor_model.h"
#include "kmclist/series_reader.h"
#include "platform/files/delimited.h"
#include "platform/files/run_files.h"
#include "seriesrecords/series_record_reader.h"

namespace {

// The records the reader takes from the bytes (damaged ones left out), written as the series file
// writes records.
std::string Written(std::string_view bytes)
{
    seriesrecords::SeriesRecordReader reader(bytes);
    seriesrecords::SeriesRecord record;
    std::string written;
    for (auto status = reader.next(record); status != seriesrecords::SeriesRecordReader::Status::End;
         status = reader.next(record)) {
        if (status == seriesrecords::SeriesRecordReader::Status::Damaged) {
            continue;
        }
        const std::string first = std::to_string(record.firstHandle);
        const std::string second = std::to_string(record.secondHandle);
        const std::string_view fields[] = {record.key, record.value, first, second};
        written += platform::files::FormatDelimitedRecord(fields);
    }
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "kmclist_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    // The run's own private folder under $TMPDIR, removed with all it holds when the run ends.
    static const std::string folder = platform::files::RunFolder();
    if (folder.empty()) {
        std::abort();
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = folder + "/series.blw";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    kmclist::CompetitorModel model;
    (void)kmclist::ReadSeriesFile(file, model);

    const std::string first = Written(bytes);
    if (Written(first) != first) {
        std::fprintf(stderr, "records written split into other records\n");
        std::abort();
    }
    return 0;
}
