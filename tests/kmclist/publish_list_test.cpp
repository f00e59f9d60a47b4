#include <gtest/gtest.h>

#include "kmclist/line_file.h"
#include "kmclist/publish_list.h"
#include "platform/files/file_io.h"
#include "tests/kmclist/kmclist_fixture.h"

#include <filesystem>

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

// The list's name is a link, pointed elsewhere while the list is written, and a series comes
// meanwhile to the file it stood for then: that file, the one the list would replace, is the one
// looked at, and it stays; the file the link points at by then is never touched.
TEST(WriteLineFile, ALinkPointedElsewhereWhileTheListIsWrittenKeepsTheSeriesAtItsOldTarget)
{
    km::test::TempDir dir;
    const std::string series = km::test::ReadBytes(test::KmcFixture("flights.blw"));
    km::test::WriteBytes(dir.file("old.csv"), "last week's list");
    km::test::WriteBytes(dir.file("other.csv"), "another list");
    km::test::WriteBytes(dir.file("moved.csv"), series);
    std::filesystem::create_symlink("old.csv", dir.file("list.csv"));
    const platform::files::ScopedAroundRename moved(dir.file("old.csv"), [&] {
        std::filesystem::remove(dir.file("list.csv"));
        std::filesystem::create_symlink("other.csv", dir.file("list.csv"));
        std::filesystem::rename(dir.file("moved.csv"), dir.file("old.csv"));
    });
    EXPECT_EQ(WriteLineFile(dir.file("list.csv"), {"Sail No,Helm"}, LineFileKind::Csv).code,
              platform::files::kTargetKept);
    EXPECT_EQ(km::test::ReadBytes(dir.file("old.csv")), series);
    EXPECT_EQ(km::test::ReadBytes(dir.file("other.csv")), "another list");
}

// The page's name is the program's own choice: a link put there (by another user in a shared
// folder, or the user's own) is never followed, whatever the system's protection of links, and the
// refusal names it; the file it points at keeps its bytes. The list's name is the user's, and a
// link there is followed as the system follows it.
TEST(WriteLineFile, ThePageIsNeverWrittenThroughALinkAtItsName)
{
    km::test::TempDir dir;
    km::test::WriteBytes(dir.file("notes.txt"), "my notes");
    std::filesystem::create_symlink("notes.txt", dir.file("Competitors.htm"));
    const platform::files::FileError refused =
        WriteLineFile(dir.file("Competitors.htm"), {"<html></html>"}, LineFileKind::Page);
    EXPECT_EQ(refused.reason(), "Access Denied (Competitors.htm is a link, not a file)");
    EXPECT_EQ(km::test::ReadBytes(dir.file("notes.txt")), "my notes");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Competitors.htm")));

    std::filesystem::create_symlink("notes.txt", dir.file("list.csv"));
    EXPECT_FALSE(WriteLineFile(dir.file("list.csv"), {"Sail No,Helm"}, LineFileKind::Csv).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("notes.txt")), "Sail No,Helm\r\n");
}

} // namespace
} // namespace kmclist
