// Import competitor list, driven by scripted input: names put together from first-name and
// last-name columns, the matching of lines against the series (sail number with nation, helm name,
// a chosen field), the list of new competitors, and the text encodings of the files users bring.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;

class ImportCompetitorList : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        services::PutSetting("CSVMap", "SailNo", "SailNo");
        services::PutSetting("CSVMap", "Nat", "Nat");
        services::PutSetting("CSVMap", "Helm", "HelmName");
        services::PutSetting("CSVMap", "Club", "Club");
    }
    // The Action page reached with the map as proposed.
    static Script& ToActionPage(Script& s, const std::string& file)
    {
        return s.window("WinImportCSVCompetitors").type("FILENAME", file).press("NEXT").press("NEXT").press("NEXT");
    }
    static std::string HelmOf(long n) { return se::COMQ.at(n).HELMNAME.str(); }
};

TEST_F(ImportCompetitorList, FirstAndLastNameColumnsMakeTheHelmNameInEitherOrder)
{
    for (const char* bytes : {"First,Last\r\nJo,Ray\r\n", "Last,First\r\nRay,Jo\r\n"}) {
        const bool firstFirst = bytes[0] == 'F';
        Script s;
        s.window("WinImportCSVCompetitors").type("FILENAME", Csv("n.csv", bytes)).press("NEXT").press("NEXT");
        s.pick("MAPCOLQ", 1, Key::MouseRight).popup(firstFirst ? "HELMFIRSTNAME" : "HELMLASTNAME");
        s.pick("MAPCOLQ", 2, Key::MouseRight).popup(firstFirst ? "HELMLASTNAME" : "HELMFIRSTNAME");
        s.press("NEXT").tick("DELETESERIES", true).expect("NEXT", "Fi&nish").press("NEXT");
        EXPECT_EQ(WinImportCSVCompetitors(), 1);
        ASSERT_EQ(se::COMQ.records(), 1) << bytes;
        EXPECT_EQ(HelmOf(1), "Jo Ray") << bytes;
        EXPECT_EQ(se::RACQ.records(), 3) << "races stay";
        EXPECT_EQ(se::RESQ.records(), 3) << "a blank result in each race";
    }
    // A last name alone has no blank in front.
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", Csv("l.csv", "Last\r\nRay\r\n")).press("NEXT").press("NEXT");
    s.pick("MAPCOLQ", 1, Key::MouseRight).popup("HELMLASTNAME").press("NEXT").press("NEXT");
    EXPECT_EQ(WinImportCSVCompetitors(), 1);
    EXPECT_EQ(HelmOf(se::COMQ.records()), "Ray");
    EXPECT_EQ(services::GetSetting("CSVMap", "Last", ""), "HelmName-2");
}

struct MatchCase {
    const char* name;
    const char* bytes;
    bool sail;
    bool helm;
    int added; // lines imported as new competitors
};

TEST_F(ImportCompetitorList, ALineIsSkippedOnlyWhenOneCompetitorPassesEveryTickedTest)
{
    const MatchCase cases[] = {
        {"sail number matches", "SailNo\r\nGBR 202\r\n", true, false, 0},
        {"case counts", "SailNo\r\ngbr 202\r\n", true, false, 1},
        {"same sail number in another nation", "SailNo,Nat\r\nGBR 202,IRL\r\nGBR 202,GBR\r\n", true, false, 1},
        {"helm name matches", "Helm\r\nTom Brown\r\n", false, true, 0},
        // Tom Brown sails GBR 202, not GBR 101: no one competitor passes both tests.
        {"helm and sail number of two competitors", "Helm,SailNo\r\nTom Brown,GBR 101\r\n", true, true, 1},
        {"helm and sail number of one competitor", "Helm,SailNo\r\nTom Brown,GBR 202\r\n", true, true, 0},
        {"no test ticked", "SailNo\r\nGBR 999\r\n", false, false, 0},
    };
    for (const MatchCase& c : cases) {
        const long before = se::COMQ.records();
        Script s;
        ToActionPage(s, Csv("m.csv", c.bytes)).tick("DELETESERIES", false).tick("MERGECOMPETITORS", true);
        s.tick("MATCHSAILNO", c.sail).tick("MATCHHELMNAME", c.helm).tick("MATCHCUSTOM", false);
        s.expect("NEXT", "&Next >").press("NEXT");
        s.expect("STRNEW", std::to_string(c.added) + " New Competitors").expect("NEXT", "Fi&nish").press("NEXT");
        EXPECT_EQ(WinImportCSVCompetitors(), 1) << c.name;
        EXPECT_EQ(se::COMQ.records(), before + c.added) << c.name;
        // The added competitors are removed again, so that each case starts from the club series.
        while (se::COMQ.records() > before) {
            se::DeleteCompetitor(se::COMQ.at(se::COMQ.records()).HANDLE);
        }
    }
}

