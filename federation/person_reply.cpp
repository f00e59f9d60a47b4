/*
 * Reads the federation's reply as a stream of nodes, one person per call. ReadNextPerson steps
 * through the reader and lets two helpers add attribute values to the caller's record. The
 * position lives in the reader, so repeated calls on it carry on where the last one stopped. The
 * record is never cleared here: pass a fresh one for each person, or values of the one before
 * remain.
 */
#include "federation/person_reply.h"

namespace federation {
namespace {

using platform::xml::XmlReader;

void ReadPersonAttributes(XmlReader& reader, ReplyPerson& person)
{
    while (const auto a = reader.nextAttribute()) {
        if (a->name == "IFPersonID") {
            person.id = a->value;
        } else if (a->name == "FamilyName") {
            person.familyName = a->value;
        } else if (a->name == "GivenName") {
            person.givenName = a->value;
        } else if (a->name == "NOC") {
            person.noc = a->value;
        } else if (a->name == "Gender") {
            person.gender = a->value;
        }
    }
}

// An Other element carries its kind and value as the values of its attributes, in pairs, whatever
// the attributes are called.
void ReadOther(XmlReader& reader, ReplyPerson& person)
{
    // The names are ignored: values "DOB", "1990-05-01" set the date of birth. Pairs of another
    // kind are still consumed whole, which keeps kind and value in step.
    while (const auto kind = reader.nextAttribute()) {
        const auto value = reader.nextAttribute();
        if (!value) {
            return;
        }
        if (kind->value == "DOB") {
            person.dateOfBirth = value->value;
        }
    }
}

} // namespace

ReplyStep ReadNextPerson(XmlReader& reader, ReplyPerson& person)
{
    for (;;) {
        const int node = reader.readNode();
        if (node == platform::xml::kNoNode) {
            // No node means either the end or a failure; only the reader can tell which.
            return reader.unreadable() ? ReplyStep::Unreadable : ReplyStep::End;
        }
        if (node == platform::xml::kElement) {
            const bool empty = reader.isEmptyElement();
            const std::string name = reader.localName();
            if (name == "SailingXRR" && empty) {
                return ReplyStep::NoPersons;
            }
            if (name == "Person") {
                ReadPersonAttributes(reader, person);
                // An empty Person is complete at once; one with content waits for its end tag, so
                // that its Other elements are added first.
                if (empty) {
                    return ReplyStep::Person;
                }
            } else if (name == "Other") {
                ReadOther(reader, person);
            }
        } else if (node == platform::xml::kEndElement) {
            const std::string name = reader.localName();
            if (name == "SailingXRR") {
                return ReplyStep::End;
            }
            if (name == "Person") {
                return ReplyStep::Person;
            }
        }
    }
}

} // namespace federation
