// The series window's loop: its title and which commands it offers, the save question at close,
// the view modes, scoring from the window, sorting by a heading and the live filter.
#include "keelmark/view/series_view.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/view/score_commands.h"
#include "keelmark/view/sort_and_filter.h"
#include "keelmark/view/view_commands.h"
#include "platform/ui/text_fit.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

using SeriesView = SeriesWindowTest;

// Some of the controls that only work on an open series.
const char* const kSeriesOnly[] = {"RESCOREBUTTON", "SCOREBUTTON",  "DROPVIEW",    "FILECLOSE", "FILESAVEAS",
                                   "NEWCOMPBUTTON", "HIDEUNSAILED", "SERLISTSIZE", "SENDTOISAF"};

// Run() is called last: the Script steps are queued first and played while the window's loop runs,
// so these expectations are checked on a live window. No series is opened here, which is the state
// under test.
TEST_F(SeriesView, WithoutASeriesTheTitleShowsTheVersionAndSeriesCommandsAreOff)
{
    Script s;
    s.window("WinSeries").run([this](Window& w) {
        // Called directly so that the caption and the enabled states read below are worked out
        // from the present state, not left over from an earlier refresh.
        UpdateTitleAndMenus(sw_);
        EXPECT_EQ(w.caption(), "Keelmark - 2.25.10");
        for (const char* name : kSeriesOnly) {
            EXPECT_FALSE(w.enabled(name)) << name;
        }
        EXPECT_FALSE(w.enabled("FILESAVE"));
        EXPECT_FALSE(w.enabled("FILESAVEBUTTON"));
        EXPECT_TRUE(w.enabled("FILEOPENBUTTON"));
        EXPECT_TRUE(w.hidden("VQ"));
        EXPECT_TRUE(w.hidden("PQ"));
        EXPECT_TRUE(w.hidden("EVENTBOX"));
    });
    s.close(); // nothing open: no question
    Run();
}

TEST_F(SeriesView, WithASeriesTheTitleNamesItsFileAndSaveNeedsAFile)
{
    OpenFixture("series/club-4x3.blw");
    // Copied before the run, so the caption is compared with the name the series had when it was
    // opened, whatever the global holds later.
    const std::string file = se::CurrentSeriesFile;
    Script s;
    s.window("WinSeries").run([this, file](Window& w) {
        UpdateTitleAndMenus(sw_);
        EXPECT_EQ(w.caption(), "Keelmark - " + file);
        for (const char* name : kSeriesOnly) {
            EXPECT_TRUE(w.enabled(name)) << name;
        }
        EXPECT_TRUE(w.enabled("FILESAVE"));
        EXPECT_TRUE(w.enabled("FILESAVEBUTTON"));
        EXPECT_FALSE(w.hidden("VQ"));
        EXPECT_FALSE(w.hidden("EVENTBOX"));
        // The first refresh selects the first row: its competitor can be copied; with no row
        // selected there is nothing to copy.
        EXPECT_TRUE(w.enabled("LIKECOMPBUTTON"));
        // Grid rows count from 1, so row 0 means that no row is selected. The commands have to be
        // worked out again afterwards, because the copy button was enabled for the earlier
        // selection.
        w.selectCell("VQ", 0, 0);
        UpdateTitleAndMenus(sw_);
        EXPECT_FALSE(w.enabled("LIKECOMPBUTTON"));
        // The series stays open but counts as having no file of its own: Save and its button go
        // off, while Save As stays on because it asks for a file anyway.
        sw_.FileBacked = false;
        UpdateTitleAndMenus(sw_);
        EXPECT_FALSE(w.enabled("FILESAVE"));
        EXPECT_FALSE(w.enabled("FILESAVEBUTTON"));
        EXPECT_TRUE(w.enabled("FILESAVEAS"));
        // Put back before the window closes, so that the close step meets the file-backed series
        // it started with and needs no answer to a save question.
        sw_.FileBacked = true;
    });
    s.close();
    Run();
}

