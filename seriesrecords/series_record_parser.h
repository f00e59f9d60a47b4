#pragma once

// Splits the bytes of a series file into its records of four quoted texts.
//
// The rules are those every series file is written by: fields separated by ",", each in double
// quotes with inner quotes doubled, a record ended by a line feed (the CR before it is taken out
// later with every other control character); blanks, tabs and CRs before a value are skipped; a
// value longer than its field is cut at the field's width and the rest up to the next delimiter
// skipped; bytes after a closing quote up to the delimiter stay with the value; fields beyond the
// fourth are ignored and a missing field is empty; a Ctrl-Z outside a quoted value ends the data. A
// quoted value may hold a line break (the notes of the printable forms keep their CR LF) and a
// Ctrl-Z: inside the quotes it is one of the value's characters below a space, which the field's
// reading takes out with the others (field_text.h), so a value written with a pasted Ctrl-Z reads
// whole and so do the records after it. Only blanks may follow a closing quote within its field.
//
// Older files end with a Ctrl-Z, after which only padding may follow. A Ctrl-Z outside quotes with
// more after it ends the data all the same, and is told (earlyEndMarkLine): the records after it
// were not read.
//
// Damage: a value whose closing quote is missing takes the next quote of the file for it, and would
// swallow the rest of its line or the records up to that quote. When a quoted value ends at the end
// of the data, ends with a quote that is followed by anything but blanks and the end of its field,
// or runs over a line break and grows far beyond its field, the record is reported as damaged and
// reading goes on at the line after the one on which that value began, so that every later record
// is still read.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace seriesrecords {

// The widths of the four fields of a series-file record (BLWF).
inline constexpr std::size_t kPropertyWidth = 30;
inline constexpr std::size_t kValueWidth = 1000;
inline constexpr std::size_t kHandleWidth = 20;
inline constexpr std::array<std::size_t, 4> kSeriesRecordWidths{kPropertyWidth, kValueWidth, kHandleWidth,
                                                                kHandleWidth};

class SeriesRecordParser {
public:
    enum class Status { Record, Damaged, End };
    // What ended a record's line: its line feed, a Ctrl-Z, or the end of the data (then the line
    // has no line end, which every record of a saved file has).
    enum class Ending { LineFeed, EndMark, DataEnd };

    explicit SeriesRecordParser(std::string_view data) : data_(data) {}

    // Reads the next record into `fields` (key, value, first handle, second handle). Damaged: the
    // record's line could not be read as a whole; `fields` holds what was read before the damage.
    // The texts lie in the data where they stand there as they read (most do), else in the
    // parser's own buffers; they stay valid until the next call.
    Status next(std::array<std::string_view, 4>& fields);
    // Records (damaged ones included) read so far.
    long recordNumber() const { return records_; }
    // 1-based line of the data on which the last record began.
    long lineNumber() const { return recordLine_; }
    // Whether the last record was written the usual way: then none of its fields holds a character
    // below a space.
    bool plainRecordRead() const { return plain_; }
    // The fields the last record's line held, the fourth and those beyond it counted as four: one
    // for a line without a delimiter. (Of a damaged record: those read before the damage.)
    int fieldCount() const { return fields_; }
    // What ended the last record's line.
    Ending ending() const { return plain_ ? Ending::LineFeed : ending_; }
    // Whether the last field of the last record was a quoted value closed by its quote.
    bool lastFieldClosed() const { return plain_ || lastFieldClosed_; }
    // Once next() has given End: the 1-based line of the Ctrl-Z that ended the data when more than
    // padding (blanks, tabs, line ends, Ctrl-Zs, zero bytes) follows it; 0 when the data ran to its
    // end or ended at a Ctrl-Z with only padding after it, as older files end.
    long earlyEndMarkLine() const;

private:
    enum class Value { Ok, Damaged };
    // Reads the usual record in one pass; false for any other (`fields` then holds nothing sure).
    bool plainRecord(std::array<std::string_view, 4>& fields);
    Value readField(std::string_view* out, std::string* built, std::size_t width);
    Value readQuoted(std::string* field, std::size_t width);
    bool atEnd() const { return pos_ >= data_.size() || data_[pos_] == '\x1A'; }
    // What ends a line that reached atEnd().
    Ending endingAtEnd() const;
    // Whether a field ends at `pos` (a delimiter, a line feed, a Ctrl-Z or the end of the data).
    bool endsField(std::size_t pos) const;
    std::size_t pastBlanks(std::size_t pos) const;

    std::string_view data_;
    std::array<std::string, 4> built_; // fields that had to be put together (doubled quotes, line breaks)
    std::size_t pos_ = 0;
    long records_ = 0;
    long line_ = 1;
    long recordLine_ = 0;
    bool ended_ = false;
    bool plain_ = false;
    int fields_ = 0;
    Ending ending_ = Ending::LineFeed;
    bool lastFieldClosed_ = false;
};

} // namespace seriesrecords
