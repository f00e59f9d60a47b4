// KMHelper's window, scripted on real widgets against a main program played by the test.
#include "kmhelper/helper_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kmhelper/helper_windows.h"
#include "tests/kmhelper/fake_main.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace kmhelper {
namespace {

using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using test::FakeMain;

class HelperDialogTest : public ::testing::Test {
protected:
    HelperDialogTest() { RegisterHelperWindows(); }

    helperlink::HelperArguments Arguments(std::int32_t step, const std::string& mode) const
    {
        return {dir_.file("main.sock"), step, mode, "token"};
    }

    km::test::TempDir dir_;
};

TEST_F(HelperDialogTest, TheWindowShowsItsTextsAndButtons)
{
    const km::test::Shown shown[] = {
        {"WinKMHelper", nullptr, ControlKind::Unknown, "Keelmark Helper"},
        {"WinKMHelper", "TITLE", ControlKind::String, "Title goes here"},
        {"WinKMHelper", "FLEET", ControlKind::Unknown, "Fleet"},
        {"WinKMHelper", "RACENO", ControlKind::Unknown, "1"},
        {"WinKMHelper", "NEXT", ControlKind::Button, "Next"},
        {"WinKMHelper", "LAST", ControlKind::Button, "Last"},
        {"WinKMHelper", "UPDATEALL", ControlKind::Button, "Update All"},
    };
    km::test::ExpectLayout(shown);
}

TEST_F(HelperDialogTest, WithoutAStartStepItAnnouncesItselfWaitsAndSaysWhenItCloses)
{
    FakeMain main(dir_.file("main.sock"), {});
    Script s;
    s.window("WinKMHelper").run([](Window& w) { EXPECT_EQ(w.text("RACENO"), "1"); }).close();
    EXPECT_EQ(RunHelperDialog(Arguments(0, ""), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(main.received(2), (std::vector<std::int32_t>{1, 19}));
}

TEST_F(HelperDialogTest, ModesItDoesNotWorkOutAreRefusedAndItCloses)
{
    struct Case {
        const char* mode;
        const char* message;
    };
    const Case cases[] = {
        {"NHC2", "Regatta Mode is no longer supported"},
        {"NHC3", "progressive handicaps (NHC1) only"},
        {"nhc1", "progressive handicaps (NHC1) only"}, // sorts after "NHC2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeMain main(dir_.file("main.sock"), {});
        Script s;
        s.message(c.message);
        EXPECT_EQ(RunHelperDialog(Arguments(20, c.mode), dir_.path()), 0);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(main.received(2), (std::vector<std::int32_t>{1, 19}));
    }
}

TEST_F(HelperDialogTest, AMainProgramThatCannotBeReachedIsSaidSo)
{
    Script s;
    s.message("Can not reach Keelmark");
    EXPECT_EQ(RunHelperDialog(Arguments(20, "NHC1"), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace kmhelper
