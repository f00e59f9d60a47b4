// KMHelper as a real process: a scoring run of the main side (without windows) starts it, and it
// works out the progressive handicaps of the series race by race over the link.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/log.h"
#include "kmhelper/picklist.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "platform/store/ini_store.h"
#include "tests/keelmark/helper_link/helper_conversation.h"
#include "tests/support/fixtures.h"
#include "tests/support/progressive_fleet.h"
#include "tests/support/script.h"

namespace km::helper_link::test {
namespace {

namespace se = km::series;

class HelperRunTest : public ::testing::Test {
protected:
    HelperRunTest() : programFolder_(km::services::ProgramFolder())
    {
        platform::link::SetInstanceFolder(dir_.path());
        EXPECT_TRUE(platform::link::RegisterInstance("WinSeries"));
    }
    ~HelperRunTest() override
    {
        km::services::SetProgramFolder(programFolder_);
        platform::link::ResetHelperEndpoint();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    void OpenFixture(const std::string& name)
    {
        file_ = dir_.file(name);
        std::filesystem::copy_file(km::test::FixturePath("helper_link/" + name), file_);
        ASSERT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
        se::CurrentSeriesFile = file_;
    }

    // Runs the loop until a helper has said it closed (the whole conversation can pass within one
    // turn of the loop), or a minute has passed.
    static bool HelperCameAndWent()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (const auto& row : km::services::LOGQ.rows) {
                if (row.WHAT.find("KM-Msg19 KMHelper has closed") != std::string::npos) {
                    return HelperWindow() == 0;
                }
            }
        }
        return false;
    }

    static std::string RaceRating(std::int32_t com, std::int32_t race)
    {
        return se::GetResult(com, race) ? se::RESQ.rec.RATING.str() : std::string("(no result)");
    }
    static std::string NewRating(std::int32_t com)
    {
        return se::GetCompetitor(com) ? se::COMQ.rec.NEWRATING.str() : std::string("(no competitor)");
    }

    km::test::ShortTempDir dir_;
    std::string programFolder_;
    std::string file_;
};

// Ratings 1.050, 0.980, 1.000 and 1.020; race 1 sailed in 1:00:00, 1:04:17, 1:01:40 and 1:03:00,
// race 2 in 1:01:00, 1:03:30, 1:02:10 and 1:00:20; race 3 not sailed. Worked by hand from the
// calculation's steps with the built-in weights:
//   race 1: K 0.62974, mean ratio 1.00006; GBR4 (ratio 0.9769) lies below the lower band and moves
//           by the extreme weight; K2 0.62553; scaled new ratings 1.0487, 0.9788, 1.0042, 1.0183.
//   race 2 (rated with those): GBR1 is the extreme one; scaled 1.0473, 0.9787, 1.0031, 1.0210.
struct Expected {
    std::int32_t com;
    const char* race2;
    const char* race3;
};
constexpr Expected kTable[] = {
    {11, "1.049", "1.047"},
    {12, "0.979", "0.979"},
    {13, "1.004", "1.003"},
    {14, "1.018", "1.021"},
};

TEST_F(HelperRunTest, ScoringStartsKMHelperWhichRatesEveryRaceAndTheSeriesKeepsTheRatings)
{
    OpenFixture("nhc1-two-races.blw");
    km::services::SetProgramFolder(KM_HELPER_FOLDER);
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    ASSERT_TRUE(HelperCameAndWent()) << "KMHelper did not attach and close";

    for (const Expected& row : kTable) {
        SCOPED_TRACE("competitor " + std::to_string(row.com));
        EXPECT_EQ(RaceRating(row.com, 102), row.race2);
        EXPECT_EQ(RaceRating(row.com, 103), row.race3);
        EXPECT_EQ(NewRating(row.com), row.race3);
    }

    // Saved and opened again, the series holds them.
    ASSERT_EQ(km::series_file::SaveSeries(file_, km::series_file::kModeSeriesFile), 0);
    ASSERT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
    for (const Expected& row : kTable) {
        SCOPED_TRACE("saved, competitor " + std::to_string(row.com));
        EXPECT_EQ(RaceRating(row.com, 102), row.race2);
        EXPECT_EQ(RaceRating(row.com, 103), row.race3);
        EXPECT_EQ(NewRating(row.com), row.race3);
    }
}

TEST_F(HelperRunTest, WithoutTheHelperProgramScoringSaysSoAndDoesNotTryAgain)
{
    OpenFixture("nhc1-two-races.blw");
    km::services::SetProgramFolder(dir_.path());
    {
        platform::ui::Script s;
        km::test::AnswerMyMessage(s, "Can not find KMHelper");
        ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    }
    EXPECT_EQ(HelperWindow(), -1);
    // The failed start counts as attached: the next run neither starts nor asks again.
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    EXPECT_EQ(HelperWindow(), -1);
}

TEST_F(HelperRunTest, TheHelperIsStartedWithTheSocketAndAFreshTokenThatNothingCuts)
{
    OpenFixture("nhc1-two-races.blw");
    std::ofstream(dir_.file("kmhelper")) << "";
    km::services::SetProgramFolder(dir_.path());
    std::vector<std::vector<std::string>> starts;
    platform::process::SetProgramStarter([&](const std::string& program, const std::vector<std::string>& args) {
        EXPECT_EQ(program, dir_.file("kmhelper"));
        starts.push_back(args);
        return true;
    });
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.get(i);
        se::COMQ.rec.NEWRATING = "9.999";
        se::COMQ.put();
    }
    km::scoring::HelperOutText() = "NHC1 with a name longer than twenty";
    StartHelper(platform::link::HelperStartStep::ProgressiveHandicap);
    km::scoring::HelperOutText().clear();
    StartHelper(platform::link::HelperStartStep::None);
    platform::process::SetProgramStarter(nullptr);

