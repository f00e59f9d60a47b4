// The person queries against a local web server with canned replies: the ids of the selected rows
// asked for in batches, the selection rules of the button and of the grid menu, the persons and the
// grid brought up to date with the trace of the fetch, and the search by name.
#include "fedlink/person_queries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files/run_files.h"
#include "platform/ui/script.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace fedlink {
namespace {

using platform::ui::Script;

// The column numbers around it: AddPerson fills 1 with the nation, 2 with the sail number and 3
// with the name, and the fetch writes given name, family name and gender to 6, 7 and 8.
constexpr int kIdColumn = 5;

// The Sailor ISAFID page's grid as the queries see it, recording what they do to it. Recolouring
// follows the automatic rule's simplest case: green when the federation gave a family name.
class FakeGrid : public SailorGrid {
public:
    // The list must be the one inside the state given to the queries, since colourRow judges the
    // names the fetch has just stored there.
    explicit FakeGrid(cComp& people) : people_(people) {}

    // Filled in the order first column, last column, first row, last row, current row, current
    // column.
    Selection sel;
    std::map<std::pair<int, int>, std::string> cells;
    std::map<int, int> painted; // row: colour number
    // A list and not a set, so that the order of the rows and a row coloured twice would show.
    std::vector<int> recoloured;
    int redraws = 0;

    Selection selection() const override { return sel; }
    std::string cellText(int row, int column) const override
    {
        const auto it = cells.find({row, column});
        // A cell that was not written reads as empty, so a test can expect "" for a cell the fetch
        // left alone.
        return it == cells.end() ? std::string() : it->second;
    }
    void setCellText(int row, int column, const std::string& text) override { cells[{row, column}] = text; }
    void paintIdCell(int row, int colourNumber) override { painted[row] = colourNumber; }
    void colourRow(int row) override
    {
        recoloured.push_back(row);
        CompRecord& person = people_.at(people_.FINDROW(row));
        // These numbers end up in the last field of the trace. The 4 expected there for a found
        // person therefore also proves that the name is stored before the row is coloured, and the
        // row coloured before its trace line is written.
        person.COLOUR = person.LASTNAME.empty() ? 0 : 4;
    }
    void redraw() override { ++redraws; }

private:
    cComp& people_;
};

// Rows first to last of the id column alone, with the current cell on the first of them.
SailorGrid::Selection IdRows(int first, int last)
{
    return {kIdColumn, kIdColumn, first, last, first, kIdColumn};
}

// A newline at the end adds no empty line: "a\nb\n" gives a and b, and an empty text gives no
// lines, which is how a test sees that nothing was asked.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        // Without a further newline end is npos, and substr cuts the oversized length down to the
        // rest of the text.
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class PersonQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies need no check of
        // their own.
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        state_.feedAddress = web_.url("");
        state_.tempFolder = temp_.path();
        // Every status text is kept in order, which lets a test look for one along the way or
        // check the last.
        state_.status = [this](const std::string& text) { statuses_.push_back(text); };
    }

    // A person on the next row of the grid, as the series exchange fills both.
    void AddPerson(const std::string& name, const std::string& id)
    {
        const std::int32_t i = state_.people.ADDCOMP();
        CompRecord& person = state_.people.at(i);
        person.NAME = name;
        person.ISAFID = id;
        person.NOC = "GBR";
        // The first person gets 101, the number the trace test expects.
        person.SAILNO = std::to_string(100 + i);
        // Index and row are the same number here, so tests can use people.at(row) directly.
        person.ROW = i;
        grid_.cells[{i, 1}] = person.NOC;
        grid_.cells[{i, 2}] = person.SAILNO;
        grid_.cells[{i, 3}] = name;
        grid_.cells[{i, kIdColumn}] = id;
    }

    std::vector<std::string> Queries() const { return Lines(web_.gets()); }
    // The whole text has to agree, including a blank at its end as in "No Persons Found ".
    bool Told(const std::string& status) const
    {
        return std::find(statuses_.begin(), statuses_.end(), status) != statuses_.end();
    }

    km::test::TempDir site_;
    km::test::TempDir temp_;
    // Declared after site_ because members are built in this order and the server needs the
    // folder's path.
    km::test::WebTestServer web_{site_.path()};
    FedlinkState state_;
    // Must follow state_, whose list of persons it refers to.
    FakeGrid grid_{state_.people};
    std::vector<std::string> statuses_;
};

const char* const kIdQuery = "/query?type=Person&IFPersonID=";

