// The series summary tables of the results page (one per published group) and the series notes.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

// One column of a summary table: a competitor field, or a race (one per start with start columns).
struct SummaryColumn {
    std::string code;                      // competitor field; blank for a race
    PageRace race;                         // a race column's race
    std::string start;                     // with start columns: the start's name
    se::StartList* starts = nullptr;       // with start columns: the race's starts that hold the group
    const se::RacRecord* record = nullptr; // a race column's race, read once
    se::RaceStarts* cellStarts = nullptr;  // the race's starts as its result cells read them
    std::size_t raceIndex = 0;             // a race column's race among the page's summary races
    std::string open;                      // a field column's cells' opening tag
    std::size_t field = 0;                 // a field column's place among the page's field codes
};

// What the race columns of a summary read once per race rather than once per cell.
struct SummaryRace {
    SummaryRace(const se::RacRecord& race) : record(race), starts(race.STARTS.str()) {}
    se::RacRecord record;
    se::RaceStarts starts;
    se::StartList groupStarts;
};

// The race columns of one race: one, or with start columns one per start that holds competitors of
// the group (one when its starts name none).
void AddRaceColumns(const ResultsPage& page, std::size_t raceIndex, std::deque<SummaryRace>& races,
                    std::vector<SummaryColumn>& columns)
{
    const PageRace& race = page.summaryRaces[raceIndex];
    se::GetRace(race.handle);
    SummaryRace& r = races.emplace_back(se::RACQ.rec);
    if (se::SER.serpubstartcols != 0) {
        se::ReadStartsOfCompetitors(r.groupStarts, page.group.value, page.group.field, r.record.STARTS.str());
    }
    if (r.groupStarts.records() == 0) {
        columns.push_back({"", race, "", nullptr, &r.record, &r.starts, raceIndex, {}, 0});
        return;
    }
    for (long n = 1; n <= r.groupStarts.records(); ++n) {
        columns.push_back(
            {"", race, sv::Clip(r.groupStarts.at(n).NAME), &r.groupStarts, &r.record, &r.starts, raceIndex, {}, 0});
    }
}

std::string FieldKey(std::string_view code)
{
    return "summary.col." + sv::Lower(code);
}

std::vector<SummaryColumn> SummaryColumns(ResultsPage& page, std::deque<SummaryRace>& races)
{
    std::vector<SummaryColumn> columns;
    for (const PageColumn& col : PublishedColumns()) {
        if (!col.races) {
            columns.push_back({col.code,
                               {},
                               "",
                               nullptr,
                               nullptr,
                               nullptr,
                               0,
                               sv::HtmlCellOpen(FieldKey(col.code)),
                               FieldIndex(page, col.code)});
            continue;
        }
        for (std::size_t k = 0; k < page.summaryRaces.size(); ++k) {
            AddRaceColumns(page, k, races, columns);
        }
    }
    return columns;
}

std::string RaceHeading(const ResultsPage& page, const SummaryColumn& col)
{
    se::RACQ.rec = *col.record; // RaceLabel reads it
    const bool linked = HasRaceTable(page, col.race);
    std::string html;
    if (linked) {
        html += "<a class=\"racelink\" href=\"#" + RaceAnchor(page, col.race.rank) + "\">";
    }
    html += sv::HtmlEscape(se::RaceLabel());
    if (!col.start.empty() && col.start.size() < 7) {
        html += sv::HtmlEscape(col.start);
    }
    if (linked) {
        html += "</a>";
    }
    if (se::SER.serseprow == 0) {
        if (se::SER.serpubincludedates != 0) {
            html += "<br />" + sv::NbspIfBlank(sv::HtmlEscape(sv::Clip(col.record->DATE)));
        }
        if (se::SER.serpubincludetimes != 0) {
            html += " " + sv::NbspIfBlank(sv::HtmlEscape(sv::Clip(col.record->TIME)));
        }
    }
    return html;
}

void WriteHeadingRow(ResultsPage& page, const std::vector<SummaryColumn>& columns)
{
    std::vector<std::string> cells;
    for (const SummaryColumn& col : columns) {
        if (col.code.empty()) {
            cells.push_back(sv::HtmlHeaderCell(RaceHeading(page, col), "summary.col.race"));
        } else {
            cells.push_back(sv::HtmlHeaderCell(sv::HtmlEscape(se::ColumnHeading(se::kColField, col.code, false)),
                                               FieldKey(col.code)));
        }
    }
    RowLines(page, "<tr class=\"titlerow\">", cells);
}

