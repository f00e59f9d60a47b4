#pragma once

// Filling a window's drop-down or pick list with the values in use in the open series: result
// codes, start times, result kinds, competitors and wind directions. Each filler empties the list
// first. "Distinct" lists add a value only once (texts compared byte by byte, trailing blanks
// ignored) and keep the values in ascending byte order.

#include <cstdint>

#include "keelmark/services/uq.h"

namespace km::series {

// The distinct codes of every scoring system's codes, blank ones included.
void FillCodeList(services::UQ& list);
// The distinct non-blank start times of every start of every race, then of every result.
void FillStartTimeList(services::UQ& list);
// "Place" 1, "Elapsed time" 2, "Finish time" 4, "Code" 3 (STR the name, STR2 the kind).
void FillResultKindList(services::UQ& list);
// The competitors in rank order: STR the label, STR2 the handle, STR3 the alias flag. Leaves out
// aliases when withoutAliases is set and the competitor exceptHandle when it is not 0.
void FillCompetitorList(services::UQ& list, int withoutAliases, std::int32_t exceptHandle);
// The distinct non-blank wind directions of every start; the eight compass points when none.
void FillWindDirList(services::UQ& list);

} // namespace km::series
