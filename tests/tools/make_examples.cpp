// make-examples FOLDER: writes the three example series that ship beside the program
// (onedesign.blw, elapsed.blw and startfinish.blw) with the program's own tables and series writer.
// Run it once when the examples change and commit its output under keelmark/resources/examples/.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/options.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/wiring/modules.h"

namespace {

namespace se = km::series;

// The race columns' width in the series view (dialog units): a race's heading ("Race 1"), a code and
// a finish time ("13:12:40") show whole, where the default width shows only a place.
constexpr std::int32_t kRaceColumnWidth = 50;

// A shown competitor column's width in the series view is at least this many dialog units (a quarter
// of the grid font's average letter) for each character of its heading and of its longest text, and
// the margins beside them: a name of wide letters, in any of the fonts that the grid's font resolves
// to, shows whole in the width the file stores.
constexpr std::int32_t kUnitsPerCharacter = 5;
constexpr std::int32_t kMarginUnits = 6;

struct Boat {
    const char* sailNo;
    const char* boat;
    const char* helm;
    const char* club;
    const char* boatClass;
    const char* rating;
};

struct Race {
    const char* date;
    const char* time; // the start time of the race's one start
};

// What names the example series: its event and venue, and its event ID. The event ID stays the one
// each example first shipped with (of the form the program gives a new series, "kms" and a unique
// number), so that writing the examples again changes only what the program changed.
struct SeriesName {
    const char* event;
    const char* venue;
    const char* eventId;
};

// The series' kind of result, the scoring system's rating system and discards.
struct SeriesKind {
    const char* finishes; // "Place", "Elapsed time" or "Finish time"
    std::int32_t resultType;
    const char* ratingSystem;
    const char* discards;
};

std::vector<std::int32_t> AddBoats(const std::vector<Boat>& boats)
{
    std::vector<std::int32_t> handles;
    for (const Boat& b : boats) {
        se::COMQ.clearRecord();
        auto& r = se::COMQ.rec;
        r.HANDLE = se::NextId();
        r.SAILNO = b.sailNo;
        r.BOAT = b.boat;
        r.HELMNAME = b.helm;
        r.CLUB = b.club;
        r.CLASS = b.boatClass;
        r.RATING = b.rating;
        se::COMQ.add(se::ComByHandle);
        handles.push_back(r.HANDLE);
    }
    return handles;
}

std::vector<std::int32_t> AddRaces(const std::vector<Race>& races, const SeriesKind& kind)
{
    std::vector<std::int32_t> handles;
    for (std::size_t k = 0; k < races.size(); ++k) {
        se::StartList starts;
        starts.clearRecord();
        starts.rec.NAME = "Start 1";
        starts.rec.STARTTIME = races[k].time;
        starts.rec.FINISHES = kind.finishes;
        starts.rec.WEIGHT = 1;
        starts.add();
        se::RACQ.clearRecord();
        auto& r = se::RACQ.rec;
        r.HANDLE = se::NextId();
        r.RANK = static_cast<std::int32_t>(k + 1);
        r.SAILED = 1;
        r.NAME = "Race " + std::to_string(k + 1);
        r.DATE = races[k].date;
        r.TIME = races[k].time;
        r.STARTS = se::WriteStarts(starts);
        se::RACQ.add(se::RacByHandle);
        handles.push_back(r.HANDLE);
    }
    return handles;
}

// One result: a code ("DNF", "DNC") or, by the series' kind, a place, an elapsed time or a finish
// time (after the race's start time).
void AddResult(std::int32_t boat, std::int32_t race, const Race& when, const SeriesKind& kind, const std::string& value)
{
    se::RESQ.clearRecord();
    auto& r = se::RESQ.rec;
    r.COMHANDLE = boat;
    r.RACHANDLE = race;
    if (value == "DNF" || value == "DNC") {
        r.RESTYPE = se::kResCode;
        r.CODE = value;
    } else if (kind.resultType == se::kResPlace) {
        r.RESTYPE = se::kResPlace;
        r.RECORDEDPOS = value;
    } else if (kind.resultType == se::kResElapsed) {
        r.RESTYPE = se::kResElapsed;
        r.ELAPSED = value;
    } else {
        r.RESTYPE = se::kResFinish;
        r.STARTTIME = when.time;
        r.FINISHTIME = value;
    }
    se::RESQ.add(se::ResByHandles);
}

// Widens each shown competitor column to its heading and the longest text the grid shows in it (never
// narrows one).
void WidenShownColumns()
{
    std::vector<std::string> shown;
    for (long c = 1; c <= se::COLQ.records(); ++c) {
        const se::ColRecord& column = se::COLQ.at(c);
        if (column.WHAT == se::kColField && km::services::IsYes(column.VIEW)) {
            shown.emplace_back(column.SPEC);
        }
    }
    for (const std::string& spec : shown) {
        std::size_t longest = se::ColumnHeading(se::kColField, spec, false).size();
        for (long b = 1; b <= se::COMQ.records(); ++b) {
            longest = std::max(longest, se::CompetitorFieldText("s", spec, se::COMQ.at(b)).size());
        }
        const auto needed = static_cast<std::int32_t>(longest) * kUnitsPerCharacter + kMarginUnits;
        se::COLQ.clearRecord();
        se::COLQ.rec.WHAT = se::kColField;
        se::COLQ.rec.SPEC = spec;
        if (se::COLQ.get(se::ColByKind) && se::COLQ.rec.WIDTH < needed) {
            se::SetColumnWidth(se::kColField, spec, needed);
        }
    }
}

bool WriteSeries(const std::string& file, const SeriesName& name, const SeriesKind& kind,
                 const std::vector<Boat>& boats, const std::vector<Race>& races,
                 const std::vector<std::vector<std::string>>& results) // [boat][race]
{
    km::wiring::ResetAll();
    // The columns a new series starts with, stored with the series as the program stores them.
    se::DefaultColumns();
    se::SER.serevent = name.event;
    se::SER.servenue = name.venue;
    se::SER.sertitle = std::string(name.event) + ", " + name.venue;
    se::SER.sereventeid = name.eventId;
    const auto boatHandles = AddBoats(boats);
    const auto raceHandles = AddRaces(races, kind);
    for (std::size_t b = 0; b < boats.size(); ++b) {
        for (std::size_t k = 0; k < races.size(); ++k) {
            AddResult(boatHandles[b], raceHandles[k], races[k], kind, results[b][k]);
        }
    }
    se::SER.serscoringhandle = se::NewScoringSystem(0);
    se::SCRQ.rec.RATINGSYSTEM = kind.ratingSystem;
    se::SCRQ.rec.DISCARDLIST = kind.discards;
    se::SCRQ.put();
    // The results page shows what the program does: the series summary and every race's table.
    se::SER.serpubincludeseries = 1;
    se::SER.serpubincluderacetables = 1;
    // The defaults an opened series gets, so that opening an example does not mark it changed (the
    // event ID, which is given, is one of them).
    se::SetListDocumentDefaults();
    se::MergeColumns();
    se::SetColumnWidth(se::kColRaces, "", kRaceColumnWidth);
    WidenShownColumns();
    const long result = km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile);
    std::printf("%s: %s\n", file.c_str(), result == 0 ? "written" : "FAILED");
    return result == 0;
}

