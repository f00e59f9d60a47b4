// The XRR results document of the club series against a reviewed golden file, and its window driven
// by scripted input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/exchange/export_files.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/xrr_document.h"
#include "keelmark/publishing/xrr_window.h"
#include "keelmark/services/registry.h"
#include "platform/pictures/pictures.h"
#include "tests/keelmark/publishing/results_page_support.h"
#include "tests/support/documents.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;

// The changes give the persons different shapes: Sally has an identity of her own, Tom's crew has
// a doubled blank in the name and Ann's crew has a single name. They follow the base SetUp because
// they edit competitors already in the series.
class Xrr : public ResultsPageTest {
protected:
    void SetUp() override
    {
        ResultsPageTest::SetUp();
        ChangeCompetitor(kSally, [](se::ComRecord& c) { c.HELMID = "GBRSJ1"; });
        ChangeCompetitor(kTom, [](se::ComRecord& c) { c.CREWNAME = "Jim  Beam"; });
        ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.CREWNAME = "Madonna"; });
    }
    // The lines written as the exports write a document, checked by xmllint and for their encoding.
    std::string Written(const std::vector<std::string>& lines)
    {
        // The document goes through a real file so that the comparison sees the bytes as stored,
        // encoding included. EXPECT is used because ASSERT cannot stand in a function that returns
        // a value.
        const std::string file = File("xrr.xml");
        EXPECT_TRUE(km::exchange::WriteLineFile(file, lines));
        km::test::ExpectWellFormedXml(file);
        return km::test::ReadBytes(file);
    }
    static XrrChoices Choices()
    {
        // The entries are filled by position, so their order must match the members of XrrChoices.
        // The ampersand in the title is there to be escaped in the document.
        return {"Spring & Autumn Cup", "12345", "20260614", "180509", "Open", "Laser", "", ""};
    }
};

TEST_F(Xrr, PersonNamesTakeTheirGivenAndFamilyNames)
{
    // The last word is the family name and what precedes it the given name; a lone word counts as
    // the family name. Blanks around and between the words are dropped.
    const struct {
        const char* name;
        const char* given;
        const char* family;
    } cases[] = {
        {"Sally Jones", "Sally", "Jones"},
        {"Jim  Beam", "Jim", "Beam"},
        {"Madonna", "", "Madonna"},
        {"  Ann Lee ", "Ann", "Lee"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const PersonName n = SplitPersonName(c.name);
        EXPECT_EQ(n.given, c.given) << c.name;
        EXPECT_EQ(n.family, c.family) << c.name;
    }
}

TEST_F(Xrr, TheDocumentHoldsPersonsBoatsTeamsAndSeriesResults)
{
    const std::string doc = Written(XrrDocumentLines(Choices()));
    km::test::ExpectGoldenFile(doc, "exchange/xrr-club.xml");
    EXPECT_THAT(doc, HasSubstr("Title=\"Spring &amp; Autumn Cup\""));
    EXPECT_THAT(doc, HasSubstr("IFUploadCode=\"\""));
    // Persons without an identity get distinct ones of the program's own.
    EXPECT_THAT(
        doc,
        HasSubstr("<Person FamilyName=\"Jones\" GivenName=\"Sally\" IFPersonID=\"GBRSJ1\" PersonID=\"GBRSJ1\" />"));
    // Jim Beam has no identity, so IFPersonID stays empty while PersonID gets a made-up value. The
    // Crew elements checked below must repeat that value, or they would point to no person; helm
    // and crew of one boat differ by their ending.
    EXPECT_THAT(doc,
                HasSubstr("<Person FamilyName=\"Beam\" GivenName=\"Jim\" IFPersonID=\"\" PersonID=\"KM3-Crew\" />"));
    EXPECT_THAT(doc, HasSubstr("<Crew PersonID=\"KM3-Helm\" Position=\"S\" />"));
    EXPECT_THAT(doc, HasSubstr("<Crew PersonID=\"KM3-Crew\" Position=\"C\" />"));
}

TEST_F(Xrr, SilverRanksFollowTheGoldFleetAndTheSelectionPicksTeams)
{
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLEET = "Gold"; });
    ChangeCompetitor(kSean, [](se::ComRecord& c) { c.FLEET = "Gold"; });
    ChangeCompetitor(kSally, [](se::ComRecord& c) { c.FLEET = "Silver"; });
    ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.FLEET = "Silver"; });
    XrrChoices choices = Choices();
    const std::string doc = Written(XrrDocumentLines(choices));
    // Sally is third in the series: behind the two Gold boats she ranks 3 + 2.
    EXPECT_THAT(doc, HasSubstr("<SeriesResult TeamID=\"GBRGBR 101\" TotalPoints=\"6\" NetPoints=\"6\" Rank=\"5\" />"));
    // This boat has no fleet ahead of it, so nothing is added to its rank of 1.
    EXPECT_THAT(doc, HasSubstr("<SeriesResult TeamID=\"GBRGBR 202\" TotalPoints=\"5\" NetPoints=\"5\" Rank=\"1\" />"));
    // The selection keeps competitors whose Fleet is Gold. Two were given that fleet above, hence
    // the two SeriesResult elements counted below.
    choices.selection = "Fleet^Gold^^^^^^^^^^^=^=^=^=^=^=";
    choices.uploadCode = "DRYPASS";
    const std::string gold = Written(XrrDocumentLines(choices));
    EXPECT_EQ(Count(gold, "<SeriesResult "), 2);
    EXPECT_THAT(gold, HasSubstr("IFUploadCode=\"DRYPASS\""));
}

