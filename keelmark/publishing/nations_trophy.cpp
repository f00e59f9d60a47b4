/*
 * Works out a trophy between nations by loading several class series into the global series tables
 * and scoring them there as one. NationsTrophy sets the open series aside, ReadSlots fills the
 * tables, Score turns them into ranked nations plus a list of the scores that counted, and the two
 * Append functions write these to the page. The tables and the scoring record are shared state, so
 * both the scoring and the formatting of points have to finish before PutBack restores the open
 * series.
 */
#include "keelmark/publishing/nations_trophy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "keelmark/exchange/series_merge.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/set_aside_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The result is the key that nations are grouped by, so "gbr " and "GBR" fall together.
// Competitors with a blank code are grouped under the empty text.
std::string NationOf(const se::ComRecord& c)
{
    return sv::Upper(sv::Trimmed(c.NAT));
}

// Reads the slots into the (emptied) series tables one after the other; a failure stops the reading.
long ReadSlots(const TrophyOptions& o, const std::function<void(const std::string&)>& progress)
{
    // After a failure the loop still runs on, so progress is reported for the remaining slots
    // although their files are no longer read.
    bool failed = false;
    for (std::size_t i = 0; i < o.slots.size(); ++i) {
        const SeriesSlot& s = o.slots[i];
        if (progress) {
            progress(sv::Translate("Reading series") + " " + std::to_string(i + 1) + " - " + SlotFileName(s.file));
        }
        if (!s.ignored && !sv::IsBlank(s.file) && !failed) {
            failed = km::exchange::AppendSeriesFile(sv::Clip(s.file)) != 0;
        }
    }
    if (progress) {
        progress("");
    }
    // Tested before the failure flag: if a file fails and no competitor is in the tables, the
    // caller gets kNothingRead, not kReadFailed.
    if (se::COMQ.records() == 0) {
        return kNothingRead;
    }
    return failed ? kReadFailed : 0;
}

// Turns a list such as "3,,5" into 3 and 5. Fields count from 1, blank ones are passed over, and
// the cast drops a fraction.
std::vector<long> SkippedRaces(const std::string& skip)
{
    std::vector<long> races;
    const int fields = sv::FieldCount(",", skip);
    for (int i = 1; i <= fields; ++i) {
        const std::string field = sv::FieldAt(",", skip, i);
        if (!sv::IsBlank(field)) {
            races.push_back(static_cast<long>(sv::TextToReal(field)));
        }
    }
    return races;
}

// The handle ties a race to its results, the number is its RANK (compared with the skip list and
// printed as "R3"), and the label heads its column.
struct CountedRace {
    std::int32_t handle = 0;
    long number = 0;
    std::string label;
};

// The sailed races that are not skipped, in race order, with their labels.
std::vector<CountedRace> CountedRaces(const std::string& skip)
{
    const std::vector<long> skipped = SkippedRaces(skip);
    // The order by rank fixes the order of the columns, and through them the order in which ties
    // are broken.
    se::RACQ.sort(se::RacByRank);
    std::vector<CountedRace> races;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        se::RACQ.get(i);
        const se::RacRecord& r = se::RACQ.rec;
        if (r.SAILED != 0 && std::find(skipped.begin(), skipped.end(), r.RANK) == skipped.end()) {
            // RaceLabel takes no argument, so it depends on get(i) having made this race the
            // current record.
            races.push_back(CountedRace{r.HANDLE, r.RANK, se::RaceLabel()});
        }
    }
    // Rank order serves the walk above; the table is left sorted by handle on return.
    se::RACQ.sort(se::RacByHandle);
    return races;
}

// One race score that counted for its nation, with the trophy points it earned. The race is held
// by number, not by column.
struct Contribution {
    std::string nation;
    long race = 0;
    double racePoints = 0;
    double trophyPoints = 0;
};

