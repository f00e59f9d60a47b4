// The grid's rows: one per shown competitor, built from the competitor, race and result tables
// through the on-screen columns, then put in the order of the two sort columns.
#include "keelmark/view/grid_rows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/refresh.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

inline constexpr std::size_t kCellWidth = 250;
inline constexpr std::size_t kFilterWidth = 32;
inline constexpr std::size_t kFlightWidth = 32;
inline constexpr int kRepairInterval = 100; // refreshes between two integrity repairs

// Where each handle of a table stands: sorted (handle, position) pairs.
class HandlePositions {
public:
    template <class R> explicit HandlePositions(const se::Table<R>& table)
    {
        pairs_.reserve(static_cast<std::size_t>(table.records()));
        for (long i = 1; i <= table.records(); ++i) {
            pairs_.emplace_back(table.at(i).HANDLE, i);
        }
        std::stable_sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Position of the first entry with this handle; 0 when none has it.
    long find(std::int32_t handle) const
    {
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), handle,
                                         [](const auto& p, std::int32_t h) { return p.first < h; });
        return it != pairs_.end() && it->first == handle ? it->second : 0;
    }
    // The same for handles asked in rising order: `cursor` (0 before the first) moves on with them.
    long findFrom(std::int32_t handle, std::size_t& cursor) const
    {
        while (cursor < pairs_.size() && pairs_[cursor].first < handle) {
            ++cursor;
        }
        return cursor < pairs_.size() && pairs_[cursor].first == handle ? pairs_[cursor].second : 0;
    }

private:
    std::vector<std::pair<std::int32_t, long>> pairs_;
};

// The results of one competitor in every race, by the races' places in RACQ (rank order here). RESQ
// is kept in (COMHANDLE, RACHANDLE) order, so the competitor's results are found once and read in
// one walk, beside the races in handle order, instead of one look-up per cell. Only when RESQ is not
// known to be in that order is a race the walk does not meet looked up on its own. The walk reads
// the handles from the columns of the results while they stand for RESQ, so that it touches no
// record.
class CompetitorResults {
public:
    explicit CompetitorResults(const se::ResultColumns* columns)
        : races_(se::RACQ), slots_(static_cast<std::size_t>(se::RACQ.records())),
          columns_(columns != nullptr && columns->current() ? columns : nullptr)
    {
    }

    void find(std::int32_t comHandle)
    {
        std::fill(slots_.begin(), slots_.end(), 0);
        se::ResRecord& probe = probe_;
        probe.COMHANDLE = comHandle;
        static const se::Key<se::ResRecord> byCompetitor{se::Asc<&se::ResRecord::COMHANDLE>};
        const bool ordered = se::RESQ.inOrderOf(se::ResByHandles);
        const auto competitorAt = [&](long n) {
            return columns_ != nullptr ? columns_->competitor(n) : se::RESQ.at(n).COMHANDLE;
        };
        // Competitors are mostly asked in the results' order: the block after the last one walked is
        // then this competitor's, found without a search.
        const bool follows = ordered && next_ >= 1 && next_ <= se::RESQ.records() && competitorAt(next_) == comHandle;
        long first = follows ? next_ : se::RESQ.find(byCompetitor, probe);
        next_ = 0;
        std::size_t cursor = 0;
        for (long n = first; n != 0 && n <= se::RESQ.records(); ++n) {
            if (competitorAt(n) != comHandle) {
                break;
            }
            next_ = n + 1;
            const std::int32_t raceHandle = columns_ != nullptr ? columns_->race(n) : se::RESQ.at(n).RACHANDLE;
            const long race = ordered ? races_.findFrom(raceHandle, cursor) : races_.find(raceHandle);
            if (race != 0 && slot(race) == 0) { // the first entry counts, as a look-up finds
                slot(race) = n;
            }
        }
        if (ordered) {
            return; // the walk met every result the competitor has
        }
        for (long race = 1; race <= static_cast<long>(slots_.size()); ++race) {
            if (slot(race) == 0) {
                probe.RACHANDLE = se::RACQ.at(race).HANDLE;
                slot(race) = se::RESQ.find(se::ResByHandles, probe);
            }
        }
    }
    // The RESQ position of the competitor's result in race `race` (its place in RACQ); 0 when the
    // series has none.
    long positionAt(long race) const { return slots_[static_cast<std::size_t>(race - 1)]; }
    // That result; null when the series has none.
    const se::ResRecord* at(long race) const
    {
        const long n = positionAt(race);
        return n != 0 ? &se::RESQ.at(n) : nullptr;
    }

private:
    long& slot(long race) { return slots_[static_cast<std::size_t>(race - 1)]; }
    HandlePositions races_;
    std::vector<long> slots_;
    const se::ResultColumns* columns_; // while their handles stand for RESQ; else null
    se::ResRecord probe_;              // the handles a look-up asks for
    long next_ = 0;                    // the position after the last competitor's results; 0 when it had none
};

