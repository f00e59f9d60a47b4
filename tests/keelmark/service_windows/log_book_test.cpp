/*
 * Drives the logbook window by script and checks its list, the log queue behind it and the
 * clipboard. Entries reach the shared queue LOGQ through AddToLog or directly, and the window
 * shows them as rows of time and text. The queue outlives the window, so tests look at it again
 * after LogBook returns.
 */
#include "keelmark/service_windows/log_book.h"

#include <gtest/gtest.h>

#include "keelmark/services/log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::AddToLog;
using km::services::LogBook;
using km::services::LOGQ;
using platform::ui::Script;
using platform::ui::Window;

class LogBookWindow : public km::test::WindowTest {};

TEST_F(LogBookWindow, ShowsEveryLineAndClearLeavesOnlyTheClearedEntry)
{
    AddToLog("Loaded 12 locale entries");
    AddToLog(std::string(100, 'x')); // two lines, the second without a time
    Script s;
    s.window("WinLogView")
        .run([](Window& w) {
            // One short entry and one of 100 characters split in two make three rows; the third
            // has a blank time because it continues the second.
            ASSERT_EQ(w.rowCount("MYLOGQ"), 3);
            EXPECT_EQ(w.cell("MYLOGQ", 1, 1), "10:11:12");
            EXPECT_EQ(w.cell("MYLOGQ", 1, 2), "Loaded 12 locale entries");
            EXPECT_EQ(w.cell("MYLOGQ", 3, 1), "");
            EXPECT_EQ(w.focused(), "MYLOGQ");
        })
        .press("CLEAR")
        .run([](Window& w) {
            // Clearing writes an entry of its own, so one row remains and not zero.
            ASSERT_EQ(w.rowCount("MYLOGQ"), 1);
            EXPECT_EQ(w.cell("MYLOGQ", 1, 1), "10:11:12");
            EXPECT_EQ(w.cell("MYLOGQ", 1, 2), "Logbook cleared");
        })
        .press("OK");
    LogBook();
    ASSERT_EQ(LOGQ.records(), 1U);
    EXPECT_EQ(LOGQ.rows[0].WHAT, "Logbook cleared");
}

TEST_F(LogBookWindow, RefreshAndRegainedFocusShowEntriesAddedMeanwhileAndCloseBoxChangesNothing)
{
    Script s;
    // The list is checked after each trigger: a posted refresh event brings it to one row, and
    // regained focus brings it to two.
    s.window("WinLogView")
        .run([](Window& w) { EXPECT_EQ(w.rowCount("MYLOGQ"), 0); })
        .run([](Window&) { AddToLog("Added while open"); })
        .post(platform::ui::kRefreshEvent)
        .run([](Window& w) { EXPECT_EQ(w.rowCount("MYLOGQ"), 1); })
        .run([](Window&) { AddToLog("Added while another program had the focus"); })
        .refocus()
        .run([](Window& w) { EXPECT_EQ(w.rowCount("MYLOGQ"), 2); })
        .close();
    LogBook();
    EXPECT_EQ(LOGQ.records(), 2U);
}

TEST_F(LogBookWindow, CopyPadsTimesToEightAndContinuationLinesToTenBlanks)
{
    // Records are added directly and not through AddToLog, so that the test can choose times of
    // different lengths.
    LOGQ.rec = {"9:05:01", "short time"};
    LOGQ.add();
    LOGQ.rec = {"", "continued"};
    LOGQ.add();
    LOGQ.rec = {"10:11:12.345", "long time  "};
    LOGQ.add();
    Script s;
    s.window("WinLogView").press("COPY").message("The log is now in the windows clipboard.").press("OK");
    LogBook();
    // The time column is eight wide with two blanks after it: "9:05:01" gets one blank of padding,
    // "10:11:12.345" is cut to "10:11:12", and a line without a time starts with ten blanks.
    // Blanks at the end of the text are dropped.
    EXPECT_EQ(platform::ui::ClipboardText(), "9:05:01   short time\r\n          continued\r\n10:11:12  long time\r\n");
}

} // namespace
