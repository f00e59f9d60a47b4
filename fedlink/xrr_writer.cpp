#include "fedlink/xrr_writer.h"

#include <ctime>

#include "platform/xml/xml_writer.h"

namespace fedlink {
namespace {

using platform::xml::XmlWriter;

void Attribute(XmlWriter& w, const std::string& name, const std::string& value)
{
    w.writeAttribute("", name, "", value);
}

void WritePerson(XmlWriter& w, const cComp& people, std::int32_t i)
{
    w.writeStart("", "Person", "");
    Attribute(w, "FamilyName", people.KMLNAME(i));
    Attribute(w, "GivenName", people.KMFNAME(i));
    Attribute(w, "IFPersonID", people.at(i).ISAFID);
    Attribute(w, "PersonID", std::to_string(i));
    w.writeEnd();
}

void WriteCrew(XmlWriter& w, std::int32_t person, const char* position)
{
    w.writeStart("", "Crew", "");
    Attribute(w, "PersonID", std::to_string(person));
    Attribute(w, "Position", position);
    w.writeEnd();
}

void WriteTeam(XmlWriter& w, const BoatRecord& b, std::int32_t j)
{
    w.writeStart("", "Team", "");
    Attribute(w, "NOC", b.NOC);
    Attribute(w, "TeamID", std::to_string(j));
    Attribute(w, "BoatID", std::to_string(j));
    WriteCrew(w, b.HELM, "S");
    if (b.CREW != 0) {
        WriteCrew(w, b.CREW, "C");
    }
    w.writeEnd();
}

} // namespace

std::string FleetFilter(const std::string& filterEntry)
{
    return filterEntry.starts_with("Fleet =") && filterEntry.size() > 8 ? filterEntry.substr(8) : std::string();
}

namespace {

void WriteDocument(XmlWriter& w, const cComp& people, cBoat& boats, const ResultsIdentity& identity,
                   const std::string& dateTime)
{
    const std::string filter = FleetFilter(identity.filter);
    const auto keeps = [&](const BoatRecord& b) { return filter.empty() || b.FLEET == filter; };
    w.writeStart("", "SailingXRR", "");
    w.writeAttribute("xmlns", "xsi", "", "http://www.w3.org/2001/XMLSchema-instance");
    w.writeAttribute("xsi", "noNamespaceSchemaLocation", "", kXrrSchema);
    Attribute(w, "Type", "SailingXRR");
    Attribute(w, "Version", "1.3.1");
    Attribute(w, "DateTime", dateTime);
    for (std::int32_t i = 1; i <= people.COUNT(); ++i) {
        // A person whom no boat names has no fleet and is left out when a fleet is chosen.
        const std::int32_t boat = boats.FINDBOAT(i);
        if (filter.empty() || (boat > 0 && keeps(boats.at(boat)))) {
            WritePerson(w, people, i);
        }
    }
    for (std::int32_t j = 1; j <= boats.COUNT(); ++j) {
        if (keeps(boats.at(j))) {
            w.writeStart("", "Boat", "");
            Attribute(w, "BoatID", std::to_string(j));
            Attribute(w, "SailNumber", boats.at(j).SAILNO);
            w.writeEnd();
        }
    }
    for (std::int32_t j = 1; j <= boats.COUNT(); ++j) {
        if (keeps(boats.at(j))) {
            WriteTeam(w, boats.at(j), j);
        }
    }
    w.writeStart("", "Event", "");
    Attribute(w, "Type", "Regatta");
    Attribute(w, "IFEventID", identity.eventId);
    Attribute(w, "IFUploadCode", identity.uploadCode);
    Attribute(w, "Title", identity.title);
    w.writeStart("", "Division", "");
    Attribute(w, "DivisionID", identity.divisionId);
    Attribute(w, "Type", "FleetRace");
    Attribute(w, "Title", identity.title);
    Attribute(w, "IFClassID", identity.classId);
    Attribute(w, "Gender", identity.gender);
    boats.SORT("fleet", "rank", identity.fleetOrder);
    int rank = 1;
    for (std::int32_t j = boats.NEXT(); j != 0; j = boats.NEXT()) {
        if (!keeps(boats.at(j))) {
            continue;
        }
        const BoatRecord& b = boats.at(j);
        w.writeStart("", "SeriesResult", "");
        Attribute(w, "TeamID", std::to_string(j));
        Attribute(w, "TotalPoints", b.TOTAL);
        Attribute(w, "NetPoints", b.NETT);
        Attribute(w, "Rank", std::to_string(rank++));
        w.writeEnd();
    }
    w.writeEnd(); // Division
    w.writeEnd(); // Event
    w.writeEnd(); // SailingXRR
}

} // namespace

bool CREATEXM(const std::string& fileName, const cComp& people, cBoat& boats, const ResultsIdentity& identity,
              const std::string& dateTime, std::string& error)
{
    XmlWriter w;
    if (!w.open(fileName)) {
        error = w.error();
        return false;
    }
    WriteDocument(w, people, boats, identity, dateTime);
    if (!w.close()) {
        error = w.error();
        return false;
    }
    return true;
}

std::string XrrDocument(const cComp& people, cBoat& boats, const ResultsIdentity& identity, const std::string& dateTime)
{
    XmlWriter w;
    w.openInMemory();
    WriteDocument(w, people, boats, identity, dateTime);
    (void)w.close(); // memory takes every byte
    return w.document();
}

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
