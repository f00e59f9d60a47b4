#include "kmclist/series_reader.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <sys/stat.h>

#include "kmclist/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"

namespace kmclist {
namespace {

// The column records the main program keeps under higher ranks are not the list's.
constexpr long kHighestListedRank = 220;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

long long LeadingNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    long long value = 0;
    if (first != std::string_view::npos) {
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    }
    return value;
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The part of a title before its first comma outside double quotes.
std::string BeforeFirstComma(const std::string& text)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ',' && !quoted) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string ReplacedAll(std::string text, char what, const std::string& by)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
        text.replace(at, 1, by);
    }
    return text;
}

// An excluded competitor leaves the table as soon as its records end.
void DropExcluded(CompetitorModel& model)
{
    if (model.rows.empty()) {
        return;
    }
    const int exclude = model.columnOf("exclude");
    if (exclude != 0 && model.value(model.rows.back(), exclude) == "1") {
        model.rows.pop_back();
    }
}

void ReadCompetitorRecord(const std::vector<std::string>& fields, long long& lastHandle, CompetitorModel& model)
{
    const long long handle = fields.size() > 2 ? LeadingNumber(fields[2]) : 0;
    if (model.rows.empty() || handle != lastHandle) {
        DropExcluded(model);
        model.rows.push_back(CompetitorRow{handle, {}});
        lastHandle = handle;
    }
    const int column = model.addKey(Lower(fields[0].substr(4)));
    model.setValue(model.rows.back(), column, fields.size() > 1 ? fields[1] : std::string());
}

// A series text record; any other record is skipped.
void ReadSeriesText(const std::string& name, const std::string& value, CompetitorModel& model)
{
    if (name == "serevent") {
        model.event = value;
    } else if (name == "servenue") {
        model.venue = value;
    } else if (name == "sertitle") {
        std::string title = BeforeFirstComma(value);
        title = ReplacedAll(title, '@', model.timeText);
        model.title = ReplacedAll(title, '#', model.dateText);
    } else if (name == "serstylename") {
        model.styleName = value;
    } else if (name == "serlistface") {
        model.listFace = value;
    } else if (name == "servenueburgee") {
        model.venueBurgee = value;
    } else if (name == "sereventburgee") {
        model.eventBurgee = value;
    }
}

// A column record; false when it ends the reading (the record that closes the column list).
bool ReadColumnRecord(const std::string& value, std::vector<ListColumn>& columns)
{
    std::vector<std::string> parts = SplitAt(value, '|');
    parts.resize(std::max<std::size_t>(parts.size(), 7));
    const std::string& what = parts[0];
    const long long rank = LeadingNumber(parts[2]);
    if (what == "1" && (parts[3] == "Yes" || parts[4] == "Yes") && rank >= 0 && rank <= kHighestListedRank) {
        ListColumn column;
        column.rank = static_cast<int>(rank);
        column.SPEC = parts[1];
        column.NAME = parts[6];
        column.WIDTH = static_cast<int>(LeadingNumber(parts[5]));
        column.publish = !parts[4].empty() && parts[4][0] == 'Y';
        // A rank given twice keeps its last record, as the main program's column list does.
        std::erase_if(columns, [&](const ListColumn& c) { return c.rank == column.rank; });
        columns.push_back(column);
    }
    return what != "3";
}

std::string TwoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

} // namespace

std::vector<std::vector<std::string>> SeriesRecords(std::string_view bytes)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool lineHasText = false;
    const auto endRecord = [&] {
        if (lineHasText) {
            fields.push_back(std::move(field));
            records.push_back(std::move(fields));
        }
        fields.clear();
        field.clear();
        lineHasText = false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            lineHasText = true;
            break;
        case ',':
            fields.push_back(std::move(field));
            field.clear();
            lineHasText = true;
            break;
        case '\r':
        case '\n':
            endRecord();
            break;
        default:
            field += c;
            lineHasText = true;
        }
    }
    endRecord();
    return records;
}

std::string FileDateStamp(const std::string& path)
{
    struct stat status {};
    if (path.empty() || ::stat(platform::files::ToNativePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    const std::time_t seconds = status.st_mtime;
    std::tm local{};
    localtime_r(&seconds, &local);
    const int year = local.tm_year + 1900;
    return TwoDigits(local.tm_mday) + TwoDigits(local.tm_mon + 1) + TwoDigits(year / 100) + TwoDigits(year % 100) +
           TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) + TwoDigits(local.tm_sec);
}

ReadOutcome ReadSeriesFile(const std::string& path, CompetitorModel& model)
{
    model = CompetitorModel{};
    ReadOutcome outcome;
    if (!platform::files::FileExists(path)) {
        model.event = model.venue = "File Not Found";
        return outcome;
    }
    outcome.found = true;
    model.stamp = FileDateStamp(path);
    if (model.stamp.size() == 14) {
        const int month = (model.stamp[2] - '0') * 10 + (model.stamp[3] - '0');
        model.timeText = model.stamp.substr(8, 2) + ":" + model.stamp.substr(10, 2);
        model.dateText = model.stamp.substr(0, 2) + " " + (month >= 1 && month <= 12 ? kMonths[month - 1] : "") + " " +
                         model.stamp.substr(4, 4);
    }
    std::string bytes;
    if (const auto error = platform::files::ReadWholeFile(path, bytes); error.failed()) {
        outcome.problem = error.reason();
        return outcome;
    }
    long long lastHandle = 0;
    for (const auto& fields : SeriesRecords(bytes)) {
        const std::string& name = fields[0];
        const std::string value = fields.size() > 1 ? fields[1] : std::string();
        if (name.starts_with("comp") && name.size() > 4) {
            ReadCompetitorRecord(fields, lastHandle, model);
        } else if (name == "column") {
            if (!ReadColumnRecord(value, model.columns)) {
                break;
            }
        } else {
            ReadSeriesText(name, value, model);
        }
    }
    DropExcluded(model);
    std::sort(model.columns.begin(), model.columns.end(),
              [](const ListColumn& a, const ListColumn& b) { return a.rank < b.rank; });
    model.droppedColumns = model.columns.size() > kListColumns ? model.columns.size() - kListColumns : 0;
    for (const char* key : {"sailno3", "sailno4", "helmnamerev"}) {
        model.addKey(key);
    }
    return outcome;
}

} // namespace kmclist
