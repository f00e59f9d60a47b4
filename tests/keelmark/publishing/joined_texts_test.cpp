// Texts that the series file keeps as parts of one "|"-joined value, typed with a "|" into their
// windows by script: a column's heading and publishing format (Columns), a prize's category (Prizes)
// and a scoring code's description and format (Edit scoring code). Saved, opened again, they read as
// typed and the published page shows them as typed. And the one-line texts of the series' windows,
// typed or pasted with a tab, a line break or a Ctrl-Z: the series holds each as its saved file gives
// it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keelmark/editing/column_windows.h"
#include "keelmark/editing/prize_windows.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/editing/series_properties.h"
#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/list_options_window.h"
#include "keelmark/publishing/publish_options_window.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/publishing/results_page_support.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;
using ::testing::Not;

class JoinedTexts : public ResultsPageTest {
protected:
    // Saves the series, ends it as closing does and opens the saved file (with the points it was
    // saved with), sorted as the series was before. A message on the way would open a window that no
    // script answers.
    void SaveAndReopen()
    {
        SaveBytes("typed.blw");
        Clean();
        ASSERT_EQ(km::series_file::LoadSeries(File("typed.blw"), true, true, false), 0);
        SortViewByRank();
    }
};

const se::RacRecord& RaceOne()
{
    EXPECT_TRUE(se::GetRace(kRace1));
    return se::RACQ.rec;
}

const se::RacRecord& RaceTwo()
{
    EXPECT_TRUE(se::GetRace(kRace2));
    return se::RACQ.rec;
}

// The row of a column in the Columns window's list.
int ColumnRow(const Window& w, const std::string& code)
{
    for (int r = 1; r <= w.rowCount("CQ"); ++r) {
        if (w.cell("CQ", r, 1) == code) {
            return r;
        }
    }
    ADD_FAILURE() << code << " is not listed";
    return 0;
}

TEST_F(JoinedTexts, AColumnsHeadingAndFormatHoldingABarComeBackAndArePublished)
{
    const char* crews[] = {"Bob Hill", "Jo Park", "Liam Roe", "Kay Dunn"};
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        se::COMQ.change(i, [&](se::ComRecord& c) { c.CREWNAME = crews[i - 1]; });
    }
    Script s;
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "CrewName")); }).press("EDITCOL");
    s.window("WincolEdit")
        .expect("COLSPEC", "CrewName")
        .type("COLNAME", "Crew | Mate")
        .tick("COLVIEW", true)
        .tick("COLPUBLISH", true)
        .press("OK");
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "HelmName")); }).press("EDITCOL");
    s.window("WincolEdit").pick("SHEET1", 2).type("COLHTML", "`*` | `Club`").press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    km::editing::colEditAll();

    SaveAndReopen();
    ASSERT_TRUE(se::GetColumn(se::kColField, "CrewName"));
    EXPECT_EQ(se::COLQ.rec.NAME, "Crew | Mate");
    EXPECT_EQ(se::COLQ.rec.HTML, "");
    EXPECT_EQ(se::COLQ.rec.PUBLISH, "Yes");
    ASSERT_TRUE(se::GetColumn(se::kColField, "HelmName"));
    EXPECT_EQ(se::COLQ.rec.NAME, "");
    EXPECT_EQ(se::COLQ.rec.HTML, "`*` | `Club`");

    se::SER.serpubincludeseries = 1;
    const std::string summary = Publish();
    EXPECT_THAT(summary, HasSubstr("<th>Crew | Mate</th>"));
    for (const char* crew : crews) {
        EXPECT_THAT(summary, HasSubstr(std::string("<td>") + crew + "</td>"));
    }
    // A "|" of a publishing format is a line break in the cell.
    EXPECT_THAT(summary, HasSubstr("<td>Sally Jones <br> Brixham YC</td>"));
    EXPECT_THAT(summary, Not(HasSubstr("Mate</td>")));
}

