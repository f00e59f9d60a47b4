// Every window layout of the program opens, and each control the common windows' procedures use
// exists in it with the kind of control the code expects.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/window.h"
#include "tests/support/script.h"

namespace {

using platform::ui::ControlKind;
using platform::ui::Window;

TEST(WindowLayouts, EveryLayoutOpensWithUniqueControlNames)
{
    const auto keys = platform::ui::WindowKeys();
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) {
        Window w(key);
        ASSERT_TRUE(w.loaded()) << key;
        std::set<std::string> names;
        for (const auto& control : w.controls()) {
            EXPECT_TRUE(names.insert(control.name).second) << key << ": " << control.name << " twice";
        }
        w.endNow();
    }
}

struct UsedControl {
    const char* window;
    const char* control;
    ControlKind kind;
};


TEST(WindowLayouts, ControlsTheProceduresUseExistWithTheirKinds)
{
    const std::vector<UsedControl> used{
        {"WinMyMessage", "STR", ControlKind::Text},        {"WinMyMessage", "OK", ControlKind::Button},
        {"WinMyMessage", "COPY", ControlKind::Button},      {"WinMyMessage", "PICTURE", ControlKind::Image},
        {"WinMyMessage2", "STR", ControlKind::Text},       {"WinMyMessage2", "OK", ControlKind::Button},
        {"WinMyMessage2", "COPY", ControlKind::Button},     {"WinConfirm", "STR", ControlKind::Text},
        {"WinConfirm", "YES", ControlKind::Button},         {"WinConfirm", "NO", ControlKind::Button},
        {"WinConfirm", "CANCEL", ControlKind::Button},      {"WinOnceMsg", "CAP", ControlKind::String},
        {"WinOnceMsg", "STR", ControlKind::Text},           {"WinOnceMsg", "DONTSHOWAGAIN", ControlKind::Check},
        {"WinOnceMsg", "OK", ControlKind::Button},          {"WinOnceMsg", "COPY", ControlKind::Button},
        {"WinLogView", "MYLOGQ", ControlKind::List},        {"WinLogView", "COPY", ControlKind::Button},
        {"WinLogView", "CLEAR", ControlKind::Button},       {"WinLogView", "OK", ControlKind::Button},
        {"WinEditCodeFormat", "C", ControlKind::Entry},     {"WinEditCodeFormat", "P", ControlKind::Entry},
        {"WinEditCodeFormat", "OK", ControlKind::Button},   {"WinEditCodeFormat", "CANCEL", ControlKind::Button},
        {"WinEditString", "SNAME", ControlKind::String},    {"WinEditString", "SVALUE", ControlKind::Entry},
        {"WinEditString", "OK", ControlKind::Button},       {"WinEditString", "CANCEL", ControlKind::Button},
        {"WinEditFile", "STEXT", ControlKind::Text},        {"WinEditFile", "SAVE", ControlKind::Button},
        {"WinEditFile", "CLOSE", ControlKind::Button},      {"WinViewPickList", "VIEW", ControlKind::Sheet},
        {"WinViewPickList", "FILESTAB", ControlKind::Tab},  {"WinViewPickList", "OPENEDQ", ControlKind::List},
        {"WinViewPickList", "OPENSERIES", ControlKind::Button}, {"WinViewPickList", "DELETE", ControlKind::Button},
        {"WinViewPickList", "FOLDERSTAB", ControlKind::Tab}, {"WinViewPickList", "FOLDERSQ", ControlKind::List},
        {"WinViewPickList", "OPEN", ControlKind::Button},   {"WinViewPickList", "BUTTON3", ControlKind::Button},
        {"WinViewPickList", "CANCEL", ControlKind::Button}, {"WinUserRegDump", "BOX1", ControlKind::Group},
        {"WinUserRegDump", "STRING1", ControlKind::String}, {"WinUserRegDump", "USERSTR", ControlKind::String},
        {"WinUserRegDump", "RQ", ControlKind::List},        {"WinUserRegDump", "EDITREG", ControlKind::Button},
        {"WinUserRegDump", "OK", ControlKind::Button},      {"WinUserRegDump", "CANCEL", ControlKind::Button},
    };
    for (const auto& u : used) {
        Window w(u.window);
        ASSERT_TRUE(w.loaded()) << u.window;
        EXPECT_EQ(w.kind(u.control), u.kind) << u.window << ": " << u.control;
        w.endNow();
    }
}

}  // namespace
