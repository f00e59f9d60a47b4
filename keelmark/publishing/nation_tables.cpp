/*
 * Turns the competitors of several class series into HTML tables by nation, appended line by line
 * to the run. Standings and placings share a path: the boats are first reduced to the best rank of
 * each nation per class caption, then the nations are counted up and ordered, and that order gives
 * the rows. Results and leaderboard skip this step and read the competitors directly. Nation codes
 * and captions stay unescaped while they serve as keys and are escaped when written; names and
 * sail numbers are escaped as soon as they leave the record. Nothing is kept between calls.
 */
#include "keelmark/publishing/nation_tables.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "keelmark/publishing/product_site.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "platform/pictures/pictures.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The product's site without its closing "/", in front of the flag pictures.
std::string Site()
{
    // Callers append paths that begin with "/", so a slash left at the end here would be doubled
    // in the picture addresses.
    std::string site(kWebSite);
    if (!site.empty() && site.back() == '/') {
        site.pop_back();
    }
    return site;
}

// The result is markup and must not be escaped a second time, or an "&" in a name would show as
// "&amp;" on the page. Fields filled through this function are therefore written out as they are.
std::string Escaped(std::string_view text)
{
    return sv::HtmlEscape(sv::Clip(text));
}

// The code is a grouping key as well as a text, so blanks around it and its case are evened out: "
// gbr" and "GBR" become one nation with one row.
std::string NationOf(const se::ComRecord& c)
{
    return sv::Upper(sv::Trimmed(c.NAT));
}

// Standings, placings and leaderboard count the gold fleet (or no fleet) and no excluded boat.
bool CountedInClass(const se::ComRecord& c)
{
    return c.EXCLUDE == 0 && (sv::IsBlank(c.FLEET) || sv::SameText(c.FLEET, "gold"));
}

// The stored series rank as a whole number: a tied rank ("2=") by its number.
long RankOf(const se::ComRecord& c)
{
    return static_cast<long>(sv::TextToReal(c.RANK));
}

// The helm, crew and bowman as far as named, escaped and joined by `separator`.
std::string NamesOf(const se::ComRecord& c, std::string_view separator)
{
    std::string names = Escaped(c.HELMNAME);
    // A separator is added only in front of a name that exists, so a boat with a helm A, no crew
    // and a bowman C gives "A and C", with no gap for the crew.
    for (std::string_view other : {std::string_view(c.CREWNAME), std::string_view(c.BOWMANNAME)}) {
        if (!sv::IsBlank(other)) {
            names += std::string(separator) + Escaped(other);
        }
    }
    return names;
}

std::string Ordinal(long n)
{
    return se::AddOrdinal(std::to_string(n));
}

// The nation goes into the address as given, so callers pass it already escaped.
std::string FlagCell(const std::string& nation)
{
    return "<td><img src=\"" + Site() + "/flags/big/" + nation + ".jpg\"></td>";
}

// Both what and colspan are written unescaped; callers give fixed words and numbers. The colspan
// must equal the number of columns of the table below, or the heading row will not span it.
std::string Heading(std::string_view what, const std::string& colspan, const PageStamp& stamp)
{
    return "<tr><td colspan=" + colspan + "><b>" + std::string(what) + "</b> - last update was on " + stamp.date +
           " at " + stamp.time + "</td></tr>";
}

// ---- The best place of each nation in each class (standings and placings) ------------------------

struct BestPlace {
    long rank = 0;
    std::string title;  // the names of the nation's first boat in the class
    std::string sailNo; // its sail number
};

// Keyed by (caption, nation): two slots with one caption are one class.
using BestPlaces = std::map<std::pair<std::string, std::string>, BestPlace>;

// A class has its caption here even when none of its boats count, so it still gets a column. Each
// nation code is held once and in sorted order, which the binary searches that fill the list rely
// on.
struct Championship {
    std::vector<std::string> captions; // one per class read, in slot order
    std::vector<std::string> nations;  // in code order
    BestPlaces best;
};

