#pragma once

// Reading a CSV file for the imports. The file is read whole and split by the comma-delimited rules
// of platform/files/delimited.h: the delimiter is "," unless the global option CSVFieldDelim names
// another character; a line ends at a line feed outside quotes; a Ctrl-Z outside quotes ends the
// data, and one with more than padding after it (lines that would not be read) is reported and the
// file refused. After a line is split, each of its fields is read by the series file's rule
// (seriesrecords/field_text.h: a line break inside a quoted value between two words reads as one
// blank, every other character below a space, a Ctrl-Z inside quotes too, is taken out) and its
// trailing blanks are dropped; a line whose fields are then all blank is skipped.
//
// Text encoding: files written by today's spreadsheets are UTF-8, often with a byte-order mark. A
// file that is valid UTF-8 throughout is converted to Windows-1252 (the mark dropped); a character
// that Windows-1252 has no place for is not replaced silently: the lines that hold one are reported
// and the file is refused. Any other file is read as Windows-1252, byte for byte.
//
// Bounds: a line holds at most kCsvFields fields of at most kCsvFieldWidth characters. A longer
// value, or a value beyond the last field, is reported with its line number and the file is
// refused: nothing is cut without the user knowing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km::exchange {

inline constexpr std::size_t kCsvFields = 70;
inline constexpr std::size_t kCsvFieldWidth = 300;

// One non-blank line: its number in the file (counted from 1 as records, blank lines included) and
// its fields up to the last that holds a value. A field past those reads as empty, as a column the
// line lacks does, so that a file of a few columns takes memory for those alone. The fields are
// kept one after another in one text, which a line of many short values needs far less room for
// than a text of its own per field.
class CsvLine {
public:
    CsvLine() = default;
    // The first kCsvFields of `fields`, without the blank ones at the end. A value longer than
    // kCsvFieldWidth is kept to one character more, which tells that it is too long: such a line is
    // never imported. That cut is not cleaned again: where it falls on a blank, dropping the blank
    // would make the value look as if it fitted.
    CsvLine(long lineNumber, const std::vector<std::string>& fields);

    long number = 0;

    // Field `i` (from 0); empty for any field past the line's own.
    std::string_view field(std::size_t i) const
    {
        if (i >= ends_.size()) {
            return {};
        }
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }
    // The fields the line holds: none after the last that holds a value.
    std::size_t fieldCount() const { return ends_.size(); }

private:
    using End = std::uint16_t;
    static_assert(kCsvFields * (kCsvFieldWidth + 1) <= UINT16_MAX);
    std::string text_;
    std::vector<End> ends_; // where each field ends in text_
};

struct CsvText {
    std::vector<CsvLine> lines;      // the non-blank lines, in file order; none in a binary file
    std::vector<std::string> faults; // "Line <n>: ..." for each line beyond the bounds or encoding,
                                     // and the end mark that ended the data early
    bool converted = false;          // the bytes were UTF-8 and were converted
};

// Splits the bytes of a whole file. Never fails: what the rules cannot take is listed in `faults`.
// A file that holds a NUL byte anywhere (a picture, a workbook, a UTF-16 text) is no text of lines
// at all, even where a Ctrl-Z early in it would leave a few bytes that look like one: it gives no
// lines, so that the import says it finds no data instead of taking those bytes as column names.
CsvText ParseCsvText(std::string bytes, char delimiter);

// The delimiter the imports read with: CSVFieldDelim, or "," when it is blank.
char CsvDelimiter();

// Reads a CSV file for an import. When it cannot be opened or read, the file layer's text is shown
// in a message box; when a line is beyond the bounds or cannot be converted, the faults are shown
// in the general message window. Either way the result is empty and false is returned.
bool ReadCsvFile(const std::string& name, CsvText& text);

} // namespace km::exchange
