#pragma once

// The open series' file bytes as a save writes them, built in memory (no file, no settings), for
// the fuzzers' save-load-save round trips.

#include <string>
#include <string_view>

#include "keelmark/series_file/series_emitter.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/text.h"
#include "platform/files/delimited.h"

namespace km::fuzz {

class MemorySeriesFile : public km::series_file::detail::SeriesEmitter {
public:
    bool record(std::string_view) override
    {
        const auto& r = km::series_file::BLWF;
        if (!km::services::IsBlank(r.VALUE)) {
            const std::string_view fields[] = {r.PROPERTY, r.VALUE, r.COMHANDLE, r.RACHANDLE};
            bytes += platform::files::FormatDelimitedRecord(fields);
        }
        return false;
    }
    std::string bytes;
};

inline std::string SavedSeries()
{
    MemorySeriesFile file;
    km::series_file::detail::WalkSeries(file, km::series_file::kModeSeriesFile);
    return file.bytes;
}

} // namespace km::fuzz
