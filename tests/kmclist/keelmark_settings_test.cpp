#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kmclist/keelmark_settings.h"
#include "platform/files/codepage.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

// The user's settings tree of Keelmark lies in a folder of the test's own.
class UserSettings {
public:
    UserSettings()
    {
        const char* before = std::getenv("XDG_CONFIG_HOME");
        before_ = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    }
    ~UserSettings()
    {
        if (before_) {
            setenv("XDG_CONFIG_HOME", before_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

private:
    km::test::TempDir dir_;
    std::optional<std::string> before_;
};

// The recent list as Keelmark writes it: twenty values, the unused ones blank.
void WritePickList(platform::store::IniStore store, const std::string& section, const std::vector<std::string>& paths)
{
    for (std::size_t n = 1; n <= 20; ++n) {
        ASSERT_TRUE(store.write(section, "Pick" + std::to_string(n), n <= paths.size() ? paths[n - 1] : ""));
    }
}

TEST(KeelmarkSettings, RecentSeriesComeFromTheUserSettingsTree)
{
    UserSettings user;
    km::test::TempDir program;
    WritePickList(platform::store::RegistryStore(), "Picklist", {"/races/spring.blw", "x", " /races/autumn.blw "});
    const RecentSeries recent = ReadRecentSeries(KeelmarkSettingsStore(false, program.path()));
    EXPECT_TRUE(recent.notices.empty());
    // A value of one character is not a path; paths are trimmed.
    EXPECT_EQ(recent.paths, (std::vector<std::string>{"/races/spring.blw", "/races/autumn.blw"}));
}

TEST(KeelmarkSettings, APortableKeelmarkBesideTheProgramIsReadInstead)
{
    UserSettings user;
    km::test::TempDir program;
    WritePickList(platform::store::RegistryStore(), "Picklist", {"/home/series.blw"});
    // Under /stick Keelmark keeps the names as it spells them.
    WritePickList(platform::store::IniStore(program.file("keelmark.ini")), "PickList", {"/stick/series.blw"});
    EXPECT_EQ(ReadRecentSeries(KeelmarkSettingsStore(false, program.path())).paths,
              (std::vector<std::string>{"/stick/series.blw"}));

    // Started with /stick and no such file yet: nothing is listed, and the user is told.
    km::test::TempDir empty;
    const RecentSeries none = ReadRecentSeries(KeelmarkSettingsStore(true, empty.path()));
    EXPECT_TRUE(none.paths.empty());
    ASSERT_EQ(none.notices.size(), 1u);
    EXPECT_EQ(none.notices[0].text, "Keelmark Picklist Registry entries not found");
    EXPECT_EQ(none.notices[0].caption, "KMCList Error");
}

TEST(KeelmarkSettings, EachMissingRecentValueIsToldAndNothingIsWritten)
{
    UserSettings user;
    km::test::TempDir program;
    platform::store::IniStore store(program.file("keelmark.ini"));
    ASSERT_TRUE(store.write("PickList", "Pick1", "/a.blw"));
    ASSERT_TRUE(store.write("PickList", "Pick3", "/c.blw"));
    const std::string before = km::test::ReadBytes(store.path());
    const RecentSeries recent = ReadRecentSeries(KeelmarkSettingsStore(false, program.path()));
    EXPECT_EQ(recent.paths, (std::vector<std::string>{"/a.blw", "/c.blw"}));
    ASSERT_EQ(recent.notices.size(), 18u);
    EXPECT_EQ(recent.notices[0].text, "Failed to read Picklist  2 2");
    EXPECT_EQ(km::test::ReadBytes(store.path()), before);
}

TEST(KeelmarkSettings, LongRecentPathsShowTheirStartAndEnd)
{
    const std::string seventy = "/" + std::string(59, 'a') + "/bbbbbbbb.blw"; // 73 characters
    EXPECT_EQ(RecentDisplayText(seventy), seventy.substr(0, 6) + "....." + seventy.substr(seventy.size() - 40));
    EXPECT_EQ(RecentDisplayText(seventy).size(), 51u);
    const std::string sixty = std::string(56, 'c') + ".blw";
    EXPECT_EQ(RecentDisplayText(sixty), sixty);
}

// A path is counted and cut by the characters the box shows: a letter a name carries byte by byte
// is one character, never cut apart.
TEST(KeelmarkSettings, LongRecentPathsAreCountedAndCutByTheirCharacters)
{
    const std::string letter = platform::files::NameFromSystem("\u017b"); // four bytes, one character
    std::string folder;
    for (int i = 0; i < 15; ++i) {
        folder += letter;
    }
    const std::string fifty = "/" + folder + "/" + std::string(29, 'a') + ".blw"; // 50 characters
    EXPECT_EQ(RecentDisplayText(fifty), fifty);
    // 70 characters; the last 40 start in the middle of the folder's letters.
    const std::string tail = "/" + std::string(25, 'd') + ".blw";
    const std::string seventy =
        letter + letter + "/" + std::string(10, 'b') + "/" + std::string(10, 'c') + "/" + folder + tail;
    EXPECT_EQ(RecentDisplayText(seventy), letter + letter + "/bbb....." + folder.substr(letter.size() * 5) + tail);
}

TEST(KeelmarkSettings, TheStylesFolderIsReadFromTheOptions)
{
    UserSettings user;
    km::test::TempDir program;
    std::vector<Notice> notices;
    EXPECT_EQ(ReadStylesPath(KeelmarkSettingsStore(false, program.path()), notices), "");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Keelmark Options Registry entries not found");
    EXPECT_EQ(notices[0].caption, "KMClist Error");

    notices.clear();
    ASSERT_TRUE(platform::store::RegistryStore().write("Options", "Mystylespath", " /my/styles "));
    EXPECT_EQ(ReadStylesPath(KeelmarkSettingsStore(false, program.path()), notices), "/my/styles");
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace kmclist
