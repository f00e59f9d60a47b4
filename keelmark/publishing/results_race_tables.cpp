// The race tables of the results page: per race (and group of the scoring system's field) its
// title, notes, start captions and the competitors' results in race order.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

// A column of the race's own: its class, its template key and heading, its switch, and the
// result's text it shows.
struct TimedColumn {
    const char* cssClass;
    const char* heading;
    const std::int32_t* option; // nullptr: always shown
    std::string_view (*text)(const se::ResRecord&);
};

std::string_view ElapsedText(const se::ResRecord& r)
{
    if (r.RESTYPE == se::kResCode) {
        return r.CODE.view();
    }
    return r.RESTYPE == se::kResNone ? std::string_view() : r.ELAPSED.view();
}

const std::vector<TimedColumn>& TimedColumns()
{
    static const std::vector<TimedColumn> columns = {
        {"start", "Start", &se::SER.serincludestarttimes, [](const se::ResRecord& r) { return r.STARTTIME.view(); }},
        {"finish", "Finish", &se::SER.serincludefinishtimes,
         [](const se::ResRecord& r) { return r.FINISHTIME.view(); }},
        {"elapsed", "Elapsed", nullptr, &ElapsedText},
        {"laps", "Laps", &se::SER.serincludelaps, [](const se::ResRecord& r) { return r.LAPS.view(); }},
        {"corrected", "Corrected", &se::SER.serincludecorrected,
         [](const se::ResRecord& r) { return r.CORRECTED.view(); }},
        {"bce", "BCE", &se::SER.serincludeewin, [](const se::ResRecord& r) { return r.EWIN.view(); }},
        {"bcr", "BCR", &se::SER.serincluderwin, [](const se::ResRecord& r) { return r.RWIN.view(); }},
        {"speed", "Ave speed", &se::SER.serincludespeed, [](const se::ResRecord& r) { return r.AVESPEED.view(); }},
    };
    return columns;
}

std::string_view PlaceText(const se::ResRecord& r)
{
    if (r.RESTYPE == se::kResCode) {
        return r.CODE.view();
    }
    return r.RESTYPE == se::kResNone ? std::string_view() : r.RECORDEDPOS.view();
}

const TimedColumn kPlaceColumn{"place", "Place", nullptr, &PlaceText};

// The race's own columns: the timed ones switched on, or the place.
std::vector<const TimedColumn*> RaceColumns(bool timed)
{
    std::vector<const TimedColumn*> columns;
    if (!timed) {
        columns.push_back(&kPlaceColumn);
        return columns;
    }
    for (const TimedColumn& col : TimedColumns()) {
        if (col.option == nullptr || *col.option != 0) {
            columns.push_back(&col);
        }
    }
    return columns;
}

// The competitor columns of a race table: the published ones but the series total.
std::vector<std::string> CompetitorColumns()
{
    std::vector<std::string> codes;
    for (const PageColumn& col : PublishedColumns()) {
        if (!col.races && !sv::SameText(col.code, "Total")) {
            codes.push_back(col.code);
        }
    }
    return codes;
}

std::string ColumnKey(std::string_view code)
{
    return sv::SameText(code, "Nett") ? std::string("race.col.points") : "race.col." + sv::Lower(code);
}

std::string ColumnClass(std::string_view code)
{
    return sv::SameText(code, "Nett") ? std::string("points") : sv::Lower(code);
}

// A competitor of the table with its result, read in place.
struct RaceRow {
    std::int32_t comHandle = 0;
    const se::ResRecord* result = nullptr;
    double place = 0;        // the race place as a number
    long order = 0;          // series order
    std::string_view flight; // the result's race flight
};

// The race place as a number, as TextToReal reads it; the usual place, a few digits, read straight.
double PlaceNumber(std::string_view position)
{
    constexpr std::size_t kMostDigits = 9;
    long value = 0;
    const char* end = position.data() + position.size();
    if (!position.empty() && position.size() <= kMostDigits && position.front() >= '0' && position.front() <= '9') {
        const auto [last, error] = std::from_chars(position.data(), end, value);
        if (error == std::errc() && last == end) {
            return static_cast<double>(value);
        }
    }
    return sv::TextToReal(position);
}

