#pragma once

// The steps of the results page writer and the working lists one page shares. Each step appends its
// lines to the page of the run the page is written for; ResultsPageWiz (results_page.cpp) runs them
// in page order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keelmark/publishing/page_text.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/series/cell_format.h"

namespace km::series {
struct ResRecord;
}

namespace km::publishing::results {

// A race of one of the page's race lists.
struct PageRace {
    std::int32_t rank = 0;
    std::int32_t handle = 0;
};

// A scoring code met in a published cell: its points times 1000 as first met (-1 once they vary)
// and a second value when the points were also double or half of that (0 when none).
struct UsedCode {
    std::string code; // in capitals
    long first = 0;
    long second = 0;
};

// The group a summary or race table is written for; all blank when the series has no group.
struct PageGroup {
    std::string field;   // the competitor field that splits the series
    std::string heading; // that field's column heading
    std::string value;
    std::string id;             // the value as an identifier, for anchors
    bool splitsSystems = false; // the field is the scoring system's FIELD (fleet systems, race tables per group)
    std::int32_t entries = 0;   // the group's competitors
};

// A competitor's published fields read in one flight (CompetitorFieldText in HTML form, one per
// code of ResultsPage::fieldCodes), and the race tables' cells made of them: made once per page for
// each competitor and flight, for the summary and every race table, rather than per table or race.
struct CompetitorFields {
    bool own = false;   // read in the competitor's own flight
    std::string flight; // the flight they were read in
    bool found = false; // the competitor is in COMQ
    long entry = 0;     // its position there (0: none)
    std::vector<std::string> texts;
    std::vector<std::string> raceCells; // per race table column, made at the first race table; blank
                                        // for the race's own (Rating, Nett, Rank)
    std::string rating;                 // the competitor's default rating and wind ratings, for the race rating
    std::string windRatings;
};

// The race tables' points cells (after the opening tag) by the result's points text, for the scoring
// system current while the race tables of one group are written: a series' points repeat from race
// to race. A whole number's cell is found by its value, any other by its text.
class RacePointsCells {
public:
    const std::string& of(std::string_view points);
    void clear()
    {
        wholes_.clear();
        others_.clear();
    }

private:
    std::vector<std::string> wholes_; // by the whole number (empty: not made yet)
    std::unordered_map<std::string, std::string> others_;
};

struct ResultsPage {
    explicit ResultsPage(PublishRun& pageRun) : run(pageRun) {}

