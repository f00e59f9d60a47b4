// Every menu item and toolbar button of the series window, driven from one table on a fixture
// series: each reaches its window (closed again at once), its dialog (cancelled), its message or its
// effect; and each is offered only when it can work, with no series open and with one open.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/view/refresh.h"
#include "platform/process/start_program.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_impl.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

// A command pressed in the series window and what it does, scripted: the window, dialog or message
// it opens answered, or its effect checked.
using Reach = std::function<void(Script&, const char* control)>;

Script& Press(Script& s, const char* control)
{
    return s.window("WinSeries").press(control);
}
Reach Opens(const char* window)
{
    return [window](Script& s, const char* control) {
        Press(s, control);
        s.window(window).close();
    };
}
// A window whose one-time note comes first (not to be shown again).
Reach OpensAfterItsNote(const char* window)
{
    return [window](Script& s, const char* control) {
        Press(s, control);
        km::test::AnswerOnceMessage(s, true);
        s.window(window).close();
    };
}
Reach CancelsADialog()
{
    return [](Script& s, const char* control) { Press(s, control).cancel(); };
}
Reach Says(const char* text)
{
    return [text](Script& s, const char* control) {
        Press(s, control);
        km::test::AnswerMyMessage(s, text);
    };
}
// The recent series: the first time, a one-time note (not to be shown again) on what the list holds comes first.
Reach OpensRecentSeries()
{
    return [](Script& s, const char* control) {
        Press(s, control);
        km::test::AnswerOnceMessage(s, true);
        s.window("WinViewPickList").close();
    };
}
// A page published through a template of the plugins folder, which holds none here: the missing
// template is reported, and the destination window still offers what there is.
Reach PublishesAPluginPage()
{
    return [](Script& s, const char* control) {
        Press(s, control);
        km::test::AnswerMyMessage(s, "template.htm");
        s.window("WinPublishWiz").close();
    };
}
Reach Then(std::function<void()> check)
{
    return [check](Script& s, const char* control) { Press(s, control).run([check](Window&) { check(); }); };
}
Reach Changes()
{
    return Then([] { EXPECT_TRUE(se::SeriesChanged); });
}
// The cell commands work on a competitor's field: the first competitor's sail number is selected.
Reach OnAFieldCell(Reach reach)
{
    return [reach](Script& s, const char* control) {
        s.window("WinSeries").run([](Window& w) {
            w.selectCell("VQ", 1, se::GetViewColumnIndex(se::kColField, "SailNo"));
        });
        reach(s, control);
    };
}
// A new competitor (not opened for editing: the option to edit new competitors is off).
Reach AddsACompetitor()
{
    return [](Script& s, const char* control) {
        auto before = std::make_shared<long>();
        s.window("WinSeries").run([before](Window&) { *before = se::COMQ.records(); });
        Press(s, control).run([before](Window&) {
            EXPECT_EQ(se::COMQ.records(), *before + 1);
            EXPECT_TRUE(se::SeriesChanged);
        });
    };
}
Reach Scores()
{
    return Then([] { EXPECT_GT(ScoredResults(), 0); });
}
Reach Unscores()
{
    return Then([] { EXPECT_EQ(ScoredResults(), 0); });
}
Reach ViewMode(std::int32_t mode)
{
    return Then([mode] {
        EXPECT_EQ(se::SER.serelapsedview, mode);
        EXPECT_TRUE(se::SeriesChanged);
    });
}
// A switch of the series' view: it flips, and the series must be saved.
Reach Toggles(std::int32_t se::SeriesOptions::*option)
{
    return [option](Script& s, const char* control) {
        auto before = std::make_shared<std::int32_t>();
        s.window("WinSeries").run([option, before](Window&) { *before = se::SER.*option; });
        Press(s, control).run([option, before](Window&) {
            EXPECT_NE(se::SER.*option, *before);
            EXPECT_TRUE(se::SeriesChanged);
        });
    };
}
Reach Saves()
{
    return [](Script& s, const char* control) {
        s.window("WinSeries").run([](Window&) { se::SeriesChanged = true; });
        Press(s, control).run([](Window&) { EXPECT_FALSE(se::SeriesChanged); });
    };
}
Reach OpensPage(std::string page)
{
    return Then([page] { EXPECT_EQ(platform::shell::DesktopRequests().back(), page); });
}
Reach StartsAnInstance()
{
    return Then([] {});
}

