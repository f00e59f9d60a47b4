// libFuzzer target for KMCList's reader of series files: any bytes must read into the competitor
// model without a crash, a hang or undefined behaviour; and the records split from them, written as
// the series file writes records, must split again into the same records.
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/series_reader.h"
#include "platform/files/delimited.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

std::string Written(const Records& records)
{
    std::string bytes;
    for (const auto& record : records) {
        std::vector<std::string_view> fields(record.begin(), record.end());
        bytes += platform::files::FormatDelimitedRecord(fields);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "kmclist_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static const std::string folder = "/tmp/km-kmclist-fuzz-" + std::to_string(getpid());
    static const int made = std::system(("mkdir -p " + folder).c_str());
    (void)made;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = folder + "/series.blw";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    kmclist::CompetitorModel model;
    (void)kmclist::ReadSeriesFile(file, model);

    const std::string first = Written(kmclist::SeriesRecords(bytes));
    if (Written(kmclist::SeriesRecords(first)) != first) {
        std::fprintf(stderr, "records written split into other records\n");
        std::abort();
    }
    return 0;
}