// What fills one on-screen column.
struct CellSource {
    std::int32_t what = 0;
    std::optional<se::CompetitorFieldCell> field; // kind 1: the competitor field's cell, its code read once
    long race = 0;                                // kind 2: the race's position in RACQ
    std::int32_t sortStyle = 0;
};

std::vector<CellSource> CellSources(const HandlePositions& races)
{
    std::vector<CellSource> sources;
    const long columns = std::min<long>(se::GRIDCOLQ.records(), kMaxGridCells);
    for (long c = 1; c <= columns; ++c) {
        const se::GridColRecord& g = se::GRIDCOLQ.at(c);
        CellSource s;
        s.what = g.WHAT;
        if (g.WHAT == se::kColField) {
            s.field.emplace("s", g.SPEC.str());
        } else if (g.WHAT == se::kColRaces) {
            s.race = races.find(se::TextToWhole(g.SPEC));
        }
        s.sortStyle = c == se::SER.sersortcol ? kStyleSort1 : c == se::SER.sersortcol2 ? kStyleSort2 : 0;
        sources.push_back(std::move(s));
    }
    return sources;
}

// Every race without starts gets the default one, so that every race has at least one start.
void GiveRacesDefaultStarts()
{
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        if (!sv::IsBlank(se::RACQ.at(i).STARTS)) {
            continue;
        }
        se::StartList starts;
        se::NewStart(starts, 0);
        const std::string text = se::WriteStarts(starts);
        se::RACQ.change(i, [&](se::RacRecord& race) { race.STARTS = text; });
    }
}

std::string ScoringSystemText()
{
    const se::ScrRecord& s = se::SCRQ.rec;
    std::string text = sv::Translate("Scoring system applied ::") + " " + sv::Clip(s.NAME);
    if (!sv::IsBlank(s.FIELD)) {
        text += " " + sv::Translate(":: scored by") + " " + sv::Clip(s.FIELD);
    } else if (!sv::IsBlank(s.FIELD2)) {
        text += " " + sv::Translate(":: extracted by") + " " + sv::Clip(s.FIELD2);
    }
    return text.substr(0, 100);
}

// A series always shows at least one competitor and one race.
void AddFirstCompetitorAndRace(SeriesWindow& sw)
{
    if (se::COMQ.records() == 0) {
        sw.selectedCompetitor = se::AddCompetitor(0, false);
    }
    if (se::RACQ.records() == 0) {
        sw.selectedRace = se::AddRace();
    }
}

// The repair walks every competitor and race, so it runs at the first refresh and then at every
// 101st only.
void CheckIntegrity(SeriesWindow& sw)
{
    if (sw.integrityCountdown > 0) {
        --sw.integrityCountdown;
        return;
    }
    se::RepairSeries();
    sw.integrityCountdown = kRepairInterval;
}

std::string FlightOf(const se::ResRecord* r)
{
    return r == nullptr ? std::string() : r->RACEFLIGHT.str().substr(0, kFlightWidth);
}

// The flight of the next race to be sailed when the competitor has one there, else of the last race
// sailed (of the first race when none is sailed yet).
std::string CurrentFlight(const CompetitorResults& results)
{
    const long races = se::RACQ.records();
    std::string next;
    bool unsailedAfter = false;
    for (long r = races; r >= 1; --r) {
        if (se::RACQ.at(r).SAILED == 0) {
            next = FlightOf(results.at(r));
            unsailedAfter = true;
            continue;
        }
        return unsailedAfter && !sv::IsBlank(next) ? next : FlightOf(results.at(r));
    }
    return races > 0 ? FlightOf(results.at(1)) : std::string();
}

void StoreCurrentFlight(const CompetitorResults& results, long c)
{
    const std::string flight = CurrentFlight(results);
    if (se::COMQ.at(c).FLIGHT != std::string_view(flight)) {
        se::COMQ.change(c, [&](se::ComRecord& com) { com.FLIGHT = flight; });
    }
}

// What a cell shows for a result the series lacks: a blank result of the competitor in the race.
const se::ResRecord& BlankResult(std::int32_t comHandle, std::int32_t raceHandle)
{
    static se::ResRecord none;
    none.COMHANDLE = comHandle;
    none.RACHANDLE = raceHandle;
    return none;
}

// The starts of every race, by the races' places in RACQ, read once for all the rows.
std::vector<se::RaceStarts> StartsOfRaces()
{
    std::vector<se::RaceStarts> starts;
    starts.reserve(static_cast<std::size_t>(se::RACQ.records()));
    for (long r = 1; r <= se::RACQ.records(); ++r) {
        starts.emplace_back(se::RACQ.at(r).STARTS.str());
    }
    return starts;
}

