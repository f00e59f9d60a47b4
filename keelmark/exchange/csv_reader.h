#pragma once

// Reading a CSV file for the imports. The file is read whole and split by the comma-delimited rules
// of platform/files/delimited.h: the delimiter is "," unless the global option CSVFieldDelim names
// another character; a line ends at a line feed outside quotes; a Ctrl-Z ends the data. After a
// line is split, every character below a space is removed from each of its fields and trailing
// blanks are dropped; a line whose fields are then all blank is skipped.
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
#include <string>
#include <vector>

namespace km::exchange {

inline constexpr std::size_t kCsvFields = 70;
inline constexpr std::size_t kCsvFieldWidth = 300;

// One non-blank line: its number in the file (counted from 1 as records, blank lines included) and
// its kCsvFields fields.
struct CsvLine {
    long number = 0;
    std::vector<std::string> fields;
};

struct CsvText {
    std::vector<CsvLine> lines;      // the non-blank lines, in file order; none in a binary file
    std::vector<std::string> faults; // "Line <n>: ..." for each line beyond the bounds or encoding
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
