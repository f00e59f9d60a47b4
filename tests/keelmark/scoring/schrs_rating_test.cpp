// The SCHRS catamaran rating, checked against worked figures of the rule's standard classes.
#include "keelmark/scoring/schrs_rating.h"

#include <gtest/gtest.h>

#include <string>

namespace km::scoring {
namespace {

// Sets the weight per person to 75 and ignores the jib before the preset is applied, so that a
// test can see which fields a preset overwrites and which it leaves. With an unknown note the
// expectation fails, but the record is still returned and the calling test runs on.
SchrsMeasurements Preset(std::string_view note)
{
    SchrsMeasurements m;
    m.WPC = 75;
    m.noJib = true; // a preset clears it
    const SchrsPreset* preset = FindSchrsPreset(note);
    EXPECT_NE(preset, nullptr) << note;
    if (preset != nullptr) {
        ApplySchrsPreset(*preset, m);
    }
    return m;
}

// Asks for a line break on both sides, so "W=330" is not found inside a longer line such as
// "W=3305". The first line of the workings has no break before it and cannot be found this way;
// the test of the header uses starts_with instead.
bool HasLine(const std::string& workings, const std::string& line)
{
    return workings.find("\r\n" + line + "\r\n") != std::string::npos;
}

TEST(SchrsRating, TheF18GivesTheRuleFiguresAndRoundsHalfUpToThreeDecimals)
{
    const SchrsResult r = CalculateSchrs(Preset("F18"), "2.25.10");
    EXPECT_TRUE(r.valid);
    // The tolerance is half a unit of the sixth decimal, the last one the expected figure is given
    // to.
    EXPECT_NEAR(r.A, 20.513482, 5e-7);
    EXPECT_DOUBLE_EQ(r.W, 330);
    EXPECT_NEAR(r.VTVB, 1.309029, 5e-7);
    EXPECT_NEAR(r.BC, 0.040775, 5e-7);
    EXPECT_NEAR(r.POWFAC, 1.000002, 5e-7);
    EXPECT_NEAR(r.rating, 1.004525, 5e-7);
    // 1.004525 lies just above the midpoint 1.0045, so it goes up to 1.005; cutting it off would
    // give 1.004.
    EXPECT_DOUBLE_EQ(r.rounded, 1.005);
}

TEST(SchrsRating, TheWorkingsListEveryStepWithTheCrewAsAWeight)
{
    const SchrsResult r = CalculateSchrs(Preset("F18"), "2.25.10");
    EXPECT_TRUE(r.workings.starts_with("VER=Keelmark 2.25.10\r\nNOTE=F18\r\nCALC=SCHRS\r\n\r\nWS=180\r\n"))
        << r.workings;
    // 150 is two persons at the 75 that Preset sets, and with WS=180 it makes up the W=330 of the
    // next line.
    EXPECT_TRUE(HasLine(r.workings, "WC=150"));
    EXPECT_TRUE(HasLine(r.workings, "W=330"));
    EXPECT_TRUE(HasLine(r.workings, "VLJ=5.732"));
    EXPECT_TRUE(HasLine(r.workings, "SCHRS=1.005"));
    // HasLine needs this closing break to find the last line.
    EXPECT_EQ(r.workings.substr(r.workings.size() - 2), "\r\n");
}

TEST(SchrsRating, APresetClearsIgnoreJibSoABoatWithoutJibStillListsItsZeroJib)
{
    const SchrsMeasurements m = Preset("A");
    EXPECT_FALSE(m.noJib);
    EXPECT_DOUBLE_EQ(m.WPC, 75); // the weight per person is kept
    const SchrsResult r = CalculateSchrs(m, "2.25.10");
    EXPECT_TRUE(HasLine(r.workings, "VLJ=0"));
    EXPECT_TRUE(HasLine(r.workings, "CSPI=0"));
    EXPECT_DOUBLE_EQ(r.J, 0);
}

TEST(SchrsRating, IgnoringTheJibCountsOnlyTheSpinnakerBeyondItAndDropsItsLines)
{
    SchrsMeasurements m = Preset("F18");
    m.noJib = true;
    const SchrsResult r = CalculateSchrs(m, "2.25.10");
    EXPECT_DOUBLE_EQ(r.JE, 0);
    // (21 - 4.15) * 0.1 is 1.685: only the area above CJ counts, at a tenth. CJ itself is still
    // listed below, although the jib's own lines are gone.
    EXPECT_DOUBLE_EQ(r.J, (21 - 4.15) * 0.1);
    EXPECT_FALSE(HasLine(r.workings, "VLJ=5.732"));
    // Searched without a value, so that a CSPI line with any figure would fail the test.
    EXPECT_EQ(r.workings.find("CSPI="), std::string::npos);
    EXPECT_TRUE(HasLine(r.workings, "CJ=4.15"));
}

TEST(SchrsRating, ZeroMeasurementsAreGuardedAndImpossibleOnesGiveNoRating)
{
    SchrsMeasurements none; // everything 0: no sails, no length, no weight
    const SchrsResult r = CalculateSchrs(none, "2.25.10");
    // L and A fall back to 1 when nothing is measured, while ME and BC stay 0.
    EXPECT_DOUBLE_EQ(r.L, 1);
    EXPECT_DOUBLE_EQ(r.A, 1);
    EXPECT_DOUBLE_EQ(r.ME, 0);
    EXPECT_DOUBLE_EQ(r.BC, 0);
    EXPECT_FALSE(r.valid); // no heeling moment: the power factor has no value
    // The rating is 0 when the result is not valid, so a caller has to look at valid before using
    // it.
    EXPECT_DOUBLE_EQ(r.rating, 0);
}

TEST(SchrsRating, AStoredCrewWeightReadsAsACrewCount)
{
    struct Case {
        double stored, crew;
    };
    // 150 and 75 are weights and become 2 and 1 persons at 75 each; 2 is already a count and
    // stays. A negative value gives 1, but 0 stays 0.
    for (const Case c : {Case{150, 2}, Case{75, 1}, Case{2, 2}, Case{-3, 1}, Case{0, 0}}) {
        EXPECT_DOUBLE_EQ(NormalisedCrewCount(c.stored), c.crew) << c.stored;
    }
}

TEST(SchrsRating, EveryPresetIsFoundByItsNote)
{
    // The bounds are only a plausibility range for all presets; the exact figures are checked for
    // the F18 alone.
    for (const char* note : {"F16-2", "Tornado", "F18", "F16-1", "Spitfire", "A"}) {
        const SchrsResult r = CalculateSchrs(Preset(note), "2.25.10");
        EXPECT_TRUE(r.valid) << note;
        EXPECT_GT(r.rating, 0.8) << note;
        EXPECT_LT(r.rating, 1.3) << note;
    }
    // The lookup distinguishes upper and lower case, and gives null for a note it does not find.
    EXPECT_EQ(FindSchrsPreset("f18"), nullptr);
}

} // namespace
} // namespace km::scoring
