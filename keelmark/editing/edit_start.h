#pragma once

// The Edit start window: one start of a race (its name, time, selection of competitors, ...), edited
// in the caller's start list. It returns the window's response: 1 after OK, 2 after Cancel.
//
// On OK the start goes back into the caller's list only; the race's starts text is the caller's to
// write. OK also changes the series at once: the option serdatespec, and the start and elapsed times
// of the race's finish-time results that belong to the start and had another start time (with the
// message "<n> finishes have been updated ..."). Those result changes are recorded, so that a caller
// that is itself cancelled can put them back:
//
//     km::editing::ResultTimeUndo undo;              // one per Edit race window
//     EditStart(list, n, raceHandle, caption, undo); // as often as the user edits starts
//     ...
//     on Cancel: km::editing::UndoResultTimes(undo); // results as they were before the first edit
//     on OK:     write the starts text; the results already hold the new times
//
// serdatespec stays changed either way (it is a series-wide setting the user chose on its own tab).

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/series/starts.h"

namespace km::editing {

// One result's start and elapsed times as they were before Edit start changed them.
struct ResultTimeChange {
    std::int32_t comHandle = 0;
    std::int32_t raceHandle = 0;
    std::string startTime;
    std::string elapsed;
};
// The changes of one or more Edit start windows, oldest first.
using ResultTimeUndo = std::vector<ResultTimeChange>;

// Edits start n of `list`; the result updates of its OK stay (nothing to undo).
int EditStart(km::series::StartList& list, long n, std::int32_t raceHandle, const std::string& caption);
// The same, appending each result it updates to `undo`.
int EditStart(km::series::StartList& list, long n, std::int32_t raceHandle, const std::string& caption,
              ResultTimeUndo& undo);
// Puts back every recorded result's start and elapsed times, newest change first (so a result edited
// twice gets its first times back), and empties `undo`. A result that no longer exists is skipped.
void UndoResultTimes(ResultTimeUndo& undo);

} // namespace km::editing
