// Every window layout of the program opens, and each control the common windows' procedures use
// exists in it with the kind of control the code expects.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/files/codepage.h"
#include "platform/ui/window.h"
#include "tests/support/script.h"
#include "tests/support/window_family.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_layout.h"

namespace {

using platform::ui::ControlKind;
using platform::ui::Window;

// Controls are addressed by window and name, so a name used twice in one layout would leave it
// unclear which control a call reaches.
TEST(WindowLayouts, EveryLayoutOpensWithUniqueControlNames)
{
    const auto keys = platform::ui::WindowKeys();
    // With no keys the loop below would run zero times and the test would pass without having
    // checked a single layout.
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) {
        Window w(key);
        // A layout that does not load ends the whole test here, since its controls could not be
        // judged. A repeated name further down is only recorded, so one run can list several of
        // them.
        ASSERT_TRUE(w.loaded()) << key;
        // The set starts empty for each window, because names need to be unique only within one
        // layout; OK, for instance, occurs in many of them.
        std::set<std::string> names;
        for (const auto& control : w.controls()) {
            // insert() gives false in second when the name is already in the set. The comparison
            // is exact, so two names that differ only in case count as different.
            EXPECT_TRUE(names.insert(control.name).second) << key << ": " << control.name << " twice";
        }
        w.endNow();
    }
}

// Each window as the program opens it (its layout's size, no remembered size), in each family the
// windows' font resolves to: every tab of every sheet side by side, every text whole, and the whole
// window on a laptop's screen. A resizable window still grows when the user drags its edge.
class WindowLayoutsInAFamily : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowLayoutsInAFamily, EveryWindowShowsItsTabsAndTextsWholeAtItsOpeningSize)
{
    // The parameter is the font family. All windows go through in one call, so each family gives
    // one test result that covers every layout.
    km::test::ExpectWindowsOpenWhole(platform::ui::WindowKeys(), GetParam());
}

// The last argument builds the suffix of each test's name from its family, so that a failure shows
// which font it belongs to.
INSTANTIATE_TEST_SUITE_P(Families, WindowLayoutsInAFamily, ::testing::ValuesIn(km::test::kWindowFamilies),
                         [](const auto& test) {
                             std::string name = test.param;
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "Some Family" becomes "SomeFamily". A family with another
                             // sign in its name, such as a hyphen, would need that removed here
                             // too, and two families that differ only in blanks would clash.
                             std::erase(name, ' ');
                             return name;
                         });

// One expectation: the layout's key, the control's name in it and the kind that the code counts
// on.
struct UsedControl {
    const char* window;
    const char* control;
    ControlKind kind;
};

// Guards the link between code and layouts, which is made by name at run time: the compiler cannot
// notice a control that was renamed or changed to another kind.
TEST(WindowLayouts, ControlsTheProceduresUseExistWithTheirKinds)
{
    // Sheets and tabs are looked up by name just like buttons and lists. The kinds are told apart
    // strictly: in WinOnceMsg, CAP has to be a String and STR a Text. Code that starts to use a
    // further control of these windows needs a row here, as nothing else in this test would find
    // it missing.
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
        // Each row opens its window afresh, so WinMyMessage is opened four times. That keeps the
        // rows independent of each other and of their order.
        Window w(u.window);
        ASSERT_TRUE(w.loaded()) << u.window;
        EXPECT_EQ(w.kind(u.control), u.kind) << u.window << ": " << u.control;
        w.endNow();
    }
}

// What a box of an open window shows.
QString BoxShows(const char* window, const char* box)
{
    // Looks at the Qt widgets themselves and not through Window, because Window::text gives the
    // program's form of a name, while this function must give what the user sees.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QString::fromLatin1(window)) {
            continue;
        }
        // findChild searches all levels below the window, so a box inside a tab or group is found
        // as well. It returns null when there is none of that name.
        QWidget* found = top->findChild<QWidget*>(QString::fromLatin1(box));
        // qobject_cast gives null for a null pointer and for a widget of another class, so both
        // cases fall through to the next window without a check of their own.
        if (const auto* edit = qobject_cast<QLineEdit*>(found)) {
            return edit->text();
        }
        if (const auto* combo = qobject_cast<QComboBox*>(found)) {
            return combo->currentText();
        }
    }
    // A text of its own makes a missing box fail the comparison with a clear message; an empty
    // string would look like a box that shows nothing.
    return QStringLiteral("no box");
}

