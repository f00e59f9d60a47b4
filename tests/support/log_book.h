#pragma once

// The log book as the tests read it. An entry that names a folder of the test's own is longer than
// a row wherever the temporary folder's path is long, and the log book cuts it into rows where that
// path puts the cut: a test expects the rows that the log book makes of the entries it names.

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/services/log.h"

namespace km::test {

// The texts of the log book's rows, oldest first.
inline std::vector<std::string> LogRows()
{
    std::vector<std::string> rows;
    for (const auto& row : km::services::LOGQ.rows) {
        rows.push_back(row.WHAT);
    }
    return rows;
}

// The texts of the rows that the log book makes of these entries; the log book stays as it was.
inline std::vector<std::string> LogRowsOf(const std::vector<std::string>& entries)
{
    const km::services::LogTable kept = km::services::LOGQ;
    km::services::LOGQ.clear();
    for (const std::string& entry : entries) {
        km::services::AddToLog(entry);
    }
    std::vector<std::string> rows = LogRows();
    km::services::LOGQ = kept;
    return rows;
}

// Whether the log book holds the entry: the rows it makes of it, one after the other.
inline bool LoggedEntry(const std::string& entry)
{
    const std::vector<std::string> rows = LogRows();
    const std::vector<std::string> entryRows = LogRowsOf({entry});
    return std::search(rows.begin(), rows.end(), entryRows.begin(), entryRows.end()) != rows.end();
}

} // namespace km::test
