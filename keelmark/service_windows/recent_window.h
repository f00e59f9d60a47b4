#pragma once

#include <cstdint>
#include <string>

namespace km::services {

// "Open a recent series" (WinViewPickList): the chosen series file (kind 1) or folder (kind 2), or a
// blank text when the user cancels (kind unchanged).
std::string OpenRecentSeries(std::int32_t& kind);

} // namespace km::services
