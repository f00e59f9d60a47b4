#include "tools/headless/score_series_run.h"

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_io.h"
#include "platform/files/run_files.h"
#include "platform/store/ini_store.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using km::test::FixturePath;
using km::test::TempDir;

struct RunCase {
    const char* series; // a fixture under scoring/, with its expected summary beside it
    long replacements;  // how often the run replaces the settings file
};

// A run in a settings folder of its own, as the tool makes one.
class ScoreSeriesRun : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override { km::services::SetSettingsLocation(true, dir_.path()); }
    void TearDown() override { km::services::SetSettingsLocation(false, ""); }
    std::string settingsFile() const { return dir_.file("keelmark.ini"); }

    TempDir dir_;
};

// Load, scoring and save each remember settings; a run writes them all in one replacement of the
// file (a run that stops has nothing to remember), and they are all there afterwards.
TEST_P(ScoreSeriesRun, WritesTheSettingsFileAtMostOnce)
{
    const std::string series = std::string("scoring/") + GetParam().series;
    const long before = platform::store::FileReplacements();
    EXPECT_EQ(ScoreSeriesFile(FixturePath(series + ".blw"), dir_.file("scored.blw"), FixturePath(series + ".expected")),
              0);
    EXPECT_EQ(platform::store::FileReplacements() - before, GetParam().replacements);
    if (GetParam().replacements == 0) {
        return;
    }
    EXPECT_EQ(platform::store::PortableStore().read("Remember", "SelClassShowAll"), "0");
    EXPECT_EQ(platform::store::PortableStore().read("Remember", "SerEvent"),
              km::services::GetSetting("Remember", "SerEvent", "?"));
    struct stat info {};
    ASSERT_EQ(stat(settingsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(Series, ScoreSeriesRun,
                         testing::Values(RunCase{"lowpoint-discards", 1}, RunCase{"medal-race", 1},
                                         RunCase{"fault-no-dnc-code", 0}));

// A run as the tool makes it, with its settings in the run's own folder: the scored series is made
// durable (written beside the old file, synced, renamed over it, and the rename synced), and the
// settings, which go with the run's folder, are written once and never synced.
TEST(ScoreSeriesRunOfTheTool, MakesTheScoredFileDurableAndSyncsNothingElse)
{
    const std::string settings = platform::files::RunFolder() + "/settings";
    std::filesystem::create_directory(settings);
    km::services::SetSettingsLocation(true, settings);
    TempDir dir;
    const std::string scored = dir.file("scored.blw");
    {
        std::ofstream old(scored, std::ios::binary);
        old << "\"serevent\",\"old\",\"\",\"\"\r\n";
    }
    std::filesystem::create_hard_link(scored, dir.file("kept.blw"));
    const long syncs = platform::files::OutputSyncs();
    const long replacements = platform::store::FileReplacements();
    const std::string series = "scoring/lowpoint-discards";
    EXPECT_EQ(ScoreSeriesFile(FixturePath(series + ".blw"), scored, FixturePath(series + ".expected")), 0);
    EXPECT_EQ(platform::files::OutputSyncs() - syncs, 2);
    EXPECT_EQ(platform::store::FileReplacements() - replacements, 1);
    EXPECT_TRUE(std::filesystem::exists(settings + "/keelmark.ini"));
    // The old file was not written over: its other name still holds its bytes.
    EXPECT_EQ(km::test::ReadBytes(dir.file("kept.blw")), "\"serevent\",\"old\",\"\",\"\"\r\n");
    EXPECT_NE(km::test::ReadBytes(scored), km::test::ReadBytes(dir.file("kept.blw")));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"kept.blw", "scored.blw"})); // no temporary or backup behind
    km::services::SetSettingsLocation(false, "");
    std::filesystem::remove_all(settings);
}

// OUT is a link to a series, pointed at a file of another kind after the save looked at it (here:
// while the backup is copied, the series being another user's file): the file the save would
// replace is looked at again as it is replaced, is no series file, and stays as it is.
TEST(ScoreSeriesRunOfTheTool, ALinkPointedAtAnotherKindOfFileDuringTheSaveLeavesThatFileAlone)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "only root can give the series to another user, so that its backup is copied";
    }
    const std::string settings = platform::files::RunFolder() + "/settings";
    std::filesystem::create_directory(settings);
    km::services::SetSettingsLocation(true, settings);
    TempDir dir;
    const std::string old = "\"serevent\",\"old\",\"\",\"\"\r\n";
    km::test::WriteBytes(dir.file("real.blw"), old);
    ASSERT_EQ(::chown(dir.file("real.blw").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    km::test::WriteBytes(dir.file("notes.txt"), "my notes");
    std::filesystem::create_symlink("real.blw", dir.file("scored.blw"));
    {
        const platform::files::ScopedAroundRename backup(dir.file("scored.bl~"), [&] {
            std::filesystem::remove(dir.file("scored.blw"));
            std::filesystem::create_symlink("notes.txt", dir.file("scored.blw"));
        });
        const std::string series = "scoring/lowpoint-discards";
        const km::services::MessageCatcher caught;
        EXPECT_EQ(
            ScoreSeriesFile(FixturePath(series + ".blw"), dir.file("scored.blw"), FixturePath(series + ".expected")),
            2);
        // The refusal is told, as the same name's refusal before the save began would be.
        EXPECT_TRUE(caught.any("Series files must have a .blw extension"));
    }
    EXPECT_EQ(km::test::ReadBytes(dir.file("notes.txt")), "my notes");
    EXPECT_EQ(km::test::ReadBytes(dir.file("real.blw")), old);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"notes.txt", "real.blw", "scored.blw"}));
    km::services::SetSettingsLocation(false, "");
    std::filesystem::remove_all(settings);
}

// A file that cannot be loaded ends the run with status 2, told once, and nothing is written.
TEST(ScoreSeriesRunOfABadFile, EndsWithStatusTwoAndWritesNothing)
{
    TempDir dir;
    km::services::SetSettingsLocation(true, dir.path());
    for (const char* bad : {"plain-text.blw", "empty.blw", "binary-noise.blw", "no-such-file.blw"}) {
        SCOPED_TRACE(bad);
        const std::string in = FixturePath(std::string("series/") + bad);
        km::services::MessageCatcher told;
        EXPECT_EQ(ScoreSeriesFile(in, dir.file("scored.blw"), ""), 2);
        ASSERT_EQ(told.texts().size(), 1u);
        EXPECT_EQ(told.texts()[0].rfind("Could not open " + in + "\r\n", 0), 0u) << told.texts()[0];
        EXPECT_FALSE(std::filesystem::exists(dir.file("scored.blw")));
    }
    km::services::SetSettingsLocation(false, "");
}

} // namespace
