#include "platform/shell/open_with_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/script.h"
#include "tests/support/fixtures.h"

namespace {

using platform::shell::DesktopRequests;

TEST(OpenWithDesktop, ScriptedRunsOnlyRecordTheRequestInOrder)
{
    ASSERT_TRUE(platform::ui::Scripted());
    platform::shell::ClearDesktopRequests();
    EXPECT_TRUE(platform::shell::OpenWithDesktop("/tmp/Spring.xml"));
    EXPECT_TRUE(platform::shell::OpenWithDesktop("/tmp/name with \"quotes\"; rm -rf x.txt"));
    EXPECT_EQ(DesktopRequests(),
              (std::vector<std::string>{"/tmp/Spring.xml", "/tmp/name with \"quotes\"; rm -rf x.txt"}));
    platform::shell::ClearDesktopRequests();
    EXPECT_TRUE(DesktopRequests().empty());
}

TEST(OpenWithDesktop, AReplacedOpenerAnswersForTheDesktop)
{
    platform::shell::ClearDesktopRequests();
    platform::shell::SetDesktopOpener([](const std::string& path) { return path != "/tmp/none.htm"; });
    EXPECT_FALSE(platform::shell::OpenWithDesktop("/tmp/none.htm"));
    EXPECT_TRUE(platform::shell::OpenWithDesktop("/tmp/page.htm"));
    platform::shell::SetDesktopOpener(nullptr);
    EXPECT_EQ(DesktopRequests(), (std::vector<std::string>{"/tmp/none.htm", "/tmp/page.htm"}));
}

// The desktop's own opener, found on a PATH that holds only a stand-in for it (or nothing).
class DesktopOpenerOnPath : public testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::ForceInteractiveInput(true); // not scripted: the opener is really started
        if (const char* path = std::getenv("PATH")) {
            path_ = path;
        }
        setenv("PATH", dir_.path().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", path_.c_str(), 1);
        platform::ui::ForceInteractiveInput(false);
    }
    // An xdg-open that writes its one argument beside itself and ends with `status`.
    void StandIn(int status) const
    {
        const std::string opener = dir_.file("xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\nexit " << status << "\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    km::test::TempDir dir_;
    std::string path_;
};

TEST_F(DesktopOpenerOnPath, AnOpenerThatFindsNoProgramOrIsMissingIsAFailure)
{
    const std::string page = "/tmp/results \"x\"; $(id).htm";
    EXPECT_FALSE(platform::shell::OpenWithDesktop(page)); // no xdg-open at all
    // xdg-open's own statuses: 0 opened, 2 no such file, 3 no program found, 4 the program failed
    const struct {
        int status;
        bool opened;
    } kStatuses[] = {{0, true}, {2, false}, {3, false}, {4, false}};
    for (const auto& s : kStatuses) {
        StandIn(s.status);
        std::filesystem::remove(dir_.file("opened"));
        EXPECT_EQ(platform::shell::OpenWithDesktop(page), s.opened) << s.status;
        EXPECT_EQ(km::test::ReadBytes(dir_.file("opened")), page) << s.status; // one argument, whole
    }
}

} // namespace