TEST_F(JoinedTexts, APrizeCategoryHoldingABarComesBackAndIsPublished)
{
    Script s;
    s.window("WinEditPrizes").pick("PQ", 2).press("EDIT");
    s.window("WinEditPrize").expect("CATEGORY", "First lady").type("CATEGORY", "Best visitor | Lakeside").press("OK");
    s.window("WinEditPrizes").press("OK");
    EXPECT_EQ(km::editing::EditPrizes(), 1);
    const std::string packed = se::SERPRIZEQ.at(2).PACKED.str();

    SaveAndReopen();
    ASSERT_EQ(se::SERPRIZEQ.records(), 2);
    EXPECT_EQ(se::SERPRIZEQ.at(2).CATEGORY, "Best visitor | Lakeside");
    EXPECT_EQ(se::SERPRIZEQ.at(2).PACKED, packed);

    se::SER.serpubincludeprizes = 1;
    const std::string prizes = Between(Publish(), "<h3 class=\"prizestitle\">", "</table>");
    EXPECT_THAT(prizes, HasSubstr("<td>Best visitor | Lakeside</td>\n<td>1st</td>"));
    EXPECT_EQ(Count(prizes, "prizerow\">"), 4);
}

TEST_F(JoinedTexts, AScoringCodesDescriptionAndFormatHoldingABarComeBackAndArePublished)
{
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF", Key::MouseLeft2);
    s.window("WinscrEditCode").type("DESC", "Retired | see SI 14").type("FORMAT", "p|c").press("OK");
    s.window("WinscrEdit").press("OK");
    km::editing::scrEdit(se::SCRQ.at(1).HANDLE);
    std::string before;
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        before += se::ScrCodeValue(se::SCRCODEQ.at(i)) + "\n";
    }

    SaveAndReopen();
    std::string after;
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        after += se::ScrCodeValue(se::SCRCODEQ.at(i)) + "\n";
    }
    EXPECT_EQ(after, before);
    ASSERT_EQ(se::SCRCODEQ.records(), 3);
    const se::ScrCodeRecord& dnf = se::SCRCODEQ.at(2);
    EXPECT_EQ(dnf.CODE, "DNF");
    EXPECT_EQ(dnf.DESC, "Retired | see SI 14");
    EXPECT_EQ(dnf.FORMAT, "p|c");
    EXPECT_EQ(dnf.METHOD, "Race entries + 1");

    se::SER.serpubincludeseries = 1;
    se::SER.serpubincludecodes = 1;
    const std::string codes = Between(Publish(), "<h3 class=\"codestitle\">", "</table>");
    EXPECT_THAT(codes, HasSubstr("<td>DNF</td>\n<td>Retired | see SI 14</td>\n<td>5</td>"));
}

