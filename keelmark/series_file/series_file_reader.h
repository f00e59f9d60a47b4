#pragma once

// Reading a series file (".blw") into the series tables, one record at a time.
//
// LoadSeries opens a file, empties the tables its flags name, applies every record through
// ReadSeriesRecord and, after a full load, brings older files up to date (load_fixups.h).
// ReadSeriesRecord normalises one record and hands it to the reader of its key family: series-level
// keys to ReadSeriesKey (reader_series_keys.h), competitor, race and result keys to
// ReadRaceResultKey (reader_race_keys.h).
//
// Reading is tolerant: a damaged record (a quote that is never closed, a line that is no record, a
// key holding a character no key is written with, a record without the handles its key needs, a
// handle or number field that holds no number, a handle beyond 32 bits, a race beyond the 250th) is
// noted in the log book and skipped, everything else is kept, and one message says what was
// skipped, naming the first damaged records by line, that the records after an end-of-file mark
// (Ctrl-Z) were not read when more than padding follows it, and that the file may be cut short when
// its last line has no line end. Where messages go to standard error (the tools), which show no
// log book, the message does not point to it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"
#include "seriesrecords/series_file_kind.h"
#include "seriesrecords/series_record_reader.h"
#include "seriesrecords/whole_numbers.h"

namespace km::series_file {

// ---- What one record gives the key readers --------------------------------------------------------

// The texts lie in the file's bytes (or, for a key that had capitals, in the reader's buffer) and stay
// valid while the record is read.
struct RecordContext {
    std::string_view key;        // lower-cased, leading blanks removed (at most 30 characters)
    std::string_view value;      // leading blanks removed (at most 1000 characters)
    std::string_view shortValue; // "xtra" only: the first 100 characters without trailing blanks
    std::int32_t comHandle = 0;
    std::int32_t racHandle = 0;
    bool seriesKeyApplied = false; // set by ReadSeriesKey
    bool recordKeyApplied = false; // set by ReadRaceResultKey (and ReadCompKey for it) for a key it knows
    // A record read from a file: the fields its line held (up to four; a record that comes by another
    // road has them all), and whether its number fields must hold numbers.
    int fields = 4;
    bool fromFile = false;
    // Set by a key reader that found the record damaged and so applied nothing (RefusedAsDamaged).
    bool damaged = false;
};

// For the key readers: true, with the record marked damaged, when a record of a file has fewer
// fields than its key needs (seriesrecords::kFieldsToFirstHandle, kFieldsToSecondHandle), or holds a
// text that is no number in a number field (a blank one reads 0, as a number left out). Such a
// record, a line cut short or a byte gone wrong, is skipped: read, it would change another entry or
// field than the one it was written for, or set it to 0.
inline bool RefusedAsDamaged(RecordContext& ctx, int fieldsNeeded, bool numberField)
{
    if (ctx.fields >= fieldsNeeded && !(numberField && ctx.fromFile && !seriesrecords::ReadsWhole(ctx.value))) {
        return false;
    }
    ctx.damaged = true;
    return true;
}

// ---- Loading ----------------------------------------------------------------------------------------

// Reads a series file. resetSettings empties the prizes, scoring systems and codes, interface
// switches and extra records, rebuilds the default columns and allows the series-level keys;
// resetData empties the competitors, races and results and allows their keys; remember (only with
// both) puts a file that was read first in the recent-series list. Returns 0 when the file was read,
// 1 when both reset flags are 0, kNotSeriesFile when, with both flags, not one record of the file
// is a series record (an empty file, any other file), otherwise the error code of the failed open
// or read. A file that is not read is told once, as "Could not open", the file and the reason, and
// leaves the tables that the flags name empty. The file is opened for reading only, so a read-only
// series file opens.
inline constexpr long kNotSeriesFile = -1;
// A file larger than this is read on only once its first records have shown it to be a series.
inline constexpr std::size_t kFirstRecordsSpan = seriesrecords::kFirstRecordsSpan;
long LoadSeries(const std::string& fileName, bool resetSettings, bool resetData, bool remember);

// The same for a series file's bytes already in memory (the helper programs, tests, the fuzzer),
// which are applied whatever they hold: bytes without a series record give an empty series.
long LoadSeriesFromText(std::string text, bool resetSettings, bool resetData);

// Applies one record. seriesKeys allows the series-level keys, recordKeys the competitor, race and
// result keys. Handles beyond 32 bits cannot name anything: the record is logged and skipped.
// True when the record's key is one of the series file's.
bool ReadSeriesRecord(std::string_view key, std::string_view value, std::int64_t comHandle, std::int64_t racHandle,
                      bool seriesKeys, bool recordKeys);

// A field as the reader takes it from a file (seriesrecords/field_text.h: the characters below a
// space taken out, a line break between two words read as a blank). A value that comes by another
// road than the file (the helper link) is stored in this form, so that the series reads back from its
// saved file as it was.
std::string AsReadFromFile(std::string_view field);
// A record's value as the reader takes it from a file under its key: as above, but the notes of the
// printed forms keep their line breaks, each as CR LF.
std::string ValueAsReadFromFile(std::string_view key, std::string_view value);

// A value as a record applies it: without its leading blanks. The writer writes every value so, so
// that a value held with leading blanks (a default such as " Race, Sign On, Sign Off") reads back as
// it was written and the next save writes the same bytes.
inline std::string_view AppliedValue(std::string_view value)
{
    const std::size_t start = value.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : value.substr(start);
}

// What the last load (LoadSeries, LoadSeriesFromText) told the user it left out of the file: the
// damaged records it skipped, the races beyond the 250th, the records after an early end-of-file
// mark, a last line that may be cut short. Empty when it read the file whole (or read nothing).
const std::string& WhatTheLastLoadLeftOut();

// The version of the program that wrote the series file being (or last) loaded: "1.0.0" until a
// non-blank "serversion" record is read during a load.
const std::string& FileVersionOfLoad();
// As at start: no load under way, and the version "1.0.0".
void ResetLoadState();

// "Yes" when the value is "Yes" or "1", "No" when it is "No" or "0" (trimmed, any case), otherwise
// the default.
std::string YesNoText(std::string_view defaultText, std::string_view value);

// A handle column as a number (seriesrecords/series_record_reader.h).
using seriesrecords::HandleOfText;

// ---- The recent-series list ------------------------------------------------------------------------

// Puts the file first in the recent-series list (a successful open with remember, a successful save).
void NoteRecentSeries(const std::string& fileName);

// ---- Get-or-add helpers of the key readers ----------------------------------------------------------
//
// The first of each pair makes the entry with the record's handles current, adding a cleared one in
// key order when there is none; the second writes the current entry back. While a file is loaded,
// consecutive records of one entry share one look-up and the entry is written back when the next
// entry is needed or the load ends; FlushLoadedEntries does that at once.

// The competitor and result helpers give the record to fill: during a load a new entry is filled
// where it lies in its table; otherwise, and for the other tables, it is the table's rec.
km::series::ComRecord& FindOrAddCompetitor(const RecordContext& ctx);
void PutCompetitor();
// False when the race cannot be added: a series holds at most 250 races, and while a file is loaded
// the races beyond are not read (their results neither).
bool FindOrAddRace(const RecordContext& ctx);
void PutRace();
// Null for a result of a race that the load did not read.
km::series::ResRecord* FindOrAddResult(const RecordContext& ctx);
void PutResult();
void FindOrAddScoringSystem(const RecordContext& ctx);
void PutScoringSystem();
void FindOrAddLegacyRace(const RecordContext& ctx);
void PutLegacyRace();
void FindOrAddLegacyResult(const RecordContext& ctx);
void PutLegacyResult();
void FlushLoadedEntries();

} // namespace km::series_file
