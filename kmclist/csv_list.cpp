/*
 * Builds the CSV text by passing one column list, worked out once, through the same joining step
 * for the heading and for each competitor, so fields and headings stay aligned. Rows follow the
 * order of state.listed, whose indexes must belong to this model.
 */
#include "kmclist/csv_list.h"

#include "kmclist/shown_columns.h"
#include "platform/files/delimited.h"

namespace kmclist {

std::vector<std::string> CsvListLines(const CompetitorModel& model, const SortState& state)
{
    const std::vector<ShownColumn> columns = ShownColumns(model, state, nullptr);
    const auto joined = [&](const auto& fieldOf) {
        std::string line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            line += (i == 0 ? "" : ",") + platform::files::QuotedWhereNeeded(fieldOf(columns[i]));
        }
        return line;
    };
    std::vector<std::string> lines;
    lines.push_back(joined([](const ShownColumn& column) {
        // The short number gets a fixed heading here, whatever heading the column carries.
        return column.kind == CellKind::ShortNo ? std::string("SailNoShort") : column.heading;
    }));
    for (const std::size_t index : state.listed) {
        const CompetitorRow& row = model.rows[index];
        lines.push_back(joined([&](const ShownColumn& column) {
            // CellText needs somewhere to report bold; CSV has no use for it.
            bool bold = false;
            // The short number is the derived key's value here, as the sort saw it.
            return column.kind == CellKind::ShortNo ? model.value(row, column.keyColumn)
                                                    : CellText(model, state, column, row, bold);
        }));
    }
    return lines;
}

} // namespace kmclist
