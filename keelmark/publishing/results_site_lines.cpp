#include "keelmark/publishing/results_site_lines.h"

#include <algorithm>
#include <cstdint>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// A column of the lines: a competitor field, or a race.
struct CsvColumn {
    std::string field;
    std::int32_t race = 0;
};

std::vector<std::int32_t> RacesShown()
{
    std::vector<se::RacRecord> races;
    for (long n = 1; n <= se::RACQ.records(); ++n) {
        const se::RacRecord& race = se::RACQ.at(n);
        if (race.SAILED != 0 || se::SER.serhideunsailed == 0) {
            races.push_back(race);
        }
    }
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    std::vector<std::int32_t> handles;
    for (const se::RacRecord& race : races) {
        handles.push_back(race.HANDLE);
    }
    return handles;
}

std::vector<CsvColumn> Columns()
{
    std::vector<se::ColRecord> published;
    for (long n = 1; n <= se::COLQ.records(); ++n) {
        const se::ColRecord& col = se::COLQ.at(n);
        const bool exclude = col.WHAT == se::kColField && sv::SameText(sv::Clip(col.SPEC), "Exclude");
        if (sv::SameText(col.PUBLISH, "Yes") && col.WHAT != se::kColClosing && !exclude) {
            published.push_back(col);
        }
    }
    std::stable_sort(published.begin(), published.end(),
                     [](const se::ColRecord& a, const se::ColRecord& b) { return a.RANK < b.RANK; });
    std::vector<CsvColumn> columns;
    for (const se::ColRecord& col : published) {
        if (col.WHAT != se::kColRaces) {
            columns.push_back({sv::Clip(col.SPEC), 0});
            continue;
        }
        for (const std::int32_t race : RacesShown()) {
            columns.push_back({"", race});
        }
    }
    return columns;
}

std::string Joined(const std::vector<std::string>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += (i == 0 ? "" : ",") + CsvValue(sv::Clip(values[i]));
    }
    return line;
}

} // namespace

std::string CsvValue(std::string_view value)
{
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::vector<std::string> BuildResultsCsv()
{
    se::SortCompetitors();
    const std::vector<CsvColumn> columns = Columns();
    std::vector<std::string> lines;
    std::vector<std::string> heading;
    for (const CsvColumn& col : columns) {
        if (col.race == 0) {
            heading.push_back(se::ColumnHeading(se::kColField, col.field, false));
        } else {
            se::GetRace(col.race);
            heading.push_back(se::RaceLabel());
        }
    }
    lines.push_back(Joined(heading));
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        const std::int32_t handle = se::SORTQ.at(n).HANDLE;
        if (!se::GetCompetitor(handle) || (se::COMQ.rec.EXCLUDE != 0 && se::SER.serhideexcluded != 0)) {
            continue;
        }
        std::vector<std::string> values;
        for (const CsvColumn& col : columns) {
            if (col.race == 0) {
                se::GetCompetitor(handle);
                values.push_back(se::CompetitorFieldText("t", col.field));
            } else {
                values.push_back(se::GetResult(handle, col.race) ? se::ResultCellText("t") : std::string());
            }
        }
        lines.push_back(Joined(values));
    }
    return lines;
}

} // namespace km::publishing