struct CommandCase {
    const char* control;
    bool needsSeries; // offered only while a series is open
    Reach reach;      // empty: not pressed here (it ends the window or needs what the fixture lacks)
};

// Every command control of the series window, menus first, then the toolbar.
std::vector<CommandCase> Commands()
{
    return {
        // File
        {"FILENEWSERIES1", false, StartsAnInstance()}, // checked at the end
        {"FILENEWSERIES2", false, CancelsADialog()},
        {"FILENEWSERIES3", false, CancelsADialog()},
        {"FILEOPEN", false, CancelsADialog()},
        {"FILEPICK", false, OpensRecentSeries()},
        {"FILESAVE", true, Saves()},
        {"FILESAVEAS", true, CancelsADialog()},
        {"FILEEXPORTITEM77", true, CancelsADialog()},
        {"FILESAVEASJSONFILE", true, CancelsADialog()},
        {"FILEMERGE", true, Opens("WinMergeUI")},
        {"FILEEXPORT", true, OpensAfterItsNote("WinExport")},
        {"FILEIMPORTCOMPBLW", true, Opens("WinImportBLWCompetitors")},
        {"CSVSERIES", false, Opens("WinImportCSVSummary")},
        {"CSVCOMP", false, Opens("WinImportCSVCompetitors")},
        {"CSVRESULTS", true, Opens("WinImportCSVResults")},
        {"CSVSAILNO", true, Opens("WinImportCSVSailNos")},
        {"FILECLOSE", true, nullptr},
        {"EXIT", false, nullptr},
        // View
        {"VIEWFONT", true, CancelsADialog()},
        {"E9", true, ViewMode(9)},
        {"E5", true, ViewMode(5)},
        {"E10", true, ViewMode(10)},
        {"E8", true, ViewMode(8)},
        {"E11", true, ViewMode(11)},
        {"E3", true, ViewMode(3)},
        {"E12", true, ViewMode(12)},
        {"E4", true, ViewMode(4)},
        {"E13", true, ViewMode(13)},
        {"E2", true, ViewMode(2)},
        {"E6", true, ViewMode(6)},
        {"E7", true, ViewMode(7)},
        {"E1", true, ViewMode(1)},
        {"VIEWCOLUMNS", true, Opens("WincolEditAll")},
        {"SERHIDEUNSAILED", true, Toggles(&se::SeriesOptions::serhideunsailed)},
        {"SERHIDEEXCLUDED", true, Toggles(&se::SeriesOptions::serhideexcluded)},
        {"SERHIDEDISCARDS", true, Toggles(&se::SeriesOptions::serhidediscards)},
        {"SERHIDEPROPBAR", true, Toggles(&se::SeriesOptions::serhidepropbar)},
        {"SERPROPBARTREE", true, Toggles(&se::SeriesOptions::serpropbartree)},
        {"SERIESREFRESHVIEW", true, Then([] {})},
        // Edit
        {"EDITCELL", true, Opens("WinEditResult")}, // a result cell is edited in its window
        {"EDITCOPY", true, OnAFieldCell(Then([] { EXPECT_FALSE(se::SeriesChanged); }))},
        {"EDITCUT", true, OnAFieldCell(Changes())},
        {"EDITPASTE", true, OnAFieldCell(Changes())},
        {"EDITCOMPETITOR", true, Opens("WinEditCompetitor")},
        {"NEWCOMPETITORBLANK", true, AddsACompetitor()},
        {"NEWCOMPETITORCOPY", true, AddsACompetitor()},
        {"NEWALIAS", true, Opens("WinNewAliasUI")},
        {"DELETECOMPETITOR", true, Opens("WinDeleteCompetitorUI")},
        {"EDITRACE", true, Opens("WinEditRace")},
        {"NEWRACE", true, Opens("WinNewRaceUI")},
        {"DELETERACE", true, Opens("WinDeleteRaceUI")},
        {"RACEMOVERACERIGHT", true, Changes()},
        {"RACEMOVERACELEFT", true, Changes()},
        {"TOOLSITEM52", true, Then([] {})},
        {"TOOLSITEM51", true, Then([] {})},
        {"RESULTEDITRESULT", true, Opens("WinEditResult")},
        {"RACECLEAR", true, Opens("WinClearResults")},
        // Publish
        {"PUBLISHUPDATETHISMENU", true, Then([] {})},
        // Tools
        {"ENTERSAILNOS", true, Opens("WinSailNoTool")},
        {"EDITPOSITIONS", true, Opens("WinEditPositions")},
        {"EDITALLCOMPETITORS", true, Opens("WinEditAllCompetitors")},
        {"TOOLSSETTALLYNUMBERS", true, Opens("WinSeedComField")},
        {"TOOLSFLIGHTASSIGNMENTS", true, Opens("WinSeedFlights")},
        {"TOOLSASSIGNRACERATINGS", true, Opens("WinSeedRatings")},
        {"SCORESERIES", true, Opens("WinScoreSeriesUI")},
        {"RESCORESERIES", true, Scores()},
        {"SERIESCLEARCALCULATEDPOINTS", true, Unscores()},
        // Setup
        {"SETUPGLOBALOPTIONS", false, Opens("WinOptions")},
        {"SETUPUSERINTERFACE", true, Opens("WinUI")},
        {"EDITPROPERTIES", true, Opens("WinSeriesOptions")},
        {"EDITSCORINGSYSTEM", true, Opens("WinscrEdit")},
        {"EDITPRIZES", true, Opens("WinEditPrizes")},
        // Plugins
        {"RESULTSXML", true, Opens("WinSaveResultsToXML")},
        {"PLUGYANDY", true, Opens("WinPubToYandY")},
        {"PLUGRYA", true, Opens("WinPubToRYA")},
        {"PYS2SR", true, Opens("WinPubToSR")},
        {"PLUGVEDOVIVAR", true, PublishesAPluginPage()},
        {"SENDTOISAF", true, Says("Can not find Fedlink.exe")},
        {"PLUGISAFYOUTH", true, PublishesAPluginPage()},
        // Help
        {"HELPINDEX", false, OpensPage("https://www.keelmark.org/help/faq.htm")},
        {"HELPISANEWVERSIONAVAILABLE", false, nullptr}, // asks the web site; its own tests cover it
        {"HELPGOTOWEBSITE", false, OpensPage("https://www.keelmark.org/")},
        {"HELPKEELMARKUSERGROUPKUGWEBSITE", false, OpensPage("https://www.keelmark.org/community/")},
        {"HELPLOGBOOK", false, Opens("WinLogView")},
        {"HELPEDITREG", false, Opens("WinUserRegDump")},
        // Toolbar
        {"FILEPICKBUTTON", false, Opens("WinViewPickList")}, // the note is not shown again,
        {"FILENEWBUTTON", false, StartsAnInstance()},
        {"FILEOPENBUTTON", false, CancelsADialog()},
        {"FILESAVEBUTTON", true, Saves()},
        {"FILECLOSEBUTTON", true, nullptr},
        {"UIBUTTON", true, Opens("WinUI")},
        {"PROPBUTTON", true, Opens("WinSeriesOptions")},
        {"SCORINGSYSTEMSBUTTON", true, Opens("WinscrEdit")},
        {"PRIZESBUTTON", true, Opens("WinEditPrizes")},
        {"NEWCOMPBUTTON", true, AddsACompetitor()},
        {"LIKECOMPBUTTON", true, AddsACompetitor()},
        {"DELETECOMPBUTTON", true, Opens("WinDeleteCompetitorUI")},
        {"FONTBUTTON", true, CancelsADialog()},
        {"DROPVIEW", true, [](Script& s, const char* control) { Press(s, control).popup(0); }},
        {"OPTIONSBUTTON", false, Opens("WinOptions")},
        {"SCOREBUTTON", true, Opens("WinScoreSeriesUI")},
        {"RESCOREBUTTON", true, Scores()},
        {"REARRANGEBUTTON", true, Opens("WinEditPositions")},
        {"NEWRACEBUTTON", true, Opens("WinNewRaceUI")},
        {"COLSBUTTON", true, Opens("WincolEditAll")},
        {"SAILNOBUTTON", true, Opens("WinSailNoTool")},
    };
}

