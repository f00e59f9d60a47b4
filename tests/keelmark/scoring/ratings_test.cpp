/*
 * Checks that ratings load from a folder of csv files into RATLIBQ, and that classes can be picked
 * out of that library. A test names a folder in the settings, calls LoadRatings and compares the
 * rows and the log with what it expects. The library and the log are shared by the whole program,
 * so the fixture empties them before each test and keeps the settings in a temporary folder.
 */
#include "keelmark/scoring/ratings.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_io.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_book.h"
#include "tests/support/script.h"

namespace km::scoring {

using namespace km::series;
namespace {

namespace fs = std::filesystem;

class Ratings : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        oldXdg_ = xdg != nullptr ? xdg : "";
        // Settings are redirected before a test writes one, so the tests do not change those of
        // the person running them.
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        fs::create_directories(dir_.file("program"));
        km::services::SetSettingsLocation(false, dir_.file("program"));
        km::services::SetProgramFolder(dir_.file("program"));
        km::wiring::ResetAll();
        RATLIBQ.clear();
        km::services::LOGQ.clear();
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        km::services::SetProgramFolder("");
        RATLIBQ.clear();
        km::wiring::ResetAll();
    }

    // LoadRatings looks this setting up at each call, so a test can switch folders between two
    // loads.
    static void UseFolder(const std::string& folder) { km::services::PutSetting("Options", "MyRatingsPath", folder); }

    // Row numbers start at 1. A rating without wind ratings ends in a bare bar, as in
    // PY|Laser|1100|.
    static std::vector<std::string> Rows(const platform::tables::Table<RatLibRecord>& table)
    {
        std::vector<std::string> rows;
        for (long i = 1; i <= table.records(); ++i) {
            const RatLibRecord& r = table.at(i);
            rows.push_back(r.SCHEME.str() + "|" + r.CLASS.str() + "|" + r.RATING.str() + "|" + r.WINDRATS.str());
        }
        return rows;
    }

    static std::string Log()
    {
        std::string text;
        for (const auto& row : km::services::LOGQ.rows) {
            text += row.WHAT + "\n";
        }
        return text;
    }

    km::test::TempDir dir_;
    std::string oldXdg_;
};

