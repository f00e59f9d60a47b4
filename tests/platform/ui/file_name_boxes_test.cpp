// Boxes that hold a file or folder name show it as the system names it and give back the system's
// bytes, as shown, edited or typed; every other box shows each byte of its text.
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/codepage.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "platform/ui/window_impl.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/system_names.h"

namespace {

using platform::files::NameFromSystem;
using platform::files::NameToSystem;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

const bool kFolderAdded = (platform::ui::AddWindowFolder(":/uitest/windows"), true);

// The window runs until OK or Cancel.
void RunNames()
{
    Window w("WinNames");
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::Accepted && (ev.control == "OK" || ev.control == "CANCEL")) {
            w.close(platform::ui::kCompleted);
        }
    }
}

// What a box shows, as Qt holds it.
QString Shown(Window& w, const char* control)
{
    QWidget* box = w.impl().widget->findChild<QWidget*>(QString::fromLatin1(control));
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        return edit->text();
    }
    auto* combo = qobject_cast<QComboBox*>(box);
    return combo != nullptr ? combo->currentText() : QStringLiteral("no box");
}

std::vector<km::test::SystemName> Names()
{
    std::vector<km::test::SystemName> names = km::test::SystemNames();
    names.push_back(
        {"FolderAndFile", "club/\u0141\u00f3d\u017a/\u017bagle2.blw", "club/\u0141\u00f3d\u017a/\u017bagle2.blw"});
    return names;
}

// Each kind of name box, given a name: an entry, an editable combo box and a drop-down list whose
// item it is. Each shows the name as the system names it (bytes that make no character as U+FFFD, as
// the system's other programs show them) and gives back the very text it was given, whose bytes are
// the system's, though no such file exists.
TEST(FileNameBoxes, ShowANameAsTheSystemNamesItAndGiveBackItsBytes)
{
    Script s;
    for (const auto& name : Names()) {
        const std::string held = NameFromSystem(name.bytes);
        s.window("WinNames").run([name, held](Window& w) {
            SCOPED_TRACE(name.label);
            w.setText("FILE", held);
            w.setText("FOLDER", held);
            w.setItems("STYLE", {"Default", held});
            w.setText("STYLE", held);
            for (const char* box : {"FILE", "FOLDER", "STYLE"}) {
                EXPECT_EQ(Shown(w, box), QString::fromUtf8(name.shown)) << box;
                EXPECT_EQ(w.text(box), held) << box;
                EXPECT_EQ(NameToSystem(w.text(box)), name.bytes) << box;
            }
            EXPECT_EQ(w.cell("STYLE", 2, 1), held);
            EXPECT_EQ(w.value("STYLE"), 2);
        });
    }
    s.press("OK");
    RunNames();
    EXPECT_TRUE(s.finished());
}

// Typed in a name box, a character Windows-1252 lacks makes the name's UTF-8 bytes, not "?"; and a
// name edited in the box keeps the bytes of the folder it names, also bytes that make no character
// (found again by the folder's entry).
TEST(FileNameBoxes, ANameTypedOrEditedIsTheSystemsName)
{
    km::test::TempDir dir;
    const std::string latin = dir.path() + "/r\xe9sultats";
    std::filesystem::create_directory(latin);
    const std::string typed = NameFromSystem("\u017bagle2 \u0141\u00f3d\u017a.htm");
    Script s;
    s.window("WinNames").keyboard("FILE", typed).run([&](Window& w) {
        EXPECT_EQ(Shown(w, "FILE"), QString::fromUtf8("\u017bagle2 \u0141\u00f3d\u017a.htm"));
        EXPECT_EQ(w.text("FILE"), typed);
        EXPECT_EQ(NameToSystem(w.text("FILE")), "\u017bagle2 \u0141\u00f3d\u017a.htm");
        w.setText("FOLDER", NameFromSystem(latin));
    });
    s.keyboard("FOLDER", Key::End).keyboard("FOLDER", NameFromSystem("/\u017bagle2.htm")).run([&](Window& w) {
        EXPECT_EQ(NameToSystem(w.text("FOLDER")), latin + "/\u017bagle2.htm");
    });
    s.press("OK");
    RunNames();
    EXPECT_TRUE(s.finished());
}

// A box made to hold a name by the window's code takes names so; made an ordinary box again, it shows
// each byte of its text.
TEST(FileNameBoxes, TheWindowsCodeMakesABoxHoldANameOrAText)
{
    const std::string held = NameFromSystem("\u017bagle2.htm");
    Script s;
    s.window("WinNames").run([&](Window& w) {
        w.setFileNameBox("VALUE");
        w.setItems("VALUE", {held});
        w.setText("VALUE", held);
        EXPECT_EQ(Shown(w, "VALUE"), QString::fromUtf8("\u017bagle2.htm"));
        EXPECT_EQ(w.text("VALUE"), held);
        w.setFileNameBox("VALUE", false);
        w.setText("VALUE", "Caf\x81\xe9");
        EXPECT_EQ(Shown(w, "VALUE"), QString::fromUtf8("Caf\u0081\u00e9"));
    });
    s.press("OK");
    RunNames();
    EXPECT_TRUE(s.finished());
}

// An ordinary box shows each byte of its text, so that a byte 0x81 before a letter shows both, and
// gives back the letter without the control; a character Windows-1252 lacks, typed, is one "?".
TEST(OrdinaryBoxes, ShowEachByteAndTakeWhatIsTypedAsWindows1252)
{
    Script s;
    s.window("WinNames").run([](Window& w) {
        for (const char* box : {"TEXT", "VALUE"}) {
            w.setText(box, "Caf\x81\xe9 Cup");
            EXPECT_EQ(Shown(w, box), QString::fromUtf8("Caf\u0081\u00e9 Cup")) << box;
            EXPECT_EQ(w.text(box), "Caf\xe9 Cup") << box;
            w.setText(box, "");
        }
    });
    const std::string typed = NameFromSystem("\u017bagle \u00e9t\u00e9");
    s.keyboard("TEXT", typed).keyboard("VALUE", typed).run([](Window& w) {
        EXPECT_EQ(w.text("TEXT"), "?agle \xe9t\xe9");
        EXPECT_EQ(w.text("VALUE"), "?agle \xe9t\xe9");
    });
    s.press("OK");
    RunNames();
    EXPECT_TRUE(s.finished());
}

} // namespace
