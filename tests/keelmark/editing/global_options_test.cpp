/*
 * Drives the global options in both modes: GlobalOptions(1) loads the stored settings into Options
 * and CODEFORMATQ and writes them back without a window, while GlobalOptions(0) opens WinOptions
 * and stores on OK. Window tests first put settings in the store, then queue the user's steps in a
 * Script, and only then make the call that plays them. Afterwards they compare three places: the
 * Options global, the code format queue and the settings themselves. The fixture gives each test
 * its own settings folder and resets the program state before and after, because all of these are
 * shared by the whole process.
 */
#include "keelmark/editing/global_options.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/run_files.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace km::editing {
namespace {

using km::services::GetSetting;
using km::services::PutSetting;
using platform::ui::ControlKind;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// Tabs in their order.
enum Tab { kStartup = 1, kView, kLanguage, kFolders, kColours, kFormatting, kUpgrades, kFtp, kSmtp, kImporting };

// Passed as the fallback when a setting is read, so a key that was never written can be told from
// one stored as blank. The code format tests depend on the difference: a blank code ends the list,
// a missing one was not touched.
constexpr const char* kMissing = "<missing>";

class GlobalOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the variable changes.
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        oldXdg_ = xdg != nullptr ? xdg : "";
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
        std::filesystem::create_directories(dir_.file("program"));
        km::services::SetSettingsLocation(false, dir_.file("program"));
        // The reset comes after the settings have been moved to the temporary folder, so the
        // program state starts over with that folder already in place.
        km::wiring::ResetAll();
    }
    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        // Options, LocaleChanged and the code format queue are globals; without this second reset
        // the values of one test would still be there for whatever runs next.
        km::wiring::ResetAll();
    }

    static std::string Stored(const std::string& key) { return GetSetting("Options", key, kMissing); }

    km::test::TempDir dir_;
    std::string oldXdg_;
};

// ---- Apply mode -------------------------------------------------------------------------------------

TEST_F(GlobalOptionsTest, FirstRunWritesEveryDefault)
{
    // With nothing stored, every option takes its fallback, and the call writes it back. That is
    // why the loop can compare the store with the table entry by entry, and why a later change to
    // a fallback in the table needs no change in the loop, only in the literal values checked
    // after it.
    GlobalOptions(1);
    for (const OptionDef& o : OptionTable()) {
        EXPECT_EQ(Stored(o.key), o.fallback) << o.key;
    }
    EXPECT_EQ(Stored("Sort1Prefix"), "\xB9");
    EXPECT_EQ(Stored("ColRow"), "65535");
    EXPECT_EQ(Stored("C0Format"), "p c");
    EXPECT_EQ(Stored("C1Code"), ""); // the blank code that ends the list

    EXPECT_EQ(Options.FormatPos, 1);
    EXPECT_EQ(Options.ClearType, 8);
    EXPECT_EQ(Options.DiscardFormat, "(d)");
    EXPECT_EQ(Options.ColSort1, 13092807);
    EXPECT_EQ(Options.Sort2Prefix, "\xB2");
    EXPECT_FALSE(LocaleChanged);
    // The default format, stored as C0Format, becomes a row of its own in the queue, so a store
    // without any codes still gives one record.
    ASSERT_EQ(CODEFORMATQ.records(), 1);
    EXPECT_EQ(CODEFORMATQ.at(1).CODE.str(), "Default");
    EXPECT_EQ(CODEFORMATQ.at(1).FORMAT.str(), "p c");
    EXPECT_EQ(CODEFORMATQ.at(1).KEYCODE.str(), "default");
}

TEST_F(GlobalOptionsTest, StoredValuesAreReadWithCredentialsUnscrambled)
{
    // Each value tests a different reading rule: a zero that must win over the fallback of 1,
    // plain numbers, text where a number belongs, scrambled credentials, and a port longer than
    // its field.
    PutSetting("Options", "FormatPos", "0");
    PutSetting("Options", "ClearType", "12");
    PutSetting("Options", "Charset", "161");
    PutSetting("Options", "Startup", "abc"); // not a number: 0
    PutSetting("Options", "FtpUser", km::services::ScrambleText("race"));
    PutSetting("Options", "FtpPass", km::services::ScrambleText("s3cret"));
    PutSetting("Options", "FtpPort", "123456789012345");
    GlobalOptions(1);
    EXPECT_EQ(Options.FormatPos, 0);
    EXPECT_EQ(Options.ClearType, 12);
    EXPECT_EQ(Options.Startup, 0);
    EXPECT_EQ(Options.FtpUser, "race");
    EXPECT_EQ(Options.FtpPass, "s3cret");
    EXPECT_EQ(Options.FtpPort, "1234567890");        // the global value keeps 10 characters
    EXPECT_EQ(Stored("FtpPort"), "123456789012345"); // the store keeps all it was given
    EXPECT_EQ(km::services::ClearTypeOption, 12);    // what every window applies
    EXPECT_EQ(km::services::CharsetOption, 161);
    // Written back scrambled, never in the clear.
    EXPECT_EQ(Stored("FtpPass"), km::services::ScrambleText("s3cret"));
    // The value goes through the number on its way back: "abc" is read as 0 and the store then
    // holds "0", so loading also tidies what it could not read.
    EXPECT_EQ(Stored("Startup"), "0");
}