// Goes through the counted boats of every class once, keeping the lowest rank per caption and
// nation and collecting the nations met. A nation whose boats are all excluded or in another fleet
// therefore never enters the standings or the placings.
Championship BestPlacesOf(const std::vector<ClassSeries>& classes)
{
    Championship ch;
    for (const ClassSeries& cls : classes) {
        for (long i = 1; i <= cls.competitors.records(); ++i) {
            const se::ComRecord& c = cls.competitors.at(i);
            if (!CountedInClass(c)) {
                continue;
            }
            const std::string nation = NationOf(c);
            const auto key = std::pair(cls.caption, nation);
            const auto found = ch.best.find(key);
            if (found == ch.best.end()) {
                ch.best.emplace(key, BestPlace{RankOf(c), NamesOf(c, " and "), Escaped(c.SAILNO)});
            } else if (RankOf(c) < found->second.rank) {
                found->second.rank = RankOf(c);
            }
            if (!std::binary_search(ch.nations.begin(), ch.nations.end(), nation)) {
                // Inserting at the lower bound keeps the list sorted after each boat. Appending
                // instead would break the search above, and nations would be missed or entered
                // twice.
                ch.nations.insert(std::lower_bound(ch.nations.begin(), ch.nations.end(), nation), nation);
            }
        }
        ch.captions.push_back(cls.caption);
    }
    return ch;
}

// Adds up each nation's best ranks over all captions and counts its first, second and third
// places. Only the best boat of a nation in a class contributes, however many it entered there.
std::vector<NationStanding> StandingsOf(const Championship& ch)
{
    std::vector<NationStanding> standings;
    for (const std::string& nation : ch.nations) {
        NationStanding s{nation};
        for (const std::string& caption : ch.captions) {
            const auto found = ch.best.find(std::pair(caption, nation));
            if (found == ch.best.end()) {
                // A nation with no counted boat in a class is charged as many points as there are
                // nations. With 8 nations, one that is second in one class and absent from another
                // gets a total of 2 + 8 = 10 and one second place.
                s.total += static_cast<long>(ch.nations.size());
                continue;
            }
            const long rank = found->second.rank;
            s.total += rank;
            s.firsts += rank == 1 ? 1 : 0;
            s.seconds += rank == 2 ? 1 : 0;
            s.thirds += rank == 3 ? 1 : 0;
        }
        standings.push_back(s);
    }
    // More firsts win, then more seconds, then more thirds, and only then the lower total; the
    // counts are negated so that the larger sorts first. A nation with one first and a total of 12
    // stands above one with no first and a total of 4. Nations equal in everything stay in code
    // order, because the sort is stable.
    std::stable_sort(standings.begin(), standings.end(), [](const NationStanding& a, const NationStanding& b) {
        return std::tuple(-a.firsts, -a.seconds, -a.thirds, a.total) <
               std::tuple(-b.firsts, -b.seconds, -b.thirds, b.total);
    });
    return standings;
}

// Ranks outside 1 to 3, zero included, share the class "placen".
std::string PlaceClass(long rank)
{
    return rank >= 1 && rank <= 3 ? "place" + std::to_string(rank) : "placen";
}

// ---- Standings -------------------------------------------------------------------------------------

void AppendStandingsHead(PublishRun& run, const Championship& ch, const char* cell)
{
    AddHtmlLine(run, "<tr><td>&nbsp;</td><td>&nbsp;</td>");
    for (const std::string& caption : ch.captions) {
        AddHtmlLine(run, std::string("<") + cell + "><b>" + Escaped(caption) + "</b></" + cell + ">");
    }
}

