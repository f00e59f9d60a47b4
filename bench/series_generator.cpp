/*
 * Builds a made-up sailing series in the global tables and, on request, saves it as a series file
 * for benchmarks to load. GenerateSeries clears the tables, then adds competitors, races and
 * results in that order, because the results look up the handles of the other two, and finally
 * sets up the scoring. Its only randomness comes from a generator seeded by the shape, so equal
 * shapes give the same finishes. ClearSeries connects the modules before it resets anything, and
 * generated files and settings go into the run's own folder.
 */
#include "bench/series_generator.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "keelmark/series/default_system.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/legacy_tables.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/log.h"
#include "keelmark/services/registry.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/run_files.h"

namespace km::bench {

namespace se = km::series;

namespace {

// splitmix64: a small generator whose sequence is the same on every platform and library, unlike
// the distributions of <random>.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number in [0, n).
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

const char* const kClubs[] = {"Weymouth SC", "Royal Dart YC", "Hayling Island SC", "Grafham Water SC"};
const char* const kNations[] = {"GBR", "IRL", "FRA", "NED", "GER"};

// The seed plays no part here: competitor 1 is "IRL 1001" of Royal Dart YC under any seed. NAT and
// the letters of SAILNO use the same index, so they agree.
void AddCompetitors(const SeriesShape& shape)
{
    for (int c = 1; c <= shape.competitors; ++c) {
        se::COMQ.clearRecord();
        auto& r = se::COMQ.rec;
        r.HANDLE = se::NextId();
        r.SAILNO = std::string(kNations[c % 5]) + " " + std::to_string(1000 + c);
        r.BOAT = "Boat " + std::to_string(c);
        r.CLASS = "ILCA 7";
        r.CLUB = kClubs[c % 4];
        r.NAT = kNations[c % 5];
        r.HELMNAME = "Helm Surname" + std::to_string(c);
        se::COMQ.add(se::ComByHandle);
    }
}

void AddRaces(const SeriesShape& shape)
{
    for (int k = 1; k <= shape.races; ++k) {
        se::RACQ.clearRecord();
        auto& r = se::RACQ.rec;
        r.HANDLE = se::NextId();
        r.RANK = k;
        r.SAILED = 1;
        // The day stays within 1 to 28, so dates repeat in longer series: race 1 falls on day 2,
        // race 28 on day 1 and race 40 on day 13.
        r.DATE = std::to_string(1 + k % 28) + "/07/26";
        r.TIME = "11:00";
        r.STARTS = "|11:00:00|Place|Start 1|5||0||0|0||||1";
        se::RACQ.add(se::RacByHandle);
    }
}

// The code drawn for one result: 3% DNF, 2% DNC, 1% DSQ with codes, else none.
const char* DrawCode(Draw& draw, bool codes)
{
    // Returns before drawing, so a shape without codes uses random numbers for the shuffles alone.
    // With codes on, the same seed therefore gives other orders from the second race onwards.
    if (!codes) {
        return nullptr;
    }
    const int roll = draw.below(100);
    return roll < 3 ? "DNF" : roll < 5 ? "DNC" : roll < 6 ? "DSQ" : nullptr;
}

// Every race's order of finish: a shuffle of the competitors; coded boats take no place.
void AddResults(const SeriesShape& shape)
{
    Draw draw(shape.seed);
    const auto n = static_cast<std::size_t>(shape.competitors);
    const auto races = static_cast<std::size_t>(shape.races);
    // [competitor][race]: the place, or 0 for a code with its text in codes.
    std::vector<int> places(n * races, 0);
    std::vector<const char*> codes(n * races, nullptr);
    std::vector<int> order(n);
    for (std::size_t k = 0; k < races; ++k) {
        std::iota(order.begin(), order.end(), 0);
        // Fisher-Yates from the last slot down: slot i - 1 swaps with one of the slots 0 to i - 1,
        // itself included. Drawing from the whole range each time would favour some orders.
        for (std::size_t i = n; i > 1; --i) {
            std::swap(order[i - 1], order[static_cast<std::size_t>(draw.below(static_cast<int>(i)))]);
        }
        int place = 0;
        // The place rises only for boats without a code, so places have no gaps: if the second
        // boat of the order is coded, the third takes place 2.
        for (const int c : order) {
            const std::size_t at = static_cast<std::size_t>(c) * races + k;
            codes[at] = DrawCode(draw, shape.codes);
            if (codes[at] == nullptr) {
                places[at] = ++place;
            }
        }
    }
    // Finishes are drawn race by race but records are added competitor by competitor, which is why
    // both arrays are filled first. The tables' at() counts from 1, hence the + 1.
    for (std::size_t c = 0; c < n; ++c) {
        for (std::size_t k = 0; k < races; ++k) {
            se::RESQ.clearRecord();
            auto& r = se::RESQ.rec;
            r.COMHANDLE = se::COMQ.at(static_cast<long>(c) + 1).HANDLE;
            r.RACHANDLE = se::RACQ.at(static_cast<long>(k) + 1).HANDLE;
            const std::size_t at = c * races + k;
            if (codes[at] != nullptr) {
                r.RESTYPE = se::kResCode;
                r.CODE = codes[at];
            } else {
                r.RESTYPE = se::kResPlace;
                r.RECORDEDPOS = std::to_string(places[at]);
            }
            se::RESQ.add(se::ResByHandles);
        }
    }
}

} // namespace

std::string ShapeName(const SeriesShape& shape)
{
    return std::to_string(shape.competitors) + "x" + std::to_string(shape.races) + (shape.codes ? "-codes" : "");
}

// Reads what ShapeName writes, such as "500x40-codes". The name holds no seed, so the result has
// SeriesShape's default one. On failure the caller's shape is left untouched.
bool ParseShapeName(const std::string& name, SeriesShape& shape)
{
    constexpr std::string_view kCodes = "-codes";
    std::string_view text = name;
    SeriesShape parsed;
    parsed.codes = text.size() > kCodes.size() && text.substr(text.size() - kCodes.size()) == kCodes;
    if (parsed.codes) {
        text.remove_suffix(kCodes.size());
    }
    const char* end = text.data() + text.size();
    const auto competitors = std::from_chars(text.data(), end, parsed.competitors);
    // The test for the end comes before the dereference: for "500" the number uses up the text and
    // there is no character left to compare with 'x'.
    if (competitors.ec != std::errc() || competitors.ptr == end || *competitors.ptr != 'x') {
        return false;
    }
    // from_chars accepts a minus sign, so "100x-5" parses and has to be turned away by the range
    // check; "100x" fails here because no digits follow.
    const auto races = std::from_chars(competitors.ptr + 1, end, parsed.races);
    // A series holds at most 250 races; one with no competitors and no races is the empty series.
    if (races.ec != std::errc() || races.ptr != end || parsed.competitors < 0 || parsed.races < 0 ||
        parsed.races > 250) {
        return false;
    }
    shape = parsed;
    return true;
}

long ResultCount(const SeriesShape& shape)
{
    // Widened before multiplying, so the product is formed in long rather than int.
    return static_cast<long>(shape.competitors) * shape.races;
}

const std::string& BenchFolder()
{
    static const std::string folder = [] {
        // The run's own folder: nothing of another user's is ever read or written over.
        return platform::files::RunFolder();
    }();
    return folder;
}

void ConnectQuietly()
{
    // The static's initialiser runs once per process, however often this is called. The settings
    // location is set before the first PutSetting, so that both values are stored under the run's
    // folder.
    static const bool done = [] {
        const std::string settings = BenchFolder() + "/settings";
        std::filesystem::create_directories(settings);
        km::services::SetSettingsLocation(true, settings);
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        km::wiring::ConnectModules(km::services::MessageMode::Headless);
        return true;
    }();
    (void)done;
}

void ClearSeries()
{
    ConnectQuietly();
    km::wiring::ResetAll();
    se::ClearScoringTables();
    km::series_file::ResetLegacyData();
    km::services::LOGQ.clear();
}

void GenerateSeries(const SeriesShape& shape)
{
    // Whatever series was open is lost.
    ClearSeries();
    se::SER.serevent = "Open Championship " + ShapeName(shape);
    se::SER.servenue = "Weymouth and Portland";
    AddCompetitors(shape);
    AddRaces(shape);
    AddResults(shape);
    se::SER.serscoringhandle = se::NewScoringSystem(0);
    se::SCRQ.rec.RATINGSYSTEM = "None";
    se::SCRQ.rec.DISCARDLIST = shape.codes ? "1" : "0";
    se::SCRQ.put();
}

// The first call for a name generates the series and leaves it in the tables in place of the open
// one; later calls only return the path. Callers should load what they need afterwards. The
// returned reference stays valid because a std::map does not move its elements.
const std::string& SeriesFile(const SeriesShape& shape)
{
    static std::map<std::string, std::string> files;
    const std::string name = ShapeName(shape);
    auto found = files.find(name);
    if (found == files.end()) {
        GenerateSeries(shape);
        const std::string file = BenchFolder() + "/series-" + name + ".blw";
        km::series_file::SaveSeries(file, km::series_file::kModeSeriesFile);
        found = files.emplace(name, file).first;
    }
    return found->second;
}

} // namespace km::bench
