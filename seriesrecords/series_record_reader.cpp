#include "seriesrecords/series_record_reader.h"

#include "seriesrecords/whole_numbers.h"

namespace seriesrecords {

SeriesRecordReader::Status SeriesRecordReader::next(SeriesRecord& record)
{
    std::array<std::string_view, 4> fields;
    const Status status = parser_.next(fields);
    if (!parser_.plainRecordRead()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i] = AsRead(fields[i], stripped_[i]);
        }
    }
    record.key = fields[0];
    record.value = fields[1];
    record.firstHandle = HandleOfText(fields[2]);
    record.secondHandle = HandleOfText(fields[3]);
    return status;
}

std::string_view AsRead(std::string_view field, std::string& buffer)
{
    bool any = false;
    for (const char c : field) {
        any = any || static_cast<unsigned char>(c) < 32;
    }
    if (!any) {
        return field;
    }
    buffer.clear();
    for (const char c : field) {
        if (static_cast<unsigned char>(c) >= 32) {
            buffer += c;
        }
    }
    return buffer;
}

std::int64_t HandleOfOtherText(std::string_view text)
{
    return TextToWhole64(text);
}

} // namespace seriesrecords