// A small series that scores without a problem.
const char* const kFixture = "scoring/lowpoint-discards.blw";

class SeriesWindowCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        platform::shell::ClearDesktopRequests();
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            started_.push_back(program + (args.empty() ? std::string() : " " + args.front()));
            return true;
        });
    }
    void TearDown() override { platform::process::SetProgramStarter(nullptr); }

    // The first competitor's cell in the first race is selected, as a user would leave it before a
    // command that works on a competitor or a race.
    static void SelectFirstResult(Script& s)
    {
        s.window("WinSeries").run([](Window& w) {
            w.selectCell("VQ", 1, se::GetViewColumnIndex(se::kColRaces, std::to_string(RaceAtRank(1))));
        });
    }

    std::vector<std::string> started_;
};

TEST_F(SeriesWindowCommands, WithNoSeriesOpenOnlyTheCommandsThatNeedNoneAreOffered)
{
    Script s;
    s.window("WinSeries").run([this](Window& w) {
        UpdateTitleAndMenus(sw_);
        for (const CommandCase& c : Commands()) {
            EXPECT_EQ(w.usable(c.control), !c.needsSeries) << c.control;
        }
    });
    s.close();
    Run();
}

TEST_F(SeriesWindowCommands, WithASeriesOpenEveryCommandIsOffered)
{
    OpenFixture(kFixture);
    ShowFlightAndAliasItems();
    Script s;
    SelectFirstResult(s);
    s.window("WinSeries").run([this](Window& w) {
        UpdateTitleAndMenus(sw_);
        for (const CommandCase& c : Commands()) {
            EXPECT_TRUE(w.usable(c.control)) << c.control;
        }
    });
    s.close();
    Run();
}

