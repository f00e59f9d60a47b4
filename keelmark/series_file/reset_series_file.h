#pragma once

namespace km::series_file {

// The series file's state as a fresh process has it: no leftovers of older forms, no version read,
// no load under way, a blank record being written, no series file remembered.
void ResetSeriesFile();

} // namespace km::series_file
