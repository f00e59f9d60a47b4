#pragma once

// Reading a series file into the competitor model: the competitor records (each key a column), the
// series' texts and the column records. Nothing of the file is dropped for want of room: the model
// grows with the series. The records are those Keelmark reads from the same file
// (seriesrecords/series_record_reader.h): a damaged record is skipped as Keelmark skips it, and
// every record after it is still read; what was left out is told (seriesrecords/records_not_read.h).

#include <string>

#include "kmclist/competitor_model.h"

namespace kmclist {

struct ReadOutcome {
    bool found = false;  // the file exists (else event and venue say "File Not Found")
    std::string problem; // why an existing file could not be read; empty when it was
    // What the reading left out of the file (damaged records, the records after an early end-of-file
    // mark, a last line cut short), told as Keelmark tells it; empty when nothing was.
    std::string notRead;
};

// Whether the file is a series (seriesrecords/series_file_kind.h): by its name, that of the file a
// link under it stands for, or a record at its start that the list reads a series by (a competitor's,
// one of the series' texts the list shows, the series file's version). The list is never written
// over one.
bool IsSeriesFile(const std::string& path);

// Empties `model` and reads the file into it.
ReadOutcome ReadSeriesFile(const std::string& path, CompetitorModel& model);

// The file's last-write time in local time as DDMMYYYYhhmmss; empty when the file is missing.
std::string FileDateStamp(const std::string& path);

} // namespace kmclist