bool Listed(const se::ResRecord& r)
{
    if (se::SER.serincludedncs != 0) {
        return true;
    }
    return r.RESTYPE != se::kResNone && !(r.RESTYPE == se::kResCode && sv::SameText(r.CODE, "dnc"));
}

std::vector<RaceRow> RaceRows(const ResultsPage& page, const TableResults& results, std::size_t race)
{
    const bool seriesOrder = SortedByRace();
    const long firstN = se::SER.serpubfirstn;
    std::vector<RaceRow> rows;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        if (firstN > 0 && (seriesOrder ? i > firstN : static_cast<long>(rows.size()) >= firstN)) {
            break;
        }
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        const se::ResRecord* result = results.at(i, race);
        if (result == nullptr || !Listed(*result) || !InPageGroup(page, handle)) {
            continue;
        }
        rows.push_back({handle, result, PlaceNumber(result->POSITION.view()), i, result->RACEFLIGHT.view()});
    }
    // Rows are taken in series order: in it already when the race has one flight and the table
    // keeps that order; with one flight only the places order them.
    const bool oneFlight = std::all_of(rows.begin(), rows.end(),
                                       [&rows](const RaceRow& row) { return row.flight == rows.front().flight; });
    if (oneFlight && seriesOrder) {
        return rows;
    }
    if (oneFlight) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RaceRow& a, const RaceRow& b) { return a.place < b.place; });
        return rows;
    }
    std::stable_sort(rows.begin(), rows.end(), [seriesOrder](const RaceRow& a, const RaceRow& b) {
        if (a.flight != b.flight) {
            return a.flight < b.flight;
        }
        return seriesOrder ? a.order < b.order : a.place < b.place;
    });
    return rows;
}

bool IsTimed(const ResultsPage& page, const TableResults& results, std::size_t race)
{
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        const se::ResRecord* result = results.at(i, race);
        if (result != nullptr && (result->RESTYPE == se::kResElapsed || result->RESTYPE == se::kResFinish) &&
            InPageGroup(page, handle)) {
            return true;
        }
    }
    return false;
}

// A competitor column of a race table: its code, whether its cells are the race's own, its
// template key and its cells' opening tag, worked out once per table.
enum class OwnCell { None, Rating, Points, Place };
struct TableColumn {
    std::string code;
    OwnCell own = OwnCell::None;
    std::string open;
    std::size_t field = 0; // among the page's field codes
};