TEST_F(GlobalOptionsTest, CodeFormatsAreReadUpToTheFirstBlankAndKeptInCodeOrder)
{
    // The numbered keys have a gap at C3. Reading stops there, and the write back puts a blank
    // code at C3 as the end mark, while C4 behind it keeps its value.
    PutSetting("Options", "C0Format", "c");
    PutSetting("Options", "C1Code", "DNF");
    PutSetting("Options", "C1Format", "(dnf)");
    PutSetting("Options", "C2Code", "BFD");
    PutSetting("Options", "C2Format", "p");
    PutSetting("Options", "C4Code", "ZFP"); // after the gap: never read
    GlobalOptions(1);
    std::vector<std::string> rows;
    for (long i = 1; i <= CODEFORMATQ.records(); ++i) {
        rows.push_back(CODEFORMATQ.at(i).KEYCODE.str() + "=" + CODEFORMATQ.at(i).FORMAT.str());
    }
    // Order follows the lower-case KEYCODE and not the key numbers: BFD was stored second but
    // comes first, and the default row is sorted in among the codes instead of leading them.
    EXPECT_EQ(rows, (std::vector<std::string>{"bfd=p", "default=c", "dnf=(dnf)"}));
    EXPECT_EQ(Stored("C3Code"), "");
    EXPECT_EQ(Stored("C4Code"), "ZFP");
}

TEST_F(GlobalOptionsTest, OnlyFiftyCodeFormatsAreRead)
{
    // 55 codes with no gap, so that the limit ends the reading and not a blank.
    for (int n = 1; n <= 55; ++n) {
        PutSetting("Options", "C" + std::to_string(n) + "Code", "X" + std::to_string(n));
    }
    GlobalOptions(1);
    // The 50 codes read plus the default row. The end mark then lands on C51Code and replaces X51,
    // while C52Code, beyond the mark, still holds X52.
    EXPECT_EQ(CODEFORMATQ.records(), 51);
    EXPECT_EQ(Stored("C51Code"), "");
    EXPECT_EQ(Stored("C52Code"), "X52");
}

// ---- The window -------------------------------------------------------------------------------------

TEST_F(GlobalOptionsTest, EveryControlTheWindowUsesExists)
{
    const std::vector<std::pair<std::string, ControlKind>> controls{
        {"SHEET", ControlKind::Sheet},
        {"STARTUP", ControlKind::Option},
        {"CHARSET", ControlKind::Option},
        {"CLEARTYPE", ControlKind::Spin},
        {"CQ", ControlKind::List},
        {"DEFAULTFORMAT", ControlKind::Entry},
        {"SORT1", ControlKind::Image},
        {"SORT2", ControlKind::Image},
        {"ROW", ControlKind::Image},
        {"SMTPAUTH", ControlKind::Check},
        {"SMTPUSERPROMPT", ControlKind::Prompt},
        {"SMTPPASSPROMPT", ControlKind::Prompt},
        {"OK", ControlKind::Button},
        {"CANCEL", ControlKind::Button},
        {"BACKGROUNDBUTTON", ControlKind::Button},
        {"LOCALEBUTTON", ControlKind::Button},
        {"CQNEW", ControlKind::Button},
        {"CQEDIT", ControlKind::Button},
        {"CQDELETE", ControlKind::Button},
        {"TESTBUTTON", ControlKind::Button},
        {"SORT1BUTTON", ControlKind::Button},
        {"SORT2BUTTON", ControlKind::Button},
        {"ROWBUTTON", ControlKind::Button},
    };
    // The checks run inside the open window, since controls can be asked for their kind only
    // there. CANCEL then closes it so that GlobalOptions returns.
    Script s;
    s.window("WinOptions").run([&](Window& w) {
        for (const auto& [name, kind] : controls) {
            EXPECT_EQ(w.kind(name), kind) << name;
        }
        for (const OptionDef& o : OptionTable()) {
            // Flags must be check boxes and texts must be entries. For the remaining kinds the
            // expected value is the control's own kind, so for those the has() check is the one
            // that counts; the special controls among them are listed by kind above.
            const ControlKind want = o.kind == OptionKind::Flag   ? ControlKind::Check
                                     : o.kind == OptionKind::Text ? ControlKind::Entry
                                                                  : w.kind(o.control);
            EXPECT_TRUE(w.has(o.control)) << o.control;
            EXPECT_EQ(w.kind(o.control), want) << o.control;
        }
        // The folder buttons are found by name: the option's control name plus BUTTON for
        // browsing, or plus VIEW for showing the content. A new folder option has to follow the
        // same pattern to be covered here.
        for (const char* folder : {"MYRATINGS", "MYTEMPLATES", "MYSTYLES", "MYSCRIPTS"}) {
            EXPECT_EQ(w.kind(std::string(folder) + "BUTTON"), ControlKind::Button) << folder;
            EXPECT_EQ(w.kind(std::string(folder) + "VIEW"), ControlKind::Button) << folder;
        }
    });
    s.press("CANCEL");
    GlobalOptions(0);
}

