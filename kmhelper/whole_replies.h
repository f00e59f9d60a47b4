#pragma once

// Whether a series text of the main program came whole. A text that does not fit the main
// program's answer is cut after its last whole record (the main program says so), and what is left
// reads like a smaller series: rating that would rate a cut fleet. Each competitor's records end
// with "comphigh", each result's with "rrset", each race has its rank and sailed flag, and every
// competitor has a result in every race, so a cut shows as an item without its closing record, or
// as a competitor or result that is missing.

#include <string>

#include "kmhelper/helper_tables.h"

namespace kmhelper {

// What the helper says when it ends on a cut text: the main program's own words for it.
inline constexpr char kCutTextMessage[] = "Buffer overflow at Addline - SaveToFile";

// The reply to Msg::Competitors: the last competitor closed, and every queued competitor there
// whole.
bool CompetitorsWhole(const HelperTables& t, const std::string& reply);
// The reply to Msg::Races: every race with both its rank and its sailed flag.
bool RacesWhole(const std::string& reply);
// The reply to Msg::Results for the race at `raceIndex` (the rows of the fleet read): the last
// result closed, and a result of that race for every row.
bool ResultsWhole(const HelperTables& t, const std::string& reply, int raceIndex);

} // namespace kmhelper