// The batches break at row numbers and not after a number of ids: rows 1 to 99, 100 to 199 and 200
// to 250. Rows left out are not made up for from the next batch, so the three queries carry 98, 98
// and 51 ids.
TEST_F(PersonQueryTest, RowsOneTo250AreAskedForInThreeBatchesOfTheirLongIdsOnly)
{
    // Ids of 4 and 5 characters and blank ones are never asked for; an id with characters that mean
    // something in an address goes encoded.
    const std::map<int, std::string> odd = {{50, "GB12"}, {120, ""}, {150, "GBR15"}, {7, "GBR&X=7?"}, {199, "GBR 199"}};
    // The characters inside an id are encoded, while the commas between ids go as they are.
    const std::map<int, std::string> encoded = {{7, "GBR%26X%3D7%3F"}, {199, "GBR%20199"}};
    for (int row = 1; row <= 250; ++row) {
        const auto it = odd.find(row);
        // Ordinary rows get ids of eight characters, from GBR10001 on row 1 to GBR10250.
        AddPerson("Sailor " + std::to_string(row), it != odd.end() ? it->second : "GBR" + std::to_string(10000 + row));
    }
    web_.page("query", "<SailingXRR/>");
    grid_.sel = IdRows(1, 250);
    EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, false), 1);

    std::vector<std::string> expected;
    for (const auto& [first, last] : {std::pair{1, 99}, std::pair{100, 199}, std::pair{200, 250}}) {
        std::string ids;
        for (int row = first; row <= last; ++row) {
            if (row == 50 || row == 120 || row == 150) {
                continue;
            }
            const auto special = encoded.find(row);
            ids += (ids.empty() ? "" : ",") +
                   (special != encoded.end() ? special->second : "GBR" + std::to_string(10000 + row));
        }
        expected.push_back(kIdQuery + ids);
    }
    const auto queries = Queries();
    EXPECT_EQ(queries, expected);
    for (const auto& query : queries) {
        EXPECT_NE(query.back(), ',');
    }
}

TEST_F(PersonQueryTest, WithNothingSelectedTheButtonFetchesEveryRowAndTheMenuOnlyTheCurrentIdCell)
{
    AddPerson("Ann Smith", "GBRAS1");
    AddPerson("Bob Jones", "GBRBJ2");
    AddPerson("Cat Brown", "GBRCB3");
    web_.page("query", "<SailingXRR/>");
    struct Case {
        bool button;
        int currentColumn;
        // Empty when the call is to be refused, in which case the message is expected and the
        // result is 0.
        std::vector<std::string> queries;
    };
    const Case cases[] = {
        {true, 3, {std::string(kIdQuery) + "GBRAS1,GBRBJ2,GBRCB3"}},
        {false, kIdColumn, {std::string(kIdQuery) + "GBRBJ2"}},
        {false, 3, {}},
    };
    for (const Case& c : cases) {
        // The server's record of requests is deleted so that each case sees its own queries and
        // not those before it.
        std::remove((site_.path() + "/gets.txt").c_str());
        // Zeros in the first four fields mean that nothing is selected; the current cell is on row
        // 2, which is why the menu asks for Bob's id.
        grid_.sel = {0, 0, 0, 0, 2, c.currentColumn};
        // The expected message has to be scripted before the call that shows it.
        Script s;
        if (c.queries.empty()) {
            s.message("Please select the ISAF ID's to search");
        }
        EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, c.button), c.queries.empty() ? 0 : 1);
        EXPECT_EQ(Queries(), c.queries) << c.button << " " << c.currentColumn;
        EXPECT_TRUE(s.finished());
    }
}

TEST_F(PersonQueryTest, ASelectionBeyondTheIdColumnIsRefusedWithoutAQuery)
{
    AddPerson("Ann Smith", "GBRAS1");
    for (const bool button : {true, false}) {
        // Columns 4 to 5 include the id column, but one column too many is enough for a refusal,
        // from the button as from the menu.
        grid_.sel = {4, 5, 1, 1, 1, 5};
        Script s;
        s.message("Please just select from the ISAFID column");
        EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, button), 0);
        EXPECT_TRUE(s.finished());
    }
    EXPECT_TRUE(Queries().empty());
    EXPECT_EQ(grid_.redraws, 0);
}

