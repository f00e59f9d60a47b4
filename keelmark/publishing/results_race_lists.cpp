// Which races the page's summaries and race tables show, and the groups it is written for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "keelmark/services/util.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

constexpr std::int32_t kAllRaces = 1;
constexpr std::int32_t kSailedRaces = 2;

std::vector<PageRace> RacesInRankOrder(bool sailedOnly)
{
    std::vector<PageRace> races;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        const se::RacRecord& race = se::RACQ.at(i);
        if (!sailedOnly || race.SAILED != 0) {
            races.push_back({race.RANK, race.HANDLE});
        }
    }
    std::stable_sort(races.begin(), races.end(), [](const PageRace& a, const PageRace& b) { return a.rank < b.rank; });
    return races;
}

} // namespace

std::vector<PageRace> ChooseRaces(std::int32_t choice, std::string_view raceList, bool lastAllowed)
{
    // A choice other than these two is answered from the text in raceList.
    if (choice == kAllRaces || choice == kSailedRaces) {
        return RacesInRankOrder(choice == kSailedRaces);
    }
    // "L" picks the sailed race with the highest rank: with ranks 1, 2 and 4 sailed, the one
    // ranked 4. If none is sailed the list is empty.
    if (lastAllowed && sv::SameText(raceList, "L")) {
        const std::vector<PageRace> sailed = RacesInRankOrder(true);
        return sailed.empty() ? sailed : std::vector<PageRace>{sailed.back()};
    }
    std::vector<PageRace> races;
    sv::UQ picked;
    // A text that yields no races gives an empty list, not all races.
    if (sv::ParseRaceList(std::string(raceList), picked) == 0) {
        return races;
    }
    for (const sv::UQRecord& row : picked.rows) {
        // GetRace loads the race into RACQ.rec, where the next line reads its rank, so the test
        // must come first. It also changes the current race for the caller. Handles that are not
        // found are left out.
        if (row.INT != 0 && se::GetRace(row.INT)) {
            races.push_back({se::RACQ.rec.RANK, row.INT});
        }
    }
    std::stable_sort(races.begin(), races.end(), [](const PageRace& a, const PageRace& b) { return a.rank < b.rank; });
    return races;
}

void BuildRaceLists(ResultsPage& page)
{
    page.summaryRaces = ChooseRaces(se::SER.serpubincluderaces, se::SER.serpubincludedrace.str(), false);
    page.raceTableRaces = ChooseRaces(se::SER.serpubincluderaces2, se::SER.serpubincludedrace2.str(), true);
}

bool RaceInList(const std::vector<PageRace>& races, std::int32_t handle)
{
    return std::any_of(races.begin(), races.end(), [handle](const PageRace& r) { return r.handle == handle; });
}

// FIELD takes precedence, and FIELD2 is used only when it is blank. Grouping by FIELD2 leaves
// splitsSystems false, so the scoring system stays the same for all groups.
std::string GroupField(bool& splitsSystems)
{
    const std::string field = sv::Clip(se::SCRQ.rec.FIELD);
    splitsSystems = !sv::IsBlank(field);
    return splitsSystems ? field : sv::Clip(se::SCRQ.rec.FIELD2);
}

void SetGroup(ResultsPage& page, std::string_view field, std::string_view value, bool splitsSystems)
{
    // Starting from an empty group keeps nothing of the previous one. A blank field or value
    // therefore leaves the page ungrouped, and InPageGroup accepts everyone.
    page.group = PageGroup{};
    if (sv::IsBlank(field) || sv::IsBlank(value)) {
        return;
    }
    page.group.splitsSystems = splitsSystems;
    page.group.field = std::string(field);
    page.group.heading = se::ColumnHeading(se::kColField, field, true);
    page.group.value = sv::Clip(value);
    page.group.id = sv::ToIdentifier(page.group.value);
}

void ForEachGroup(ResultsPage& page, bool byFieldOnly, const std::function<void()>& write)
{
    bool splitsSystems = false;
    const std::string field = GroupField(splitsSystems);
    // Without a usable field the writer still runs, once and for all competitors. With a field but
    // no entries in page.groups, the loop below never calls it.
    if (sv::IsBlank(field) || (byFieldOnly && !splitsSystems)) {
        SetGroup(page, "", "", false);
        write();
        return;
    }
    // Taken before the loop, because selecting a group's system changes the current one and each
    // group is selected from the same top system.
    const std::int32_t top = se::CurrentScoringSystemHandle();
    for (const std::string& value : page.groups) {
        if (splitsSystems) {
            se::SelectFleetScoringSystem(top, field, value);
        }
        SetGroup(page, field, value, splitsSystems);
        write();
        if (splitsSystems) {
            se::SelectTopScoringSystem();
        }
    }
    // Parts written afterwards would otherwise still be limited to the last group.
    SetGroup(page, "", "", false);
}

bool HasRaceTable(const ResultsPage& page, const PageRace& race)
{
    if (se::SER.serpubincluderacetables == 0 || !RaceInList(page.raceTableRaces, race.handle)) {
        return false;
    }
    // Race tables are written per group of FIELD only, and then only for races the group sailed.
    if (!page.group.splitsSystems || se::SER.serpubincluderaces == 1) {
        return true;
    }
    return km::scoring::CountRaceEntrants(race.handle, page.group.value, page.group.field) > 0;
}

std::string RaceAnchor(const ResultsPage& page, std::int32_t rank)
{
    // Rank 3 gives "r3", or "r3gold" for a group with the id "gold". Without the id, a race
    // written for two groups would put the same anchor on the page twice.
    return "r" + std::to_string(rank) + (page.group.splitsSystems ? page.group.id : std::string());
}

std::vector<PageColumn> PublishedColumns()
{
    std::vector<const se::ColRecord*> byRank;
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        const se::ColRecord& col = se::COLQ.at(i);
        // The races column is taken whatever its PUBLISH says; field columns need a yes there.
        if ((col.WHAT == se::kColField && sv::IsYes(col.PUBLISH)) || col.WHAT == se::kColRaces) {
            byRank.push_back(&col);
        }
    }
    std::stable_sort(byRank.begin(), byRank.end(),
                     [](const se::ColRecord* a, const se::ColRecord* b) { return a->RANK < b->RANK; });
    std::vector<PageColumn> columns;
    for (const se::ColRecord* col : byRank) {
        columns.push_back({col->WHAT == se::kColRaces, sv::Clip(col->SPEC)});
    }
    return columns;
}

bool SortedByRace()
{
    // Either sort column is enough, and one that GetViewColumn cannot supply is passed over.
    for (const std::int32_t n : {se::SER.sersortcol, se::SER.sersortcol2}) {
        std::int32_t what = 0;
        std::string spec;
        if (se::GetViewColumn(n, what, spec) && what == se::kColRaces) {
            return true;
        }
    }
    return false;
}

} // namespace km::publishing::results
