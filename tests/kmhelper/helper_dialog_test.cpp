// KMHelper's window, scripted on real widgets against a main program played by the test.
#include "kmhelper/helper_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "kmhelper/calculation_thread.h"
#include "kmhelper/cxl.h"
#include "kmhelper/helper_windows.h"
#include "platform/process/wait_length.h"
#include "platform/ui/application.h"
#include "platform/ui/window_work.h"
#include "tests/kmhelper/fake_calc.h"
#include "tests/kmhelper/workbook_series.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/shown_label.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_layout.h"

namespace kmhelper {
namespace {

using km::test::FakeMainBehaviour;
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
        return {link_.file("main.sock"), step, mode, "token"};
    }

    km::test::TempDir dir_;
    km::test::ShortTempDir link_; // the link's socket
};

// The window shows its texts whole and fits a laptop's screen, in each family the windows' font
// resolves to.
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
    for (const char* family : km::test::kWindowFamilies) {
        km::test::ExpectWindowsOpenWhole({"WinKMHelper"}, family);
    }
}

// The dialog stays above the main program's windows while it waits for a button, and shows the
// program's icon in its title bar and beside the title.
TEST_F(HelperDialogTest, TheWindowStaysOnTopAndShowsTheProgramsIcon)
{
    FakeMainProgram main(link_.file("main.sock"), {});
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
    FakeMainProgram main(link_.file("main.sock"), {});
    Script s;
    s.window("WinKMHelper").run([](Window& w) { EXPECT_EQ(w.text("RACENO"), "1"); }).close();
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::None, ""), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(main.numbers(2), (std::vector<Msg>{Msg::Attach, Msg::Closing}));
}