// The columns of the results that the cells of the view read in place of the result records: while
// they show what the records hold (no result has changed since the scoring wrote them) and the view
// shows no more than they hold (points, positions); null otherwise.
const se::ResultColumns* ColumnsToShow(std::int32_t view)
{
    const se::ResultColumns* columns = se::ColumnsOfResults();
    return columns != nullptr && se::ViewShowsScores(view) && columns->shownCurrent() ? columns : nullptr;
}

// Fills `row` with competitor c of COMQ, whose results `results` holds. Every cell reads the entry
// in place, the start views too (copying a whole entry for every row was a large part of a refresh);
// the result cells' texts are built in one reused text. The points and positions views read each
// result from `columns` where they know it. The row may be one of the last refresh's: every cell is
// written again, into the texts it already has.
void FillRow(GridRow& row, long c, const CompetitorResults& results, const se::ResultColumns* columns,
             se::ScoresCells& scoresCells, const std::vector<CellSource>& sources, std::vector<se::RaceStarts>& starts,
             std::int32_t view, std::string& text)
{
    const se::ComRecord& com = se::COMQ.at(c);
    row.COMHANDLE = com.HANDLE;
    row.RANK = 0;
    row.cells.resize(sources.size());
    int n = 0;
    for (const CellSource& s : sources) {
        ++n;
        if (s.what == se::kColField) {
            StoreGridCell(row, n, s.field->text(com), s.sortStyle);
        } else if (s.what == se::kColRaces && s.race != 0) {
            const long pos = results.positionAt(s.race);
            if (columns != nullptr && pos != 0) {
                se::ResultColumns::Digits digits;
                const se::ResultColumns::Shown scores = columns->shown(pos, digits);
                if (scores.known) {
                    StoreGridCell(row, n, scoresCells.text(scores), ScoresCellStyle(scores, view, s.sortStyle));
                    continue;
                }
            }
            const se::ResRecord* r = results.at(s.race);
            if (r == nullptr) {
                r = &BlankResult(row.COMHANDLE, se::RACQ.at(s.race).HANDLE);
            }
            se::WriteResultCell(text, "s", com, *r, se::RACQ.at(s.race), starts[static_cast<std::size_t>(s.race - 1)]);
            StoreGridCell(row, n, text, ResultCellStyle(*r, view, s.sortStyle));
        } else {
            StoreGridCell(row, n, "", 0);
        }
    }
}

// The rows of the competitors shown, written over the rows of the last refresh where there are
// some, so that a refresh reuses their cells' texts instead of making and freeing them all again.
void BuildRows(SeriesWindow& sw)
{
    const std::int32_t view = se::SER.serelapsedview;
    const se::ResultColumns* columns = ColumnsToShow(view);
    se::ScoresCells scoresCells("s", view);
    CompetitorResults results(se::ColumnsOfResults());
    const std::vector<CellSource> sources = CellSources(HandlePositions(se::RACQ));
    std::vector<se::RaceStarts> starts = StartsOfRaces();
    const std::string filter = FilterKey(sw.filterText);
    std::string text;
    std::size_t used = 0;
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        const se::ComRecord& com = se::COMQ.at(c);
        if (com.EXCLUDE != 0 && se::SER.serhideexcluded != 0) {
            continue;
        }
        if (!MatchesFilter(com, filter)) {
            continue;
        }
        results.find(com.HANDLE);
        if (se::SER.serallowfixedflights == 0) {
            StoreCurrentFlight(results, c);
        }
        if (used == sw.VQ.size()) {
            sw.VQ.emplace_back();
        }
        FillRow(sw.VQ[used++], c, results, columns, scoresCells, sources, starts, view, text);
    }
    sw.VQ.resize(used);
    const auto byHandle = [](const GridRow& a, const GridRow& b) { return a.COMHANDLE < b.COMHANDLE; };
    if (!std::is_sorted(sw.VQ.begin(), sw.VQ.end(), byHandle)) {
        std::stable_sort(sw.VQ.begin(), sw.VQ.end(), byHandle);
    }
}

// The rows take the ranks of the two sort columns and are shown in that order.
void RankRows(SeriesWindow& sw)
{
    se::SortCompetitors();
    bool changed = false;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const se::SortRecord& s = se::SORTQ.at(i);
        const auto it = std::lower_bound(sw.VQ.begin(), sw.VQ.end(), s.HANDLE,
                                         [](const GridRow& row, std::int32_t h) { return row.COMHANDLE < h; });
        if (it != sw.VQ.end() && it->COMHANDLE == s.HANDLE && it->RANK != s.RANK) {
            it->RANK = s.RANK;
            changed = true;
        }
    }
    if (changed) {
        std::stable_sort(sw.VQ.begin(), sw.VQ.end(),
                         [](const GridRow& a, const GridRow& b) { return a.RANK < b.RANK; });
    }
}

} // namespace

