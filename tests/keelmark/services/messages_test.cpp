/*
 * Checks the message windows: what they show, which answer each way of closing gives, what goes to
 * the log and what is kept in the settings. A Script is filled with the expected windows and the
 * actions on them before the call under test, because that call returns only when its window has
 * closed. Other tests run with no window at all, through a MessageCatcher or the headless mode,
 * where the texts are gathered or written to standard error.
 */
#include "keelmark/services/messages.h"

#include <gtest/gtest.h>

#include "keelmark/services/message_service.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::Confirm;
using km::services::MessageList;
using km::services::MyMessage;
using km::services::OnceMessage;
using platform::ui::Script;

using MessageWindows = km::test::WindowTest;

TEST_F(MessageWindows, MyMessageShowsLogsAndClosesWithOk)
{
    Script s;
    s.window("WinMyMessage").expect("STR", "Race 3 has no results   ").press("OK");
    MyMessage("Race 3 has no results   ");
    EXPECT_TRUE(s.finished());
    // The window is given the text with its trailing blanks, while the log row has lost them and
    // gained the prefix "Message - ".
    EXPECT_EQ(LogText(), "Message - Race 3 has no results");
    ASSERT_EQ(km::services::LOGQ.records(), 1U);
    EXPECT_EQ(km::services::LOGQ.rows[0].TIME, "10:11:12");
}

TEST_F(MessageWindows, MessageListClosesByItsCloseBox)
{
    Script s;
    s.window("WinMyMessage2").expect("STR", "line 1\r\nline 2").close();
    MessageList("line 1\r\nline 2");
    // MessageList has its result checked through the global WindowResponse, so it must be read
    // before another window changes it.
    EXPECT_EQ(km::services::WindowResponse, platform::ui::kCancelled);
}

TEST_F(MessageWindows, CopyPutsFiveLinesOnTheClipboardAndLeavesTheWindowOpen)
{
    // The version and the install date in the copied text come from these two values, which makes
    // its first lines predictable.
    km::services::PutSetting("Install", "Date", "2026-01-02");
    km::services::SetProgramVersionText("2.5.1");
    Script s;
    // COPY brings up a notice of its own, which the script has to answer before it can press OK in
    // the window that is still open.
    s.window("WinMyMessage").press("COPY").message("The message is now in the windows clipboard.").press("OK");
    MyMessage("First line\r\nSecond line  ");
    const std::string clip = platform::ui::ClipboardText();
    const std::string head = "Version:      2.5.1\r\nInstalled:    2026-01-02\r\nDate:         ";
    // The date and time depend on the moment of the run, so only the start, the "Time:" label and
    // the end of the text are compared.
    EXPECT_EQ(clip.substr(0, head.size()), head);
    EXPECT_NE(clip.find("\r\nTime:         "), std::string::npos);
    const std::string tail = "\r\nFirst line\r\nSecond line";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw instead of the test reporting a plain failure.
    ASSERT_GE(clip.size(), tail.size());
    EXPECT_EQ(clip.substr(clip.size() - tail.size()), tail); // no line end after the message
}

struct ConfirmCase {
    const char* name;
    const char* control; // nullptr: the close box
    // 1 is yes, -1 is no and 0 is no decision, which CANCEL and the close box share. Callers that
    // test the answer as a plain true or false would take -1 for yes.
    int answer;
};

class ConfirmAnswers : public MessageWindows, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmAnswers, EachWayOfClosingGivesItsAnswer)
{
    Script s;
    // The window shows the question after an empty line; the log row checked below does not have
    // that line end.
    s.window("WinConfirm").expect("STR", "\r\nDelete race 2?");
    if (GetParam().control != nullptr) {
        s.press(GetParam().control);
    } else {
        s.close();
    }
    EXPECT_EQ(Confirm("Delete race 2?"), GetParam().answer);
    EXPECT_EQ(LogText(), "Confirm - Delete race 2?");
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmAnswers,
                         testing::Values(ConfirmCase{"Yes", "YES", 1}, ConfirmCase{"No", "NO", -1},
                                         ConfirmCase{"Cancel", "CANCEL", 0}, ConfirmCase{"CloseBox", nullptr, 0}),
                         [](const testing::TestParamInfo<ConfirmCase>& c) { return std::string(c.param.name); });

TEST_F(MessageWindows, ConfirmCaptionIsTheOpenSeriesOrConfirm)
{
    Script s;
    s.window("WinConfirm").run([](platform::ui::Window& w) { EXPECT_EQ(w.caption(), "Confirm..."); }).press("YES");
    Confirm("Save?");
    // The first question had the fixed caption because nothing had yet supplied a series name.
    // From here on the handler's path is the caption, without its two trailing blanks.
    const km::services::ConnectedForTest<std::string()> series(
        km::services::OpenSeriesName, [] { return std::string("/home/ro/Club series.blw  "); });
    s.window("WinConfirm")
        .run([](platform::ui::Window& w) { EXPECT_EQ(w.caption(), "/home/ro/Club series.blw"); })
        .press("NO");
    EXPECT_EQ(Confirm("Save?"), -1);
}

