#include "keelmark/exchange/csv_reader.h"

#include <algorithm>
#include <string_view>

#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/codepage.h"
#include "platform/files/delimited.h"
#include "platform/files/whole_file.h"
#include "seriesrecords/field_text.h"
#include "seriesrecords/records_not_read.h"

namespace km::exchange {
namespace {

namespace sv = km::services;
namespace pf = platform::files;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string LineFault(long line, const std::string& what)
{
    return sv::Translate("Line") + " " + std::to_string(line) + ": " + what;
}

bool HasHighBytes(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// UTF-8 to Windows-1252 line by line. The conversion writes "?" for a character the code page
// lacks, so a line that comes out with more "?" than it went in with held one: it is reported.
std::string ConvertUtf8(std::string_view bytes, std::vector<std::string>& faults)
{
    std::string out;
    out.reserve(bytes.size());
    long line = 0;
    while (!bytes.empty()) {
        ++line;
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(piece.size());
        if (!HasHighBytes(piece)) {
            out += piece;
            continue;
        }
        const std::string converted = pf::Utf8ToCp1252(piece);
        if (std::count(converted.begin(), converted.end(), '?') > std::count(piece.begin(), piece.end(), '?')) {
            faults.push_back(LineFault(line, sv::Translate("holds a character that Keelmark cannot store "
                                                           "(it has no place in the Windows-1252 code page)")));
        }
        out += converted;
    }
    return out;
}

// The field as the import sees it: read by the series file's rule for a field's text (a line break
// between two words a blank, every other character below a space taken out), so that what is
// imported reads back from the saved series as it was imported; no trailing blanks.
void CleanField(std::string& field, std::string& buffer)
{
    if (seriesrecords::HoldsControlCharacter(field)) {
        field = seriesrecords::AsRead(field, buffer);
    }
    const std::size_t last = field.find_last_not_of(' ');
    field.resize(last == std::string::npos ? 0 : last + 1);
}

// Reads one more field than a line may hold, so that a value beyond the last is seen.
constexpr std::size_t kReadFields = kCsvFields + 1;

} // namespace

CsvLine::CsvLine(long lineNumber, const std::vector<std::string>& fields) : number(lineNumber)
{
    constexpr std::size_t kKept = kCsvFieldWidth + 1;
    std::size_t count = std::min(fields.size(), kCsvFields);
    while (count > 0 && fields[count - 1].empty()) {
        --count;
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        size += std::min(fields[i].size(), kKept);
    }
    text_.reserve(size);
    ends_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        text_.append(fields[i], 0, kKept);
        ends_.push_back(static_cast<End>(text_.size()));
    }
}

CsvText ParseCsvText(std::string bytes, char delimiter)
{
    CsvText text;
    if (bytes.find('\0') != std::string::npos) {
        return text;
    }
    if (bytes.starts_with(kByteOrderMark) || HasHighBytes(bytes)) {
        std::string_view body = bytes;
        if (body.starts_with(kByteOrderMark)) {
            body.remove_prefix(kByteOrderMark.size());
        }
        if (pf::IsValidUtf8(body)) {
            bytes = ConvertUtf8(body, text.faults);
            text.converted = true;
        }
    }
    // Widths of 0 keep each value whole; the bounds are checked here, so that they are reported.
    pf::DelimitedReader reader(std::vector<std::size_t>(kReadFields, 0), delimiter);
    reader.openText(std::move(bytes));
    std::vector<std::string> fields;
    std::string buffer;
    while (reader.next(fields)) {
        const long number = reader.recordNumber();
        bool tooLong = false;
        for (std::string& field : fields) {
            CleanField(field, buffer);
            tooLong = tooLong || field.size() > kCsvFieldWidth;
        }
        // A value beyond the last field is told even on a line that is otherwise blank.
        if (!fields[kCsvFields].empty() || reader.overflowed()) {
            text.faults.push_back(LineFault(number, sv::Translate("holds more than") + " " +
                                                        std::to_string(kCsvFields) + " " + sv::Translate("fields")));
        }
        CsvLine line(number, fields);
        if (line.fieldCount() == 0) {
            continue;
        }
        if (tooLong) {
            text.faults.push_back(LineFault(number, sv::Translate("a value is longer than") + " " +
                                                        std::to_string(kCsvFieldWidth) + " " +
                                                        sv::Translate("characters")));
        }
        text.lines.push_back(std::move(line));
    }
    // Lines after an end mark that ended the data early would be left out: the file is not taken.
    if (reader.earlyEndMarkLine() > 0) {
        text.faults.push_back(
            seriesrecords::EarlyEndMarkText(seriesrecords::MarkedFile::Csv, reader.earlyEndMarkLine(), &sv::Translate));
    }
    return text;
}

char CsvDelimiter()
{
    const std::string& option = sv::Options.CSVFieldDelim;
    return option.empty() || option[0] == ' ' ? ',' : option[0];
}

bool ReadCsvFile(const std::string& name, CsvText& text)
{
    text = {};
    std::string bytes;
    if (const pf::FileError error = pf::ReadWholeFile(name, bytes); error.code != 0) {
        sv::PlainMessage(error.reason());
        return false;
    }
    CsvText read = ParseCsvText(std::move(bytes), CsvDelimiter());
    if (!read.faults.empty()) {
        std::string shown = sv::Translate("The CSV file cannot be imported as it stands; nothing was imported:");
        // The first lines tell the user what to mend; a file damaged throughout is not listed whole.
        constexpr std::size_t kShownFaults = 20;
        for (std::size_t i = 0; i < read.faults.size() && i < kShownFaults; ++i) {
            shown += "\r\n" + read.faults[i];
        }
        if (read.faults.size() > kShownFaults) {
            shown += "\r\n" + sv::Translate("and") + " " + std::to_string(read.faults.size() - kShownFaults) + " " +
                     sv::Translate("more");
        }
        sv::MessageList(shown);
        return false;
    }
    text = std::move(read);
    return true;
}

} // namespace km::exchange
