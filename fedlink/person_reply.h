#pragma once

// Reading the feed's reply to a person query, one person at a time. The reply is a SailingXRR
// document with one Person element per person; an empty root element means nobody matched.

#include <string>

#include "fedlink/fedlink_state.h"

namespace fedlink {

// The file in the temporary folder that every person query's reply is downloaded into.
std::string PersonReplyFile(const FedlinkState& state);

// Drops any open reply and opens `file` with a new reader, clearing the end flag; false (with the
// reader's reason in `error`) when the file cannot be read, and the reply then counts as ended.
bool OpenPersonReply(FedlinkState& state, const std::string& file, std::string& error);
// Closes and drops the open reply, if any; the end flag is set.
void DropPersonReply(FedlinkState& state);

// Clears what EXTRPERS writes of a person: id, names, nationality code, gender, date of birth.
void ClearPersonTexts(PersonSearch& person);

// Reads the reply up to the end of the next person and leaves that person in `state.search`
// (id, names, nationality code, gender, date of birth). At the end of the reply it sets the end
// flag and drops the reader; a caller clears the id first and takes a blank id as no person. A
// reply that cannot be read (not XML, cut short, with a document type declaration or an element of
// too many attributes) is told to the user, ends with no person, sets `replyUnreadable` and is
// deleted, so that nothing lists it again; a caller then drops what it read of it.
void EXTRPERS(FedlinkState& state);

} // namespace fedlink
