#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kmclist/main_dialog.h"
#include "kmclist/program.h"
#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/store/ini_store.h"
#include "tests/kmclist/kmclist_fixture.h"
#include "tests/support/script.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_layout.h"

namespace kmclist {
namespace {

namespace ui = platform::ui;

// A portable Keelmark beside the program: its settings name the recent series and a styles folder.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterKmcListWindows();
        platform::shell::ClearDesktopRequests();
        series_ = test::StampedFixture(seriesDir_, test::KmcFixture("flights.blw"));
        platform::store::IniStore settings(program_.file("keelmark.ini"));
        for (int n = 1; n <= 20; ++n) {
            ASSERT_TRUE(settings.write("PickList", "Pick" + std::to_string(n), n == 1 ? series_ : ""));
        }
        ASSERT_TRUE(settings.write("Options", "MyStylesPath", ""));
        start_.programFolder = program_.path();
    }

    std::string PagePath() const { return seriesDir_.file("Competitors.htm"); }

    km::test::TempDir program_;
    km::test::TempDir seriesDir_;
    std::string series_;
    StartOptions start_;
};

// The rows' sail numbers as the written page lists them.
std::vector<std::string> PageSailNumbers(const std::string& page)
{
    std::vector<std::string> numbers;
    for (std::size_t at = page.find("class=\"odd\">"); at != std::string::npos;) {
        const std::size_t cell = page.find("<td>\r\n", at) + 6;
        std::size_t end = page.find("\r\n", cell);
        std::string value = page.substr(cell, end - cell);
        if (value == "<b>") {
            end = page.find("\r\n", end + 2);
            value = page.substr(cell + 5, end - cell - 5);
        }
        numbers.push_back(value);
        const std::size_t odd = page.find("class=\"odd\">", at + 1);
        const std::size_t even = page.find("class=\"even\">", at + 1);
        at = std::min(odd, even);
    }
    return numbers;
}

TEST_F(DialogTest, StartsWithTheRecentSeriesAndPublishesItsPageInTheChosenOrder)
{
    ui::Script s;
    s.window("KmcMain")
        .expect("EVENT", "Spring <Open> & Trophy")
        .expect("TITLE", "Entries 14:07 on 09 May 2026")
        .expect("COUNT", "Number of Competitors =  6")
        .expect("ITEMSPERPAGE", "40")
        .pick("SORT1", "Sailno")
        .type("CAPTION", "Entries")
        .press("PUBLISH")
        .close();
    MainDialog(start_);
    ASSERT_EQ(platform::shell::DesktopRequests(), (std::vector<std::string>{PagePath()}));
    const std::string page = km::test::ReadBytes(PagePath());
    EXPECT_NE(page.find("<caption>Entries Page  1</caption>\r\n"), std::string::npos);
    EXPECT_NE(page.find("Caf\xc3\xa9 Ol\xc3\xa9"), std::string::npos) << "written in UTF-8";
    EXPECT_EQ(PageSailNumbers(page), (std::vector<std::string>{"7", "12", "55", "88", "103", "GBR 12"}));
}

// A damaged series (a value whose closing quote is missing, as a crashed editor leaves it) lists every
// competitor Keelmark reads from it: only the damaged record is lost, not the boats after it, and the
// user is told so, as Keelmark tells it.
TEST_F(DialogTest, ADamagedSeriesListsEveryCompetitorKeelmarkReads)
{
    std::string bytes = km::test::ReadBytes(series_);
    const std::string tom = "\"comphelmname\",\"Tom\",\"3\",\"\"\r\n";
    ASSERT_NE(bytes.find(tom), std::string::npos);
    const std::size_t at = bytes.find(tom);
    const long line = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
    bytes.insert(at, "\"compnotes\",\"never closed,\"3\",\"\"\r\n");
    test::StampedFile(seriesDir_, "series.blw", bytes);
    ui::Script s;
    s.message(series_ +
              ": Some of this series file could not be read; everything else was read. 1 damaged records "
              "were skipped. At line " +
              std::to_string(line) + " (compnotes).");
    s.window("KmcMain")
        .expect("EVENT", "Spring <Open> & Trophy")
        .expect("COUNT", "Number of Competitors =  6")
        .pick("SORT1", "Sailno")
        .press("PUBLISH")
        .close();
    MainDialog(start_);
    const std::string page = km::test::ReadBytes(PagePath());
    EXPECT_EQ(PageSailNumbers(page), (std::vector<std::string>{"7", "12", "55", "88", "103", "GBR 12"}));
    EXPECT_NE(page.find("Tom"), std::string::npos);
    EXPECT_NE(page.find("Cy Twombly"), std::string::npos);
}

