#pragma once

// Reading the main program's series text (one record a line, CR after each line, each record four
// quoted fields: key, value, first handle, second handle, escaped as platform/link/link_messages.h
// says) and making the one-record lines a helper sends back.

#include <cstdint>
#include <string>
#include <string_view>

namespace helperlink {

// The lines of a reply, one at a time.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // The next line without its CR; at the last line (the text after the last CR, empty when the text
    // ends with one) atEnd() becomes true.
    std::string next();
    bool atEnd() const { return end_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool end_ = false;
};

// Field n (1-based) of a record line: leading blanks skipped; a field that begins with a double
// quote runs to the next quote (commas inside are data; anything after the closing quote up to the
// next comma is ignored) and is unescaped; any other field runs to the next comma and loses its
// trailing blanks. A missing field is blank.
std::string FieldAt(std::string_view line, int n);

struct SeriesRecordLine {
    std::string key;
    std::string value;
    std::string first;  // first handle (a competitor's, a scoring system's or a content type)
    std::string second; // second handle (a race's)
};
SeriesRecordLine ParseRecordLine(std::string_view line);

// The text of a one-record message (Msg::EntryRecord or Msg::SeriesLevelRecord): key, value and the two handles
// separated by commas, then CR; the value is escaped so that it can hold no comma, quote or line break.
std::string RecordMessage(std::string_view key, std::string_view value, std::string_view first,
                          std::string_view second);

// A whole number at the start of a text (leading blanks skipped); 0 when there is none.
std::int32_t WholeNumber(std::string_view text);

} // namespace helperlink
