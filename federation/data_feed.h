#pragma once

// The world federation's data feed: one service that answers Keelmark's person look-up and
// Fedlink's person and event queries (each query appended to its address) and takes Fedlink's
// results upload at its root.

namespace federation {

inline constexpr const char* kDataFeedAddress = "https://data.sailing.org/";

} // namespace federation