// A row of race dates or times (serseprow) under the heading row.
void WriteDateOrTimeRow(ResultsPage& page, const std::vector<SummaryColumn>& columns, long n, std::string_view kind,
                        bool dates)
{
    std::vector<std::string> cells;
    for (const SummaryColumn& col : columns) {
        if (!col.code.empty()) {
            cells.emplace_back("<td>&nbsp;</td>");
            continue;
        }
        const std::string text = sv::Clip(dates ? col.record->DATE : col.record->TIME);
        cells.push_back("<th>" + sv::NbspIfBlank(sv::HtmlEscape(text)) + "</th>");
    }
    RowLines(page, RowOpen(n, kind), cells);
}

// The opening tags of the race cells: places 1 to 3 have class keys of their own.
struct RaceCellOpens {
    std::string race = sv::HtmlCellOpen("summary.col.race");
    std::string ranks[3] = {sv::HtmlCellOpen("summary.col.race.rank1"), sv::HtmlCellOpen("summary.col.race.rank2"),
                            sv::HtmlCellOpen("summary.col.race.rank3")};

    const std::string& of(std::string_view place) const
    {
        const std::string_view text = sv::TrimmedView(place);
        return text == "1" ? ranks[0] : text == "2" ? ranks[1] : text == "3" ? ranks[2] : race;
    }
};

// In the points and positions views each result cell's text is made once per text it shows.
std::optional<se::ScoresCells> ScoresCellsOfView()
{
    if (!se::ViewShowsScores(se::SER.serelapsedview)) {
        return std::nullopt;
    }
    return std::optional<se::ScoresCells>(std::in_place, "h", se::SER.serelapsedview);
}

// The rows of competitors under the heading, each cell a line written as it is made; `cell` and
// `text` are room for the cells, reused from cell to cell.
struct SummaryRowWriter {
    ResultsPage& page;
    const std::vector<SummaryColumn>& columns;
    const TableResults& results;
    RaceCellOpens opens;
    std::string cell;
    std::string text;
    RowOpens rowOpens{"summaryrow"};
    std::optional<se::ScoresCells> scores; // in the points and positions views

    // The cell of the competitor `com`, at `sortPosition` in SORTQ, under a race column.
    const std::string& raceCell(const SummaryColumn& col, long sortPosition, const se::ComRecord& com)
    {
        static const std::string kBlankCell = "<td>&nbsp;</td>";
        const se::ResRecord* result = results.at(sortPosition, col.raceIndex);
        if (result == nullptr) {
            return kBlankCell;
        }
        if (col.starts != nullptr && sv::Clip(se::CompetitorStartName(*col.starts, col.race.handle, 0)) != col.start) {
            return kBlankCell;
        }
        const std::string* shown = &text;
        if (scores) {
            shown = &scores->text(se::ScoresOfResult(*result));
        } else {
            se::WriteResultCell(text, "h", com, *result, *col.record, *col.cellStarts);
        }
        if (!sv::IsBlank(result->CODE)) {
            CollectCode(page, result->CODE.str(), result->POINTS.str());
        }
        cell = opens.of(result->POSITION);
        sv::AppendHtmlMarkupCellRest(cell, *shown);
        return cell;
    }

    // The row of the competitor `com`, whose published fields are `fields`.
    void write(long n, long sortPosition, const CompetitorFields& fields, const se::ComRecord& com)
    {
        Line(page, rowOpens.of(n));
        for (const SummaryColumn& col : columns) {
            if (col.code.empty()) {
                Line(page, raceCell(col, sortPosition, com));
            } else {
                cell = col.open;
                sv::AppendHtmlMarkupCellRest(cell, fields.texts[col.field]);
                Line(page, cell);
            }
        }
        Line(page, "</tr>");
    }
};

void WriteSummaryHeading(ResultsPage& page)
{
    const PageGroup& g = page.group;
    if (g.value.empty()) {
        Line(page, "<h3 class=\"summarytitle\">");
        Line(page, sv::TemplateString("Overall", "overall"));
        Line(page, "</h3>");
        return;
    }
    const std::string title = sv::HtmlEscape(g.value) + " " + sv::HtmlEscape(g.heading);
    Line(page, "<h3 class=\"summarytitle\" id=\"summary" + g.id + "\">");
    Line(page, title);
    Line(page, "</h3>");
    page.contents.push_back("<li><a href=\"#summary" + g.id + "\">" + title + "</a></li>");
}

} // namespace