TEST_F(GlobalOptionsTest, TabsControlsAndTipsCarryTheirTexts)
{
    // The ampersand marks the access key of a caption, so it belongs to the text that is compared.
    // Numbered names such as STARTUP2 are the radios of the STARTUP group, counted from 1.
    const std::vector<std::pair<const char*, const char*>> texts{
        {"STARTUPTAB", "&Startup"},
        {"STARTUP", "When Keelmark starts..."},
        {"STARTUP1", "Do nothing"},
        {"STARTUP2", "Reopen the most recently opened series"},
        {"STARTUP3", "Show the \"Open series\" window"},
        {"STARTUP4", "Show the \"Open recent series\" window"},
        {"STARTUPNOTE",
         "Note that when Keelmark is started with a given file - for example from MyComputer - these options are "
         "ignored..."},
        {"VIEWTAB", "&View"},
        {"SHOWNEWINUI", "Auto edit new competitors"},
        {"FORMATPOS", "Display ranks as 1st, 2nd, 3rd etc instead of 1, 2, 3."},
        {"FREEZE", "Keep pre-race columns visible when scrolling horizontally"},
        {"HIDEEVENTBAR", "Hide the event bar"},
        {"HIDESELECTEDBAR", "Hide the selected bar"},
        {"LANGUAGETAB", "&Language"},
        {"CHARSET", "C&haracter set"},
        {"FOLDERSTAB", "&Folders"},
        {"MYRATINGSGROUP", "My rating files"},
        {"MYTEMPLATESGROUP", "My template files"},
        {"MYSTYLESGROUP", "My style files"},
        {"MYSCRIPTSGROUP", "My script files"},
        {"MYRATINGSVIEW", "&View folder content"},
        {"MYSCRIPTSVIEW", "&View folder content"},
        {"COLOURSTAB", "Colo&urs"},
        {"SORT1BUTTON", "First sort column"},
        {"SORT2BUTTON", "Second sort column"},
        {"ROWBUTTON", "Selected row"},
        {"FORMATTINGTAB", "Code/discard &formatting"},
        {"DEFAULTFORMATPROMPT", "Default code format"},
        {"CQNEW", "&New"},
        {"CQEDIT", "&Edit"},
        {"CQDELETE", "&Delete"},
        {"DISCARDFORMATPROMPT", "Discard format"},
        {"DISCARDSTRIKE", "Strike through"},
        {"FORMATNOTE",
         "When viewing finishes you will always see the code itself and this format is ignored.  The format is "
         "applied when looking at a scored series by points for example."},
        {"UPGRADESTAB", "&Upgrades"},
        {"CHECKUPDATES", "Check for new &versions when starting Keelmark (connects to internet)"},
        {"FTPTAB", "&FTP"},
        {"FTPSERVERPROMPT", "&Server"},
        {"FTPBASEPROMPT", "Base URL"},
        {"FTPUSERPROMPT", "&User"},
        {"FTPPASSPROMPT", "P&assword"},
        {"FTPPORTPROMPT", "&Port"},
        {"FTPPORTNOTE", "Leave blank to use Windows default (21)"},
        {"FTPPASSIVE", "&Use passive transfers - leave unchecked if you are not sure"},
        {"SMTPTAB", "S&MTP"},
        {"SMTPSERVERPROMPT", "Outgoing &server name"},
        {"AUTHGROUP", "Authentication"},
        {"SMTPAUTH", "My outgoing mail server does not require authentication"},
        {"SMTPUSERPROMPT", "&Account name"},
        {"SMTPPASSPROMPT", "P&assword"},
        {"TESTBUTTON", "&Test"},
        {"SMTPPORTPROMPT", "&Port"},
        {"SMTPPORTNOTE", "Leave blank to use Windows default (25)"},
        {"SMTPFROMPROMPT", "&Email address"},
        {"IMPORTINGTAB", "&Importing"},
        {"IMPORTNOTE", "These options apply when importing from CSV files."},
        {"CSVFIELDDELIMPROMPT", "Field delimiter"},
        {"OK", "&OK"},
        {"CANCEL", "&Cancel"},
    };
    const std::vector<std::pair<const char*, const char*>> tips{
        {"LOCALEBUTTON", "Select locale."},      {"MYRATINGSBUTTON", "Select folder."},
        {"MYTEMPLATESBUTTON", "Select folder."}, {"MYSTYLESBUTTON", "Select folder."},
        {"MYSCRIPTSBUTTON", "Select folder."},   {"FTPPASSIVE", "By default, Keelmark uses active transfers."},
    };
    Script s;
    s.window("WinOptions").run([&](Window& w) {
        EXPECT_EQ(w.caption(), "Global options");
        for (const auto& [name, text] : texts) {
            EXPECT_EQ(w.text(name), text) << name;
        }
        for (const auto& [name, tip] : tips) {
            EXPECT_EQ(w.tip(name), tip) << name;
        }
    });
    s.press("CANCEL");
    GlobalOptions(0);
}

