// The results XML document for small series against reviewed golden files, and its window driven by
// scripted input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/results_xml.h"
#include "keelmark/series/col.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/process/start_program.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/exchange/export_series_support.h"

namespace km::exchange::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;
using ::testing::Not;

// Exports a small series as results XML and checks the text, the messages and the window that
// starts the export. Each test first sets the publishing options in se::SER, since the export
// takes its title, groups and races from there. The document is then read through Written, which
// writes and validates a file, through ResultsXmlLines, which gives the lines without a file, or
// through WinSaveResultsToXML under a script. Script steps and the replaced program starter have
// to be in place before the call that uses them.
class ResultsXml : public ExportSeriesTest {
protected:
    // The document written into the test's folder, checked by xmllint and for its encoding.
    std::string Written()
    {
        const std::string file = File("results.xml");
        // The export returns the path it wrote, or an empty string when it fails.
        EXPECT_EQ(ExportResultsXml(file), file);
        km::test::ExpectWellFormedXml(file);
        return km::test::ReadBytes(file);
    }
};

TEST_F(ResultsXml, ASeriesWithoutGroupsIsOneFleetOfEveryCompetitor)
{
    // Markup and Windows-1252 characters that ISO-8859-1 lacks (a typographic apostrophe, the euro).
    se::SER.serevent = "Wednesday & Thursday <Evening> Series";
    // The titles are a comma-separated list and the first one is published, with @ replaced by the
    // time and # by the date. "Older title" is therefore left out.
    se::SER.sertitle = "Results at @ on #,Older title";
    // A hex escape runs on through every hex digit that follows, so the next letter must not be a
    // to f. Here "s" and "u" end the escapes.
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.BOAT = "Tom\x92s \x80uro"; });
    se::SER.serpubincluderaces = 1;
    const std::string doc = Written();
    km::test::ExpectGoldenFile(doc, "exchange/results-club.xml");
    EXPECT_THAT(doc, HasSubstr("<serevent>Wednesday &amp; Thursday &lt;Evening&gt; Series</serevent>\r\n"));
    EXPECT_THAT(doc, HasSubstr("<sertitle>Results at 18:05 on June 14, 2026</sertitle>\r\n"));
    EXPECT_THAT(doc, HasSubstr("Tom&#8217;s &#8364;uro"));
    EXPECT_THAT(doc, HasSubstr("<fleetname>All</fleetname>"));
}

TEST_F(ResultsXml, GroupsFollowThePublishedValuesWithTheirOwnSailedRaces)
{
    GoldAndSilverFleets();
    // The list is split at "|" and its order decides the order of the fleets, so Silver comes out
    // before Gold.
    se::SER.serpubgroupvalues = "Silver|Gold";
    se::SER.serpubincluderaces = 2;
    // An unpublished column loses both its values and its entry among the column specs.
    se::SetColumnPublish(se::kColField, "Club", "No");
    const std::string doc = Written();
    km::test::ExpectGoldenFile(doc, "exchange/results-fleets.xml");
    EXPECT_LT(doc.find("<fleetname>Silver Fleet</fleetname>"), doc.find("<fleetname>Gold Fleet</fleetname>"));
    EXPECT_THAT(doc, Not(HasSubstr("<club>")));
    EXPECT_THAT(doc, Not(HasSubstr("<spec>Club</spec>")));
    // Race 3 is sailed by nobody, so no group lists it.
    EXPECT_THAT(doc, Not(HasSubstr("<rid>8</rid>")));
}

TEST_F(ResultsXml, AGroupFieldWithoutPublishedValuesGivesNoFleet)
{
    GoldAndSilverFleets();
    se::SER.serpubgroupvalues = "";
    const std::string doc = Written();
    // The fleets element is still written but holds nothing, unlike a series without groups, which
    // gets one fleet called All.
    EXPECT_THAT(doc, HasSubstr("<fleets>\r\n</fleets>\r\n</event>\r\n</keelmark-data>\r\n"));
}

TEST_F(ResultsXml, JustTheNamedRacesInRankOrderEvenWhenNamedTwice)
{
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "3,1,3";
    const std::vector<std::string> lines = ResultsXmlLines();
    std::vector<std::string> raceIds;
    bool inRaces = false;
    for (const std::string& line : lines) {
        // True from the opening line until the closing one. Without this the <rid> lines of the
        // results would be collected too.
        inRaces = line == "<races>" || (inRaces && line != "</races>");
        if (inRaces && line.rfind("<rid>", 0) == 0) {
            raceIds.push_back(line);
        }
    }
    // Races 1 and 3 have handles 6 and 8. The list "3,1,3" is put in rank order and keeps its
    // repeat, which gives 6, 8, 8.
    EXPECT_EQ(raceIds, (std::vector<std::string>{"<rid>6</rid>", "<rid>8</rid>", "<rid>8</rid>"}));
    // A result with nothing recorded still names its competitor and race.
    const std::string doc = [&] {
        std::string all;
        for (const auto& l : lines) {
            // ResultsXmlLines gives lines without endings, so this text has "\n" where the written
            // file has "\r\n".
            all += l + "\n";
        }
        return all;
    }();
    EXPECT_THAT(doc, HasSubstr("<result>\n<cid>2</cid>\n<rid>8</rid>\n</result>\n"));
}

TEST_F(ResultsXml, AnUnreadableRaceListIsToldOnceAndNamesNoRace)
{
    se::SER.serpubincluderaces = 3;
    se::SER.serpubincludedrace = "1,x";
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races");
    const std::vector<std::string> lines = ResultsXmlLines();
    // One bad entry drops the whole list: race 1 is readable but is not listed either.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<race>"), 0);
}

