/*
 * Follows a translation file through its life: loading, looking up texts, adding new ones and
 * saving. Loading fills the global table LOCALEQ with entries marked as not yet met, and a lookup
 * or an addition marks an entry as in use. Saving writes the entries in use by window and puts the
 * rest in an obsolete section, which the next load drops. Messages come from a second file beside
 * the first and have their own table, LOCALEMQ. Tables, flags and the file name option are shared,
 * so tests without the fixture reset the locale themselves.
 */
#include "keelmark/services/locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "keelmark/services/option_values.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "tests/keelmark/services/window_fixture.h"
#include "tests/support/log_book.h"

namespace {

namespace sv = km::services;
using km::test::LoggedEntry;
using platform::ui::Script;

// Missing parent folders are created first, because a file stream does not create them. Binary
// mode keeps line ends and characters above 127 byte for byte.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class LocaleFile : public km::test::WindowTest {
protected:
    // Writes the file and selects it in the options, but does not load it, so a test can script
    // messages before it calls LoadLocale.
    void UseLocale(const std::string& bytes)
    {
        WriteBytes(file_, bytes);
        sv::Options.Locale = file_;
    }
    // Uses dir_ of the base class, which is constructed before this member.
    std::string file_ = dir_.file("fr.txt");
};

// ---- Texts and names

TEST(LocaleTexts, TextKeysDropAmpersandsMarkBlanksAndStopAt64)
{
    struct Case {
        const char* text;
        std::string key;
    };
    // Blanks, tabs, line end characters and equals signs become underscores, so CR LF gives two of
    // them. The equals sign must not stay in a key, because it separates key and translation in a
    // one-line entry.
    const Case cases[] = {
        {"Cop&y text to clipboard", "Copy_text_to_clipboard"},
        {"   &OK  ", "OK"},
        {"a=b\tc", "a_b_c"},
        {"Two\r\nlines", "Two__lines"},
        {"\xC9t\xE9", "\xC9t\xE9"}, // characters above 127 stay
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sv::LocaleTextKey(c.text), c.key) << c.text;
    }
    EXPECT_EQ(sv::LocaleTextKey(std::string(70, 'x')), std::string(64, 'x'));
    // Ampersands are removed before the cut: of 67 characters, 65 remain, and the limit of 64 then
    // drops the z.
    EXPECT_EQ(sv::LocaleTextKey("&&" + std::string(64, 'y') + "z"), std::string(64, 'y'));
}

TEST(LocaleTexts, TypeNamesTakeTheTrimmedSuffixButUnknownKindsDoNot)
{
    EXPECT_EQ(sv::ControlTypeName(sv::kKindButton, ""), "BUTTON");
    EXPECT_EQ(sv::ControlTypeName(sv::kKindButton, " -TIP "), "BUTTON-TIP");
    EXPECT_EQ(sv::ControlTypeName(sv::kKindDropCombo, "-TIP"), "DROPCOMBO-TIP");
    // An unknown kind is named by its number, and the suffix is ignored.
    EXPECT_EQ(sv::ControlTypeName(99, "-TIP"), "UNKNOWN 99");
    EXPECT_TRUE(sv::HasLocaleText(sv::kKindTab));
    // A field has a tip to translate but no text of its own, and a prompt is the reverse for tips.
    EXPECT_FALSE(sv::HasLocaleText(sv::kKindField));
    EXPECT_TRUE(sv::HasLocaleTip(sv::kKindField));
    EXPECT_FALSE(sv::HasLocaleTip(sv::kKindPrompt));
}

// An entry of the locale file is read line by line, so a line break inside a text has to be
// written as another character. CR LF becomes one pipe, a tab becomes a blank, and leading blanks
// go in both directions.
TEST(LocaleTexts, LineBreaksTravelAsPipes)
{
    EXPECT_EQ(sv::CrLfToPipe("  one\r\ntwo\tthree"), "one|two three");
    EXPECT_EQ(sv::PipeToCrLf(" one|two"), "one\r\ntwo");
    EXPECT_EQ(sv::CrLfToPipe(std::string(1200, 'a')).size(), 1000u);
}

