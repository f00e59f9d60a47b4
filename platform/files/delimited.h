#pragma once

// Comma-delimited files: records of fields separated by a delimiter, one record per line.
//
// Reading (the rules the series file, rating files and CSV imports are read by):
// - each record is cleared before it is filled: one field per width, missing fields stay empty and
//   fields beyond the last width are ignored;
// - blanks, tabs and carriage returns before a value are skipped (the delimiter itself excepted);
// - a value may be enclosed in double quotes; inside, the delimiter, CR and LF are data and two
//   double quotes give one; bytes after the closing quote, up to the delimiter, are kept with the
//   value; a quote that is never closed runs to the end of the data; a double quote inside an
//   unquoted value is data;
// - a record ends at a line feed outside quotes; the CR of a CR LF end stays in the last field
//   (callers remove control characters);
// - a value longer than its width is cut to the width and the rest up to the next delimiter is
//   skipped (a width of 0 means no limit);
// - a Ctrl-Z character outside quotes ends the data; inside quotes it is one of the value's bytes,
//   like any other character below a space (callers remove them). Older files end with a Ctrl-Z
//   and padding after it; one with more after it ended the data early (earlyEndMarkLine).
// Any byte sequence reads without error: damage shows only as odd field values.
//
// Writing (the series file's rules): every field in double quotes, also when empty; trailing
// blanks removed (a field of blanks only is ""); every double quote inside a value doubled; fields
// separated by the delimiter; each record ended by CR LF; bytes written as they are held.

#include "platform/files/file_error.h"
#include "platform/files/file_io.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

inline constexpr char kCtrlZ = '\x1A';

// Whether the bytes that follow an end mark (Ctrl-Z) hold more than the padding older files end
// with (blanks, tabs, line ends, more Ctrl-Zs, zero bytes): then the mark ended the data early,
// before more that is not read.
bool HoldsMoreThanPadding(std::string_view afterEndMark);

class DelimitedReader {
public:
    // One width per field, in bytes; `delimiter` is "," unless a file says otherwise (";", tab).
    explicit DelimitedReader(std::vector<std::size_t> widths, char delimiter = ',');

    // Opens a file for reading only.
    FileError open(std::string_view name);
    // Reads records from a text in memory instead of a file.
    void openText(std::string text);
    void close();
    bool isOpen() const { return input_.isOpen(); }

    // Reads the next record into `fields` (resized to the number of widths). False at the end of
    // the data, after a read error, or when the reader is not open (see error()).
    bool next(std::vector<std::string>& fields);
    // Why next() gave false: none at the end of the data, kFileNotOpen when nothing was open,
    // otherwise the read error.
    const FileError& error() const { return error_; }
    // Records read so far: the number of the record that next() gave last.
    long recordNumber() const { return records_; }
    // Once next() has given false: the 1-based line (line feeds counted, also inside quotes) of
    // the Ctrl-Z outside quotes that ended the data when more than padding follows it
    // (HoldsMoreThanPadding); 0 when the data ran to its end or only padding followed its mark.
    long earlyEndMarkLine() const { return earlyEndMarkLine_; }
    // Whether the record that next() gave last lost anything but blanks and control characters to
    // the widths: a value cut, or a value beyond the last field.
    bool overflowed() const { return overflowed_; }

private:
    void readValue(std::string* field, std::size_t width);
    // The data ends at `c`, the byte just read (a Ctrl-Z or the end): notes an early end mark.
    void endAt(int c);

    std::vector<std::size_t> widths_;
    char delimiter_;
    std::array<bool, 256> quotedStops_{}; // bytes that end a run of plain bytes inside quotes
    std::array<bool, 256> plainStops_{};  // ... and outside quotes
    InputBytes input_;
    FileError error_;
    long records_ = 0;
    long line_ = 1;
    long earlyEndMarkLine_ = 0;
    bool ended_ = false;
    bool overflowed_ = false;
};

class DelimitedWriter {
public:
    explicit DelimitedWriter(char delimiter = ',');

    // Starts a new file that replaces `name` when committed; `name` is untouched until then.
    FileError create(std::string_view name, Permissions permissions = Permissions::Default);
    // Appends one record. After a failure, nothing more is written and commit() gives the error.
    FileError append(std::span<const std::string_view> fields);
    FileError append(std::initializer_list<std::string_view> fields);
    FileError append(const std::vector<std::string>& fields);
    // Formats straight into the file's buffer (OutputFile::room, OutputFile::wrote), for a writer
    // that lays out many records of its own by the rules above (AppendDelimitedValue) at one
    // reservation: room for at most `most` bytes, then how many of them it wrote.
    char* room(std::size_t most) { return output_.room(most); }
    FileError wrote(std::size_t bytes) { return output_.wrote(bytes); }
    // Puts the file in place of `name`; without it (or after a failure) `name` stays as it was.
    // A check is asked first, and a lock held by another program met, as OutputFile::commit does.
    FileError commit(const OutputFile::ReplaceCheck& mayReplace = {}, HeldLock whenHeld = HeldLock::Refuse);
    void abandon();
    // Whether the last commit failed at the name rather than while writing (OutputFile's).
    bool refusedAtTheName() const { return output_.refusedAtTheName(); }

private:
    char delimiter_;
    OutputFile output_; // each record is formatted straight into its buffer
};

// One value as the writer writes it between its quotes, at `out`: its trailing blanks removed and
// each of its double quotes doubled (at most twice its size). Gives the end of what it wrote. Its
// bytes are written as they are: the series file's writer hands it each value as that value reads
// back, with no byte below a space, which could end the data or the record.
inline char* AppendDelimitedValue(char* out, std::string_view value)
{
    std::size_t size = value.size();
    while (size > 0 && value[size - 1] == ' ') {
        --size;
    }
    // Byte by byte: most values are a few bytes long, shorter than a search for quotes is worth.
    for (const char c : value.substr(0, size)) {
        *out++ = c;
        if (c == '"') {
            *out++ = '"';
        }
    }
    return out;
}

// One record as the writer writes it, CR LF included.
std::string FormatDelimitedRecord(std::span<const std::string_view> fields, char delimiter = ',');

// One value of a list for other programs (spreadsheets) in the common CSV form: the value as it
// stands, or, when it holds the delimiter, a double quote, a CR or a LF, in double quotes with each
// of its double quotes doubled, so that a reader by the rules above gets the value back whole.
std::string QuotedWhereNeeded(std::string_view value, char delimiter = ',');

} // namespace platform::files
