// The columns of the results that a load fills as it reads a file's results in order: the first
// scoring after it must find, and leave, exactly what a walk over every result would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/scoring/prepared_results.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"

namespace km::scoring::test {
namespace {

namespace sf = km::series_file;

// One result of competitor 7, in a race of its own, as its records give it ("" leaves a key out),
// and whether a walk would leave it as it is.
struct AwkwardResult {
    const char* kind;
    const char* place;
    const char* code;
    const char* codePoints;
    const char* points;
    const char* position;
    const char* discard;
    const char* laps;
    const char* otherKey; // one more record, with `otherValue`
    const char* otherValue;
    bool quiet;
};

const AwkwardResult kAwkward[] = {
    {"1", "3", "", "", "", "", "", "", "", "", true},
    {"1", "", "", "", "", "", "", "", "", "", false},   // a place without one: tidied away
    {"1", "0", "", "", "", "", "", "", "", "", false},  // a place of 0: likewise
    {"1", "x2", "", "", "", "", "", "", "", "", false}, // not digits, read as 0
    {"1", "12.5", "", "", "", "", "", "", "", "", true},
    {"1", "1234567890", "", "", "", "", "", "", "", "", true},
    {"1", "-4", "", "", "", "", "", "2", "", "", true},
    {"1", "5", "", "", "3.50", "2", "1", "", "", "", false}, // points a scoring gave, not kept yet
    {"1", "6", "", "", "13.0", "4a", "", "0", "", "", false},
    {"1", "7", "", "", "", "3", "1", " 0 ", "", "", true},
    {"3", "", "DNF", "", "", "", "", "", "", "", true},
    {"3", "2", "RDG", "3.50", "", "", "", "", "", "", true},
    {"3", "", "ZFP", "abc", "", "", "", "", "", "", true},
    {"3", "", "", "", "", "", "", "", "", "", false}, // a code without one
    {"3", "", "DNC", "", "", "", "", "", "rrset", "1", false},
    {"1", "8", "", "", "", "", "", "", "rcor", "1:02:03", false},
    {"2", "", "", "", "", "", "", "", "rele", "0:41:10", true},
    {"2", "", "", "", "", "", "", "", "", "", false},
    {"4", "", "", "", "", "", "", "", "rft", "12:01:02", true},
    {"0", "", "", "", "", "", "", "", "rlps", "3", true},
    {"7", "9", "", "", "", "", "", "", "", "", true},
    {"-1", "9", "", "", "", "", "", "", "", "", false},
};

std::string Record(const std::string& key, const std::string& value, int com, int race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + (com != 0 ? std::to_string(com) : std::string()) + "\",\"" +
           (race != 0 ? std::to_string(race) : std::string()) + "\"\r\n";
}

// A series of two competitors, the first with the awkward results, the second with a place in every
// race; `extra` is put after them.
std::string AwkwardSeries(const std::string& extra = "")
{
    std::string text = Record("serversion", "2.25.10", 0, 0) + Record("serscoringhandle", "1", 0, 0) +
                       Record("scrname", "Appendix A", 1, 0) + Record("scrparent", "0", 1, 0) +
                       Record("scrpointssystem", "Low point", 1, 0) + Record("scrratingsystem", "None", 1, 0) +
                       Record("compsailno", "GBR7", 7, 0) + Record("compsailno", "GBR8", 8, 0);
    const int races = static_cast<int>(std::size(kAwkward));
    for (int r = 0; r < races; ++r) {
        text += Record("racerank", std::to_string(r + 1), 0, 31 + r) +
                Record("racestart", "|||Start 1|||0||0|0||||1", 0, 31 + r);
    }
    for (int r = 0; r < races; ++r) {
        const AwkwardResult& a = kAwkward[r];
        const std::pair<const char*, const char*> fields[] = {
            {"rrestyp", a.kind},  {"rrecpos", a.place}, {"rcod", a.code}, {"rcodpts", a.codePoints}, {"rpts", a.points},
            {"rpos", a.position}, {"rdisc", a.discard}, {"rlps", a.laps}, {a.otherKey, a.otherValue}};
        for (const auto& [key, value] : fields) {
            if (*key != '\0' && *value != '\0') {
                text += Record(key, value, 7, 31 + r);
            }
        }
    }
    for (int r = 0; r < races; ++r) {
        text += Record("rrestyp", "1", 8, 31 + r) + Record("rrecpos", "1", 8, 31 + r);
    }
    return text + extra;
}

// Every field of every result a walk or a scoring may write, in RESQ's order.
std::vector<std::string> ResultFields()
{
    std::vector<std::string> fields;
    for (long p = 1; p <= se::RESQ.records(); ++p) {
        const ResRecord& r = se::RESQ.at(p);
        fields.push_back(std::to_string(r.COMHANDLE) + "/" + std::to_string(r.RACHANDLE) + " " +
                         std::to_string(r.RESTYPE) + " [" + r.RECORDEDPOS.str() + "] [" + r.CODE.str() + "] [" +
                         r.CODEPOINTS.str() + "] [" + r.POINTS.str() + "] [" + r.CACHEPOINTS.str() + "] [" +
                         r.POSITION.str() + "] " + std::to_string(r.DISCARD) + " [" + r.LAPS.str() + "] [" +
                         r.CORRECTED.str() + "] " + std::to_string(r.RESET));
    }
    return fields;
}

// What the columns hold of every result, field by field, in RESQ's order.
std::vector<std::string> Columns(const PreparedResults& columns)
{
    std::vector<std::string> held;
    for (long p = 1; p <= se::RESQ.records(); ++p) {
        const ResultFacts f = columns.facts(p);
        ResultColumns::Digits digits;
        const ResultColumns::Shown shown = columns.shown(p, digits);
        held.push_back(std::to_string(columns.competitor(p)) + "/" + std::to_string(columns.race(p)) + " " +
                       std::to_string(f.kind) + " " + std::to_string(f.recorded) + " [" + std::string(f.code) + "] " +
                       std::to_string(f.facts) + " " + std::to_string(f.points) + " stale " +
                       std::to_string(columns.pointsStale(p)) + std::to_string(columns.discardStale(p)) + " shown " +
                       std::to_string(shown.known));
    }
    return held;
}

class LoadedColumnsTest : public EngineTest {
protected:
    // Each load into a series emptied as at the start, so that the handles it numbers are the same.
    void reset()
    {
        km::wiring::ResetAll();
        sv::SetSettingsLocation(true, dir_.path());
    }
    void load(const std::string& text, bool withColumns)
    {
        reset();
        ASSERT_EQ(sf::LoadSeriesFromText(text, true, true), 0);
        if (!withColumns) {
            se::LoadedResultColumns().giveUpLoad();
        }
    }
    void loadFile(const std::string& path, bool withColumns)
    {
        reset();
        ASSERT_EQ(sf::LoadSeries(path, true, true, false), 0) << path;
        if (!withColumns) {
            se::LoadedResultColumns().giveUpLoad();
        }
    }
    // The series scored (or stopped by a fault of the series) and saved, as the file's bytes.
    std::string scoredBytes()
    {
        (void)ScoreSeriesGroups();
        const std::string file = dir_.file("scored.blw");
        EXPECT_EQ(sf::SaveSeries(file, sf::kModeSeriesFile), 0);
        return km::test::ReadBytes(file);
    }
    km::test::TempDir dir_;
};

TEST_F(LoadedColumnsTest, TheColumnsALoadFillsAreThoseAWalkOverTheLoadedResultsTakes)
{
    load(AwkwardSeries(), true);
    ASSERT_TRUE(se::LoadedResultColumns().factsCurrent());
    std::vector<long> notQuiet;
    for (std::size_t k = 0; k < std::size(kAwkward); ++k) {
        if (!kAwkward[k].quiet) {
            notQuiet.push_back(static_cast<long>(k) + 1);
        }
    }
    EXPECT_EQ(se::LoadedResultColumns().notQuietLoaded(), notQuiet);

    PreparedResults fromLoad;
    PrepareResultsForScoring(&fromLoad);
    ASSERT_TRUE(fromLoad.factsCurrent());
    EXPECT_FALSE(se::LoadedResultColumns().current()); // taken by the scoring
    const std::vector<std::string> columnsFromLoad = Columns(fromLoad);
    const std::vector<std::string> recordsFromLoad = ResultFields();

    load(AwkwardSeries(), false);
    PreparedResults walked;
    PrepareResultsForScoring(&walked);
    ASSERT_TRUE(walked.factsCurrent());
    EXPECT_EQ(Columns(walked), columnsFromLoad);
    EXPECT_EQ(ResultFields(), recordsFromLoad);
}

TEST_F(LoadedColumnsTest, ScoringALoadedSeriesSavesTheSameBytesWithOrWithoutTheLoadsColumns)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(km::test::FixturePath("scoring"))) {
        if (entry.path().extension() == ".blw") {
            files.push_back(entry.path().string());
        }
    }
    for (const char* name : {"series/club-4x3.blw", "series/points-12-races.blw"}) {
        files.push_back(km::test::FixturePath(name));
    }
    ASSERT_GT(files.size(), 10U);
    for (const auto& fixture : files) {
        // Loaded and saved once as it stands, so that each load reads the same handles (a system
        // without one is numbered anew at every load).
        loadFile(fixture, false);
        const std::string file = dir_.file("source.blw");
        ASSERT_EQ(sf::SaveSeries(file, sf::kModeSeriesFile), 0);
        loadFile(file, true);
        const std::string withColumns = scoredBytes();
        // Scored again, as after opening the saved file.
        const std::string again = dir_.file("again.blw");
        std::filesystem::copy_file(dir_.file("scored.blw"), again, std::filesystem::copy_options::overwrite_existing);
        loadFile(again, true);
        const std::string reloaded = scoredBytes();
        loadFile(file, false);
        EXPECT_EQ(scoredBytes(), withColumns) << fixture;
        loadFile(again, false);
        EXPECT_EQ(scoredBytes(), reloaded) << fixture;
    }
    // A series never scored, whose quiet results the first scoring leaves unwalked (saved first, so
    // that each load reads the same handles).
    load(AwkwardSeries(), false);
    const std::string awkward = dir_.file("awkward.blw");
    ASSERT_EQ(sf::SaveSeries(awkward, sf::kModeSeriesFile), 0);
    loadFile(awkward, true);
    ASSERT_TRUE(se::LoadedResultColumns().factsCurrent());
    const std::string withColumns = scoredBytes();
    loadFile(awkward, false);
    EXPECT_EQ(scoredBytes(), withColumns);
}

TEST_F(LoadedColumnsTest, AResultChangedAfterTheLoadIsTakenAsItStandsByTheFirstScoring)
{
    load(AwkwardSeries(), true);
    ASSERT_EQ(se::RESQ.at(1).RECORDEDPOS.str(), "3");
    se::RESQ.change(1, [](ResRecord& res) { res.RECORDEDPOS = "5"; });
    PreparedResults prepared;
    PrepareResultsForScoring(&prepared);
    ASSERT_TRUE(prepared.factsCurrent());
    EXPECT_EQ(prepared.facts(1).recorded, 5);
}

} // namespace
} // namespace km::scoring::test