// Each character-set radio, in its order, with its text and the Windows number it stores.
struct CharsetCase {
    // The position within the CHARSET group, counted from 1. It is unrelated to the stored number:
    // radio 14 is Greek and stores 161.
    int radio;
    const char* text;
    int stored;
};

// Deriving from the fixture gives each parameter its own SetUp and TearDown, so a character set
// stored by one case cannot make the next one pass.
class CharsetRadios : public GlobalOptionsTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(CharsetRadios, StoreTheWindowsCharacterSetNumber)
{
    const CharsetCase& c = GetParam();
    Script s;
    // One run checks both directions of the table: the caption shows that the radio sits where the
    // case says, and after OK both the global and the store must hold the Windows number instead
    // of the radio's position.
    s.window("WinOptions")
        .run([&](Window& w) { EXPECT_EQ(w.text("CHARSET" + std::to_string(c.radio)), c.text); })
        .pick("SHEET", kLanguage)
        .pick("CHARSET", c.radio)
        .press("OK");
    GlobalOptions(0);
    EXPECT_EQ(Options.Charset, c.stored);
    EXPECT_EQ(Stored("Charset"), std::to_string(c.stored));
}

// The first radio stores 0, and it is also the one shown when nothing has been stored, as the test
// of the remembered tab expects. Radios are matched by position, so adding or moving one in the
// window means renumbering these cases.
INSTANTIATE_TEST_SUITE_P(
    Table, CharsetRadios,
    ::testing::Values(CharsetCase{1, "ANSI - USA and Western Europe", 0}, CharsetCase{2, "Turkish", 162},
                      CharsetCase{3, "Apple Macintosh", 77}, CharsetCase{4, "Vietnamese", 163},
                      CharsetCase{5, "Shift-JIS - Japan", 128}, CharsetCase{6, "Hangul - Korea", 129},
                      CharsetCase{7, "Hebrew", 177}, CharsetCase{8, "Johab - Korea", 130},
                      CharsetCase{9, "Arabic", 178}, CharsetCase{10, "GB2312 - China (simplified Chinese)", 134},
                      CharsetCase{11, "Baltic", 186}, CharsetCase{12, "BIG5 - Taiwan (traditional Chinese)", 136},
                      CharsetCase{13, "Thai", 222}, CharsetCase{14, "Greek", 161}, CharsetCase{15, "East Europe", 238},
                      CharsetCase{16, "Cyrillic - Russia, Belarus, Ukraine etc", 204}));

