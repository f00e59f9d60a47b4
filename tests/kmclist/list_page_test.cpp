#include <gtest/gtest.h>

#include <regex>

#include "kmclist/csv_list.h"
#include "kmclist/list_page.h"
#include "kmclist/sort_order.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

struct Fixture {
    km::test::TempDir dir;
    CompetitorModel model;
    Fixture() { ReadSeriesFile(test::StampedFixture(dir, test::KmcFixture("flights.blw")), model); }
};

// Grouped by flight, a page for each, a heading per flight and per short sail number, both
// signature columns.
ListOptions GroupedOptions()
{
    ListOptions options;
    options.breakOnFirstKey = true;
    options.headings = {true, true, false};
    options.caption = "Entry <List> & more";
    options.signatures.signOut = "Out <here>";
    return options;
}

std::vector<std::string> GroupedPage(Fixture& f, RowParity& parity)
{
    f.model.signOut = f.model.signIn = true;
    const SortState state = FillSortKeys(f.model, {f.model.columnOf("flight"), f.model.columnOf("sailno3"), 0});
    return CompetitorListPage(f.model, state, GroupedOptions(), DefaultStyleLines(), parity);
}

// The number of cells of each table row: the heading row's <th> and every other row's <td>.
std::vector<std::pair<std::string, int>> RowShapes(const std::vector<std::string>& page)
{
    std::vector<std::pair<std::string, int>> rows;
    for (const std::string& line : page) {
        if (line == "<tr>" || line == "<tr ") {
            rows.emplace_back("", 0);
        } else if (line.starts_with("<th>")) {
            rows.back().first = "head";
            ++rows.back().second;
        } else if (line.starts_with("<td")) {
            ++rows.back().second;
        }
    }
    return rows;
}

TEST(ListPage, GroupedPageMatchesItsGoldenFile)
{
    Fixture f;
    RowParity parity;
    test::ExpectGolden(test::Joined(GroupedPage(f, parity)), "flights-grouped.htm");
}

TEST(ListPage, EveryRowHasACellUnderEachHeading)
{
    Fixture f;
    RowParity parity;
    const auto rows = RowShapes(GroupedPage(f, parity));
    ASSERT_FALSE(rows.empty());
    int headings = 0;
    for (const auto& [kind, cells] : rows) {
        if (kind == "head") {
            headings = cells;
            continue;
        }
        EXPECT_EQ(cells, headings);
    }
    // Sail No, Short No, Boat, Helm, the BLANK column, Flight, Alt, Nett and the two signatures:
    // the exclude column is not shown.
    EXPECT_EQ(headings, 10);
}

TEST(ListPage, TitlesCaptionsAndValuesAreEscaped)
{
    Fixture f;
    RowParity parity;
    const std::string page = test::Joined(GroupedPage(f, parity));
    for (const char* raw : {"<Open>", "<Silver>", "<List>", "<here>", "<No>", "Fish & Chips", "\"Rat\""}) {
        EXPECT_EQ(page.find(raw), std::string::npos) << raw;
    }
    for (const char* escaped : {"<h1>Spring &lt;Open&gt; &amp; Trophy</h1>", "<h2>Brixham &quot;Harbour&quot;</h2>",
                                "Quick &lt;Silver&gt;", "<caption>Entry &lt;List&gt; &amp; more Page  1</caption>",
                                "<th>Out &lt;here&gt;</th>", "<th>Alt &lt;No&gt;</th>"}) {
        EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
    }
}

TEST(ListPage, SharedSailNumbersAreBoldAndNumbersHaveOneDecimal)
{
    Fixture f;
    RowParity parity;
    const std::string page = test::Joined(GroupedPage(f, parity));
    // 12 is Gold's sail number and Blue's alternative one (the excluded 12 counts too).
    EXPECT_NE(page.find("<td>\n<b>\n12\n</b>\n</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>\nGBR 12\n</td>\n<td>\n<b>\n 12\n</b>\n</td>"), std::string::npos)
        << "its short number 12 is shared";
    EXPECT_NE(page.find("<td>\n12.0\n</td>"), std::string::npos);
    // Café Olé has no points yet: its cell stays empty rather than showing 0.0.
    EXPECT_EQ(page.find("<td>\n0.0\n</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>\nGold\n</td>\n<td>\n\n</td>\n<td>\n\n</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>\n3.3\n</td>"), std::string::npos) << "3.25 to one decimal";
    EXPECT_EQ(OneDecimal("20.04"), "20.0");
    EXPECT_EQ(OneDecimal("abc"), "0.0");
}