bool OneDesign(const std::string& folder)
{
    const std::vector<Boat> boats = {
        {"5512", "Blue Heron", "Anna Whitfield", "Lakeside SC", "Solo", ""},
        {"5340", "Tern", "Rob Castell", "Lakeside SC", "Solo", ""},
        {"5608", "Quickstep", "Maggie Lowe", "Lakeside SC", "Solo", ""},
        {"4987", "Old Faithful", "Derek Hume", "Lakeside SC", "Solo", ""},
        {"5577", "Pennant", "Sue Okafor", "Riverside SC", "Solo", ""},
        {"5121", "Scallywag", "Tom Bracknell", "Lakeside SC", "Solo", ""},
        {"5455", "Kittiwake", "Jo Penrose", "Riverside SC", "Solo", ""},
        {"5233", "Dabchick", "Ian Mercer", "Lakeside SC", "Solo", ""},
        {"5602", "Gusty", "Priya Nair", "Lakeside SC", "Solo", ""},
        {"5019", "Second Wind", "Colin Ashby", "Riverside SC", "Solo", ""},
        {"5390", "Minnow", "Harriet Fell", "Lakeside SC", "Solo", ""},
        {"5148", "Puffin", "Geoff Tranter", "Lakeside SC", "Solo", ""},
    };
    const std::vector<Race> races = {{"05/04/26", "10:30"}, {"05/04/26", "11:45"}, {"12/04/26", "10:30"},
                                     {"12/04/26", "11:45"}, {"19/04/26", "10:30"}, {"19/04/26", "11:45"}};
    const std::vector<std::vector<std::string>> results = {
        {"1", "2", "1", "3", "2", "1"},       {"3", "1", "2", "1", "4", "3"},
        {"2", "4", "3", "2", "1", "2"},       {"5", "3", "6", "5", "3", "DNF"},
        {"4", "6", "4", "4", "6", "4"},       {"7", "5", "5", "7", "5", "6"},
        {"6", "8", "7", "6", "DNC", "5"},     {"9", "7", "9", "8", "7", "8"},
        {"8", "9", "8", "DNF", "8", "7"},     {"10", "10", "11", "9", "9", "10"},
        {"11", "DNF", "10", "10", "10", "9"}, {"DNC", "11", "12", "11", "DNC", "11"},
    };
    return WriteSeries(folder + "/onedesign.blw",
                       {"Solo Spring Series", "Lakeside Sailing Club", "kms0825332960947453"},
                       {"Place", se::kResPlace, "None", "0,0,0,1"}, boats, races, results);
}

