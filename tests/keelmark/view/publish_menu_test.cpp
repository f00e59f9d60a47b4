// The Publish menu of the series window: one item per listed template, and an item runs its
// template.
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/options.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/view/keys_on_grid.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/fixtures.h"

namespace km::view::test {
namespace {

using platform::ui::Script;
using platform::ui::Window;

class PublishMenu : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        km::services::SetProgramFolder(dir_.file("program"));
        std::filesystem::create_directories(dir_.file("program/templates"));
    }
    void TearDown() override { km::services::SetProgramFolder(""); }

    // The program's own templates and styles, publishing once a run (not again) with no one-time
    // notice in the way.
    static void UseProgramTemplates()
    {
        km::services::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
        km::services::PutSetting("Remember", "Republish", "0");
        for (const char* key : {"Wininet", "style"}) {
            km::services::PutSetting("SkipOneTime", key, "1");
        }
    }
    void Template(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_.file("program/templates/" + name), std::ios::binary) << text;
    }
};

// Publishing steps that keep the page a run makes, one line each, and send it nowhere: the run ends
// at its destination as if cancelled there.
km::publishing::PublishSteps StepsKeepingThePage(std::string& page)
{
    return km::publishing::PublishSteps{
        [](km::publishing::PublishRun&) { return platform::ui::kCompleted; },
        [&page](km::publishing::PublishRun& run) {
            page.clear();
            for (const std::string_view row : run.HTMLQ) {
                page.append(row).append("\n");
            }
            return platform::ui::kCancelled;
        },
        [](km::publishing::PublishRun&) { return 0; },
    };
}

