#pragma once

// A small progressive-handicap series as the main program sends it to KMHelper, its boats in the
// fleets a test gives: race 1 sailed and race 2 still to come.

#include <map>
#include <string>
#include <vector>

#include "helperlink/series_lines.h"
#include "platform/link/link_messages.h"

namespace kmhelper::test {

inline std::string SeriesLine(const std::string& key, const std::string& value, const std::string& com,
                              const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

// A boat: a blank fleet sends no fleet line, as the main program leaves out a blank field; a blank
// time is race 1's next time of 1:00:00, 1:01:00 and 1:03:00 in turn.
struct FleetBoat {
    std::string com;
    std::string fleet;
    std::string rating = "1.000";
    std::string elapsed{};
};

struct FleetSeries {
    std::string handles;
    std::string competitors;
    std::string results;
};

// The boats' lines in the order given; the handles queued for the helper in that order too, unless
// `queued` names them.
inline FleetSeries Series(const std::vector<FleetBoat>& boats, const std::vector<std::string>& queued = {})
{
    FleetSeries s;
    const char* times[] = {"1:00:00", "1:01:00", "1:03:00"};
    std::size_t k = 0;
    for (const FleetBoat& b : boats) {
        s.handles += queued.empty() ? b.com + "\r" : "";
        s.competitors += SeriesLine("comprating", b.rating, b.com, "");
        if (!b.fleet.empty()) {
            s.competitors += SeriesLine("compfleet", b.fleet, b.com, "");
        }
        s.competitors += SeriesLine("comphigh", "0", b.com, "");
        s.results += SeriesLine("rrestyp", "2", b.com, "101") +
                     SeriesLine("rele", b.elapsed.empty() ? times[k++ % 3] : b.elapsed, b.com, "101") +
                     SeriesLine("rrset", "0", b.com, "101");
    }
    for (const std::string& com : queued) {
        s.handles += com + "\r";
    }
    s.handles += "0\r";
    return s;
}

inline const std::string kRaceOneSailed =
    SeriesLine("racerank", "1", "", "101") + SeriesLine("racesailed", "1", "", "101") +
    SeriesLine("racerank", "2", "", "102") + SeriesLine("racesailed", "0", "", "102");

inline std::map<platform::link::Msg, std::string> Answers(const FleetSeries& s,
                                                          const std::string& races = kRaceOneSailed)
{
    using platform::link::Msg;
    return {{Msg::SeriesOptions, SeriesLine("serevent", "Club", "", "")},
            {Msg::QueuedCompetitors, s.handles},
            {Msg::Competitors, s.competitors},
            {Msg::Races, races},
            {Msg::Results, s.results},
            {Msg::EntryRecord, ""},
            {Msg::Rescore, ""}};
}

// Where the first boat of each fleet stands in entry order.
struct FleetOrder {
    const char* what;
    std::vector<std::string> fleets; // blank: the boats without a fleet
};
inline const FleetOrder kBlankFleetOrders[] = {
    {"the boats without a fleet first", {"", "A", "B"}},
    {"the boats without a fleet between two fleets", {"A", "", "B"}},
    {"the boats without a fleet last", {"A", "B", ""}},
};

// Fleets A and B and three boats without a fleet, each fleet's ratings and race 1 times its own.
struct ThreeFleets {
    std::vector<FleetBoat> a{
        {"11", "A", "1.000", "1:00:00"}, {"12", "A", "0.950", "1:05:00"}, {"13", "A", "1.050", "0:58:30"}};
    std::vector<FleetBoat> none{
        {"21", "", "1.000", "1:10:00"}, {"22", "", "1.020", "1:02:00"}, {"23", "", "0.980", "1:06:00"}};
    std::vector<FleetBoat> b{
        {"31", "B", "1.000", "0:55:00"}, {"32", "B", "1.000", "0:59:00"}, {"33", "B", "0.900", "1:04:00"}};

    // The fleets' boats entered in turns, in `order`; queued as the main program queues them: each
    // fleet's boats together, the fleets in the order their first boats stand.
    FleetSeries inEntryOrder(const FleetOrder& order) const
    {
        std::vector<const std::vector<FleetBoat>*> fleets;
        for (const std::string& name : order.fleets) {
            fleets.push_back(name.empty() ? &none : name == "A" ? &a : &b);
        }
        std::vector<FleetBoat> boats;
        std::vector<std::string> queued;
        for (std::size_t k = 0; k < 3; ++k) {
            for (const auto* fleet : fleets) {
                boats.push_back((*fleet)[k]);
            }
        }
        for (const auto* fleet : fleets) {
            for (const FleetBoat& boat : *fleet) {
                queued.push_back(boat.com);
            }
        }
        return Series(boats, queued);
    }
};

// The values written into the series by the record messages sent, by key and competitor ("rrat
// 11": boat 11's rating for the next race); a value written twice is kept as both, so that a boat
// rated in two passes shows.
inline std::multimap<std::string, std::string> WrittenValues(const std::vector<std::string>& records)
{
    std::multimap<std::string, std::string> values;
    for (const std::string& line : records) {
        std::string com = helperlink::FieldAt(line, 3);
        com.erase(0, com.find_first_not_of(' '));
        values.emplace(helperlink::FieldAt(line, 1) + " " + com, helperlink::FieldAt(line, 2));
    }
    return values;
}

} // namespace kmhelper::test