TEST_F(SeriesWindowCommands, EveryCommandReachesItsWindowOrItsEffect)
{
    OpenFixture(kFixture);
    ShowFlightAndAliasItems();
    Script s;
    for (const CommandCase& c : Commands()) {
        if (!c.reach) {
            continue;
        }
        SelectFirstResult(s);
        s.window("WinSeries").run([](Window&) { se::SeriesChanged = false; });
        c.reach(s, c.control);
    }
    s.window("WinSeries").run([](Window&) { se::SeriesChanged = false; }).close();
    Run();
    EXPECT_TRUE(s.finished());
    // New series with a series open start a further instance of the program.
    EXPECT_EQ(started_, (std::vector<std::string>{km::services::ProgramFolder() + "/keelmark /new",
                                                  km::services::ProgramFolder() + "/keelmark /new"}));
}

// Close series, from the menu and the toolbar, and Exit end what is open.
TEST_F(SeriesWindowCommands, CloseAndExitEndTheSeriesAndTheWindow)
{
    for (const char* close : {"FILECLOSE", "FILECLOSEBUTTON"}) {
        OpenFixture(kFixture);
        Script s;
        s.window("WinSeries").press(close).run([](Window& w) {
            EXPECT_FALSE(se::SeriesIsOpen());
            EXPECT_FALSE(w.usable("FILESAVEAS"));
        });
        s.press("EXIT");
        Run();
        EXPECT_TRUE(s.finished()) << close;
    }
}

// The export window opened from the File menu closes on Escape as on its Cancel button, wherever
// its focus is: the key as the keyboard gives it to the widget with the focus. Nothing is copied.
TEST_F(SeriesWindowCommands, EscapeClosesTheExportWindow)
{
    OpenFixture(kFixture);
    platform::ui::SetClipboardText("before");
    Script s;
    for (const char* focus : {"", "CQ", "SEPARATOR", "OK"}) {
        s.window("WinSeries").press("FILEEXPORT");
        km::test::AnswerOnceMessage(s, false, "export the main series view");
        s.window("WinExport").run([focus](Window& w) {
            if (*focus != '\0') {
                w.focus(focus);
            }
            QWidget* target = w.impl().findWidget(w.focused());
            if (target == nullptr) {
                target = w.impl().widget;
            }
            ASSERT_NE(target, nullptr) << focus;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        });
    }
    s.window("WinSeries").run([](Window&) { EXPECT_EQ(platform::ui::ClipboardText(), "before"); });
    s.press("EXIT");
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
