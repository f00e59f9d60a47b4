// The Series properties window on the club series: it shows the series options, OK stores them (the
// notes cut to what the series keeps) and marks the series changed, the default-link buttons, the
// burgee browse buttons, and the tab it remembers.
#include "keelmark/editing/series_properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/editing/club_series_fixture.h"
#include "tests/support/fixtures.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

// Runs the window from a script against the loaded club series: a test writes the script first,
// with the window's presses and the answers to any file dialog in the order they will be asked
// for, then calls Run() and looks at what is left behind. The evidence lies in shared globals: the
// series record se::SER, the flag se::SeriesChanged, the name se::CurrentSeriesFile and the stored
// settings. State that steers the window, such as the remembered tab or the series' file name,
// therefore has to be set before Run().
class SeriesProperties : public ClubSeriesTest {
protected:
    // Hands back the window's own result, kCompleted after OK and kCancelled after Cancel. The
    // first two tests check it; the others judge by the series and settings alone.
    static int Run() { return SeriesOptions(); }
};

TEST_F(SeriesProperties, ShowsTheOptionsOnTheRememberedTab)
{
    // Stored before the window opens, because the window takes its starting tab from here: SHEET
    // then reads 3.
    km::services::PutSetting("Remember", "MainSerOptTab", "3");
    Script s;
    s.window("WinSeriesOptions")
        .expect("EVENT", "Wednesday Evening Series")
        .expect("VENUE", "Brixham Harbour")
        .expect("ISAFLINK", "https://www.sailing.org/bio.asp?ID=*")
        .expect("FLAGSLINK", "https://www.keelmark.org/flags/small/*.jpg")
        .expect("NOTES", "Club evening series\r\nResults provisional")
        .expect("EVENTID", "kms0824561234567001")
        .run([](Window& w) {
            EXPECT_EQ(w.value("SHEET"), 3);
            EXPECT_TRUE(w.checked("ISAFPUB"));
            EXPECT_FALSE(w.checked("FLAGSPUB"));
        })
        .pick("SHEET", 2)
        .press("CANCEL");
    EXPECT_EQ(Run(), platform::ui::kCancelled);
    // Cancel drops the edits but not the tab: the window opened on 3, the script moved to 2, and 2
    // is what is remembered.
    EXPECT_EQ(km::services::GetSetting("Remember", "MainSerOptTab", ""), "2");
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(se::SER.serevent.str(), "Wednesday Evening Series");
}

TEST_F(SeriesProperties, OkStoresEveryFieldAndCutsTheNotes)
{
    // Longer than the 1000 characters the series keeps, so that the last 200 must go.
    const std::string longNotes(1200, 'n');
    Script s;
    // The script brings a tab to the front before using its controls: 2 for the links, 3 for the
    // notes, 4 for the event ID. The last one picked is also the tab remembered at the end.
    s.window("WinSeriesOptions")
        .type("EVENT", "Autumn Cup")
        .type("EVENTWEBSITE", "https://cup.example")
        .type("EVENTEMAIL", "cup@example.org")
        .type("EVENTBURGEE", "/pics/e.gif")
        .type("VENUE", "Torbay")
        .type("VENUEWEBSITE", "https://torbay.example")
        .type("VENUEEMAIL", "office@torbay.example")
        .type("VENUEBURGEE", "/pics/v.gif")
        .pick("SHEET", 2)
        .tick("ISAFPUB", false)
        .tick("FLAGSPUB")
        .tick("FLAGSTEXT")
        .press("SETISAFLINK")
        .press("SETBIGFLAGS")
        .expect("FLAGSLINK", "https://www.keelmark.net/flags/big/*.jpg")
        .press("SETSMALLFLAGS")
        .pick("SHEET", 3)
        .type("NOTES", longNotes)
        .pick("SHEET", 4)
        .type("EVENTID", "kms42")
        .press("OK");
    EXPECT_EQ(Run(), platform::ui::kCompleted);
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(se::SER.serevent.str(), "Autumn Cup");
    EXPECT_EQ(se::SER.sereventwebsite.str(), "https://cup.example");
    EXPECT_EQ(se::SER.sereventemail.str(), "cup@example.org");
    EXPECT_EQ(se::SER.sereventburgee.str(), "/pics/e.gif");
    EXPECT_EQ(se::SER.servenue.str(), "Torbay");
    EXPECT_EQ(se::SER.servenuewebsite.str(), "https://torbay.example");
    EXPECT_EQ(se::SER.servenueemail.str(), "office@torbay.example");
    EXPECT_EQ(se::SER.servenueburgee.str(), "/pics/v.gif");
    EXPECT_EQ(se::SER.serisaflink.str(), "https://www.sailing.org/bio.asp?ID=*");
    // ISAFPUB starts ticked and is cleared, FLAGSPUB goes the other way, so storing is proved in
    // both directions.
    EXPECT_EQ(se::SER.serisafpub, 0);
    // Both flag buttons write the same field and the later press wins: big was shown in between,
    // small is stored.
    EXPECT_EQ(se::SER.serflagslink.str(), "https://www.keelmark.net/flags/small/*.jpg");
    EXPECT_EQ(se::SER.serflagspub, 1);
    EXPECT_EQ(se::SER.serflagstext, 1);
    EXPECT_EQ(se::SER.sermynotes.str(), longNotes.substr(0, 1000));
    EXPECT_EQ(se::SER.sereventeid.str(), "kms42");
    EXPECT_EQ(km::services::GetSetting("Remember", "MainSerOptTab", ""), "4");
}