TEST_F(GlobalOptionsTest, PasswordsAreMaskedEntries)
{
    // Masking is checked in the window's description file itself, read as plain text, and not
    // through a running window.
    const std::string ui = km::test::ReadBytes(km::test::FixturePath("../../keelmark/resources/windows/WinOptions.ui"));
    for (const char* name : {"FTPPASS", "SMTPPASS"}) {
        // The closing quote is part of the search: without it FTPPASS would also match the names
        // FTPPASSIVE and FTPPASSPROMPT.
        const auto at = ui.find(std::string("name=\"") + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        // The search for the password mode ends at the first closing tag after the name, so a
        // masked entry further down cannot make this one pass. It relies on the entry having no
        // widget nested inside it.
        const auto end = ui.find("</widget>", at);
        EXPECT_NE(ui.substr(at, end - at).find("QLineEdit::Password"), std::string::npos) << name;
    }
}

TEST_F(GlobalOptionsTest, OkStoresTheValuesOfEveryTab)
{
    // Each control is used on its own tab, so the script picks the tab before touching it.
    // FORMATPOS is set to off because its default is on, and a tick would change nothing. SMTPAUTH
    // has to be cleared before the account is typed: with no account stored it opens ticked, and
    // then the account and password entries are disabled. The script ends on the Importing tab,
    // which is the tab number remembered after OK.
    Script s;
    s.window("WinOptions")
        .pick("SHEET", kStartup)
        .pick("STARTUP", 3)
        .pick("SHEET", kView)
        .tick("SHOWNEWINUI")
        .tick("FORMATPOS", false)
        .type("CLEARTYPE", "11")
        .tick("FREEZE")
        .tick("HIDEEVENTBAR")
        .tick("HIDESELECTEDBAR")
        .type("SORT1PREFIX", "#")
        .type("SORT2PREFIX", "##")
        .type("BACKGROUND", "/pics/sea.jpg")
        .pick("SHEET", kLanguage)
        .type("LOCALE", "/loc/de.txt")
        .pick("CHARSET", 14)
        .pick("SHEET", kFolders)
        .type("MYRATINGS", "/r")
        .type("MYTEMPLATES", "/t")
        .type("MYSTYLES", "/s")
        .type("MYSCRIPTS", "/c")
        .pick("SHEET", kFormatting)
        .type("DEFAULTFORMAT", "c p")
        .type("DISCARDFORMAT", "[d]")
        .tick("DISCARDSTRIKE")
        .pick("SHEET", kUpgrades)
        .tick("CHECKUPDATES")
        .pick("SHEET", kFtp)
        .type("FTPSERVER", "ftp.club.org")
        .type("FTPBASE", "http://club.org/results")
        .type("FTPUSER", "race")
        .type("FTPPASS", "s3cret")
        .type("FTPPORT", "2121")
        .tick("FTPPASSIVE")
        .pick("SHEET", kSmtp)
        .type("SMTPSERVER", "smtp.club.org")
        .tick("SMTPAUTH", false)
        .type("SMTPUSER", "officer")
        .type("SMTPPASS", "p@ss")
        .type("SMTPPORT", "587")
        .type("SMTPFROM", "ro@club.org")
        .pick("SHEET", kImporting)
        .type("CSVFIELDDELIM", ";")
        .press("OK");
    GlobalOptions(0);

    // Radios count from 1 and the stored value from 0, so picking radio 3 gives 2.
    EXPECT_EQ(Options.Startup, 2);
    EXPECT_EQ(Options.ShowNewInUI, 1);
    EXPECT_EQ(Options.FormatPos, 0);
    EXPECT_EQ(Options.ClearType, 11);
    // Each of the three flags is 0 or 1, so a sum of 3 means that all are set.
    EXPECT_EQ(Options.Freeze + Options.HideEventBar + Options.HideSelectedBar, 3);
    EXPECT_EQ(Options.Sort1Prefix, "#");
    EXPECT_EQ(Options.Background, "/pics/sea.jpg");
    EXPECT_EQ(Options.Locale, "/loc/de.txt");
    EXPECT_EQ(Options.Charset, 161); // Greek
    EXPECT_EQ(Options.MyRatingsPath, "/r");
    EXPECT_EQ(Options.MyScriptsPath, "/c");
    EXPECT_EQ(Options.DiscardFormat, "[d]");
    EXPECT_EQ(Options.DiscardStrike, 1);
    EXPECT_EQ(Options.CheckUpdates, 1);
    EXPECT_EQ(Options.FtpPass, "s3cret");
    EXPECT_EQ(Options.FtpPassive, 1);
    EXPECT_EQ(Options.SmtpUser, "officer");
    EXPECT_EQ(Options.SmtpPort, "587");
    EXPECT_EQ(Options.CSVFieldDelim, ";");
    // The locale went from blank to a file, which counts as a change; the flag was false after a
    // plain load.
    EXPECT_TRUE(LocaleChanged);
    // The default format has its own entry in the window, but after OK it is again the default row
    // of the rebuilt queue, and C0Format in the store.
    EXPECT_EQ(CODEFORMATQ.at(1).FORMAT.str(), "c p");

    EXPECT_EQ(Stored("Startup"), "2");
    EXPECT_EQ(Stored("Charset"), "161");
    EXPECT_EQ(Stored("C0Format"), "c p");
    EXPECT_EQ(Stored("FtpServer"), "ftp.club.org");
    for (const auto& [key, plain] : std::vector<std::pair<const char*, const char*>>{
             {"FtpUser", "race"}, {"FtpPass", "s3cret"}, {"SmtpUser", "officer"}, {"SmtpPass", "p@ss"}}) {
        // Two checks per credential: the stored text must differ from what was typed, and
        // unscrambling it must give the typed text back. The first alone would also accept a
        // damaged value.
        EXPECT_NE(Stored(key), plain) << key;
        EXPECT_EQ(km::services::UnscrambleText(Stored(key)), plain) << key;
    }
    EXPECT_EQ(GetSetting("Remember", "GlobTab", ""), "10"); // the tab that was open
}

TEST_F(GlobalOptionsTest, CancelChangesNothing)
{
    // The defaults are written first, so FtpServer is present and blank in the store; otherwise
    // the check after CANCEL would find the missing marker instead.
    GlobalOptions(1);
    Script s;
    s.window("WinOptions").pick("SHEET", kFtp).type("FTPSERVER", "ftp.elsewhere").press("CANCEL");
    GlobalOptions(0);
    EXPECT_EQ(Stored("FtpServer"), "");
    EXPECT_EQ(Options.FtpServer, "");
    // The tab is remembered only on OK. Here the FTP tab was opened and then cancelled, so the key
    // is still absent.
    EXPECT_EQ(GetSetting("Remember", "GlobTab", kMissing), kMissing);
}

TEST_F(GlobalOptionsTest, WindowOpensOnTheRememberedTabWithTheStoredValues)
{
    // Tab 8 is kFtp in the enum above, and the stored start option 3 is radio 4, as radios are
    // counted one higher than the stored value. Character set and ClearType are left unset, so the
    // window has to show their defaults.
    PutSetting("Remember", "GlobTab", "8");
    PutSetting("Options", "FtpUser", km::services::ScrambleText("race"));
    PutSetting("Options", "Startup", "3");
    Script s;
    s.window("WinOptions")
        .run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), kFtp);
            EXPECT_EQ(w.text("FTPUSER"), "race");
            EXPECT_EQ(w.value("STARTUP"), 4);
            EXPECT_EQ(w.value("CHARSET"), 1);
            EXPECT_EQ(w.value("CLEARTYPE"), 8);
            EXPECT_TRUE(w.checked("SMTPAUTH")); // no account: no authentication
            EXPECT_FALSE(w.enabled("SMTPUSER"));
            EXPECT_FALSE(w.enabled("SMTPPASSPROMPT"));
        })
        .press("CANCEL");
    GlobalOptions(0);
}

