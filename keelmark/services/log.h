#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/services/uq.h"

namespace km::services {

// One displayed line of the log book: the time of day on an entry's first line (blank on its
// continuation lines) and up to 80 characters of the entry's text.
struct LogRecord {
    std::string TIME; // 20, "hh:mm:ss"
    std::string WHAT; // 500, at most 80 used
};

// The log book: the program's in-memory diary of the run, one row per displayed line, oldest first.
// Nothing of it is ever written to a file.
struct LogTable : RecordList<LogRecord> {
    static constexpr std::size_t kLineWidth = 80;
    static constexpr std::size_t kKeepRows = 1000;
};

extern LogTable LOGQ;

// Adds an entry to the log book: blank texts log nothing; control characters are taken out, and the
// text is cut into lines of 80 characters, the first stamped with the time of day. Before adding,
// the oldest rows go while the book holds more than 1000.
void AddToLog(std::string_view text);

// The time of day that AddToLog stamps; a test can fix it. An empty function restores the clock.
void SetLogClock(std::function<std::string()> clock);

} // namespace km::services