TEST_F(ImportCompetitorList, TheGuessMapsAClubsEntryListHeadingsToTheFieldsTheyName)
{
    // Nothing remembered for these headings: the guess button maps them. The column table stands in
    // code order, so AltSailNo comes before SailNo, HelmAddress before HelmName and CrewEmail before
    // HelmEmail, and each of these holds the heading's word.
    const std::string headings = "SailNo,Helm,Club,Nation,Boat,HelmEmail,Sail,Crew,Email";
    for (std::size_t at = 0; at < headings.size();) {
        const std::size_t end = std::min(headings.find(',', at), headings.size());
        services::PutSetting("CSVMap", headings.substr(at, end - at), "IGNORE");
        at = end + 1;
    }
    const std::string file =
        Csv("g.csv", headings + "\r\nGBR 9,Jo Ray,RYC,GBR,Kite,jo@example.org,GBR 9,Al Day,jo@example.org\r\n");
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", file).press("NEXT").press("NEXT");
    s.run([](platform::ui::Window& w) { EXPECT_EQ(w.cell("MAPCOLQ", 1, 2), "Not mapped"); });
    s.press("BUTTON7").run([](platform::ui::Window& w) {
        const char* expected[] = {"SailNo",    "HelmName", "Club",     "Nat",      "Boat",
                                  "HelmEmail", "SailNo",   "CrewName", "HelmEmail"};
        for (int row = 1; row <= 9; ++row) {
            EXPECT_EQ(w.cell("MAPCOLQ", row, 2), expected[row - 1]) << w.cell("MAPCOLQ", row, 1);
        }
    });
    s.press("NEXT").tick("DELETESERIES", true).press("NEXT");
    EXPECT_EQ(WinImportCSVCompetitors(), 1);
    ASSERT_EQ(se::COMQ.records(), 1);
    const se::ComRecord& added = se::COMQ.at(1);
    EXPECT_EQ(se::GetCompField(added, "SailNo"), "GBR 9");
    EXPECT_EQ(se::GetCompField(added, "HelmName"), "Jo Ray");
    EXPECT_EQ(se::GetCompField(added, "CrewName"), "Al Day");
    EXPECT_EQ(se::GetCompField(added, "Nat"), "GBR");
    EXPECT_EQ(se::GetCompField(added, "HelmEmail"), "jo@example.org");
    EXPECT_EQ(se::GetCompField(added, "HelmAddress"), "");
    EXPECT_EQ(services::GetSetting("CSVMap", "Helm", ""), "HelmName");
}