TEST_F(PublishMenu, ListsTheTemplatesInRankOrderAndAnItemPublishesItsTemplate)
{
    Template("Results.htm", "`template.setmenutext('&Results')\n`template.setmenumsg('Publish the results')\n"
                            "`template.setmenurank(1)\n`template.end\n<p>results</p>\n");
    Template("Second.htm", "`template.setsepbefore(1)\n`template.setsepafter(1)\n<p>second</p>\n");
    Template("Off.htm", "`template.setdisabled(1)\n`template.setmenurank(0)\n");
    std::vector<std::string> published;
    km::publishing::StepsForTest steps{km::publishing::PublishSteps{
        [](km::publishing::PublishRun&) { return platform::ui::kCompleted; },
        [&published](km::publishing::PublishRun& run) {
            for (const std::string_view row : run.HTMLQ) {
                published.emplace_back(row);
            }
            return platform::ui::kCancelled;
        },
        [](km::publishing::PublishRun&) { return 0; },
    }};
    OpenNewSeries();
    Script s;
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").run([this](Window& w) {
        ASSERT_EQ(sw_.publishMenuItems.size(), 4u);
        EXPECT_EQ(w.text("PUBLISHITEM1"), "&Results");
        EXPECT_EQ(w.menuItemStatusText("PUBLISHITEM1"), "Publish the results");
        // The disabled template would have been first: no item has the shortcut.
        EXPECT_EQ(w.menuItemShortcut("PUBLISHITEM1"), "");
        EXPECT_EQ(w.text("PUBLISHITEM3"), "Second.htm");
        EXPECT_EQ(w.menuItemStatusText("PUBLISHITEM3"), "Second.htm");
    });
    s.press("PUBLISHITEM3").run([&published](Window&) {
        EXPECT_EQ(published, (std::vector<std::string>{"<p>second</p>"}));
        published.clear();
    });
    s.press("PUBLISHITEM1").run([&published](Window&) {
        EXPECT_EQ(published, (std::vector<std::string>{"<p>results</p>"}));
    });
    // Rebuilt without the disabled template: the first item gets Ctrl+P, and no item is left over.
    s.run([this](Window&) { std::filesystem::remove(dir_.file("program/templates/Off.htm")); });
    s.press("PUBLISHUPDATETHISMENU").run([this](Window& w) {
        EXPECT_EQ(sw_.publishMenuItems.size(), 4u);
        EXPECT_EQ(w.menuItemShortcut("PUBLISHITEM1"), "Ctrl+P");
        EXPECT_EQ(w.menuItemShortcut("PUBLISHITEM3"), "");
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

// The program's own templates: from the Publish menu the race office prints the entry list, the
// sign-on sheet and, for a series sailed in flights, the flight assignments.
TEST_F(PublishMenu, TheProgramsListTemplatesPrintTheEntryListTheSignOnSheetAndTheFlights)
{
    km::services::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    OpenFixture("scoring/flights.blw");
    ShowFlightAndAliasItems();
    std::string page;
    const km::publishing::StepsForTest steps{StepsKeepingThePage(page)};
    // The menu in rank order: the two results pages and a separator, then the flights and the lists.
    const std::pair<const char*, const char*> items[] = {
        {"PUBLISHITEM4", "&Flight assignments..."},
        {"PUBLISHITEM5", "&Competitor list..."},
        {"PUBLISHITEM7", "Sign on/off &sheet..."},
    };
    Script s;
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").run([&items](Window& w) {
        for (const auto& [item, text] : items) {
            EXPECT_EQ(w.text(item), text);
        }
    });
    s.press("PUBLISHITEM5");
    s.window("WinPublishEntryOptions").press("BUTTON2");
    s.window("WinSeries").run([&page](Window&) {
        EXPECT_NE(page.find("<table class=\"entry\""), std::string::npos) << page;
        EXPECT_NE(page.find("GBR6"), std::string::npos) << page;
    });
    s.press("PUBLISHITEM7");
    s.window("WinPublishOnOffOptions").type("ROWS", "2").press("BUTTON2");
    s.window("WinSeries").run([&page](Window&) {
        EXPECT_NE(page.find("<table class=\"onoff\""), std::string::npos) << page;
        EXPECT_NE(page.find("<tr class=\"odd\">\n</tr>\n<tr >\n</tr>\n</tbody>"), std::string::npos) << page;
    });
    s.press("PUBLISHITEM4");
    s.window("WinPublishFlightOptions").type("RACENO", "1").press("BUTTON2");
    s.window("WinSeries").run([&page](Window&) {
        EXPECT_NE(page.find("<div style=\"page-break-after:always\"></div>"), std::string::npos) << page;
        EXPECT_NE(page.find("<td>GBR1</td>"), std::string::npos) << page;
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

// The team rankings and, with the nation switch on, the four nation tables are items of the Publish
// menu; each opens its wizard, and the wizard's table reaches the page of the program's template.
TEST_F(PublishMenu, TheTeamAndNationTemplatesOpenTheirWizardsAndPublishTheirTables)
{
    km::services::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    km::services::PutSetting("SkipOneTime", "Leader", "1");
    OpenFixture("championship/team-clubs.blw");
    std::string page;
    const km::publishing::StepsForTest steps{StepsKeepingThePage(page)};
    // The menu in rank order, the flights hidden: the results pages, a separator, the six lists, a
    // separator, then the team rankings and the nation tables.
    const struct {
        const char* item;
        const char* text;
        const char* caption;
        const char* table; // a line only that wizard's table holds
    } nations[] = {
        {"PUBLISHITEM12", "Nation &standings...", "Publish nation standings", "<b>NATION STANDINGS</b>"},
        {"PUBLISHITEM13", "Nation &placings...", "Publish nation placings", "<b>NATION PLACINGS</b>"},
        {"PUBLISHITEM14", "Nation r&esults...", "Publish nation results", "<a href=\"#natlistGBR\">GBR</a>"},
        {"PUBLISHITEM15", "Nation &leaderboard...", "Publish nation leaderboard", "<b>NATION LEADERBOARD</b>"},
    };
    const auto setNationSwitch = [](int on) {
        km::series::UIQ.rec.LITE = 0;
        km::series::UIQ.rec.NATPUB = on;
        if (km::series::UIQ.records() > 0) {
            km::series::UIQ.put();
        }
    };
    Script s;
    s.window("WinSeries").run([&](Window&) { setNationSwitch(0); });
    s.press("PUBLISHUPDATETHISMENU").run([&](Window& w) {
        // Without the nation switch the team rankings are the last item.
        ASSERT_EQ(sw_.publishMenuItems.size(), 11u);
        EXPECT_EQ(w.text("PUBLISHITEM11"), "&Team rankings...");
        EXPECT_EQ(w.menuItemStatusText("PUBLISHITEM11"),
                  "Publish the ranking of teams formed by club, nation, fleet or class, from the series results");
        setNationSwitch(1);
    });
    s.press("PUBLISHUPDATETHISMENU").run([&](Window& w) {
        ASSERT_EQ(sw_.publishMenuItems.size(), 15u);
        EXPECT_EQ(w.text("PUBLISHITEM11"), "&Team rankings...");
        for (const auto& n : nations) {
            EXPECT_EQ(w.text(n.item), n.text);
        }
    });
    // Team rankings: the wizard's three pages, then its table on the template's page.
    s.press("PUBLISHITEM11");
    s.window("WinSaveTeamToHTML").press("NEXT").press("NEXT").press("NEXT");
    s.window("WinSeries").run([&page](Window&) {
        EXPECT_NE(page.find("<h2>Team rankings</h2>"), std::string::npos) << page;
        EXPECT_NE(page.find("<p class=title>Team Ranking Table</p>"), std::string::npos) << page;
        EXPECT_NE(page.find("<td class=prizetd>Alpha</td>"), std::string::npos) << page;
    });
    for (const auto& n : nations) {
        const std::string caption = n.caption;
        const std::string table = n.table;
        s.window("WinSeries").run([&page](Window&) { page.clear(); }).press(n.item);
        s.window("WinPublishNations")
            .run([caption](Window& w) { EXPECT_EQ(w.caption(), caption); })
            .type("F1", km::test::FixturePath("championship/champ-laser.blw"))
            .type("C1", "Laser")
            .type("F2", km::test::FixturePath("championship/champ-420.blw"))
            .type("C2", "420")
            .press("PUBLISH");
        s.window("WinSeries").run([&page, table, caption](Window&) {
            EXPECT_NE(page.find(table), std::string::npos) << caption << "\n" << page;
            EXPECT_NE(page.find("published with Keelmark"), std::string::npos) << caption;
        });
    }
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

// A series without its event name and venue asks for them when Publish is pressed; the page then
// written to the file holds what was typed there, and the results tables the options window asked
// for.
TEST_F(PublishMenu, TheEventNamedWhenPublishIsPressedIsOnThePagePublishedThenWithItsResults)
{
    UseProgramTemplates();
    OpenFixture("scoring/lowpoint-discards.blw");
    const std::string file = dir_.file("results.htm");
    Script s;
    s.window("WinSeries").run([](Window&) {
        km::series::SER.serevent = "";
        km::series::SER.servenue = "";
    });
    s.press("RESCOREBUTTON").press("PUBLISHUPDATETHISMENU").run([](Window& w) {
        EXPECT_EQ(w.text("PUBLISHITEM1"), "&Results...");
    });
    s.press("PUBLISHITEM1");
    s.window("WinPublishOptions").tick("INCLUDESERIES").tick("INCLUDERACETABLES").press("BUTTON2");
    s.window("WinPublishWiz").pick("WHEREDESC", 2).type("WEBDOC", file).press("PUBLISH");
    km::test::AnswerMyMessage(s, "The series event name and/or venue has not been speficied.");
    s.window("WinSeriesOptions").type("EVENT", "Spring <Regatta>").type("VENUE", "Brixham").press("OK");
    km::test::AnswerMyMessage(s, "written OK.");
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
    const std::string page = km::test::ReadBytes(file);
    EXPECT_NE(page.find("<title>Spring &lt;Regatta&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h1 class=\"eventname\">Spring &lt;Regatta&gt;</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2 class=\"venuename\">Brixham</h2>"), std::string::npos) << page;
    // The results tables are on it once, after the heading, and nothing is left unfilled.
    const std::size_t heading = page.find("class=\"eventname\"");
    const std::size_t table = page.find("<table");
    ASSERT_NE(table, std::string::npos) << page;
    EXPECT_GT(table, heading);
    EXPECT_NE(page.find("Helm GBR1"), std::string::npos) << page;
    EXPECT_NE(page.find("</main>"), std::string::npos) << page;
    EXPECT_EQ(page.find("`"), std::string::npos) << "no command or variable left";
}

// Publishing to a file never writes over a series: neither another series in the folder, nor the
// open series' own file, nor a file that holds a series under a page's name, nor one a link stands
// for. Each is refused with the file's name and the window stays, until a page's name is chosen;
// last week's page is written over as always.
TEST_F(PublishMenu, APageIsNeverWrittenOverASeriesFileAndTheUserChoosesAnotherName)
{
    UseProgramTemplates();
    OpenFixture("series/club-4x3.blw");
    const std::string other = km::test::ReadBytes(km::test::FixturePath("series/points-12-races.blw"));
    km::test::WriteBytes(dir_.file("other.blw"), other);
    km::test::WriteBytes(dir_.file("other-copy.htm"), other);
    std::filesystem::create_symlink(dir_.file("other.blw"), dir_.file("link.htm"));
    km::test::WriteBytes(dir_.file("last-week.htm"), "<html>\n<p>last week</p>\n</html>\n");
    const std::string own = km::test::ReadBytes(dir_.file("club-4x3.blw"));

    Script s;
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").press("PUBLISHITEM1");
    s.window("WinPublishOptions").press("BUTTON2");
    s.window("WinPublishWiz").pick("WHEREDESC", 2);
    // Named as typed, beside the series; the open series' own file by its whole name.
    for (const std::string& name : {std::string("other.blw"), std::string("other-copy.htm"), std::string("link.htm"),
                                    dir_.file("club-4x3.blw")}) {
        const std::string file = name.front() == '/' ? name : dir_.file(name);
        s.window("WinPublishWiz").type("WEBDOC", name).press("PUBLISH");
        km::test::AnswerMyMessage(
            s, file + " is a series file: a page is never written over a series. Choose another file name.");
    }
    s.window("WinPublishWiz").type("WEBDOC", "last-week.htm").press("PUBLISH");
    km::test::AnswerMyMessage(s, dir_.file("last-week.htm") + " written OK.");
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(km::test::ReadBytes(dir_.file("other.blw")), other);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("other-copy.htm")), other);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("link.htm")));
    EXPECT_EQ(km::test::ReadBytes(dir_.file("club-4x3.blw")), own);
    const std::string page = km::test::ReadBytes(dir_.file("last-week.htm"));
    EXPECT_NE(page.find("<h1 class=\"eventname\">Wednesday Evening Series</h1>"), std::string::npos) << page;
}

