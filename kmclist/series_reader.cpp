#include "kmclist/series_reader.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <sys/stat.h>

#include "kmclist/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "seriesrecords/column_record.h"
#include "seriesrecords/records_not_read.h"
#include "seriesrecords/series_file_kind.h"
#include "seriesrecords/series_record_reader.h"

namespace kmclist {
namespace {

// The column records the main program keeps under higher ranks are not the list's.
constexpr int kHighestListedRank = 220;
// The WHAT of the column record that closes the column list: nothing after it is read.
constexpr int kClosingColumn = 3;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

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

void ReadCompetitorRecord(const seriesrecords::SeriesRecord& record, long long& lastHandle, CompetitorModel& model)
{
    if (model.rows.empty() || record.firstHandle != lastHandle) {
        DropExcluded(model);
        model.rows.push_back(CompetitorRow{record.firstHandle, {}});
        lastHandle = record.firstHandle;
    }
    const int column = model.addKey(Lower(std::string(record.key.substr(4))));
    model.setValue(model.rows.back(), column, std::string(record.value));
}

// The records of a competitor: "comp" and the field's key, naming the competitor in the third field
// (one without it is damaged: a line cut short, as Keelmark reads it too).
bool IsCompetitorKey(std::string_view key)
{
    return key.starts_with("comp") && key.size() > 4;
}

// The series' texts the list reads (ReadSeriesText), and the version every series file names.
bool IsSeriesTextKey(std::string_view key)
{
    for (const std::string_view known : {"serversion", "serevent", "servenue", "sertitle", "serstylename",
                                         "serlistface", "servenueburgee", "sereventburgee"}) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

bool IsListedSeriesRecord(const seriesrecords::SeriesRecord& record)
{
    return (IsCompetitorKey(record.key) && record.fields >= seriesrecords::kFieldsToFirstHandle) ||
           IsSeriesTextKey(record.key);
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
bool ReadColumnRecord(std::string_view value, std::vector<ListColumn>& columns)
{
    const seriesrecords::ColumnRecord record = seriesrecords::ReadColumnRecord(value);
    if (record.what == seriesrecords::kCompetitorFieldColumn && (record.view == "Yes" || record.publish == "Yes") &&
        record.rank >= 0 && record.rank <= kHighestListedRank) {
        ListColumn column;
        column.rank = record.rank;
        column.SPEC = record.spec;
        column.NAME = record.name;
        column.WIDTH = record.width;
        column.publish = record.publish.starts_with('Y');
        // A rank given twice keeps its last record, as the main program's column list does.
        std::erase_if(columns, [&](const ListColumn& c) { return c.rank == column.rank; });
        columns.push_back(column);
    }
    return record.what != kClosingColumn;
}

std::string TwoDigits(int n)
{
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

} // namespace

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

bool IsSeriesFile(const std::string& path)
{
    return seriesrecords::IsSeriesFile(path, IsListedSeriesRecord);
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
    seriesrecords::SeriesRecordReader reader(bytes);
    seriesrecords::SeriesRecord record;
    seriesrecords::RecordsNotRead notRead;
    const auto damaged = [&] { notRead.addDamaged(reader.lineNumber(), Trimmed(record.key)); };
    for (auto status = reader.next(record); status != seriesrecords::SeriesRecordReader::Status::End;
         status = reader.next(record)) {
        // A damaged record, or one whose handles can name nothing, is none of the series' records.
        if (status == seriesrecords::SeriesRecordReader::Status::Damaged ||
            !seriesrecords::IsHandle(record.firstHandle) || !seriesrecords::IsHandle(record.secondHandle)) {
            damaged();
            continue;
        }
        if (IsCompetitorKey(record.key)) {
            // A competitor's record names its competitor in the third field: one without it is
            // damaged (a line cut short), as Keelmark reads it too.
            if (record.fields >= seriesrecords::kFieldsToFirstHandle) {
                ReadCompetitorRecord(record, lastHandle, model);
            } else {
                damaged();
            }
        } else if (record.key == "column") {
            if (!ReadColumnRecord(record.value, model.columns)) {
                break;
            }
        } else {
            ReadSeriesText(std::string(record.key), std::string(record.value), model);
        }
    }
    notRead.endedInsideRecord = reader.endedInsideRecord();
    notRead.earlyEndMarkLine = reader.earlyEndMarkLine();
    outcome.notRead = seriesrecords::WhatWasNotRead(notRead, seriesrecords::LogBook::None);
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
