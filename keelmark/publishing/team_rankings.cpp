/*
 * Groups the competitors in COMQ into teams, ranks the teams by points and writes the ranking into
 * a publishing run as HTML lines. RankTeams does the calculation and changes nothing in the table;
 * AppendTeamTable prints the rows in the order it is given, without sorting or checking them. Both
 * should get the same options, because the column heading and the closing line are taken from the
 * options and not from the ranking.
 */
#include "keelmark/publishing/team_rankings.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;

std::string_view TeamValue(const se::ComRecord& c, const std::string& field)
{
    if (sv::SameText(field, "Class")) {
        return c.CLASS;
    }
    if (sv::SameText(field, "Nat")) {
        return c.NAT;
    }
    if (sv::SameText(field, "Fleet")) {
        return c.FLEET;
    }
    // Any other field name ends up here too, so RankTeams checks the name with IsTeamField first.
    return c.CLUB;
}

// The team's key: its name without surrounding blanks, in capitals.
std::string TeamKey(std::string_view name)
{
    return sv::Upper(sv::Trimmed(name));
}

// One team while it is being gathered: key is what members are matched by, name is what the page
// shows. The scores stay empty when no member has a counted result.
struct Team {
    std::string key;
    std::string name;
    std::vector<double> scores;
};

// The counted result of a competitor; false when it has none (not scored, not a number).
bool CountedResult(const se::ComRecord& c, const TeamOptions& o, double& value)
{
    // Only the exact text "Rank" selects the rank; every other value of teamUse means nett points.
    const std::string_view text = o.teamUse == "Rank" ? std::string_view(c.RANK) : std::string_view(c.NETT);
    if (!sv::IsNumberText(text)) {
        return false;
    }
    value = sv::TextToReal(text);
    return true;
}

// Sums the lowest teamSize scores, filling a short team up with missingPoints. With teamSize 3 and
// missingPoints 21, the scores 4 and 2 give 2 + 4 + 21 = 27, while 7, 1, 5 and 3 give 1 + 3 + 5 =
// 9. The vector is taken by value because it is padded and sorted here.
double TeamPoints(std::vector<double> scores, const TeamOptions& o)
{
    // A negative team size counts as 0, which gives every team 0 points; without the clamp the
    // cast would produce a huge size.
    const auto size = static_cast<std::size_t>(std::max(0L, o.teamSize));
    while (scores.size() < size) {
        scores.push_back(o.missingPoints);
    }
    std::sort(scores.begin(), scores.end());
    // The padding above guarantees at least this many scores, so this only ever drops the highest
    // ones.
    scores.resize(size);
    double sum = 0;
    for (const double s : scores) {
        sum += s;
    }
    return sum;
}

// The notes as entered, one page line per line of them, so that a long note is never cut at a
// page line's length.
void AppendNotes(PublishRun& run, const std::string& notes)
{
    std::vector<std::string> lines;
    std::string_view rest = notes;
    for (;;) {
        const std::size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that is left.
        std::string line(rest.substr(0, end));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    // Trailing blank lines go, but one line always stays, so front and back below are valid even
    // for empty notes. "a", "b" and two blank lines become "<p class=notes>a" and "b</p>".
    while (lines.size() > 1 && sv::IsBlank(lines.back())) {
        lines.pop_back();
    }
    lines.front() = "<p class=notes>" + lines.front();
    lines.back() = sv::Clip(lines.back()) + "</p>";
    for (const std::string& line : lines) {
        AddHtmlLine(run, line);
    }
}

} // namespace

bool IsTeamField(const std::string& field)
{
    for (const char* f : {"Club", "Nat", "Fleet", "Class"}) {
        if (sv::SameText(field, f)) {
            return true;
        }
    }
    return false;
}

std::vector<TeamRank> RankTeams(const TeamOptions& o)
{
    if (!IsTeamField(o.teamField)) {
        return {};
    }
    // One walk forms the teams and gathers each one's results.
    std::vector<Team> teams;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const se::ComRecord& c = se::COMQ.at(i);
        const std::string_view value = TeamValue(c, o.teamField);
        std::string key = TeamKey(value);
        // The teams are kept sorted by key, so the search finds either the team or the place where
        // inserting it keeps that order.
        auto team = std::lower_bound(teams.begin(), teams.end(), key,
                                     [](const Team& t, const std::string& k) { return t.key < k; });
        if (team == teams.end() || team->key != key) {
            // A competitor whose field is blank joins a team with an empty key. The team is
            // created before the result is looked at, so one without any counted result is still
            // ranked, on missingPoints alone.
            team = teams.insert(team, Team{std::move(key), sv::Clip(value), {}});
        }
        double score = 0;
        if (CountedResult(c, o, score)) {
            team->scores.push_back(score);
        }
    }
    std::vector<TeamRank> ranks;
    ranks.reserve(teams.size());
    for (const Team& t : teams) {
        ranks.push_back(TeamRank{t.name, 0, TeamPoints(t.scores, o)});
    }
    // The sort is stable, so teams with equal points stay in the order of their keys.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const TeamRank& a, const TeamRank& b) { return a.points < b.points; });
    double previous = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // Each team is compared with the first of its tie, as previous moves only when a new
        // position is given. Points of 10, 12, 12 and 15 give positions 1, 2, 2 and 4.
        if (i == 0 || !km::scoring::PointsEqual(ranks[i].points, previous)) {
            ranks[i].position = static_cast<long>(i) + 1;
            previous = ranks[i].points;
        } else {
            ranks[i].position = ranks[i - 1].position;
        }
    }
    return ranks;
}

void AppendTeamTable(PublishRun& run, const TeamOptions& o, const std::vector<TeamRank>& teams)
{
    AddHtmlLine(run, "<p class=title>" + sv::HtmlEscape(o.title) + "</p>");
    AddHtmlLine(run, "<p class=prizet><table class=prize>");
    AddHtmlLine(run, "<tr>");
    AddHtmlLine(run, "<th class=prizeth>Rank</th>");
    AddHtmlLine(run, "<th class=prizeth>" + sv::HtmlEscape(o.teamField) + "</th>");
    AddHtmlLine(run, "<th class=prizeth>Points</th>");
    AddHtmlLine(run, "</tr>");
    for (std::size_t i = 0; i < teams.size(); ++i) {
        // The cell class alternates by row and not by position, so tied teams still get different
        // ones.
        const std::string open = (i % 2 == 0) ? "<td class=prizetd>" : "<td class=prizetd2>";
        AddHtmlLine(run, "<tr>");
        AddHtmlLine(run, open + se::AddOrdinal(std::to_string(teams[i].position)) + "</td>");
        AddHtmlLine(run, open + sv::HtmlEscape(teams[i].name) + "</td>");
        AddHtmlLine(run, open + sv::NumberText(teams[i].points) + "</td>");
        AddHtmlLine(run, "</tr>");
    }
    AddHtmlLine(run, "</table>");
    // The notes may hold HTML and are passed on unescaped, unlike the title, the field and the
    // team names.
    AppendNotes(run, o.notes);
    AddHtmlLine(run, "<p class=notes>Best " + std::to_string(o.teamSize) + " overall results from each " +
                         sv::HtmlEscape(o.teamField) + "</p>");
}

} // namespace km::publishing
