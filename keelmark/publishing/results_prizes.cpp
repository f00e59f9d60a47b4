// The prize winners table of the results page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/publishing/results_steps.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::publishing::results {

namespace se = km::series;
namespace sv = km::services;

namespace {

// Writes the prize winners table, with one row for each place a prize offers. For each prize,
// Contenders goes through the whole competitor table and returns those who qualify in rank order,
// and WritePrizesTable hands out the places from the front of that list. Since each prize starts
// from the full table, one competitor can win several. Both steps work through COMQ's current
// record, so a competitor must be loaded before its selection is tested or its label is made.
struct Contender {
    long rank = 0;
    long entry = 0; // place in the competitor table, which breaks equal ranks
};

// The competitors who may win a place of the prize, best first: not excluded, ranked (not "DNQ",
// not 0) and matching the prize's selection.
std::vector<Contender> Contenders(std::string_view packed)
{
    std::vector<Contender> list;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.get(i);
        const se::ComRecord& c = se::COMQ.rec;
        if (c.EXCLUDE != 0 || sv::SameText(c.RANK, "DNQ")) {
            continue;
        }
        // The cast drops any fraction: "3.5" counts as 3, and "0.5" becomes 0 and is passed over
        // below.
        const long rank = static_cast<long>(sv::TextToReal(c.RANK));
        if (rank == 0 || se::ComExprMatches(packed) == 0) {
            continue;
        }
        list.push_back({rank, i});
    }
    // If entries 4 and 9 both have rank 2, entry 4 stays ahead and takes the better place; places
    // are not shared.
    std::stable_sort(list.begin(), list.end(), [](const Contender& a, const Contender& b) { return a.rank < b.rank; });
    return list;
}

} // namespace

void WritePrizesTable(ResultsPage& page)
{
    if (se::SER.serpubincludeprizes == 0 || se::SERPRIZEQ.records() == 0) {
        return;
    }
    Line(page, "<h3 class=\"prizestitle\">" + sv::TemplateString("Prizes", "prize.title") + "</h3>");
    Line(page, TableOpen("prizestable"));
    ColumnGroupLines(page, {"category", "rank", "competitor"});
    Line(page, "<thead>");
    RowLines(page, "<tr class=\"titlerow\">",
             {sv::HtmlHeaderCell("Category", "prize.col.category"), sv::HtmlHeaderCell("Rank", "prize.col.rank"),
              sv::HtmlHeaderCell("Competitor", "prize.col.competitor")});
    Line(page, "</thead>");
    Line(page, "<tbody>");
    for (long p = 1; p <= se::SERPRIZEQ.records(); ++p) {
        const se::PrizeRecord prize = se::SERPRIZEQ.at(p);
        const std::vector<Contender> winners = Contenders(prize.PACKED.str());
        // NUM sets the number of rows, not the number of contenders: with NUM 3 and two
        // contenders, the third row is written with an empty competitor cell.
        for (long k = 1; k <= prize.NUM; ++k) {
            std::string winner;
            if (k <= static_cast<long>(winners.size())) {
                se::COMQ.get(winners[static_cast<std::size_t>(k - 1)].entry);
                winner = se::CompetitorLabel();
            }
            RowLines(page, RowOpen(k, "prizerow"),
                     {sv::HtmlCell(sv::Clip(prize.CATEGORY), "prize.col.category"),
                      sv::HtmlCell(se::AddOrdinal(std::to_string(k)), "prize.col.rank"),
                      sv::HtmlCell(winner, "prize.col.competitor")});
        }
    }
    Line(page, "</tbody>");
    Line(page, "</table>");
    PageBreak(page);
}

} // namespace km::publishing::results
