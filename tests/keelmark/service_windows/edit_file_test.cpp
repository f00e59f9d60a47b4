/*
 * Runs the text file editor against real files in the test's folder and compares the bytes
 * afterwards. A script queues the user's steps before EditFile opens the window; WindowResponse
 * then tells a save (1) from an end without one (2).
 */
#include "keelmark/service_windows/edit_file.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/services/message_service.h"
#include "platform/files/file_io.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::EditFile;
using km::services::WindowResponse;
using platform::ui::Script;
using platform::ui::Window;

using EditFileWindow = km::test::WindowTest;

TEST_F(EditFileWindow, EditFileShowsTheLinesAndSavesTheLastLineWithoutItsLineEnd)
{
    const std::string path = dir_.file("notes.txt");
    // Mixed line ends, and none after the last line: the window shows each line ending in CR LF.
    km::test::WriteBytes(path, "first\r\nsecond\nthird");
    Script s;
    s.window("WinEditFile")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Notes"); })
        .expect("STEXT", "first\r\nsecond\r\nthird\r\n")
        .type("STEXT", "one  \r\ntwo\r\nlast")
        .press("SAVE");
    EditFile("", path, "Notes");
    EXPECT_EQ(WindowResponse, 1);
    // Saving drops the blanks after "one" and gives the last line the line end it was typed
    // without.
    EXPECT_EQ(km::test::ReadBytes(path), "one\r\ntwo\r\nlast\r\n");
}

TEST_F(EditFileWindow, EditFileSavedUnchangedWritesTheFileUnchanged)
{
    const std::string path = dir_.file("notes.txt");
    // The empty line in the middle must survive the round trip.
    km::test::WriteBytes(path, "one\r\n\r\nthree\r\n");
    Script s;
    s.window("WinEditFile").press("SAVE");
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 1);
    EXPECT_EQ(km::test::ReadBytes(path), "one\r\n\r\nthree\r\n");
}

TEST_F(EditFileWindow, EditFileClosedWithoutSavingLeavesTheFileUntouched)
{
    const std::string path = dir_.file("notes.txt");
    // The bare LF would become CR LF if the file were saved, so even a rewrite of the same text
    // would be noticed.
    km::test::WriteBytes(path, "as it was\n");
    Script s;
    s.window("WinEditFile").type("STEXT", "changed").press("CLOSE");
    s.window("WinEditFile").type("STEXT", "changed again").close();
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 2);
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(km::test::ReadBytes(path), "as it was\n");
}

TEST_F(EditFileWindow, EditFileOnAMissingFileShowsTheErrorAndEndsAtOnce)
{
    Script s;
    // Only the message is scripted and no window, since the editor ends before it shows one.
    s.message("File Not Found");
    EditFile("", dir_.file("missing.txt"), "");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(WindowResponse, 2);
}

TEST_F(EditFileWindow, EditFileTellsItsErrorsThroughTheMessageService)
{
    // A catcher takes the message, so no message box may open.
    const km::services::MessageCatcher caught;
    EditFile("", dir_.file("missing.txt"), "");
    ASSERT_EQ(caught.texts().size(), 1U);
    EXPECT_TRUE(caught.any("File Not Found")) << caught.texts().front();
}

TEST_F(EditFileWindow, EditFileWhoseSaveFailsKeepsTheFileAndTheWindowOpen)
{
    const std::string path = dir_.file("notes.txt");
    const std::string original = "keep me\r\nwhole\r\n";
    km::test::WriteBytes(path, original);
    {
        // The limit of 8 bytes is far below the 5000 typed, so the save breaks off after it has
        // begun.
        platform::files::ScopedWriteFault fault(8);
        Script s;
        s.window("WinEditFile").type("STEXT", std::string(5000, 'z') + "\r\nmore").press("SAVE");
        km::test::AnswerMyMessage(s);
        // The window comes up again with the typed text still in it, so the user loses nothing and
        // may leave by CLOSE, which gives the response 2 below.
        s.window("WinEditFile").expect("STEXT", std::string(5000, 'z') + "\r\nmore").press("CLOSE");
        EditFile("", path, "");
        EXPECT_TRUE(s.finished());
    }
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(km::test::ReadBytes(path), original);
}

} // namespace