TEST(ListPage, RowParityRunsOnFromOnePageToTheNext)
{
    Fixture f;
    RowParity parity;
    GroupedPage(f, parity); // six rows: the next one is odd again
    const std::string page = test::Joined(GroupedPage(f, parity));
    EXPECT_LT(page.find("class=\"odd\">"), page.find("class=\"even\">"));
    Fixture g;
    RowParity fresh;
    fresh.nextOdd = false;
    const std::string other = test::Joined(GroupedPage(g, fresh));
    EXPECT_LT(other.find("class=\"even\">"), other.find("class=\"odd\">"));
}

// A model of `n` competitors with one published column.
CompetitorModel Numbered(int n)
{
    CompetitorModel model;
    const int sailno = model.addKey("sailno");
    for (int i = 1; i <= n; ++i) {
        CompetitorRow row;
        model.setValue(row, sailno, std::to_string(i));
        model.rows.push_back(row);
    }
    model.columns.push_back({1, "SailNo", "", 40, true});
    return model;
}

std::vector<int> RowsPerTable(const std::vector<std::string>& page)
{
    std::vector<int> tables;
    for (const std::string& line : page) {
        if (line.starts_with("<table")) {
            tables.push_back(0);
        } else if (line == "<tr ") {
            ++tables.back();
        }
    }
    return tables;
}

TEST(ListPage, PageBreaksByLinesAndByTheFirstKey)
{
    CompetitorModel model = Numbered(40);
    ListOptions options;
    options.pageBreaks = true;
    options.itemsPerPage = 20;
    RowParity parity;
    SortState state = FillSortKeys(model, {0, 0, 0});
    EXPECT_EQ(RowsPerTable(CompetitorListPage(model, state, options, {}, parity)), (std::vector<int>{13, 18, 9}));

    // A new page at each change of the first key, never before the first competitor.
    CompetitorModel flights = Numbered(5);
    const int flight = flights.addKey("flight");
    for (std::size_t i = 0; i < 5; ++i) {
        flights.setValue(flights.rows[i], flight, i < 2 ? "Blue" : "Red");
    }
    ListOptions byKey;
    byKey.breakOnFirstKey = true;
    state = FillSortKeys(flights, {flight, 0, 0});
    EXPECT_EQ(RowsPerTable(CompetitorListPage(flights, state, byKey, {}, parity)), (std::vector<int>{2, 3}));
}

TEST(CsvList, MatchesItsGoldenFile)
{
    Fixture f;
    const SortState state = FillSortKeys(f.model, {f.model.columnOf("sailno3"), 0, 0});
    test::ExpectGolden(test::Joined(CsvListLines(f.model, state)), "flights-sailno3.csv");
}

TEST(CsvList, EveryLineHasAFieldUnderEachHeading)
{
    Fixture f;
    const SortState state = FillSortKeys(f.model, {f.model.columnOf("sailno4"), 0, 0});
    const std::vector<std::string> lines = CsvListLines(f.model, state);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Sail No,SailNoShort,Boat,Helm,,Flight,Alt <No>,Nett");
    // Fields counted as a spreadsheet reads them: commas outside quotes.
    for (const std::string& line : lines) {
        int fields = 1;
        bool quoted = false;
        for (const char c : line) {
            quoted = c == '"' ? !quoted : quoted;
            fields += c == ',' && !quoted ? 1 : 0;
        }
        EXPECT_EQ(fields, 8) << line;
    }
}

} // namespace
} // namespace kmclist
