// Series files under the names clubs give them, through every road a name takes from the system
// into the series window: the Open and Save As dialogs, Save, and the recent series of the File
// menu. Each name opens and saves the very file it names (its bytes kept, also bytes that are no
// UTF-8) and shows in the title and the menu as the system's other programs show it.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/system_names.h"

namespace km::view::test {
namespace {

namespace fs = std::filesystem;
namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

QWidget* SeriesWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("WinSeries") && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

// What the window shows, in UTF-8: its title, or the text of one of its menu items.
std::string Shown(const char* item = nullptr)
{
    QWidget* window = SeriesWidget();
    if (window == nullptr) {
        return "no series window";
    }
    if (item == nullptr) {
        return window->windowTitle().toStdString();
    }
    const auto* action = window->findChild<QAction*>(QString::fromLatin1(item));
    return action == nullptr ? "no item" : action->text().toStdString();
}

std::string Bytes(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class SystemFileNames : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        // The one-time notices are answered "not again", so no window opens unasked.
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
    }
};

TEST_F(SystemFileNames, EachNameOpensSavesAndComesBackFromTheRecentList)
{
    const std::string club = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    ASSERT_FALSE(club.empty());
    for (const auto& name : km::test::SystemNames()) {
        SCOPED_TRACE(name.label);
        const std::string folder = dir_.file(name.label);
        fs::create_directories(folder + "/saved");
        const std::string native = folder + "/" + name.bytes;
        const std::string savedAs = folder + "/saved/" + name.bytes;
        km::test::WriteBytes(native, club);
        km::test::WriteBytes(savedAs, "an older copy");
        const std::string title = "Keelmark - " + folder + "/" + name.shown;

        Script s;
        // File > Open: the dialog gives the name back through Qt, as a real one does.
        s.window("WinSeries").press("FILEOPEN");
        s.systemFile(native);
        s.window("WinSeries").run([&](Window&) {
            EXPECT_EQ(se::CurrentSeriesFile, platform::files::NameFromSystem(native));
            EXPECT_EQ(se::COMQ.records(), 4);
            EXPECT_EQ(Shown(), title);
            EXPECT_EQ(Shown("FILEOPEN0"), "&1 " + folder + "/" + name.shown);
            se::SER.sertitle = "Saved under its own name";
            se::SeriesChanged = true;
        });
        // Save writes the same file.
        s.press("FILESAVE").run([&](Window&) {
            EXPECT_FALSE(se::SeriesChanged);
            EXPECT_NE(Bytes(native).find("Saved under its own name"), std::string::npos);
        });
        // Save As onto the file of that name in another folder, chosen in the dialog.
        s.press("FILESAVEAS");
        s.systemFile(savedAs);
        s.window("WinSeries").run([&](Window&) {
            EXPECT_NE(Bytes(savedAs).find("Saved under its own name"), std::string::npos);
            EXPECT_EQ(Shown(), "Keelmark - " + folder + "/saved/" + name.shown);
        });
        // Closed, the series comes back from the recent list of the File menu.
        s.press("FILECLOSE").run([&](Window&) { EXPECT_FALSE(se::SeriesIsOpen()); });
        s.run([&](Window&) { EXPECT_EQ(Shown("FILEOPEN1"), "&2 " + folder + "/" + name.shown); });
        s.press("FILEOPEN1").run([&](Window&) {
            EXPECT_EQ(se::CurrentSeriesFile, platform::files::NameFromSystem(native));
            EXPECT_EQ(se::SER.sertitle, "Saved under its own name");
            EXPECT_EQ(Shown(), title);
        });
        s.press("FILECLOSE").press("EXIT");
        Run();
        EXPECT_TRUE(s.finished());
        // Nothing was made beside the files named.
        EXPECT_EQ(Entries(folder + "/saved"), std::vector<std::string>{name.bytes});
        std::vector<std::string> expected{name.bytes, "saved"};
        std::vector<std::string> found = Entries(folder);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

// What a box of a window shows, in UTF-8.
std::string BoxShows(const char* window, const char* box)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QString::fromLatin1(window) && top->isVisible()) {
            const auto* edit = top->findChild<QLineEdit*>(QString::fromLatin1(box));
            return edit == nullptr ? "no box" : edit->text().toStdString();
        }
    }
    return "no window";
}

// A series in a folder whose name Windows-1252 cannot spell, under a name it cannot spell either:
// the Publish window's file box shows the page's name as the system does, and the page is written
// there, beside the series, and nowhere else.
TEST_F(SystemFileNames, APageIsPublishedBesideTheSeriesUnderTheSystemsName)
{
    km::services::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    km::services::PutSetting("Remember", "Republish", "0");
    for (const char* key : {"Wininet", "style"}) {
        km::services::PutSetting("SkipOneTime", key, "1");
    }
    const std::string folder = dir_.file("club/\u0141\u00f3d\u017a");
    fs::create_directories(folder);
    const std::string series = folder + "/\u017bagle2.blw";
    const std::string page = folder + "/\u017bagle2.htm";
    km::test::WriteBytes(series, km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));

    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.systemFile(series);
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").press("PUBLISHITEM1");
    s.window("WinPublishOptions").press("BUTTON2");
    s.window("WinPublishWiz").pick("WHEREDESC", 2).run([&](Window& w) {
        EXPECT_EQ(BoxShows("WinPublishWiz", "WEBDOC"), page);
        EXPECT_EQ(w.text("WEBDOC"), platform::files::NameFromSystem(page));
    });
    s.press("PUBLISH");
    km::test::AnswerMyMessage(s, "written OK.");
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    km::services::SetProgramFolder("");
    EXPECT_TRUE(s.finished());
    EXPECT_NE(Bytes(page).find("Wednesday Evening Series"), std::string::npos);
    std::vector<std::string> found = Entries(folder);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"\u017bagle2.blw", "\u017bagle2.htm"}));
}

} // namespace
} // namespace km::view::test