TEST_F(GlobalOptionsTest, NoAuthenticationBlanksAccountAndPassword)
{
    // With an account stored, the window opens with SMTPAUTH clear and the entries usable, so the
    // tick below is a real change.
    PutSetting("Options", "SmtpUser", km::services::ScrambleText("officer"));
    PutSetting("Options", "SmtpPass", km::services::ScrambleText("p@ss"));
    Script s;
    s.window("WinOptions")
        .pick("SHEET", kSmtp)
        .expect("SMTPUSER", "officer")
        .tick("SMTPAUTH")
        .run([](Window& w) {
            EXPECT_EQ(w.text("SMTPUSER"), "");
            EXPECT_EQ(w.text("SMTPPASS"), "");
            EXPECT_FALSE(w.enabled("SMTPPASS"));
            EXPECT_FALSE(w.enabled("SMTPUSERPROMPT"));
        })
        .press("OK");
    GlobalOptions(0);
    // OK stores what the entries hold, so blanking them in the window is enough to remove the old
    // account and password from the settings.
    EXPECT_EQ(Stored("SmtpUser"), "");
    EXPECT_EQ(Stored("SmtpPass"), "");
}

TEST_F(GlobalOptionsTest, CodeFormatListAddsEditsAndDeletes)
{
    // DNF with format x is row 1 of the list, which is how the new row comes to have x. Deleting
    // that row later leaves dnc as row 1, and that is the row the double-click opens. The default
    // format is not in this list, so two stored codes give two rows and CQNEW makes three.
    PutSetting("Options", "C1Code", "DNF");
    PutSetting("Options", "C1Format", "x");
    PutSetting("Options", "C2Code", "dnc");
    PutSetting("Options", "C2Format", "y");
    PutSetting("Options", "C4Code", "OLD"); // after the gap: never read
    // The counter runs on through the whole process, so the number before the script is noted and
    // only the increase is compared.
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinOptions")
        .pick("SHEET", kFormatting)
        .pick("CQ", 1)
        .press("CQNEW") // "XXX" with the selected row's format, selected
        .run([](Window& w) {
            ASSERT_EQ(w.rowCount("CQ"), 3);
            EXPECT_EQ(w.cell("CQ", 3, 1), "XXX");
            EXPECT_EQ(w.cell("CQ", 3, 2), "x");
            EXPECT_EQ(w.selected("CQ"), 3);
        })
        .press("CQDELETE") // the last row goes: the new last one is selected
        .run([](Window& w) {
            EXPECT_EQ(w.rowCount("CQ"), 2);
            EXPECT_EQ(w.selected("CQ"), 2);
        })
        .pick("CQ", 1)
        .press("CQDELETE")
        .pick("CQ", 1, Key::MouseLeft2); // a double-click edits
    // The double-click opens a second window on top. Its steps come between those of WinOptions,
    // in the order in which the user would meet them, and WinOptions is named again once it
    // closes.
    s.window("WinEditCodeFormat").expect("C", "dnc").type("C", "DNS").type("P", "(s)").press("OK");
    s.window("WinOptions")
        .run([](Window& w) { w.select("CQ", 0); })
        .press("CQEDIT") // nothing selected: a beep, and row 1 is selected
        .run([](Window& w) { EXPECT_EQ(w.selected("CQ"), 1); })
        .press("OK");
    GlobalOptions(0);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    // One row is left, so its code goes to C1 and the blank end mark to C2. Nothing is written
    // beyond the mark: C3 stays missing and C4 keeps its old code.
    EXPECT_EQ(Stored("C1Code"), "DNS");
    EXPECT_EQ(Stored("C1Format"), "(s)");
    EXPECT_EQ(Stored("C2Code"), ""); // ends the list
    EXPECT_EQ(Stored("C3Code"), kMissing);
    EXPECT_EQ(Stored("C4Code"), "OLD"); // keys behind the end are left as they are
    // The default row and the edited one; "default" sorts before "dns", so the edited code is
    // record 2.
    ASSERT_EQ(CODEFORMATQ.records(), 2);
    EXPECT_EQ(CODEFORMATQ.at(2).KEYCODE.str(), "dns");
}

