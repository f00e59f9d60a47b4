#pragma once

// What KMHelper knows of the series: read from the main program's replies into tables. The
// competitor handles queued for the helper (the reply to Msg::QueuedCompetitors) give the fleet
// order; the competitor data (the reply to Msg::Competitors) give one row per competitor of the
// fleet being worked on; the races (the reply to Msg::Races) give the race handles by rank; the
// results of one race (the reply to Msg::Results) give each row's elapsed time and rating.

#include <cstdint>
#include <string>
#include <vector>

#include "kmhelper/handicap_calc.h"

namespace kmhelper {

// The most competitor properties a row holds (the fixed per-race ones included); more is an error
// the helper cannot go on from.
inline constexpr std::size_t kMaxProperties = 50;
// Races are ranked 1 to 250.
inline constexpr int kMaxRaces = 250;

struct CompetitorRow {
    std::int32_t handle = 0;
    std::vector<std::string> properties; // by column, 0 unused
    HandicapRow calc;
};

struct HelperTables {
    std::string eventTitle;
    std::string venue;
    std::vector<std::int32_t> handles; // the reply to Msg::QueuedCompetitors, in order
    std::vector<std::string> fleets;   // the fleet of the competitor at the same position
    std::vector<std::string> names;    // property names by column, 0 unused
    std::vector<CompetitorRow> rows;   // the competitors of the current fleet, in reply order
    std::vector<std::string> raceHandles = std::vector<std::string>(kMaxRaces + 1); // by rank
    int raceCount = 0;
    int lastSailed = 0;

    // The column of a property name, 0 when there is none.
    std::size_t column(const std::string& name) const;
    const std::string& property(const CompetitorRow& row, const std::string& name) const;
    // The row of a competitor handle; nullptr for one that is not a row of the fleet.
    CompetitorRow* rowOf(std::int32_t handle);
    // The rank of a race handle, 0 when there is none.
    int rankOf(const std::string& raceHandle) const;
    // The handle of the race of a rank, blank outside 1 to 250 or for a rank with no race.
    std::string raceAt(int rank) const;
};

// The reply to Msg::SeriesOptions: the event title and venue.
void ReadSeriesTexts(HelperTables& t, const std::string& reply);
// The reply to Msg::QueuedCompetitors: the handle list ("0" ends it); the fleets are forgotten.
void ReadQueuedHandles(HelperTables& t, const std::string& reply);
// The reply to Msg::Competitors: the rows of the competitors in the handle list whose fleet is
// `fleet` ("None": every one, unless the competitors have a fleet field, where a fleet may be named
// "None"), recording each one's fleet. A competitor's fleet is blank until its fleet line, so the
// first reading with a blank `fleet` records every competitor's fleet; once they are recorded, a
// blank `fleet` reads the competitors without one. False, with `error` set, when the competitors
// have more properties than a row holds.
bool ReadCompetitors(HelperTables& t, const std::string& reply, const std::string& fleet, std::string& error,
                     bool fleetField = false);
// The reply to Msg::Races: race handles by rank, the race count and the last sailed race. A rank
// outside 1 to 250 is left out.
void ReadRaces(HelperTables& t, const std::string& reply);
// The reply to Msg::Results for the race at `raceIndex`: each row's rating for the race and, for
// the race itself, its elapsed time per lap (as a number and as the text the workbook gets) and
// result code; a result without an elapsed time has no start or finish either. A result of a
// competitor that is not a row is left out.
void ReadResults(HelperTables& t, const std::string& reply, int raceIndex);

// Times: "d:h:m:s", "h:m:s", "m:s" or "s" as a fraction of a day (0 for a blank text).
Real TimeToDay(const std::string& text);
// A fraction of a day as "hh:mm:ss" to the nearest second, "dd:hh:mm:ss" from one day on.
std::string TimeToString(Real day);

} // namespace kmhelper
