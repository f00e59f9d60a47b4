/*
 * Turns the last scoring into the lines of an XML results document. One pass over the sorted
 * competitors makes a team row for each chosen one and a person row for each named crew member,
 * tied to the team by the competitor's handle. Both lists are put in rank order, copied into the
 * federation library's structure and rendered by XrrLines. Competitor fields are read from the
 * shared current record, so a competitor has to be fetched before its fields, its crew or the
 * selection are looked at.
 */
#include "keelmark/publishing/xrr_document.h"

#include <algorithm>

#include "federation/xrr_document.h"
#include "keelmark/exchange/export_files.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using km::exchange::XmlText;

// The export's document: a line of the page output each, flush left, in the series' own bytes
// declared as ISO-8859-1, every value escaped as the program's other documents escape theirs; the
// time stamp right after the namespace and the schema's address last.
const federation::XrrForm kExportXrr{
    .xml = {.encoding = platform::xml::XmlEncoding::Latin1, .indent = 0, .emptyEnd = " />", .escape = &XmlText},
    .schemaLocation = "http://www.sailing.org/xrr/sailingXRR_v1.3.1.xsd",
    .stampBeforeSchema = true,
    .eventIdAttribute = true,
    .blankEndsTeamStart = true,
};

// One chosen competitor with its texts ready for the document. The handle joins the person rows to
// it and is not written as a boat or team identifier.
struct TeamRow {
    std::int32_t handle = 0;
    std::string sailNo, boatId, teamId, nat, totalPoints, netPoints;
    std::int32_t rank = 0;
};

struct PersonRow {
    std::int32_t handle = 0;
    PersonName name;
    std::string ifPersonId; // the role's identity field, as entered
    std::string personId;   // that, or the program's own when it is blank
    std::string position;   // S the helm, C every other role
    std::int32_t rank = 0;
};

// The text is read as a real number and the cast cuts any fraction, so "3.5" counts as 3.
std::int32_t WholeRank(std::string_view rank)
{
    return static_cast<std::int32_t>(sv::TextToReal(rank));
}

// The largest rank of the Gold fleet; 0 when there is none.
std::int32_t HighestGoldRank()
{
    std::int32_t highest = 0;
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        // GetCompetitor has to come first, because FLEET and RANK are read from the record it
        // loads. The whole series is searched, not only the selection, so a document of Silver
        // boats alone still gets ranks that follow the Gold fleet.
        if (se::GetCompetitor(se::SORTQ.at(n).HANDLE) && sv::SameText(sv::Trimmed(se::COMQ.rec.FLEET), "Gold")) {
            highest = std::max(highest, WholeRank(se::COMQ.rec.RANK.str()));
        }
    }
    return highest;
}

// Reads the crew from the competitor record fetched last, which must be the one `team` was made
// from. A role without a name gives no person.
void AddPersons(const TeamRow& team, std::vector<PersonRow>& persons)
{
    for (std::size_t r = 0; r < se::kCrewRoles.size(); ++r) {
        const std::string role(se::kCrewRoles[r]);
        const std::string name = se::GetCompField(sv::Lower(role + "Name"));
        if (sv::IsBlank(name)) {
            continue;
        }
        PersonRow p;
        p.handle = team.handle;
        p.name = SplitPersonName(name);
        p.ifPersonId = sv::Clip(se::GetCompField(sv::Lower(role + "Id")));
        // Handle 12 gives "KM12-" and the role's name. Handle and role together keep two crew
        // members of one boat apart.
        p.personId = p.ifPersonId.empty() ? "KM" + std::to_string(team.handle) + "-" + role : p.ifPersonId;
        // The first entry of kCrewRoles counts as the helm, so the order of that list decides who
        // gets S.
        p.position = r == 0 ? "S" : "C";
        p.rank = team.rank;
        persons.push_back(std::move(p));
    }
}