TEST_F(Ratings, GoodLinesLoadAndBadOnesAreSkipped)
{
    UseFolder(km::test::FixturePath("ratings/club"));
    EXPECT_EQ(LoadRatings(), 0);
    // IRC and Irc both stay as spelled, so whatever looks a scheme up later has to ignore case.
    EXPECT_EQ(Rows(RATLIBQ), (std::vector<std::string>{
                                 "PY|Laser|1100|", "IRC|Class B|1.010|",
                                 "SCHRS|Tornado|0.927|",                     // "scr" is SCHRS
                                 "PY|Laser, Radial|1150|1.10,1.12,1.15",     // quoted values keep their commas
                                 "Irc|" + std::string(100, 'C') + "|0.995|", // a long class is cut
                                 "PY|Extra columns|1200|",
                                 "PY|Tabin name|1300|", // control characters go, the CR of CR LF too
                             }));
    // Skipped: the heading (its rating is a word), ;comments, 11OO, a blank line, a blank scheme and
    // the line of notes.txt, which is no "*.csv" file.
    const std::string log = Log();
    EXPECT_NE(log.find("Loading ratings from " + km::test::FixturePath("ratings/club")), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded 7 ratings"), std::string::npos) << log;
}

TEST_F(Ratings, FilesLoadInNameOrderKeepingDuplicates)
{
    UseFolder(km::test::FixturePath("ratings/two-files"));
    EXPECT_EQ(LoadRatings(), 0);
    EXPECT_EQ(Rows(RATLIBQ), (std::vector<std::string>{"PY|Laser|1100|", "PY|Laser|1099|", "SCHRS|Laser|0.987|"}));
}

TEST_F(Ratings, FolderWithoutRatingFilesEmptiesTheLibrary)
{
    UseFolder(km::test::FixturePath("ratings/two-files"));
    // Fills the library first, so that 0 records afterwards shows it was emptied and not just
    // never filled.
    LoadRatings();
    UseFolder(km::test::FixturePath("ratings/no-csv"));
    EXPECT_EQ(LoadRatings(), 0);
    EXPECT_EQ(RATLIBQ.records(), 0);
    EXPECT_NE(Log().find("No rating files present"), std::string::npos);
}

TEST_F(Ratings, BlankOptionReadsTheProgramsRatingsFolder)
{
    // No UseFolder call comes before this, so the option is unset and Ratings under the program
    // folder is read.
    fs::create_directories(dir_.file("program/Ratings"));
    fs::copy_file(km::test::FixturePath("ratings/two-files/a.csv"), dir_.file("program/Ratings/py.csv"));
    EXPECT_EQ(LoadRatings(), 0);
    EXPECT_EQ(Rows(RATLIBQ), std::vector<std::string>{"PY|Laser|1100|"});

    fs::remove_all(dir_.file("program/Ratings")); // not there: no message, an empty library
    EXPECT_EQ(LoadRatings(), 0);
    EXPECT_EQ(RATLIBQ.records(), 0);
}

TEST_F(Ratings, MissingConfiguredFolderIsReportedAndKeepsTheLibrary)
{
    UseFolder(km::test::FixturePath("ratings/two-files"));
    LoadRatings();
    UseFolder(dir_.file("nowhere"));
    {
        platform::ui::Script s;
        s.message("The rating file folder does not exist - " + dir_.file("nowhere") +
                  ".  Please check your setting in the Global options Folders tab.");
        // A missing folder returns 1 and leaves the three earlier rows, whereas a folder without
        // csv files returns 0 and empties the library.
        EXPECT_EQ(LoadRatings(), 1);
    }
    EXPECT_EQ(RATLIBQ.records(), 3);
}

TEST_F(Ratings, DamagedFileNeverCrashes)
{
    fs::create_directories(dir_.file("damaged"));
    std::string bytes = "PY,\"never closed,1100\nIRC,X,1\r\n";
    // The explicit length is needed: without it the string would end at the leading zero byte and
    // lose the other two.
    bytes += std::string("\0\xff\x1a", 3) + "PY,After ctrl-z,1\n";
    {
        std::FILE* f = std::fopen(dir_.file("damaged/bad.csv").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    UseFolder(dir_.file("damaged"));
    EXPECT_EQ(LoadRatings(), 0);
    EXPECT_EQ(RATLIBQ.records(), 0); // the open quote swallows the rest, whose rating is no number
}

TEST_F(Ratings, FileThatCannotBeOpenedStopsLoadingAndKeepsWhatWasRead)
{
    // A file listed in the folder that cannot be read.
    fs::create_directories(dir_.file("unreadable"));
    fs::copy_file(km::test::FixturePath("ratings/two-files/a.csv"), dir_.file("unreadable/a.csv"));
    {
        // The temporary stream closes at the end of this statement, so the text is written before
        // b.csv is made unreadable.
        std::ofstream(fs::path(dir_.file("unreadable")) / "b.csv") << "IRC,Never read,1\n";
    }
    const platform::files::ScopedUnreadableFile unreadable(dir_.file("unreadable/b.csv"));
    {
        // This name sorts after b.csv; its row missing from the library shows that loading stops
        // there and does not skip ahead.
        std::ofstream(fs::path(dir_.file("unreadable")) / "c.csv") << "IRC,After,1\n";
    }
    UseFolder(dir_.file("unreadable"));
    {
        platform::ui::Script s;
        s.message(); // the platform's text for the error
        // Still 0, unlike the missing folder: the failure shows in the message and the log.
        EXPECT_EQ(LoadRatings(), 0);
    }
    EXPECT_EQ(Rows(RATLIBQ), std::vector<std::string>{"PY|Laser|1100|"});
    const std::string log = Log();
    EXPECT_TRUE(km::test::LoggedEntry("Cannot open " + dir_.file("unreadable") + "/b.csv")) << log;
    // The final count is not logged after a stop. The search does not match the opening line,
    // which says Loading.
    EXPECT_EQ(log.find("Loaded"), std::string::npos) << log;
}

class RatingClassList : public Ratings {
protected:
    void SetUp() override
    {
        // The base must run first: it clears the library and sets up the settings that UseFolder
        // then writes to.
        Ratings::SetUp();
        UseFolder(km::test::FixturePath("ratings/club"));
        LoadRatings();
    }
    static void UseRatingSystem(std::int32_t handle, const char* system)
    {
        SCRQ.clearRecord();
        SCRQ.rec.HANDLE = handle;
        SCRQ.rec.RATINGSYSTEM = system;
        SCRQ.add();
    }
};

TEST_F(RatingClassList, NamedSystemIgnoresCaseAndTheAllFlag)
{
    platform::tables::Table<RatLibRecord> list;
    // The first flag asks for every scheme and the second for lower-cased classes. A given name
    // overrides the first: schrs with both flags set still gives one row. A fill replaces what the
    // list held, here two rows by one.
    FillRatingClassList(list, false, false, "irc");
    ASSERT_EQ(list.records(), 2);
    EXPECT_EQ(list.at(1).CLASS.str(), "Class B");
    EXPECT_EQ(list.at(2).SCHEME.str(), "Irc");
    FillRatingClassList(list, true, true, "schrs");
    ASSERT_EQ(list.records(), 1);
    EXPECT_EQ(list.at(1).CLASS.str(), "tornado"); // lower-cased copy
    EXPECT_EQ(RATLIBQ.at(3).CLASS.str(), "Tornado");
}

TEST_F(RatingClassList, WithoutANameTakesAllOrTheSystemsInUse)
{
    platform::tables::Table<RatLibRecord> list;
    FillRatingClassList(list, false, false, "");
    EXPECT_EQ(list.records(), 0); // no scoring system uses a rating system
    FillRatingClassList(list, true, false, "");
    EXPECT_EQ(list.records(), RATLIBQ.records());

    UseRatingSystem(1, "None");
    UseRatingSystem(2, "SCHRS");
    UseRatingSystem(3, "irc");
    FillRatingClassList(list, false, false, " ");
    // A name of one space counts as none. Rows come in library order and not in that of the
    // systems: SCHRS was added before irc, yet stands between the two spellings of IRC. PY is left
    // out because no system uses it.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"IRC|Class B|1.010|", "SCHRS|Tornado|0.927|",
                                                    "Irc|" + std::string(100, 'C') + "|0.995|"}));
}

} // namespace
} // namespace km::scoring