bool Elapsed(const std::string& folder)
{
    const std::vector<Boat> boats = {
        {"211532", "Swift", "Kate Rowan", "Harbour YC", "ILCA 7", "1100"},
        {"3421", "Wanderer", "Bill Maddox", "Harbour YC", "Wayfarer", "1102"},
        {"1877", "Stormy Petrel", "Lena Voss", "Harbour YC", "RS200", "1046"},
        {"23198", "Red Admiral", "Mark Tolley", "Harbour YC", "Enterprise", "1122"},
        {"14210", "Jenny Wren", "Ruth Calder", "Harbour YC", "GP14", "1130"},
        {"70881", "Little Auk", "Sam Devlin", "Harbour YC", "Mirror", "1385"},
        {"8125", "Cormorant", "Alan Frere", "Harbour YC", "Albacore", "1040"},
        {"15090", "Firecrest", "Nina Patel", "Harbour YC", "Fireball", "952"},
        {"4432", "Shearwater", "Owen Griffiths", "Harbour YC", "Solo", "1142"},
        {"49012", "Zephyr", "Claire Duval", "Harbour YC", "Topper", "1365"},
    };
    const std::vector<Race> races = {
        {"03/05/26", "14:00"}, {"10/05/26", "14:00"}, {"17/05/26", "14:00"}, {"24/05/26", "14:00"}};
    const std::vector<std::vector<std::string>> results = {
        {"52:14", "48:40", "55:02", "50:31"}, {"53:05", "49:58", "54:47", "51:40"},
        {"49:31", "46:02", "DNF", "47:55"},   {"54:10", "50:21", "56:35", "52:12"},
        {"54:48", "51:30", "57:01", "DNC"},   {"1:05:12", "1:01:45", "1:08:20", "1:02:58"},
        {"48:40", "45:55", "50:12", "47:03"}, {"45:02", "41:58", "47:30", "43:49"},
        {"56:20", "52:03", "58:44", "54:10"}, {"1:04:01", "DNC", "1:06:55", "1:01:32"},
    };
    return WriteSeries(folder + "/elapsed.blw",
                       {"Wednesday Evening Handicap", "Harbour Yacht Club", "kms0825332960959316"},
                       {"Elapsed time", se::kResElapsed, "PY", "0,0,1"}, boats, races, results);
}

bool StartFinish(const std::string& folder)
{
    const std::vector<Boat> boats = {
        {"GBR 8821", "Moonshadow", "Peter Haig", "Estuary Cruising Club", "Sigma 33", "0.922"},
        {"GBR 1457", "Blue Jacket", "Fiona Strachan", "Estuary Cruising Club", "J/109", "1.010"},
        {"GBR 3306", "Halcyon", "David Orme", "Estuary Cruising Club", "Contessa 32", "0.868"},
        {"GBR 7010", "Spindrift", "Lucy Tennant", "Estuary Cruising Club", "First 31.7", "0.949"},
        {"GBR 5562", "Kestrel", "Martin Lowry", "Estuary Cruising Club", "Dehler 34", "0.981"},
        {"GBR 2290", "Sea Otter", "Helen Marsh", "Estuary Cruising Club", "Hunter 707", "0.887"},
        {"GBR 9134", "Quicksilver", "Raj Bhatt", "Estuary Cruising Club", "J/92", "0.975"},
        {"GBR 4478", "Wild Goose", "Alison Reed", "Estuary Cruising Club", "Elan 333", "0.957"},
    };
    const std::vector<Race> races = {{"06/06/26", "11:00:00"}, {"13/06/26", "11:05:00"}, {"20/06/26", "10:55:00"}};
    const std::vector<std::vector<std::string>> results = {
        {"13:12:40", "13:20:05", "12:58:31"}, {"13:01:15", "13:09:42", "12:49:08"},
        {"13:20:33", "DNF", "13:06:12"},      {"13:08:02", "13:15:30", "12:53:47"},
        {"13:04:48", "13:12:11", "DNC"},      {"13:17:55", "13:24:40", "13:03:09"},
        {"13:05:37", "13:13:01", "12:51:55"}, {"13:09:20", "13:16:48", "12:55:20"},
    };
    return WriteSeries(folder + "/startfinish.blw",
                       {"Summer Passage Races", "Estuary Cruising Club", "kms0825332960961390"},
                       {"Finish time", se::kResFinish, "IRC", "0"}, boats, races, results);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-examples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder + "/settings");
    // The writer notes each saved file among the recent series: that goes to a settings file of its own.
    km::services::SetSettingsLocation(true, folder + "/settings");
    km::wiring::ConnectModules(km::services::MessageMode::Headless);
    const bool written = OneDesign(folder) && Elapsed(folder) && StartFinish(folder);
    std::filesystem::remove_all(folder + "/settings");
    return written ? 0 : 1;
}
