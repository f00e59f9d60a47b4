/*
 * Scripted tests of the window that lists the settings store and lets single values be changed. A
 * test puts settings, queues the windows it expects with the actions on each in a Script, and then
 * calls UserRegDump, which plays them. The script must be complete before that call, and the store
 * is checked after it, because edits stay in the list until the main window is left with OK. The
 * last test checks which setting names count as secret, without opening a window.
 */
#include "keelmark/service_windows/registry_window.h"

#include <gtest/gtest.h>

#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::GetSetting;
using km::services::PutSetting;
using km::services::ScrambleText;
using km::services::UserRegDump;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class RegistryWindow : public km::test::WindowTest {
protected:
    void UseStick() { km::services::SetSettingsLocation(true, dir_.file("program")); }
    // The list's rows as "name=value" texts (sections bare).
    static std::vector<std::string> Rows(Window& w)
    {
        std::vector<std::string> rows;
        for (int i = 1; i <= w.rowCount("RQ"); ++i) {
            // An empty second cell makes the row a bare name, so a setting with an empty value
            // would look like a section here.
            const std::string value = w.cell("RQ", i, 2);
            rows.push_back(w.cell("RQ", i, 1) + (value.empty() ? "" : "=" + value));
        }
        return rows;
    }
};

TEST_F(RegistryWindow, ListsTheStoreInUseWithPasswordsMasked)
{
    UseStick();
    PutSetting("Options", "FtpServer", "ftp.club.org");
    PutSetting("Options", "FtpPass", ScrambleText("secret"));
    // This name begins with FtpPass, so a rule that looked only for that text would mask its value
    // too.
    PutSetting("Options", "FtpPassive", "1");
    PutSetting("Picklist", "Pick1", "/data/club.blw");
    std::vector<std::string> rows;
    Script s;
    s.window("WinUserRegDump")
        .run([&](Window& w) {
            rows = Rows(w);
            EXPECT_NE(w.text("USERSTR").find("You are logged into Windows as "), std::string::npos);
        })
        .press("CANCEL");
    UserRegDump();
    // The mask has eight asterisks for a password of six letters, so its length does not tell the
    // password's.
    const std::vector<std::string> expected{"Options",  "FtpServer=ftp.club.org", "FtpPass=********", "FtpPassive=1",
                                            "Picklist", "Pick1=/data/club.blw"};
    EXPECT_EQ(rows, expected);
}

TEST_F(RegistryWindow, EditedValueIsWrittenOnOkAndDroppedOnCancel)
{
    PutSetting("Remember", "HistoryTab", "1");
    PutSetting("Remember", "NewNumRaces", "5");
    Script s;
    // Row 1 is the section, row 2 HistoryTab and row 3 NewNumRaces, whose value is 5.
    s.window("WinUserRegDump").pick("RQ", 3).press("EDITREG");
    s.window("WinEditString")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Remember"); })
        .expect("SNAME", "Newnumraces")
        .expect("SVALUE", "5")
        .type("SVALUE", "7")
        .press("OK");
    // The list already shows 7, yet after CANCEL the store must still hold 5.
    s.window("WinUserRegDump").run([](Window& w) { EXPECT_EQ(w.cell("RQ", 3, 2), "7"); }).press("CANCEL");
    UserRegDump();
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", ""), "5");

    s.window("WinUserRegDump").pick("RQ", 3).press("EDITREG");
    s.window("WinEditString").type("SVALUE", "9").press("OK");
    // Closing the window without a button must drop the edit just as CANCEL does.
    s.window("WinUserRegDump").close();
    UserRegDump();
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", ""), "5");

    // A pick with MouseLeft2 opens the edit window by itself, without EDITREG.
    s.window("WinUserRegDump").pick("RQ", 2, Key::MouseLeft2);
    s.window("WinEditString").type("SVALUE", "2").press("OK");
    s.window("WinUserRegDump").press("OK");
    UserRegDump();
    EXPECT_EQ(GetSetting("Remember", "HistoryTab", ""), "2");
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", ""), "5");
    EXPECT_TRUE(s.finished());
}

TEST_F(RegistryWindow, SectionRowsAndPasswordsCannotBeEdited)
{
    PutSetting("Options", "SmtpPass", ScrambleText("pw"));
    const int beeps = platform::ui::BeepCount();
    Script s;
    // Row 1 is the section and row 2 the password. No edit window is queued, since both presses
    // may only beep.
    s.window("WinUserRegDump").pick("RQ", 1).press("EDITREG").pick("RQ", 2).press("EDITREG").press("OK");
    UserRegDump();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 2);
    // OK must not write the displayed mask over the stored password.
    EXPECT_EQ(km::services::UnscrambleText(GetSetting("Options", "SmtpPass", "")), "pw");
}

TEST_F(RegistryWindow, EmptyStoreOpensEmptyEditBeepsAndOkWritesNothing)
{
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinUserRegDump").run([](Window& w) { EXPECT_EQ(w.rowCount("RQ"), 0); }).press("EDITREG").press("OK");
    UserRegDump();
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    // Only the window's own position was stored.
    EXPECT_TRUE(Stored("Win", "WinUserRegDumpPX"));
}

TEST(SecretSettings, PasswordNamesAreSecretButPassiveIsNot)
{
    EXPECT_TRUE(km::services::IsSecretSetting("FtpPass"));
    EXPECT_TRUE(km::services::IsSecretSetting("smtppass"));
    EXPECT_TRUE(km::services::IsSecretSetting("ResultsSitePassword"));
    EXPECT_FALSE(km::services::IsSecretSetting("FtpPassive"));
    EXPECT_FALSE(km::services::IsSecretSetting("FtpUser"));
}

} // namespace