    ASSERT_EQ(starts.size(), 2U);
    const std::string server = platform::link::HelperLinkServer();
    // The token of each start goes in the helper's environment, never on its command line.
    // The step as the helper reads it, then the mode alone cut.
    EXPECT_EQ(starts[0], (std::vector<std::string>{server, "20", "NHC1 with a name lon"}));
    EXPECT_EQ(starts[1], (std::vector<std::string>{server}));
    // The new ratings are blanked for the helper to fill.
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        EXPECT_EQ(se::COMQ.at(i).NEWRATING.str(), "");
    }
    EXPECT_EQ(HelperWindow(), 0); // attached only when the helper says so
}

// A fleet of 2,000 boats: its competitors' text alone is longer than the link's answers once were.
// KMHelper gets the whole fleet and rates every boat, with the statistics of all of them.
TEST_F(HelperRunTest, KMHelperRatesAFleetOfTwoThousandBoatsWhole)
{
    constexpr int kBoats = 2000;
    constexpr int kRaces = 2;
    file_ = dir_.file("fleet.blw");
    std::ofstream(file_, std::ios::binary) << km::test::ProgressiveFleetSeries(kBoats, kRaces);
    ASSERT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
    se::CurrentSeriesFile = file_;
    ASSERT_EQ(se::COMQ.records(), kBoats);
    km::services::SetProgramFolder(KM_HELPER_FOLDER);
    ResetHelperLink();
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    ASSERT_TRUE(ScriptedHelper::pumpUntil(
        [] {
            for (const auto& row : km::services::LOGQ.rows) {
                if (row.WHAT.find("KMHelper has closed") != std::string::npos ||
                    row.WHAT.find("KMHelper ended") != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        20 * 60 * 1000))
        << "KMHelper did not attach and close";
    EXPECT_EQ(HelperWindow(), 0);

    const auto given = [](const std::string& rating) { return !rating.empty() && rating[0] != '('; };
    long rated = 0;
    long newRatings = 0;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const std::int32_t com = se::COMQ.at(i).HANDLE;
        rated += given(RaceRating(com, 100 + kRaces + 1)) ? 1 : 0;
        newRatings += given(NewRating(com)) ? 1 : 0;
    }
    EXPECT_EQ(rated, kBoats);
    EXPECT_EQ(newRatings, kBoats);
}

// Twenty boats whose fleets A and B alternate in entry order, the series scored as one group:
// KMHelper works each fleet once (A, then B), not once for each run of boats of one fleet in entry
// order, and rates every boat. What it traces goes to a file of the test's.
TEST_F(HelperRunTest, KMHelperWorksEachFleetOnceWhenTheFleetsAlternateInEntryOrder)
{
    constexpr int kBoats = 20;
    constexpr int kRaces = 2;
    file_ = dir_.file("fleets.blw");
    std::ofstream(file_, std::ios::binary) << km::test::ProgressiveFleetSeries(kBoats, kRaces, {"A", "B"});
    ASSERT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
    se::CurrentSeriesFile = file_;
    km::services::SetProgramFolder(KM_HELPER_FOLDER);
    ResetHelperLink();
    const std::string trace = dir_.file("kmhelper-trace.txt");
    platform::process::SetProgramStarter([&trace](const std::string& program, const std::vector<std::string>& args,
                                                  const platform::process::Environment& environment) {
        QStringList arguments;
        for (const std::string& arg : args) {
            arguments << QString::fromStdString(arg);
        }
        QProcess helper;
        helper.setProgram(QString::fromStdString(program));
        helper.setArguments(arguments);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            variables.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        helper.setProcessEnvironment(variables);
        helper.setStandardErrorFile(QString::fromStdString(trace));
        return helper.startDetached();
    });
    const auto scored = km::scoring::ScoreSeriesGroups();
    platform::process::SetProgramStarter(nullptr);
    ASSERT_EQ(scored, km::scoring::ScoringOutcome::Completed);
    ASSERT_TRUE(HelperCameAndWent()) << "KMHelper did not attach and close";

    std::istringstream lines(km::test::ReadBytes(trace));
    std::vector<std::string> fleetsWorked;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("KMH FleetUse - ", 0) == 0) {
            fleetsWorked.push_back(line.substr(std::string("KMH FleetUse - ").size()));
        }
    }
    EXPECT_EQ(fleetsWorked, std::vector<std::string>{"B"})
        << "a fleet was worked once for each run of its boats in entry order";
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const std::int32_t com = se::COMQ.at(i).HANDLE;
        SCOPED_TRACE("competitor " + std::to_string(com));
        EXPECT_NE(RaceRating(com, 100 + kRaces + 1), "");
        EXPECT_EQ(NewRating(com), RaceRating(com, 100 + kRaces + 1));
    }
}