// ---- The cell routines ---------------------------------------------------------------------------

void StoreGridCell(GridRow& row, int n, std::string_view text, std::int32_t style)
{
    if (n < 1 || n > kMaxGridCells) {
        return;
    }
    if (row.cells.size() < static_cast<std::size_t>(n)) {
        row.cells.resize(static_cast<std::size_t>(n));
    }
    GridCell& cell = row.cells[static_cast<std::size_t>(n - 1)];
    text = text.substr(0, kCellWidth);
    if (cell.text != text) { // a refresh mostly writes what the cell holds already
        cell.text = text;
    }
    cell.style = style;
}

void SetRowHighlight(GridRow& row, int n)
{
    if (n >= 1 && n <= static_cast<int>(row.cells.size())) {
        auto& style = row.cells[static_cast<std::size_t>(n - 1)].style;
        if (style >= 0 && style <= kStyleDiscardedDnc) {
            style += kHighlightStep;
        }
    }
}

void ClearRowHighlight(GridRow& row, int n)
{
    if (n >= 1 && n <= static_cast<int>(row.cells.size())) {
        auto& style = row.cells[static_cast<std::size_t>(n - 1)].style;
        if (style >= kHighlightStep && style <= kHighlightStep + kStyleDiscardedDnc) {
            style -= kHighlightStep;
        }
    }
}

// ---- The rows ------------------------------------------------------------------------------------

std::string FilterKey(std::string_view filterText)
{
    return sv::IsBlank(filterText) ? std::string() : sv::Lower(filterText.substr(0, kFilterWidth));
}

bool MatchesFilter(const se::ComRecord& c, std::string_view lowerFilter)
{
    if (lowerFilter.empty()) {
        return true;
    }
    const std::string_view fields[] = {c.CLASS, c.CLUB,   c.HELMNAME,  c.CREWNAME, c.FLEET, c.FLIGHT,
                                       c.NAT,   c.SAILNO, c.ALTSAILNO, c.DIVISION, c.BOAT};
    // Each field is compared in lower case where it lies, character by character, rather than
    // copied into a lower-case text first: a keystroke asks every competitor.
    const auto contains = [&](std::string_view field) {
        if (field.size() < lowerFilter.size()) {
            return false;
        }
        for (std::size_t at = 0; at + lowerFilter.size() <= field.size(); ++at) {
            std::size_t k = 0;
            while (k < lowerFilter.size() && sv::LowerChar(field[at + k]) == lowerFilter[k]) {
                ++k;
            }
            if (k == lowerFilter.size()) {
                return true;
            }
        }
        return false;
    };
    return std::any_of(std::begin(fields), std::end(fields), contains);
}

std::int32_t ResultCellStyle(const se::ResRecord& r, std::int32_t viewMode, std::int32_t sortStyle)
{
    return ScoresCellStyle(se::ScoresOfResult(r), viewMode, sortStyle);
}

std::int32_t ScoresCellStyle(const se::ResultColumns::Shown& r, std::int32_t viewMode, std::int32_t sortStyle)
{
    const bool struck = r.discard && se::SER.serhidediscards == 0 && sv::Options.DiscardStrike != 0;
    const bool greyView = viewMode != 5 && viewMode != 8 && viewMode != 9 && viewMode != 10;
    if (r.kind == se::kResCode && greyView && sv::SameText(sv::Clip(r.code), "dnc")) {
        return struck ? kStyleDiscardedDnc : kStyleDnc;
    }
    if (struck) {
        return kStyleDiscarded;
    }
    return sortStyle;
}

int BuildGridRows(SeriesWindow& sw)
{
    se::RenumberColumns(false);
    GiveRacesDefaultStarts();
    se::InheritFleetSettings();
    sw.scoringString = ScoringSystemText();
    sw.eventString = (sv::Clip(se::SER.serevent) + " :: " + sv::Clip(se::SER.servenue)).substr(0, 200);
    SettleViewMode();
    km::scoring::CarryRatingsForward();
    km::scoring::CopyAliasResults(0);
    AddFirstCompetitorAndRace(sw);
    CheckIntegrity(sw);
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);

    se::RACQ.sort(se::RacByRank);
    se::COLQ.sort(se::ColByRank);
    ShowDefaultSortColumns();
    BuildGridColumns();
    ChooseDefaultSortColumns();
    BuildRows(sw);
    se::RACQ.sort(se::RacByHandle);
    se::COLQ.sort(se::ColByKind);
    RankRows(sw);
    return 0;
}

} // namespace km::view