TEST_F(ResultsXml, AFileThatCannotBeWrittenIsToldAndNamesNothing)
{
    Script s;
    // The message has to name the path that failed, and its answer is queued before the export
    // runs.
    km::test::AnswerMyMessage(s, "no-such-folder/results.xml");
    EXPECT_EQ(ExportResultsXml(File("no-such-folder/results.xml")), "");
}

// ---- The window

TEST_F(ResultsXml, SaveToFileStoresTheChoicesAndWritesTheChosenFile)
{
    se::CurrentSeriesFile = File("club.blw");
    se::SER.sertitle = "First,Second";
    // Given without an extension, so the checks below can show that ".xml" is added to the chosen
    // name.
    const std::string target = File("chosen");
    Script s;
    s.window("WinSaveResultsToXML").run([](Window& w) {
        EXPECT_EQ(w.text("EVENT"), "Wednesday Evening Series");
        EXPECT_EQ(w.text("VENUE"), "Brixham Harbour");
        EXPECT_EQ(w.text("TITLE"), "First");
        EXPECT_EQ(w.value("INCLUDERACES"), 2);
        EXPECT_FALSE(w.enabled("RACENO"));
    });
    // RACENO is disabled until JUSTTHESERACES is ticked, so the tick has to come before the race
    // numbers are typed.
    s.type("TITLE", "Third").tick("JUSTTHESERACES").expect("RACENO", "");
    s.type("RACENO", "1-2").press("OK").file(target);
    EXPECT_EQ(WinSaveResultsToXML(), 1);
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Save results as XML file");
    EXPECT_EQ(platform::ui::LastFileDialog().filter, "XML Files|*.xml");
    // The name offered comes from the open series file: club.blw gives club.xml.
    EXPECT_THAT(platform::ui::LastFileDialog().path, HasSubstr("club.xml"));
    // The typed title goes to the front and the earlier ones stay behind it: "First,Second"
    // becomes "Third,First,Second".
    EXPECT_EQ(se::SER.sertitle.str(), "Third,First,Second");
    EXPECT_EQ(se::SER.serpubincluderaces, 3);
    EXPECT_EQ(se::SER.serpubincludedrace.str(), "1-2");
    // The options are saved with the series: a change to save.
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(sv::GetSetting("Paths", "xml", ""), sv::FolderOf(target));
    km::test::ExpectWellFormedXml(target + ".xml");
    EXPECT_THAT(km::test::ReadBytes(target + ".xml"), HasSubstr("<sertitle>Third</sertitle>"));
}

TEST_F(ResultsXml, CancelWritesNothingAndKeepsTheOptions)
{
    se::SER.sertitle = "First";
    Script s;
    s.window("WinSaveResultsToXML").type("TITLE", "Other").press("CANCEL");
    // The window returns 2 for a cancel and 1 for a saved file.
    EXPECT_EQ(WinSaveResultsToXML(), 2);
    EXPECT_EQ(se::SER.sertitle.str(), "First");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ResultsXml, UploadHandsTheDocumentToTheSenderByItsOwnArgument)
{
    const std::string folder = File("program");
    std::filesystem::create_directories(folder);
    sv::SetProgramFolder(folder);
    // The file only has to exist for the sender to be found; the starter below takes the place of
    // running it.
    std::ofstream(folder + "/sendxml") << "#!/bin/sh\n";
    std::vector<std::vector<std::string>> started;
    platform::process::SetProgramStarter([&](const std::string& program, const std::vector<std::string>& args) {
        started.push_back(args);
        EXPECT_EQ(program, folder + "/sendxml");
        return true;
    });
    Script s;
    s.window("WinSaveResultsToXML").press("OK2").press("CANCEL");
    WinSaveResultsToXML();
    // Reset before the assertions: a failed ASSERT leaves the test at once, and the starter refers
    // to local variables that end with it.
    platform::process::SetProgramStarter(nullptr);
    sv::SetProgramFolder("");
    ASSERT_EQ(started.size(), 1U);
    ASSERT_EQ(started[0].size(), 1U);
    // The sole argument is the path of the document, which still exists after the window has
    // closed.
    km::test::ExpectWellFormedXml(started[0][0]);
}

TEST_F(ResultsXml, WithoutTheSenderTheUserIsToldWhereTheDocumentWasKept)
{
    sv::SetProgramFolder(File("empty"));
    // The program folder was not created by this test, so there is no sender in it and a start
    // would be an error.
    platform::process::SetProgramStarter([](const std::string&, const std::vector<std::string>&) {
        ADD_FAILURE() << "nothing is started";
        return false;
    });
    std::string told;
    Script s;
    s.window("WinSaveResultsToXML").press("OK2");
    s.window("WinMyMessage").run([&told](Window& w) { told = w.text("STR"); }).press("OK");
    s.window("WinSaveResultsToXML").press("CANCEL");
    WinSaveResultsToXML();
    platform::process::SetProgramStarter(nullptr);
    sv::SetProgramFolder("");
    EXPECT_THAT(told, HasSubstr("SendXML.exe not found"));
    // "saved in " is 9 characters long, and all the text after it is taken as the path.
    const std::string kept = told.substr(told.find("saved in ") + 9);
    km::test::ExpectWellFormedXml(kept);
    // The document is kept for the user to find, so the test has to delete it.
    std::filesystem::remove(kept);
}

} // namespace
} // namespace km::exchange::test