// A series whose data ends early, at an end-of-file mark that records follow, is told as Keelmark
// tells it, at the start and when Browse picks it: the list holds the competitors before the mark
// (the third with the records it had before it).
TEST_F(DialogTest, ASeriesThatEndsEarlyIsToldWhereItEnds)
{
    std::string bytes = km::test::ReadBytes(series_);
    const std::string tom = "\"comphelmname\",\"Tom\",\"3\",\"\"\r\n";
    const std::size_t at = bytes.find(tom);
    ASSERT_NE(at, std::string::npos);
    const long line = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
    bytes.insert(at, "\x1a");
    test::StampedFile(seriesDir_, "series.blw", bytes);
    const std::string told = series_ + ": This series file ends early, at an end-of-file mark (Ctrl-Z) on line " +
                             std::to_string(line) + ": the records after that line were not read.";
    ui::Script s;
    s.message(told);
    s.window("KmcMain").expect("COUNT", "Number of Competitors =  3");
    s.window("KmcMain").press("BROWSE");
    s.file(series_);
    s.message(told);
    s.window("KmcMain").close();
    MainDialog(start_);
    EXPECT_TRUE(s.finished());
}

TEST_F(DialogTest, BrowseColumnsAndCsvExport)
{
    km::test::TempDir other;
    const std::string club =
        test::StampedFile(other, "club.blw", km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    const std::string csv = other.file("list.csv");
    ui::Script s;
    s.window("KmcMain").press("BROWSE");
    s.file(club);
    s.window("KmcMain")
        .expect("EVENT", "Wednesday Evening Series")
        .pick("SORT1", "Helmnamerev")
        .pick("SORT2", 1)
        .press("COLUMNS");
    s.window("KmcColumns")
        .expect("COLUMN1", "Rank")
        .expect("COLUMN2", "SailNo")
        .expect("COLUMN4", "")
        .tick("COLUMN1", false)
        .tick("EXTRA1")
        .type("SIGNOUT", "Gone")
        .press("DONE");
    s.window("KmcMain").press("CSVEXPORT");
    s.file(other.file("list"));
    s.window("KmcMain").press("TALLYLIST");
    s.message("This will use a Tally List Preset");
    s.window("KmcMain").press("SIGNONOFF");
    s.message("This will use a Sign out/In Preset");
    s.window("KmcMain").press("PUBLISH").close();
    MainDialog(start_);
    // The rank column was unticked; the helms in the order of their family names.
    const std::string list = km::test::ReadBytes(csv);
    EXPECT_EQ(list.substr(0, list.find("\r\n")), "Sail No,HelmName");
    const std::string page = km::test::ReadBytes(other.file("Competitors.htm"));
    EXPECT_NE(page.find("<th>Gone</th>"), std::string::npos);
    EXPECT_EQ(page.find("<th>Rank</th>"), std::string::npos);
}

// The list is never written over a series, as Keelmark's pages are not: Publish refuses a
// Competitors.htm that is a link to another series beside it, or a series saved under that name, and
// CSV Export refuses a series (by a link, by a copy under a list's name) and asks for another name.
// Each refusal says so; no browser opens, and every series keeps every byte.
TEST_F(DialogTest, TheListIsNeverWrittenOverASeriesAndTheUserIsToldSo)
{
    const std::string other =
        test::StampedFile(seriesDir_, "other.blw", km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    const std::string otherBytes = km::test::ReadBytes(other);
    std::filesystem::create_symlink("other.blw", PagePath());
    const std::string copy = seriesDir_.file("copy.csv");
    test::StampedFile(seriesDir_, "copy.csv", otherBytes);
    std::filesystem::create_symlink("other.blw", seriesDir_.file("link.csv"));
    const std::string refused = " is a series file: the competitor list is never written over a series.";

    ui::Script s;
    s.window("KmcMain").press("PUBLISH");
    s.message(PagePath() + refused + " Rename or move it, and publish again.");
    s.window("KmcMain").run([&](ui::Window&) {
        std::filesystem::remove(PagePath());
        test::StampedFile(seriesDir_, "Competitors.htm", otherBytes);
    });
    s.press("PUBLISH");
    s.message(PagePath() + refused + " Rename or move it, and publish again.");
    s.window("KmcMain").press("CSVEXPORT");
    s.file(seriesDir_.file("link"));
    s.message(seriesDir_.file("link.csv") + refused + " Choose another file name.");
    s.file(copy);
    s.message(copy + refused + " Choose another file name.");
    s.file(seriesDir_.file("list.csv"));
    s.window("KmcMain").close();
    MainDialog(start_);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(platform::shell::DesktopRequests().empty());
    EXPECT_EQ(km::test::ReadBytes(other), otherBytes);
    EXPECT_EQ(km::test::ReadBytes(PagePath()), otherBytes);
    EXPECT_EQ(km::test::ReadBytes(copy), otherBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(seriesDir_.file("link.csv")));
    EXPECT_NE(km::test::ReadBytes(seriesDir_.file("list.csv")).find("Sail No"), std::string::npos);
}

// A series put at the list's name while the list is written (moved there by the user, say) stays:
// the name is looked at once more as the list takes its place, as Keelmark's page is. Publish says
// so and opens no browser; CSV Export says so and asks for another name. Nothing of the refused
// lists stays beside them.
TEST_F(DialogTest, ASeriesMovedOntoTheListWhileItIsWrittenStays)
{
    const std::string otherBytes = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    const std::string refused = " is a series file: the competitor list is never written over a series.";
    const std::string csv = seriesDir_.file("list.csv");
    const auto moveSeriesOnto = [&](const std::string& name) {
        test::StampedFile(seriesDir_, "moved.blw", otherBytes);
        std::filesystem::rename(seriesDir_.file("moved.blw"), name);
    };
    // One seam at a time: each list's name gets the series as that list is written.
    std::optional<platform::files::ScopedAroundRename> moved;

    ui::Script s;
    s.window("KmcMain").run([&](ui::Window&) { moved.emplace(PagePath(), [&] { moveSeriesOnto(PagePath()); }); });
    s.press("PUBLISH");
    s.message(PagePath() + refused + " Rename or move it, and publish again.");
    s.window("KmcMain").run([&](ui::Window&) {
        moved.reset();
        moved.emplace(csv, [&] { moveSeriesOnto(csv); });
    });
    s.press("CSVEXPORT");
    s.file(csv);
    s.message(csv + refused + " Choose another file name.");
    s.file(seriesDir_.file("other.csv"));
    s.window("KmcMain").close();
    MainDialog(start_);
    moved.reset();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(platform::shell::DesktopRequests().empty());
    EXPECT_EQ(km::test::ReadBytes(PagePath()), otherBytes);
    EXPECT_EQ(km::test::ReadBytes(csv), otherBytes);
    EXPECT_NE(km::test::ReadBytes(seriesDir_.file("other.csv")).find("Sail No"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(seriesDir_.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Competitors.htm", "list.csv", "other.csv", "series.blw"}));
}

// The series box shows the recent series; the user types another series' path over it. Enter (which
// presses Publish) and Reload act on the typed series, and a path that names no file publishes
// nothing.
TEST_F(DialogTest, APathTypedIntoTheSeriesBoxIsTheSeriesReadAndPublished)
{
    km::test::TempDir other;
    const std::string club =
        test::StampedFile(other, "club.blw", km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    const std::string clubPage = other.file("Competitors.htm");
    ui::Script s;
    s.window("KmcMain").expect("EVENT", "Spring <Open> & Trophy").type("SERIES", club).key(ui::Key::Enter, "SERIES");
    s.window("KmcMain")
        .expect("EVENT", "Wednesday Evening Series")
        .expect("COUNT", "Number of Competitors =  4")
        .run([&](ui::Window&) {
            EXPECT_EQ(platform::shell::DesktopRequests(), (std::vector<std::string>{clubPage}));
            EXPECT_FALSE(platform::files::FileExists(PagePath())) << "the series read before is not published";
            EXPECT_NE(km::test::ReadBytes(clubPage).find("Sally Jones"), std::string::npos);
        });
    // Reload reads the path typed, and Publish then writes that series' page.
    s.type("SERIES", series_).press("RELOAD");
    s.expect("EVENT", "Spring <Open> & Trophy").expect("COUNT", "Number of Competitors =  6").press("PUBLISH");
    s.run([&](ui::Window&) {
        EXPECT_EQ(platform::shell::DesktopRequests(), (std::vector<std::string>{clubPage, PagePath()}));
    });
    s.type("SERIES", other.file("gone.blw")).key(ui::Key::Enter, "SERIES");
    s.message("Could not find the series file " + other.file("gone.blw"));
    s.window("KmcMain").press("RELOAD");
    s.message("Could not find the series file");
    s.window("KmcMain").expect("EVENT", "Spring <Open> & Trophy").close();
    MainDialog(start_);
    EXPECT_EQ(platform::shell::DesktopRequests(), (std::vector<std::string>{clubPage, PagePath()}));
}

// Keelmark's recent list names a series in a folder whose name Windows-1252 cannot spell, under a
// name it cannot spell either, as Keelmark holds such names: chosen from the series box's list it is
// read, and its competitor list is written beside it; Reload reads it again.
TEST_F(DialogTest, ASeriesOfTheRecentListIsReadUnderTheSystemsName)
{
    km::test::TempDir club;
    const std::string folder = club.file("\u0141\u00f3d\u017a");
    std::filesystem::create_directory(folder);
    const std::string native = folder + "/\u017bagle2.blw";
    km::test::WriteBytes(native, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    platform::store::IniStore settings(program_.file("keelmark.ini"));
    ASSERT_TRUE(settings.write("PickList", "Pick2", platform::files::NameFromSystem(native)));
    ui::Script s;
    s.window("KmcMain").expect("EVENT", "Spring <Open> & Trophy").pick("SERIES", 2);
    s.window("KmcMain").expect("EVENT", "Wednesday Evening Series").press("RELOAD");
    s.expect("EVENT", "Wednesday Evening Series").press("PUBLISH").close();
    MainDialog(start_);
    EXPECT_TRUE(s.finished());
    EXPECT_NE(km::test::ReadBytes(folder + "/Competitors.htm").find("Sally Jones"), std::string::npos);
    EXPECT_FALSE(platform::files::FileExists(PagePath())) << "the series read first is not published";
}

TEST_F(DialogTest, AChangedSeriesFileIsReadAgainWhenTheUserSaysSo)
{
    ui::Script s;
    s.window("KmcMain").run([&](ui::Window&) {
        const std::string changed = "\"compsailno\",\"999\",\"8\",\"\"\r\n" + km::test::ReadBytes(series_);
        test::StampedFile(seriesDir_, "series.blw", changed);
        test::SetWriteTime(series_, test::kStampTime + 60);
    });
    s.press("PUBLISH");
    s.window("KmcFileChanged").expect("QUESTION", "The Keelmark file has changed").press("YES");
    s.window("KmcMain").expect("COUNT", "Number of Competitors =  7").close();
    MainDialog(start_);
    EXPECT_NE(km::test::ReadBytes(PagePath()).find("999"), std::string::npos);
}

TEST_F(DialogTest, WithoutKeelmarkSettingsTheUserIsToldAndNoSeriesIsRead)
{
    StartOptions bare;
    bare.stick = true;
    bare.programFolder = seriesDir_.path();
    ui::Script s;
    s.message("Keelmark Picklist Registry entries not found");
    s.window("KmcMain")
        .expect("EVENT", "File Not Found")
        .expect("TITLE", "The File has been deleted or renamed")
        .close();
    MainDialog(bare);
}

// Each window shows its texts whole and fits a laptop's screen, in each family the windows' font
// resolves to.
TEST(KmcListWindows, ShowTheirCaptionsTextsAndTipsWhole)
{
    RegisterKmcListWindows();
    const km::test::Shown shown[] = {
        {"KmcMain", nullptr, ui::ControlKind::Unknown, "Competitor Lists for Keelmark"},
        {"KmcMain", "PUBLISH", ui::ControlKind::Button, "Publish"},
        {"KmcMain", "SERIES", ui::ControlKind::Combo, nullptr},
        {"KmcMain", "SORT1", ui::ControlKind::DropList, nullptr},
        {"KmcMain", "DEFAULTSTYLE", ui::ControlKind::Check, "Override style and use Default Plus Style"},
        {"KmcColumns", nullptr, ui::ControlKind::Unknown, "Column Selection"},
        {"KmcColumns", "HEADING", ui::ControlKind::Unknown, "Select Columns to Publish"},
        {"KmcColumns", "EXTRA2", ui::ControlKind::Check, "Extra Column 2"},
        {"KmcFileChanged", nullptr, ui::ControlKind::Unknown, "File has Changed"},
    };
    km::test::ExpectLayout(shown);
    for (const char* family : km::test::kWindowFamilies) {
        km::test::ExpectWindowsOpenWhole({"KmcMain", "KmcColumns", "KmcFileChanged"}, family);
    }
}

TEST_F(DialogTest, ToolTipsOfTheMainButtons)
{
    ui::Script s;
    s.window("KmcMain")
        .run([](ui::Window& w) {
            EXPECT_EQ(w.tip("BROWSE"), "Browse for a Keelmark file to use");
            EXPECT_EQ(w.tip("RELOAD"), "Reload the current Keelmark File");
            EXPECT_EQ(w.tip("PUBLISH"), "This will publish the Competitor list to your default browser");
        })
        .close();
    MainDialog(start_);
}

} // namespace
} // namespace kmclist
