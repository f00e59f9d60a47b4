// The token that lets a started helper attach travels where only the user can read it, and lets one
// helper attach once: not a second process, and not the same helper again after it has gone.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/services/log.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "platform/link/link_messages.h"
#include "tests/keelmark/helper_link/helper_conversation.h"
#include "tests/support/child_processes.h"
#include "tests/support/fixtures.h"

namespace km::helper_link::test {
namespace {

// Every process's command line on the machine, as any user can read them.
std::string AllCommandLines()
{
    std::string all;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc != nullptr ? ::readdir(proc) : nullptr) {
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9') {
            all += km::test::ProcessFile(std::atoi(entry->d_name), "cmdline") + "\n";
        }
    }
    if (proc != nullptr) {
        ::closedir(proc);
    }
    return all;
}

class HelperTokenTest : public ::testing::Test {
protected:
    HelperTokenTest()
    {
        platform::link::SetInstanceFolder(dir_.path());
        EXPECT_TRUE(platform::link::RegisterInstance("WinSeries"));
    }
    ~HelperTokenTest() override
    {
        platform::link::ResetHelperEndpoint();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    // Starts a stand-in helper that writes down the token it was given and its own command line,
    // then stays until `release` exists; gives the token (blank when it did not come).
    std::string StartStandIn()
    {
        const std::string script = "printf %s \"$" + std::string(platform::link::kHelperTokenVariable) + "\" > " +
                                   dir_.file("token.part") + "; mv " + dir_.file("token.part") + " " +
                                   dir_.file("token") + "; while [ ! -e " + dir_.file("release") +
                                   " ]; do sleep 0.05; done";
        EXPECT_TRUE(StartHelperProgram("/bin/sh", {"-c", script, platform::link::HelperLinkServer()}, "fedlink"));
        for (int k = 0; k < 400 && !std::ifstream(dir_.file("token")); ++k) {
            ScriptedHelper::pump(25);
        }
        return km::test::ReadBytes(dir_.file("token"));
    }

    km::test::ShortTempDir dir_;
};

TEST_F(HelperTokenTest, TheTokenIsInTheHelpersEnvironmentAndOnNoCommandLine)
{
    const std::string token = StartStandIn();
    ASSERT_EQ(token.size(), 32U) << "the helper got no token";
    EXPECT_EQ(AllCommandLines().find(token), std::string::npos);
    std::ofstream(dir_.file("release")) << "";

    ScriptedHelper helper;
    ASSERT_TRUE(helper.attach(token));
    EXPECT_TRUE(helper.connected());
}

TEST_F(HelperTokenTest, ATokenAttachesOneHelperOnceOnly)
{
    const std::string token = StartStandIn();
    std::ofstream(dir_.file("release")) << "";
    ASSERT_EQ(token.size(), 32U);

    ScriptedHelper first;
    ASSERT_TRUE(first.attach(token));
    ScriptedHelper usurper; // another process holding the same token while the helper works
    ASSERT_TRUE(usurper.attach(token));
    ScriptedHelper::pump(200);
    EXPECT_TRUE(first.connected());
    EXPECT_FALSE(usurper.connected()) << "a second attachment with a used token was taken";

    first.send(Msg::Closing, ""); // the helper closes
    ScriptedHelper::pump(200);
    ScriptedHelper later; // and its token, read from somewhere, is tried again
    ASSERT_TRUE(later.attach(token));
    ScriptedHelper::pump(200);
    EXPECT_FALSE(later.connected()) << "an old token was taken after its helper had gone";
}

} // namespace
} // namespace km::helper_link::test