TEST(LocaleTexts, TheMessageFileTakesItsMBeforeTheFileNamesExtensionOnly)
{
    struct Case {
        const char* locale;
        const char* messages;
    };
    // The M goes before the last dot of the file name, so fr.v2.txt gives fr.v2M.txt. A dot in a
    // folder name does not count, and without an extension the M ends the name.
    const Case cases[] = {
        {"/home/ro/french.txt", "/home/ro/frenchM.txt"},
        {"/home/ro/my.docs/fr.txt", "/home/ro/my.docs/frM.txt"},
        {"/home/ro/my.docs/french", "/home/ro/my.docs/frenchM"},
        {"/home/ro/fr.v2.txt", "/home/ro/fr.v2M.txt"},
        {"fr.txt", "frM.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sv::LocaleMessageFileName(c.locale), c.messages) << c.locale;
    }
}

// ---- Entries

TEST(LocaleEntries, AFoundEntryIsMarkedInUseAndKeepsTheFirstControlItWasMetOn)
{
    sv::ResetLocale();
    // The final 1 is the DEL mark of an entry not yet met, and the 0 after the type is its control
    // number FEQ.
    sv::LOCALEQ.insert({"WinConfirm", "BUTTON", 0, "Cancel", "&Annuler|tout", 1});
    EXPECT_EQ(sv::FindLocaleEntry("&Cancel", "BUTTON", "WinConfirm", 7), "&Annuler\r\ntout");
    // The second lookup comes from control 9, but FEQ keeps the 7 of the first one, which settles
    // the entry's place when the file is saved.
    EXPECT_EQ(sv::FindLocaleEntry("Cancel", "BUTTON", "WinConfirm", 9), "&Annuler\r\ntout");
    const sv::LocaleEntry* entry = sv::LOCALEQ.find("WinConfirm", "BUTTON", "Cancel");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DEL, 0);
    EXPECT_EQ(entry->FEQ, 7);
    // Each window has its own entries; the type name is part of the key.
    EXPECT_EQ(sv::FindLocaleEntry("&Cancel", "BUTTON", "WinOnceMsg", 1), "");
    EXPECT_EQ(sv::FindLocaleEntry("&Cancel", "BUTTON-TIP", "WinConfirm", 1), "");
    // An added entry counts as new and is in use at once, so no obsolete entry remains in the
    // count below.
    sv::AddLocaleEntry("&Yes", "&Yes", "BUTTON", "WinConfirm", 2);
    EXPECT_EQ(sv::NewLocaleItems, 1);
    EXPECT_EQ(sv::FindLocaleEntry("Yes", "BUTTON", "WinConfirm", 2), "&Yes");
    EXPECT_EQ(sv::CountObsoleteLocaleEntries(), 0);
    // Leaves the shared tables empty for the tests that follow, since no fixture does it here.
    sv::ResetLocale();
}

// ---- Reading and writing

// The forms a locale file holds: two-line and one-line entries, old type names, a key line that has
// no translation line, and a section of entries found obsolete last time.
const std::string kReadForms = "\r\n[WinConfirm]\r\n\r\n"
                               "BUTTON           : Cancel\r\n"
                               "                 = &Annuler\r\n\r\n"
                               "CHECK:Dont_show_again=Ne plus montrer\r\n"
                               "ENTRY-TIP : Sail_number\r\n"
                               " = Num\xE9ro|de voile\r\n"
                               "WINDOW           : Lost_one\r\n"
                               "BUTTON           : Lost_two\r\n"
                               "                 = perdu\r\n\r\n"
                               "[obsolete]\r\n\r\n"
                               "BUTTON : Gone\r\n"
                               " = Parti\r\n";

