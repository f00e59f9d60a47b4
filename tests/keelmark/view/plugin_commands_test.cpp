// Starting the World Sailing interface program from the Plugins menu: it is looked for only in the
// program's own folder and is given the name by which it reaches this instance.
#include "keelmark/view/plugin_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/services/file_names.h"
#include "platform/files/file_system.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

using platform::ui::Script;

class StartFedlink : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            programs_.push_back(program);
            args_ = args;
            return startWorks_;
        });
    }
    void TearDown() override { platform::process::SetProgramStarter(nullptr); }

    std::vector<std::string> programs_;
    std::vector<std::string> args_;
    bool startWorks_ = true;
};

TEST_F(StartFedlink, ItStartsFromTheProgramFolderWithThisInstancesLinkNameAndAToken)
{
    ASSERT_EQ(km::services::ProgramFolder(), dir_.path());
    WriteFile(dir_.file("fedlink"), "#!/bin/sh\n");
    EXPECT_EQ(StartFedlinkCommand(sw_), 0);
    EXPECT_EQ(programs_, std::vector<std::string>{dir_.file("fedlink")});
    // The token of this start goes in its environment: nothing but the socket is on its command line.
    ASSERT_EQ(args_.size(), 1u);
    EXPECT_EQ(args_[0], platform::link::OwnInstanceEntry().server);
}

TEST_F(StartFedlink, WithoutItInTheProgramFolderItIsNotFoundEvenWhenItLiesElsewhere)
{
    // A program of that name in the current folder or on the path must not stand in for it.
    km::test::TempDir elsewhere;
    WriteFile(elsewhere.file("fedlink"), "#!/bin/sh\n");
    const std::string current = platform::files::CurrentFolder();
    platform::files::SetCurrentFolder(elsewhere.path());
    Script s;
    km::test::AnswerMyMessage(s, "Can not find Fedlink.exe");
    EXPECT_EQ(StartFedlinkCommand(sw_), 0);
    EXPECT_TRUE(programs_.empty());
    platform::files::SetCurrentFolder(current);
}

TEST_F(StartFedlink, AProgramThatCannotBeStartedIsReported)
{
    WriteFile(dir_.file("fedlink"), "");
    startWorks_ = false;
    Script s;
    km::test::AnswerMyMessage(s, dir_.file("fedlink") + " not found");
    EXPECT_EQ(StartFedlinkCommand(sw_), 0);
}

} // namespace
} // namespace km::view::test
