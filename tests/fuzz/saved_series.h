#pragma once

// The open series' file bytes as a save writes them, built in memory (no file, no settings), for
// the fuzzers' save-load-save round trips.

#include <string>
#include <string_view>

#include "keelmark/series_file/series_emitter.h"
#include "keelmark/series_file/series_file_writer.h"
#include "platform/files/delimited.h"

namespace km::fuzz {

class MemorySeriesFile : public km::series_file::detail::SeriesEmitter {
public:
    bool record(std::string_view) override
    {
        const auto& r = km::series_file::BLWF;
        return append(r.PROPERTY, r.VALUE, r.COMHANDLE, r.RACHANDLE);
    }
    // The records the walk hands over as their texts are written as they stand, as the series file
    // writes them, rather than copied into the record being written first: most of a series' records
    // come this way.
    bool emitRecord(std::string_view key, std::string_view value, std::string_view comHandle,
                    std::string_view racHandle, std::string_view) override
    {
        return append(key, value, comHandle, racHandle);
    }
    std::string bytes;

private:
    // Each field as the series file writes it.
    bool append(std::string_view key, std::string_view value, std::string_view comHandle, std::string_view racHandle)
    {
        if (written_.set(key, value, comHandle, racHandle)) {
            bytes += platform::files::FormatDelimitedRecord(written_.fields);
        }
        return false;
    }
    km::series_file::detail::RecordAsWritten written_;
};

inline std::string SavedSeries()
{
    MemorySeriesFile file;
    km::series_file::detail::WalkSeries(file, km::series_file::kModeSeriesFile);
    return file.bytes;
}

} // namespace km::fuzz