// Persons are matched by id and not by position: the reply opens with somebody nobody asked for,
// who must not land on Ann's row.
TEST_F(PersonQueryTest, TheReplyFillsThePersonsAndTheGridAndShortIdsArePaintedRedAndTraced)
{
    AddPerson("Ann Smith", "GBRAS1");
    AddPerson("Bob Jones", "AB12");
    AddPerson("Cat Brown", "");
    AddPerson("Dirk van Dijk", "NEDDD4"); // the feed does not know him
    web_.page("query", R"(<?xml version="1.0" encoding="UTF-8"?>
<SailingXRR>
  <Person IFPersonID="ZZZZZZ9" FamilyName="NOBODY" GivenName="HERE" NOC="USA" Gender="M"/>
  <Person IFPersonID="GBRAS1" FamilyName="VAN DER BERG" GivenName="ANNA MARIA" NOC="GBR" Gender=" F ">
    <Other Type="DOB" Value="1990-04-01"/>
  </Person>
</SailingXRR>
)");
    grid_.sel = IdRows(1, 4);
    EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, false), 1);

    EXPECT_EQ(Queries(), (std::vector<std::string>{std::string(kIdQuery) + "GBRAS1,NEDDD4"}));
    const CompRecord& ann = state_.people.at(1);
    EXPECT_EQ(ann.FIRSTNAM, "Anna-Maria");
    EXPECT_EQ(ann.LASTNAME, "van Der Berg");
    // The person keeps the gender as the feed wrote it, blanks included, while the cell below
    // shows it trimmed.
    EXPECT_EQ(ann.GENDERI, " F ");
    EXPECT_EQ(ann.DOB, "1990-04-01");
    EXPECT_EQ(grid_.cellText(1, 6), "Anna-Maria");
    EXPECT_EQ(grid_.cellText(1, 7), "van Der Berg");
    EXPECT_EQ(grid_.cellText(1, 8), "F");
    EXPECT_TRUE(state_.people.at(4).LASTNAME.empty());
    // Every row that was asked for is recoloured, also Dirk's, whom the reply does not name; the
    // short ids on rows 2 and 3 are passed over.
    EXPECT_EQ(grid_.recoloured, (std::vector<int>{1, 4}));
    EXPECT_EQ(grid_.painted, (std::map<int, int>{{2, 3}})); // the blank id is traced, not painted
    // One redraw serves the whole fetch, however many rows it touched.
    EXPECT_EQ(grid_.redraws, 1);
    EXPECT_TRUE(Told("Processing ID GBRAS1"));
    EXPECT_TRUE(Told("All Competitors processed"));

    // One line per selected row in grid order: nation, sail number, id, name, given name, family
    // name and colour number. A row with a short id leaves its names empty and ends in "Too short"
    // instead of a colour.
    EXPECT_EQ(km::test::ReadBytes(temp_.file("TempISAF.csv")),
              "\"GBR\",\"101\",\"GBRAS1\",\"Ann Smith\",\"Anna-Maria\",\"van Der Berg\",\"4\"\r\n"
              "\"GBR\",\"102\",\"AB12\",\"\",\"\",\"\",\"Too short\"\r\n"
              "\"GBR\",\"103\",\"\",\"\",\"\",\"\",\"Too short\"\r\n"
              "\"GBR\",\"104\",\"NEDDD4\",\"Dirk van Dijk\",\"\",\"\",\"0\"\r\n");
}

// A root without persons is a valid answer, so the call returns 1, unlike a reply that cannot be
// read.
TEST_F(PersonQueryTest, AnEmptyReplyFindsNobodyAndChangesNoPerson)
{
    AddPerson("Ann Smith", "GBRAS1");
    web_.page("query", "<?xml version=\"1.0\"?><SailingXRR/>");
    grid_.sel = IdRows(1, 1);
    EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, false), 1);
    EXPECT_TRUE(Told("No Persons Found "));
    EXPECT_TRUE(state_.people.at(1).LASTNAME.empty());
    EXPECT_EQ(grid_.cellText(1, 7), "");
}

TEST_F(PersonQueryTest, AFeedThatGivesNoReplyStopsTheWholeFetchWithTheOpenError)
{
    // 150 rows need two batches, 1 to 99 and 100 to 150, so the single query counted below shows
    // that the second was not sent.
    for (int row = 1; row <= 150; ++row) {
        AddPerson("Sailor", "GBR" + std::to_string(10000 + row));
    }
    grid_.sel = IdRows(1, 150); // no "query" page: the server answers 404
    Script s;
    s.message("Error opening file " + temp_.file("TempISAF.xml"));
    EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, false), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(Queries().size(), 1u);
    EXPECT_EQ(statuses_.back(), "Error fetching data from ISAF ");
    // No trace may be left behind, as it would look like the record of a fetch that took place.
    EXPECT_FALSE(std::ifstream(temp_.file("TempISAF.csv")).good());
    EXPECT_EQ(grid_.redraws, 0);
}

