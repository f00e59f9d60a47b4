/*
 * Checks the text that points, ranks, race results and competitor fields become in a grid or page
 * cell. The base fixture links one competitor, one race and one result by handle and keeps the
 * scoring system in its record buffer, so a test changes a current record or a global option and
 * reads the text again. Points and rank keys are also compared with the picture formatter over
 * many values. A second fixture adds the default columns and a filled competitor entry, which is
 * passed as an argument or copied to COMQ.rec to check escaping, links, flags and cells that are
 * made once and used repeatedly.
 */
#include "keelmark/series/cell_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/editing/global_options.h"
#include "keelmark/series/col.h"
#include "keelmark/services/text.h"
#include "platform/pictures/pictures.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

using km::series::SCRQ;

// Leaves competitor 2, race 3 and the result that joins them current in their record buffers.
// Tests that set only a buffer field, as with SCRQ.rec or COMQ.rec, steer the formatting without
// writing to the table.
class CellFormat : public SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        // The code format table is global, so it is emptied before the one format goes in. "p c"
        // means points, then code, which is why a DNF worth 23.0 reads "23.0 DNF" further down.
        km::editing::CODEFORMATQ.free();
        km::editing::CODEFORMATQ.rec.CODE = "Default";
        km::editing::CODEFORMATQ.rec.FORMAT = "p c";
        km::editing::CODEFORMATQ.rec.KEYCODE = "default";
        km::editing::CODEFORMATQ.add();
        // The scoring system is set in the buffer and not added: formatting reads the places and
        // the zero suppression from SCRQ.rec, so a test switches them by assigning to the buffer
        // between calls.
        SCRQ.clearRecord();
        SCRQ.rec.HANDLE = 1;
        SCRQ.rec.POINTSPLACES = "1";
        SCRQ.rec.SUPPRESSZERO = "No";
        SER.serelapsedview = 1;
        COMQ.clearRecord();
        COMQ.rec.HANDLE = 2;
        COMQ.add(ComByHandle);
        RACQ.clearRecord();
        RACQ.rec.HANDLE = 3;
        RACQ.rec.RANK = 1;
        RACQ.add(RacByHandle);
        RESQ.clearRecord();
        // These handles must match the competitor and the race added above, since the result names
        // them by nothing else.
        RESQ.rec.COMHANDLE = 2;
        RESQ.rec.RACHANDLE = 3;
        RESQ.add(ResByHandles);
    }
    // The cell of a result with these fields in a view.
    static std::string Cell(std::int32_t view, const std::function<void(ResRecord&)>& fill, const char* mode = "s")
    {
        SER.serelapsedview = view;
        // The table holds a single result, loaded, edited and put back, so the stored row and
        // RESQ.rec agree when the text is made. Fields set by an earlier call stay in the row, so
        // a later fill has to reset what it does not want.
        RESQ.get(1);
        fill(RESQ.rec);
        RESQ.put();
        return ResultCellText(mode);
    }
};

TEST_F(CellFormat, OrdinalRanks)
{
    // Numbers ending in 11, 12 or 13 take "th", 111 included, while 21, 102 and 23 go by their
    // last digit. A rank that is not a number comes back as it is.
    const std::pair<const char*, const char*> cases[] = {{"1", "1st"},     {"11", "11th"}, {"12", "12th"},
                                                         {"13", "13th"},   {"21", "21st"}, {"102", "102nd"},
                                                         {"111", "111th"}, {"23", "23rd"}, {"DNQ", "DNQ"}};
    for (const auto& [rank, shown] : cases) {
        EXPECT_EQ(AddOrdinal(rank), shown) << rank;
    }
    // Zero turns the suffix off. The option is global; FieldCells sets it back to 1 for its own
    // tests.
    km::editing::Options.FormatPos = 0;
    EXPECT_EQ(AddOrdinal("2"), "2");
}

