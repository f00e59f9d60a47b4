#pragma once

// The competitors of the open series as the sail-number wizard matches them in one race.

#include <cstdint>
#include <string_view>

#include "keelmark/editing/sail_number_matching.h"

namespace km::editing {

// Reads every competitor once: the chosen field's value (and for sail numbers the alternative
// one), its label with its flight in the race, whether it already has a result there, and the
// fields a resolve text searches. An unknown field gives every competitor a blank value.
SailNoIndex BuildSailNoIndex(std::int32_t racHandle, std::string_view fieldCode, const SailNoMatching& how);

} // namespace km::editing