// A reply that cannot be read is no federation that knows nobody: the user is told, the fetch stops
// there, and no person, cell or colour changes, not even from what came before the fault.
TEST_F(PersonQueryTest, AReplyThatCannotBeReadStopsTheFetchAndChangesNothing)
{
    // A complete person ahead of the fault: had the fetch applied persons as it read them, Ann's
    // name would already be stored.
    const std::string ann = "<Person IFPersonID=\"GBRAS1\" FamilyName=\"SMITH\" GivenName=\"ANN\" Gender=\"F\"/>";
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"not XML", "<html><body>Service unavailable</body>"},
        {"a document type declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE SailingXRR [<!ENTITY e \"x\">]>\n<SailingXRR>" + ann + "</SailingXRR>"},
        {"cut short after a person", "<SailingXRR>" + ann + "<Person IFPersonID=\"GB"},
    };
    // One person for each thing that could change: names to fill in, a colour chosen by the user
    // and a short id to paint red. They are set up once for all cases, so a change made by one
    // case would also show in the next.
    AddPerson("Ann Smith", "GBRAS1");
    AddPerson("Bob Jones", "GBRBJ2");
    AddPerson("Cat Brown", "AB12");
    state_.people.at(2).COLOUR = 3; // the user's green
    for (const auto& c : cases) {
        web_.page("query", c.reply);
        grid_.sel = IdRows(1, 3);
        Script s;
        s.message("The reply from ISAF could not be read");
        // Called as the button, but with rows selected, so that both ways into the fetch are
        // covered by these tests of failure.
        EXPECT_EQ(FRMISAFID_FETCHBYID(state_, grid_, true), 0) << c.what;
        EXPECT_TRUE(s.finished()) << c.what;
        EXPECT_EQ(statuses_.back(), "The reply from ISAF could not be read") << c.what;
        EXPECT_TRUE(grid_.recoloured.empty()) << c.what;
        EXPECT_TRUE(grid_.painted.empty()) << c.what; // not even the short id
        EXPECT_EQ(grid_.redraws, 0) << c.what;
        EXPECT_EQ(grid_.cellText(1, 7), "") << c.what;
        EXPECT_TRUE(state_.people.at(1).LASTNAME.empty()) << c.what;
        EXPECT_EQ(state_.people.at(1).COLOUR, 0) << c.what;
        EXPECT_EQ(state_.people.at(2).COLOUR, 3) << c.what;
        EXPECT_FALSE(std::ifstream(temp_.file("TempISAF.csv")).good()) << c.what;
    }
}

TEST_F(PersonQueryTest, TheNameSearchSendsItsTextsEncodedAndLeavesTheReplyOpen)
{
    web_.page("query", "<SailingXRR><Person IFPersonID=\"IRLAO1\" FamilyName=\"O'NEIL\"/></SailingXRR>");
    state_.search.familyName = "O'Neil & Co";
    state_.search.givenName = "Anne Marie";
    state_.search.nationality = "IRL";
    // A blank gender is still sent, as %20, and not left out of the query.
    state_.search.gender = " ";
    EXPECT_TRUE(FINDICOM(state_));
    EXPECT_EQ(Queries(),
              (std::vector<std::string>{
                  "/query?type=Person&FamilyName=O%27Neil%20%26%20Co&GivenName=Anne%20Marie&NOC=IRL&Gender=%20"}));
    EXPECT_EQ(statuses_, (std::vector<std::string>{"Fetching data from ISAF...", "Data fetched from ISAF "}));
    // The search only opens the reply; its persons are read one by one afterwards, so without an
    // open reply the rest of the test would have nothing to read.
    ASSERT_NE(state_.personReply, nullptr);
    EXPECT_FALSE(state_.search.replyEnded);
    // Reads the next person of the open reply into state_.search, with the name already in its
    // shown form: O'NEIL becomes O'Neil.
    EXTRPERS(state_);
    EXPECT_EQ(state_.search.ISAFID, "IRLAO1");
    EXPECT_EQ(state_.search.LASTNAME, "O'Neil");
}

TEST_F(PersonQueryTest, AFamilyNameOfOneLetterIsNotSearchedAndTheOldReplyIsGone)
{
    // A reply from an earlier search. It has to go even though no query is sent, or its person
    // could be listed as the result of this one.
    ASSERT_FALSE(platform::files::WriteNewFile(temp_.file("TempISAF.xml"),
                                               "<SailingXRR><Person IFPersonID=\"OLD\"/></SailingXRR>")
                     .failed());
    state_.search.familyName = "S";
    Script s;
    s.message("No Persons Found");
    EXPECT_FALSE(FINDICOM(state_));
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(Queries().empty());
    EXPECT_FALSE(std::ifstream(temp_.file("TempISAF.xml")).good());
    EXPECT_EQ(statuses_, (std::vector<std::string>{"No Data fetched from ISAF "}));
    EXPECT_EQ(state_.personReply, nullptr);
    // With no reply open and this flag set, a loop that reads persons until the end stops before
    // its first step.
    EXPECT_TRUE(state_.search.replyEnded);
}

} // namespace
} // namespace fedlink