TEST_F(CellFormat, PointsFollowTheScoringSystemsDecimals)
{
    // Suppression works after rounding to one decimal: "7" would be "7.0" and loses the empty
    // decimal, while 7.26 becomes 7.3 and keeps its digit. Thousands are grouped, and codes and
    // empty text pass through.
    SCRQ.rec.SUPPRESSZERO = "Yes";
    EXPECT_EQ(FormatPoints("7"), "7");
    EXPECT_EQ(FormatPoints("7.26"), "7.3");
    EXPECT_EQ(FormatPoints("1234"), "1,234");
    EXPECT_EQ(FormatPoints("DNF"), "DNF");
    EXPECT_EQ(FormatPoints(""), "");
    SCRQ.rec.SUPPRESSZERO = "No";
    EXPECT_EQ(FormatPoints("7"), "7.0");
}

// Points as the grid and the pages show them, for the scoring system's decimals and zero suppression
// as they change from one call to the next.
TEST_F(CellFormat, PointsShowTheDecimalsOfTheCurrentSystem)
{
    // The places are text, as the scoring system holds them, so blank, padded and suffixed
    // settings can be tried as well as plain digits.
    struct Case {
        const char* places;
        const char* suppressZero;
        const char* points;
        const char* shown;
    };
    // The result has ten characters to fit in: "123,456.25" fills them exactly, while 12345678.9
    // would need thirteen and gives ten "#". Blank places mean none, so 7.5 shows 8. With "2B" a
    // zero shows nothing. -0.04 rounds to 0.0 and loses its sign. Blanks around a number are
    // dropped, but " 12 x" is no number and keeps its own.
    const Case cases[] = {
        {"2", "No", "2.675", "2.68"},
        {"2", "No", "-3.5", "-3.50"},
        {"2", "No", "12345678.9", "##########"},
        {"2", "No", "123456.25", "123,456.25"},
        {"", "No", "7.5", "8"},
        {"0", "No", "1234", "1,234"},
        {" 1 ", "No", "0.04", "0.0"},
        {"1", "No", "-0.04", "0.0"},
        {"3", "Yes", "10.500", "10.5"},
        {"1", "Yes", "10", "10"},
        {"1", "Yes", "0", "0"},
        {"0", "Yes", "100", "100"},
        {"2B", "No", "0", ""},
        {"2B", "No", "1.5", "1.50"},
        {"1", "No", "  7.25  ", "7.3"},
        {"1", "No", "DNC", "DNC"},
        {"1", "No", " 12 x", " 12 x"},
        {"1", "No", "\t", ""},
        {"20", "No", "1.5", "##########"},
        {"1", "No", "99999999.96", "##########"},
    };
    for (const Case& c : cases) {
        SCRQ.rec.POINTSPLACES = c.places;
        SCRQ.rec.SUPPRESSZERO = c.suppressZero;
        EXPECT_EQ(FormatPoints(c.points), c.shown) << c.places << " " << c.suppressZero << " " << c.points;
        // The cell starts with a tag so that the check fails if AppendPoints replaces the text
        // already there instead of adding to its end.
        std::string cell = "<td>";
        AppendPoints(cell, c.points);
        EXPECT_EQ(cell, std::string("<td>") + c.shown) << c.places << " " << c.points;
    }
}

