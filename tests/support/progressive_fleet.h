#pragma once

// A progressive-handicap fleet as a series file: `boats` boats rated around 1.000 under NHC1, each
// sailing `races` races with elapsed times near an hour (a fixed pseudo-random spread, so that every
// run gets the same series), and one race more left unsailed for the ratings after the last. With
// `fleets`, the boats sail in those fleets in turn (boat 1 in the first, boat 2 in the second, ...).
// Used by the tests and the benchmark of KMHelper's runs.

#include <cstdint>
#include <string>
#include <vector>

namespace km::test {

inline std::string ProgressiveFleetSeries(int boats, int races, const std::vector<std::string>& fleets = {})
{
    auto line = [](std::string& out, const std::string& key, const std::string& value, const std::string& first,
                   const std::string& second) {
        out += "\"" + key + "\",\"" + value + "\",\"" + first + "\",\"" + second + "\"\r\n";
    };
    auto clock = [](long seconds) {
        const auto two = [](long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    };
    std::string out;
    line(out, "serversion", "2.25.10", "", "");
    line(out, "serevent", "Progressive fleet", "", "");
    line(out, "serscoringhandle", "1", "", "");
    line(out, "scrname", "Appendix A", "1", "");
    line(out, "scrparent", "0", "1", "");
    line(out, "scrpointssystem", "Low point", "1", "");
    line(out, "scrraceties", "Averaged", "1", "");
    line(out, "scrpointsplaces", "1", "1", "");
    line(out, "scrdiscardlist", "0", "1", "");
    line(out, "scrratingsystem", "NHC1", "1", "");
    line(out, "ui", "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0", "", "");
    const auto competitor = [](int boat) { return std::to_string(10000 + boat); };
    const auto race = [](int rank) { return std::to_string(100 + rank); };
    for (int boat = 1; boat <= boats; ++boat) {
        const int thousandths = 900 + boat * 37 % 201; // 0.900 to 1.100
        line(out, "compsailno", "GBR" + std::to_string(boat), competitor(boat), "");
        line(out, "comphelmname", "Helm " + std::to_string(boat), competitor(boat), "");
        const std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
        line(out, "comprating", std::to_string(thousandths / 1000) + "." + fraction, competitor(boat), "");
        if (!fleets.empty()) {
            line(out, "compfleet", fleets[static_cast<std::size_t>(boat - 1) % fleets.size()], competitor(boat), "");
        }
    }
    for (int rank = 1; rank <= races + 1; ++rank) {
        line(out, "racerank", std::to_string(rank), "", race(rank));
        line(out, "racestart", "|||Start 1|||0||0|0||||1", "", race(rank));
    }
    std::uint32_t seed = 20260701;
    for (int rank = 1; rank <= races; ++rank) {
        for (int boat = 1; boat <= boats; ++boat) {
            seed = seed * 1664525U + 1013904223U;
            const int thousandths = 900 + boat * 37 % 201;
            const long spread = static_cast<long>(seed >> 16) % 361 - 180; // up to three minutes either way
            const long elapsed = 3600L * 1000 / thousandths + spread;
            line(out, "rrestyp", "2", competitor(boat), race(rank));
            line(out, "rele", clock(elapsed), competitor(boat), race(rank));
        }
    }
    return out;
}

} // namespace km::test