TEST_F(HelperDialogTest, RegattaModeIsRefusedAndItCloses)
{
    FakeMainProgram main(link_.file("main.sock"), {});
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
        FakeMainProgram main(link_.file("main.sock"), test::WorkbookSeriesAnswers());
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
    FakeMainProgram main(link_.file("main.sock"), answers);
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
    FakeMainProgram main(link_.file("main.sock"), test::WorkbookSeriesAnswers());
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
    FakeMainProgram main(link_.file("main.sock"),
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

// Two fleets of three boats, Blue and Red, the first two races sailed and a blank third to hold the
// ratings; every answer to a request for results is held until the test lets it go.
std::map<Msg, std::string> TwoFleetAnswers()
{
    std::string competitors;
    std::string results;
    const char* times[] = {"1:00:00", "1:01:00", "1:03:00"};
    for (const auto& [fleet, first] : {std::pair{"Blue", 11}, {"Red", 21}}) {
        for (int k = 0; k < 3; ++k) {
            const std::string com = std::to_string(first + k);
            competitors += test::SeriesLine("comprating", "1.000", com, "") +
                           test::SeriesLine("compfleet", fleet, com, "") + test::SeriesLine("comphigh", "0", com, "");
            for (const char* race : {"101", "102"}) {
                results += test::SeriesLine("rrestyp", "2", com, race) + test::SeriesLine("rele", times[k], com, race) +
                           test::SeriesLine("rrset", "0", com, race);
            }
        }
    }
    std::string races;
    for (const auto& [rank, sailed] : {std::pair{"1", "1"}, {"2", "1"}, {"3", "0"}}) {
        const std::string race = std::string("10") + rank;
        races += test::SeriesLine("racerank", rank, "", race) + test::SeriesLine("racesailed", sailed, "", race);
    }
    return {{Msg::SeriesOptions, test::SeriesLine("serevent", "Club Regatta", "", "")},
            {Msg::QueuedCompetitors, "11\r12\r13\r21\r22\r23\r0\r"},
            {Msg::Competitors, competitors},
            {Msg::Races, races},
            {Msg::Results, results}};
}

// From a step of the window's script: runs the window's thread (without the user's input) until
// `done` holds, as the window does while it waits.
void AwaitWhileTheWindowWaits(const std::function<bool()>& done, const std::function<std::string()>& where = {})
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the run did not get there: " << (where ? where() : "");
        platform::ui::DrawPendingChanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A run that works out the ratings itself goes on while the window answers: it shows the event, then
// each fleet and race as the run reaches it, and a button pressed meanwhile answers (Next disables
// itself) without adding anything to the run. Closing the window calls the run off: its thread
// ends, nothing more goes to the main program but the closing, once.
TEST_F(HelperDialogTest, WhileARunWorksTheWindowShowsWhereItIsAndAnswersItsButtons)
{
    FakeMainProgram main(link_.file("main.sock"), TwoFleetAnswers(),
                         {.acknowledgeRecords = true, .holdOn = Msg::Results});
    // Where the run waits for the results of a race: the window shows that fleet and race.
    const auto reached = [&main](const char* fleet, const char* race) {
        return [&main, fleet, race](Window& w) {
            AwaitWhileTheWindowWaits(
                [&] { return main.held() == 1 && w.text("FLEET") == fleet && w.text("RACENO") == race; },
                [&] {
                    return "held " + std::to_string(main.held()) + ", fleet " + w.text("FLEET") + ", race " +
                           w.text("RACENO");
                });
            EXPECT_EQ(w.text("TITLE"), "Club Regatta");
            EXPECT_TRUE(CalculationUnderWay());
        };
    };
    Script s;
    s.window("WinKMHelper")
        .run(reached("Blue", "1"))
        .press("NEXT")
        .run([&main](Window& w) {
            EXPECT_FALSE(w.enabled("NEXT"));
            EXPECT_EQ(main.held(), 1);
            main.release();
        })
        .run(reached("Blue", "2"))
        .run([&main](Window&) { main.release(); })
        .run(reached("Red", "1"))
        .close();
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC1"), dir_.path()), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(CalculationUnderWay());

    std::vector<Msg> numbers{Msg::Attach,      Msg::SeriesOptions, Msg::QueuedCompetitors,
                             Msg::Competitors, Msg::Races,         Msg::Results};
    numbers.insert(numbers.end(), 3, Msg::EntryRecord); // Blue's ratings for race 2
    numbers.push_back(Msg::Results);
    numbers.insert(numbers.end(), 6, Msg::EntryRecord); // for race 3, and the new ratings
    for (Msg number : {Msg::Competitors, Msg::Races, Msg::Results, Msg::Closing}) {
        numbers.push_back(number); // Red's pass, called off at its first race
    }
    EXPECT_EQ(main.numbers(numbers.size() + 1), numbers);
}

// A run whose main program goes (killed, say) ends its thread at once and the helper with it,
// without a word and without a closing message to nobody; one that gets no reply in time says so
// and ends.
TEST_F(HelperDialogTest, ARunWhoseMainProgramGoesOrStopsAnsweringEndsItsThreadAndTheHelper)
{
    const platform::process::WaitLengthForTest shortWait(helperlink::ReplyWait(), std::chrono::milliseconds(1500));
    struct Case {
        bool gone; // else silent
        const char* message;
    };
    const Case cases[] = {{true, nullptr}, {false, "Timeout waiting for msg 9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone ? "gone" : "silent");
        auto main = std::make_unique<FakeMainProgram>(link_.file("main.sock"), TwoFleetAnswers(),
                                                      FakeMainBehaviour{.silentOn = c.gone ? Msg{} : Msg::Results,
                                                                        .acknowledgeRecords = true,
                                                                        .holdOn = c.gone ? Msg::Results : Msg{}});
        std::vector<Msg> before;
        Script s;
        if (c.message != nullptr) {
            s.message(c.message);
        }
        if (c.gone) {
            s.window("WinKMHelper").run([&](Window&) {
                AwaitWhileTheWindowWaits([&] { return main->held() == 1; });
                before = main->numbers();
                main.reset();
            });
        }
        EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC1"), dir_.path()), 0);
        EXPECT_TRUE(s.finished());
        EXPECT_FALSE(CalculationUnderWay());
        const std::vector<Msg> asked{Msg::Attach,      Msg::SeriesOptions, Msg::QueuedCompetitors,
                                     Msg::Competitors, Msg::Races,         Msg::Results};
        if (c.gone) {
            EXPECT_EQ(before, asked);
        } else {
            std::vector<Msg> told = asked;
            told.push_back(Msg::Closing);
            EXPECT_EQ(main->numbers(told.size() + 1), told);
        }
    }
}

// The desktop as the user meets KMHelper's start: the window runs on real events, the window manager
// has not made the helper's dialog the active window yet (each activation of it is taken back at
// once), and the user reads each message box and presses OK. Notes each box (its text, the window
// it belongs to, whether it stays above the others) and the texts of the dialog's title and fleet
// each time they are drawn.
class StartingDesktop : public QObject {
public:
    struct Box {
        std::string text;
        std::string owner;
        bool onTop = false;
    };
    std::vector<Box> boxes;
    std::vector<std::string> titlesDrawn;
    std::vector<std::string> fleetsDrawn;

    StartingDesktop()
    {
        platform::ui::ForceInteractiveInput(true);
        qApp->installEventFilter(this);
    }
    ~StartingDesktop() override
    {
        qApp->removeEventFilter(this);
        platform::ui::ForceInteractiveInput(false);
    }
    StartingDesktop(const StartingDesktop&) = delete;
    StartingDesktop& operator=(const StartingDesktop&) = delete;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr) {
            return false;
        }
        if (event->type() == QEvent::WindowActivate && widget->objectName() == QStringLiteral("WinKMHelper")) {
            QApplication::setActiveWindow(nullptr);
        } else if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(widget) != nullptr) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            const QWidget* owner = box->parentWidget();
            boxes.push_back({box->text().toStdString(), owner != nullptr ? owner->objectName().toStdString() : "",
                             box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        } else if (event->type() == QEvent::Paint && boxes.empty()) {
            if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->objectName() == "TITLE") {
                titlesDrawn.push_back(label->text().toStdString());
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget);
                       edit != nullptr && edit->objectName() == "FLEET") {
                fleetsDrawn.push_back(edit->text().toStdString());
            }
        }
        return false;
    }
};