// Texts typed into their windows that, each "|" written as six bytes, would carry their record past
// its width: a prize's category of 360 characters with 163 bars, a column's format of 334 characters
// with 161, a start's name of 100 bars beside a course of 50 and a wind of 20. The window stores each
// cut where the saved value ends, at a whole character, with every part after it whole (the prize's
// selection, the start's course, wind and weight), and shows it so; the page published before the
// save is the page published after it, and the file opened again holds the same texts and saves the
// same records.
TEST_F(JoinedTexts, ALongTextTypedIntoItsWindowIsHeldAsTheSavedValueKeepsIt)
{
    const std::string category = se::test::TextWithBars(163, 360);
    const se::PrizeRecord prize = se::SERPRIZEQ.at(2);
    Script s;
    s.window("WinEditPrizes").pick("PQ", 2).press("EDIT");
    s.window("WinEditPrize").type("CATEGORY", category).press("OK");
    s.window("WinEditPrizes").run([&prize](Window& w) {
        EXPECT_EQ(w.cell("PQ", 2, 1), se::SERPRIZEQ.at(2).CATEGORY.str());
        EXPECT_EQ(w.cell("PQ", 2, 2), se::ComExprText(prize.PACKED));
    });
    s.press("OK");
    EXPECT_EQ(km::editing::EditPrizes(), 1);
    const std::string heldCategory = se::SERPRIZEQ.at(2).CATEGORY.str();
    EXPECT_TRUE(se::test::CutFrom(heldCategory, category));
    EXPECT_EQ(se::SERPRIZEQ.at(2).PACKED, prize.PACKED);

    const std::string format = se::test::TextWithBars(161, 334);
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "HelmName")); }).press("EDITCOL");
    s.window("WincolEdit").type("COLNAME", "Helm | Skipper").pick("SHEET1", 2).type("COLHTML", format).press("OK");
    s.window("WincolEditAll").press("BUTTON1");
    km::editing::colEditAll();
    ASSERT_TRUE(se::GetColumn(se::kColField, "HelmName"));
    const std::string heldFormat = se::COLQ.rec.HTML.str();
    EXPECT_TRUE(se::test::CutFrom(heldFormat, format));
    EXPECT_EQ(se::COLQ.rec.NAME, "Helm | Skipper");

    const std::string name(100, '|');
    const std::string course = se::test::TextWithBars(50, 100);
    const std::string wind = se::test::TextWithBars(20, 40);
    se::StartList starts;
    se::ReadStarts(starts, RaceTwo().STARTS.str());
    starts.change(1, [](se::StartRecord& r) { r.WEIGHT = 0.5; });
    se::RACQ.rec.STARTS = se::WriteStarts(starts);
    se::RACQ.put();
    s.window("WinEditRace").pick("SQ", 1).press("EDITSTART");
    s.window("WinEditStart")
        .type("NAME", name)
        .type("COURSE", course)
        .type("AVEWIND", wind)
        .type("WINDDIR", "NW")
        .press("OK");
    std::string shownName;
    s.window("WinEditRace").run([&shownName](Window& w) { shownName = w.cell("SQ", 1, 1); }).press("OK");
    km::editing::EditRaceUI(kRace2);
    EXPECT_TRUE(s.finished());
    se::ReadStarts(starts, RaceTwo().STARTS.str());
    ASSERT_EQ(starts.records(), 2);
    const se::StartRecord start = starts.at(1);
    EXPECT_TRUE(se::test::CutFrom(start.NAME.str(), name));
    EXPECT_EQ(shownName, start.NAME.str());
    EXPECT_EQ(start.COURSE, course);
    EXPECT_EQ(start.AVEWIND, wind);
    EXPECT_EQ(start.WINDDIR, "NW");
    EXPECT_EQ(start.WEIGHT, 0.5);
    EXPECT_EQ(start.STARTTIME, "18:35:00");
    const std::string heldStarts = RaceTwo().STARTS.str();

    IncludeEverything();
    const std::string before = Publish();
    const std::string first = SaveBytes("first.blw");
    SaveAndReopen();
    EXPECT_EQ(se::SERPRIZEQ.at(2).CATEGORY, heldCategory);
    EXPECT_EQ(se::SERPRIZEQ.at(2).PACKED, prize.PACKED);
    ASSERT_TRUE(se::GetColumn(se::kColField, "HelmName"));
    EXPECT_EQ(se::COLQ.rec.HTML, heldFormat);
    EXPECT_EQ(se::COLQ.rec.NAME, "Helm | Skipper");
    EXPECT_EQ(RaceTwo().STARTS, heldStarts);
    EXPECT_EQ(Publish(), before);
    // Saved again, the records are as first saved (opening the file renumbers the columns' ranks).
    const std::string second = SaveBytes("second.blw");
    for (const char* key : {"prize", "racestart"}) {
        EXPECT_EQ(se::test::SavedValues(second, key), se::test::SavedValues(first, key)) << key;
    }
    const auto helm = [](const std::string& bytes) {
        for (const std::string& value : se::test::SavedValues(bytes, "column")) {
            if (value.starts_with("1|HelmName|")) {
                return value.substr(value.find('|', 11)); // without its rank
            }
        }
        return std::string();
    };
    EXPECT_EQ(helm(second), helm(first));
    EXPECT_NE(helm(first), "");
}

