/*
 * Checks that the window for a code and its format writes both strings back on OK and leaves both
 * alone otherwise. The script's steps are laid down before each call, and the strings carry over
 * from one call to the next.
 */
#include "keelmark/service_windows/edit_code_format.h"

#include <gtest/gtest.h>

#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::EditCodeFormat;
using km::services::WindowResponse;
using platform::ui::Script;

class EditCodeFormatWindow : public km::test::WindowTest {};

TEST_F(EditCodeFormatWindow, EditCodeFormatOkWritesBothAndCancelNeither)
{
    std::string code = "DNF";
    std::string format = "c (p)";
    Script s;
    s.window("WinEditCodeFormat").expect("C", "DNF").expect("P", "c (p)").press("OK");
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DNF");
    EXPECT_EQ(format, "c (p)");
    s.window("WinEditCodeFormat").type("C", "DNS").type("P", "p/c").press("OK");
    // The limit of 2 before the code cuts the typed DNS to DN; the format has its own limit.
    EditCodeFormat(2, code, 20, format);
    EXPECT_EQ(code, "DN");
    EXPECT_EQ(format, "p/c");
    s.window("WinEditCodeFormat").type("C", "RET").type("P", "").press("CANCEL");
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DN");
    EXPECT_EQ(format, "p/c");
    s.window("WinEditCodeFormat").type("C", "RET").close();
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DN");
    // The close box answers 2.
    EXPECT_EQ(WindowResponse, 2);
}

} // namespace
