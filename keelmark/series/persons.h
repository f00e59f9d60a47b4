#pragma once

// Crew roles and person fields. A competitor holds up to fifteen people, one per crew role, each with
// the same eleven attributes; a person key is a role followed by an attribute ("HelmName",
// "MaintrimAgeGroup"), which lower-cased is the field's key.

#include <array>
#include <string>
#include <string_view>

#include "keelmark/services/uq.h"

namespace km::series {

// The roles in record order, as the program names them ("Maintrim": only the first letter capital).
inline constexpr std::array<std::string_view, 15> kCrewRoles = {
    "Helm",     "Crew",     "Skipper",  "Tactician", "Navigator", "Bowman", "Mast", "Pit",
    "Maintrim", "Porttrim", "Startrim", "Portgrind", "Stargrind", "Owner",  "Guest"};
// The attributes in record order.
inline constexpr std::array<std::string_view, 11> kPersonAttributes = {
    "Name", "Id", "AgeGroup", "Email", "Website", "Sex", "MemberNo", "Phone", "Photo", "Address", "Notes"};

// The role of a person key ("Helm" for "helmname" or "HelmPhoto"); empty for any other key.
std::string RoleOfPersonKey(std::string_view key);
// The attribute of a person key ("AgeGroup" for "maintrimagegroup"); empty for any other key.
std::string AttributeOfPersonKey(std::string_view key);
// 1 when the key's attribute is `attribute` under SameText, else 0.
int IsPersonAttribute(std::string_view attribute, std::string_view key);
// Whether the key is a person's photo: the name of its picture file, which a window shows and takes
// as a file name.
bool IsPhotoKey(std::string_view key);
// The role and the attribute, each without trailing blanks, joined: a person key.
std::string JoinClipped(std::string_view role, std::string_view attribute);
// Empties the list and adds the fifteen roles in order (STR; the other fields cleared).
void FillRoleList(km::services::UQ& list);
// Empties the list and fills STR with the distinct non-blank values of `attribute` over every role of
// every competitor, in ascending byte order (case and leading blanks count). A blank attribute
// leaves the list empty and reads no competitor; otherwise COMQ's current record ends on the last
// competitor. An attribute that is none of the eleven is told once.
void CollectPersonValues(km::services::UQ& list, std::string_view attribute);

} // namespace km::series
