#pragma once

// The order of the listed competitors: up to three sort keys, the flight colours grouped, numbers
// in their numeric order.

#include <array>
#include <string>
#include <vector>

#include "kmclist/competitor_model.h"

namespace kmclist {

struct SortState {
    std::array<int, 3> sortColumns{}; // column numbers of the three sort keys; 0 or less for none
    int shortNumberMode = 0;          // 0, or 3 / 4: the list shows the last 3 or 4 characters of the sail number
    std::vector<std::size_t> listed;  // the listed rows (indices into the model's rows), in order
};

// The text a value sorts by: numbers padded so that they sort by value, other texts trimmed.
std::string NumberSortKey(const std::string& text);

// Derives the computed keys of every row (sailno3, sailno4, helmnamerev), sets the short-number
// mode from the sort choices and builds the listed order.
SortState FillSortKeys(CompetitorModel& model, const std::array<int, 3>& sortColumns);

} // namespace kmclist