void AppendStandings(PublishRun& run, const std::vector<ClassSeries>& classes, const PageStamp& stamp)
{
    const Championship ch = BestPlacesOf(classes);
    AddHtmlLine(run, "<table>");
    // The two columns beyond the captions are the nation code and its flag.
    AddHtmlLine(run, Heading("NATION STANDINGS", std::to_string(ch.captions.size() + 2), stamp));
    AppendStandingsHead(run, ch, "td");
    const std::vector<NationStanding> standings = StandingsOf(ch);
    for (std::size_t k = 1; k <= standings.size(); ++k) {
        // Counting from 1 keeps the head from being repeated straight away: it comes back before
        // rows 11, 22, 33 and so on, this time with th cells.
        if (k % 11 == 0) {
            AppendStandingsHead(run, ch, "th");
        }
        const std::string& nation = standings[k - 1].nation;
        AddHtmlLine(run, "<tr><th><b>" + Escaped(nation) + "</b></th>");
        AddHtmlLine(run, FlagCell(Escaped(nation)));
        for (const std::string& caption : ch.captions) {
            // The key must be built as in BestPlacesOf, from the unescaped caption and nation; an
            // escaped caption containing "&" would find nothing.
            const auto found = ch.best.find(std::pair(caption, nation));
            if (found == ch.best.end()) {
                AddHtmlLine(run, "<td>&nbsp;</td>");
                continue;
            }
            const BestPlace& b = found->second;
            AddHtmlLine(run, "<td title=\"" + b.title + "\" class=\"" + PlaceClass(b.rank) + "\">" + Ordinal(b.rank) +
                                 "<br>" + Escaped(caption) + "<br>" + b.sailNo + "</td>");
        }
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

// ---- Placings --------------------------------------------------------------------------------------

// The first counted boat of each (nation, caption, place), with its hover title.
using PlaceTitles = std::map<std::tuple<std::string, std::string, long>, std::string>;

PlaceTitles PlaceTitlesOf(const std::vector<ClassSeries>& classes)
{
    PlaceTitles titles;
    for (const ClassSeries& cls : classes) {
        for (long i = 1; i <= cls.competitors.records(); ++i) {
            const se::ComRecord& c = cls.competitors.at(i);
            if (CountedInClass(c)) {
                // An insertion under a key already present changes nothing, so of two boats of one
                // nation tied in the same class and place, only the one read first is shown. Ranks
                // past 10 are stored too but no column asks for them.
                titles.emplace(std::tuple(NationOf(c), cls.caption, RankOf(c)),
                               Escaped(cls.caption) + " " + Escaped(c.SAILNO) + " - " + NamesOf(c, " and "));
            }
        }
    }
    return titles;
}

void AppendPlacingsHead(PublishRun& run)
{
    AddHtmlLine(run, "<tr><td>&nbsp;</td><td>&nbsp;</td>");
    for (long p = 1; p <= 10; ++p) {
        AddHtmlLine(run, "<th><b>" + Ordinal(p) + "</b></th>");
    }
    AddHtmlLine(run, "</tr>");
}

// The rows follow the order of the standings, while the cells come from the separate map of
// places. A nation that has counted boats but none in the first ten still gets its row, with blank
// cells.
void AppendPlacings(PublishRun& run, const std::vector<ClassSeries>& classes, const PageStamp& stamp)
{
    const Championship ch = BestPlacesOf(classes);
    const PlaceTitles titles = PlaceTitlesOf(classes);
    AddHtmlLine(run, "<table>");
    // Twelve columns: the nation, the flag and the ten places.
    AddHtmlLine(run, Heading("NATION PLACINGS", "12", stamp));
    AppendPlacingsHead(run);
    const std::vector<NationStanding> standings = StandingsOf(ch);
    for (std::size_t k = 1; k <= standings.size(); ++k) {
        if (k % 11 == 0) {
            AppendPlacingsHead(run);
        }
        const std::string& nation = standings[k - 1].nation;
        AddHtmlLine(run, "<tr><th><b>" + Escaped(nation) + "</b></th>");
        AddHtmlLine(run, FlagCell(Escaped(nation)));
        for (long p = 1; p <= 10; ++p) {
            std::string text;
            // One cell gathers every class in which the nation holds this place, one caption under
            // another. All boats of the nation can appear in its row, not just its best in each
            // class.
            for (const std::string& caption : ch.captions) {
                const auto found = titles.find(std::tuple(nation, caption, p));
                if (found != titles.end()) {
                    text += "<span title=\"" + found->second + "\">" + Escaped(caption) + "</span><br>";
                }
            }
            if (text.empty()) {
                AddHtmlLine(run, "<td>&nbsp;</td>");
            } else if (p <= 3) {
                AddHtmlLine(run, "<td class=\"place" + std::to_string(p) + "\">" + text + "</td>");
            } else {
                AddHtmlLine(run, "<td >" + text + "</td>");
            }
        }
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

// ---- Results ---------------------------------------------------------------------------------------

struct NationResult {
    // Kept unescaped, since sorting and grouping compare it; the text fields below already hold
    // markup.
    std::string nation;
    long rank = 0;
    std::string cls; // the caption and the sail number
    std::string fleet;
    std::string crew;
};

// Lists each boat that is not excluded, whatever its fleet, grouped by nation and then by rank. A
// row of links above the table leads to the first row of each nation's group.
void AppendResults(PublishRun& run, const std::vector<ClassSeries>& classes, const PageStamp& stamp)
{
    std::vector<NationResult> rows;
    std::vector<std::string> nations;
    for (const ClassSeries& cls : classes) {
        for (long i = 1; i <= cls.competitors.records(); ++i) {
            const se::ComRecord& c = cls.competitors.at(i);
            if (c.EXCLUDE != 0) {
                continue;
            }
            rows.push_back(NationResult{NationOf(c), RankOf(c), Escaped(cls.caption) + "<br>" + Escaped(c.SAILNO),
                                        Escaped(c.FLEET), NamesOf(c, "<br>")});
            nations.push_back(NationOf(c));
        }
    }
    // Sorting has to come first, because unique removes only neighbouring duplicates.
    std::sort(nations.begin(), nations.end());
    nations.erase(std::unique(nations.begin(), nations.end()), nations.end());
    AddHtmlLine(run, "<div id=\"natlist\">");
    for (std::size_t i = 0; i < nations.size(); ++i) {
        if (i > 0) {
            AddHtmlLine(run, "|");
        }
        AddHtmlLine(run, "<a href=\"#natlist" + Escaped(nations[i]) + "\">" + Escaped(nations[i]) + "</a>");
    }
    AddHtmlLine(run, "</div>");
    AddHtmlLine(run, "<table>");
    AddHtmlLine(run, Heading("NATION RESULTS", "6", stamp));
    // The grouping below depends on this order, as it sees a new nation only by comparing a row
    // with the one before. Boats of one nation with equal rank stay in the order they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const NationResult& a, const NationResult& b) {
        return std::pair(a.nation, a.rank) < std::pair(b.nation, b.rank);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NationResult& r = rows[i];
        const std::string nation = Escaped(r.nation);
        const bool first = i == 0 || rows[i - 1].nation != r.nation;
        if (first) {
            // The id must be built exactly like the link targets above, or the links lead nowhere.
            // Only this head row carries it, so each id occurs once in the table.
            AddHtmlLine(run, "<tr id=\"natlist" + nation + "\"><td>&nbsp;</td><td>&nbsp;</td>");
            for (const char* head : {"Class", "Fleet", "Crew", "Rank"}) {
                AddHtmlLine(run, std::string("<th><b>") + head + "</b></th>");
            }
            AddHtmlLine(run, "</tr>");
        }
        AddHtmlLine(run, "<tr><td><b>" + nation + "</b></td>");
        AddHtmlLine(run, first ? FlagCell(nation) : std::string("<td>&nbsp;</td>"));
        AddHtmlLine(run, "<td>" + r.cls + "</td>");
        AddHtmlLine(run, "<td>" + r.fleet + "</td>");
        AddHtmlLine(run, "<td>" + r.crew + "</td>");
        AddHtmlLine(run, (r.rank >= 1 && r.rank <= 3 ? "<td class=\"place" + std::to_string(r.rank) + "\">"
                                                     : std::string("<td >")) +
                             Ordinal(r.rank) + "</td>");
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

// ---- Leaderboard -----------------------------------------------------------------------------------

struct LeaderCell {
    std::string title;
    std::string text;
};

// The first ten of a class: boats of another fleet and excluded boats after all the others.
std::vector<LeaderCell> LeadersOf(const ClassSeries& cls)
{
    std::vector<std::pair<long, const se::ComRecord*>> order;
    for (long i = 1; i <= cls.competitors.records(); ++i) {
        const se::ComRecord& c = cls.competitors.at(i);
        // Boats that do not count get 1000 in place of their rank, which puts them behind every
        // counted boat ranked below that. The address of the record is kept, so at() has to give a
        // reference to the stored record and not a copy.
        order.emplace_back(CountedInClass(c) ? RankOf(c) : 1000, &c);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LeaderCell> cells;
    // Exactly ten cells are made even for a class with fewer boats; AppendLeaderboard indexes them
    // without checking the size.
    for (std::size_t p = 0; p < 10; ++p) {
        if (p >= order.size()) {
            cells.push_back(LeaderCell{"", "&nbsp;"});
            continue;
        }
        const se::ComRecord& c = *order[p].second;
        const std::string nation = Escaped(NationOf(c));
        cells.push_back(LeaderCell{NamesOf(c, " and "), "<img src=\"" + Site() + "/flags/small/" + nation + ".jpg\"> " +
                                                            nation + "<br>" + Escaped(c.SAILNO)});
    }
    return cells;
}

// Builds one column per class first and then writes them out row by row, since HTML wants the
// cells of all classes for first place before those for second.
void AppendLeaderboard(PublishRun& run, const std::vector<ClassSeries>& classes, const PageStamp& stamp)
{
    std::vector<std::vector<LeaderCell>> columns;
    for (const ClassSeries& cls : classes) {
        columns.push_back(LeadersOf(cls));
    }
    AddHtmlLine(run, "<table>");
    AddHtmlLine(run, Heading("NATION LEADERBOARD", std::to_string(classes.size() + 1), stamp));
    AddHtmlLine(run, "<tr><td>&nbsp;</td>");
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (i == 0 || classes[i].caption != classes[i - 1].caption) {
            AddHtmlLine(run, "<th>" + Escaped(classes[i].caption) + "</th>");
        }
    }
    AddHtmlLine(run, "</tr>");
    for (std::size_t p = 0; p < 10; ++p) {
        AddHtmlLine(run, "<tr><td><b>" + Ordinal(static_cast<long>(p) + 1) + "</b></td>");
        for (const auto& column : columns) {
            AddHtmlLine(run, "<td title=\"" + column[p].title + "\">" + column[p].text + "</td>");
        }
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

} // namespace

PageStamp StampNow()
{
    return PageStamp{platform::pictures::FormatDate(platform::pictures::Today(), "@D5"),
                     platform::pictures::FormatTime(platform::pictures::ClockNow(), "@T01")};
}

std::vector<NationStanding> NationStandings(const std::vector<ClassSeries>& classes)
{
    return StandingsOf(BestPlacesOf(classes));
}

void AppendNationTable(PublishRun& run, NationTable table, const std::vector<ClassSeries>& classes,
                       const PageStamp& stamp)
{
    // A table kind without a case here appends nothing, so a new one needs its own case.
    switch (table) {
    case NationTable::Standings:
        AppendStandings(run, classes, stamp);
        break;
    case NationTable::Placings:
        AppendPlacings(run, classes, stamp);
        break;
    case NationTable::Results:
        AppendResults(run, classes, stamp);
        break;
    case NationTable::Leaderboard:
        AppendLeaderboard(run, classes, stamp);
        break;
    }
}

} // namespace km::publishing