// The lines of a series text of km::test::ProgressiveFleetSeries whose competitors and results are
// those of the boats in `fleet` alone (each boat's fleet by its letter, '-' for none).
std::string OneFleetOnly(const std::string& series, const std::string& fleets, char fleet)
{
    std::istringstream lines(series);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const bool boats =
            line.rfind("\"comp", 0) == 0 || line.rfind("\"rrestyp\"", 0) == 0 || line.rfind("\"rele\"", 0) == 0;
        if (boats) {
            // The third field is the boat's handle: 10000 and its number.
            std::size_t at = 0;
            for (int field = 0; field < 2; ++field) {
                at = line.find("\",\"", at) + 3;
            }
            const int boat = std::stoi(line.substr(at, line.find('"', at) - at)) - 10000;
            if (fleets.at(static_cast<std::size_t>(boat - 1)) != fleet) {
                continue;
            }
        }
        kept += line + "\n";
    }
    return kept;
}

// Fourteen boats of fleets A and B, three of them without a fleet, scored as one group: KMHelper
// works the boats without a fleet as a fleet of their own wherever the first of them stands in
// entry order, and every boat ends with the ratings it gets when its fleet's boats alone are scored.
TEST_F(HelperRunTest, BoatsWithoutAFleetAreRatedAsAFleetOfTheirOwnWhereverTheyStand)
{
    constexpr int kRaces = 3;
    struct Case {
        const char* what;
        std::string fleets; // each boat's, in entry order; '-' none
    };
    const Case cases[] = {
        {"first", "-ABAB-ABABA-BA"},
        {"between two fleets", "A-BAB-ABABA-BA"},
        {"last", "ABAB-ABAB-BA-A"},
    };
    // Each boat's ratings for races 2 to 4 and its new rating, by handle.
    const auto scored = [this](const std::string& series) {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << series;
        EXPECT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
        se::CurrentSeriesFile = file_;
        ResetHelperLink();
        km::services::LOGQ.clear();
        EXPECT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
        EXPECT_TRUE(HelperCameAndWent()) << "KMHelper did not attach and close";
        std::map<std::string, std::string> ratings;
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            const std::int32_t com = se::COMQ.at(i).HANDLE;
            for (int race = 2; race <= kRaces + 1; ++race) {
                ratings[std::to_string(com) + " race " + std::to_string(race)] = RaceRating(com, 100 + race);
            }
            ratings[std::to_string(com) + " new"] = NewRating(com);
        }
        return ratings;
    };
    file_ = dir_.file("fleets.blw");
    km::services::SetProgramFolder(KM_HELPER_FOLDER);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the boats without a fleet ") + c.what);
        std::vector<std::string> fleets;
        for (const char f : c.fleets) {
            fleets.emplace_back(f == '-' ? "" : std::string(1, f));
        }
        const std::string series = km::test::ProgressiveFleetSeries(static_cast<int>(fleets.size()), kRaces, fleets);
        std::map<std::string, std::string> alone;
        for (const char fleet : {'A', 'B', '-'}) {
            const auto ratings = scored(OneFleetOnly(series, c.fleets, fleet));
            alone.insert(ratings.begin(), ratings.end());
        }
        ASSERT_EQ(alone.size(), 14U * 4);
        ASSERT_EQ(std::count_if(alone.begin(), alone.end(),
                                [](const auto& value) { return value.second.empty() || value.second[0] == '('; }),
                  0);
        auto together = scored(series);
        std::vector<std::string> differing;
        for (const auto& [what, value] : alone) {
            if (together[what] != value) {
                differing.push_back(what + ": " + together[what] + " (alone " + value + ")");
            }
        }
        EXPECT_EQ(differing, std::vector<std::string>{}) << differing.size() << " of 56 differ";
    }
}