// The first scoring code whose name starts so, as the series holds it: its texts of the value, one
// a line, the description last.
std::vector<std::string> CodeTexts(const std::string& start)
{
    for (long i = 1; i <= se::SCRCODEQ.records(); ++i) {
        const se::ScrCodeRecord& code = se::SCRCODEQ.at(i);
        if (code.CODE.str().starts_with(start)) {
            return {code.CODE.str(),    code.METHOD.str(), code.VALUE.str(), code.RACES.str(),
                    code.OPTIONS.str(), code.FORMAT.str(), code.DESC.str()};
        }
    }
    return {"no " + start};
}

// Edit scoring code's OK on texts that, each "|" and "~" written as six bytes, carry the code's value
// past its record: the description is held cut where the saved value ends, so the page published
// before the save is the page published after it, and the file opened again holds the same texts.
TEST_F(JoinedTexts, ACodesLongDescriptionIsHeldAsTheSavedValueKeepsIt)
{
    ASSERT_EQ(se::SCRCODEQ.records(), 3);
    se::SCRCODEQ.get(3);
    ASSERT_EQ(se::SCRCODEQ.rec.CODE, "DPI");
    se::SCRCODEQ.rec.OPTIONS = std::string(10, '~'); // as an older file gives it
    se::SCRCODEQ.put();
    const std::string description(100, '|');
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DPI", Key::MouseLeft2);
    s.window("WinscrEditCode").pick("METHOD", 13); // "Average (spec)", which takes the races
    s.window("WinscrEditCode")
        .type("CODE", "DPI|||||||")
        .type("VALUE", std::string(10, '|'))
        .type("RACES", std::string(20, '|'))
        .type("FORMAT", std::string(10, '|'))
        .type("DESC", description)
        .press("OK");
    s.window("WinscrEdit").press("OK");
    km::editing::scrEdit(se::SCRQ.at(1).HANDLE);
    EXPECT_TRUE(s.finished());
    const std::vector<std::string> held = CodeTexts("DPI");
    ASSERT_EQ(held.size(), 7U);
    EXPECT_EQ(std::vector<std::string>(held.begin(), held.end() - 1),
              (std::vector<std::string>{"DPI|||||||", "Average (spec)", std::string(10, '|'), std::string(20, '|'),
                                        std::string(10, '~'), std::string(10, '|')}));
    EXPECT_TRUE(se::test::CutFrom(held.back(), description));

    IncludeEverything();
    const std::string before = Publish();
    SaveAndReopen();
    EXPECT_EQ(CodeTexts("DPI"), held);
    EXPECT_EQ(Publish(), before);
}

// A new code is a copy of the code chosen, named "New" and its name: where the name's three letters
// carry the value past its record, the copy's description is held cut where its saved value ends.
TEST_F(JoinedTexts, ACopyOfACodeIsHeldAsTheSavedValueKeepsIt)
{
    ASSERT_EQ(se::SCRCODEQ.records(), 3);
    se::SCRCODEQ.get(3);
    se::ScrCodeRecord& dpi = se::SCRCODEQ.rec;
    ASSERT_EQ(dpi.CODE, "DPI");
    dpi.METHOD = "Average (all except discards)";
    dpi.VALUE = std::string(10, '|');
    dpi.CAMETOSTARTAREA = std::string(10, '~');
    dpi.RACES = std::string(20, '|');
    dpi.OPTIONS = std::string(10, '~');
    dpi.FORMAT = std::string(10, '|');
    dpi.DESC = "xxxxxxx" + std::string(92, '|');
    ASSERT_EQ(se::ScrCodeValue(dpi).size(), 1000U) << "the code's value fills its record";
    const std::string description = dpi.DESC.str();
    se::SCRCODEQ.put();
    Script s;
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DPI").press("NEWCODE").press("OK");
    km::editing::scrEdit(se::SCRQ.at(1).HANDLE);
    EXPECT_TRUE(s.finished());
    const std::vector<std::string> held = CodeTexts("NewDPI");
    ASSERT_EQ(held.size(), 7U);
    EXPECT_TRUE(se::test::CutFrom(held.back(), description));

    IncludeEverything();
    const std::string before = Publish();
    SaveAndReopen();
    EXPECT_EQ(CodeTexts("NewDPI"), held);
    EXPECT_EQ(Publish(), before);
}

