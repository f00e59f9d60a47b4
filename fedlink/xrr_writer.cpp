/*
 * Builds the federation's results document from the persons and boats, as a file or as bytes. Both
 * ways go through ResultsOf with the same form, so they differ only in where the document ends up.
 * Persons, boats and teams are identified by their index in the lists, also when a fleet filter
 * leaves some out, so the references between them hold.
 */
#include "fedlink/xrr_writer.h"

#include <ctime>

#include "federation/xrr_document.h"

namespace fedlink {

// "Fleet = Gold" gives "Gold": seven characters of prefix and one blank are skipped. Any other
// entry gives an empty text, which chooses all fleets.
std::string FleetFilter(const std::string& filterEntry)
{
    return filterEntry.starts_with("Fleet =") && filterEntry.size() > 8 ? filterEntry.substr(8) : std::string();
}

namespace {

// Fedlink's document: UTF-8, indented, the schema's address right after the namespace and the time
// stamp last.
const federation::XrrForm kFedlinkXrr{.xml = {}, .schemaLocation = kXrrSchema};

federation::XrrTeam TeamOf(const BoatRecord& b, std::int32_t j)
{
    federation::XrrTeam t{b.NOC, std::to_string(j), std::to_string(j), {{std::to_string(b.HELM), "S"}}};
    // A CREW of 0 means that the boat has no crew person.
    if (b.CREW != 0) {
        t.crew.push_back({std::to_string(b.CREW), "C"});
    }
    return t;
}

federation::XrrResults ResultsOf(const cComp& people, cBoat& boats, const ResultsIdentity& identity,
                                 const std::string& dateTime)
{
    const std::string filter = FleetFilter(identity.filter);
    const auto keeps = [&](const BoatRecord& b) { return filter.empty() || b.FLEET == filter; };
    federation::XrrResults r;
    r.stamp = {{"DateTime", dateTime}};
    for (std::int32_t i = 1; i <= people.COUNT(); ++i) {
        // A person whom no boat names has no fleet and is left out when a fleet is chosen.
        const std::int32_t boat = boats.FINDBOAT(i);
        // The index is tested before the boat is read, since 0 stands for no boat found.
        if (filter.empty() || (boat > 0 && keeps(boats.at(boat)))) {
            r.persons.push_back({people.KMLNAME(i), people.KMFNAME(i), people.at(i).ISAFID, std::to_string(i)});
        }
    }
    for (std::int32_t j = 1; j <= boats.COUNT(); ++j) {
        if (keeps(boats.at(j))) {
            r.boats.push_back({std::to_string(j), boats.at(j).SAILNO});
            r.teams.push_back(TeamOf(boats.at(j), j));
        }
    }
    r.ifEventId = identity.eventId;
    r.uploadCode = identity.uploadCode;
    r.eventTitle = identity.title;
    r.divisionId = identity.divisionId;
    r.divisionTitle = identity.title;
    r.classId = identity.classId;
    r.gender = identity.gender;
    // Sets the order that NEXT then walks until it returns 0.
    boats.SORT("fleet", "rank", identity.fleetOrder);
    int rank = 1;
    for (std::int32_t j = boats.NEXT(); j != 0; j = boats.NEXT()) {
        const BoatRecord& b = boats.at(j);
        if (keeps(b)) {
            // The rank is counted over the boats kept, so boats that come second and fifth in the
            // order get 1 and 2.
            r.seriesResults.push_back({std::to_string(j), b.TOTAL, b.NETT, std::to_string(rank++)});
        }
    }
    return r;
}

} // namespace

bool CREATEXM(const std::string& fileName, const cComp& people, cBoat& boats, const ResultsIdentity& identity,
              const std::string& dateTime, std::string& error, platform::files::NamedBy by)
{
    return federation::WriteXrrFile(fileName, ResultsOf(people, boats, identity, dateTime), kFedlinkXrr, error, by);
}

std::string XrrDocument(const cComp& people, cBoat& boats, const ResultsIdentity& identity, const std::string& dateTime)
{
    return federation::XrrBytes(ResultsOf(people, boats, identity, dateTime), kFedlinkXrr);
}

// Gives local time without a zone offset.
std::string GETDATET()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

} // namespace fedlink
