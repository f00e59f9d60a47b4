// The layout loader reads no designer plugin: whatever the machine has installed (the web engine's
// plugin, which starts its browser engine) would otherwise be loaded into every program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ui/window.h"

namespace {

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

TEST(WindowLoader, OpeningAWindowLoadsNoDesignerPlugin)
{
    platform::ui::Window w("WinInner");
    ASSERT_TRUE(w.loaded());
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("/plugins/designer/"), std::string::npos) << line;
    }
}

} // namespace