// Enter answers with the default button: Yes, or No for a question whose Yes loses data for good.
// Where no window is shown (a catcher, the tools), the default answer is taken alike.
TEST_F(MessageWindows, EnterAndAQuestionNotShownTakeTheDefaultAnswer)
{
    Script s;
    s.window("WinConfirm").keyboard("", platform::ui::Key::Enter);
    EXPECT_EQ(Confirm("Save?"), 1);
    s.window("WinConfirm").keyboard("", platform::ui::Key::Enter);
    EXPECT_EQ(Confirm("Save over it all the same?", km::services::kDefaultNo), -1);
    EXPECT_TRUE(s.finished());
    // While this object exists Confirm opens no window, so no script steps are queued for the next
    // two questions. The catcher keeps the texts in order and without the leading line end that
    // the window adds.
    const km::services::MessageCatcher caught;
    EXPECT_EQ(Confirm("Save?"), 1);
    EXPECT_EQ(Confirm("Save over it all the same?", km::services::kDefaultNo), -1);
    EXPECT_EQ(caught.texts(), (std::vector<std::string>{"Save?", "Save over it all the same?"}));
}

TEST_F(MessageWindows, OnceMessageTickedAndClosedByItsCloseBoxIsNeverShownAgain)
{
    Script s;
    s.window("WinOnceMsg")
        .expect("CAP", "Starts")
        .expect("STR", "Starts group competitors.")
        .expect("DONTSHOWAGAIN", "Don't show me this message again")
        .tick("DONTSHOWAGAIN")
        .close();
    // The third argument names the setting that stores the tick. It is stored although the window
    // was left by its close box and not by a button.
    OnceMessage("Starts group competitors.", "Starts", "starts");
    EXPECT_EQ(Setting("SkipOneTime", "starts"), "1");
    EXPECT_EQ(LogText(), "Once message - Starts group competitors.");
    // Emptying the log first lets the count of 0 below show that a skipped message is not logged
    // either. The second call writes the key as "Starts", so the lookup has to ignore case.
    km::services::LOGQ.clear();
    OnceMessage("Starts group competitors.", "Starts", "Starts"); // no script: it must not show
    EXPECT_EQ(km::services::LOGQ.records(), 0U);
}

TEST_F(MessageWindows, OnceMessageLeftUntickedShowsAgain)
{
    Script s;
    km::test::AnswerOnceMessage(s, false, "hint");
    OnceMessage("A hint", "Hint", "Export");
    // An unticked box stores nothing at all, not a "0", and so the same key brings the window up a
    // second time.
    EXPECT_FALSE(Stored("SkipOneTime", "Export"));
    km::test::AnswerOnceMessage(s, true);
    OnceMessage("A hint", "Hint", "Export");
    EXPECT_EQ(Setting("SkipOneTime", "Export"), "1");
    EXPECT_TRUE(s.finished());
}

// A program without windows (the tools) tells its messages on standard error in UTF-8: a file
// name's own characters, and a text's byte 0x81 before a letter as that byte's character and the
// letter, so that the terminal shows the line whole.
TEST(MessagesWithoutWindows, AreToldInUtf8ShowingTheNamesCharacters)
{
    // Letters such as U+0141 and U+017B do not fit in single Latin-1 bytes, so the name is
    // converted before it joins the byte text, and MyMessage has to turn it back. In the same text
    // byte 0x81 must come out as U+0081 and 0xE9 as U+00E9.
    const std::string name = platform::files::NameFromSystem("club/\u0141\u00f3d\u017a/\u017bagle2.blw");
    const auto mode = km::services::GetMessageMode();
    km::services::SetMessageMode(km::services::MessageMode::Headless);
    testing::internal::CaptureStderr();
    MyMessage("Sally \x81\xe9Jones sails in " + name);
    const std::string told = testing::internal::GetCapturedStderr();
    // The mode belongs to the whole program, so the earlier one is put back for the tests that
    // follow.
    km::services::SetMessageMode(mode);
    EXPECT_EQ(told, "Message: Sally \u0081\u00e9Jones sails in club/\u0141\u00f3d\u017a/\u017bagle2.blw\n");
    EXPECT_TRUE(platform::files::IsValidUtf8(told));
}

TEST_F(MessageWindows, MessageTheScriptDidNotExpectFailsNamingIt)
{
    // Collects the script's complaints so that this test can inspect them. The report has to carry
    // both the window's name and the message text, or a failing test elsewhere would be hard to
    // trace.
    km::test::ScriptFaults faults;
    MyMessage("Nobody answers this");
    ASSERT_EQ(faults.list().size(), 1U);
    EXPECT_NE(faults.list()[0].find("WinMyMessage"), std::string::npos);
    EXPECT_NE(faults.list()[0].find("Nobody answers this"), std::string::npos);
}

} // namespace
