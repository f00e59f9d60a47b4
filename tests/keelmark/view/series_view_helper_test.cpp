// The series window and a helper program: the helper's messages are answered from the window's loop,
// and the helper hears when the window or the series closes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keelmark/helper_link/helper_link.h"
#include "platform/link/helper_endpoint.h"
#include "platform/link/instances.h"
#include "tests/keelmark/helper_link/helper_conversation.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/keelmark/view/wait_in_loop.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using km::helper_link::test::ScriptedHelper;
using platform::link::Msg;
using platform::ui::Script;
using platform::ui::Window;

constexpr char kToken[] = "feedfacefeedfacefeedfacefeedface";

class SeriesViewHelper : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        platform::link::SetInstanceFolder(link_.path());
        ASSERT_TRUE(platform::link::RegisterInstance("WinSeries"));
        platform::link::SetHelperToken(kToken);
        OpenFixture("series/club-4x3.blw");
    }
    void TearDown() override
    {
        km::helper_link::ResetHelperLink(); // no helper left attached for the next test
        platform::link::ResetHelperEndpoint();
        platform::link::UnregisterInstance();
        platform::link::SetInstanceFolder("");
    }

    // The next message the helper gets, as Said() puts it, or "none".
    std::string Next(int waitMs = 500)
    {
        const auto message = helper_.await(waitMs);
        return message ? Said(message->number, message->text) : "none";
    }
    static std::string Said(Msg number, const std::string& text = "")
    {
        return std::to_string(platform::link::NumberOf(number)) + ":" + text;
    }

    km::test::ShortTempDir link_;
    ScriptedHelper helper_;
};

TEST_F(SeriesViewHelper, AHelpersMessageIsAnsweredFromTheWindowsLoop)
{
    std::string beforeTheLoop;
    std::string fromTheLoop;
    Script s;
    s.window("WinSeries").run([this, &beforeTheLoop](Window&) {
        ASSERT_TRUE(helper_.attach(kToken));
        helper_.send(Msg::Hello, "");
        // Only queued while the window's procedure is busy: the answer waits for its loop.
        beforeTheLoop = Next(200);
    });
    s.window("WinSeries").run([this, &fromTheLoop](Window&) { fromTheLoop = Next(); });
    s.close();
    Run();
    EXPECT_EQ(beforeTheLoop, "none");
    EXPECT_EQ(fromTheLoop, Said(Msg::Hello, "Hello from Keelmark"));
}

TEST_F(SeriesViewHelper, ClosingTheWindowTellsTheHelperBeforeTheSaveQuestionEvenWhenCancelled)
{
    se::SeriesChanged = true;
    std::string atTheQuestion;
    Script s;
    s.window("WinSeries").run([this](Window&) { ASSERT_TRUE(helper_.attach(kToken)); }).close();
    s.window("WinConfirm").run([this, &atTheQuestion](Window&) { atTheQuestion = Next(); }).press("CANCEL");
    s.window("WinSeries").run([](Window& w) { EXPECT_FALSE(w.closed()); });
    s.window("WinSeries").run([this](Window&) {
        helper_.send(Msg::Closing, ""); // the helper closes, as it does on the main program's closing
        ScriptedHelper::pump(100);
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_EQ(atTheQuestion, Said(Msg::Closing));
    EXPECT_EQ(km::helper_link::HelperWindow(), 0);
    EXPECT_EQ(Next(200), "none"); // a helper that has gone is not told again
}

TEST_F(SeriesViewHelper, ClosingTheSeriesTellsTheHelper)
{
    Script s;
    s.window("WinSeries").run([this](Window&) { ASSERT_TRUE(helper_.attach(kToken)); }).press("FILECLOSE");
    s.window("WinSeries").run([this](Window&) { EXPECT_EQ(Next(), Said(Msg::Closing)); });
    s.close();
    Run();
    EXPECT_TRUE(se::CurrentSeriesFile.empty());
}

// Whether a cell of the series grid shows the text.
bool GridShows(const Window& w, const std::string& text)
{
    const int columns = static_cast<int>(w.gridColumns("VQ").size());
    for (int row = 1; row <= w.rowCount("VQ"); ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (w.cell("VQ", row, column) == text) {
                return true;
            }
        }
    }
    return false;
}

// While a window of the program is open above the series window, the helper is answered all the
// same (it would otherwise give up waiting), and the change it made shows once the window is back.
TEST_F(SeriesViewHelper, AHelperIsAnsweredWhileAnotherWindowIsOpen)
{
    const std::string first = std::to_string(se::COMQ.at(1).HANDLE);
    std::string hello;
    std::string record;
    Script s;
    s.window("WinSeries").run([this](Window&) { ASSERT_TRUE(helper_.attach(kToken)); }).press("EDITALLCOMPETITORS");
    s.window("WinEditAllCompetitors").run([this, &hello, &record, &first](Window&) {
        helper_.send(Msg::Hello, "");
        hello = Next(30000);
        helper_.send(Msg::EntryRecord, "compsailno,MODAL 1," + first + ",");
        record = Next(30000);
    });
    s.press("CANCEL");
    WhenInLoop(
        s, [](Window& w) { return GridShows(w, "MODAL 1"); },
        [&s](Window& w) {
            EXPECT_TRUE(GridShows(w, "MODAL 1")) << "the helper's change did not show within a minute";
            s.window("WinSeries").close();
            km::test::AnswerConfirm(s, -1, "Save changes"); // the helper changed the series
        });
    Run();
    EXPECT_EQ(hello, Said(Msg::Hello, "Hello from Keelmark"));
    EXPECT_EQ(record, Said(Msg::EntryRecord));
    EXPECT_EQ(se::GetCompetitor(se::COMQ.at(1).HANDLE) ? se::COMQ.rec.SAILNO.str() : "", "MODAL 1");
}

// A helper's run does not redraw the grid after every message, but what it wrote shows: within the
// window's timer while it works, and at once when it has gone.
TEST_F(SeriesViewHelper, WhatAHelperWritesShowsWhileItWorksAndWhenItHasGone)
{
    const std::string first = std::to_string(se::COMQ.at(1).HANDLE);
    const std::string second = std::to_string(se::COMQ.at(2).HANDLE);
    Script s;
    s.window("WinSeries").run([&, this](Window&) {
        ASSERT_TRUE(helper_.attach(kToken));
        helper_.send(Msg::EntryRecord, "compsailno,WORKING," + first + ",");
    });
    WhenInLoop(
        s, [](Window& w) { return GridShows(w, "WORKING"); },
        [&, this](Window& working) {
            EXPECT_TRUE(GridShows(working, "WORKING")) << "the helper's change did not show within a minute";
            EXPECT_GT(km::helper_link::HelperWindow(), 0);
            helper_.send(Msg::EntryRecord, "compsailno,DONE," + second + ",");
            helper_.send(Msg::Closing, "");
            WhenInLoop(
                s, [](Window&) { return km::helper_link::HelperWindow() == 0; },
                [&s](Window& w) {
                    EXPECT_EQ(km::helper_link::HelperWindow(), 0) << "the helper's end was not taken within a minute";
                    EXPECT_TRUE(GridShows(w, "DONE")); // redrawn as the helper went, not on the timer
                    s.window("WinSeries").close();
                    km::test::AnswerConfirm(s, -1, "Save changes"); // the helper changed the series
                });
        });
    Run();
}

} // namespace
} // namespace km::view::test
