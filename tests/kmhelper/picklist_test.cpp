// The series being scored, found as the main program lists it first among its recent series.
#include "kmhelper/picklist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

TEST(Picklist, ThePortableFileBesideTheHelperWinsOverTheUsersSettings)
{
    km::test::TempDir dir;
    const char* home = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = home != nullptr ? home : "";
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    std::filesystem::create_directories(dir.file("config/Keelmark"));
    std::ofstream(dir.file("config/Keelmark/registry.ini")) << "[Picklist]\nPick1=/home/club/autumn.blw\n";
    std::string error;
    EXPECT_EQ(PicklistSeriesFile(dir.path(), error), "/home/club/autumn.blw");
    EXPECT_EQ(error, "");

    std::ofstream(dir.file("keelmark.ini")) << "[Picklist]\nPick1=/stick/spring.blw\n";
    EXPECT_EQ(PicklistSeriesFile(dir.path(), error), "/stick/spring.blw");

    // A blank first entry names no series: there is nowhere to put the workbook.
    std::ofstream(dir.file("keelmark.ini")) << "[Picklist]\nPick1=\n";
    EXPECT_EQ(PicklistSeriesFile(dir.path(), error), "");
    EXPECT_EQ(error, "Keelmark Picklist Registry entries not found");
    if (home != nullptr) {
        setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

// The user's templates folder, as the main program keeps it, without the trailing separators that
// would double in a path.
TEST(Picklist, TheUsersTemplatesFolderComesFromTheMainProgramsOptions)
{
    km::test::TempDir dir;
    const char* home = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = home != nullptr ? home : "";
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    std::filesystem::create_directories(dir.file("config/Keelmark"));
    EXPECT_EQ(UserTemplatesFolder(dir.path()), "");
    std::ofstream(dir.file("config/Keelmark/registry.ini")) << "[Options]\nMyTemplatesPath=/home/club/mine/ \n";
    EXPECT_EQ(UserTemplatesFolder(dir.path()), "/home/club/mine");

    std::ofstream(dir.file("keelmark.ini")) << "[Options]\nMyTemplatesPath=/stick/templates//\n";
    EXPECT_EQ(UserTemplatesFolder(dir.path()), "/stick/templates");
    std::ofstream(dir.file("keelmark.ini")) << "[Picklist]\nPick1=/stick/spring.blw\n";
    EXPECT_EQ(UserTemplatesFolder(dir.path()), "");
    if (home != nullptr) {
        setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
} // namespace kmhelper
