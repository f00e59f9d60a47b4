// KMHelper's window, scripted on real widgets against a main program played by the test.
#include "kmhelper/helper_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "kmhelper/cxl.h"
#include "kmhelper/helper_windows.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/shown_label.h"
#include "tests/support/window_layout.h"

namespace kmhelper {
namespace {

using km::test::FakeMainProgram;
using platform::link::HelperStartStep;
using platform::link::Msg;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

class HelperDialogTest : public ::testing::Test {
protected:
    HelperDialogTest() { RegisterHelperWindows(); }

    helperlink::HelperArguments Arguments(HelperStartStep step, const std::string& mode) const
    {
        return {dir_.file("main.sock"), step, mode, "token"};
    }

    km::test::TempDir dir_;
};

TEST_F(HelperDialogTest, TheWindowShowsItsTextsAndButtons)
{
    const km::test::Shown shown[] = {
        {"WinKMHelper", nullptr, ControlKind::Unknown, "Keelmark Helper"},
        {"WinKMHelper", "TITLE", ControlKind::String, "Title goes here"},
        {"WinKMHelper", "FLEET", ControlKind::Unknown, "Fleet"},
        {"WinKMHelper", "RACENO", ControlKind::Unknown, "1"},
        {"WinKMHelper", "NEXT", ControlKind::Button, "Next"},
        {"WinKMHelper", "LAST", ControlKind::Button, "Last"},
        {"WinKMHelper", "UPDATEALL", ControlKind::Button, "Update All"},
    };
    km::test::ExpectLayout(shown);
}

// The dialog stays above the main program's windows while it waits for a button, and shows the
// program's icon in its title bar and beside the title.
TEST_F(HelperDialogTest, TheWindowStaysOnTopAndShowsTheProgramsIcon)
{
    FakeMainProgram main(dir_.file("main.sock"), {});
    Script s;
    s.window("WinKMHelper")
        .run([](Window& w) {
            EXPECT_TRUE(w.stayOnTop());
            EXPECT_NE(w.imageColour("ICON"), -1);
            bool withIcon = false;
            for (const QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "WinKMHelper" && widget->isVisible()) {
                    withIcon = !widget->windowIcon().isNull();
                }
            }
            EXPECT_TRUE(withIcon);
        })
        .close();
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::None, ""), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(HelperDialogTest, WithoutAStartStepItAnnouncesItselfWaitsAndSaysWhenItCloses)
{
    FakeMainProgram main(dir_.file("main.sock"), {});
    Script s;
    s.window("WinKMHelper").run([](Window& w) { EXPECT_EQ(w.text("RACENO"), "1"); }).close();
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::None, ""), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(main.numbers(2), (std::vector<Msg>{Msg::Attach, Msg::Closing}));
}

TEST_F(HelperDialogTest, RegattaModeIsRefusedAndItCloses)
{
    FakeMainProgram main(dir_.file("main.sock"), {});
    Script s;
    s.message("Regatta Mode is no longer supported");
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC2"), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(main.numbers(2), (std::vector<Msg>{Msg::Attach, Msg::Closing}));
}

// Workbook mode with no template, or with no spreadsheet program: the message, and the helper ends
// after the race's results without sending anything into the series.
TEST_F(HelperDialogTest, AWorkbookThatCannotBeBuiltEndsTheHelperWithItsMessage)
{
    struct Case {
        bool withTemplate;
        bool withCalc;
        const char* message;
    };
    const Case cases[] = {
        {false, true, "Unable to Find "},
        {true, false,
         "Excel could not be opened. Please check that Excel and VBA are installed.\r\nsoffice: No such file or "
         "directory"},
    };
    const char* path = std::getenv("PATH");
    const std::string savedPath = path != nullptr ? path : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.withTemplate && !SpreadsheetProgramFound()) {
            continue; // the template is built by Calc: without it there is none to copy
        }
        km::test::TempDir folder;
        test::WorkbookProgramFolder(folder.path(), c.withTemplate);
        if (!c.withCalc) {
            EndSpreadsheetSession();
            setenv("PATH", folder.path().c_str(), 1);
        }
        FakeMainProgram main(dir_.file("main.sock"), test::WorkbookSeriesAnswers());
        Script s;
        s.message(c.message);
        EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC3"), folder.path()), 0);
        setenv("PATH", savedPath.c_str(), 1);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(main.numbers(7), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                     Msg::Competitors, Msg::Races, Msg::Results, Msg::Closing}));
    }
}