// Every box of the program's windows that holds a file or folder name shows a name as the system
// names it and gives back the very name it was given, whatever its bytes; the box of a name on an
// FTP server beside them is a text box.
TEST(WindowLayouts, EveryBoxThatHoldsAFileNameShowsAndGivesBackTheSystemsName)
{
    struct NameBox {
        const char* window;
        const char* box;
    };
    // Each row is tested alone with the same name. A new box for a file or folder name belongs in
    // this list.
    const NameBox named[] = {
        {"WinPublishWiz", "WEBDOC"},
        {"WinPublishWiz", "APP"},
        {"WinPublishWiz", "STYLENAME"}, // a list of the styles' names, which are their files' names
        {"WinPublishWiz", "SCRIPTS"},
        {"WinSeriesOptions", "EVENTBURGEE"},
        {"WinSeriesOptions", "VENUEBURGEE"},
        {"WinOptions", "BACKGROUND"},
        {"WinOptions", "LOCALE"},
        {"WinOptions", "MYRATINGS"},
        {"WinOptions", "MYTEMPLATES"},
        {"WinOptions", "MYSTYLES"},
        {"WinOptions", "MYSCRIPTS"},
        {"WinImportBLWCompetitors", "FILENAME"},
        {"WinImportCSVCompetitors", "FILENAME"},
        {"WinImportCSVResults", "FILENAME"},
        {"WinImportCSVSailNos", "FILENAME"},
        {"WinImportCSVSummary", "FILENAME"},
        {"WinMergeUI", "MERGEFILE"},
        {"WinEditCompetitor", "PERPHOTO"},
        {"WinPubToYandY", "PHOTO1"},
        {"WinPubToYandY", "PHOTO2"},
        {"WinPubToYandY", "PHOTO3"},
        {"WinscrEdit", "CUSTOMTEMPLATE"},
        {"WinPublishNations", "F1"},
        {"WinPublishNations", "F12"},
        {"WinSaveVolvoToHTML", "F1"},
        {"WinSaveVolvoToHTML", "F10"},
    };
    const std::string native = "/club/\u0141\u00f3d\u017a/\u017bagle2.blw";
    // From here on there are two forms of one name: native is what the screen must show, name is
    // what the program stores and hands to the boxes.
    const std::string name = platform::files::NameFromSystem(native);
    for (const NameBox& n : named) {
        Window w(n.window);
        ASSERT_TRUE(w.loaded()) << n.window;
        // A drop list gets the name as an item before it is chosen. "Default" stands ahead of it,
        // so a list that merely showed its first item would fail.
        if (w.kind(n.box) == ControlKind::DropList) {
            w.setItems(n.box, {"Default", name});
        }
        w.setText(n.box, name);
        // Both directions are needed. A box that did no conversion at all could still give back
        // what it was given and pass the next check, but it would show the program's form of the
        // name here.
        EXPECT_EQ(BoxShows(n.window, n.box), QString::fromUtf8(native)) << n.window << ": " << n.box;
        EXPECT_EQ(w.text(n.box), name) << n.window << ": " << n.box;
        // WinPublishWiz has four rows in a row, and BoxShows takes the first window of that name
        // with a matching box. An earlier one left open could answer for the one under test.
        w.endNow();
    }
    // The counter-check: FTPFILE is an ordinary text box, so the program's form of a file name
    // does not come back from it unchanged. It shows that the round trip above is a property of
    // the file name boxes and not of every box.
    Window w("WinPublishWiz");
    w.setText("FTPFILE", name);
    EXPECT_NE(w.text("FTPFILE"), name);
    w.endNow();
}

// ---- The texts each common window shows: captions, button texts and tips, word for word