std::vector<TableColumn> TableColumns(ResultsPage& page, const std::vector<std::string>& codes)
{
    std::vector<TableColumn> columns;
    for (const std::string& code : codes) {
        TableColumn column{code, OwnCell::None, sv::HtmlCellOpen(ColumnKey(code)), FieldIndex(page, code)};
        if (sv::SameText(code, "Rating")) {
            column.own = OwnCell::Rating;
        } else if (sv::SameText(code, "Nett")) {
            column.own = OwnCell::Points;
        } else if (sv::SameText(code, "Rank")) {
            column.own = OwnCell::Place;
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

// The competitor's cells that do not change from race to race, with the competitor's fields read in
// the flight it sailed (blank for the race's own columns).
const CompetitorFields& RowCells(ResultsPage& page, const RaceRow& row, const std::vector<TableColumn>& columns)
{
    CompetitorFields& fields = FieldsOf(page, row.order, row.flight);
    if (fields.raceCells.size() != columns.size()) {
        fields.raceCells.clear();
        for (const TableColumn& column : columns) {
            std::string& cell = fields.raceCells.emplace_back();
            if (column.own == OwnCell::None) {
                cell = column.open;
                sv::AppendHtmlMarkupCellRest(cell, fields.texts[column.field]);
            }
        }
    }
    return fields;
}

// The race's own cell of a competitor column (the race rating, the race points or the race place),
// written into `cell` after the column's opening tag; the points are written once per points text
// into `pointsCells`.
void WriteRaceOwnCell(std::string& cell, RacePointsCells& pointsCells, const TableColumn& column, const RaceRow& row,
                      const CompetitorFields& cells, se::StartList& starts, bool windStrengths)
{
    const se::ResRecord& result = *row.result;
    cell = column.open;
    switch (column.own) {
    case OwnCell::Rating: {
        std::string wind;
        if (windStrengths) {
            se::GetCompetitor(row.comHandle);
            wind = se::CompetitorStartWindStrength(starts, result.RACHANDLE);
        }
        sv::AppendHtmlCellRest(
            cell, km::scoring::EffectiveRating(result.RATING2.str(), wind, cells.windRatings, cells.rating));
        break;
    }
    case OwnCell::Points:
        cell += pointsCells.of(result.POINTS.view());
        break;
    default:
        sv::AppendHtmlCellRest(cell, result.POSITION);
        break;
    }
}

bool HasWindStrengths(const se::StartList& starts)
{
    for (long n = 1; n <= starts.records(); ++n) {
        if (!sv::IsBlank(starts.at(n).WINDSTRENGTH)) {
            return true;
        }
    }
    return false;
}

// One row of a race table, each cell a line written as it is made; `windStrengths` tells whether any
// start of the race has a wind strength, which the race rating of a wind-indexed rating system reads.
// `cell` is room for the cells, reused from row to row.
struct RowWriter {
    ResultsPage& page;
    const std::vector<TableColumn>& columns;
    const std::vector<const TimedColumn*>& own;
    const std::vector<std::string>& ownOpens; // the opening tags of the race's own columns
    se::StartList& starts;
    bool windStrengths = false;
    std::string cell;
    RowOpens opens{"racerow"};

    void write(const RaceRow& row, long n)
    {
        const CompetitorFields& cells = RowCells(page, row, columns);
        const se::ResRecord& result = *row.result;
        if (!sv::IsBlank(result.CODE)) {
            CollectCode(page, result.CODE.str(), result.POINTS.str());
        }
        Line(page, opens.of(n));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].own == OwnCell::None) {
                Line(page, cells.raceCells[i]);
            } else {
                WriteRaceOwnCell(cell, page.racePointsCells, columns[i], row, cells, starts, windStrengths);
                Line(page, cell);
            }
        }
        for (std::size_t i = 0; i < own.size(); ++i) {
            cell = ownOpens[i];
            sv::AppendHtmlCellRest(cell, own[i]->text(result));
            Line(page, cell);
        }
        Line(page, "</tr>");
    }
};

} // namespace

const std::string& RacePointsCells::of(std::string_view points)
{
    std::size_t whole = 0;
    std::string* cell = nullptr;
    if (se::ShortWholeOf(points, whole)) {
        if (whole >= wholes_.size()) {
            wholes_.resize(whole + 1);
        }
        cell = &wholes_[whole];
        if (!cell->empty()) {
            return *cell;
        }
    } else {
        const auto [found, made] = others_.try_emplace(std::string(points));
        if (!made) {
            return found->second;
        }
        cell = &found->second;
    }
    std::string text;
    se::AppendPoints(text, points);
    sv::AppendHtmlCellRest(*cell, text);
    return *cell;
}

void WriteRaceTitle(ResultsPage& page, bool grouped)
{
    const se::RacRecord& race = se::RACQ.rec;
    std::string title = sv::HtmlEscape(se::RaceLabel());
    if (grouped) {
        title += " - " + sv::HtmlEscape(page.group.value) + " " + sv::HtmlEscape(page.group.heading);
    }
    if (!sv::IsBlank(race.DATE)) {
        title += "&nbsp;-&nbsp;" + sv::HtmlEscape(sv::Clip(race.DATE));
    }
    if (!sv::IsBlank(race.TIME)) {
        title += "&nbsp;" + sv::HtmlEscape(sv::Translate("at")) + "&nbsp;" + sv::HtmlEscape(sv::Clip(race.TIME));
    }
    Line(page, "<h3 class=\"racetitle\" id=\"" + RaceAnchor(page, race.RANK) + "\">");
    Line(page, title);
    Line(page, "</h3>");
}

