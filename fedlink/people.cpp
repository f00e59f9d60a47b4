/*
 * Splits a person's NAME at its first blank and looks persons up by linear scan; positions count
 * from 1, so the 0 or -1 of a failed search must be tested before at(), which throws for it.
 */
#include "fedlink/people.h"

#include "fedlink/text_util.h"

namespace fedlink {

std::string cComp::KMFNAME(std::int32_t i) const
{
    const std::string& name = at(i).NAME;
    const auto blank = name.find(' ');
    return blank == std::string::npos ? std::string() : Trimmed(name.substr(0, blank));
}

std::string cComp::KMLNAME(std::int32_t i) const
{
    const std::string& name = at(i).NAME;
    const auto blank = name.find(' ');
    // The cut keeps the blank for Trimmed to remove: "Anna van Dam" gives "van Dam".
    return Trimmed(blank == std::string::npos ? name : name.substr(blank));
}

std::int32_t cComp::ADDCOMP()
{
    rows_.emplace_back();
    return COUNT();
}

std::int32_t cComp::FINDISAF(const std::string& id) const
{
    // Persons without an id would otherwise match a blank one.
    if (id.empty()) {
        return 0;
    }
    for (std::int32_t i = 1; i <= COUNT(); ++i) {
        if (at(i).ISAFID == id) {
            return i;
        }
    }
    return 0;
}

std::int32_t cComp::FINDROW(std::int32_t row) const
{
    for (std::int32_t i = 1; i <= COUNT(); ++i) {
        if (at(i).ROW == row) {
            return i;
        }
    }
    return -1;
}

} // namespace fedlink
