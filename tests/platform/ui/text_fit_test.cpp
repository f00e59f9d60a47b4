#include "platform/ui/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "tests/support/script.h"

namespace {

using platform::ui::EventKind;
using platform::ui::Window;

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// The test window holds one cramped control of each kind beside roomy ones (a short prompt, a
// narrow button whose short text fits, a sheet whose tabs fit), and a cramped prompt on a tab that
// is not shown at first.
TEST(TextFit, NamesEachControlThatShowsLessThanItsWholeTextOnEveryTab)
{
    ASSERT_TRUE(kFolderAdded);
    Window w("WinCramped");
    ASSERT_EQ(w.accept().kind, EventKind::OpenWindow);
    const int shownTab = w.value("ROWS");

    std::vector<std::string> named;
    for (const auto& cut : platform::ui::CutTexts(w)) {
        named.push_back(cut.substr(0, cut.find(':')));
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named,
              (std::vector<std::string>{"GROUP", "HIDDENPROMPT", "NOTE", "PROMPT", "PUSH", "RADIO", "ROWS", "TICK"}));

    // The window is left on its tab, and its procedure hears nothing of the tabs looked at.
    EXPECT_EQ(w.value("ROWS"), shownTab);
    w.close();
    EXPECT_EQ(w.accept().kind, EventKind::CloseWindow);
    w.endNow();
}

} // namespace
