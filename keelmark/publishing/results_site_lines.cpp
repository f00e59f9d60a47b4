/*
 * Builds the series results as comma-separated text, heading first. One column list, filtered
 * once, drives both the heading and the competitor rows, so values stay under their headings. Rows
 * follow SORTQ, and cells are read through the shared series tables, whose current records change
 * as the loop runs.
 */
#include "keelmark/publishing/results_site_lines.h"

#include "keelmark/publishing/result_columns.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "platform/files/delimited.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

std::string Joined(const std::vector<std::string>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Quoting is done per value, before joining: "A" and "B, C" give A,"B, C", still two
        // values.
        line += (i == 0 ? "" : ",") + platform::files::QuotedWhereNeeded(sv::Clip(values[i]));
    }
    return line;
}

} // namespace

std::vector<std::string> BuildResultsCsv()
{
    se::SortCompetitors();
    std::vector<ResultColumn> columns = PublishedResultColumns();
    std::erase_if(columns, [](const ResultColumn& c) { return sv::SameText(c.field, "Exclude"); });
    std::vector<std::string> lines;
    std::vector<std::string> heading;
    for (const ResultColumn& col : columns) {
        heading.push_back(ResultColumnHeading(col));
    }
    lines.push_back(Joined(heading));
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        const std::int32_t handle = se::SORTQ.at(n).HANDLE;
        // GetCompetitor must come first: it loads COMQ.rec, which the EXCLUDE test reads.
        if (!se::GetCompetitor(handle) || (se::COMQ.rec.EXCLUDE != 0 && se::SER.serhideexcluded != 0)) {
            continue;
        }
        std::vector<std::string> values;
        for (const ResultColumn& col : columns) {
            if (col.race == 0) {
                se::GetCompetitor(handle);
                values.push_back(se::CompetitorFieldText("t", col.field));
            } else {
                // A missing result still adds an empty value, otherwise later cells would shift
                // left.
                values.push_back(se::GetResult(handle, col.race) ? se::ResultCellText("t") : std::string());
            }
        }
        lines.push_back(Joined(values));
    }
    return lines;
}

} // namespace km::publishing