// A link whose text leads through a linked folder and then "..", or a name typed so: the destination
// looks at the file the system reaches by it (r/real/results.htm, a series), not the page its text
// reads as (r/results.htm), for the results page and the sign-on sheet alike, and so for a link to a
// file without an extension. Each is refused, named as typed, and every series keeps its bytes.
TEST_F(PublishMenu, ALinkThroughALinkedFolderAndDotDotToASeriesIsRefusedForEveryPage)
{
    UseProgramTemplates();
    OpenFixture("scoring/flights.blw");
    ShowFlightAndAliasItems();
    // Named, so that publishing goes straight to the destination.
    km::series::SER.serevent = "Flights Cup";
    km::series::SER.servenue = "Bay";
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/points-12-races.blw"));
    std::filesystem::create_directories(dir_.file("r/real/sub"));
    std::filesystem::create_directory_symlink("real/sub", dir_.file("r/d"));
    km::test::WriteBytes(dir_.file("r/real/results.htm"), series);
    km::test::WriteBytes(dir_.file("r/real/results"), series);
    km::test::WriteBytes(dir_.file("r/results.htm"), "<html>\n<p>last week</p>\n</html>\n");
    std::filesystem::create_symlink("d/../results.htm", dir_.file("r/l.htm"));
    std::filesystem::create_symlink("d/../results", dir_.file("r/m.htm"));

    Script s;
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").press("PUBLISHITEM1");
    s.window("WinPublishOptions").press("BUTTON2");
    const auto refuseTheLinks = [&s, this] {
        s.window("WinPublishWiz").pick("WHEREDESC", 2);
        for (const char* name : {"r/l.htm", "r/m.htm", "r/d/../results.htm"}) {
            s.window("WinPublishWiz").type("WEBDOC", name).press("PUBLISH");
            km::test::AnswerMyMessage(s, dir_.file(name) + " is a series file: a page is never written over a "
                                                           "series. Choose another file name.");
        }
        s.window("WinPublishWiz").press("CANCEL2");
    };
    refuseTheLinks();
    s.window("WinSeries").press("PUBLISHITEM7");
    s.window("WinPublishOnOffOptions").press("BUTTON2");
    refuseTheLinks();
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(km::test::ReadBytes(dir_.file("r/real/results.htm")), series);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("r/real/results")), series);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("r/results.htm")), "<html>\n<p>last week</p>\n</html>\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("r/l.htm")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("r/m.htm")));
}