void WriteRaceNotes(ResultsPage& page)
{
    if (sv::IsBlank(se::RACQ.rec.NOTES)) {
        return;
    }
    Line(page, "<p class=\"racenotes\">");
    Line(page, PageText(se::RACQ.rec.NOTES.str()));
    Line(page, "</p>");
}

void WriteStartCaptions(ResultsPage& page)
{
    se::StartList starts;
    se::ReadStartsOfCompetitors(starts, page.group.value, page.group.field, se::RACQ.rec.STARTS.str());
    for (long n = 1; n <= starts.records(); ++n) {
        Line(page, "<div class=\"caption racecaption\">" + sv::HtmlEscape(se::StartSummary(starts, n)) + "</div>");
    }
}

void WriteRaceTable(ResultsPage& page, const TableResults& results, std::size_t raceIndex)
{
    const PageRace& race = results.race(raceIndex);
    const bool timed = IsTimed(page, results, raceIndex);
    se::GetRace(race.handle);
    const se::RacRecord raceRecord = se::RACQ.rec;
    WriteRaceTitle(page, page.group.splitsSystems);
    WriteRaceNotes(page);
    WriteStartCaptions(page);

    const std::vector<std::string> codes = CompetitorColumns();
    const std::vector<const TimedColumn*> own = RaceColumns(timed);
    Line(page, TableOpen("racetable"));
    std::vector<std::string> classes;
    std::vector<std::string> headings;
    for (const std::string& code : codes) {
        classes.push_back(ColumnClass(code));
        const std::string heading = sv::SameText(code, "Nett")
                                        ? std::string("Points")
                                        : sv::HtmlEscape(se::ColumnHeading(se::kColField, code, false));
        headings.push_back(sv::HtmlHeaderCell(heading, ColumnKey(code)));
    }
    std::vector<std::string> ownOpens;
    for (const TimedColumn* col : own) {
        classes.emplace_back(col->cssClass);
        headings.push_back(sv::HtmlHeaderCell(col->heading, std::string("race.col.") + col->cssClass));
        ownOpens.push_back(sv::HtmlCellOpen(std::string("race.col.") + col->cssClass));
    }
    ColumnGroupLines(page, classes);
    Line(page, "<thead>");
    RowLines(page, "<tr class=\"titlerow\">", headings);
    Line(page, "</thead>");
    Line(page, "<tbody>");
    se::StartList starts;
    se::ReadStarts(starts, raceRecord.STARTS.str());
    const std::vector<TableColumn> columns = TableColumns(page, codes);
    RowWriter writer{page, columns, own, ownOpens, starts, HasWindStrengths(starts), {}, RowOpens("racerow")};
    long n = 0;
    for (const RaceRow& row : RaceRows(page, results, raceIndex)) {
        // The race stays current for each row; a row reads no other race into RACQ.rec as a rule, and
        // copying the whole record back for every row would cost more than the row.
        if (se::RACQ.rec.HANDLE != raceRecord.HANDLE) {
            se::RACQ.rec = raceRecord;
        }
        writer.write(row, ++n);
    }
    Line(page, "</tbody>");
    Line(page, "</table>");
    PageBreak(page);
}

void WriteRaceTables(ResultsPage& page)
{
    if (se::SER.serpubincluderacetables == 0) {
        return;
    }
    ForEachGroup(page, true, [&page] {
        page.racePointsCells.clear(); // the group's scoring system may write points otherwise
        const TableResults results(page.raceTableRaces);
        const std::size_t rowLines = CompetitorColumns().size() + TimedColumns().size() + 2;
        ReserveLines(page, page.raceTableRaces.size() * static_cast<std::size_t>(se::SORTQ.records()) * rowLines);
        for (std::size_t k = 0; k < page.raceTableRaces.size(); ++k) {
            if (HasRaceTable(page, page.raceTableRaces[k])) {
                WriteRaceTable(page, results, k);
            }
        }
    });
}

} // namespace km::publishing::results