void WriteSummaryCaption(ResultsPage& page)
{
    const PageGroup& g = page.group;
    const km::scoring::RaceCountsOfGroup counts = km::scoring::GetRaceCounts(g.value, g.field);
    const se::ScrRecord& scr = se::SCRQ.rec;
    std::string line = "<div class=\"caption summarycaption\">";
    line += sv::TemplateString("Sailed: ", "summary.caption.sailed") + std::to_string(counts.racesSailed);
    line += ", " + sv::TemplateString("Discards: ", "summary.caption.discards") + std::to_string(counts.discards);
    line += ", " + sv::TemplateString("To count: ", "summary.caption.tocount") + std::to_string(counts.racesToCount);
    if (counts.racesToQualify != 0) {
        line += ", " + sv::TemplateString("To qualify: ", "summary.caption.toqualify") +
                std::to_string(counts.racesToQualify);
    }
    if (!sv::IsBlank(scr.RATINGSYSTEM) && !sv::SameText(scr.RATINGSYSTEM, "none")) {
        line += ", " + sv::TemplateString("Rating system: ", "summary.caption.ratings") +
                sv::HtmlEscape(sv::Clip(scr.RATINGSYSTEM));
    }
    line += ", " + sv::TemplateString("Entries: ", "summary.caption.entries") + std::to_string(g.entries);
    line +=
        ", " + sv::TemplateString("Scoring system: ", "summary.caption.scoring") + sv::HtmlEscape(sv::Clip(scr.NAME));
    Line(page, line + "</div>");
}

void WriteSummary(ResultsPage& page)
{
    PageGroup& g = page.group;
    g.entries = km::scoring::CountGroupCompetitors(g.value, g.field);
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces(g.value, g.field, finalsSailed);

    WriteSummaryHeading(page);
    WriteSummaryCaption(page);
    Line(page, TableOpen("summarytable"));
    std::deque<SummaryRace> races; // the columns point into it
    const std::vector<SummaryColumn> columns = SummaryColumns(page, races);
    std::vector<std::string> classes;
    for (const SummaryColumn& col : columns) {
        classes.push_back(col.code.empty() ? std::string("race") : sv::Lower(col.code));
    }
    ColumnGroupLines(page, classes);
    Line(page, "<thead>");
    WriteHeadingRow(page, columns);
    long n = 0;
    if (se::SER.serseprow != 0) {
        if (se::SER.serpubincludedates != 0) {
            WriteDateOrTimeRow(page, columns, ++n, "daterow", true);
        }
        if (se::SER.serpubincludetimes != 0) {
            WriteDateOrTimeRow(page, columns, ++n, "timerow", false);
        }
    }
    Line(page, "</thead>");
    Line(page, "<tbody>");
    long rows = 0;
    const TableResults results(page.summaryRaces);
    SummaryRowWriter writer{page, columns, results, {}, {}, {}, RowOpens("summaryrow"), ScoresCellsOfView()};
    ReserveLines(page, static_cast<std::size_t>(se::SORTQ.records()) * (columns.size() + 2));
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        if (se::SER.serpubfirstn > 0 && rows >= se::SER.serpubfirstn) {
            break;
        }
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        const bool grouped = !sv::IsBlank(g.field);
        if (grouped && (!se::GetCompetitor(handle) || se::CompFieldDiffers(g.field, g.value) != 0)) {
            continue;
        }
        const CompetitorFields& fields = FieldsOf(page, i, {});
        if (!fields.found) {
            continue;
        }
        writer.write(++n, i, fields, se::COMQ.at(fields.entry));
        ++rows;
    }
    Line(page, "</tbody>");
    Line(page, "</table>");
    if (se::SER.serpubpbreak != 0) {
        WriteSeriesNotes(page);
    }
    PageBreak(page);
}

void WriteSummaries(ResultsPage& page)
{
    if (se::SER.serpubincludeseries != 0) {
        ForEachGroup(page, false, [&page] { WriteSummary(page); });
        if (se::SER.serpubpbreak != 0) {
            return; // the notes followed every summary
        }
    }
    WriteSeriesNotes(page);
}

void WriteSeriesNotes(ResultsPage& page)
{
    if (se::SER.serpubincludenotes == 0 || sv::IsBlank(se::SER.sernotes)) {
        return;
    }
    Line(page, "<p class=\"seriesnotes\">");
    Line(page, PageText(se::SER.sernotes.str()));
    Line(page, "</p>");
}

} // namespace km::publishing::results
