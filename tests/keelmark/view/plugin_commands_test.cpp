// Starting the World Sailing interface program from the Plugins menu: it is looked for only in the
// program's own folder and is given the helper link's socket and a token of its own.
#include "keelmark/view/plugin_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/services/file_names.h"
#include "platform/files/file_system.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/process/start_program.h"
#include "tests/keelmark/helper_link/helper_conversation.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

using platform::link::Msg;
using platform::ui::Script;

class StartFedlink : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args,
                                                    const platform::process::Environment& environment) {
            programs_.push_back(program);
            args_ = args;
            environment_ = environment;
            return startWorks_;
        });
    }
    void TearDown() override { platform::process::SetProgramStarter(nullptr); }

    std::vector<std::string> programs_;
    std::vector<std::string> args_;
    platform::process::Environment environment_;
    bool startWorks_ = true;
};

TEST_F(StartFedlink, ItIsGivenTheHelperLinksSocketAndATokenThatAttachItAsFedlink)
{
    ASSERT_EQ(km::services::ProgramFolder(), dir_.path());
    km::test::ShortTempDir link;
    platform::link::SetInstanceFolder(link.path());
    ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
    km::test::WriteBytes(dir_.file("fedlink"), "#!/bin/sh\n");
    EXPECT_EQ(StartFedlinkCommand(sw_), 0);
    EXPECT_EQ(programs_, std::vector<std::string>{dir_.file("fedlink")});
    // The token goes in its environment, where only the user can read it, not on its command line.
    ASSERT_EQ(args_.size(), 1u);
    EXPECT_FALSE(args_[0].empty());
    EXPECT_EQ(args_[0], platform::link::HelperLinkServer());
    ASSERT_EQ(environment_.size(), 1u);
    EXPECT_EQ(environment_[0].first, platform::link::kHelperTokenVariable);
    const std::string token = environment_[0].second;
    EXPECT_EQ(token.size(), 32u);

    // What it was given reaches this program: it attaches as Fedlink, leaving KMHelper's place free.
    km::helper_link::OnHelperMessageArrived(nullptr); // answered at once, without the window's loop
    km::helper_link::test::ScriptedHelper fedlink;
    ASSERT_TRUE(fedlink.attach(token));
    ASSERT_TRUE(fedlink.pumpUntil([] { return km::helper_link::FedlinkWindow() > 0; }));
    EXPECT_EQ(km::helper_link::HelperWindow(), 0);
    const auto answer = fedlink.exchange(Msg::Hello, "");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "Hello from Keelmark");

    km::helper_link::ResetHelperLink();
    platform::link::UnregisterInstance();
    platform::link::SetInstanceFolder("");
}

TEST_F(StartFedlink, WithoutTheHelperLinkItSaysSoAndStartsNothing)
{
    km::test::WriteBytes(dir_.file("fedlink"), "#!/bin/sh\n");
    Script s;
    km::test::AnswerMyMessage(s, "The helper link is not open:");
    EXPECT_EQ(StartFedlinkCommand(sw_), 0);
    EXPECT_TRUE(programs_.empty());
}

TEST_F(StartFedlink, WithoutItInTheProgramFolderItIsNotFoundEvenWhenItLiesElsewhere)
{
    // A program of that name in the current folder or on the path must not stand in for it.
    km::test::TempDir elsewhere;
    km::test::WriteBytes(elsewhere.file("fedlink"), "#!/bin/sh\n");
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
    km::test::ShortTempDir link;
    platform::link::SetInstanceFolder(link.path());
    ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
    km::test::WriteBytes(dir_.file("fedlink"), "");
    startWorks_ = false;
    {
        Script s;
        km::test::AnswerMyMessage(s, dir_.file("fedlink") + " not found");
        EXPECT_EQ(StartFedlinkCommand(sw_), 0);
    }
    platform::link::UnregisterInstance();
    platform::link::SetInstanceFolder("");
}

} // namespace
} // namespace km::view::test