TEST_F(SeriesProperties, OkMarksTheSeriesChangedEvenWhenNothingWasEdited)
{
    Script s;
    s.window("WinSeriesOptions").press("OK");
    Run();
    // The flag follows from OK itself, not from a comparison of old and new values; the venue
    // below is still the loaded one.
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(se::SER.servenue.str(), "Brixham Harbour");
}

// A byte 0x81 before an accented letter, read from a file, and a C1 control and DEL pasted: each
// letter shows as itself, the controls go as the others do, and the save writes the letters.
TEST_F(SeriesProperties, AControlCharacterNeverTakesTheLetterAfterItWithIt)
{
    std::string club = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    const std::string event = "\"serevent\",\"Wednesday Evening Series\"";
    // Stops the test if the fixture no longer holds this text, since replace() throws when given
    // npos as its position.
    ASSERT_NE(club.find(event), std::string::npos);
    // The blank after \xe9 ends the escape. A hex digit there, such as the C of Cup, would be read
    // as part of it.
    club.replace(club.find(event), event.size(), "\"serevent\",\"Caf\x81\xe9 Cup\"");
    km::test::WriteBytes(File("cafe.blw"), club);
    ASSERT_EQ(km::series_file::LoadSeries(File("cafe.blw"), true, true, false), 0);
    // The loader keeps byte 0x81, so its absence further down is the window's doing.
    ASSERT_EQ(se::SER.serevent.str(), "Caf\x81\xe9 Cup");
    Script s;
    // The venue has a control on either side of the letter: 9D E8 7F must come out as E8 alone.
    s.window("WinSeriesOptions").expect("EVENT", "Caf\xe9 Cup").type("VENUE", "Quay\x9d\xe8\x7f side").press("OK");
    Run();
    // The event was never typed into, yet OK writes back the text of its box, which no longer has
    // the control.
    EXPECT_EQ(se::SER.serevent.str(), "Caf\xe9 Cup");
    EXPECT_EQ(se::SER.servenue.str(), "Quay\xe8 side");
    const std::string saved = SaveBytes("cafe-saved.blw");
    EXPECT_NE(saved.find("\"serevent\",\"Caf\xe9 Cup\""), std::string::npos);
    EXPECT_NE(saved.find("\"servenue\",\"Quay\xe8 side\""), std::string::npos);
}

