/*
 * Turns a set of results into the federation's XML by one traversal, WriteDocument, which the
 * three public functions share. They differ only in where the writer puts its output: lines, one
 * text or a file. Persons, boats and teams come before the event, and ids are written as given,
 * without a check that they match one another. Each writeStart needs its writeEnd, and some pairs
 * span two functions.
 */
#include "federation/xrr_document.h"

#include <initializer_list>

namespace federation {
namespace {

using platform::xml::XmlWriter;

constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Writes an element without content, its attributes in the order listed. The list holds pointers
// to spare copying the strings; none may be null, and the strings must outlive the call.
void WriteEmpty(XmlWriter& w, const char* name,
                std::initializer_list<std::pair<const char*, const std::string*>> attributes)
{
    w.writeStart(name);
    for (const auto& [attribute, value] : attributes) {
        w.writeAttribute(attribute, *value);
    }
    w.writeEnd();
}

// Leaves the root element open, since everything else goes inside it; WriteDocument closes it.
void WriteRoot(XmlWriter& w, const XrrResults& r, const XrrForm& form)
{
    w.writeStart("SailingXRR");
    w.writeAttribute("xmlns:xsi", kSchemaInstance);
    const auto stamp = [&] {
        for (const auto& [name, value] : r.stamp) {
            w.writeAttribute(name, value);
        }
    };
    // The two tests of this flag mirror each other, so stamp and schema address are each written
    // exactly once: stamp, Type, Version, address when it is set, and address, Type, Version,
    // stamp when it is not.
    if (form.stampBeforeSchema) {
        stamp();
    } else {
        w.writeAttribute("xsi:noNamespaceSchemaLocation", form.schemaLocation);
    }
    w.writeAttribute("Type", "SailingXRR");
    w.writeAttribute("Version", "1.3.1");
    if (form.stampBeforeSchema) {
        w.writeAttribute("xsi:noNamespaceSchemaLocation", form.schemaLocation);
    } else {
        stamp();
    }
}

void WriteTeam(XmlWriter& w, const XrrTeam& t, const XrrForm& form)
{
    w.writeStart("Team");
    w.writeAttribute("NOC", t.noc);
    w.writeAttribute("TeamID", t.teamId);
    w.writeAttribute("BoatID", t.boatId);
    // Has to follow the last attribute and precede the first Crew, because it finishes the start
    // tag.
    if (form.blankEndsTeamStart) {
        w.endStartTagWithBlank();
    }
    for (const XrrCrew& c : t.crew) {
        WriteEmpty(w, "Crew", {{"PersonID", &c.personId}, {"Position", &c.position}});
    }
    w.writeEnd();
}

void WriteEvent(XmlWriter& w, const XrrResults& r, const XrrForm& form)
{
    w.writeStart("Event");
    // Stands before Type because attributes appear in the order they are written.
    if (form.eventIdAttribute) {
        w.writeAttribute("EventID", r.eventId);
    }
    w.writeAttribute("Type", "Regatta");
    w.writeAttribute("IFEventID", r.ifEventId);
    w.writeAttribute("IFUploadCode", r.uploadCode);
    w.writeAttribute("Title", r.eventTitle);
    w.writeStart("Division");
    w.writeAttribute("DivisionID", r.divisionId);
    w.writeAttribute("Type", "FleetRace");
    w.writeAttribute("Title", r.divisionTitle);
    w.writeAttribute("IFClassID", r.classId);
    w.writeAttribute("Gender", r.gender);
    for (const XrrSeriesResult& s : r.seriesResults) {
        WriteEmpty(
            w, "SeriesResult",
            {{"TeamID", &s.teamId}, {"TotalPoints", &s.totalPoints}, {"NetPoints", &s.netPoints}, {"Rank", &s.rank}});
    }
    // The Division is nested in the Event, so the first end closes the Division and the second the
    // Event.
    w.writeEnd(); // Division
    w.writeEnd(); // Event
}

void WriteDocument(XmlWriter& w, const XrrResults& r, const XrrForm& form)
{
    WriteRoot(w, r, form);
    for (const XrrPerson& p : r.persons) {
        WriteEmpty(w, "Person",
                   {{"FamilyName", &p.familyName},
                    {"GivenName", &p.givenName},
                    {"IFPersonID", &p.ifPersonId},
                    {"PersonID", &p.personId}});
    }
    for (const XrrBoat& b : r.boats) {
        WriteEmpty(w, "Boat", {{"BoatID", &b.boatId}, {"SailNumber", &b.sailNumber}});
    }
    for (const XrrTeam& t : r.teams) {
        WriteTeam(w, t, form);
    }
    WriteEvent(w, r, form);
    w.writeEnd(); // SailingXRR
}

} // namespace

std::vector<std::string> XrrLines(const XrrResults& results, const XrrForm& form)
{
    XmlWriter w(form.xml);
    w.openInMemory();
    WriteDocument(w, results, form);
    (void)w.close(); // memory takes every byte
    return w.lines();
}

std::string XrrBytes(const XrrResults& results, const XrrForm& form)
{
    XmlWriter w(form.xml);
    w.openInMemory();
    WriteDocument(w, results, form);
    (void)w.close(); // memory takes every byte
    return w.document();
}

bool WriteXrrFile(const std::string& fileName, const XrrResults& results, const XrrForm& form, std::string& error,
                  platform::files::NamedBy by)
{
    XmlWriter w(form.xml);
    // On this path nothing of the document has been written yet.
    if (!w.open(fileName, by)) {
        error = w.error();
        return false;
    }
    WriteDocument(w, results, form);
    // The writes in WriteDocument report nothing themselves, so the result of close is what shows
    // whether the file was written in full. `error` is left untouched on success.
    if (!w.close()) {
        error = w.error();
        return false;
    }
    return true;
}

} // namespace federation