federation::XrrResults ResultsOf(const XrrChoices& c, const std::vector<TeamRow>& teams,
                                 const std::vector<PersonRow>& persons)
{
    federation::XrrResults r;
    r.stamp = {{"Date", c.date}, {"Time", c.time}};
    for (const PersonRow& p : persons) {
        r.persons.push_back({p.name.family, p.name.given, p.ifPersonId, p.personId});
    }
    for (const TeamRow& t : teams) {
        r.boats.push_back({t.boatId, t.sailNo});
        federation::XrrTeam team{t.nat, t.teamId, t.boatId, {}};
        // Crew are found by handle. The persons come in already sorted, and this scan keeps their
        // order within the team.
        for (const PersonRow& p : persons) {
            if (p.handle == t.handle) {
                team.crew.push_back({p.personId, p.position});
            }
        }
        r.teams.push_back(std::move(team));
        r.seriesResults.push_back({t.teamId, t.totalPoints, t.netPoints, std::to_string(t.rank)});
    }
    r.eventId = c.eventId;
    r.ifEventId = "IFRGT-" + c.eventId;
    r.uploadCode = c.uploadCode;
    r.eventTitle = c.event;
    r.divisionId = "Premier";
    r.divisionTitle = c.classId;
    r.classId = c.classId;
    r.gender = c.gender;
    return r;
}

} // namespace

// Splitting at single blanks leaves an empty field between two blanks in a row, hence the look at
// the third field. "Given Family" splits at the second field, "Given  Family" with two blanks
// finds it empty and takes the third, and "Family" alone becomes the family name.
PersonName SplitPersonName(const std::string& name)
{
    const std::string first = sv::FieldAt(" ", sv::Trimmed(name), 1);
    const std::string second = sv::FieldAt(" ", sv::Trimmed(name), 2);
    const std::string third = sv::FieldAt(" ", sv::Trimmed(name), 3);
    if (!second.empty()) {
        return {first, second};
    }
    if (!third.empty()) {
        return {first, third};
    }
    return {"", first};
}

std::vector<std::string> XrrDocumentLines(const XrrChoices& c)
{
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    // Must come before HighestGoldRank and the loop below, which both walk SORTQ.
    se::SortCompetitors();
    const std::int32_t gold = HighestGoldRank();

    std::vector<TeamRow> teams;
    std::vector<PersonRow> persons;
    se::ComExprList selection;
    se::ParseComExpr(selection, c.selection);
    for (long n = 1; n <= se::SORTQ.records(); ++n) {
        if (!se::GetCompetitor(se::SORTQ.at(n).HANDLE) || se::EvalComExpr(selection) == 0) {
            continue;
        }
        const se::ComRecord& comp = se::COMQ.rec;
        TeamRow t;
        t.handle = comp.HANDLE;
        t.sailNo = sv::Clip(comp.SAILNO);
        // Numbered from 1 in SORTQ order, before the sort by rank, so the ids need not rise down
        // the finished list.
        t.boatId = std::to_string(teams.size() + 1);
        t.nat = sv::Clip(comp.NAT);
        t.teamId = t.nat + t.sailNo;
        t.totalPoints = se::FormatPoints(comp.TOTAL.str());
        t.netPoints = se::FormatPoints(comp.NETT.str());
        // With a highest Gold rank of 20, the third Silver boat gets 23. Other fleets keep their
        // own rank.
        t.rank = WholeRank(comp.RANK.str()) + (sv::SameText(sv::Trimmed(comp.FLEET), "Silver") ? gold : 0);
        AddPersons(t, persons);
        teams.push_back(std::move(t));
    }
    // A stable sort keeps SORTQ order between equal ranks; for the persons it also keeps each crew
    // in role order.
    std::stable_sort(teams.begin(), teams.end(), [](const TeamRow& a, const TeamRow& b) { return a.rank < b.rank; });
    std::stable_sort(persons.begin(), persons.end(),
                     [](const PersonRow& a, const PersonRow& b) { return a.rank < b.rank; });

    return federation::XrrLines(ResultsOf(c, teams, persons), kExportXrr);
}

} // namespace km::publishing