// Most points are written straight from their digits; every one must read as the picture shows the
// number the text holds, in every decimals setting.
TEST_F(CellFormat, PointsAreThePicturesTextOfTheNumber)
{
    // Forms that need more than copying digits: leading zeros, minus zero, a bare point at either
    // end, a plus sign, an exponent, numbers too long for ten characters, and halves such as 2.675
    // that binary cannot hold exactly.
    std::vector<std::string> texts = {"007",          "-0",          "-0.0",  "0.50",        "12.",
                                      ".5",           "+3",          "1e3",   "99999999999", "9999999.9",
                                      "123456789012", "-123456.789", "0.005", "2.675",       "1.05"};
    // Steps of 7 hundredths go from -300.00 to 299.97. As 7 and 100 share no factor, every pair of
    // final digits turns up. Each step gives three texts: -29993 becomes "-299", "-299.9" and
    // "-299.93".
    for (int hundredths = -30000; hundredths <= 30000; hundredths += 7) {
        const int whole = std::abs(hundredths) / 100;
        const int fraction = std::abs(hundredths) % 100;
        // The sign is kept apart because the whole part of a value such as -0.41 is 0 and would
        // lose it. This also produces texts such as "-0" and "-0.0".
        const std::string sign = hundredths < 0 ? "-" : "";
        texts.push_back(sign + std::to_string(whole));
        texts.push_back(sign + std::to_string(whole) + "." + std::to_string(fraction / 10));
        texts.push_back(sign + std::to_string(whole) + "." + std::to_string(fraction / 10) +
                        std::to_string(fraction % 10));
    }
    for (const char* places : {"0", "1", "2", "3", "9", "2B"}) {
        for (const char* suppress : {"No", "Yes"}) {
            SCRQ.rec.POINTSPLACES = places;
            SCRQ.rec.SUPPRESSZERO = suppress;
            for (const std::string& text : texts) {
                // The expected text is worked out the long way: text that is not a number stays
                // untouched, and a number goes through the picture for these places and is then
                // trimmed.
                std::string expected = text;
                if (km::services::IsNumberText(text)) {
                    expected = km::services::Trimmed(platform::pictures::FormatNumber(km::services::TextToReal(text),
                                                                                      std::string("@n-10.") + places));
                    // Zeros are cut only when there is a point, or "100" would shrink to "1". At
                    // three places "10.500" becomes "10.5", and "7.000" becomes "7." and then "7".
                    // Having found a point also means the text cannot be empty when its last
                    // character is read.
                    if (std::string_view(suppress) == "Yes" && expected.find('.') != std::string::npos) {
                        expected.erase(expected.find_last_not_of('0') + 1);
                        if (expected.back() == '.') {
                            expected.pop_back();
                        }
                    }
                }
                // A mismatch ends the test at once; with more than 300,000 comparisons, one wrong
                // rule could otherwise report thousands of failures.
                ASSERT_EQ(FormatPoints(text), expected) << text << " at " << places << " " << suppress;
            }
        }
    }
}

TEST_F(CellFormat, RankSortKeysSortAsNumbersAndDnqLast)
{
    // Key mode "k" pads a rank to fifteen digits, a point and four decimals, twenty characters in
    // all. Compared as text, a bare "10" would come before "2"; with the padding it comes after.
    // For DNQ the test fixes the order and not the text of the key.
    COMQ.rec.RANK = "2";
    const std::string two = CompetitorFieldText("k", "Rank");
    EXPECT_EQ(two, "000000000000002.0000");
    COMQ.rec.RANK = "10";
    const std::string ten = CompetitorFieldText("k", "Rank");
    COMQ.rec.RANK = "DNQ";
    COMQ.rec.NETT = "40";
    const std::string dnq = CompetitorFieldText("k", "Rank");
    EXPECT_LT(two, ten);
    EXPECT_LT(ten, dnq);
}

// Whole ranks are written without the picture; every rank must come out as the picture makes it.
TEST_F(CellFormat, RankSortKeysAreThePicturesTextOfTheRank)
{
    // Ranks at the edges of the whole-number case: large ones, fractions, negatives, minus zero,
    // 1e20, which has more digits than the picture has room for, and 7.99999, which rounds up to
    // 8.0000.
    std::vector<std::string> ranks = {"999999", "1000000", "123456789", "2.5",    "0.00005",
                                      "-3",     "-0",      "1e20",      "7.99999"};
    for (int rank = 0; rank <= 20000; ++rank) {
        ranks.push_back(std::to_string(rank));
    }
    for (const std::string& rank : ranks) {
        COMQ.rec.RANK = rank;
        ASSERT_EQ(CompetitorFieldText("k", "Rank"),
                  platform::pictures::FormatNumber(km::services::TextToReal(rank), "n020.4"))
            << rank;
    }
}

TEST_F(CellFormat, ShowingAResultNeverChangesIt)
{
    // A code result without its code and a place without its number show "???" and stay blank.
    EXPECT_EQ(Cell(1, [](ResRecord& r) { r.RESTYPE = kResCode; }), "???");
    EXPECT_EQ(RESQ.at(1).CODE, "");
    EXPECT_EQ(RESQ.rec.CODE, "");
    EXPECT_EQ(Cell(1, [](ResRecord& r) { r.RESTYPE = kResPlace; }), "???");
    EXPECT_EQ(RESQ.at(1).RECORDEDPOS, "");
    EXPECT_EQ(RESQ.rec.RECORDEDPOS, "");
    // A finish with nothing recorded but its laps: the placeholder stands for the missing part,
    // and the laps still follow the slash.
    EXPECT_EQ(Cell(1,
                   [](ResRecord& r) {
                       r.RESTYPE = kResFinish;
                       r.LAPS = "2";
                   }),
              std::string("???") + "/2");
}

