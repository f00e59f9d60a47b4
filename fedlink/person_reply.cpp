#include "fedlink/person_reply.h"

#include "fedlink/person_names.h"
#include "platform/files/run_files.h"

namespace fedlink {
namespace {

using platform::xml::XmlReader;

void StorePersonAttribute(PersonSearch& person, const platform::xml::XmlAttribute& a)
{
    if (a.name == "IFPersonID") {
        person.ISAFID = a.value;
    } else if (a.name == "FamilyName") {
        person.LASTNAME = FederationFamilyName(a.value);
    } else if (a.name == "GivenName") {
        person.FIRSTNAM = FederationGivenName(a.value);
    } else if (a.name == "NOC") {
        person.NOC = a.value;
    } else if (a.name == "Gender") {
        person.GENDER = a.value;
    }
}

void ReadPerson(XmlReader& reader, PersonSearch& person)
{
    while (const auto a = reader.nextAttribute()) {
        StorePersonAttribute(person, *a);
    }
}

// An Other element carries its kind and value as the values of its attributes, in pairs, whatever
// the attributes are called.
void ReadOther(XmlReader& reader, PersonSearch& person)
{
    while (const auto kind = reader.nextAttribute()) {
        const auto value = reader.nextAttribute();
        if (!value) {
            return;
        }
        if (kind->value == "DOB") {
            person.DOB = value->value;
        }
    }
}

void EndReply(FedlinkState& state, const std::string& status)
{
    state.status(status);
    DropPersonReply(state);
}

} // namespace

std::string PersonReplyFile(const FedlinkState& state)
{
    return state.tempFolder + "/TempISAF.xml";
}

void ClearPersonTexts(PersonSearch& person)
{
    person.ISAFID.clear();
    person.FIRSTNAM.clear();
    person.LASTNAME.clear();
    person.NOC.clear();
    person.GENDER.clear();
    person.DOB.clear();
}

bool OpenPersonReply(FedlinkState& state, const std::string& file, std::string& error)
{
    DropPersonReply(state);
    auto reader = std::make_unique<XmlReader>();
    // Only a reply that this run downloaded is read, never anything else found under its name.
    if (!platform::files::MadeFileExists(file)) {
        error = "Cannot open the file (no reply of this run)\nFile = " + file;
        return false;
    }
    if (!reader->open(file)) {
        error = reader->error();
        return false;
    }
    state.personReply = std::move(reader);
    state.search.replyEnded = false;
    return true;
}

void DropPersonReply(FedlinkState& state)
{
    if (state.personReply) {
        state.personReply->close();
        state.personReply.reset();
    }
    state.search.replyEnded = true;
}

void EXTRPERS(FedlinkState& state)
{
    if (!state.personReply) {
        state.search.replyEnded = true;
        return;
    }
    XmlReader& reader = *state.personReply;
    for (;;) {
        const int node = reader.readNode();
        if (node == platform::xml::kNoNode) {
            // A reply cut short ends as its root element would.
            EndReply(state, "All Competitors processed");
            return;
        }
        if (node == platform::xml::kElement) {
            const bool empty = reader.isEmptyElement();
            const std::string name = reader.localName();
            if (name == "SailingXRR" && empty) {
                EndReply(state, "No Persons Found ");
                return;
            }
            if (name == "Person") {
                ReadPerson(reader, state.search);
                if (empty) {
                    return;
                }
            } else if (name == "Other") {
                ReadOther(reader, state.search);
            }
        } else if (node == platform::xml::kEndElement) {
            const std::string name = reader.localName();
            if (name == "SailingXRR") {
                EndReply(state, "All Competitors processed");
                return;
            }
            if (name == "Person") {
                return;
            }
        }
    }
}

} // namespace fedlink
