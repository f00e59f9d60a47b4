/*
 * Checks how scoring systems and their codes are created: SetCodes() writes a configuration's
 * standard codes, NewScoringSystem() makes a top-level system from defaults or from a copy, and
 * NewFleetScoringSystem() makes one below a parent. Systems live in SCRQ and codes in SCRCODEQ,
 * tied together by HANDLE. SCRQ.rec is the current system, and each creation leaves the new one
 * there. Edits to rec reach the list only through put(), so tests store a template before copying
 * it and select a system before reading its fields.
 */
#include "keelmark/series/default_system.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/fleet_systems.h"
#include "tests/keelmark/series/scoring_system_fixture.h"
#include "tests/support/script.h"

namespace km::series {
namespace {

class DefaultSystemTest : public ScoringFixture {
protected:
    // "CODE|METHOD|VALUE|discardable camestartarea started finished penalty" per code, in key order.
    static std::string CodeTable(std::int32_t handle, const ScrCodeList& codes = SCRCODEQ)
    {
        // The list may hold the codes of several systems, so those of other handles are skipped.
        // Each of the five Yes/No fields is shortened to its first letter. The handle is left out
        // of the text, which lets the tables of two systems be compared directly.
        std::string text;
        for (long i = 1; i <= codes.records(); ++i) {
            const ScrCodeRecord& c = codes.at(i);
            if (c.HANDLE != handle) {
                continue;
            }
            text += c.CODE.str() + "|" + c.METHOD.str() + "|" + c.VALUE.str() + "|" + c.DISCARDABLE.str()[0] +
                    c.CAMETOSTARTAREA.str()[0] + c.STARTED.str()[0] + c.FINISHED.str()[0] + c.PENALTY.str()[0] + "\n";
        }
        return text;
    }
    // Finds a code by its exact spelling, and gives null when the system has none. The pointer
    // leads into SCRCODEQ itself and not to a copy, so use it before the list is changed again.
    static const ScrCodeRecord* Code(std::int32_t handle, std::string_view code)
    {
        for (long i = 1; i <= SCRCODEQ.records(); ++i) {
            if (SCRCODEQ.at(i).HANDLE == handle && SCRCODEQ.at(i).CODE == code) {
                return &SCRCODEQ.at(i);
            }
        }
        return nullptr;
    }
};

TEST_F(DefaultSystemTest, ShortSeriesConfigurationWritesTheSeventeenStandardCodes)
{
    SetCodes(8, SCRCODEQ, kCodesShortSeries);
    // Compared as one text, so a missing, extra or misplaced code fails as well as a wrong field.
    // "Score like" names another code in VALUE and can form a chain: DNE points to DSQ, DSQ to
    // DNF, and DNF is the boats in the series plus 1.
    EXPECT_EQ(CodeTable(8), "BFD|Score like|DNF|YYNNN\n"
                            "DGM|Score like|DSQ|NYYYN\n"
                            "DNC|Boats in series +|1|YNNNN\n"
                            "DNE|Score like|DSQ|NYYYN\n"
                            "DNF|Boats in series +|1|YYYNN\n"
                            "DNS|Score like|DNF|YYNNN\n"
                            "DPI1|Fixed penalty|1|YYYYY\n"
                            "DSQ|Score like|DNF|YYYYN\n"
                            "OCS|Score like|DNF|YYNNN\n"
                            "OOD|Average (all)||YNYYN\n"
                            "RDG|Set points by hand||YYYYY\n"
                            "RDGa|Average (all)||YYYYY\n"
                            "RDGb|Average (before)||YYYYY\n"
                            "RET|Score like|DNF|YYYNN\n"
                            "SCP|Percentage penalty DNF|20|YYYYY\n"
                            "UFD|Score like|DNF|YYNNN\n"
                            "ZFP|Percentage penalty DNF|20|YYYYY\n");
    const ScrCodeRecord* rdgb = Code(8, "RDGb");
    ASSERT_NE(rdgb, nullptr);
    // KEYCODE holds the code in lower case, while CODE keeps the spelling that is shown.
    EXPECT_EQ(rdgb->KEYCODE.str(), "rdgb");
    EXPECT_EQ(rdgb->DESC.str(), "Redress - average points for all races preceeding the race in question");
    // The text stored for OOD is not the one StandardCodeDescription() gives, which says "usually
    // scored as RDGa". A change to one wording does not belong in the other test by itself.
    EXPECT_EQ(Code(8, "OOD")->DESC.str(), "Race officer duty points scored as RDGa");
    EXPECT_TRUE(Code(8, "DNF")->FORMAT.empty());
    EXPECT_TRUE(Code(8, "DNF")->OPTIONS.empty());
}

// The three texts are the expected "METHOD,VALUE" of each code under one configuration; a lone
// comma means that both fields are blank.
struct ConfigurationCase {
    int configuration;
    const char* dnc;
    const char* dnf;
    const char* dsq;
};

class CodeConfigurations : public DefaultSystemTest, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(CodeConfigurations, DifferOnlyInDncDnfAndDsq)
{
    const auto& c = GetParam();
    SetCodes(3, SCRCODEQ, c.configuration);
    ASSERT_EQ(CountCodes(3), 17);
    auto methodValue = [](std::string_view code) {
        const ScrCodeRecord* r = Code(3, code);
        // A code that is not there gives "missing" instead of following a null pointer, and so
        // stays distinct from a code that exists with blank fields, which gives ",".
        return r == nullptr ? std::string("missing") : r->METHOD.str() + "," + r->VALUE.str();
    };
    EXPECT_EQ(methodValue("DNC"), c.dnc);
    EXPECT_EQ(methodValue("DNF"), c.dnf);
    EXPECT_EQ(methodValue("DSQ"), c.dsq);
    // These two are the same in every case of the table, even where DNF itself has no method.
    EXPECT_EQ(methodValue("DNS"), "Score like,DNF");
    EXPECT_EQ(methodValue("ZFP"), "Percentage penalty DNF,20");
}

// 0 to 3 are the configurations that have names; 4 and -1 lie just outside them at either end. An
// unknown number still writes all 17 codes, but leaves METHOD and VALUE blank for DNC, DNF and
// DSQ.
INSTANTIATE_TEST_SUITE_P(
    Standard, CodeConfigurations,
    ::testing::Values(ConfigurationCase{0, "Boats in series +,1", "Boats in series +,1", "Score like,DNF"},
                      ConfigurationCase{1, "Boats in series +,1", "Boats in race +,1", "Score like,DNF"},
                      ConfigurationCase{2, "Max boats in start +,1", "Max boats in start +,1", "Score like,DNF"},
                      ConfigurationCase{3, "Fixed points of,0", "Starters +,0", "Fixed points of,0"},
                      ConfigurationCase{4, ",", ",", ","}, ConfigurationCase{-1, ",", ",", ","}));

TEST_F(DefaultSystemTest, ConfigurationsHaveTheEditorsNames)
{
    EXPECT_EQ(CodeConfigurationName(0), "WS Appendix A championship or short series");
    EXPECT_EQ(CodeConfigurationName(1), "WS Appendix A long series");
    EXPECT_EQ(CodeConfigurationName(2), "Flights");
    EXPECT_EQ(CodeConfigurationName(3), "Typical high point system");
    EXPECT_EQ(CodeConfigurationName(4), "");
}

TEST_F(DefaultSystemTest, SetCodesReplacesAllOfOneSystemsCodesAndNoOthers)
{
    // XYZ is not a standard code and has to disappear, while DNF is one and has to be rewritten,
    // not doubled. Either one left behind would raise the count above 17. The code of system 4
    // shows that the removal goes by handle.
    AddCode(3, "XYZ");
    AddCode(3, "DNF", "Fixed points of", "99");
    AddCode(4, "XYZ");
    SetCodes(3, SCRCODEQ, kCodesLongSeries);
    EXPECT_EQ(CountCodes(3), 17);
    EXPECT_EQ(Code(3, "XYZ"), nullptr);
    EXPECT_EQ(Code(3, "DNF")->METHOD.str(), "Boats in race +");
    EXPECT_EQ(CountCodes(4), 1);
}

TEST_F(DefaultSystemTest, SetCodesWritesIntoAWindowsOwnList)
{
    ScrCodeList list;
    // A list passed by the caller receives the codes, and the global list stays empty, so a window
    // can edit codes without touching the series.
    SetCodes(3, list, kCodesHighPoint);
    EXPECT_EQ(list.records(), 17);
    EXPECT_EQ(SCRCODEQ.records(), 0);
    // The first line without its line break has 24 characters: 3 + 1 + 10 + 1 + 3 + 1 + 5.
    EXPECT_EQ(CodeTable(3, list).substr(0, 24), "BFD|Score like|DNF|YYNNN");
}

TEST_F(DefaultSystemTest, NewSystemWithoutTemplateIsAppendixAWithDefaults)
{
    const std::int32_t h = NewScoringSystem(0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(CurrentScoringSystemHandle(), h);
    ASSERT_EQ(SCRQ.records(), 1);
    const ScrRecord& r = SCRQ.at(1);
    EXPECT_EQ(r.NAME.str(), "Appendix A");
    EXPECT_EQ(r.PARENT, 0);
    EXPECT_EQ(r.DISCARDLIST.str(), "0,0,1,1,1,1,1,1,2");
    EXPECT_EQ(r.RATINGSYSTEM.str(), "None");
    EXPECT_EQ(r.POINTSSYSTEM.str(), "Low point");
    EXPECT_EQ(r.RACETIES.str(), "Averaged");
    EXPECT_EQ(r.POINTSACCUMULATION.str(), "Sum");
    EXPECT_EQ(r.POINTSPLACES.str(), "1");
    EXPECT_EQ(r.TIE1.str(), "Yes");
    EXPECT_EQ(r.TIE2BACK.str(), "No");
    EXPECT_EQ(r.WINDSTRENGTHS.str(), "0-1,2-3,4,5-9");
    EXPECT_EQ(r.MEDALMAX.str(), "10");
    // The number of races at creation, and there are none in this series. The next test has three
    // and expects 3.
    EXPECT_EQ(r.MEDALRACE.str(), "0");
    EXPECT_EQ(r.MEDALNOTIE.str(), "Yes");
    EXPECT_EQ(r.LOWWEIGHT.str(), "Yes");
    EXPECT_EQ(r.FINALS.str(), "No");
    EXPECT_EQ(r.SUPPRESSZERO.str(), ""); // not one of the defaults
    EXPECT_EQ(r.FOLLOWCODES, 0);
    EXPECT_EQ(CountCodes(h), 17);
}

TEST_F(DefaultSystemTest, NewSystemTakesANewHandleAndTheNumberOfRacesForItsMedalRace)
{
    AddRaces(3);
    km::series::SeriesChanged = false;
    const std::int32_t lastRace = km::series::RACQ.at(3).HANDLE;
    const std::int32_t h = NewScoringSystem(0);
    // The new handle lies above that of the last race, so a system does not get a handle that this
    // race already has.
    EXPECT_GT(h, lastRace);
    EXPECT_TRUE(km::series::SeriesChanged);
    EXPECT_EQ(SCRQ.rec.MEDALRACE.str(), "3");
    AddRaces(1);
    EXPECT_EQ(SCRQ.rec.MEDALRACE.str(), "3"); // the count at the moment of creation
}

TEST_F(DefaultSystemTest, NewSystemIsNumberedByTheCountEvenWhenThatNameExists)
{
    NewScoringSystem(0);
    const std::int32_t second = NewScoringSystem(0);
    SelectScoringSystem(second);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Appendix A 2");
    // The name now equals the one the third system will get. That system is numbered by the count,
    // 2 + 1 = 3, with no search for names in use, so two systems share a name and only the handle
    // tells them apart.
    SCRQ.rec.NAME = "Appendix A 3";
    SCRQ.put();
    const std::int32_t third = NewScoringSystem(0);
    SelectScoringSystem(third);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Appendix A 3");
}

TEST_F(DefaultSystemTest, SetDefaultsLeavesTheOtherFieldsAndDoesNotStore)
{
    AddSystem(4, 0, "Mine", "Class");
    SelectScoringSystem(4);
    SCRQ.rec.POINTSSYSTEM = "Austrian";
    SCRQ.rec.SUPPRESSZERO = "Yes";
    SCRQ.rec.BACKCALCPERCENT = 50;
    // Works on the current record alone. It resets POINTSSYSTEM and BACKCALCPERCENT, which are
    // among the defaults, and passes over SUPPRESSZERO, NAME and FIELD.
    SetDefaultScoringSystem();
    EXPECT_EQ(SCRQ.rec.POINTSSYSTEM.str(), "Low point");
    EXPECT_EQ(SCRQ.rec.BACKCALCPERCENT, 0);
    EXPECT_EQ(SCRQ.rec.SUPPRESSZERO.str(), "Yes");
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Mine");
    EXPECT_EQ(SCRQ.rec.FIELD.str(), "Class");
    // The stored record is still blank: neither "Austrian" nor the default was written with put().
    EXPECT_EQ(SCRQ.at(1).POINTSSYSTEM.str(), "");
}

TEST_F(DefaultSystemTest, CopyOfASystemHasItsFieldsAndCodesUnderTheNewHandle)
{
    const std::int32_t original = NewScoringSystem(0);
    SelectScoringSystem(original);
    SCRQ.rec.RATINGSYSTEM = "PY";
    SCRQ.put();
    // Added to the 17 standard codes, so the copy must have 18. A copy that took the standard set
    // anew, and not the template's own codes, would stop at 17.
    AddCode(original, "XTRA", "Fixed points of", "3");
    const std::int32_t copy = NewScoringSystem(original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(CurrentScoringSystemHandle(), copy);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Copy of Appendix A");
    EXPECT_EQ(SCRQ.rec.RATINGSYSTEM.str(), "PY");
    EXPECT_EQ(CountCodes(copy), 18);
    EXPECT_EQ(CodeTable(copy), CodeTable(original));
}

TEST_F(DefaultSystemTest, CopyOfAFleetSystemIsTopLevelWithItsFlags)
{
    AddSystem(1, 0, "Top");
    // With the 8 characters of "Copy of " this name would have 103, three over the limit, so 92 of
    // the 95 letters remain.
    AddSystem(2, 1, std::string(95, 'n'), "Fleet", "Blue");
    SelectScoringSystem(2);
    SCRQ.rec.FOLLOWMEDAL = 1;
    SCRQ.put();
    const std::int32_t copy = NewScoringSystem(2);
    SelectScoringSystem(copy);
    // The copy leaves its parent, but keeps the fleet's value and follow flags as they were
    // stored.
    EXPECT_EQ(SCRQ.rec.PARENT, 0);
    EXPECT_EQ(SCRQ.rec.VALUE.str(), "Blue");
    EXPECT_EQ(SCRQ.rec.FOLLOWMEDAL, 1);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Copy of " + std::string(92, 'n')); // cut to 100
}

TEST_F(DefaultSystemTest, FleetSystemFromATopTemplateFollowsEverySection)
{
    const std::int32_t top = NewScoringSystem(0);
    // The first argument is the template and the second the parent. A top-level template has no
    // fleet of its own to hand on, so the new system gets the field "Fleet" and the placeholder
    // "Edit me", and follows its parent in every section.
    const std::int32_t fleet = NewFleetScoringSystem(top, top);
    EXPECT_EQ(CurrentScoringSystemHandle(), fleet);
    EXPECT_EQ(SCRQ.rec.PARENT, top);
    EXPECT_EQ(SCRQ.rec.FIELD.str(), "Fleet");
    EXPECT_EQ(SCRQ.rec.VALUE.str(), "Edit me");
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Appendix A");
    EXPECT_EQ(FleetOverridesText(), "No overrides");
    // Its codes come from the parent at the next inheritance run.
    EXPECT_EQ(CountCodes(fleet), 0);
    // Selecting by handle reads the system back from the list, so the new fleet must have been
    // stored and not just left in rec.
    SelectScoringSystem(fleet);
    EXPECT_EQ(SCRQ.rec.HANDLE, fleet);
}

TEST_F(DefaultSystemTest, FleetSystemFromAFleetTemplateKeepsItsFlagsAndCopiesItsCodes)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "Juniors", "Division", "Junior");
    SelectScoringSystem(2);
    FollowAll();
    // A cleared flag is an override. The two cleared here must turn up again in the new fleet's
    // summary, as Codes and DProf.
    SCRQ.rec.FOLLOWCODES = 0;
    SCRQ.rec.FOLLOWDISCARDS = 0;
    SCRQ.put();
    AddCode(2, "DNF", "Fixed points of", "5");
    const std::int32_t fleet = NewFleetScoringSystem(2, 1);
    EXPECT_EQ(SCRQ.rec.FIELD.str(), "Division");
    EXPECT_EQ(SCRQ.rec.VALUE.str(), "Junior");
    EXPECT_EQ(FleetOverridesText(), "2 overrides: DProf Codes");
    // The template does not follow its parent's codes, so its single code is copied at once and
    // does not wait for an inheritance run.
    ASSERT_EQ(CountCodes(fleet), 1);
    EXPECT_EQ(Code(fleet, "DNF")->VALUE.str(), "5");
}

TEST_F(DefaultSystemTest, ZeroHandlesAreReportedAndTheOperationGoesOn)
{
    // The answers are set up before the calls that show the messages. SetCodes() shows one and the
    // fleet creation two, for the parent and for the template.
    platform::ui::Script s;
    km::test::AnswerMyMessage(s, "Please report: null handle for SetCodes()");
    km::test::AnswerMyMessage(s, "Please report: Null parent for new FV");
    km::test::AnswerMyMessage(s, "Please report: Null template for new FV");
    SetCodes(0, SCRCODEQ, kCodesShortSeries);
    const std::int32_t fleet = NewFleetScoringSystem(0, 0);
    // After the message the codes are still written, under handle 0.
    EXPECT_EQ(CountCodes(0), 17);
    EXPECT_GT(fleet, 0);
    EXPECT_EQ(SCRQ.rec.FIELD.str(), "Fleet");
}

struct DescriptionCase {
    const char* code;
    const char* description;
};

// The descriptions depend on the code text alone, so this suite needs no scoring tables and does
// without the fixture.
class StandardDescriptions : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(StandardDescriptions, FollowTheFirstFourThenThreeLetters)
{
    EXPECT_EQ(StandardCodeDescription(GetParam().code), GetParam().description) << GetParam().code;
}

// The first four letters are tried before the first three, in any case: "RDGb2" matches as RDGb,
// while "rdgx" falls back to RDG and "DPI1" to DPI. An unknown code, or one with fewer than three
// letters, gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Codes, StandardDescriptions,
    ::testing::Values(DescriptionCase{"rdga", "Redress - average points for all races except the race in question"},
                      DescriptionCase{"RDGb2",
                                      "Redress - average points for all races preceeding the race in question"},
                      DescriptionCase{"RDG", "Redress - points set by protest hearing"},
                      DescriptionCase{"rdgx", "Redress - points set by protest hearing"},
                      DescriptionCase{"DPI1", "Discretionary penalty imposed"},
                      DescriptionCase{"dnf", "Started but did not finish"},
                      DescriptionCase{"OOD", "Race officer duty points usually scored as RDGa"},
                      DescriptionCase{"DNE", "Disqualification (other then DGM) not excludable under rule 88.3(b)"},
                      DescriptionCase{"ZFP", "20% penalty under rule 30.2"}, DescriptionCase{"XYZ", ""},
                      DescriptionCase{"DN", ""}, DescriptionCase{"", ""}));

} // namespace
} // namespace km::series