TEST_F(GlobalOptionsTest, ColourSwatchesTakeTheChosenColour)
{
    Script s;
    s.window("WinOptions").pick("SHEET", kColours).press("SORT1BUTTON");
    // The dialog answers red 10, green 20, blue 30 in hex. The stored number has the bytes the
    // other way round, 0x302010, and is written in decimal as 3153936.
    s.colour(0x102030); // 0xRRGGBB from the dialog
    s.window("WinOptions").press("ROWBUTTON");
    s.cancel(); // a cancelled dialog: the row colour stays
    s.window("WinOptions").press("OK");
    GlobalOptions(0);
    EXPECT_EQ(Options.ColSort1, 0x302010); // a Windows colour number: red in the low byte
    EXPECT_EQ(Stored("ColSort1"), std::to_string(0x302010));
    EXPECT_EQ(Options.ColRow, 65535);
}

TEST_F(GlobalOptionsTest, ColourSwatchesShowTheirColoursWithoutWritingFiles)
{
    // Temporary files go to the run's own folder: what it holds before is noted.
    const std::string temp = platform::files::RunFolder();
    // The folder may already hold files from earlier in the run, so the listing is compared with
    // this snapshot instead of being expected to be empty.
    const auto before = platform::files::ListFiles(temp, "*");
    auto nothingWritten = [&temp, &before] { return platform::files::ListFiles(temp, "*") == before; };

    Script s;
    s.window("WinOptions")
        .run([&](Window& w) {
            // 13092807 is 0xC7C7C7, which reads the same in either byte order, so it could not
            // reveal swapped colours. The row colour can: 65535 is 0x00FFFF as a Windows number
            // and 0xFFFF00 as red, green, blue.
            EXPECT_EQ(w.imageColour("SORT1"), 0xC7C7C7); // the default 13092807
            EXPECT_EQ(w.imageColour("ROW"), 0xFFFF00);   // 65535: red and green
            EXPECT_EQ(w.imageColour("ROWBUTTON"), 0xFFFF00);
            EXPECT_TRUE(nothingWritten());
        })
        .pick("SHEET", kColours)
        .press("SORT2BUTTON");
    s.colour(0x102030);
    s.window("WinOptions")
        .run([&](Window& w) {
            // The chosen colour must reach both the swatch and the picture on its button, while
            // the first sort column keeps its own. The folder is checked again because a new
            // colour means new pictures.
            EXPECT_EQ(w.imageColour("SORT2"), 0x102030);
            EXPECT_EQ(w.imageColour("SORT2BUTTON"), 0x102030);
            EXPECT_EQ(w.imageColour("SORT1"), 0xC7C7C7);
            EXPECT_TRUE(nothingWritten());
        })
        .press("OK");
    GlobalOptions(0);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(nothingWritten());
    EXPECT_EQ(Options.ColSort2, 0x302010);
}

TEST_F(GlobalOptionsTest, BrowseButtonsFillTheirEntries)
{
    // Each browse button opens a dialog that the next script line answers. The cancelled one for
    // MYSTYLES must leave the entry blank instead of storing an empty choice over something else
    // or taking the folder chosen just before.
    Script s;
    s.window("WinOptions").pick("SHEET", kFolders).press("MYRATINGSBUTTON");
    s.file(dir_.path());
    s.window("WinOptions").press("MYSTYLESBUTTON");
    s.cancel();
    s.window("WinOptions").pick("SHEET", kLanguage).press("LOCALEBUTTON");
    s.file("/loc/fr"); // the locale's default extension is added
    s.window("WinOptions").pick("SHEET", kView).press("BACKGROUNDBUTTON");
    s.file("/pics/sea.jpg");
    s.window("WinOptions").press("OK");
    GlobalOptions(0);
    EXPECT_EQ(Options.MyRatingsPath, dir_.path());
    EXPECT_EQ(Options.MyStylesPath, "");
    EXPECT_EQ(Options.Locale, "/loc/fr.txt");
    EXPECT_EQ(Options.Background, "/pics/sea.jpg");
}

// The folders' boxes hold names: one typed with letters Windows-1252 lacks and one chosen whose bytes
// make no character are kept as the system names them, in the options, in the settings and in the
// boxes when the window opens again.
TEST_F(GlobalOptionsTest, FoldersTypedOrChosenKeepTheSystemsNames)
{
    // The first name is valid UTF-8. In the second, the byte E9 announces a three-byte character
    // but a plain "s" follows, so no character can be formed from it.
    const std::string styles = dir_.path() + "/\u0141\u00f3d\u017a";
    const std::string ratings = dir_.path() + "/r\xe9sultats";
    std::filesystem::create_directory(styles);
    std::filesystem::create_directory(ratings);
    const std::string typed = platform::files::NameFromSystem(styles);
    const std::string chosen = platform::files::NameFromSystem(ratings);
    Script s;
    // One name arrives through the keyboard and the other through the folder dialog, because the
    // two ways into an entry have to agree on how such a name is held.
    s.window("WinOptions").pick("SHEET", kFolders).keyboard("MYSTYLES", typed).press("MYRATINGSBUTTON");
    s.systemFile(ratings);
    s.window("WinOptions").press("OK");
    GlobalOptions(0);
    EXPECT_EQ(platform::files::NameToSystem(Options.MyStylesPath), styles);
    EXPECT_EQ(platform::files::NameToSystem(Options.MyRatingsPath), ratings);
    EXPECT_EQ(Stored("MyStylesPath"), typed);
    EXPECT_EQ(Stored("MyRatingsPath"), chosen);
    // The script is used a second time: new steps are queued after the first call has returned,
    // and the next call plays them against the stored names.
    s.window("WinOptions").expect("MYSTYLES", typed).expect("MYRATINGS", chosen).press("CANCEL");
    GlobalOptions(0);
    EXPECT_TRUE(s.finished());
}