TEST(WindowLayouts, CommonWindowsShowTheirTextsAndTipsWordForWord)
{
    // A row with nullptr for the control stands for the window itself and gives its title. The
    // control rows leave the kind Unknown; the kinds are the business of the test on the
    // procedures' controls above. An ampersand marks the letter that works with Alt, so "Cop&y"
    // answers to Y, and moving it changes the keyboard use. Long tips are split into adjacent
    // literals that the compiler joins, with \r\n only where the tip itself breaks. A changed text
    // in one of these layouts has to be changed here as well.
    const std::vector<km::test::Shown> shown{
        {"WinMyMessage", nullptr, ControlKind::Window, "Message...", nullptr},
        {"WinMyMessage", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinMyMessage", "COPY", ControlKind::Unknown, "Cop&y text to clipboard", nullptr},
        {"WinMyMessage2", nullptr, ControlKind::Window, "Messages...", nullptr},
        {"WinMyMessage2", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinMyMessage2", "COPY", ControlKind::Unknown, "Cop&y text to clipboard", nullptr},
        {"WinConfirm", nullptr, ControlKind::Window, "Confirm...", nullptr},
        {"WinConfirm", "YES", ControlKind::Unknown, "&Yes", nullptr},
        {"WinConfirm", "NO", ControlKind::Unknown, "&No", nullptr},
        {"WinConfirm", "CANCEL", ControlKind::Unknown, "&Cancel", nullptr},
        {"WinOnceMsg", nullptr, ControlKind::Window, "One-time message...", nullptr},
        {"WinOnceMsg", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinOnceMsg", "COPY", ControlKind::Unknown, "Cop&y text to clipboard", nullptr},
        {"WinOnceMsg", "DONTSHOWAGAIN", ControlKind::Unknown, "Don't show me this message again",
         "Don't show this message again\r\nYou can reincarnate the message later using\r\nthe Tools + Options menu "
         "item"},
        {"WinLogView", nullptr, ControlKind::Window, "Log book", nullptr},
        {"WinLogView", "COPY", ControlKind::Unknown, "&Copy to clipboard",
         "Press this to copy the contents of the logbook to\r\nthe Windows clipboard.  Use Edit+Paste or \r\nCtrl+V "
         "to paste into another application; e.g. an\r\nemail or Word document."},
        {"WinLogView", "CLEAR", ControlKind::Unknown, "Cl&ear", "Clear all the entries in the log at this time."},
        {"WinLogView", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinEditCodeFormat", nullptr, ControlKind::Window, "Edit code format", nullptr},
        {"WinEditCodeFormat", "CODEPROMPT", ControlKind::Unknown, "Code", nullptr},
        {"WinEditCodeFormat", "FORMATPROMPT", ControlKind::Unknown, "Format", nullptr},
        {"WinEditCodeFormat", "P", ControlKind::Unknown, "",
         "Use c and p to represent the points and the \r\ncode.  For example, a format of c (p) would \r\ndisplay a "
         "DNF of 23.0 points as DNF (23.0).  \r\nA format of p/c would display 23.0/DNF.  A \r\nformat of c would "
         "just display DNF.  To display\r\na completely blank results (used for DNC \r\nsometimes), leave the field "
         "blank."},
        {"WinEditCodeFormat", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinEditCodeFormat", "CANCEL", ControlKind::Unknown, "&Cancel", nullptr},
        {"WinEditString", nullptr, ControlKind::Window, "Edit string", nullptr},
        {"WinEditString", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinEditString", "CANCEL", ControlKind::Unknown, "&Cancel", nullptr},
        {"WinEditFile", nullptr, ControlKind::Window, "Edit file", nullptr},
        {"WinEditFile", "SAVE", ControlKind::Unknown, "&Save changes and close", nullptr},
        {"WinEditFile", "CLOSE", ControlKind::Unknown, "&Close without saving changes", nullptr},
        {"WinViewPickList", nullptr, ControlKind::Window, "Open a recent series", nullptr},
        {"WinViewPickList", "FILESTAB", ControlKind::Unknown, "&Series", nullptr},
        {"WinViewPickList", "OPENEDQ", ControlKind::Unknown, "", "Double left-click to open the selected series."},
        {"WinViewPickList", "OPENSERIES", ControlKind::Unknown, "&Open the selected series",
         "Open the selected seriesFolders tab)"},
        {"WinViewPickList", "DELETE", ControlKind::Unknown, "&Delete from list",
         "Delete the selected series from the list.  This\r\ndoes NOT delete the series; just removes it from\r\nthe "
         "history list."},
        {"WinViewPickList", "FOLDERSTAB", ControlKind::Unknown, "&Folders", nullptr},
        {"WinViewPickList", "FOLDERSQ", ControlKind::Unknown, "",
         "Double left-click to open a series in the the\r\nselected folder."},
        {"WinViewPickList", "OPEN", ControlKind::Unknown, "&Open a series in the selected folder",
         "Open a series in the selected folder"},
        {"WinViewPickList", "BUTTON3", ControlKind::Unknown, "Cle&ar lists",
         "Clear the list of series and the list of folders."},
        {"WinViewPickList", "CANCEL", ControlKind::Unknown, "&Cancel", nullptr},
        {"WinUserRegDump", nullptr, ControlKind::Window, "Your Keelmark registry values ", nullptr},
        {"WinUserRegDump", "STRING1", ControlKind::Unknown,
         "Keelmark uses the Windows registry to store your global options and other data like window positions etc.",
         nullptr},
        {"WinUserRegDump", "EDITREG", ControlKind::Unknown, "&Edit",
         "Please note that this facility is intended to solve\r\nproblems.  Please make sure you know what you\r\nare "
         "doing before you edit a registry value.  The \r\nvalues are not written back to the registry until \r\nyou "
         "click OK."},
        {"WinUserRegDump", "OK", ControlKind::Unknown, "&OK", nullptr},
        {"WinUserRegDump", "CANCEL", ControlKind::Unknown, "&Cancel", "This button DOES NOT cancel advanced edits."},
    };
    // The message windows keep their size.
    km::test::ExpectLayout(shown, km::test::Sizing::Unchecked);
}

} // namespace
