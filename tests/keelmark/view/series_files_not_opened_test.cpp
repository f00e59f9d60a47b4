// A series file that cannot be opened is told once, naming the file and the reason, by every road
// that opens one (the Open command, a recent-series item, a pro-forma, the command line); nothing
// opens in its place and the recent-series list stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/program_start.h"
#include "keelmark/view/series_file_commands.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace km::view {
namespace {

namespace fs = std::filesystem;
using km::services::GetSetting;
using platform::ui::Script;

constexpr const char* kNotASeries = "It is not a series file: not one of its records could be read.";
constexpr const char* kPipe = "(pipe)";

// One file as the user hands it over.
struct GivenFile {
    const char* name;
    const char* fixture; // under series/; a folder of this name when blank, a pipe when kPipe
    bool unreadable;     // the user may not read it
    const char* reason;  // blank: a good series file, which opens
};

const GivenFile kFiles[] = {
    {"Unreadable", "club-4x3.blw", true, "Access Denied (Permission denied)"},
    {"FolderGivenAsFile", "", false, "Access Denied (Is a directory)"},
    {"PipeGivenAsFile", kPipe, false, "It is a pipe, not a file."},
    {"PlainText", "plain-text.blw", false, kNotASeries},
    {"Empty", "empty.blw", false, "The file is empty."},
    {"BinaryNoise", "binary-noise.blw", false, kNotASeries},
    {"GoodSeries", "club-4x3.blw", false, ""},
};

// One road from the user's action to the series reader: what the user hands over, then the command.
struct Road {
    const char* name;
    bool remembered; // a series opened this way joins the recent list
    bool proForma;   // makes a new series (the good file's notes are shown)
    std::function<void(SeriesWindow&, Script&, const std::string&)> handOver;
    std::function<int(SeriesWindow&)> command;
};

const Road kRoads[] = {
    {"OpenCommand", true, false, [](SeriesWindow&, Script& s, const std::string& path) { s.files({path}); },
     OpenSeriesDialog},
    {"RecentMenuItem", true, false,
     [](SeriesWindow&, Script&, const std::string& path) { km::services::RecentFileMenuTexts[1] = path; },
     [](SeriesWindow& sw) { return OpenRecentSlot(sw, 2); }},
    {"CommandLineOpen", true, false,
     [](SeriesWindow& sw, Script&, const std::string& path) { sw.startUp.CmdLineFile = path; }, OnSeriesViewFirstOpen},
    {"ProFormaCommand", false, true, [](SeriesWindow&, Script& s, const std::string& path) { s.file(path); },
     [](SeriesWindow& sw) { return NewSeriesFromProFormaDialog(sw, false); }},
    {"CommandLineProForma", false, true,
     [](SeriesWindow& sw, Script&, const std::string& path) {
         sw.startUp.CmdLineOpenProforma = true;
         sw.startUp.CmdLineFile = path;
     },
     OnSeriesViewFirstOpen},
};

class SeriesFilesNotOpened : public km::test::WindowTest,
                             public ::testing::WithParamInterface<std::tuple<GivenFile, Road>> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        startFolder_ = platform::files::CurrentFolder();
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
    }
    void TearDown() override
    {
        platform::files::SetCurrentFolder(startFolder_);
        WindowTest::TearDown();
    }

    // The file handed over, made in the test's folder.
    std::string Given(const GivenFile& file)
    {
        const std::string path = dir_.file(std::string("given/") + file.name + ".blw");
        fs::create_directories(fs::path(path).parent_path());
        if (file.fixture[0] == '\0') {
            fs::create_directory(path);
            return path;
        }
        if (file.fixture == std::string_view(kPipe)) {
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
            return path;
        }
        fs::copy_file(km::test::FixturePath(std::string("series/") + file.fixture), path);
        if (file.unreadable) {
            fs::permissions(path, fs::perms::none);
        }
        return path;
    }
    // A series opened earlier, the only one in the recent list.
    std::string EarlierSeries()
    {
        const std::string path = dir_.file("earlier.blw");
        fs::copy_file(km::test::FixturePath("series/club-4x3.blw"), path);
        km::services::UpdateRecentFiles("", path);
        return path;
    }
    static std::vector<std::string> RecentList()
    {
        return {GetSetting("PickList", "Pick1", ""), GetSetting("PickList", "Pick2", "")};
    }

    SeriesWindow sw_;
    std::string startFolder_;
};

TEST_P(SeriesFilesNotOpened, OpenWhenGoodElseAreToldOnceWithTheirReason)
{
    const auto& [file, road] = GetParam();
    const std::string earlier = EarlierSeries();
    const std::string path = Given(file);
    // The superuser reads a file without read permission: the file layer denies it all the same.
    std::unique_ptr<platform::files::ScopedUnreadableFile> denied;
    if (file.unreadable) {
        denied = std::make_unique<platform::files::ScopedUnreadableFile>(path);
    }
    const bool good = file.reason[0] == '\0';
    Script s;
    road.handOver(sw_, s, path);
    if (good && road.proForma) {
        s.window("WinProFormaOptions").press("OK");
    }
    km::services::MessageCatcher told;
    EXPECT_EQ(road.command(sw_), 0);

    if (!good) {
        EXPECT_EQ(told.texts(), (std::vector<std::string>{"Could not open " + path + "\r\n" + file.reason}));
        EXPECT_FALSE(km::series::SeriesIsOpen());
        EXPECT_EQ(km::series::CurrentSeriesFile, "");
        EXPECT_FALSE(sw_.FileBacked);
        EXPECT_EQ(km::series::COMQ.records(), 0);
        EXPECT_EQ(RecentList(), (std::vector<std::string>{earlier, ""}));
        return;
    }
    EXPECT_EQ(told.texts(), std::vector<std::string>{});
    EXPECT_TRUE(km::series::SeriesIsOpen());
    EXPECT_EQ(km::series::COMQ.records(), 4);
    EXPECT_EQ(sw_.FileBacked, !road.proForma);
    const std::vector<std::string> recent =
        road.remembered ? std::vector<std::string>{path, earlier} : std::vector<std::string>{earlier, ""};
    EXPECT_EQ(RecentList(), recent);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, SeriesFilesNotOpened,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kRoads)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

} // namespace
} // namespace km::view
