#pragma once

// The Edit start window: one start of a race (its name, time, selection of competitors, ...), edited
// in the caller's start list. The window's response (WindowResponse) is 1 after OK, 2 after Cancel.

#include <cstdint>
#include <string>

#include "keelmark/series/starts.h"

namespace km::editing {

void EditStart(km::series::StartList& list, long n, std::int32_t raceHandle, const std::string& caption);

} // namespace km::editing
