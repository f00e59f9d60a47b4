#include "keelmark/series_file/series_file_kind.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class SeriesFileKind : public SeriesFileTest {
protected:
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    const std::string series_ = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    const std::string page_ = "<!DOCTYPE html>\n<html><head><title>Spring Series</title></head>\n"
                              "<body><table class=\"summarytable\"><tr><td>1</td></tr></table></body></html>\n";
};

// The files the tests keep, series or not, are told as the loader tells them: a series is
// recognised under any name, and no published page, exported document, list or damaged file is.
// Run in a child process, which starts the test program afresh ("threadsafe"): a fixture that holds
// the largest handle there is spends the handle counter as it loads, and the counter stays spent
// there, not in the tests that run after this one. The child writes each fixture told otherwise on
// its error output.
TEST_F(SeriesFileKind, EveryFixtureIsASeriesExactlyWhenTheLoaderOpensIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string faults;
            int series = 0;
            int others = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(km::test::FixturePath(""))) {
                if (!entry.is_regular_file()) {
                    continue;
                }
                const std::string path = entry.path().string();
                // Under a name that tells nothing.
                Write("fixture.dat", km::test::ReadBytes(path));
                const bool loaded = LoadSeries(File("fixture.dat"), true, true, false) == 0;
                ClearMessages();
                if (IsSeriesFile(File("fixture.dat")) != loaded) {
                    faults +=
                        path + (loaded ? ": loaded, yet not told a series\n" : ": told a series, yet not loaded\n");
                }
                (loaded ? series : others) += 1;
            }
            // Both kinds were met.
            if (series <= 20 || others <= 20) {
                faults += std::to_string(series) + " series and " + std::to_string(others) + " other files\n";
            }
            std::fputs(faults.c_str(), stderr);
            std::exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Only the name, the file a link stands for and the first records of a regular file decide; the
// open series, and the log book, are left as they are.
TEST_F(SeriesFileKind, NamesLinksPipesAndLargeFilesAreJudgedWithoutLoading)
{
    Write("copy.htm", series_);
    Write("copy.dat", series_);
    Write("old.htm", page_);
    // Only the series' own records, unquoted, as a hand-made file may hold them.
    Write("plain.txt", "futurekey,1\r\nracename,Race 1,,1001\r\n");
    Write("notes.txt", "Committee meeting notes\r\nBuy more buoys, and rope\r\n");
    std::filesystem::create_symlink(File("other.blw"), File("to-series-name.htm"));
    std::filesystem::create_symlink(File("copy.dat"), File("to-series.htm"));
    std::filesystem::create_symlink(File("old.htm"), File("to-page.htm"));
    ASSERT_EQ(::mkfifo(File("fifo.htm").c_str(), 0600), 0);
    std::filesystem::create_directory(File("folder.htm"));
    // A series far larger than the loader reads at first; sparse, so it takes no room on the disk.
    Write("huge.htm", series_);
    std::filesystem::resize_file(File("huge.htm"), std::uintmax_t{1} << 32);
    // A series behind a first quarter megabyte of page, which the loader does not open either.
    std::string late;
    while (late.size() < kFirstRecordsSpan) {
        late += page_;
    }
    Write("late.htm", late + series_);

    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const std::string event = SER.serevent.str();
    const long competitors = COMQ.records();
    const long logged = services::LOGQ.records();
    const struct {
        const char* name;
        bool series;
    } cases[] = {
        {"other.blw", true},    {"OTHER.BLW", true},          {"other.bl~", true},     {"copy.htm", true},
        {"plain.txt", true},    {"to-series-name.htm", true}, {"to-series.htm", true}, {"huge.htm", true},
        {"results.htm", false}, {"old.htm", false},           {"notes.txt", false},    {"to-page.htm", false},
        {"fifo.htm", false},    {"folder.htm", false},        {"late.htm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSeriesFile(File(c.name)), c.series);
    }
    EXPECT_EQ(SER.serevent.str(), event);
    EXPECT_EQ(COMQ.records(), competitors);
    EXPECT_EQ(services::LOGQ.records(), logged);
    EXPECT_TRUE(messages().empty());
}

// A link through a linked folder and "..": the series the link reaches, as the system follows it,
// is judged, not the page its text would name if ".." only took away the word before it.
TEST_F(SeriesFileKind, ALinkThroughALinkedFolderAndDotDotIsJudgedByTheFileItReaches)
{
    namespace fs = std::filesystem;
    fs::create_directories(File("r/real/sub"));
    fs::create_directory_symlink("real/sub", File("r/d"));
    Write("r/real/results.htm", series_);
    Write("r/real/results", series_);
    Write("r/results.htm", page_);
    Write("r/results", page_);
    fs::create_symlink("d/../results.htm", File("r/l.htm"));
    fs::create_symlink("d/../results", File("r/l"));
    EXPECT_TRUE(IsSeriesFile(File("r/l.htm")));
    EXPECT_TRUE(IsSeriesFile(File("r/l")));
    EXPECT_FALSE(IsSeriesFile(File("r/results.htm")));
}

} // namespace
} // namespace km::series::test