// Started for a custom template the main program does not name: the message, and the helper ends.
TEST_F(HelperDialogTest, ACustomStartWithoutATemplateNameEndsTheHelper)
{
    auto answers = test::WorkbookSeriesAnswers();
    answers[Msg::TemplateName] = "\r";
    FakeMainProgram main(dir_.file("main.sock"), answers);
    Script s;
    s.message("No Template File was specified");
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::CustomTemplate, ""), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(main.numbers(3), (std::vector<Msg>{Msg::Attach, Msg::TemplateName, Msg::Closing}));
}

// A final workbook: once its races are through, Next and Last cannot be pressed; Update All ends
// the run.
TEST_F(HelperDialogTest, AFinalWorkbookLeavesOnlyUpdateAll)
{
    SKIP_WITHOUT_CALC();
    km::test::TempDir folder;
    test::WorkbookProgramFolder(folder.path(), false);
    test::MakeVariants(folder, {"KMNHC7"});
    FakeMainProgram main(dir_.file("main.sock"), test::WorkbookSeriesAnswers());
    Script s;
    s.window("WinKMHelper")
        .run([](Window& w) {
            EXPECT_FALSE(w.enabled("NEXT"));
            EXPECT_FALSE(w.enabled("LAST"));
            EXPECT_TRUE(w.enabled("UPDATEALL"));
        })
        .press("UPDATEALL");
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC7"), folder.path()), 0);
    EXPECT_TRUE(s.finished());
    // The ratings, the rescore and the ranks went without a button; then the closing.
    std::vector<Msg> numbers{Msg::Attach,      Msg::SeriesOptions, Msg::QueuedCompetitors,
                             Msg::Competitors, Msg::Races,         Msg::Results};
    numbers.insert(numbers.end(), 8, Msg::EntryRecord);
    numbers.push_back(Msg::Rescore);
    numbers.insert(numbers.end(), 4, Msg::EntryRecord);
    numbers.push_back(Msg::Closing);
    EXPECT_EQ(main.numbers(numbers.size()), numbers);
}

// The event's title, as the main program sends it, shows as it stands even when it looks like markup.
TEST_F(HelperDialogTest, TheTitleShowsAnEventTitleThatLooksLikeMarkupAsItStands)
{
    // One race sailed and none blank after it: the run stops there and the window waits.
    std::string competitors;
    std::string results;
    for (const auto& [com, elapsed] : {std::pair{"11", "1:00:00"}, {"12", "1:01:00"}, {"13", "1:03:00"}}) {
        competitors += test::SeriesLine("comprating", "1.000", com, "") + test::SeriesLine("comphigh", "0", com, "");
        results += test::SeriesLine("rrestyp", "2", com, "101") + test::SeriesLine("rele", elapsed, com, "101") +
                   test::SeriesLine("rrset", "0", com, "101");
    }
    const std::string races =
        test::SeriesLine("racerank", "1", "", "101") + test::SeriesLine("racesailed", "1", "", "101");
    FakeMainProgram main(dir_.file("main.sock"),
                         {{Msg::SeriesOptions, test::SeriesLine("serevent", km::test::kMarkupTitle, "", "")},
                          {Msg::QueuedCompetitors, "11\r12\r13\r0\r"},
                          {Msg::Competitors, competitors},
                          {Msg::Races, races},
                          {Msg::Results, results}},
                         {.acknowledgeRecords = true});
    Script s;
    s.message("Please add a blank race");
    s.window("WinKMHelper")
        .run([](Window&) {
            const QLabel* label = km::test::ShownLabel("WinKMHelper", "TITLE");
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(km::test::ShowsAsPlainText(*label, km::test::kMarkupTitle)) << label->text().toStdString();
        })
        .close();
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC1"), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(HelperDialogTest, AMainProgramThatCannotBeReachedIsSaidSo)
{
    Script s;
    s.message("Can not reach Keelmark");
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC1"), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace kmhelper
