#pragma once

// Reading a series file into the competitor model: the competitor records (each key a column), the
// series' texts and the column records. Nothing of the file is dropped for want of room: the model
// grows with the series.

#include <string>
#include <string_view>
#include <vector>

#include "kmclist/competitor_model.h"

namespace kmclist {

struct ReadOutcome {
    bool found = false;  // the file exists (else event and venue say "File Not Found")
    std::string problem; // why an existing file could not be read; empty when it was
};

// Empties `model` and reads the file into it.
ReadOutcome ReadSeriesFile(const std::string& path, CompetitorModel& model);

// The file's last-write time in local time as DDMMYYYYhhmmss; empty when the file is missing.
std::string FileDateStamp(const std::string& path);

// The records of a series file's text: each record's fields, split where a comma stands outside
// double quotes, the quotes removed ("" inside quotes is one quote). A line break inside quotes
// belongs to the field; outside quotes it ends the record.
std::vector<std::vector<std::string>> SeriesRecords(std::string_view bytes);

} // namespace kmclist