TEST_F(CellFormat, DiscardsAndCodesFollowTheirFormats)
{
    auto discarded = [](ResRecord& r) {
        r.RESTYPE = kResPlace;
        r.POINTS = "12.0";
        r.DISCARD = 1;
    };
    // Parentheses mark a discard. With DiscardStrike on, the HTML mode wraps them in a strike tag
    // as well, and hiding discards leaves the bare points.
    EXPECT_EQ(Cell(3, discarded), "(12.0)");
    km::editing::Options.DiscardStrike = 1;
    EXPECT_EQ(Cell(3, discarded, "h"), "<del>(12.0)</del>");
    SER.serhidediscards = 1;
    EXPECT_EQ(Cell(3, discarded), "12.0");
    SER.serhidediscards = 0;

    auto dnf = [](ResRecord& r) {
        r.RESTYPE = kResCode;
        r.CODE = "DNF";
        r.POINTS = "23.0";
        // The row still carries the discard from the calls above, so it is cleared here; otherwise
        // this result would count as discarded too.
        r.DISCARD = 0;
    };
    // View 3 runs the result through the "p c" format, while view 12 gives the points of the same
    // result without its code.
    EXPECT_EQ(Cell(3, dnf), "23.0 DNF");
    EXPECT_EQ(Cell(12, dnf), "23.0");
    // In a format, p, r and c stand for points, rank and code, and other characters are copied. A
    // small c keeps the code as given; a capital C puts it in upper case.
    EXPECT_EQ(ApplyCodeFormat("c (p) r", "1st", "23.0", "dnf"), "dnf (23.0) 1st");
    EXPECT_EQ(ApplyCodeFormat("C", "", "", "dnf"), "DNF");
    // Byte A4 in a format comes out as a space. The literal is split after it because a hex escape
    // takes in every hex digit that follows, and "c" is one.
    EXPECT_EQ(ApplyCodeFormat("p\xa4"
                              "c",
                              "", "5.0", "DNF"),
              "5.0 DNF");
}

TEST_F(CellFormat, RaceLabelsOfQualifyingFinalAndMedalRaces)
{
    // Finals start at race 5, so race 4 is still Q4, race 5 is F1 (5 - 5 + 1) and race 7 is F3 (7
    // - 5 + 1).
    SCRQ.rec.FINALS = "Yes";
    SCRQ.rec.FINALSFIRST = "5";
    const std::pair<std::int32_t, const char*> cases[] = {{4, "Q4"}, {5, "F1"}, {7, "F3"}};
    for (const auto& [rank, label] : cases) {
        RACQ.rec.RANK = rank;
        EXPECT_EQ(RaceLabel(), label) << rank;
    }
    // The race still has rank 7 from the last case, so it would be F3; being the medal race takes
    // precedence, and a name of its own takes precedence over both.
    SCRQ.rec.MEDAL = "Yes";
    SCRQ.rec.MEDALRACE = "7";
    EXPECT_EQ(RaceLabel(), "M");
    RACQ.rec.NAME = "Round the island";
    EXPECT_EQ(RaceLabel(), "Round the island");
}

TEST_F(CellFormat, CompetitorLabels)
{
    COMQ.clearRecord();
    // With no field to tell the competitor by, the label says so instead of being empty.
    EXPECT_EQ(CompetitorLabel(), "Ambiguous");
    COMQ.rec.SAILNO = "GBR 123";
    COMQ.rec.NAT = "GBR";
    EXPECT_EQ(CompetitorLabel(), "GBR - GBR 123");
    COMQ.rec.HELMNAME = "Ann";
    COMQ.rec.CREWNAME = "Bob";
    COMQ.rec.CLASS = "470";
    COMQ.rec.BOAT = "Swift";
    COMQ.rec.FLEET = "Gold";
    EXPECT_EQ(CompetitorLabel(), "Gold - GBR - 470 GBR 123 Ann & Bob - Swift");
    // Red is the lowest byte: 33023 is 255 + 128 * 256, hence red 255, green 128 and blue 0.
    EXPECT_EQ(CssRgb(33023), "rgb(255,128,0)");
}