TEST_F(ImportCompetitorList, AnIgnoredColumnIsNoCustomMatchField)
{
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", Csv("c.csv", "SailNo,X\r\nGBR 9,1\r\n")).press("NEXT");
    s.press("NEXT").press("BUTTON8").press("NEXT").tick("DELETESERIES", false).tick("MERGECOMPETITORS", true);
    s.tick("MATCHCUSTOM", true).pick("MATCHFIELD", "IGNORE").press("NEXT");
    km::test::AnswerMyMessage(s, "Invalid Custom Match Field IGNORE");
    s.window("WinImportCSVCompetitors").press("CANCEL");
    EXPECT_EQ(WinImportCSVCompetitors(), 2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ImportCompetitorList, AccentedNamesArriveFromUtf8AndWindows1252Files)
{
    for (const char* fixture : {"csv/entries-utf8-bom.csv", "csv/entries-utf8.csv", "csv/entries-cp1252.csv"}) {
        Script s;
        ToActionPage(s, km::test::FixturePath(fixture)).tick("DELETESERIES", true).press("NEXT");
        EXPECT_EQ(WinImportCSVCompetitors(), 1) << fixture;
        ASSERT_EQ(se::COMQ.records(), 2) << fixture;
        EXPECT_EQ(HelmOf(1), "Jos\xE9 M\xFCller") << fixture;
        EXPECT_EQ(se::COMQ.at(2).CLUB.str(), "Cr\xE8me SC") << fixture;
    }
}

TEST_F(ImportCompetitorList, AFileWithCharactersThatCannotBeStoredIsRefusedByLine)
{
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", km::test::FixturePath("csv/entries-unconvertible.csv"));
    s.press("NEXT");
    km::test::AnswerMessageList(s, "Line 3:");
    s.window("WinImportCSVCompetitors").expect("NEXT", "&Next >").press("CANCEL");
    EXPECT_EQ(WinImportCSVCompetitors(), 2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ImportCompetitorList, ABinaryFileIsToldAndLeavesNoTrace)
{
    // A picture: its Ctrl-Z in the first line leaves "\x89PNG" looking like the one column name.
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x02\x80\0\0\x01\xE0\x08\x06\0\0\0", 29);
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", Csv("photo.csv", png)).press("NEXT");
    s.message("cannot find any CSV data in this file; please check it's format");
    s.window("WinImportCSVCompetitors").expect("NEXT", "&Next >").press("CANCEL");
    EXPECT_EQ(WinImportCSVCompetitors(), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(services::GetSetting("CSVMap", "\x89PNG", "none"), "none");
}

TEST_F(ImportCompetitorList, QuotedFieldsKeepTheirDelimitersQuotesAndLineBreaks)
{
    Script s;
    ToActionPage(s, km::test::FixturePath("csv/entries.csv")).message("Some CSV fields are not mapped"); // Notes
    s.window("WinImportCSVCompetitors").press("BUTTON8").press("NEXT").tick("DELETESERIES", true).press("NEXT");
    EXPECT_EQ(WinImportCSVCompetitors(), 1);
    ASSERT_EQ(se::COMQ.records(), 3);
    EXPECT_EQ(se::COMQ.at(2).CLUB.str(), "Lake \"North\" SC");
    EXPECT_EQ(se::COMQ.at(3).SAILNO.str(), "56");
}

// A Ctrl-Z inside a quoted value is taken out as the other characters below a space are, and the
// lines after it are read: every entry arrives. A line break inside quotes reads as one blank.
TEST_F(ImportCompetitorList, ACtrlZInsideQuotesEndsNothingAndLineBreaksReadAsBlanks)
{
    services::PutSetting("CSVMap", "Boat", "Boat");
    services::PutSetting("CSVMap", "Paid", "Paid");
    services::PutSetting("CSVMap", "Address", "HelmAddress");
    Script s;
    ToActionPage(s, km::test::FixturePath("csv/entries-ctrl-z-in-quotes.csv")).tick("DELETESERIES", true);
    s.press("NEXT");
    EXPECT_EQ(WinImportCSVCompetitors(), 1);
    ASSERT_EQ(se::COMQ.records(), 18);
    const se::ComRecord& delta = se::COMQ.at(16);
    EXPECT_EQ(delta.BOAT.str(), "Delta");
    EXPECT_EQ(delta.SAILNO.str(), "104");
    EXPECT_EQ(delta.HELMNAME.str(), "Dan");
    EXPECT_EQ(delta.CLUB.str(), "Club D");
    EXPECT_EQ(delta.PAID.str(), "y");
    EXPECT_EQ(se::COMQ.at(18).BOAT.str(), "Romeo");
    EXPECT_EQ(HelmOf(3), "Bob Jones");
    EXPECT_EQ(se::GetCompField(se::COMQ.at(3), "HelmAddress"), "1 High St Town");
}

// A Ctrl-Z outside quotes with lines after it is told by its line, and nothing is imported; one at the
// end of the file is not told.
TEST_F(ImportCompetitorList, AnEarlyEndMarkIsToldAndNothingIsImported)
{
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVCompetitors").type("FILENAME", Csv("z.csv", "SailNo,Helm\r\n7,Ann\x1A\r\n8,Bob\r\n"));
    s.press("NEXT");
    km::test::AnswerMessageList(s, "This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line 2: the lines "
                                   "after that line were not read.");
    s.window("WinImportCSVCompetitors").expect("NEXT", "&Next >").press("CANCEL");
    EXPECT_EQ(WinImportCSVCompetitors(), 2);
    EXPECT_EQ(Snapshot(), before);

    Script t;
    ToActionPage(t, Csv("e.csv", "SailNo,Helm\r\n7,Ann\r\n8,Bob\r\n\x1A")).tick("DELETESERIES", true).press("NEXT");
    EXPECT_EQ(WinImportCSVCompetitors(), 1);
    ASSERT_EQ(se::COMQ.records(), 2);
    EXPECT_EQ(HelmOf(2), "Bob");
}

} // namespace
} // namespace km::exchange::test
