// Every window layout of the program opens, and each control the common windows' procedures use
// exists in it with the kind of control the code expects.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/text_fit.h"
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

// Each window as the program opens it (its layout's size, no remembered size): every tab of every
// sheet side by side and every text whole, with the fonts this machine has. A resizable window
// still grows when the user drags its edge.
TEST(WindowLayouts, EveryWindowShowsItsTabsAndTextsWholeAtItsOpeningSize)
{
    for (const auto& key : platform::ui::WindowKeys()) {
        Window w(key);
        ASSERT_TRUE(w.loaded()) << key;
        ASSERT_EQ(w.accept().kind, platform::ui::EventKind::OpenWindow) << key; // shows the window
        for (const auto& cut : platform::ui::CutTexts(w)) {
            ADD_FAILURE() << key << ": " << cut;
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

struct UsedControl {
    const char* window;
    const char* control;
    ControlKind kind;
};

TEST(WindowLayouts, ControlsTheProceduresUseExistWithTheirKinds)
{
    const std::vector<UsedControl> used{
        {"WinMyMessage", "STR", ControlKind::Text},
        {"WinMyMessage", "OK", ControlKind::Button},
        {"WinMyMessage", "COPY", ControlKind::Button},
        {"WinMyMessage", "PICTURE", ControlKind::Image},
        {"WinMyMessage2", "STR", ControlKind::Text},
        {"WinMyMessage2", "OK", ControlKind::Button},
        {"WinMyMessage2", "COPY", ControlKind::Button},
        {"WinConfirm", "STR", ControlKind::Text},
        {"WinConfirm", "YES", ControlKind::Button},
        {"WinConfirm", "NO", ControlKind::Button},
        {"WinConfirm", "CANCEL", ControlKind::Button},
        {"WinOnceMsg", "CAP", ControlKind::String},
        {"WinOnceMsg", "STR", ControlKind::Text},
        {"WinOnceMsg", "DONTSHOWAGAIN", ControlKind::Check},
        {"WinOnceMsg", "OK", ControlKind::Button},
        {"WinOnceMsg", "COPY", ControlKind::Button},
        {"WinLogView", "MYLOGQ", ControlKind::List},
        {"WinLogView", "COPY", ControlKind::Button},
        {"WinLogView", "CLEAR", ControlKind::Button},
        {"WinLogView", "OK", ControlKind::Button},
        {"WinEditCodeFormat", "C", ControlKind::Entry},
        {"WinEditCodeFormat", "P", ControlKind::Entry},
        {"WinEditCodeFormat", "OK", ControlKind::Button},
        {"WinEditCodeFormat", "CANCEL", ControlKind::Button},
        {"WinEditString", "SNAME", ControlKind::String},
        {"WinEditString", "SVALUE", ControlKind::Entry},
        {"WinEditString", "OK", ControlKind::Button},
        {"WinEditString", "CANCEL", ControlKind::Button},
        {"WinEditFile", "STEXT", ControlKind::Text},
        {"WinEditFile", "SAVE", ControlKind::Button},
        {"WinEditFile", "CLOSE", ControlKind::Button},
        {"WinViewPickList", "VIEW", ControlKind::Sheet},
        {"WinViewPickList", "FILESTAB", ControlKind::Tab},
        {"WinViewPickList", "OPENEDQ", ControlKind::List},
        {"WinViewPickList", "OPENSERIES", ControlKind::Button},
        {"WinViewPickList", "DELETE", ControlKind::Button},
        {"WinViewPickList", "FOLDERSTAB", ControlKind::Tab},
        {"WinViewPickList", "FOLDERSQ", ControlKind::List},
        {"WinViewPickList", "OPEN", ControlKind::Button},
        {"WinViewPickList", "BUTTON3", ControlKind::Button},
        {"WinViewPickList", "CANCEL", ControlKind::Button},
        {"WinUserRegDump", "BOX1", ControlKind::Group},
        {"WinUserRegDump", "STRING1", ControlKind::String},
        {"WinUserRegDump", "USERSTR", ControlKind::String},
        {"WinUserRegDump", "RQ", ControlKind::List},
        {"WinUserRegDump", "EDITREG", ControlKind::Button},
        {"WinUserRegDump", "OK", ControlKind::Button},
        {"WinUserRegDump", "CANCEL", ControlKind::Button},
    };
    for (const auto& u : used) {
        Window w(u.window);
        ASSERT_TRUE(w.loaded()) << u.window;
        EXPECT_EQ(w.kind(u.control), u.kind) << u.window << ": " << u.control;
        w.endNow();
    }
}

// ---- The texts each common window shows: captions, button texts and tips, word for word

struct ShownText {
    const char* window;
    const char* control; // nullptr: the window's caption
    const char* text;
    const char* tip; // nullptr: not checked
};

TEST(WindowLayouts, CommonWindowsShowTheirTextsAndTipsWordForWord)
{
    const std::vector<ShownText> shown{
        {"WinMyMessage", nullptr, "Message...", nullptr},
        {"WinMyMessage", "OK", "&OK", nullptr},
        {"WinMyMessage", "COPY", "Cop&y text to clipboard", nullptr},
        {"WinMyMessage2", nullptr, "Messages...", nullptr},
        {"WinMyMessage2", "OK", "&OK", nullptr},
        {"WinMyMessage2", "COPY", "Cop&y text to clipboard", nullptr},
        {"WinConfirm", nullptr, "Confirm...", nullptr},
        {"WinConfirm", "YES", "&Yes", nullptr},
        {"WinConfirm", "NO", "&No", nullptr},
        {"WinConfirm", "CANCEL", "&Cancel", nullptr},
        {"WinOnceMsg", nullptr, "One-time message...", nullptr},
        {"WinOnceMsg", "OK", "&OK", nullptr},
        {"WinOnceMsg", "COPY", "Cop&y text to clipboard", nullptr},
        {"WinOnceMsg", "DONTSHOWAGAIN", "Don't show me this message again",
         "Don't show this message again\r\nYou can reincarnate the message later using\r\nthe Tools + Options menu "
         "item"},
        {"WinLogView", nullptr, "Log book", nullptr},
        {"WinLogView", "COPY", "&Copy to clipboard",
         "Press this to copy the contents of the logbook to\r\nthe Windows clipboard.  Use Edit+Paste or \r\nCtrl+V "
         "to paste into another application; e.g. an\r\nemail or Word document."},
        {"WinLogView", "CLEAR", "Cl&ear", "Clear all the entries in the log at this time."},
        {"WinLogView", "OK", "&OK", nullptr},
        {"WinEditCodeFormat", nullptr, "Edit code format", nullptr},
        {"WinEditCodeFormat", "CODEPROMPT", "Code", nullptr},
        {"WinEditCodeFormat", "FORMATPROMPT", "Format", nullptr},
        {"WinEditCodeFormat", "P", "",
         "Use c and p to represent the points and the \r\ncode.  For example, a format of c (p) would \r\ndisplay a "
         "DNF of 23.0 points as DNF (23.0).  \r\nA format of p/c would display 23.0/DNF.  A \r\nformat of c would "
         "just display DNF.  To display\r\na completely blank results (used for DNC \r\nsometimes), leave the field "
         "blank."},
        {"WinEditCodeFormat", "OK", "&OK", nullptr},
        {"WinEditCodeFormat", "CANCEL", "&Cancel", nullptr},
        {"WinEditString", nullptr, "Edit string", nullptr},
        {"WinEditString", "OK", "&OK", nullptr},
        {"WinEditString", "CANCEL", "&Cancel", nullptr},
        {"WinEditFile", nullptr, "Edit file", nullptr},
        {"WinEditFile", "SAVE", "&Save changes and close", nullptr},
        {"WinEditFile", "CLOSE", "&Close without saving changes", nullptr},
        {"WinViewPickList", nullptr, "Open a recent series", nullptr},
        {"WinViewPickList", "FILESTAB", "&Series", nullptr},
        {"WinViewPickList", "OPENEDQ", "", "Double left-click to open the selected series."},
        {"WinViewPickList", "OPENSERIES", "&Open the selected series", "Open the selected seriesFolders tab)"},
        {"WinViewPickList", "DELETE", "&Delete from list",
         "Delete the selected series from the list.  This\r\ndoes NOT delete the series; just removes it from\r\nthe "
         "history list."},
        {"WinViewPickList", "FOLDERSTAB", "&Folders", nullptr},
        {"WinViewPickList", "FOLDERSQ", "", "Double left-click to open a series in the the\r\nselected folder."},
        {"WinViewPickList", "OPEN", "&Open a series in the selected folder", "Open a series in the selected folder"},
        {"WinViewPickList", "BUTTON3", "Cle&ar lists", "Clear the list of series and the list of folders."},
        {"WinViewPickList", "CANCEL", "&Cancel", nullptr},
        {"WinUserRegDump", nullptr, "Your Keelmark registry values ", nullptr},
        {"WinUserRegDump", "STRING1",
         "Keelmark uses the Windows registry to store your global options and other data like window positions etc.",
         nullptr},
        {"WinUserRegDump", "EDITREG", "&Edit",
         "Please note that this facility is intended to solve\r\nproblems.  Please make sure you know what you\r\nare "
         "doing before you edit a registry value.  The \r\nvalues are not written back to the registry until \r\nyou "
         "click OK."},
        {"WinUserRegDump", "OK", "&OK", nullptr},
        {"WinUserRegDump", "CANCEL", "&Cancel", "This button DOES NOT cancel advanced edits."},
    };
    for (const auto& t : shown) {
        Window w(t.window);
        ASSERT_TRUE(w.loaded()) << t.window;
        if (t.control == nullptr) {
            EXPECT_EQ(w.caption(), t.text) << t.window;
        } else {
            EXPECT_EQ(w.text(t.control), t.text) << t.window << ": " << t.control;
            if (t.tip != nullptr) {
                EXPECT_EQ(w.tip(t.control), t.tip) << t.window << ": " << t.control;
            }
        }
        w.endNow();
    }
}

} // namespace