// A competitor with texts that HTML must escape, Windows-1252 accents, a line break mark, links
// and flags to make.
class FieldCells : public CellFormat {
protected:
    void SetUp() override
    {
        CellFormat::SetUp();
        // Field cells look up their column's format in COLQ, so the default columns must be there
        // before a test edits one.
        DefaultColumns();
        // Flags and sailor links start switched off, so a test that wants them turns them on and
        // sees the difference.
        SER.serflagspub = 0;
        SER.serflagstext = 0;
        SER.serisafpub = 0;
        km::editing::Options.FormatPos = 1;
        entry_.HANDLE = 7;
        entry_.RANK = "3";
        entry_.NETT = "12";
        entry_.TOTAL = "15.5";
        entry_.PENALTIES = "2.25";
        entry_.EXCLUDE = 1;
        entry_.SAILNO = "GBR 1";
        entry_.NAT = "NZL";
        entry_.CLUB = "R\xE9gate <Club> & \"Co\"";
        entry_.HELMNAME = "Zo\xEB <Ann>";
        entry_.HELMID = "GBR7";
        entry_.CREWNAME = "Bob|Smith";
        entry_.CREWWEBSITE = "www.bob.org";
        entry_.TEAM = "A&B";
        entry_.SPONSOR = "Acme";
        entry_.SPONSORWEBSITE = "acme.com";
    }
    // Kept outside COMQ so that a test can pass it as an argument while COMQ.rec holds the same
    // entry, or a different one.
    ComRecord entry_;
};

// Each code a page or the grid shows, in the spellings the cells accept, gives the same text through
// the cell made once as through CompetitorFieldText.
TEST_F(FieldCells, EachCodeInEachSpellingGivesItsText)
{
    struct Case {
        const char* mode;
        const char* code;
        std::string text;
    };
    // Modes and codes match in either case, and a blank after the code is ignored. Mode "h"
    // escapes the text, adds links and turns "|" into a line break; "t" and "s" give plain text
    // and "k" a sort key. The helm's name links through the sailor's Id although the Id itself
    // stays plain here. A website without an address shows its word with no link.
    const Case cases[] = {
        {"h", "Rank", "3rd"},
        {"h", "rank", "3rd"},
        {"t", "RANK", "3rd"},
        {"s", "Rank ", "3rd"},
        {"k", "Rank", "000000000000003.0000"},
        {"K", "rank", "000000000000003.0000"},
        {"h", "Nett", "12.0"},
        {"t", "NETT", "12.0"},
        {"k", "Nett", "000000000000012.0000"},
        {"h", "Total", "15.5"},
        {"h", "Penalties", "2.3"},
        {"s", "CarriedFwd", ""},
        {"h", "Exclude", "x"},
        {"t", "exclude", "x"},
        {"s", "Alias", ""},
        {"h", "MedicalFlag", ""},
        {"h", "SailNo", "GBR 1"},
        {"k", "sailno", "GBR 1"},
        {"h", "Club", "R\xE9gate &lt;Club&gt; &amp; &quot;Co&quot;"},
        {"t", "club", "R\xE9gate <Club> & \"Co\""},
        {"h", "HelmName",
         "<a href=\"http://www.sailing.org/bio.asp?ID=GBR7\" target=\"_blank\">Zo\xEB &lt;Ann&gt;</a>"},
        {"H", "helmname ",
         "<a href=\"http://www.sailing.org/bio.asp?ID=GBR7\" target=\"_blank\">Zo\xEB &lt;Ann&gt;</a>"},
        {"s", "HelmName", "Zo\xEB <Ann>"},
        {"h", "HelmId", "GBR7"},
        {"h", "CrewName", "<a href=\"http://www.bob.org\" target=\"_blank\">Bob<br>Smith</a>"},
        {"t", "CrewName", "Bob|Smith"},
        {"h", "CrewWebsite", "<a href=\"http://www.bob.org\" target=\"_blank\">website</a>"},
        {"h", "HelmWebsite", "website"},
        {"h", "Nat", "NZL"},
        {"h", "Team", "A&amp;B"},
        {"h", "team", "A&amp;B"},
        {"h", "Sponsor", "<a href=\"http://acme.com\" target=\"_blank\">Acme</a>"},
        {"t", "Sponsor", "Acme"},
    };
    // The same entry is made current, so the overload that takes an entry and the one that reads
    // COMQ.rec must give equal texts.
    COMQ.rec = entry_;
    for (const Case& c : cases) {
        EXPECT_EQ(CompetitorFieldText(c.mode, c.code, entry_), c.text) << c.mode << " " << c.code;
        EXPECT_EQ(CompetitorFieldText(c.mode, c.code), c.text) << c.mode << " " << c.code;
    }
}