// The main side sends the texts of a 2,000-boat fleet of 40 races whole: its competitors, one
// race's results and all results at once.
TEST_F(HelperRunTest, TheTextsOfATwoThousandBoatFortyRaceFleetAreSentWhole)
{
    file_ = dir_.file("fleet.blw");
    std::ofstream(file_, std::ios::binary) << km::test::ProgressiveFleetSeries(2000, 40);
    ASSERT_EQ(km::series_file::LoadSeries(file_, true, true, false), 0);
    ResetHelperLink();
    constexpr char kToken[] = "33333333333333333333333333333333";
    platform::link::SetHelperToken(kToken, "kmhelper");
    ScriptedHelper helper;
    ASSERT_TRUE(helper.attach(kToken));
    struct Asked {
        Msg number;
        std::string text;
        std::string first; // lines of the first and the last boat
        std::string last;
    };
    const Asked asked[] = {
        {Msg::Competitors, "", "\"compsailno\",\"GBR1\",\"10001\",\"\"\r",
         "\"compsailno\",\"GBR2000\",\"12000\",\"\"\r"},
        {Msg::Results, "140", "\",\"10001\",\"140\"\r", "\",\"12000\",\"140\"\r"},
        {Msg::Results, "", "\",\"10001\",\"101\"\r", "\",\"12000\",\"140\"\r"},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE("message " + std::to_string(platform::link::NumberOf(a.number)) + " \"" + a.text + "\"");
        helper.send(a.number, a.text);
        const auto reply = helper.await(10 * 60 * 1000);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->number, a.number);
        EXPECT_NE(reply->text.find(a.first), std::string::npos);
        EXPECT_NE(reply->text.find(a.last), std::string::npos);
    }
}

