// The race tables of the results page: per race (and group of the scoring system's field) its
// title, notes, start captions and the competitors' results in race order.
#include <algorithm>
#include <cstdint>
#include <string>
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
    std::string (*text)(const se::ResRecord&);
};

std::string ElapsedText(const se::ResRecord& r)
{
    if (r.RESTYPE == se::kResCode) {
        return r.CODE.str();
    }
    return r.RESTYPE == se::kResNone ? std::string() : r.ELAPSED.str();
}

const std::vector<TimedColumn>& TimedColumns()
{
    static const std::vector<TimedColumn> columns = {
        {"start", "Start", &se::SER.serincludestarttimes, [](const se::ResRecord& r) { return r.STARTTIME.str(); }},
        {"finish", "Finish", &se::SER.serincludefinishtimes, [](const se::ResRecord& r) { return r.FINISHTIME.str(); }},
        {"elapsed", "Elapsed", nullptr, &ElapsedText},
        {"laps", "Laps", &se::SER.serincludelaps, [](const se::ResRecord& r) { return r.LAPS.str(); }},
        {"corrected", "Corrected", &se::SER.serincludecorrected,
         [](const se::ResRecord& r) { return r.CORRECTED.str(); }},
        {"bce", "BCE", &se::SER.serincludeewin, [](const se::ResRecord& r) { return r.EWIN.str(); }},
        {"bcr", "BCR", &se::SER.serincluderwin, [](const se::ResRecord& r) { return r.RWIN.str(); }},
        {"speed", "Ave speed", &se::SER.serincludespeed, [](const se::ResRecord& r) { return r.AVESPEED.str(); }},
    };
    return columns;
}

std::string PlaceText(const se::ResRecord& r)
{
    if (r.RESTYPE == se::kResCode) {
        return r.CODE.str();
    }
    return r.RESTYPE == se::kResNone ? std::string() : r.RECORDEDPOS.str();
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

// A competitor of the table with its result.
struct RaceRow {
    std::int32_t comHandle = 0;
    se::ResRecord result;
    double place = 0; // the race place as a number
    long order = 0;   // series order
};

bool Listed(const se::ResRecord& r)
{
    if (se::SER.serincludedncs != 0) {
        return true;
    }
    return r.RESTYPE != se::kResNone && !(r.RESTYPE == se::kResCode && sv::SameText(r.CODE, "dnc"));
}

std::vector<RaceRow> RaceRows(const ResultsPage& page, const PageRace& race)
{
    const bool seriesOrder = SortedByRace();
    const long firstN = se::SER.serpubfirstn;
    std::vector<RaceRow> rows;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        if (firstN > 0 && (seriesOrder ? i > firstN : static_cast<long>(rows.size()) >= firstN)) {
            break;
        }
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        const se::ResRecord* result = FindResult(handle, race.handle);
        if (result == nullptr || !Listed(*result) || !InPageGroup(page, handle)) {
            continue;
        }
        rows.push_back({handle, *result, sv::TextToReal(result->POSITION), i});
    }
    std::stable_sort(rows.begin(), rows.end(), [seriesOrder](const RaceRow& a, const RaceRow& b) {
        if (a.result.RACEFLIGHT != b.result.RACEFLIGHT) {
            return a.result.RACEFLIGHT < b.result.RACEFLIGHT;
        }
        return seriesOrder ? a.order < b.order : a.place < b.place;
    });
    return rows;
}

bool IsTimed(const ResultsPage& page, std::int32_t raceHandle)
{
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        const se::ResRecord* result = FindResult(handle, raceHandle);
        if (result != nullptr && (result->RESTYPE == se::kResElapsed || result->RESTYPE == se::kResFinish) &&
            InPageGroup(page, handle)) {
            return true;
        }
    }
    return false;
}

// The columns whose cells are the race's own rather than the competitor's.
bool IsRaceOwnColumn(std::string_view code)
{
    return sv::SameText(code, "Rating") || sv::SameText(code, "Nett") || sv::SameText(code, "Rank");
}

