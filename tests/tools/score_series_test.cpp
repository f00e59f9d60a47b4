#include "tests/tools/score_series_run.h"

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/store/ini_store.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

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
