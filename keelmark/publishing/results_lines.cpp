// The small pieces every part of the results page is written with.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/trace.h"

namespace km::publishing::results {

namespace sv = km::services;

// Builds the recurring pieces of the page's markup, finds results by competitor and race, and
// tests whether a competitor belongs to the group being written. The markup helpers either return
// a string or pass finished lines to Line in page order. TableResults looks up the results of a
// whole set of races once and keeps them in a grid, one row per SORTQ position and one column per
// race. The grid holds addresses of RESQ records, not copies, so RESQ must stay unchanged while it
// is in use.
void ReserveLines(ResultsPage& page, std::size_t more)
{
    page.run.HTMLQ.reserve(more);
}

std::string RowOpen(long n, std::string_view kind)
{
    // Rows count from 1, so with kind "prizerow" row 1 gets the class "odd prizerow" and row 2
    // "even prizerow".
    return std::string("<tr class=\"") + (n % 2 == 1 ? "odd " : "even ") + std::string(kind) + "\">";
}

void RowLines(ResultsPage& page, std::string_view open, const std::vector<std::string>& cells)
{
    Line(page, open);
    for (const std::string& cell : cells) {
        Line(page, cell);
    }
    Line(page, "</tr>");
}

void ColumnGroupLines(ResultsPage& page, const std::vector<std::string>& classes)
{
    Line(page, "<colgroup span=\"" + std::to_string(classes.size()) + "\">");
    for (const std::string& cssClass : classes) {
        Line(page, "<col class=\"" + cssClass + "\" />");
    }
    Line(page, "</colgroup>");
}

void PageBreak(ResultsPage& page)
{
    sv::Trace("SerPubPBreak = " + std::to_string(km::series::SER.serpubpbreak));
    if (km::series::SER.serpubpbreak != 0) {
        Line(page, "<div class=\"applicant-break\"></div>");
    }
}

std::string TableOpen(std::string_view cssClass)
{
    return "<table class=\"" + std::string(cssClass) + "\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">";
}

const km::series::ResRecord* FindResult(std::int32_t comHandle, std::int32_t raceHandle)
{
    namespace se = km::series;
    se::ResRecord probe{};
    probe.COMHANDLE = comHandle;
    probe.RACHANDLE = raceHandle;
    const long pos = se::RESQ.find(se::ResByHandles, probe);
    // Positions start at 1, which leaves 0 to mean that the pair has no result; callers get null
    // for it.
    return pos == 0 ? nullptr : &se::RESQ.at(pos);
}

TableResults::TableResults(const std::vector<PageRace>& races)
    : races_(races), slots_(static_cast<std::size_t>(km::series::SORTQ.records()) * races.size(), nullptr)
{
    namespace se = km::series;
    // Where each race stands in the list, by handle; the first place counts for a race listed twice.
    std::vector<std::pair<std::int32_t, std::size_t>> byHandle;
    for (std::size_t k = 0; k < races_.size(); ++k) {
        byHandle.emplace_back(races_[k].handle, k);
    }
    std::stable_sort(byHandle.begin(), byHandle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The quick walk below relies on a competitor's results being neighbours. In any other order
    // each pair is searched for on its own.
    const bool ordered = se::RESQ.inOrderOf(se::ResByHandles);
    static const se::Key<se::ResRecord> byCompetitor{se::Asc<&se::ResRecord::COMHANDLE>};
    se::ResRecord probe{};
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        const std::int32_t handle = se::SORTQ.at(i).HANDLE;
        // With 3 races, the competitor at position 2 owns slots 3 to 5. Slots that are never
        // filled stay null, meaning no result.
        const se::ResRecord** slots = slots_.data() + static_cast<std::size_t>(i - 1) * races_.size();
        if (!ordered) {
            for (std::size_t k = 0; k < races_.size(); ++k) {
                slots[k] = FindResult(handle, races_[k].handle);
            }
            continue;
        }
        // In (COMHANDLE, RACHANDLE) order the competitor's results lie together: the first entry of
        // a race is the one a search finds.
        probe.COMHANDLE = handle;
        for (long n = se::RESQ.find(byCompetitor, probe); n != 0 && n <= se::RESQ.records(); ++n) {
            const se::ResRecord& r = se::RESQ.at(n);
            if (r.COMHANDLE != handle) {
                break;
            }
            const auto race = std::lower_bound(byHandle.begin(), byHandle.end(), r.RACHANDLE,
                                               [](const auto& p, std::int32_t h) { return p.first < h; });
            // A race listed twice has two neighbouring pairs here, and both of its slots get the
            // result. The null test keeps the first of several results for one race.
            for (auto it = race; it != byHandle.end() && it->first == r.RACHANDLE; ++it) {
                if (slots[it->second] == nullptr) {
                    slots[it->second] = &r;
                }
            }
        }
    }
}

bool InPageGroup(const ResultsPage& page, std::int32_t comHandle)
{
    namespace se = km::series;
    if (page.group.field.empty()) {
        return true;
    }
    // CompFieldDiffers is not told which competitor to compare, so GetCompetitor has to come
    // first. A handle it cannot find counts as outside the group.
    return se::GetCompetitor(comHandle) && se::CompFieldDiffers(page.group.field, page.group.value) == 0;
}

} // namespace km::publishing::results