// The flags and the sailors' links follow the series' options: "Nat" (so spelt) makes a flag, and
// a person's Id a link to the sailor's page, only while they are published.
TEST_F(FieldCells, FlagsAndSailorLinksFollowTheOptions)
{
    COMQ.rec = entry_;
    SER.serflagspub = 1;
    EXPECT_EQ(CompetitorFieldText("h", "Nat", entry_),
              "<img class=\"natflag\" title=\"NZL\" src=\"https://www.keelmark.org/flags/small/NZL.jpg\">");
    EXPECT_EQ(CompetitorFieldText("h", "nat", entry_), "NZL");
    SER.serflagstext = 1;
    EXPECT_EQ(CompetitorFieldText("h", "Nat", entry_),
              "<img class=\"natflag\" title=\"NZL\" src=\"https://www.keelmark.org/flags/small/NZL.jpg\">"
              "<br><span class=\"nattext\">NZL</span>");
    SER.serisafpub = 1;
    EXPECT_EQ(CompetitorFieldText("h", "HelmId", entry_),
              "<a href=\"http://www.sailing.org/bio.asp?ID=GBR7\" target=\"_blank\">GBR7</a>");
    // With links published, a blank Id gives a non-breaking space and no link.
    EXPECT_EQ(CompetitorFieldText("h", "CrewId", entry_), "&nbsp;");
}

// A cell made once reads each entry it is given, the column's format too, and never COMQ.rec; the
// options it follows are read at each cell.
TEST_F(FieldCells, ACellMadeOnceReadsEachEntryGiven)
{
    ColRecord probe;
    probe.WHAT = kColField;
    probe.SPEC = "HelmName";
    ASSERT_TRUE(COLQ.get(COLQ.find(ColByKind, probe)));
    // Names in backquotes are filled in for each entry: `*` is the cell's own text and `Club`
    // another field of the same competitor.
    COLQ.rec.HTML = "`*` (`Club`)";
    ASSERT_TRUE(COLQ.put());
    ComRecord other = entry_;
    other.HELMNAME = "Ann";
    other.HELMID = "";
    other.CLUB = "SYC";
    COMQ.clearRecord();
    // A club that neither entry has, so a cell that read COMQ.rec instead of its argument would
    // show it.
    COMQ.rec.CLUB = "Not this club";
    const CompetitorFieldCell helm("h", "HelmName");
    EXPECT_EQ(helm.text(other), "Ann (SYC)");
    EXPECT_EQ(helm.text(entry_), "<a href=\"http://www.sailing.org/bio.asp?ID=GBR7\" target=\"_blank\">Zo\xEB "
                                 "&lt;Ann&gt;</a> (R\xE9gate &lt;Club&gt; &amp; &quot;Co&quot;)");
    EXPECT_EQ(COMQ.rec.CLUB.view(), "Not this club");

    // Made while flags are off and kept while they are turned on: the same object must then give
    // the flag, so the option cannot be fixed when the cell is made.
    const CompetitorFieldCell nation("h", "Nat");
    EXPECT_EQ(nation.text(entry_), "NZL");
    SER.serflagspub = 1;
    EXPECT_EQ(nation.text(entry_),
              "<img class=\"natflag\" title=\"NZL\" src=\"https://www.keelmark.org/flags/small/NZL.jpg\">");
}

} // namespace
} // namespace km::series::test
