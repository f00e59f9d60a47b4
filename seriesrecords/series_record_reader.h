#pragma once

// The records of a series file as every program that reads one takes them: split by the series
// file's rules (series_record_parser.h), each field read by the rule of field_text.h (the characters
// below a space taken out, a line break between two words read as a blank; the printed forms' notes
// keep their line breaks as CR LF), and the two handle
// columns read as numbers. Keelmark's reader and the programs beside it read a file through this
// one reader, so that a damaged file gives each of them the same records.
//
// Besides a line that the parser cannot read whole, a record is damaged when its line holds no
// record (one field, no delimiter, yet not blank), when its key holds a character that no key is
// written with (HoldsKeyCharactersOnly) once its characters below a space are taken out (a key that
// held some is read without them, and marked: SeriesRecord::keyCleaned), when a handle column holds
// a text that is no number, and
// when the data ends inside its line without its last field closed by its quote: a file cut short
// there may have lost the rest of that field or the fields after it. Whether a record has the fields
// its key needs is for the reader of its key (SeriesRecord::fields).

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "seriesrecords/field_text.h"
#include "seriesrecords/series_record_parser.h"
#include "seriesrecords/whole_numbers.h"

namespace seriesrecords {

// The fields a record needs to name what it changes: key and value, then the first handle (of
// competitors, scoring systems and extra records), then the second (of races and results).
inline constexpr int kFieldsToValue = 2;
inline constexpr int kFieldsToFirstHandle = 3;
inline constexpr int kFieldsToSecondHandle = 4;

struct SeriesRecord {
    std::string_view key;
    std::string_view value;
    std::int64_t firstHandle = 0;  // a competitor's, a scoring system's or a content type
    std::int64_t secondHandle = 0; // a race's
    int fields = 4;                // fields its line held, counted up to four
    // The key held characters below a space, taken out to give `key`: it must be one of the file's
    // keys, else a byte went wrong in it (for the reader of the keys to tell).
    bool keyCleaned = false;
};

class SeriesRecordReader {
public:
    using Status = SeriesRecordParser::Status;

    explicit SeriesRecordReader(std::string_view data) : parser_(data) {}

    // The next record. Damaged: its line could not be read as a whole or is damaged as above (the
    // record holds what was read, for a message) and is not one of the file's records. The texts stay
    // valid until the next call.
    Status next(SeriesRecord& record);
    // Records (damaged ones included) read so far.
    long recordNumber() const { return parser_.recordNumber(); }
    // 1-based line of the data on which the last record began.
    long lineNumber() const { return parser_.lineNumber(); }
    // Whether the data ended inside a record's line (which is not blank): that line has no line end,
    // which the writer always gives, so the file may have been cut short there. Once true, it stays
    // true: no record follows.
    bool endedInsideRecord() const { return endedInsideRecord_; }
    // Once the data has ended: the line of a Ctrl-Z that ended it before records that were not read
    // (SeriesRecordParser::earlyEndMarkLine); 0 when none did.
    long earlyEndMarkLine() const { return parser_.earlyEndMarkLine(); }

private:
    SeriesRecordParser parser_;
    std::array<std::string, 4> stripped_;
    std::string cleanedKey_;
    bool endedInsideRecord_ = false;
};

// A handle column as a number: the whole part of the number at the start of the text (leading
// white space skipped, one "-" allowed); a text without digits gives 0. Beyond 64 bits the value
// is held at a number that is beyond 32 bits too. ReadHandle also tells whether the whole text
// reads as a number (ReadsWhole, whole_numbers.h): a handle column that holds anything else is
// damaged. Handles are written as plain digits (or left empty): those are read at once, in one
// pass in the reader's loop; any other text by HandleOfOtherText.
std::int64_t HandleOfOtherText(std::string_view text);
inline bool ReadHandle(std::string_view text, std::int64_t& handle)
{
    if (text.size() - 1 < 18) { // 1 to 18 characters
        std::int64_t plain = 0;
        for (const char c : text) {
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            if (digit > 9) {
                handle = HandleOfOtherText(text);
                return OtherTextReadsWhole(text);
            }
            plain = plain * 10 + digit;
        }
        handle = plain;
        return true;
    }
    handle = text.empty() ? 0 : HandleOfOtherText(text);
    return text.empty() || OtherTextReadsWhole(text);
}
inline std::int64_t HandleOfText(std::string_view text)
{
    std::int64_t handle = 0;
    (void)ReadHandle(text, handle);
    return handle;
}

// Whether a handle can name an entry of the series: handles are 32-bit numbers, never negative.
inline bool IsHandle(std::int64_t handle)
{
    return handle >= 0 && handle <= std::numeric_limits<std::int32_t>::max();
}

} // namespace seriesrecords