TEST_F(LocaleFile, ReadingConvertsOldTypeNamesAndDropsBrokenAndObsoleteEntries)
{
    UseLocale(kReadForms);
    sv::LoadLocale();
    // Three entries remain. The key line of Lost_two stands where the translation of Lost_one is
    // expected, so both are lost. Gone falls away with its section, whose name is recognized in
    // lower case too.
    ASSERT_EQ(sv::LOCALEQ.records(), 3u);
    const sv::LocaleEntry* cancel = sv::LOCALEQ.find("WinConfirm", "BUTTON", "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->LOC, "&Annuler");
    // Loaded entries start as not met. They stay obsolete unless a lookup finds them before the
    // file is saved.
    EXPECT_EQ(cancel->DEL, 1);
    EXPECT_EQ(cancel->FEQ, 0);
    const sv::LocaleEntry* check = sv::LOCALEQ.find("WinConfirm", "CHECKBOX", "Dont_show_again");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->LOC, "Ne plus montrer");
    const sv::LocaleEntry* tip = sv::LOCALEQ.find("WinConfirm", "FIELD-TIP", "Sail_number");
    ASSERT_NE(tip, nullptr);
    // The pipe stays in the table; it turns into a line break when the entry is looked up.
    EXPECT_EQ(tip->LOC, "Num\xE9ro|de voile");
    // The table no longer matches the file, since type names were converted and broken entries
    // dropped.
    EXPECT_TRUE(sv::LocaleUpdated);
    EXPECT_FALSE(sv::LocaleNotSavable);
    EXPECT_TRUE(LoggedEntry("Loaded 3 locale entries from " + file_)) << LogText();
}

TEST_F(LocaleFile, SavingWritesUsedEntriesByWindowAndControlAndTheRestUnderObsolete)
{
    UseLocale(kReadForms);
    sv::LoadLocale();
    // The one loaded entry that is met. The checkbox and the field tip stay marked and end up in
    // the obsolete section.
    EXPECT_EQ(sv::FindLocaleEntry("&Cancel", "BUTTON", "WinConfirm", 4), "&Annuler");
    sv::AddLocaleEntry("&Yes", "&Yes", "BUTTON", "WinConfirm", 2);
    sv::AddLocaleEntry("Two\r\nlines", "Two\r\nlines", "PROMPT", "WinAbout", 1);
    sv::SaveLocale();
    // Windows come in name order, and entries within a window by control number: Yes was met on
    // control 2 and so precedes Cancel on control 4. Both added entries are written with their own
    // text as translation, ready to be changed by a translator.
    EXPECT_EQ(km::test::ReadBytes(file_), "\r\n[WinAbout]\r\n\r\n"
                                          "PROMPT           : Two__lines\r\n"
                                          "                 = Two|lines\r\n\r\n"
                                          "\r\n[WinConfirm]\r\n\r\n"
                                          "BUTTON           : Yes\r\n"
                                          "                 = &Yes\r\n\r\n"
                                          "BUTTON           : Cancel\r\n"
                                          "                 = &Annuler\r\n\r\n"
                                          "\r\n[Obsolete]\r\n\r\n"
                                          "CHECKBOX         : Dont_show_again\r\n"
                                          "                 = Ne plus montrer\r\n\r\n"
                                          "FIELD-TIP        : Sail_number\r\n"
                                          "                 = Num\xE9ro|de voile\r\n\r\n");

    // Read back, the obsolete entries are gone and the rest translate as before.
    sv::ResetLocale();
    sv::LoadLocale();
    EXPECT_EQ(sv::LOCALEQ.records(), 3u);
    // Leaving out the obsolete section does not count as a change, so a file that has just been
    // saved loads as up to date.
    EXPECT_FALSE(sv::LocaleUpdated);
    EXPECT_EQ(sv::FindLocaleEntry("Two\r\nlines", "PROMPT", "WinAbout", 1), "Two\r\nlines");
    EXPECT_EQ(sv::FindLocaleEntry("&Cancel", "BUTTON", "WinConfirm", 4), "&Annuler");
}

// Loads the locale file as a run starts and saves it as the run ends, every entry met on a window.
void LoadMeetAllAndSave()
{
    sv::ResetLocale();
    sv::LoadLocale();
    // Marks the entries directly, in place of a lookup for each. FEQ stays 0, so control numbers
    // do not influence the order in these files.
    for (sv::LocaleEntry& entry : sv::LOCALEQ.rows) {
        entry.DEL = 0;
    }
    sv::SaveLocale();
}