// A one-line box of a window and the text the series holds of it.
struct EnteredBox {
    const char* box;
    const char* entered; // typed into the box, or pasted by Ctrl+V
    bool pasted;
    const char* held; // as the saved file gives it back
    const char* window;
    const char* control;
    std::function<void(Script&)> reach; // the steps up to the box's window, which the script is left on
    std::function<void(Script&)> store; // the steps that store what the box holds
    std::function<void()> open;
    std::function<std::string()> stored;
};

const se::ColRecord& CrewColumn()
{
    EXPECT_TRUE(se::GetColumn(se::kColField, "CrewName"));
    return se::COLQ.rec;
}

void EditCrewColumn(Script& s)
{
    s.window("WincolEditAll").run([](Window& w) { w.select("CQ", ColumnRow(w, "CrewName")); }).press("EDITCOL");
}

void EditDnf(Script& s)
{
    s.window("WinscrEdit").pick("MAINVIEW", 2).pick("CQ", "DNF", Key::MouseLeft2);
}

// The first start of race 1, as the race's starts text holds it.
std::string FirstStartName()
{
    se::StartList starts;
    se::ReadStarts(starts, RaceOne().STARTS.str());
    return starts.records() > 0 ? starts.at(1).NAME.str() : std::string();
}

// The fleet system of the series' scoring system.
const se::ScrRecord& Fleet()
{
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        if (se::SCRQ.at(i).PARENT == se::SCRQ.at(1).HANDLE) {
            return se::SCRQ.at(i);
        }
    }
    ADD_FAILURE() << "no fleet system";
    return se::SCRQ.at(1);
}