TEST_F(Xrr, TheWindowRemembersItsEntriesAndAddsTheDocumentToThePage)
{
    platform::pictures::SetTodayForTesting(platform::pictures::DateNumber(2026, 6, 14));
    // The clock is set in hundredths of a second since midnight, plus one: 9:05:07 is 32707
    // seconds, which gives 3270701 and must show as 090507 in the window.
    platform::pictures::SetClockForTesting(((9 * 60 + 5) * 60 + 7) * 100 + 1);
    PublishRun run;
    Script s;
    // The script is laid down before the window opens. This step sees the entries as first
    // offered, before the typing and picking that follow change them.
    s.window("WinSaveISAFToHTML").run([](Window& w) {
        EXPECT_EQ(w.text("EVENT"), "Wednesday Evening Series");
        EXPECT_EQ(w.text("ISAFEVENTID"), "99999");
        EXPECT_EQ(w.text("GENDER"), "Men");
        EXPECT_EQ(w.text("ISAFCLASS3"), "470");
        EXPECT_EQ(w.text("DAT"), "20260614");
        EXPECT_EQ(w.text("TIM"), "090507");
        EXPECT_EQ(w.text("COMEXPR"), "All competitors");
        EXPECT_FALSE(w.checked("TEST"));
    });
    s.type("ISAFEVENTID", "777").pick("GENDER", "Women").tick("TEST").press("NEXT");
    // The window returns 1 when left by NEXT and 2 when left by CANCEL.
    EXPECT_EQ(WinSaveISAFToHTML(run), 1);
    // This has to be an ASSERT, since front() on an empty queue is undefined.
    ASSERT_FALSE(run.HTMLQ.empty());
    EXPECT_EQ(run.HTMLQ.front(), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    EXPECT_EQ(sv::GetSetting("Remember", "XRREventID", ""), "777");
    EXPECT_EQ(sv::GetSetting("Remember", "XRRGender", ""), "Women");

    // The test choice stays for the program's run; Cancel adds nothing.
    PublishRun cancelled;
    // On the second opening the event number comes back as the 777 typed before, not the 99999
    // first offered.
    s.window("WinSaveISAFToHTML").run([](Window& w) {
        EXPECT_TRUE(w.checked("TEST"));
        EXPECT_EQ(w.text("ISAFEVENTID"), "777");
    });
    s.press("CANCEL");
    EXPECT_EQ(WinSaveISAFToHTML(cancelled), 2);
    EXPECT_TRUE(cancelled.HTMLQ.empty());
    // The set date and clock are not part of the fixture, so they are put back here to keep them
    // from reaching later tests.
    platform::pictures::SetTodayForTesting(0);
    platform::pictures::SetClockForTesting(0);
}

} // namespace
} // namespace km::publishing::test
