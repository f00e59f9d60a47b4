/*
 * Takes the number of a competitor field apart into a crew role and an attribute, and joins the
 * two names again into a key. The role and attribute lookups share one split, and the attribute
 * and photo tests rest on the attribute lookup. The two list functions first empty the caller's
 * list and then refill it; collecting values also moves COMQ through the competitors.
 */
#include "keelmark/series/persons.h"

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"

namespace km::series {

namespace {

constexpr int kFirstPersonField = PersonFieldNumber(1, 1);

// The role and attribute numbers (0-based) of a person key; false for any other key.
bool SplitPersonKey(std::string_view key, std::size_t& role, std::size_t& attribute)
{
    const int n = CompFieldNumber(key);
    if (n < kFirstPersonField) {
        return false;
    }
    // Fields are numbered role by role, so the quotient is the role and the remainder the
    // attribute: offset 13 gives role 1 (Crew) and attribute 2 (AgeGroup).
    role = static_cast<std::size_t>(n - kFirstPersonField) / kPersonAttributes.size();
    attribute = static_cast<std::size_t>(n - kFirstPersonField) % kPersonAttributes.size();
    return true;
}

} // namespace

std::string RoleOfPersonKey(std::string_view key)
{
    std::size_t role = 0;
    std::size_t attribute = 0;
    return SplitPersonKey(key, role, attribute) ? std::string(kCrewRoles[role]) : std::string();
}

std::string AttributeOfPersonKey(std::string_view key)
{
    std::size_t role = 0;
    std::size_t attribute = 0;
    return SplitPersonKey(key, role, attribute) ? std::string(kPersonAttributes[attribute]) : std::string();
}

int IsPersonAttribute(std::string_view attribute, std::string_view key)
{
    return km::services::SameText(AttributeOfPersonKey(key), attribute) ? 1 : 0;
}

bool IsPhotoKey(std::string_view key)
{
    return IsPersonAttribute("Photo", key) != 0;
}

std::string JoinClipped(std::string_view role, std::string_view attribute)
{
    return km::services::Clip(role) + km::services::Clip(attribute);
}

void FillRoleList(km::services::UQ& list)
{
    list.clear();
    for (std::string_view role : kCrewRoles) {
        list.rec = km::services::UQRecord{};
        list.rec.STR = std::string(role);
        list.add();
    }
}

void CollectPersonValues(km::services::UQ& list, std::string_view attribute)
{
    list.clear();
    if (km::services::IsBlank(attribute)) {
        return;
    }
    // The keys are the same for every competitor: find them once.
    std::array<std::string, kCrewRoles.size()> keys;
    for (std::size_t r = 0; r < kCrewRoles.size(); ++r) {
        keys[r] = JoinClipped(kCrewRoles[r], attribute);
    }
    // Lives through the whole scan, so that an unknown attribute is told once and not again for
    // each role and competitor.
    km::services::MessageOperation once;
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        for (const auto& key : keys) {
            std::string value = GetCompField(key);
            if (!km::services::IsBlank(value)) {
                AddDistinctValue(list, std::move(value));
            }
        }
    }
    // Leaves the list's current record on the first value; an empty list has no row to get.
    if (!list.rows.empty()) {
        list.get(1);
    }
}

} // namespace km::series
