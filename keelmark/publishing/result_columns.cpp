/*
 * Turns the column table into a flat list of result columns and words the heading of each.
 * Published records are copied out and sorted by rank, then the races record is replaced by one
 * entry per shown race. The race handle, 0 for a field, tells the two kinds apart when the heading
 * is made.
 */
#include "keelmark/publishing/result_columns.h"

#include <algorithm>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

std::vector<std::int32_t> RacesShown()
{
    std::vector<se::RacRecord> races;
    for (long n = 1; n <= se::RACQ.records(); ++n) {
        const se::RacRecord& race = se::RACQ.at(n);
        if (race.SAILED != 0 || se::SER.serhideunsailed == 0) {
            races.push_back(race);
        }
    }
    // Sorting copies leaves the race table in its own order, and the stable sort keeps races of
    // equal rank in table order.
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord& a, const se::RacRecord& b) { return a.RANK < b.RANK; });
    std::vector<std::int32_t> handles;
    for (const se::RacRecord& race : races) {
        handles.push_back(race.HANDLE);
    }
    return handles;
}

} // namespace

std::vector<ResultColumn> PublishedResultColumns()
{
    std::vector<se::ColRecord> published;
    for (long n = 1; n <= se::COLQ.records(); ++n) {
        const se::ColRecord& col = se::COLQ.at(n);
        if (sv::SameText(col.PUBLISH, "Yes") && col.WHAT != se::kColClosing) {
            published.push_back(col);
        }
    }
    std::stable_sort(published.begin(), published.end(),
                     [](const se::ColRecord& a, const se::ColRecord& b) { return a.RANK < b.RANK; });
    std::vector<ResultColumn> columns;
    for (const se::ColRecord& col : published) {
        if (col.WHAT != se::kColRaces) {
            columns.push_back({sv::Clip(col.SPEC), 0});
            continue;
        }
        // With ranks field A, races, field B and two races shown, the list has four entries: A,
        // race, race, B. With no race shown, the races record adds nothing.
        for (const std::int32_t race : RacesShown()) {
            columns.push_back({"", race});
        }
    }
    return columns;
}

std::string ResultColumnHeading(const ResultColumn& column)
{
    if (column.race == 0) {
        return se::ColumnHeading(se::kColField, column.field, false);
    }
    // RaceLabel takes no argument, so the race has to be fetched first.
    se::GetRace(column.race);
    return se::RaceLabel();
}

} // namespace km::publishing
