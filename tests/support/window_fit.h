#pragma once

// What a window shows its user at the size it opens at: every text whole (platform::ui::CutTexts)
// and the whole window on the smallest screen the program meets, a laptop's 1366x768 less the
// desktop's panel, in each family the windows' font resolves to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text_fit.h"
#include "platform/ui/window.h"
#include "tests/support/window_family.h"

namespace km::test {

inline constexpr platform::ui::Rect kLaptopScreen{0, 0, 1366, 720};

// One line for each text the shown window cuts, and one when it reaches beyond the laptop screen;
// empty when the window opens whole. The window must have been shown (its first accept()).
inline std::vector<std::string> OpeningFaults(platform::ui::Window& w)
{
    std::vector<std::string> faults = platform::ui::CutTexts(w);
    const platform::ui::Rect size = w.geometry();
    if (size.width > kLaptopScreen.width || size.height > kLaptopScreen.height) {
        faults.push_back("opens at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                         " pixels, beyond the " + std::to_string(kLaptopScreen.width) + "x" +
                         std::to_string(kLaptopScreen.height) + " of a laptop's screen");
    }
    return faults;
}

// Opens each window by itself as its program opens it (its layout's size, no remembered size), with
// the windows' font in `family`, and fails on each of its opening faults; a resizable window must
// also grow when the user drags its edge.
inline void ExpectWindowsOpenWhole(const std::vector<std::string>& keys, const char* family)
{
    const WindowFamily font(family);
    for (const auto& key : keys) {
        platform::ui::Window w(key);
        ASSERT_TRUE(w.loaded()) << key;
        ASSERT_EQ(w.accept().kind, platform::ui::EventKind::OpenWindow) << key; // shows the window
        for (const auto& fault : OpeningFaults(w)) {
            ADD_FAILURE() << key << " in " << family << ": " << fault;
        }
        if (w.resizable()) {
            platform::ui::Rect larger = w.geometry();
            larger.width += 100;
            larger.height += 100;
            w.setGeometry(larger);
            EXPECT_EQ(w.geometry().width, larger.width) << key << " does not grow";
            EXPECT_EQ(w.geometry().height, larger.height) << key << " does not grow";
        }
        w.endNow();
    }
}

} // namespace km::test