// A control of the series window as the screen shows it.
QWidget* SeriesWindowWidget(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("WinSeries") && top->isVisible()) {
            return top->findChild<QWidget*>(QString::fromLatin1(name));
        }
    }
    return nullptr;
}

// The grid column of a competitor field.
int FieldColumn(SeriesWindow& sw, const std::string& code)
{
    BuildGridRows(sw);
    std::int32_t what = 0;
    std::string spec;
    for (long n = 1; km::series::GetViewColumn(n, what, spec); ++n) {
        if (what == km::series::kColField && spec == code) {
            return static_cast<int>(n);
        }
    }
    ADD_FAILURE() << "no column " << code;
    return 0;
}

// Texts pasted and typed into the window (a grid cell by Ctrl+V, the cell editor, an Edit competitor
// box by Ctrl+V, the event's name in Series properties) are held from the start as the saved file
// gives them back: the Selected competitor banner stays one line and the grid stays where it was, a
// page published before the save holds no Ctrl-Z, tab or CR of theirs, and the save reopens with the
// same texts.
TEST_F(PublishMenu, EnteredTextsAreHeldAsTheSavedFileGivesThemBack)
{
    UseProgramTemplates();
    OpenFixture("series/club-4x3.blw");
    const std::string file = km::series::CurrentSeriesFile;
    std::string page;
    const km::publishing::StepsForTest steps{StepsKeepingThePage(page)};
    const int helmColumn = FieldColumn(sw_, "HelmName");
    const int sailNoColumn = FieldColumn(sw_, "SailNo");
    std::int32_t com = 0;
    int bannerHeight = 0;
    int gridTop = 0;
    const auto noControlBytes = [](const std::string& text) {
        return text.find_first_of("\r\x1A\t") == std::string::npos;
    };
    Script s;
    // The competitor list: the event's name is its title and heading, and a row of cells each competitor.
    s.window("WinSeries").press("PUBLISHUPDATETHISMENU").run([](Window& w) {
        EXPECT_EQ(w.text("PUBLISHITEM4"), "&Competitor list...");
    });
    s.press("PUBLISHITEM4");
    s.window("WinPublishEntryOptions").press("BUTTON2");
    s.window("WinSeries").run([&](Window& w) {
        ASSERT_NE(page.find("<h1 class=\"eventname\">"), std::string::npos) << page;
        EXPECT_TRUE(noControlBytes(page)) << "the page as the fixture publishes it";
        w.selectCell("VQ", 1, helmColumn);
        com = GetSelectedCompetitor(sw_);
        bannerHeight = SeriesWindowWidget("COMPSTRING")->height();
        gridTop = SeriesWindowWidget("VQ")->mapToGlobal(QPoint(0, 0)).y();
        platform::ui::SetClipboardText("Bob\r\nJones\x1A");
        PressOnGrid(Qt::Key_V, Qt::ControlModifier);
    });
    s.run([&](Window& w) {
        w.selectCell("VQ", 1, sailNoColumn);
        PressOnGrid(Qt::Key_Return);
    });
    s.window("WinEditCell").type("FIELDDATA", "GBR\t1\r\n").key(platform::ui::Key::Enter);
    s.window("WinSeries").run([](Window&) { platform::ui::SetClipboardText("Te\x1AX\r\nRiver\tside"); });
    s.press("EDITCOMPETITOR");
    s.window("WinEditCompetitor").type("BOAT", "").keyboard("BOAT", "v", true).press("OK");
    s.window("WinSeries").press("EDITPROPERTIES");
    s.window("WinSeriesOptions").type("EVENT", "Spring\tCup\r\n2026\x1A").press("OK");
    s.window("WinSeries").run([&](Window& w) {
        QApplication::processEvents();
        ASSERT_TRUE(km::series::GetCompetitor(com));
        EXPECT_EQ(km::series::COMQ.rec.HELMNAME.str(), "Bob Jones");
        EXPECT_EQ(km::series::COMQ.rec.SAILNO.str(), "GBR1");
        EXPECT_EQ(km::series::COMQ.rec.BOAT.str(), "TeX Riverside");
        EXPECT_EQ(km::series::SER.serevent.str(), "SpringCup 2026");
        const std::string banner = w.text("COMPSTRING");
        EXPECT_NE(banner.find("Bob Jones"), std::string::npos) << banner;
        EXPECT_EQ(banner.find_first_of("\r\n\x1A\t"), std::string::npos) << banner;
        EXPECT_EQ(SeriesWindowWidget("COMPSTRING")->height(), bannerHeight);
        EXPECT_EQ(SeriesWindowWidget("VQ")->mapToGlobal(QPoint(0, 0)).y(), gridTop);
    });
    s.press("PUBLISHITEM4");
    s.window("WinPublishEntryOptions").press("BUTTON2");
    s.window("WinSeries").run([&](Window&) {
        EXPECT_NE(page.find("<title>SpringCup 2026</title>"), std::string::npos) << page;
        EXPECT_NE(page.find("SpringCup 2026</h1>"), std::string::npos) << page;
        EXPECT_NE(page.find("Bob Jones"), std::string::npos) << page;
        EXPECT_NE(page.find("TeX Riverside"), std::string::npos) << page;
        EXPECT_TRUE(noControlBytes(page)) << page;
    });
    s.press("FILESAVE").run([](Window&) { EXPECT_FALSE(km::series::SeriesChanged); }).close();
    Run();
    EXPECT_TRUE(s.finished());

    ASSERT_EQ(km::series_file::LoadSeries(file, true, true, false), 0);
    ASSERT_TRUE(km::series::GetCompetitor(com));
    EXPECT_EQ(km::series::COMQ.rec.HELMNAME.str(), "Bob Jones");
    EXPECT_EQ(km::series::COMQ.rec.SAILNO.str(), "GBR1");
    EXPECT_EQ(km::series::COMQ.rec.BOAT.str(), "TeX Riverside");
    EXPECT_EQ(km::series::SER.serevent.str(), "SpringCup 2026");
}

} // namespace
} // namespace km::view::test
