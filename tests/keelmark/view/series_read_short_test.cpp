// A series read with records left out (here: after an end-of-file mark that the example's other
// competitors follow) holds less than its file. Opening it marks nothing changed, and no save writes
// it over that file without a question that says what was left out, with No as the default: Ctrl+S,
// the save offered at File > Close and as the window closes. No writes nothing; Yes writes the
// series as read, and the question does not come again for that file. Save as another file asks
// nothing, and a later Save as onto the file read short asks again.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

// The lines of a message window's text box that it shows only by scrolling (a line cut at its
// bottom edge among them).
int LinesOutOfView(const char* windowKey)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(windowKey) && top->isVisible()) {
            const auto* box = top->findChild<QPlainTextEdit*>(QStringLiteral("STR"));
            return box == nullptr ? -1 : box->verticalScrollBar()->maximum();
        }
    }
    return -1;
}

constexpr const char* kTernLine = "\"compboat\",\"Tern\",\"2\",\"\"\r\n";

class SeriesReadShort : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        // The example series with an end-of-file mark before the second boat's name: the records
        // after it (11 of its 12 competitors, every race and result) are not read.
        std::string bytes = km::test::ReadBytes(std::string(KM_EXAMPLES) + "/onedesign.blw");
        const std::size_t at = bytes.find(kTernLine);
        ASSERT_NE(at, std::string::npos);
        endMarkLine_ = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
        bytes.insert(at, "\x1a");
        km::test::WriteBytes(file_, bytes);
        bytes_ = bytes;
    }

    // File > Open series, the file chosen in the dialog; the load says what it left out.
    void OpenTheFileReadShort(Script& s) { OpenTheFileReadShort(s, file_); }
    void OpenTheFileReadShort(Script& s, const std::string& file)
    {
        s.window("WinSeries").press("FILEOPEN");
        s.file(file);
        km::test::AnswerMyMessage(s, LeftOut());
        s.window("WinSeries").run([file](Window& w) {
            ASSERT_EQ(se::CurrentSeriesFile, file);
            EXPECT_EQ(se::COMQ.records(), 1);
            EXPECT_FALSE(se::SeriesChanged);
            EXPECT_EQ(w.statusText(2), "Clean");
        });
    }

    std::string LeftOut() const
    {
        return "This series file ends early, at an end-of-file mark (Ctrl-Z) on line " + std::to_string(endMarkLine_) +
               ": the records after that line were not read.";
    }
    // The question before a save over the file read short, as far as its text is sure.
    std::string Question() const { return QuestionFor(file_); }
    std::string QuestionFor(const std::string& name) const
    {
        return name + " was read with records left out: " + LeftOut();
    }

    // The question is shown, and Enter answers it.
    void EnterAtTheQuestion(Script& s) { EnterAtTheQuestion(s, file_); }
    void EnterAtTheQuestion(Script& s, const std::string& name)
    {
        s.window("WinConfirm");
        km::test::ExpectHolds(s, "STR", QuestionFor(name));
        km::test::ExpectHolds(s, "STR", "lost for good");
        s.keyboard("", Key::Enter);
    }

    static void ChangeTheSeries()
    {
        se::SER.serevent = "Changed after the open";
        se::SeriesChanged = true;
    }

    const std::string file_ = dir_.file("midz.blw");
    std::string bytes_;
    long endMarkLine_ = 0;
};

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
    std::string folder = dir_.path();
    for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
        folder += "/" + std::string(200, letter);
    }
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/midz.blw";
    km::test::WriteBytes(file, bytes_);
    ASSERT_GT(file.size(), 1000U);
    Script s;
    OpenTheFileReadShort(s, file);
    s.window("WinSeries").run([](Window&) { PressOnGrid(Qt::Key_S, Qt::ControlModifier); });
    s.window("WinConfirm").run([&](Window& w) {
        EXPECT_EQ(w.text("STR"), "\r\n" + QuestionFor(file) +
                                     "\r\nSaving this series over it replaces the whole file: what was left out is "
                                     "lost for good.\r\nSave over it all the same?");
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
