#include "platform/shell/open_with_desktop.h"

#include <gtest/gtest.h>

#include "platform/ui/script.h"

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

} // namespace
