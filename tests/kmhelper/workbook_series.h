#pragma once

// A small fleet sailing progressive handicaps in a workbook: four boats rated 1.000 (boat 12 1.100),
// race 1 sailed (boat 14 did not finish) and race 2 still to come; the program folder holds the
// shipped template and a portable settings file whose first recent series is "club.blw" there.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/link/link_messages.h"
#include "tests/kmhelper/calc_session.h"
#include "tests/kmhelper/fleet_series.h"
#include "tests/support/fixtures.h"

namespace kmhelper::test {

// `rating` and `rating12`: the ratings of the boats and of boat 12. `severalLaps`: boat 12 sailed
// three laps in 3.30.00 and boat 13 two in 2:40:00, the same times a lap as above.
inline std::map<platform::link::Msg, std::string>
WorkbookSeriesAnswers(const char* rating = "1.000", const char* rating12 = "1.100", bool severalLaps = false)
{
    std::string competitors;
    std::string results;
    struct Boat {
        const char* com;
        const char* sail;
        const char* rating;
        const char* elapsed; // blank: did not finish
        const char* laps;
    };
    const Boat oneLap[] = {Boat{"11", "101", rating, "1:00:00", "1"}, Boat{"12", "102", rating12, "1:10:00", "1"},
                           Boat{"13", "103", rating, "1:20:00", "1"}, Boat{"14", "104", rating, "", "1"}};
    const Boat laps[] = {Boat{"11", "101", rating, "1:00:00", "1"}, Boat{"12", "102", rating12, "3.30.00", "3"},
                         Boat{"13", "103", rating, "2:40:00", "2"}, Boat{"14", "104", rating, "", "1"}};
    for (const Boat& b : severalLaps ? laps : oneLap) {
        competitors += SeriesLine("compsailno", b.sail, b.com, "") + SeriesLine("comprating", b.rating, b.com, "") +
                       SeriesLine("comphigh", "0", b.com, "");
        if (*b.elapsed != 0) {
            results += SeriesLine("rrestyp", "2", b.com, "101") + SeriesLine("rlps", b.laps, b.com, "101") +
                       SeriesLine("rele", b.elapsed, b.com, "101");
        } else {
            results += SeriesLine("rrestyp", "3", b.com, "101") + SeriesLine("rcod", "DNF", b.com, "101");
        }
        results += SeriesLine("rrset", "0", b.com, "101");
    }
    const std::string races = SeriesLine("racerank", "1", "", "101") + SeriesLine("racesailed", "1", "", "101") +
                              SeriesLine("racerank", "2", "", "102") + SeriesLine("racesailed", "0", "", "102");
    using platform::link::Msg;
    return {{Msg::SeriesOptions, SeriesLine("serevent", "Club", "", "")},
            {Msg::QueuedCompetitors, "11\r12\r13\r14\r0\r"},
            {Msg::Competitors, competitors},
            {Msg::Races, races},
            {Msg::Results, results},
            {Msg::EntryRecord, ""},
            {Msg::Rescore, ""}};
}

// What the helper asks the main program for as a run starts, up to the first race's results.
inline const std::vector<platform::link::Msg> kUpToTheFirstResults{
    platform::link::Msg::Attach,      platform::link::Msg::SeriesOptions, platform::link::Msg::QueuedCompetitors,
    platform::link::Msg::Competitors, platform::link::Msg::Races,         platform::link::Msg::Results};

// A program folder in `folder`: the spreadsheet bridge, the template (when `withTemplate`) and
// keelmark.ini naming the series.
inline void WorkbookProgramFolder(const std::string& folder, bool withTemplate)
{
    std::filesystem::copy_file(kProgramFolder + "/calc_bridge.py", folder + "/calc_bridge.py");
    if (withTemplate) {
        std::filesystem::create_directories(folder + "/Templates");
        std::filesystem::copy_file(kProgramFolder + "/Templates/KMNHC3.xls", folder + "/Templates/KMNHC3.xls");
    }
    std::ofstream(folder + "/keelmark.ini") << "[Picklist]\nPick1=" << folder << "/club.blw\n";
}

// The named variants of the template (each written with one "Config" entry changed; see
// tests/kmhelper/CMakeLists.txt) in the program folder's "Templates", as Calc converted them when
// the tests were built.
inline void MakeVariants(const km::test::TempDir& dir, const std::vector<std::string>& names)
{
    std::filesystem::create_directories(dir.file("Templates"));
    for (const std::string& name : names) {
        const std::string variant = std::string(KM_TEMPLATE_VARIANTS) + "/" + name + ".xls";
        ASSERT_TRUE(std::filesystem::exists(variant)) << variant << " was not built (Calc was missing at the build)";
        std::filesystem::copy_file(variant, dir.file("Templates/" + name + ".xls"));
    }
}

} // namespace kmhelper::test