TEST_F(SeriesView, RecentSeriesItemsShowTheirNumberAndFile)
{
    // Slot 0 becomes item FILEOPEN0 and is numbered from 1, so its text is "&1 " and the path,
    // with the trailing blanks cut off. Slot 9 gives "&10 " in the same way. Slot 1 has no text
    // here, so its item is expected to be hidden.
    km::services::RecentFileMenuTexts[0] = "/home/ro/Spring.blw   ";
    km::services::RecentFileMenuTexts[9] = "/home/ro/Autumn.blw";
    Script s;
    s.window("WinSeries").run([this](Window& w) {
        UpdateTitleAndMenus(sw_);
        EXPECT_EQ(w.text("FILEOPEN0"), "&1 /home/ro/Spring.blw");
        EXPECT_FALSE(w.hidden("FILEOPEN0"));
        EXPECT_TRUE(w.hidden("FILEOPEN1"));
        EXPECT_EQ(w.text("FILEOPEN9"), "&10 /home/ro/Autumn.blw");
    });
    s.close();
    Run();
}

// ---- The save question at close

TEST_F(SeriesView, AnUnchangedSeriesClosesWithoutAQuestion)
{
    OpenFixture("series/club-4x3.blw");
    Script s;
    // No answer to a question is scripted. The check of finished() after the run shows that the
    // script got to its end without one.
    s.window("WinSeries").close();
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesView, AChangedSeriesIsSavedOnYesKeptOpenOnCancelAndLeftOnNo)
{
    OpenFixture("series/club-4x3.blw");
    // The flag is what makes the close ask. Assigning to a field of SER directly, as the next line
    // does, goes round the commands that would set it.
    se::SeriesChanged = true;
    se::SER.serevent = "Changed before closing";
    const std::string file = se::CurrentSeriesFile;
    Script s;
    s.window("WinSeries").close();
    // The number chooses the answer: 0 cancels, 1 says yes and -1 says no. The text is the start
    // of the question, and it names the file that would be written.
    km::test::AnswerConfirm(s, 0, "Save changes to " + file + "?");
    // Cancelling has to leave both the window open and the change pending, since the second close
    // must bring up the same question again.
    s.window("WinSeries").run([](Window& w) { EXPECT_FALSE(w.closed()); }).close();
    km::test::AnswerConfirm(s, 1, "Save changes to " + file + "?");
    Run();
    // Read from the disk after the run, so this proves that answering yes wrote the changed event
    // name, not just that the window closed.
    EXPECT_NE(km::test::ReadBytes(file).find("Changed before closing"), std::string::npos);
}

TEST_F(SeriesView, AChangedSeriesClosesOnNoWithoutSaving)
{
    OpenFixture("series/club-4x3.blw");
    // Taken before the series is altered. Comparing all the bytes afterwards catches any write at
    // all, not just one that carries the new event name.
    const std::string before = km::test::ReadBytes(se::CurrentSeriesFile);
    se::SeriesChanged = true;
    se::SER.serevent = "Not to be saved";
    Script s;
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_EQ(km::test::ReadBytes(se::CurrentSeriesFile), before);
}

TEST_F(SeriesView, AFailedSaveAtCloseKeepsTheWindowOpen)
{
    OpenFixture("series/club-4x3.blw");
    se::SeriesChanged = true;
    // The folder does not exist, so creating the file fails. The rest of the series is intact,
    // which leaves the path as the one reason for the failure.
    se::CurrentSeriesFile = dir_.file("no such folder/club.blw");
    Script s;
    s.window("WinSeries").close();
    // The order of the steps is the order in which the user meets them: yes to the question, the
    // message from writing the file, then the window's own message, and then the series window,
    // still open.
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s, "When creating"); // what the series file says first
    s.message("There was a problem saving your file.  Try a different location.");
    s.window("WinSeries").run([](Window& w) { EXPECT_FALSE(w.closed()); }).close();
    // The failed save must not count as a save: the second close asks again, and here no ends the
    // run.
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, ANeverSavedSeriesAsksToSaveToANewFile)
{
    // The test does not set SeriesChanged itself. A series that has never had a file is asked
    // about as OpenNewSeries leaves it, and the question says "new file" where it would otherwise
    // give a name.
    OpenNewSeries();
    Script s;
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, 0, "Save changes to new file?");
    s.window("WinSeries").run([](Window& w) { EXPECT_FALSE(w.closed()); }).close();
    km::test::AnswerConfirm(s, -1, "Save changes to new file?");
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesView, ExitAsksTheSameQuestionAsTheCloseBox)
{
    OpenNewSeries();
    Script s;
    s.window("WinSeries").press("EXIT");
    km::test::AnswerConfirm(s, -1, "Save changes to new file?");
    Run();
    EXPECT_TRUE(s.finished());
}