    PublishRun& run; // the run whose page (HTMLQ) the lines go to
    std::vector<PageRace> summaryRaces;
    std::vector<PageRace> raceTableRaces;
    std::vector<std::string> groups;   // the groups to publish, in the user's order
    std::vector<std::string> contents; // lines of the contents list
    std::vector<UsedCode> codes;
    PageGroup group;
    std::size_t titleLine = 0;                                   // page lines before the contents block
    bool fieldsReady = false;                                    // fieldCodes and competitorFields are laid out
    std::vector<std::string> fieldCodes;                         // the published field columns, in page order
    std::vector<km::series::CompetitorFieldCell> fieldCells;     // their cells, by the same order
    std::vector<std::vector<CompetitorFields>> competitorFields; // by SORTQ position (from 0), per flight read
    RacePointsCells racePointsCells;
};

// ---- Writing lines ----------------------------------------------------------------------------

// Appends one line to the page.
inline void Line(ResultsPage& page, std::string_view html)
{
    AddHtmlLine(page.run, html);
}
// Makes room for `more` lines after those the page has, so that a long table does not move the
// page's lines again and again as it grows.
void ReserveLines(ResultsPage& page, std::size_t more);
// The class attribute value for a row: "odd <kind>" or "even <kind>" for row n (from 1).
std::string RowOpen(long n, std::string_view kind);
// The opening tags of a table's rows of one kind, odd and even, made once per table.
struct RowOpens {
    explicit RowOpens(std::string_view kind) : odd(RowOpen(1, kind)), even(RowOpen(2, kind)) {}
    const std::string& of(long n) const { return n % 2 == 1 ? odd : even; }
    std::string odd;
    std::string even;
};
// Appends a table row: its opening tag, each cell on a line of its own, then "</tr>"; and a column
// group likewise, one "<col>" per line. A row holds a cell per race, so a series of many races
// would otherwise make a line far longer than a page line may be.
void RowLines(ResultsPage& page, std::string_view open, const std::vector<std::string>& cells);
void ColumnGroupLines(ResultsPage& page, const std::vector<std::string>& classes);
// The page-break division, when page breaks are on.
void PageBreak(ResultsPage& page);
// The shared opening tag of the page's tables.
std::string TableOpen(std::string_view cssClass);

// The stored result of a competitor in a race, read in place; nullptr when there is none.
const km::series::ResRecord* FindResult(std::int32_t comHandle, std::int32_t raceHandle);
// The stored results of the competitors of SORTQ (by their positions there) in a list of races (by
// their places in it), read in place: FindResult's answers, found in one walk of each competitor's
// results instead of one search per race. Valid while RESQ and SORTQ stay as they are.
class TableResults {
public:
    explicit TableResults(const std::vector<PageRace>& races);
    // The result of the competitor at `sortPosition` (from 1) in race `race` (from 0); null when none.
    const km::series::ResRecord* at(long sortPosition, std::size_t race) const
    {
        return slots_[static_cast<std::size_t>(sortPosition - 1) * races_.size() + race];
    }
    const PageRace& race(std::size_t race) const { return races_[race]; }

private:
    std::vector<PageRace> races_;
    std::vector<const km::series::ResRecord*> slots_;
};

// The published fields of the competitor at `sortPosition` (from 1) in SORTQ, read in `raceFlight`
// (blank: the competitor's own flight), made at the first call. The competitor's entry is read in
// place: COMQ.rec is left as it is. Valid while SORTQ, COMQ and COLQ stay as they are.
CompetitorFields& FieldsOf(ResultsPage& page, long sortPosition, std::string_view raceFlight);
// Where a published field column's code stands in the page's fieldCodes.
std::size_t FieldIndex(ResultsPage& page, std::string_view code);

// Whether the competitor belongs to the page's current group; loads the competitor into COMQ.rec
// only when there is a group to compare with.
bool InPageGroup(const struct ResultsPage& page, std::int32_t comHandle);

// ---- Race lists and groups --------------------------------------------------------------------

// Races chosen by an option (1 all, 2 sailed, else the race list text, "L" the last sailed when
// `lastAllowed`), sorted by rank.
std::vector<PageRace> ChooseRaces(std::int32_t choice, std::string_view raceList, bool lastAllowed);
void BuildRaceLists(ResultsPage& page);
// The group field of the current scoring system (FIELD, else FIELD2); `splitsSystems` tells whether
// it is FIELD, which has a fleet system per value.
std::string GroupField(bool& splitsSystems);
// Makes `value` of `field` the page's current group (blank value: no group).
void SetGroup(ResultsPage& page, std::string_view field, std::string_view value, bool splitsSystems);
bool RaceInList(const std::vector<PageRace>& races, std::int32_t handle);
// Whether the page holds a race table of the race for the current group, and the anchor it has.
bool HasRaceTable(const ResultsPage& page, const PageRace& race);
std::string RaceAnchor(const ResultsPage& page, std::int32_t rank);
// The competitor columns a table publishes (COLQ kind 1, PUBLISH "Yes"), and where the race
// columns stand among them (kColRaces), in COLQ rank order.
struct PageColumn {
    bool races = false;
    std::string code; // the field's code
};
std::vector<PageColumn> PublishedColumns();
// Runs `write` once per published group (once with no group when the series has none), with the
// group's fleet scoring system current while it runs. `byFieldOnly`: only groups of FIELD count.
void ForEachGroup(ResultsPage& page, bool byFieldOnly, const std::function<void()>& write);
// Whether either sort column of the series view is a race column.
bool SortedByRace();

// ---- The page's parts -------------------------------------------------------------------------

void WriteSeriesTitle(ResultsPage& page);
void WriteSummaries(ResultsPage& page);
void WriteSummary(ResultsPage& page);
void WriteSummaryCaption(ResultsPage& page);
void WriteSeriesNotes(ResultsPage& page);
void WritePrizesTable(ResultsPage& page);
void WriteRaceTables(ResultsPage& page);
// The race table of race `raceIndex` of the races `results` holds, with their results found once.
void WriteRaceTable(ResultsPage& page, const TableResults& results, std::size_t raceIndex);
void WriteRaceTitle(ResultsPage& page, bool grouped);
void WriteRaceNotes(ResultsPage& page);
void WriteStartCaptions(ResultsPage& page);
void WriteCodesTable(ResultsPage& page);
void WriteContents(ResultsPage& page);

// Adds a coded result's code and points to the codes used.
void CollectCode(ResultsPage& page, std::string_view code, std::string_view points);

} // namespace km::publishing::results
