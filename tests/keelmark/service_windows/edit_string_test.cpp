#include "keelmark/service_windows/edit_string.h"

#include <gtest/gtest.h>

#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::EditString;
using km::services::WindowResponse;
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
    EditString("Pick1", "  ", 5, value);
    EXPECT_EQ(value, "a new");
    EXPECT_EQ(WindowResponse, 1);
}

TEST_F(EditStringWindow, EditStringUnchangedOkStillCompletesAndCancelKeepsTheValue)
{
    std::string value = "same";
    Script s;
    s.window("WinEditString").run([](Window& w) { EXPECT_EQ(w.caption(), "Picklist"); }).press("OK");
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 1);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").press("CANCEL");
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").close();
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(value, "same");
}

} // namespace