// The competitor's cells that do not change from race to race, with the competitor's fields read in
// the flight it sailed.
const CompetitorRowCells& RowCells(ResultsPage& page, const RaceRow& row, const std::vector<std::string>& codes)
{
    const auto key = std::make_pair(row.comHandle, row.result.RACEFLIGHT.str());
    const auto found = page.rowCells.find(key);
    if (found != page.rowCells.end()) {
        return found->second;
    }
    se::GetCompetitor(row.comHandle);
    if (!sv::IsBlank(row.result.RACEFLIGHT)) {
        se::COMQ.rec.FLIGHT = row.result.RACEFLIGHT.str();
    }
    CompetitorRowCells cells{{}, se::COMQ.rec.RATING.str(), se::COMQ.rec.WINDRATS.str()};
    for (const std::string& code : codes) {
        cells.cells.push_back(IsRaceOwnColumn(code)
                                  ? std::string()
                                  : sv::HtmlMarkupCell(se::CompetitorFieldText("h", code), ColumnKey(code)));
    }
    return page.rowCells.emplace(key, std::move(cells)).first->second;
}

// The race's own cell of a competitor column: the race rating, the race points or the race place.
std::string RaceOwnCell(const std::string& code, const RaceRow& row, const CompetitorRowCells& cells,
                        se::StartList& starts, bool windStrengths)
{
    if (sv::SameText(code, "Rating")) {
        std::string wind;
        if (windStrengths) {
            se::GetCompetitor(row.comHandle);
            wind = se::CompetitorStartWindStrength(starts, row.result.RACHANDLE);
        }
        return sv::HtmlCell(
            km::scoring::EffectiveRating(row.result.RATING2.str(), wind, cells.windRatings, cells.rating),
            ColumnKey(code));
    }
    if (sv::SameText(code, "Nett")) {
        return sv::HtmlCell(se::FormatPoints(row.result.POINTS.str()), ColumnKey(code));
    }
    return sv::HtmlCell(row.result.POSITION.str(), ColumnKey(code));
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

// One row of a race table; `windStrengths` tells whether any start of the race has a wind strength,
// which the race rating of a wind-indexed rating system reads.
void WriteRaceRow(ResultsPage& page, const RaceRow& row, long n, const std::vector<std::string>& codes,
                  const std::vector<const TimedColumn*>& own, se::StartList& starts, bool windStrengths)
{
    const CompetitorRowCells& cells = RowCells(page, row, codes);
    std::vector<std::string> line;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        line.push_back(IsRaceOwnColumn(codes[i]) ? RaceOwnCell(codes[i], row, cells, starts, windStrengths)
                                                 : cells.cells[i]);
    }
    for (const TimedColumn* col : own) {
        line.push_back(sv::HtmlCell(sv::Clip(col->text(row.result)), std::string("race.col.") + col->cssClass));
    }
    if (!sv::IsBlank(row.result.CODE)) {
        CollectCode(page, row.result.CODE.str(), row.result.POINTS.str());
    }
    RowLines(page, RowOpen(n, "racerow"), line);
}

} // namespace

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

void WriteRaceTable(ResultsPage& page, const PageRace& race)
{
    const bool timed = IsTimed(page, race.handle);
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
    for (const TimedColumn* col : own) {
        classes.emplace_back(col->cssClass);
        headings.push_back(sv::HtmlHeaderCell(col->heading, std::string("race.col.") + col->cssClass));
    }
    ColumnGroupLines(page, classes);
    Line(page, "<thead>");
    RowLines(page, "<tr class=\"titlerow\">", headings);
    Line(page, "</thead>");
    Line(page, "<tbody>");
    se::StartList starts;
    se::ReadStarts(starts, raceRecord.STARTS.str());
    const bool windStrengths = HasWindStrengths(starts);
    long n = 0;
    for (const RaceRow& row : RaceRows(page, race)) {
        se::RACQ.rec = raceRecord;
        WriteRaceRow(page, row, ++n, codes, own, starts, windStrengths);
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
        for (const PageRace& race : page.raceTableRaces) {
            if (HasRaceTable(page, race)) {
                WriteRaceTable(page, race);
            }
        }
    });
}

} // namespace km::publishing::results
