// libFuzzer target for the CSV reader of the imports: any bytes must split without a crash, a hang
// or undefined behaviour, with the delimiters users choose; every line it gives keeps its fields up
// to the last that holds a value, cleaned and within bounds unless a fault names it (a value too long
// is kept cut to one character more), and the column names of any line make settings keys the
// settings file cannot misread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keelmark/exchange/csv_column_map.h"
#include "keelmark/exchange/csv_reader.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckLine(const km::exchange::CsvLine& line, bool withinBounds, long previous)
{
    if (line.fieldCount() > km::exchange::kCsvFields) {
        Fail("a line with more fields than a line may hold");
    }
    if (line.fieldCount() > 0 && line.field(line.fieldCount() - 1).empty()) {
        Fail("a line that keeps blank fields at its end");
    }
    if (!line.field(line.fieldCount()).empty()) {
        Fail("a field past the line's own that is not empty");
    }
    if (line.number <= previous) {
        Fail("line numbers out of order");
    }
    bool blank = true;
    for (std::size_t i = 0; i < line.fieldCount(); ++i) {
        const std::string_view field = line.field(i);
        for (const char c : field) {
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("a control character left in a field");
            }
        }
        if (field.size() > km::exchange::kCsvFieldWidth) {
            // The value was cleaned before it was cut, and the cut may fall on a blank: what is kept
            // only tells that the value is too long, and the line is never imported.
            if (withinBounds) {
                Fail("a long value not reported");
            }
            if (field.size() != km::exchange::kCsvFieldWidth + 1) {
                Fail("a long value kept beyond the character that tells it is too long");
            }
        } else if (!field.empty() && field.back() == ' ') {
            Fail("a trailing blank left in a field");
        }
        blank = blank && field.empty();
    }
    if (blank) {
        Fail("a blank line given");
    }
}

void CheckKeys(const km::exchange::CsvLine& line)
{
    for (const std::string& name : km::exchange::CsvColumnNames(line)) {
        for (const char c : km::exchange::CsvMapKey(name)) {
            if (c == '=' || c == '[' || c == ']' || c == '\n' || c == '\r' || c == ';') {
                Fail("a settings key holds a character the settings file reads");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr char kDelimiters[] = {',', ';', '\t', '|'};
    const char delimiter = kDelimiters[data[0] % 4];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const km::exchange::CsvText text = km::exchange::ParseCsvText(bytes, delimiter);
    long previous = 0;
    for (const km::exchange::CsvLine& line : text.lines) {
        CheckLine(line, text.faults.empty(), previous);
        previous = line.number;
    }
    if (!text.lines.empty()) {
        CheckKeys(text.lines.front());
    }
    return 0;
}
