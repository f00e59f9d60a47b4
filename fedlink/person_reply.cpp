/*
 * Keeps the one open reply in the shared state and hands it out a person at a time.
 * OpenPersonReply puts a reader there, EXTRPERS copies the next person into `state.search`, and
 * DropPersonReply takes the reader away. Callers loop on `replyEnded`, which a successful open
 * clears and every drop sets.
 */
#include "fedlink/person_reply.h"

#include "federation/person_reply.h"
#include "fedlink/downloads.h"
#include "fedlink/person_names.h"
#include "platform/files/run_files.h"

namespace fedlink {
namespace {

// The person texts take what the reply gives, the names as the program shows federation names.
void StorePerson(PersonSearch& search, const federation::ReplyPerson& person)
{
    // A field the reply lacks keeps its old text, so callers clear the texts before each read.
    if (person.id) {
        search.ISAFID = *person.id;
    }
    // "VAN DYKE" is stored as "van Dyke", and a given name "ANNA MARIA" as "Anna-Maria".
    if (person.familyName) {
        search.LASTNAME = FederationFamilyName(*person.familyName);
    }
    if (person.givenName) {
        search.FIRSTNAM = FederationGivenName(*person.givenName);
    }
    if (person.noc) {
        search.NOC = *person.noc;
    }
    if (person.gender) {
        search.GENDER = *person.gender;
    }
    if (person.dateOfBirth) {
        search.DOB = *person.dateOfBirth;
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
    // Dropping first sets `replyEnded`, so both failure returns below leave the reply ended.
    DropPersonReply(state);
    auto reader = NewReplyReader();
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
    state.search.replyUnreadable = false;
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
    federation::ReplyPerson person;
    const federation::ReplyStep step = federation::ReadNextPerson(*state.personReply, person);
    if (step == federation::ReplyStep::Unreadable) {
        // Taken for the reply's end, what came would pass for a federation that knows nobody.
        state.search.replyUnreadable = true;
        // The drop closes the reader before its file is removed, and leaves `replyUnreadable` set
        // until the next reply opens.
        DropPersonReply(state);
        (void)platform::files::RemoveMadeFile(PersonReplyFile(state));
        TellUnreadableReply(state.status);
        return;
    }
    // Runs for NoPersons and End too: when no id came, the id stays blank as the caller cleared
    // it, which means no person.
    StorePerson(state.search, person);
    if (step == federation::ReplyStep::NoPersons) {
        EndReply(state, "No Persons Found ");
    } else if (step == federation::ReplyStep::End) {
        EndReply(state, "All Competitors processed");
    }
}

} // namespace fedlink