// With Fedlink attached, a scoring run that queues handicap work still starts KMHelper.
TEST_F(HelperRunTest, WithFedlinkAttachedScoringStartsKMHelper)
{
    OpenFixture("nhc1-two-races.blw");
    std::ofstream(dir_.file("kmhelper")) << "";
    km::services::SetProgramFolder(dir_.path());
    ResetHelperLink();
    constexpr char kFedlinkToken[] = "22222222222222222222222222222222";
    platform::link::SetHelperToken(kFedlinkToken, "fedlink");
    ScriptedHelper fedlink;
    ASSERT_TRUE(fedlink.attach(kFedlinkToken));
    ASSERT_TRUE(ScriptedHelper::pumpUntil([] { return FedlinkWindow() > 0; }));

    std::vector<std::string> started;
    platform::process::SetProgramStarter([&](const std::string& program, const std::vector<std::string>&) {
        started.push_back(program);
        return true;
    });
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    platform::process::SetProgramStarter(nullptr);
    EXPECT_EQ(started, std::vector<std::string>{dir_.file("kmhelper")});
    // Fedlink was told nothing meant for KMHelper.
    EXPECT_FALSE(fedlink.await(300).has_value());
    ResetHelperLink();
}

// Another instance opened a series of its own after this one opened its series, so the recent
// list begins with that one. Scoring this series starts KMHelper, which finds the series it works
// for (and puts its workbook beside) as the first recent series: as it starts, that is this
// instance's series, and the other one stays in the list.
TEST_F(HelperRunTest, KMHelperStartsWithTheSeriesItScoresFirstInTheRecentSeries)
{
    OpenFixture("nhc1-two-races.blw");
    const std::string other = dir_.file("other.blw");
    std::filesystem::copy_file(file_, other);
    platform::store::ChangeSet othersList; // as the other instance writes it when it opens its series
    othersList.set("Picklist", "Pick1", other);
    othersList.set("Picklist", "Pick2", file_);
    ASSERT_TRUE(platform::store::SettingsStore().apply(othersList));
    std::string error;
    ASSERT_EQ(kmhelper::PicklistSeriesFile(dir_.path(), error), other);

    std::ofstream(dir_.file("kmhelper")) << "";
    km::services::SetProgramFolder(dir_.path());
    std::vector<std::string> seenAtStart;
    platform::process::SetProgramStarter([&](const std::string&, const std::vector<std::string>&) {
        std::string notFound;
        seenAtStart.push_back(kmhelper::PicklistSeriesFile(dir_.path(), notFound) + notFound);
        return true;
    });
    const auto scored = km::scoring::ScoreSeriesGroups();
    platform::process::SetProgramStarter(nullptr);
    ASSERT_EQ(scored, km::scoring::ScoringOutcome::Completed);
    EXPECT_EQ(seenAtStart, std::vector<std::string>{file_});
    EXPECT_EQ(platform::store::SettingsStore().read("Picklist", "Pick2").value_or(""), other);
}

// A helper program that is there but cannot be run: the system's reason, not "not found".
TEST_F(HelperRunTest, AHelperProgramThatCannotRunIsReportedWithTheSystemsReason)
{
    struct Case {
        const char* content;
        std::filesystem::perms perms;
        const char* message;
    };
    const Case cases[] = {
        {"#!/bin/sh\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
         "ShellExecute() error code 13 (Permission denied)"},
        {"not a program", std::filesystem::perms::owner_all, "ShellExecute() error code 8 (Exec format error)"},
        {"#!/nowhere/sh\n", std::filesystem::perms::owner_all,
         "ShellExecute() error code 2 (No such file or directory)"}, // its interpreter is missing
    };
    OpenFixture("nhc1-two-races.blw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        km::test::TempDir folder;
        std::ofstream(folder.file("kmhelper")) << c.content;
        std::filesystem::permissions(folder.file("kmhelper"), c.perms);
        km::services::SetProgramFolder(folder.path());
        {
            platform::ui::Script s;
            km::test::AnswerMyMessage(s, c.message);
            StartHelper(platform::link::HelperStartStep::ProgressiveHandicap);
            EXPECT_TRUE(s.finished());
        }
        EXPECT_EQ(HelperWindow(), -1);
    }
}

} // namespace
} // namespace km::helper_link::test