TEST_F(GlobalOptionsTest, LocaleChangedBackInAnotherCaseIsNoChange)
{
    PutSetting("Options", "Locale", "/loc/fr.txt");
    Script s;
    // What counts is the text at OK against the locale the window opened with, not whether the
    // entry was touched on the way. The leading space and the capitals are ignored in that
    // comparison.
    s.window("WinOptions").pick("SHEET", kLanguage).type("LOCALE", "/x.txt").type("LOCALE", " /LOC/FR.TXT").press("OK");
    GlobalOptions(0);
    EXPECT_FALSE(LocaleChanged);
}

TEST_F(GlobalOptionsTest, ViewFolderContentBeepsWithoutAFolder)
{
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinOptions").pick("SHEET", kFolders).press("MYSCRIPTSVIEW").press("CANCEL");
    GlobalOptions(0);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
}

// "View folder content" hands the folder, as a full path, to the desktop's file manager; a folder
// the desktop cannot show beeps, as a blank one does, and says nothing else.
TEST_F(GlobalOptionsTest, ViewFolderContentShowsTheFolderWithTheDesktop)
{
    // A second temporary folder, apart from the one that holds the settings, so the request can
    // only come from the path typed into the entry.
    km::test::TempDir dir;
    platform::shell::ClearDesktopRequests();
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinOptions")
        .pick("SHEET", kFolders)
        .type("MYTEMPLATES", dir.path())
        .press("MYTEMPLATESVIEW")
        .run([&dir](Window&) {
            // The typed path has no final slash but the request does. After this first press
            // succeeds, the opener is replaced by one that reports failure, so the next press
            // takes the other branch.
            EXPECT_EQ(platform::shell::DesktopRequests(), std::vector<std::string>{dir.path() + "/"});
            platform::shell::SetDesktopOpener([](const std::string&) { return false; });
        })
        .press("MYTEMPLATESVIEW")
        .run([](Window&) { platform::shell::SetDesktopOpener(nullptr); })
        .press("CANCEL");
    GlobalOptions(0);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    // A request is recorded even when the opener refuses it: two presses give two requests but
    // just one beep.
    EXPECT_EQ(platform::shell::DesktopRequests().size(), 2u);
}

TEST_F(GlobalOptionsTest, TestMailAsksForAddressAndServerThenSendsToTheSender)
{
    // The test needs a real mail server to talk to, so it is skipped instead of failing where the
    // server's Python module is not installed.
    if (!km::test::SmtpTestServer::available()) {
        GTEST_SKIP() << "/usr/bin/python3 with aiosmtpd is not installed";
    }
    km::test::TempDir dir;
    km::test::SmtpTestServer smtp(dir.path());
    ASSERT_TRUE(smtp.running());
    Script s;
    // The address is asked for before the server. Each press stops at the first blank entry, so
    // the script fills one, presses again and meets the next message.
    s.window("WinOptions").pick("SHEET", kSmtp).press("TESTBUTTON");
    km::test::AnswerMyMessage(s, "Please enter your email address");
    s.window("WinOptions").type("SMTPFROM", "ro@club.org").press("TESTBUTTON");
    km::test::AnswerMyMessage(s, "Please enter your SMTP server");
    // The values as typed are used before they are stored.
    s.window("WinOptions")
        .type("SMTPSERVER", "127.0.0.1")
        .type("SMTPPORT", std::to_string(smtp.port()))
        .tick("SMTPAUTH");
    // Address, server and port are now all filled in. The port is the one the test server listens
    // on, and SMTPAUTH is ticked so that no account is needed.
    s.window("WinOptions").press("TESTBUTTON");
    km::test::AnswerMyMessage(s, "Email sent OK");
    s.window("WinOptions").press("CANCEL");
    GlobalOptions(0);
    // The typed address is both sender and recipient. The window was closed with CANCEL, so the
    // mail can only have used the values from the entries.
    EXPECT_EQ(smtp.envelope(1), "from ro@club.org\nto ro@club.org\n");
    const std::string mail = smtp.message(1);
    EXPECT_NE(mail.find("Subject: testing SMTP from Keelmark\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Hello from Keelmark!"), std::string::npos) << mail;
}

} // namespace
} // namespace km::editing
