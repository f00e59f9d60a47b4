#pragma once

// The person look-up of Edit competitor: a sailor's names and sex from the World Sailing data feed,
// asked by the sailor's identity number.

#include <optional>
#include <string>
#include <string_view>

namespace km::editing {

// What an answer of the feed gives; a value the answer lacks stays empty (and the window then
// leaves its field as it is).
struct PersonDetails {
    std::optional<std::string> gender;
    std::optional<std::string> givenName;
    std::optional<std::string> familyName;
};

// Reads an answer: nothing unless it holds the identity number; then the attributes Gender,
// GivenName and FamilyName of its first person, read as XML (so that "&amp;" gives "&" and UTF-8
// gives the series' own characters).
std::optional<PersonDetails> ReadPersonReply(std::string_view answer, std::string_view id);

// The address of the feed, to which "query?type=Person&IFPersonID=" and the number are added.
const std::string& PersonFeedAddress();
// Points the look-up at another feed (a test's own server); an empty address restores the feed's.
void SetPersonFeedAddress(std::string address);
// How long the look-up waits for the feed, in milliseconds.
void SetPersonLookupTimeout(long milliseconds);

} // namespace km::editing
