// A series read with records left out (here: after an end-of-file mark that the example's other
// competitors follow) holds less than its file. Opening it marks nothing changed, and no save writes
// it over that file without a question that says what was left out, with No as the default: Ctrl+S,
// the save offered at File > Close and as the window closes. No writes nothing; Yes writes the
// series as read, and the question does not come again for that file. Save as another file asks
// nothing, and a later Save as onto the file read short asks again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_read_short.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

TEST_F(SeriesReadShort, CtrlSAsksWithNoAsTheDefaultAndYesWritesTheSeriesAsRead)
{
    Script s;
    OpenTheFileReadShort(s);
    s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_S, Qt::ControlModifier); });
    EnterAtTheQuestion(s);
    s.window("WinSeries").run([this](Window& w) {
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
        EXPECT_EQ(w.statusText(2), "Clean");
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    // Asked again: nothing was saved. Cancel writes nothing either.
    km::test::AnswerConfirm(s, 0, Question());
    s.window("WinSeries").run([this](Window&) {
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    km::test::AnswerConfirm(s, 1, Question());
    s.window("WinSeries").run([this](Window& w) {
        const std::string written = km::test::ReadBytes(file_);
        EXPECT_LT(written.size(), bytes_.size());
        EXPECT_EQ(written.find('\x1a'), std::string::npos);
        EXPECT_EQ(written.find("Tern"), std::string::npos);
        EXPECT_EQ(w.statusText(2), "Clean");
        // The file holds what the series holds: the next save asks nothing.
        ChangeTheSeries();
        PressOnGrid(Qt::Key_S, Qt::ControlModifier);
    });
    s.window("WinSeries").run([this](Window&) {
        EXPECT_NE(km::test::ReadBytes(file_).find("Changed after the open"), std::string::npos);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// A series file deep in folders of long names: the question holds the file's whole name, and after
// it, whole, what was left out, that it would be lost for good and what it asks.
TEST_F(SeriesReadShort, TheQuestionIsWholeHoweverLongTheFilesName)
{
    const std::string file = FileInLongFolders();
    ASSERT_GT(file.size(), 1000U);
    Script s;
    OpenTheFileReadShort(s, file);
    s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_S, Qt::ControlModifier); });
    s.window("WinConfirm").run([&](Window& w) {
        EXPECT_EQ(w.text("STR"), WholeQuestionFor(file));
        EXPECT_EQ(LinesOutOfView("WinConfirm"), 0) << "the question shows whole, its last line not cut";
    });
    s.keyboard("", Key::Enter);
    s.window("WinSeries").run([&](Window& w) {
        EXPECT_EQ(km::test::ReadBytes(file), bytes_);
        EXPECT_EQ(w.statusText(2), "Clean");
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

// The save offered at File > Close, and as the window closes: Enter at "Save changes" (Yes) and
// Enter at the question (No) keep the file byte for byte and the series open and changed.
TEST_F(SeriesReadShort, TheSaveAtCloseAsksTooAndNoKeepsTheFileAndTheSeriesOpen)
{
    Script s;
    OpenTheFileReadShort(s);
    // Unchanged: File > Close asks nothing, and writes nothing.
    s.window("WinSeries").press("FILECLOSE");
    s.window("WinSeries").run([this](Window&) {
        EXPECT_FALSE(se::SeriesIsOpen());
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
    });
    OpenTheFileReadShort(s);
    s.window("WinSeries").run([](Window&) { ChangeTheSeries(); });
    s.window("WinSeries").press("FILECLOSE");
    s.window("WinConfirm");
    km::test::ExpectHolds(s, "STR", "Save changes to " + file_ + "?");
    s.keyboard("", Key::Enter);
    EnterAtTheQuestion(s);
    s.window("WinSeries").run([this](Window& w) {
        EXPECT_TRUE(se::SeriesIsOpen());
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(w.statusText(2), "Save needed");
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
    });
    // The window closing (the program ending) offers the save alike.
    s.close();
    km::test::AnswerConfirm(s, 1, "Save changes to " + file_ + "?");
    EnterAtTheQuestion(s);
    s.window("WinSeries").run([this](Window& w) {
        EXPECT_FALSE(w.closed());
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to " + file_ + "?");
    Run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
}

// Save as another file asks nothing; that file is the series' own from then on. Save as onto the
// file read short (here by another name of it) asks as a save over it does.
TEST_F(SeriesReadShort, SaveAsAnotherFileAsksNothingAndOntoTheFileReadShortAsks)
{
    const std::string copy = dir_.file("copy.blw");
    const std::string link = dir_.file("link.blw");
    std::filesystem::create_symlink(file_, link);
    Script s;
    OpenTheFileReadShort(s);
    s.window("WinSeries").press("FILESAVEAS");
    s.file(copy);
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(se::CurrentSeriesFile, copy);
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
        EXPECT_NE(km::test::ReadBytes(copy).find("\"serevent\""), std::string::npos);
        PressOnGrid(Qt::Key_S, Qt::ControlModifier); // the copy: nothing to ask
    });
    s.window("WinSeries").press("FILESAVEAS");
    s.file(link);
    EnterAtTheQuestion(s, link);
    s.window("WinSeries").run([&](Window&) {
        EXPECT_EQ(se::CurrentSeriesFile, copy);
        EXPECT_EQ(km::test::ReadBytes(file_), bytes_);
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