// ---- The locale file at close

class SeriesViewLocale : public SeriesWindowTest {
protected:
    // A locale of one entry, read as start-up reads it.
    void UseLocale()
    {
        // The order matters: the file must exist and the option must name it before LoadLocale
        // reads it.
        km::test::WriteBytes(locale_, kLocale);
        km::services::Options.Locale = locale_;
        km::services::LoadLocale();
    }
    // dir_ comes from the base class, so it is already built when this initialiser runs.
    std::string locale_ = dir_.file("fr.txt");
    // Both entries belong to the save question's window. Its Yes button uses the first, while
    // Maybe matches nothing met in these tests and so can become obsolete. The escape \xEA ends
    // before the t, which is no hex digit, so it is one byte, and the rewritten file must keep it
    // as it is.
    static constexpr char kLocale[] = "[WinConfirm]\r\nBUTTON:Yes=&Oui\r\nBUTTON:Maybe=Peut-\xEAtre\r\n";
};

TEST_F(SeriesViewLocale, AChangedLocaleIsRewrittenOnlyOnceTheWindowReallyCloses)
{
    UseLocale();
    // Stands for a text met during the run that the locale file lacks. It is the "1 new items" of
    // the message at close.
    km::services::AddLocaleEntry("&OK", "&OK", "BUTTON", "WinMyMessage", 1);
    // Counted before any question has been shown, so both Yes and Maybe still look unused and the
    // count is 2. The message at close gives this number, although Yes is met later and just Maybe
    // ends up under [Obsolete].
    km::services::ObsoleteLocaleItems = km::services::CountObsoleteLocaleEntries();
    OpenNewSeries();
    Script s;
    s.window("WinSeries").close();
    // Showing the question looks up the text of its Yes button, which marks that entry as used.
    // Cancelling then gives a moment at which the window is still open and the file must be
    // untouched.
    s.window("WinConfirm").expect("YES", "&Oui").press("CANCEL"); // the question shows its translated texts
    s.window("WinSeries").run([this](Window&) {
        EXPECT_EQ(km::test::ReadBytes(locale_), kLocale); // still open: not yet
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to new file?");
    km::test::AnswerMyMessage(s, "1 new items needing translation will be added to your locale and 2 items that "
                                 "are now obsolete will be moved to the [Obsolete] section");
    Run();
    EXPECT_TRUE(s.finished());
    // The question met its Yes entry after the harvest: that entry is in use after all.
    EXPECT_EQ(km::test::ReadBytes(locale_), "\r\n[WinConfirm]\r\n\r\n"
                                            "BUTTON           : Yes\r\n"
                                            "                 = &Oui\r\n\r\n"
                                            "\r\n[WinMyMessage]\r\n\r\n"
                                            "BUTTON           : OK\r\n"
                                            "                 = &OK\r\n\r\n"
                                            "\r\n[Obsolete]\r\n\r\n"
                                            "BUTTON           : Maybe\r\n"
                                            "                 = Peut-\xEAtre\r\n\r\n");
}

TEST_F(SeriesViewLocale, ConvertedTypeNamesAreToldAsAnUpdate)
{
    km::test::WriteBytes(locale_, "[WinConfirm]\r\nCHECK:Yes=&Oui\r\n");
    km::services::Options.Locale = locale_;
    km::services::LoadLocale();
    // Reading the file is what turns the type name CHECK into CHECKBOX and sets this flag. If it
    // were not set, the message expected at close would have no cause, so the test stops here.
    ASSERT_TRUE(km::services::LocaleUpdated);
    Script s;
    s.window("WinSeries").close();
    // Nothing was added and nothing counted as obsolete, so the message speaks of an update and
    // gives no numbers. With no series open, no save question comes before it.
    km::test::AnswerMyMessage(s, "Your locale file has been updated");
    Run();
    EXPECT_NE(km::test::ReadBytes(locale_).find("CHECKBOX         : Yes"), std::string::npos);
}

TEST_F(SeriesViewLocale, AnUnchangedOrUnsavableLocaleIsLeftAlone)
{
    UseLocale();
    {
        // The inner block ends this script before the second one is made, so the two runs do not
        // share steps.
        Script s;
        s.window("WinSeries").close(); // nothing added, nothing obsolete: no message
        Run();
    }
    km::services::AddLocaleEntry("&OK", "&OK", "BUTTON", "WinMyMessage", 1);
    // The entry added above would normally be written at close. With this flag set the close must
    // neither show a message nor write, and the comparison at the end covers both runs.
    km::services::LocaleChanged = true; // the Locale option was changed in this run
    Script s;
    s.window("WinSeries").close();
    Run();
    EXPECT_EQ(km::test::ReadBytes(locale_), kLocale);
}

// ---- View modes

TEST_F(SeriesView, F6OpensTheViewModePopUpAndItsSixthItemShowsFinishes)
{
    OpenNewSeries();
    // Starts at a mode other than the one chosen below, so that the change to 1 can be seen.
    se::SER.serelapsedview = 3;
    Script s;
    s.window("WinSeries").key(Key::F6);
    // The number is the item's place in the pop-up, not its view mode: the sixth item sets mode 1.
    // Further down an item is chosen by its text instead, and "Scored points" sets mode 3.
    s.popup(6);
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(se::SER.serelapsedview, 1);
        EXPECT_TRUE(se::SeriesChanged);
    });
    // The Show button opens the same pop-up.
    s.press("DROPVIEW");
    s.popup("Scored points");
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::SER.serelapsedview, 3); });
    s.press("DROPVIEW");
    // Zero chooses no item, as when the user dismisses the pop-up, so the mode has to stay at 3.
    s.popup(0);
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(se::SER.serelapsedview, 3); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, AViewModeMenuItemSetsItsModeAndMarksTheSeriesChanged)
{
    OpenNewSeries();
    Script s;
    // The number in the item's name is the mode it sets: E13 gives 13 and E9 gives 9.
    s.window("WinSeries").press("E13");
    s.run([](Window&) {
        EXPECT_EQ(se::SER.serelapsedview, 13);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.press("E9").run([](Window&) { EXPECT_EQ(se::SER.serelapsedview, 9); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, HideSwitchesFromTheMenuAndTheToolbar)
{
    OpenNewSeries();
    Script s;
    s.window("WinSeries").tick("HIDEUNSAILED");
    s.run([](Window& w) {
        EXPECT_EQ(se::SER.serhideunsailed, 1);
        EXPECT_TRUE(se::SeriesChanged);
        // Using the switch hands the focus back to the grid, so the keyboard works on the rows
        // again.
        EXPECT_EQ(w.focused(), "VQ");
    });
    // Each press turns its switch over: one press takes the excluded switch from 0 to 1, and two
    // presses bring the discards switch back to 0.
    s.press("SERHIDEEXCLUDED").press("SERHIDEDISCARDS").press("SERHIDEDISCARDS");
    s.run([](Window&) {
        EXPECT_EQ(se::SER.serhideexcluded, 1);
        EXPECT_EQ(se::SER.serhidediscards, 0);
    });
    s.tick("HIDEUNSAILED", false).run([](Window&) { EXPECT_EQ(se::SER.serhideunsailed, 0); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, TheFontDialogSetsTheGridsFaceSizeAndColour)
{
    OpenNewSeries();
    Script s;
    s.window("WinSeries").press("VIEWFONT");
    // The dialog gives the colour with red in the high byte: red 0x11, green 0x22, blue 0x33. The
    // series stores it the other way round as 0x332211, and green keeps its place in the middle.
    s.font(platform::ui::FontChoice{"DejaVu Sans", 12, false, false, 0x112233});
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(se::SER.serlistface, "DejaVu Sans");
        EXPECT_EQ(se::SER.serlistsize, 12);
        EXPECT_EQ(se::SER.serlistcolour, 0x332211); // red in the low byte
        EXPECT_TRUE(se::SeriesChanged);
    });
    // Cleared inside the loop, between the two dialogs, so that a cancelled dialog can be seen to
    // leave the series unchanged.
    s.run([](Window&) { se::SeriesChanged = false; });
    s.press("FONTBUTTON").cancel();
    s.window("WinSeries").run([](Window&) { EXPECT_FALSE(se::SeriesChanged); }).close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, APropertyBarIsAtLeast30UnitsWide)
{
    // 10 is raised to the minimum of 30, and storing that marks the series changed. The second
    // call passes the width already stored, so nothing changes and the cleared flag stays clear.
    PropertyBarResized(sw_, 10);
    EXPECT_EQ(se::SER.serpropbarwidth, 30);
    EXPECT_TRUE(se::SeriesChanged);
    se::SeriesChanged = false;
    PropertyBarResized(sw_, 30);
    EXPECT_FALSE(se::SeriesChanged);
}

// The user drags the property bar's edge: the series keeps the bar's width, saves it and shows the
// bar as wide when it is opened again. Dragged narrower, the bar stops where its texts still show
// whole.
TEST_F(SeriesView, ThePropertyBarsEdgeIsDraggedAndTheSeriesKeepsItsWidth)
{
    OpenFixture("series/club-4x3.blw");
    const std::string file = se::CurrentSeriesFile;
    Script s;
    s.window("WinSeries").dragEdge("PQ", 260).run([](Window& w) {
        EXPECT_EQ(w.controlWidth("PQ"), 260);
        EXPECT_EQ(se::SER.serpropbarwidth, 260);
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(w.statusText(2), "Save needed");
    });
    // The bar stops before it reaches the 30 asked for. The series must store the width really
    // shown, or the next opening would start from a width the bar never had.
    s.dragEdge("PQ", 30).run([](Window& w) {
        const int narrowest = w.controlWidth("PQ");
        EXPECT_GT(narrowest, 30);
        EXPECT_EQ(se::SER.serpropbarwidth, narrowest);
        // CutTexts covers the whole window and its entries begin with the control's name, so the
        // prefix keeps the check to the property bar.
        for (const auto& cut : platform::ui::CutTexts(w)) {
            EXPECT_FALSE(cut.starts_with("PQ")) << cut;
        }
    });
    // A refresh keeps the width the user left.
    s.dragEdge("PQ", 250).press("SERIESREFRESHVIEW").run([](Window& w) { EXPECT_EQ(w.controlWidth("PQ"), 250); });
    // Saving clears the changed flag, which is why the close that follows has no question to
    // answer.
    s.press("FILESAVE").run([](Window&) { EXPECT_FALSE(se::SeriesChanged); }).close();
    Run();
    EXPECT_TRUE(s.finished());

    // Loads the saved file back, with 0 as the result for success. The reopened window below then
    // works from a series that has been through the disk.
    ASSERT_EQ(km::series_file::LoadSeries(file, true, true, false), 0);
    EXPECT_EQ(se::SER.serpropbarwidth, 250);
    // A fresh window object, so the width shown can come from the series and not from anything the
    // first window kept.
    SeriesWindow reopened;
    reopened.firstOpenDone = true;
    reopened.FileBacked = true;
    se::SeriesChanged = false;
    Script again;
    again.window("WinSeries").run([](Window& w) { EXPECT_EQ(w.controlWidth("PQ"), 250); }).close();
    RunSeriesWindow(reopened);
    EXPECT_TRUE(again.finished());
}

// The property bar is as wide as its headings, labels and values need, or as wide as the series has
// it where that is wider.
TEST_F(SeriesView, ThePropertyBarShowsItsTextsWholeOrKeepsTheSeriesWiderWidth)
{
    // 30 and 120 may be less than the texts need, so for them the bar just has to be no narrower
    // than asked. 400 leaves room to spare, so there the shown width must match exactly. The
    // fixture is opened afresh in each pass, so no width carries over from the one before.
    for (const int width : {30, 120, 400}) {
        OpenFixture("series/club-4x3.blw");
        se::SER.serpropbarwidth = width;
        SeriesWindow sw;
        sw.firstOpenDone = true;
        Script s;
        s.window("WinSeries").run([width](Window& w) {
            const int shown = w.controlWidth("PQ");
            EXPECT_GE(shown, width);
            if (width == 400) {
                EXPECT_EQ(shown, width);
            }
            for (const auto& cut : platform::ui::CutTexts(w)) {
                if (cut.starts_with("PQ")) {
                    ADD_FAILURE() << "at " << width << ": " << cut;
                }
            }
        });
        s.close();
        km::test::AnswerConfirm(s, -1);
        RunSeriesWindow(sw);
        EXPECT_TRUE(s.finished()) << width;
    }
}

// ---- Commands

TEST_F(SeriesView, TheFilterTakesWhatIsTypedAndEscEmptiesIt)
{
    OpenNewSeries();
    Script s;
    s.window("WinSeries").type("SFILTER", "GBR");
    s.run([this](Window&) { EXPECT_EQ(sw_.filterText, "GBR"); });
    // The second argument sends the key to the filter entry. Both the stored filter text and the
    // entry's own text are checked, as emptying one without the other would leave rows filtered by
    // a text the user cannot see.
    s.key(Key::Escape, "SFILTER");
    s.run([this](Window& w) {
        EXPECT_EQ(sw_.filterText, "");
        EXPECT_EQ(w.text("SFILTER"), "");
        EXPECT_FALSE(w.closed()); // Esc in the series window empties the filter, nothing more
    });
    // Commands marked so clear the filter first.
    s.type("SFILTER", "Laser").press("SERIESCLEARCALCULATEDPOINTS");
    s.run([this](Window& w) {
        EXPECT_EQ(sw_.filterText, "");
        EXPECT_EQ(w.text("SFILTER"), "");
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SeriesView, TheFilterShowsOnlyMatchingRowsAndMovingKeysKeepThem)
{
    OpenFixture("series/club-4x3.blw");
    Script s;
    // The fixture has four competitors, one row for each. This is the unfiltered count that the
    // last check must find again.
    s.window("WinSeries").run([](Window& w) { EXPECT_EQ(w.rowCount("VQ"), 4); });
    s.type("SFILTER", "no such boat");
    s.run([](Window& w) { EXPECT_EQ(w.rowCount("VQ"), 0); });
    s.run([this](Window& w) {
        // A cursor move inside the entry refreshes nothing: rows put back by hand stay.
        sw_.filterText.clear();
        // One made-up row while the filter is empty: a refresh would bring back the four real
        // rows, so a count that stays at 1 shows that the key did not cause one.
        w.setGridRows("VQ", {{{"kept", 0}}});
        for (const Key key : {Key::Left, Key::Right, Key::Home, Key::End}) {
            FilterTyped(sw_, key);
            EXPECT_EQ(w.rowCount("VQ"), 1);
        }
    });
    // The refresh event is posted after Esc so that the made-up row is replaced by the series' own
    // rows before the next step counts them.
    s.key(Key::Escape, "SFILTER").post(platform::ui::kRefreshEvent);
    s.run([](Window& w) { EXPECT_EQ(w.rowCount("VQ"), 4); });
    s.close();
    Run();
}

TEST_F(SeriesView, HeadingClicksChooseTheSortColumnsAndDirections)
{
    // The two columns start out different, so the first click can be seen to replace the second
    // sort column as well as the first.
    se::SER.sersortcol = 2;
    se::SER.sersortdir = 1;
    se::SER.sersortcol2 = 5;
    se::SER.sersortdir2 = 1;
    Script s;
    // Queued before the first click because the hint opens inside HeadingClicked, which is called
    // here directly without running the window's loop.
    km::test::AnswerOnceMessage(s, true, "You can set a 2nd column to sort on");
    HeadingClicked(sw_, 4, false); // another column: it becomes the only sort column
    EXPECT_EQ(se::SER.sersortcol, 4);
    EXPECT_EQ(se::SER.sersortdir, 1);
    EXPECT_EQ(se::SER.sersortcol2, 4);
    EXPECT_EQ(se::SER.sersortdir2, 1);
    // Without Ctrl the second column and direction follow the first, so both directions go from 1
    // to -1.
    HeadingClicked(sw_, 4, false); // the same column again reverses it; the hint is not shown again
    EXPECT_EQ(se::SER.sersortdir, -1);
    EXPECT_EQ(se::SER.sersortcol2, 4);
    EXPECT_EQ(se::SER.sersortdir2, -1);
    HeadingClicked(sw_, 4, true); // Ctrl reverses the second direction only
    EXPECT_EQ(se::SER.sersortdir, -1);
    EXPECT_EQ(se::SER.sersortdir2, 1);
    // Ctrl on a new column replaces the second sort column alone: the rows are sorted by 4 first
    // and then by 7.
    HeadingClicked(sw_, 7, true);
    EXPECT_EQ(se::SER.sersortcol, 4);
    EXPECT_EQ(se::SER.sersortcol2, 7);
}

} // namespace
} // namespace km::view::test