// Ten digits of the points times 1000, so that the keys compare as text in the order of the points.
std::string TieDigits(double points)
{
    // For example 12.5 becomes "0000012500" and 9 becomes "0000009000". Without the leading zeros
    // "9000" would compare as greater than "12500".
    std::string digits = std::to_string(static_cast<long long>(std::llround(points * 1000)));
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

// Fills up with blanks on the right; text already at the width or longer is returned whole, not
// cut.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string Points(double value)
{
    return se::FormatPoints(sv::NumberText(value));
}

// Needs racePoints to hold one entry per label in t.races, in the same order, or the cells would
// not stand under their headings. Score sizes it that way, with 0 for a race where the nation had
// no counting score.
void AppendTrophyTable(PublishRun& run, const TrophyResult& t)
{
    AddHtmlLine(run, "<table>");
    AddHtmlLine(run, "<tr>");
    AddHtmlLine(run, "<th>Rank</th>");
    AddHtmlLine(run, "<th>MNA</th>");
    for (const std::string& label : t.races) {
        AddHtmlLine(run, "<th>" + sv::HtmlEscape(label) + "</th>");
    }
    AddHtmlLine(run, "<th>Total</th>");
    AddHtmlLine(run, "</tr>");
    for (std::size_t k = 0; k < t.nations.size(); ++k) {
        const TrophyNation& n = t.nations[k];
        AddHtmlLine(run, k % 2 == 0 ? "<tr class=odd>" : "<tr class=even>");
        AddHtmlLine(run, "<td>" + Padded(n.position, 10) + "</td>");
        AddHtmlLine(run, "<td>" + sv::HtmlEscape(n.nation) + "</td>");
        for (const double p : n.racePoints) {
            AddHtmlLine(run, "<td>" + Points(p) + "</td>");
        }
        AddHtmlLine(run, "<td>" + Points(n.points) + "</td>");
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

// Takes the list by value because it sorts it: by race, then nation, then score, so a nation's
// best score in a race comes first.
void AppendContributions(PublishRun& run, std::vector<Contribution> all)
{
    std::stable_sort(all.begin(), all.end(), [](const Contribution& a, const Contribution& b) {
        return std::tie(a.race, a.nation, a.racePoints) < std::tie(b.race, b.nation, b.racePoints);
    });
    AddHtmlLine(run, "<h3>Contributing Scores</h3>");
    AddHtmlLine(run, "<table>");
    AddHtmlLine(run, "<tr>");
    for (const char* head : {"MNA", "Race", "RPts", "VPts"}) {
        AddHtmlLine(run, std::string("<th>") + head + "</th>");
    }
    AddHtmlLine(run, "</tr>");
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Contribution& c = all[k];
        AddHtmlLine(run, k % 2 == 0 ? "<tr class=odd>" : "<tr class=even>");
        AddHtmlLine(run, "<td>" + Padded(sv::HtmlEscape(c.nation), 20) + "</td>");
        AddHtmlLine(run, "<td>R" + std::to_string(c.race) + "</td>");
        AddHtmlLine(run, "<td>" + Points(c.racePoints) + "</td>");
        AddHtmlLine(run, "<td>" + Points(c.trophyPoints) + "</td>");
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
}

// The trophy of the combined series in the global tables.
TrophyResult Score(const TrophyOptions& o, std::vector<Contribution>& contributions)
{
    std::int32_t finalsSailed = 0;
    // Has to run before CountedRaces, which picks the races by their SAILED flag.
    km::scoring::SetSailedRaces("", "", finalsSailed);
    // Two decimals for rounding and showing the points; the open series' own come back with it.
    se::SCRQ.rec.POINTSPLACES = "2";
    const std::vector<CountedRace> races = CountedRaces(o.skip);

    // Each competitor's nation, and every nation that has a result.
    std::unordered_map<std::int32_t, std::string> nationOf;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        nationOf.emplace(se::COMQ.at(i).HANDLE, NationOf(se::COMQ.at(i)));
    }
    // A set keeps the nations in alphabetical order, and the stable sort further down leaves fully
    // tied nations in that order.
    std::set<std::string> nations;
    std::unordered_map<std::int32_t, std::size_t> raceColumn;
    for (std::size_t r = 0; r < races.size(); ++r) {
        raceColumn.emplace(races[r].handle, r);
    }
    // The candidate scores of each nation in each counted race, from one walk of the results.
    std::map<std::pair<std::string, std::size_t>, std::vector<double>> candidates;
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        const se::ResRecord& r = se::RESQ.at(i);
        const auto nation = nationOf.find(r.COMHANDLE);
        if (nation == nationOf.end()) {
            continue;
        }
        // Added before the race and the points are looked at, so a nation whose results all fall
        // outside the counted races still gets a line, with zero points.
        nations.insert(nation->second);
        const auto column = raceColumn.find(r.RACHANDLE);
        if (column == raceColumn.end() || !sv::IsNumberText(r.POINTS)) {
            continue;
        }
        const double points = sv::TextToReal(r.POINTS);
        // The limit is tested on the points as stored; rounding follows for those that pass.
        if (points <= static_cast<double>(o.worse)) {
            candidates[{nation->second, column->second}].push_back(km::scoring::RoundPoints(points));
        }
    }

    TrophyResult t;
    for (const CountedRace& r : races) {
        t.races.push_back(r.label);
    }
    for (const std::string& nation : nations) {
        TrophyNation n{nation, 0, {}, {}, std::vector<double>(races.size(), 0)};
        for (std::size_t r = 0; r < races.size(); ++r) {
            auto found = candidates.find({nation, r});
            if (found == candidates.end()) {
                continue;
            }
            std::vector<double>& scores = found->second;
            std::sort(scores.begin(), scores.end());
            // Low scores are best, so the front of the sorted list is kept. The min stops resize
            // from adding zeros, which would count as scores, and the max keeps a negative `best`
            // from turning into a huge size. With best 4 and worse 10, the scores 1, 3, 3, 7, 9
            // keep the first four and earn 10 + 8 + 8 + 4 = 30.
            scores.resize(std::min(scores.size(), static_cast<std::size_t>(std::max(0L, o.best))));
            for (const double p : scores) {
                const double trophy = static_cast<double>(o.worse) - p + 1;
                n.racePoints[r] += trophy;
                contributions.push_back(Contribution{nation, races[r].number, p, trophy});
            }
            n.points += n.racePoints[r];
        }
        // Counts down from the last race, so its digits lead the key and decide first. Points of
        // 18 and then 30 give "0000030000" followed by "0000018000". The test before the decrement
        // ends the loop at 0 without wrapping the unsigned index.
        for (std::size_t r = races.size(); r-- > 0;) {
            n.tieKey += TieDigits(n.racePoints[r]);
        }
        t.nations.push_back(std::move(n));
    }
    std::stable_sort(t.nations.begin(), t.nations.end(), [](const TrophyNation& a, const TrophyNation& b) {
        // Totals are compared through PointsEqual, so a tiny floating-point difference does not
        // override the tie key.
        if (!km::scoring::PointsEqual(a.points, b.points)) {
            return a.points > b.points;
        }
        return a.tieKey > b.tieKey;
    });
    long previousRank = 0;
    for (std::size_t k = 0; k < t.nations.size(); ++k) {
        TrophyNation& n = t.nations[k];
        // Nations equal in both total and key share a rank, and the next one takes its place in
        // the list: 1, 2, 2, 4. For the first nation previousRank is 0, which also keeps k - 1
        // from being evaluated.
        const bool tied = previousRank != 0 && km::scoring::PointsEqual(n.points, t.nations[k - 1].points) &&
                          n.tieKey == t.nations[k - 1].tieKey;
        const long rank = tied ? previousRank : static_cast<long>(k) + 1;
        previousRank = rank;
        n.position = se::AddOrdinal(std::to_string(rank));
    }
    return t;
}

} // namespace

TrophyResult NationsTrophy(const TrophyOptions& o, PublishRun* run,
                           const std::function<void(const std::string&)>& progress)
{
    // Has to exist before ReadSlots runs, since the slots are read into the same global tables
    // that hold the open series.
    se::SetAsideSeries open;
    TrophyResult t;
    if (const long error = ReadSlots(o, progress); error != 0) {
        // Whatever was read before the error is discarded here, and the result carries the error
        // code with no nations and nothing on the page.
        open.PutBack();
        t.error = error;
        return t;
    }
    std::vector<Contribution> contributions;
    t = Score(o, contributions);
    // The page is written while the combined series' scoring record gives the points their decimals.
    if (run != nullptr) {
        AppendTrophyTable(*run, t);
        if (o.contested) {
            AppendContributions(*run, std::move(contributions));
        }
    }
    // The result owns its texts and numbers, so it stays valid once the combined tables are gone.
    open.PutBack();
    return t;
}

} // namespace km::publishing
