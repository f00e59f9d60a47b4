// The main window's tabs show the program's icon, and the tab row still shows whole with them.
#include <gtest/gtest.h>

#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "platform/ui/text_fit.h"
#include "tests/support/script.h"

namespace fedlink {
namespace {

using platform::ui::Window;

TEST(MainFormIcons, EveryTabShowsTheProgramsIconAndTheTabRowStaysWhole)
{
    RegisterFedlinkWindows();
    FedlinkState state;
    platform::ui::Script s;
    s.window("FormMain")
        .run([](Window& w) {
            const int icon = w.imageColour("EVENTFINDER");
            EXPECT_NE(icon, -1);
            for (const char* tab : {"SAILORID", "RESULTS"}) {
                EXPECT_EQ(w.imageColour(tab), icon) << tab;
            }
            for (const auto& cut : platform::ui::CutTexts(w)) {
                ADD_FAILURE() << cut;
            }
        })
        .close();
    RunMainForm(state);
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace fedlink