// A message at the start of a run (the main program cannot be reached; the workbook's template is
// missing) belongs to the helper's dialog and stays above it, also before the dialog is active:
// the dialog stays above every other window, and a box of no window would open behind it.
TEST_F(HelperDialogTest, AMessageAtTheStartOfARunShowsAboveTheDialogBeforeItIsActive)
{
    struct Case {
        bool mainRuns;
        const char* message;
    };
    const Case cases[] = {{false, "Can not reach Keelmark"}, {true, "Unable to Find "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        km::test::TempDir folder;
        test::WorkbookProgramFolder(folder.path(), false);
        std::optional<FakeMainProgram> main;
        if (c.mainRuns) {
            main.emplace(link_.file("main.sock"), test::WorkbookSeriesAnswers());
        }
        StartingDesktop desktop;
        EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC3"), folder.path()), 0);
        ASSERT_EQ(desktop.boxes.size(), 1U);
        EXPECT_EQ(desktop.boxes[0].text.rfind(c.message, 0), 0U) << desktop.boxes[0].text;
        EXPECT_EQ(desktop.boxes[0].owner, "WinKMHelper");
        EXPECT_TRUE(desktop.boxes[0].onTop);
    }
}

// The layout's place-holders of the title and the fleet never show: until the series' own come the
// dialog shows nothing there, and while the first sheet is being made (here up to the message that
// its template is missing) it shows the event's title and the fleet.
TEST_F(HelperDialogTest, TheDialogShowsTheSeriesTitleAndFleetOrNothingFromTheStart)
{
    km::test::TempDir folder;
    test::WorkbookProgramFolder(folder.path(), false);
    FakeMainProgram main(link_.file("main.sock"), test::WorkbookSeriesAnswers());
    StartingDesktop desktop;
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC3"), folder.path()), 0);
    ASSERT_EQ(desktop.boxes.size(), 1U);
    for (const auto& [drawn, placeHolder, own] :
         {std::tuple{desktop.titlesDrawn, "Title goes here", "Club"}, {desktop.fleetsDrawn, "Fleet", "None"}}) {
        SCOPED_TRACE(own);
        ASSERT_FALSE(drawn.empty());
        for (const std::string& text : drawn) {
            EXPECT_TRUE(text.empty() || text == own) << text;
        }
        EXPECT_EQ(drawn.back(), own) << placeHolder;
    }
}

// A workbook run that waits for a button ends as soon as its main program goes (killed, say), as a
// run that works the ratings out itself does, without a closing message to nobody.
TEST_F(HelperDialogTest, AWorkbookRunWaitingForAButtonEndsWhenItsMainProgramGoes)
{
    km::test::TempDir folder;
    test::WorkbookProgramFolder(folder.path(), false);
    // The template cannot be copied beside the series: the helper says so and waits for a button.
    std::filesystem::create_directories(folder.file("Templates"));
    std::ofstream(folder.file("Templates/KMNHC3.xls")) << "template";
    std::ofstream(folder.file("keelmark.ini")) << "[Picklist]\nPick1=" << folder.file("gone/club.blw") << "\n";
    auto main = std::make_unique<FakeMainProgram>(link_.file("main.sock"), test::WorkbookSeriesAnswers());
    std::vector<Msg> before;
    // Ends a helper that never notices, so that the test fails instead of waiting without end.
    bool endedByItself = true;
    QTimer stillThere;
    stillThere.setSingleShot(true);
    Script s;
    s.message("Unable to Copy Template");
    s.window("WinKMHelper").run([&](Window& w) {
        before = main->numbers();
        main.reset();
        // From here the window waits for what comes, as on a desktop with no one at it.
        platform::ui::SetAwaitingWork(w, true);
        QObject::connect(&stillThere, &QTimer::timeout, [&w, &endedByItself] {
            endedByItself = false;
            w.close();
        });
        stillThere.start(60000);
    });
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC3"), folder.path()), 0);
    stillThere.stop();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(endedByItself) << "the helper stayed after its main program had gone";
    EXPECT_EQ(before, (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors, Msg::Competitors,
                                        Msg::Races, Msg::Results}));
}

