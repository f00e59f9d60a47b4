#include "seriesrecords/series_record_reader.h"

#include <algorithm>

#include "seriesrecords/whole_numbers.h"

namespace seriesrecords {

namespace {

bool AllBlank(const std::array<std::string_view, 4>& fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; });
}

// A key with every character below a space taken out, line breaks too: no key holds a blank where
// a line break stood.
std::string_view KeyWithoutControlCharacters(std::string_view key, std::string& buffer)
{
    buffer.clear();
    for (const char c : key) {
        if (static_cast<unsigned char>(c) >= ' ') {
            buffer += c;
        }
    }
    return buffer;
}

} // namespace

SeriesRecordReader::Status SeriesRecordReader::next(SeriesRecord& record)
{
    std::array<std::string_view, 4> fields;
    Status status = parser_.next(fields);
    std::string_view key = fields[0];
    record.keyCleaned = false;
    // A line that reads blank holds no record, whatever bytes it holds: zero bytes that pad a file
    // out are no key gone wrong. The usual record is never blank.
    bool blank = false;
    if (!parser_.plainRecordRead()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The key, read first, tells whether the value keeps its line breaks.
            fields[i] = i == 1 ? ValueAsRead(fields[0], fields[1], stripped_[1]) : AsRead(fields[i], stripped_[i]);
        }
        blank = AllBlank(fields);
        // Blank lines and the blanks that pad a file out hold no record, even without a line end.
        const bool endedInside = status != Status::End && parser_.ending() == SeriesRecordParser::Ending::DataEnd &&
                                 (status == Status::Damaged || !blank);
        endedInsideRecord_ = endedInsideRecord_ || endedInside;
        if (status == Status::Record &&
            ((parser_.fieldCount() == 1 && !blank) || (endedInside && !parser_.lastFieldClosed()))) {
            status = Status::Damaged;
        }
    }
    if (status == Status::Record && !blank && !HoldsKeyCharactersOnly(key)) {
        if (HoldsControlCharacter(key)) {
            key = KeyWithoutControlCharacters(key, cleanedKey_);
            record.keyCleaned = true;
            fields[0] = key;
        }
        if (!HoldsKeyCharactersOnly(key)) {
            status = Status::Damaged;
        }
    }
    record.key = fields[0];
    record.value = fields[1];
    const bool firstRead = ReadHandle(fields[2], record.firstHandle);
    const bool secondRead = ReadHandle(fields[3], record.secondHandle);
    if (status == Status::Record && !(firstRead && secondRead)) {
        status = Status::Damaged;
    }
    record.fields = parser_.fieldCount();
    return status;
}

std::int64_t HandleOfOtherText(std::string_view text)
{
    return TextToWhole64(text);
}

} // namespace seriesrecords