// Every one-line box whose text the series file keeps and the pages print, given a text with a tab, a
// line break and a Ctrl-Z: what the window stores is what the saved file gives back, before the
// save as after it; a "|" among them stays a "|" of the text.
TEST_F(JoinedTexts, TextsEnteredInOneLineBoxesAreHeldAsTheSavedFileGivesThemBack)
{
    se::SER.sertitle = "";
    se::SER.serentrytitle = "";
    se::SER.serpubflighttitle = "";
    const auto pressOk = [](Script& s) { s.press("OK"); };
    const auto next = [](Script& s) { s.press("BUTTON2"); };
    const auto editRace = [] { km::editing::EditRaceUI(kRace1); };
    const auto editColumns = [] { km::editing::colEditAll(); };
    const auto okColumns = [](Script& s) { s.press("OK").window("WincolEditAll").press("BUTTON1"); };
    const auto editCodes = [] { km::editing::scrEdit(se::SCRQ.at(1).HANDLE); };
    const auto okCodes = [](Script& s) { s.press("OK").window("WinscrEdit").press("OK"); };
    const auto okSystem = [](Script& s) { s.press("OK").window("WinscrEdit").press("OK"); };
    const auto editRaceStart = [](Script& s) { s.window("WinEditRace").pick("SQ", 1).press("EDITSTART"); };
    const auto okStart = [](Script& s) { s.press("OK").window("WinEditRace").press("OK"); };
    const auto dnf = [] { return se::SCRCODEQ.at(2); };
    const auto entryForm = [] { EXPECT_EQ(WinPublishListOptions(*FindListForm("entry")), 1); };
    const std::vector<EnteredBox> boxes = {
        {"race's name", "Race\t1\r\nNorth\x1A", false, "Race1 North", "WinEditRace", "NAME", nullptr, pressOk, editRace,
         [] { return RaceOne().NAME.str(); }},
        {"race's date", "12/06\t/2024\r\n", true, "12/06/2024", "WinEditRace", "DATE", nullptr, pressOk, editRace,
         [] { return RaceOne().DATE.str(); }},
        {"race's time", "18:30\x1A", false, "18:30", "WinEditRace", "TIME", nullptr, pressOk, editRace,
         [] { return RaceOne().TIME.str(); }},
        {"results title", "Spring\tCup\r\nResults\x1A", true, "SpringCup Results", "WinPublishOptions", "TITLE",
         nullptr, next, [] { EXPECT_EQ(WinPublishOptions(), 1); }, [] { return se::SER.sertitle.str(); }},
        {"competitor list title", "Entry\r\nList\t\x1A", false, "Entry List", "WinPublishEntryOptions", "TITLE",
         nullptr, next, entryForm, [] { return se::SER.serentrytitle.str(); }},
        {"competitor list headings", "Paid,\tSign\r\nOn\x1A", true, "Paid,Sign On", "WinPublishEntryOptions", "COLUMNS",
         nullptr, next, entryForm, [] { return se::SER.serentrycolumns.str(); }},
        {"flights title", "Flights\x1A\tDay\r\n2", false, "FlightsDay 2", "WinPublishFlightOptions", "TITLE", nullptr,
         next, [] { EXPECT_EQ(WinPublishFlightOptions(), 1); }, [] { return se::SER.serpubflighttitle.str(); }},
        {"column heading", "Crew\t|\r\nMate\x1A", true, "Crew| Mate", "WincolEdit", "COLNAME", EditCrewColumn,
         okColumns, editColumns, [] { return CrewColumn().NAME.str(); }},
        {"column format", "`*`\t|\r\n`Club`", false, "`*`| `Club`", "WincolEdit", "COLHTML",
         [](Script& s) {
             EditCrewColumn(s);
             s.window("WincolEdit").pick("SHEET1", 2);
         },
         okColumns, editColumns, [] { return CrewColumn().HTML.str(); }},
        {"prize category", "Best\tvisitor\r\n|\x1ALakeside", true, "Bestvisitor |Lakeside", "WinEditPrize", "CATEGORY",
         [](Script& s) { s.window("WinEditPrizes").pick("PQ", 2).press("EDIT"); },
         [](Script& s) { s.press("OK").window("WinEditPrizes").press("OK"); },
         [] { EXPECT_EQ(km::editing::EditPrizes(), 1); }, [] { return se::SERPRIZEQ.at(2).CATEGORY.str(); }},
        {"scoring code", "DNF\x1A", false, "DNF", "WinscrEditCode", "CODE", EditDnf, okCodes, editCodes,
         [&dnf] { return dnf().CODE.str(); }},
        {"scoring code's description", "Retired\r\n|\tsee SI 14\x1A", true, "Retired |see SI 14", "WinscrEditCode",
         "DESC", EditDnf, okCodes, editCodes, [&dnf] { return dnf().DESC.str(); }},
        {"scoring code's format", "p|\tc\x1A", false, "p|c", "WinscrEditCode", "FORMAT", EditDnf, okCodes, editCodes,
         [&dnf] { return dnf().FORMAT.str(); }},
        {"scoring code's races", "1-2,\r\n4\t\x1A", false, "1-2, 4", "WinscrEditCode", "RACES",
         [](Script& s) {
             EditDnf(s);
             s.window("WinscrEditCode").pick("METHOD", 13); // "Average (spec)", which takes the races
         },
         okCodes, editCodes, [&dnf] { return dnf().RACES.str(); }},
        {"scoring code's value", "4\t0\r\n%\x1A", true, "40 %", "WinscrEditCode", "VALUE", EditDnf, okCodes, editCodes,
         [&dnf] { return dnf().VALUE.str(); }},
        {"scoring system's name", "Club\tRules\r\n2026\x1A", true, "ClubRules 2026", "WinscrEdit", "NAME", nullptr,
         pressOk, editCodes, [] { return se::SCRQ.at(1).NAME.str(); }},
        {"scoring system's discard list", "0,0,1,\r\n1\t\x1A", false, "0,0,1, 1", "WinscrEdit", "DISCARDLIST",
         [](Script& s) { s.window("WinscrEdit").pick("MAINVIEW", 3); }, pressOk, editCodes,
         [] { return se::SCRQ.at(1).DISCARDLIST.str(); }},
        {"scoring system's rating formula", "e\t*\r\nr\x1A", true, "e* r", "WinscrEdit", "EXPR",
         [](Script& s) { // a custom rating system, whose formulas show
             s.window("WinscrEdit").pick("MAINVIEW", 4).pick("RATINGSYSTEM", 19).pick("SHEET3", 3);
         },
         pressOk, editCodes, [] { return se::SCRQ.at(1).EXPR.str(); }},
        {"fleet's value", "Sil\tver\r\nA\x1A", false, "Silver A", "WinscrEdit", "VALUE",
         [](Script& s) { s.window("WinscrEdit").pick("MAINVIEW", 8).press("NEWFLEET").press("EDITFLEET"); }, okSystem,
         editCodes, [] { return Fleet().VALUE.str(); }},
        {"fleet's field", "Fle\tet\x1A", false, "Fleet", "WinscrEdit", "FIELD",
         [](Script& s) { s.window("WinscrEdit").pick("MAINVIEW", 8).pick("SQ", 1).press("EDITFLEET"); }, okSystem,
         editCodes, [] { return Fleet().FIELD.str(); }},
        {"start's name", "Las\r\nA\x1A", true, "Las A", "WinEditStart", "NAME", editRaceStart, okStart, editRace,
         FirstStartName},
        {"series' event id", "kms\t42\r\n7\x1A", true, "kms42 7", "WinSeriesOptions", "EVENTID",
         [](Script& s) { s.window("WinSeriesOptions").pick("SHEET", 4); }, pressOk,
         [] { EXPECT_EQ(km::editing::SeriesOptions(), platform::ui::kCompleted); },
         [] { return se::SER.sereventeid.str(); }},
    };
    std::vector<std::string> held;
    for (const EnteredBox& b : boxes) {
        SCOPED_TRACE(b.box);
        Script s;
        if (b.reach) {
            b.reach(s);
        }
        s.window(b.window);
        if (b.pasted) {
            platform::ui::SetClipboardText(b.entered);
            s.type(b.control, "").keyboard(b.control, "v", true);
        } else {
            s.type(b.control, b.entered);
        }
        b.store(s);
        b.open();
        EXPECT_TRUE(s.finished());
        held.push_back(b.stored());
        EXPECT_EQ(held.back(), b.held);
    }
    // The results of the renamed code keep it.
    ASSERT_TRUE(se::GetResult(kSean, kRace1));
    EXPECT_EQ(se::RESQ.rec.CODE, "DNF");
    // A page published before the save shows the texts as they are held: the scoring system's name
    // in the summary's caption.
    se::SER.serpubincludeseries = 1;
    const std::string page = Publish();
    EXPECT_THAT(page, HasSubstr("Scoring system: ClubRules 2026</div>"));
    EXPECT_EQ(page.find_first_of("\t\r\x1A"), std::string::npos);

    SaveAndReopen();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].stored(), held[i]) << boxes[i].box;
    }
}

} // namespace
} // namespace km::publishing::test