// The desktop with no one at it: each message box stays up, unanswered. When the first shows,
// `boxShown` runs from the window's loop. After a minute the boxes still up are answered and the
// helper's window is closed, so that a helper that never notices what happened ends and its test
// fails instead of waiting without end.
class UnattendedDesktop : public QObject {
public:
    std::vector<std::string> boxes;
    bool answeredForTheTest = false;

    explicit UnattendedDesktop(std::function<void()> boxShown) : boxShown_(std::move(boxShown))
    {
        platform::ui::ForceInteractiveInput(true);
        qApp->installEventFilter(this);
        QObject::connect(&giveUp_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                    answeredForTheTest = true;
                    box->accept();
                }
            }
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "WinKMHelper" && widget->isVisible()) {
                    answeredForTheTest = true;
                    widget->close();
                }
            }
        });
        giveUp_.start(60000);
    }
    ~UnattendedDesktop() override
    {
        qApp->removeEventFilter(this);
        platform::ui::ForceInteractiveInput(false);
    }
    UnattendedDesktop(const UnattendedDesktop&) = delete;
    UnattendedDesktop& operator=(const UnattendedDesktop&) = delete;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(object); box != nullptr && event->type() == QEvent::Show) {
            boxes.push_back(box->text().toStdString());
            if (boxes.size() == 1) {
                QTimer::singleShot(0, qApp, boxShown_);
            }
        }
        return false;
    }

private:
    std::function<void()> boxShown_;
    QTimer giveUp_;
};

