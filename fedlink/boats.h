#pragma once

// The open series' competitors (boats) as Fedlink holds them, with the order in which the results
// document ranks them: by a first key and, among equal first keys, by a second.

#include <cstdint>
#include <string>
#include <vector>

namespace fedlink {

struct BoatRecord {
    std::string NAME;
    std::string FLEET;
    std::string SAILNO;
    std::string NOC;
    std::int32_t HELM = 0; // position of the helm among the persons
    std::int32_t CREW = 0; // position of the crew member among the persons, 0: none
    std::string TOTAL;     // as the main program shows it
    std::string NETT;
    std::int32_t RANK = 0;
    std::int32_t KMID = 0;
};

class cBoat {
public:
    std::int32_t COUNT() const { return static_cast<std::int32_t>(rows_.size()); }
    BoatRecord& at(std::int32_t j) { return rows_.at(static_cast<std::size_t>(j - 1)); }
    const BoatRecord& at(std::int32_t j) const { return rows_.at(static_cast<std::size_t>(j - 1)); }

    // Appends an empty element and returns its position; the order is void until the next SORT.
    std::int32_t ADDBOAT();
    // Orders the boats by key1, then key2 ("rank", "fleet", "total", "nett"); `fleetOrder` is the
    // results page's list of fleets, which the "fleet" key follows. Resets the iterator.
    void SORT(const std::string& key1, const std::string& key2, const std::vector<std::string>& fleetOrder);
    // The boat whose HELM, else whose CREW, is the given person; -1 when none.
    std::int32_t FINDBOAT(std::int32_t person) const;
    // The next boat in sorted order; 0 once past the last.
    std::int32_t NEXT();

    // The sort key of boat j for a field name.
    std::string sortKey(std::int32_t j, const std::string& field, const std::vector<std::string>& fleetOrder) const;

    void clear();

private:
    std::vector<BoatRecord> rows_;
    std::vector<std::int32_t> order_;
    std::size_t position_ = 0;
};

// The sort key of a raw text: numbers above 0 padded to seven digits before the point (and three
// after it, when there is one) so that they sort as numbers; anything else trimmed.
std::string NumberSortKey(const std::string& raw);

} // namespace fedlink