TEST_F(SeriesProperties, BrowsingABlankBurgeeOfANeverSavedSeriesAndCancellingLeavesItBlank)
{
    // With no file name there is no series folder for the browse to start from.
    se::CurrentSeriesFile = "";
    // Noted before the run, so the check at the end catches a browse that leaves the process in
    // another folder.
    const std::string folder = platform::files::CurrentFolder();
    Script s;
    // A browse button suspends the window's script: the dialog is answered next, and the window
    // has to be named again before its controls are used.
    s.window("WinSeriesOptions").press("CHANGEEVENTBURGEE");
    s.cancel();
    s.window("WinSeriesOptions").expect("EVENTBURGEE", "").press("VENUEBURGEEBROWSE");
    s.cancel();
    s.window("WinSeriesOptions").expect("VENUEBURGEE", "").press("OK");
    Run();
    // Holds the latest dialog only, here the one opened by the venue's button.
    const auto& asked = platform::ui::LastFileDialog();
    EXPECT_EQ(asked.caption, "Burgee image");
    EXPECT_EQ(asked.filter, "Burgee image|*.*");
    EXPECT_EQ(platform::files::CurrentFolder(), folder);
    EXPECT_EQ(se::SER.sereventburgee.str(), "");
    EXPECT_EQ(se::SER.servenueburgee.str(), "");
}

TEST_F(SeriesProperties, BrowsingStartsAtTheSeriesFolderAndTakesTheChosenPicture)
{
    km::test::TempDir dir;
    // A picture beside the series that is not the one chosen, so the field must follow the
    // dialog's answer.
    std::ofstream(dir.file("eburgee.gif")) << "GIF89a";
    se::CurrentSeriesFile = dir.file("club.blw");
    const std::string folder = platform::files::CurrentFolder();
    Script s;
    s.window("WinSeriesOptions").press("CHANGEEVENTBURGEE");
    s.file(dir.file("club-flag.gif"));
    s.window("WinSeriesOptions").expect("EVENTBURGEE", dir.file("club-flag.gif"));
    // A field that held a picture keeps it when the browse is cancelled.
    s.press("CHANGEEVENTBURGEE");
    s.cancel();
    s.window("WinSeriesOptions").expect("EVENTBURGEE", dir.file("club-flag.gif")).press("OK");
    Run();
    EXPECT_EQ(se::SER.sereventburgee.str(), dir.file("club-flag.gif"));
    EXPECT_EQ(platform::files::CurrentFolder(), folder);
}

// A burgee chosen in a folder whose name Windows-1252 cannot spell is kept with the folder's very
// bytes: the box gives back the name the dialog chose, the series holds it and its file saves it so.
TEST_F(SeriesProperties, ABurgeeInAFolderOfAnyNameIsKeptByteForByte)
{
    km::test::TempDir dir;
    const std::string folder = dir.path() + "/\u0141\u00f3d\u017a";
    std::filesystem::create_directory(folder);
    const std::string burgee = folder + "/burgee.gif";
    km::test::WriteBytes(burgee, "GIF89a");
    // The name in the program's own form, as the box and the series hold it; converting it back
    // must give exactly the system's name.
    const std::string held = platform::files::NameFromSystem(burgee);
    Script s;
    s.window("WinSeriesOptions").press("CHANGEEVENTBURGEE");
    s.systemFile(burgee);
    s.window("WinSeriesOptions").expect("EVENTBURGEE", held).press("OK");
    Run();
    EXPECT_EQ(se::SER.sereventburgee.str(), held);
    EXPECT_EQ(platform::files::NameToSystem(se::SER.sereventburgee.str()), burgee);
    // Searched with its quotes, so a byte lost or added at either end of the saved name is
    // noticed.
    EXPECT_NE(SaveBytes("club-saved.blw").find("\"" + held + "\""), std::string::npos);
}

TEST_F(SeriesProperties, ABlankBurgeeProposesThePictureBesideTheSeries)
{
    km::test::TempDir dir;
    std::ofstream(dir.file("vburgee.gif")) << "GIF89a";
    se::CurrentSeriesFile = dir.file("club.blw");
    Script s;
    s.window("WinSeriesOptions").press("VENUEBURGEEBROWSE");
    s.cancel();
    s.window("WinSeriesOptions").expect("VENUEBURGEE", "").press("CANCEL");
    Run();
    // The proposal is seen in the dialog's starting path only; cancelling the dialog left the
    // field blank.
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir.file("vburgee.gif"));
}

} // namespace
} // namespace km::editing::test
