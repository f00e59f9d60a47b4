/*
 * Checks the window that edits one named string: its caption, the length limit and the result.
 * EditString returns 1 for OK and 2 for CANCEL or the close box, and only OK changes the caller's
 * value.
 */
#include "keelmark/service_windows/edit_string.h"

#include <gtest/gtest.h>

#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::EditString;
using platform::ui::Script;
using platform::ui::Window;

class EditStringWindow : public km::test::WindowTest {};

TEST_F(EditStringWindow, EditStringOkGivesTheValueCutToTheCallersLength)
{
    std::string value = "old";
    Script s;
    s.window("WinEditString")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Edit string"); })
        .expect("SNAME", "Pick1")
        .expect("SVALUE", "old")
        .type("SVALUE", "a new value")
        .press("OK");
    // A caption of blanks counts as none, so the default "Edit string" appears. The limit of 5
    // cuts "a new value" to "a new".
    EXPECT_EQ(EditString("Pick1", "  ", 5, value), 1);
    EXPECT_EQ(value, "a new");
}

TEST_F(EditStringWindow, EditStringUnchangedOkStillCompletesAndCancelKeepsTheValue)
{
    std::string value = "same";
    Script s;
    s.window("WinEditString").run([](Window& w) { EXPECT_EQ(w.caption(), "Picklist"); }).press("OK");
    // OK returns 1 even if nothing was typed, so the result tells how the window ended and not
    // whether the value changed.
    EXPECT_EQ(EditString("Pick1", "Picklist", 255, value), 1);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").press("CANCEL");
    EXPECT_EQ(EditString("Pick1", "Picklist", 255, value), 2);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").close();
    EXPECT_EQ(EditString("Pick1", "Picklist", 255, value), 2);
    EXPECT_EQ(value, "same");
}

} // namespace
