#include "keelmark/service_windows/window_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "keelmark/service_windows/log_book.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "platform/files/file_system.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

namespace sv = km::services;
using platform::ui::Script;

class WindowTexts : public km::test::WindowTest {
protected:
    // A French locale for the log book: its caption, a button's text and tip, and a message prefix.
    void UseFrenchLocale()
    {
        std::ofstream(dir_.file("fr.txt"), std::ios::binary)
            << "\r\n[WinLogView]\r\n\r\n"
               "WINDOW           : Log_book\r\n"
               "                 = Journal de bord\r\n\r\n"
               "BUTTON           : Clear\r\n"
               "                 = &Effacer\r\n\r\n"
               "BUTTON-TIP       : Clear_all_the_entries_in_the_log_at_this_time.\r\n"
               "                 = Efface toutes les lignes|du journal.\r\n\r\n"
               "BUTTON           : OK\r\n"
               "                 = &ok\r\n\r\n";
        std::ofstream(dir_.file("frM.txt"), std::ios::binary) << "-Message -\r\n=Nachricht -\r\n";
        sv::Options.Locale = dir_.file("fr.txt");
        sv::LoadLocale();
    }
};

TEST_F(WindowTexts, AnOpenedWindowShowsItsCaptionTextsAndTipsInTheLocalesLanguage)
{
    UseFrenchLocale();
    Script s;
    s.window("WinLogView").run([](platform::ui::Window& w) {
        EXPECT_EQ(w.caption(), "Journal de bord");
        EXPECT_EQ(w.text("CLEAR"), "&Effacer");
        EXPECT_EQ(w.tip("CLEAR"), "Efface toutes les lignes\r\ndu journal.");
        EXPECT_EQ(w.text("OK"), "&OK"); // a translation that differs only in case is not applied
        EXPECT_EQ(w.text("COPY"), "&Copy to clipboard");
    });
    s.press("OK");
    sv::LogBook();
    // A composed message: the message window's log line begins with its translated prefix.
    km::test::AnswerMyMessage(s, "Enregistr");
    sv::MyMessage("Enregistr\xE9");
    EXPECT_NE(LogText().find("Nachricht - Enregistr\xE9"), std::string::npos);
    // The entries met are in use now; the rest of the file stays obsolete.
    EXPECT_EQ(sv::CountObsoleteLocaleEntries(), 0);
}

TEST_F(WindowTexts, WithoutALocaleOptionWindowsKeepTheirEnglishTexts)
{
    UseFrenchLocale();
    sv::Options.Locale.clear();
    Script s;
    s.window("WinLogView").run([](platform::ui::Window& w) {
        EXPECT_EQ(w.caption(), "Log book");
        EXPECT_EQ(w.text("CLEAR"), "Cl&ear");
    });
    s.press("OK");
    sv::LogBook();
}

TEST_F(WindowTexts, HarvestAddsWhatTheLocaleLacksWithTheEnglishAsTranslation)
{
    std::ofstream(dir_.file("fr.txt"), std::ios::binary) << "[WinLogView]\r\nBUTTON:Clear=&Effacer\r\nBUTTON:OK=\r\n"
                                                            "[WinConfirm]\r\nBUTTON:Copy_to_clipboard=&Copier\r\n";
    sv::Options.Locale = dir_.file("fr.txt");
    sv::LoadLocale();
    sv::HarvestMode = true;
    sv::LogBook();
    sv::HarvestMode = false;
    // Caption, the copy button's text, both tips and a second OK entry (the file's is blank) are new;
    // the other window's entry is not reused.
    EXPECT_EQ(sv::NewLocaleItems, 5);
    const sv::LocaleEntry* copy = sv::LOCALEQ.find("WinLogView", "BUTTON", "Copy_to_clipboard");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LOC, "&Copy to clipboard");
    const sv::LocaleEntry* tip =
        sv::LOCALEQ.find("WinLogView", "BUTTON-TIP", "Clear_all_the_entries_in_the_log_at_this_time.");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->DEL, 0);
    EXPECT_EQ(sv::LOCALEQ.find("WinLogView", "BUTTON", "Clear")->LOC, "&Effacer"); // kept as found
    EXPECT_EQ(sv::CountObsoleteLocaleEntries(), 1);                                // the other window's
}

// ---- Documentation pages

TEST_F(WindowTexts, ThePageOfTheColumnWindowIsTheReviewedOne)
{
    const km::test::CurrentFolderForTest here(dir_.path());
    sv::HarvestMode = true;
    sv::GenerateTips = true;
    {
        const sv::Window w("WincolEdit");
    }
    EXPECT_TRUE(sv::GenerateTips);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("wincoledit.htm")),
              km::test::ReadBytes(km::test::FixturePath("pages/wincoledit.htm")));
}

TEST_F(WindowTexts, APagesTextsAreEscapedAndAPromptLabelsTheNextControlWithATip)
{
    platform::ui::Window w("WincolEdit");
    w.setText("PROMPT2", "Width <in> & \"units\"");
    w.setTip("COLNAME", "a<b");
    w.setTip("COLVIEW", "");
    const std::string page = sv::DumpWindowTexts(w);
    EXPECT_NE(page.find("<tr><td>FIELD</td><td>Width &lt;in&gt;  &quot;units&quot;</td><td>a&lt;b</td></tr>"),
              std::string::npos)
        << page;
    // The check box without a tip hands its text on to the next check box, which has one.
    EXPECT_EQ(page.find("View column on screen"), std::string::npos);
    EXPECT_EQ(page.rfind("<table cellspacing=2 cellpadding=2 border=1>", 0), 0u);
    EXPECT_EQ(page.substr(page.size() - 8), "</table>");
}

TEST_F(WindowTexts, AWindowWithoutTipsGetsAnEmptyTable)
{
    platform::ui::Window w("WinConfirm");
    EXPECT_EQ(sv::DumpWindowTexts(w), "<table cellspacing=2 cellpadding=2 border=1></table>");
}

TEST_F(WindowTexts, APageThatCannotBeWrittenIsToldAndEndsThePages)
{
    const km::test::CurrentFolderForTest here(dir_.path());
    std::filesystem::create_directory(dir_.file("wincoledit.htm")); // a folder where the page should go
    sv::HarvestMode = true;
    sv::GenerateTips = true;
    Script s;
    s.message("wincoledit.htm :CREATE: ");
    {
        const sv::Window w("WincolEdit");
    }
    EXPECT_FALSE(sv::GenerateTips);
    {
        const sv::Window w("WinLogView");
    }
    EXPECT_FALSE(platform::files::FileExists(dir_.file("winlogview.htm")));
}

} // namespace
