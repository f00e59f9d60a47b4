#pragma once

// Team rankings of a scored series: every distinct value of one competitor field (club, nation,
// fleet or class) is a team, a team scores the sum of its members' best few series results (ranks or
// nett points; lower is better), and the lowest sum ranks first. Values that differ only in letter
// case or surrounding blanks are one team, shown as the first of its members (in table order)
// spells it.

#include <string>
#include <vector>

namespace km::publishing {

struct PublishRun;

struct TeamOptions {
    std::string title = "Team Ranking Table";
    std::string teamField = "Club"; // "Club", "Nat", "Fleet" or "Class"
    std::string teamUse = "Rank";   // "Rank", or "Nett Points"
    long teamSize = 5;              // results counted per team
    double missingPoints = 0;       // counted for each member a team lacks
    std::string notes;              // HTML allowed, written as entered
};

struct TeamRank {
    std::string name;
    long position = 0;
    double points = 0;
};

// True for one of the four team fields.
bool IsTeamField(const std::string& field);

// The teams of the open series in ranking order; ties share the first one's position (1, 2, 2, 4).
// Empty when the team field is none of the four.
std::vector<TeamRank> RankTeams(const TeamOptions& options);

// Appends the team table, its notes and the line that says what counts to the run's page.
void AppendTeamTable(PublishRun& run, const TeamOptions& options, const std::vector<TeamRank>& teams);

} // namespace km::publishing
