#pragma once

// What a reading of a series file left out, and the one message that tells the user so. Keelmark
// and the programs beside it tell it alike: the damaged records skipped, named by line and key,
// the races beyond the most a series holds, the records after an end-of-file mark (Ctrl-Z) that
// ended the data early, and a last line without a line end (the file may be cut short).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace seriesrecords {

// The damaged records the message names, by line and key; the rest are counted.
inline constexpr std::size_t kDamagedRecordsNamed = 5;

struct DamagedRecord {
    long line = 0;
    std::string key;
};

struct RecordsNotRead {
    long damaged = 0;
    std::vector<DamagedRecord> named; // the first of the damaged records
    long refusedRaces = 0;            // races beyond the most a series holds, not read
    bool endedInsideRecord = false;   // the last line has no line end: the file may be cut short
    long earlyEndMarkLine = 0;        // a Ctrl-Z on this line ended the data before more records

    // Counts a damaged record, naming it while fewer than kDamagedRecordsNamed are named.
    void addDamaged(long line, std::string key);
    // Whether anything of the file was left out, or may have been.
    bool any() const { return damaged > 0 || refusedRaces > 0 || endedInsideRecord || earlyEndMarkLine > 0; }
};

// The message's texts in the user's language; Untranslated keeps them as they are.
using Translation = std::string (*)(std::string_view text);
std::string Untranslated(std::string_view text);

// Whether the program lists every damaged record in a log book, which the message then points to.
enum class LogBook { ListsThem, None };

// The files whose data an end-of-file mark (Ctrl-Z) may end early: the series file, of records, and
// the CSV files the imports read, of lines.
enum class MarkedFile { Series, Csv };

// The sentence that tells that the data of such a file ended early, at an end-of-file mark on
// `line`, before more that was not read.
std::string EarlyEndMarkText(MarkedFile file, long line, Translation translate = Untranslated);

// The one message: empty when nothing was left out. Only a reading that went on to the end of the
// data says that everything else was read.
std::string WhatWasNotRead(const RecordsNotRead& notRead, LogBook logBook, Translation translate = Untranslated);

} // namespace seriesrecords
