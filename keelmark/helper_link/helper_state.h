#pragma once

// The helper link's state, shared by the files of the main side.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>

#include "keelmark/helper_link/helper_link.h"

namespace km::helper_link {

// The kinds of helper the program starts; each attaches with a token of its own.
inline constexpr char kKMHelper[] = "kmhelper";
inline constexpr char kFedlink[] = "fedlink";

struct HelperState {
    std::int32_t window = 0;        // KMHelper's attachment, see HelperWindow()
    std::int32_t fedlink = 0;       // Fedlink's peer; 0 none
    std::set<std::int32_t> stopped; // peers told to stop (Msg::Closing) by this program
    bool oneRace = false;           // Msg::Results asks for the results of one race,
    std::int32_t resultRace = 0;    // this one
    bool cut = false;               // the series text being built did not fit
    std::size_t outgoingLimit = kOutgoingLimit;
    bool modal = false;                 // messages are handled while another window of the program waits
    bool rescoreDue = false;            // a rescore asked for then, run from the series window's loop
    bool rescoreDueForKMHelper = false; // KMHelper asked for it
    bool startHeld = false;             // a rescore KMHelper asked for runs: it starts no KMHelper
    std::function<void()> arrived;
};
HelperState& State();

} // namespace km::helper_link
