#pragma once

// A series read with records left out (the example series with an end-of-file mark after its first
// competitor), opened as the user opens it, and the question that a save over its file asks: shared
// by the tests of that question on the test screen and on a small one.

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
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {

// The window of that key as it is shown; nullptr when it is not.
inline QWidget* ShownWindow(const char* windowKey)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(windowKey) && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

// The lines of a message window's text box that it shows only by scrolling (a line cut at its
// bottom edge among them).
inline int LinesOutOfView(const char* windowKey)
{
    const QWidget* window = ShownWindow(windowKey);
    const auto* box = window == nullptr ? nullptr : window->findChild<QPlainTextEdit*>(QStringLiteral("STR"));
    return box == nullptr ? -1 : box->verticalScrollBar()->maximum();
}

inline constexpr const char* kTernLine = "\"compboat\",\"Tern\",\"2\",\"\"\r\n";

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
    void OpenTheFileReadShort(platform::ui::Script& s) { OpenTheFileReadShort(s, file_); }
    void OpenTheFileReadShort(platform::ui::Script& s, const std::string& file)
    {
        s.window("WinSeries").press("FILEOPEN");
        s.file(file);
        km::test::AnswerMyMessage(s, LeftOut());
        s.window("WinSeries").run([file](platform::ui::Window& w) {
            ASSERT_EQ(km::series::CurrentSeriesFile, file);
            EXPECT_EQ(km::series::COMQ.records(), 1);
            EXPECT_FALSE(km::series::SeriesChanged);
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

    // The question's whole text as its box holds it.
    std::string WholeQuestionFor(const std::string& name) const
    {
        return "\r\n" + QuestionFor(name) +
               "\r\nSaving this series over it replaces the whole file: what was left out is lost for good.\r\nSave "
               "over it all the same?";
    }
    // The file read short, deep in folders of long names: a name of over 1,000 characters.
    std::string FileInLongFolders()
    {
        std::string folder = dir_.path();
        for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
            folder += "/" + std::string(200, letter);
        }
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/midz.blw";
        km::test::WriteBytes(file, bytes_);
        return file;
    }

    // The question is shown, and Enter answers it.
    void EnterAtTheQuestion(platform::ui::Script& s) { EnterAtTheQuestion(s, file_); }
    void EnterAtTheQuestion(platform::ui::Script& s, const std::string& name)
    {
        s.window("WinConfirm");
        km::test::ExpectHolds(s, "STR", QuestionFor(name));
        km::test::ExpectHolds(s, "STR", "lost for good");
        s.keyboard("", platform::ui::Key::Enter);
    }

    static void ChangeTheSeries()
    {
        km::series::SER.serevent = "Changed after the open";
        km::series::SeriesChanged = true;
    }

    const std::string file_ = dir_.file("midz.blw");
    std::string bytes_;
    long endMarkLine_ = 0;
};

} // namespace km::view::test
