#include <gtest/gtest.h>

#include "kmclist/publish_list.h"
#include "platform/files/file_io.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

TEST(ReadListSeries, AnUnreadableFileIsToldWithTheReason)
{
    km::test::TempDir dir;
    ListRun run;
    run.seriesFile = test::StampedFixture(dir, test::KmcFixture("flights.blw"));
    platform::files::ScopedUnreadableFile unreadable(run.seriesFile);
    const std::vector<Notice> notices = ReadListSeries(run);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].caption, "KMCList Error");
    EXPECT_TRUE(notices[0].text.starts_with("Could not read " + run.seriesFile + ": ")) << notices[0].text;
    EXPECT_TRUE(run.model.rows.empty());
}

TEST(ReadListSeries, ColumnsBeyondThoseTheListShowsAreTold)
{
    std::string bytes = "\"compsailno\",\"1\",\"1\",\"\"\r\n";
    for (int rank = 1; rank <= 32; ++rank) {
        bytes +=
            "\"column\",\"1|Col" + std::to_string(rank) + "|" + std::to_string(rank) + "|Yes|Yes|40||\",\"\",\"\"\r\n";
    }
    km::test::TempDir dir;
    ListRun run;
    run.seriesFile = test::StampedFile(dir, "wide.blw", bytes);
    const std::vector<Notice> notices = ReadListSeries(run);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              "The series publishes 32 columns; the competitor list can show only the first 30 of them.");
    EXPECT_EQ(run.model.rows.size(), 1u);
}

TEST(ReadListSeries, ThePageGoesBesideTheSeriesFile)
{
    EXPECT_EQ(PagePath("/races/2026/spring.blw"), "/races/2026/Competitors.htm");
    EXPECT_EQ(PagePath(""), "Competitors.htm");
}

} // namespace
} // namespace kmclist