// Keelmark goes (killed, say) while a message of the helper's waits for the user, in a workbook run
// or in a run that works the ratings out itself: the box closes and the helper ends at once, without
// a closing message to nobody, instead of staying until someone presses OK.
TEST_F(HelperDialogTest, TheMainProgramGoingWhileAMessageWaitsForTheUserEndsTheHelper)
{
    struct Case {
        const char* mode;
        const char* message;
    };
    const Case cases[] = {
        {"NHC3", "Unable to Copy Template to "},
        {"NHC1", "Only 1 races in Series unable to set Ratings for 2\r\nPlease add a blank race"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        km::test::TempDir folder;
        test::WorkbookProgramFolder(folder.path(), false);
        // The workbook run cannot copy its template beside the series, which lies in a folder that
        // is not there; the other sails its last race without a blank one after it.
        std::filesystem::create_directories(folder.file("Templates"));
        std::ofstream(folder.file("Templates/KMNHC3.xls")) << "template";
        std::ofstream(folder.file("keelmark.ini")) << "[Picklist]\nPick1=" << folder.file("gone/club.blw") << "\n";
        auto answers = test::WorkbookSeriesAnswers();
        answers[Msg::Races] =
            test::SeriesLine("racerank", "1", "", "101") + test::SeriesLine("racesailed", "1", "", "101");
        auto main = std::make_unique<FakeMainProgram>(link_.file("main.sock"), answers,
                                                      FakeMainBehaviour{.acknowledgeRecords = true});
        std::vector<Msg> before;
        UnattendedDesktop desktop([&] {
            before = main->numbers();
            main.reset();
        });
        EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, c.mode), folder.path()), 0);
        ASSERT_EQ(desktop.boxes.size(), 1U);
        EXPECT_EQ(desktop.boxes[0].rfind(c.message, 0), 0U) << desktop.boxes[0];
        EXPECT_FALSE(desktop.answeredForTheTest) << "the helper waited for OK after its main program had gone";
        EXPECT_EQ(std::count(before.begin(), before.end(), Msg::Closing), 0);
    }
}

// Calc ends (killed, or closed by the user) while the user looks at the filled sheet: the helper
// says so at once, as it would at the next button, and ends, sending nothing more but its closing.
TEST_F(HelperDialogTest, ASpreadsheetThatStopsWhileTheUserLooksAtTheSheetIsToldAtOnce)
{
    SKIP_WITHOUT_CALC_PROGRAM();
    EndSpreadsheetSession(); // a session of this test's own, its Calc named by its folder
    km::test::TempDir folder;
    const test::SessionsIn sessions(folder.path());
    test::WorkbookProgramFolder(folder.path(), true);
    FakeMainProgram main(link_.file("main.sock"), test::WorkbookSeriesAnswers());
    const std::string calc = "-env:UserInstallation=file://" + folder.path();
    bool endedByItself = true;
    QTimer stillThere;
    stillThere.setSingleShot(true);
    Script s;
    s.window("WinKMHelper").run([&](Window& w) {
        for (const int pid : test::ProcessesNaming(calc)) {
            ::kill(pid, SIGKILL);
        }
        EXPECT_TRUE(test::WaitFor([&] { return test::ProcessesNaming(calc).empty(); }, 60));
        // From here the window waits for what comes, as on a desktop with no one at it.
        platform::ui::SetAwaitingWork(w, true);
        QObject::connect(&stillThere, &QTimer::timeout, [&w, &endedByItself] {
            endedByItself = false;
            w.close();
        });
        stillThere.start(60000);
    });
    s.message("The spreadsheet stopped while race 1 was shown: Calc has ended");
    EXPECT_EQ(RunHelperDialog(Arguments(HelperStartStep::ProgressiveHandicap, "NHC3"), folder.path()), 0);
    stillThere.stop();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(endedByItself) << "nothing was said until a button was pressed";
    EXPECT_EQ(main.numbers(8), (std::vector<Msg>{Msg::Attach, Msg::SeriesOptions, Msg::QueuedCompetitors,
                                                 Msg::Competitors, Msg::Races, Msg::Results, Msg::Closing}));
    EXPECT_FALSE(std::filesystem::exists(folder.file("club.xls")));
    EndSpreadsheetSession();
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