struct RoundTrip {
    const char* what;
    const char* file;
    const char* saved; // the first save
};

class LocaleRoundTrips : public LocaleFile, public ::testing::WithParamInterface<RoundTrip> {};

// The first save may rearrange the file, so it is compared with the expected text. The second run
// starts from that result and must reproduce it byte for byte, or the file would drift with every
// run.
TEST_P(LocaleRoundTrips, SaveLoadAndSaveGiveTheSameFile)
{
    UseLocale(GetParam().file);
    LoadMeetAllAndSave();
    const std::string first = km::test::ReadBytes(file_);
    EXPECT_EQ(first, GetParam().saved);
    LoadMeetAllAndSave();
    EXPECT_EQ(km::test::ReadBytes(file_), first);
}

// The type of 22 letters is cut to 20, while the one of 17 stays complete. In the bracket case the
// type is [T and the key is k], so a key line on its own would start and end with brackets like a
// window name. The obsolete heading is written even when nothing follows it.
INSTANTIATE_TEST_SUITE_P(
    LocaleFile, LocaleRoundTrips,
    ::testing::Values(
        // A type of 17 to 20 characters stands whole, beyond the type column.
        RoundTrip{"long type", "[WinA]\r\nDROPCOMBOBOX-TIP1 : Pick=Choisir\r\nABCDEFGHIJKLMNOPQRSTUV : Cut=Coupe\r\n",
                  "\r\n[WinA]\r\n\r\n"
                  "ABCDEFGHIJKLMNOPQRST : Cut\r\n                 = Coupe\r\n\r\n"
                  "DROPCOMBOBOX-TIP1 : Pick\r\n                 = Choisir\r\n\r\n"
                  "\r\n[Obsolete]\r\n\r\n"},
        // Window keys differ by case: two sections.
        RoundTrip{"case", "[WinA]\r\nBUTTON:OK=Oui\r\n[wina]\r\nBUTTON:OK=Non\r\n",
                  "\r\n[WinA]\r\n\r\nBUTTON           : OK\r\n                 = Oui\r\n\r\n"
                  "\r\n[wina]\r\n\r\nBUTTON           : OK\r\n                 = Non\r\n\r\n"
                  "\r\n[Obsolete]\r\n\r\n"},
        // An entry whose key line would read as a section keeps its translation on its line.
        RoundTrip{"bracket", "[W]\r\n[T:k]=x\r\n",
                  "\r\n[W]\r\n\r\n[T               : k] = x\r\n\r\n\r\n[Obsolete]\r\n\r\n"},
        // A section named with blanks around "Obsolete" is the obsolete one.
        RoundTrip{"obsolete", "[W]\r\nBUTTON:OK=Oui\r\n[ Obsolete ]\r\nBUTTON:Gone=Parti\r\n",
                  "\r\n[W]\r\n\r\nBUTTON           : OK\r\n                 = Oui\r\n\r\n"
                  "\r\n[Obsolete]\r\n\r\n"}),
    [](const ::testing::TestParamInfo<RoundTrip>& trip) {
        // GoogleTest accepts letters, digits and underscores in these names, so the blank in a
        // name such as long type has to be replaced.
        std::string name = trip.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(LocaleFile, TheAmbiguousRadioTypeIsDroppedWithOneApology)
{
    // Holds the ambiguous type twice, in both entry forms and both letter cases. The button entry
    // after them shows that loading goes on.
    UseLocale("[WinUI]\r\nRADIOBUTTO : High_points\r\n = Points hauts\r\nradiobutto:Low=Bas\r\nBUTTON:OK=D'accord\r\n");
    Script s;
    // One answer is scripted although two entries are dropped, since the message is shown once per
    // load.
    km::test::AnswerMyMessage(s, "Due to previous bug you will (probably) need to translate the radio button");
    sv::LoadLocale();
    EXPECT_EQ(sv::LOCALEQ.records(), 1u);
    EXPECT_TRUE(sv::LocaleUpdated);
}

TEST_F(LocaleFile, AMissingFileIsToldOnceAndIsNeverOverwritten)
{
    sv::Options.Locale = dir_.file("missing.txt");
    Script s;
    s.message("Locale file - " + dir_.file("missing.txt") + " - File Not Found");
    sv::LoadLocale();
    // This flag is what makes the save below refuse, so a mistyped name does not create a file.
    EXPECT_TRUE(sv::LocaleNotSavable);
    // Gives the table a record, so the refusal cannot be put down to an empty table.
    sv::AddLocaleEntry("&OK", "&OK", "BUTTON", "WinConfirm", 1);
    km::test::AnswerMyMessage(s, "Cannot save locale - filename was changed");
    sv::SaveLocale();
    EXPECT_FALSE(platform::files::FileExists(dir_.file("missing.txt")));
}

// At the first call both the name and the entries are missing, and the message is about the name,
// so that check comes first. With a name set, the empty table is the next reason to refuse.
TEST_F(LocaleFile, SavingIsRefusedWithoutANameOrEntries)
{
    Script s;
    km::test::AnswerMyMessage(s, "Cannot save locale - no filename");
    sv::SaveLocale();
    sv::Options.Locale = file_;
    km::test::AnswerMyMessage(s, "Cannot save locale - no records");
    sv::SaveLocale();
    EXPECT_FALSE(platform::files::FileExists(file_));
}

TEST_F(LocaleFile, AWriteThatFailsHalfWayLeavesTheTranslatorsFileAsItWas)
{
    UseLocale(kReadForms);
    sv::LoadLocale();
    sv::AddLocaleEntry("&Yes", "&Yes", "BUTTON", "WinConfirm", 2);
    Script s;
    s.message("Locale file - " + file_);
    {
        // The fault is in force for this block alone, so the comparison and the directory search
        // below are not affected.
        const platform::files::ScopedWriteFault diskFull(40);
        sv::SaveLocale();
    }
    EXPECT_EQ(km::test::ReadBytes(file_), kReadForms);
    // Looks for a working copy named after the locale file with a further ending; a failed save
    // must not leave one behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename().string().find("fr.txt."), std::string::npos)
            << "left behind: " << entry.path();
    }
}

TEST_F(LocaleFile, MessagesComeFromTheMessageFileBesideTheLocaleFile)
{
    // A dot in the folder's name does not move the message file into another folder.
    const std::string folder = dir_.file("my.docs");
    WriteBytes(folder + "/fr.txt", "[WinConfirm]\r\nBUTTON:OK=D'accord\r\n");
    // A line starting with a minus holds the English text, and the line with the equals sign after
    // it the translation. Codes in angle brackets stand for characters, so <13><10> is a line
    // break. The line with a blank before its minus is no key and is skipped, and the trailing
    // blanks of a translation are dropped.
    WriteBytes(folder + "/frM.txt", "-Hello<10>world\r\n"
                                    "=Bonjour<13><10>le monde   \r\n"
                                    " -Not a key\r\n"
                                    "ignored line\r\n"
                                    "-Saved\r\n"
                                    "=Enregistr\xE9\r\n");
    sv::Options.Locale = folder + "/fr.txt";
    sv::LoadLocale();
    // The lookup passes a real line feed, which matches the key written with <10>.
    EXPECT_EQ(sv::Translate("Hello\nworld"), "Bonjour\r\nle monde");
    EXPECT_EQ(sv::Translate("Saved"), "Enregistr\xE9");
    EXPECT_EQ(sv::LOCALEMQ.records(), 2u);
    EXPECT_TRUE(LoggedEntry("Loaded 2 locale messages from " + folder + "/frM.txt")) << LogText();
}

TEST_F(LocaleFile, WithoutAMessageFileMessagesStayEnglishSilently)
{
    UseLocale("[WinConfirm]\r\nBUTTON:OK=D'accord\r\n");
    sv::LoadLocale();
    EXPECT_EQ(sv::LOCALEQ.records(), 1u);
    EXPECT_EQ(sv::LOCALEMQ.records(), 0u);
    // A text without a translation comes back unchanged.
    EXPECT_EQ(sv::Translate("Saved"), "Saved");
}

} // namespace
