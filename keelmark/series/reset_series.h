#pragma once

namespace km::series {

// The series data as a fresh process has it: every table empty, every option at its start value,
// no scoring system, no open series file, nothing changed. The handle counter goes on counting, so
// that no handle is ever given twice in one process.
void ResetSeries();

} // namespace km::series
