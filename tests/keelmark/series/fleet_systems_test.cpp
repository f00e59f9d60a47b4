/*
 * Checks how a fleet system takes over settings from its parent, and the summaries drawn from all
 * systems. Each FOLLOW flag covers one section: ApplyFollowFlags() copies the flagged fields into
 * the current record, while InheritFleetSettings() goes through the stored fleets, saves them and
 * also replaces their codes. The other tests cover the overrides text, the rating systems in use
 * and the list of wind strengths. Everything works on the global SCRQ and SCRCODEQ and depends on
 * which system is current, so tests select a system before they edit or ask.
 */
#include "keelmark/series/fleet_systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/default_system.h"
#include "tests/keelmark/series/scoring_system_fixture.h"

namespace km::series {
namespace {

class FleetSystemsTest : public ScoringFixture {
protected:
    // A top system (1) with distinct values in every inheritable field, and a fleet system (2) under it
    // with other values, following nothing.
    void MakeParentAndFleet()
    {
        AddSystem(1, 0, "Top", "Fleet");
        AddSystem(2, 1, "Blue", "Fleet", "Blue");
        SelectScoringSystem(1);
        // Goes through the field table, so a text field added later is marked as well. "P" shows
        // that a value came from the parent; NAME, FIELD and VALUE keep what AddSystem() gave
        // them, as they identify the system.
        for (const auto& f : ScrFields()) {
            const auto ref = f.desc.of(SCRQ.rec);
            if (ref.type == platform::tables::FieldType::String && f.desc.label != "NAME" && f.desc.label != "FIELD" &&
                f.desc.label != "VALUE") {
                ref.setText("P");
            }
        }
        SCRQ.rec.EXCELLINK = 1;
        SCRQ.rec.EXCELLASTRACE = 1;
        SCRQ.rec.BACKCALCPERCENT = 50;
        SCRQ.rec.HOTKEY = 3;
        SCRQ.put();
        SetCodes(1, SCRCODEQ, kCodesLongSeries);
        // One code against the parent's 17, so the count alone tells whose codes the fleet has.
        AddCode(2, "OWN");
        SelectScoringSystem(2);
        SCRQ.rec.WINDSTRENGTHS = "1,2";
        SCRQ.put();
    }
    static std::string FieldOf(std::int32_t handle, std::string_view label)
    {
        // This changes the current system: edits in SCRQ.rec that were not stored with put() must
        // not be expected to survive a call.
        SelectScoringSystem(handle);
        return ScrFieldText(SCRQ.rec, ScrFields()[static_cast<std::size_t>(ScrFieldIndex(label))]);
    }
};

TEST_F(FleetSystemsTest, EachFlagCopiesExactlyItsSection)
{
    for (const FleetSection& section : FleetSections()) {
        // Codes are records of their own and not fields of the system, so this section is checked
        // in the next test.
        if (section.flag == &ScrRecord::FOLLOWCODES) {
            continue;
        }
        // Each round starts from empty tables, because MakeParentAndFleet() uses the handles 1 and
        // 2 every time.
        ClearScoringTables();
        MakeParentAndFleet();
        SelectScoringSystem(2);
        SCRQ.rec.*(section.flag) = 1;
        SCRQ.put();
        // Taken after the flag is set, since the comparison below runs over the flag fields too.
        const ScrRecord before = SCRQ.rec;
        const ScrRecord parent = SCRQ.at(1);
        ApplyFollowFlags(parent);
        for (std::size_t i = 0; i < ScrFields().size(); ++i) {
            bool inSection = false;
            for (int f : section.fields) {
                // A negative entry ends the section's list of fields.
                if (f < 0) {
                    break;
                }
                inSection = inSection || f == static_cast<int>(i);
            }
            const auto& field = ScrFields()[i];
            const std::string now = ScrFieldText(SCRQ.rec, field);
            // Fields in the section must equal the parent's and all others the fleet's earlier
            // ones, so copying too much fails just like copying too little.
            const std::string expected = ScrFieldText(inSection ? parent : before, field);
            EXPECT_EQ(now, expected) << section.abbreviation << " " << field.desc.label;
        }
        // ApplyFollowFlags() leaves codes alone: the fleet still has only OWN.
        EXPECT_EQ(CountCodes(2), 1) << section.abbreviation;
    }
}

TEST_F(FleetSystemsTest, FollowCodesReplacesTheFleetsCodesByTheParents)
{
    MakeParentAndFleet();
    SelectScoringSystem(2);
    SCRQ.rec.FOLLOWCODES = 1;
    SCRQ.put();
    InheritFleetSettings();
    // 17 and not 18: the fleet's own code is removed, not merged with the parent's.
    EXPECT_EQ(CountCodes(2), 17);
    ScrCodeList fleetCodes;
    GetSystemCodes(2, fleetCodes);
    ASSERT_EQ(fleetCodes.records(), 17);
    // The copies carry the fleet's handle, or they would count as the parent's.
    EXPECT_EQ(fleetCodes.at(1).HANDLE, 2);
    // And again at the next run, after the fleet's codes were changed.
    AddCode(2, "OWN");
    InheritFleetSettings();
    EXPECT_EQ(CountCodes(2), 17);
}

TEST_F(FleetSystemsTest, InheritanceStoresTheFleetAndKeepsItsOwnFields)
{
    MakeParentAndFleet();
    SelectScoringSystem(2);
    FollowAll();
    SCRQ.put();
    // The fleet is current before the run. Afterwards the remembered system is, here the parent.
    Remembered() = 1;
    InheritFleetSettings();
    EXPECT_EQ(CurrentScoringSystemHandle(), 1);
    EXPECT_EQ(FieldOf(2, "DISCARDLIST"), "P");
    EXPECT_EQ(FieldOf(2, "MEDALNOTIE"), "P");
    EXPECT_EQ(FieldOf(2, "EXCELLINK"), "1");
    // Never inherited, whatever the flags.
    EXPECT_EQ(FieldOf(2, "WINDSTRENGTHS"), "1,2");
    // The parent has 50 here and 3 as its hot key, so the zeros are the fleet's own values.
    EXPECT_EQ(FieldOf(2, "BACKCALCPERCENT"), "0");
    EXPECT_EQ(FieldOf(2, "HOTKEY"), "0");
    EXPECT_EQ(FieldOf(2, "NOTES"), "");
    EXPECT_EQ(FieldOf(2, "NAME"), "Blue");
    EXPECT_EQ(FieldOf(2, "VALUE"), "Blue");
    EXPECT_EQ(FieldOf(2, "PARENT"), "1");
}

TEST_F(FleetSystemsTest, FirstInheritanceRunGivesAnEmptySeriesAppendixA)
{
    InheritFleetSettings();
    ASSERT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "Appendix A");
    EXPECT_EQ(CountCodes(SCRQ.rec.HANDLE), 17);
    // The system made for the empty series also becomes the remembered one.
    EXPECT_EQ(Remembered(), SCRQ.rec.HANDLE);
}

TEST_F(FleetSystemsTest, AFleetWhoseParentIsGoneIsNotVisited)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "Blue", "Fleet", "Blue");
    // No system has handle 77. Both fleets follow everything, so only the absent parent can
    // explain why this one stays blank.
    AddSystem(3, 77, "Orphan", "Fleet", "Red");
    SelectScoringSystem(1);
    SCRQ.rec.DISCARDLIST = "0,1";
    SCRQ.put();
    for (std::int32_t h : {2, 3}) {
        SelectScoringSystem(h);
        FollowAll();
        SCRQ.put();
    }
    InheritFleetSettings();
    EXPECT_EQ(FieldOf(2, "DISCARDLIST"), "0,1");
    EXPECT_EQ(FieldOf(3, "DISCARDLIST"), "");
}

// The flags to clear once everything is followed, and the summary expected for them.
struct OverridesCase {
    std::vector<std::int32_t ScrRecord::*> overridden;
    const char* text;
};

class OverridesSummary : public FleetSystemsTest, public ::testing::WithParamInterface<OverridesCase> {};

TEST_P(OverridesSummary, NamesTheOverriddenSections)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "Blue", "Fleet", "Blue");
    SelectScoringSystem(2);
    FollowAll();
    for (auto flag : GetParam().overridden) {
        SCRQ.rec.*flag = 0;
    }
    EXPECT_EQ(FleetOverridesText(), GetParam().text);
}

using R = ScrRecord;
// The names come in the order of the sections, whatever the order of clearing: medal, rating
// system and discards give "DProf RatSys Medal". In the last case the cut falls inside PtsPla, and
// the number in front still counts all fifteen.
INSTANTIATE_TEST_SUITE_P(
    Flags, OverridesSummary,
    ::testing::Values(
        OverridesCase{{}, "No overrides"}, OverridesCase{{&R::FOLLOWCODES}, "1 override: Codes"},
        OverridesCase{{&R::FOLLOWMEDAL, &R::FOLLOWRATINGSYSTEM, &R::FOLLOWDISCARDS}, "3 overrides: DProf RatSys Medal"},
        OverridesCase{{&R::FOLLOWPOINTSPLACES, &R::FOLLOWRATINGMODE, &R::FOLLOWSERIESTIES, &R::FOLLOWRACETIES},
                      "4 overrides: RaceTie SerTie WindRat PtsPla"},
        // All fifteen: the text is cut at 100 characters.
        OverridesCase{{&R::FOLLOWCODES, &R::FOLLOWRATINGSYSTEM, &R::FOLLOWRATINGMODE, &R::FOLLOWPOINTSSYSTEM,
                       &R::FOLLOWCOEFFICIENTS, &R::FOLLOWCUSTOMEXPRS, &R::FOLLOWSERIESTIES, &R::FOLLOWOVERALLPOINTS,
                       &R::FOLLOWDISCARDS, &R::FOLLOWRACETIES, &R::FOLLOWFLIGHTS, &R::FOLLOWPOINTSPLACES,
                       &R::FOLLOWQUALIFICATION, &R::FOLLOWCHAMP, &R::FOLLOWMEDAL},
                      "15 overrides: DProf QProf Codes Split RatSys PtsSys RatAB CusExp PtsAcc RaceTie SerTie "
                      "WindRat PtsPl"}));

TEST_F(FleetSystemsTest, TopLevelSystemHasNoOverridesText)
{
    AddSystem(1, 0, "Top");
    SelectScoringSystem(1);
    // A system without a parent has nothing to override, so the text is empty and not "No
    // overrides".
    EXPECT_EQ(FleetOverridesText(), "");
}

TEST_F(FleetSystemsTest, UpdateRatingsOfATopSystemLooksAtItsFleets)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "Blue", "Fleet", "Blue");
    AddSystem(3, 0, "Other");
    AddSystem(4, 3, "Red", "Fleet", "Red");
    SelectScoringSystem(4);
    SCRQ.rec.UPDATERATINGS = "yes";
    SCRQ.put();
    // System 1 has only fleet 2, which does not update ratings, while system 3 gets its yes from
    // fleet 4. A fleet answers for itself alone. The lower-case "yes" counts as well.
    SelectScoringSystem(1);
    EXPECT_EQ(AnyUpdateRatings(), 0);
    SelectScoringSystem(3);
    EXPECT_EQ(AnyUpdateRatings(), 1);
    SelectScoringSystem(2);
    EXPECT_EQ(AnyUpdateRatings(), 0);
    SelectScoringSystem(4);
    EXPECT_EQ(AnyUpdateRatings(), 1);
}

TEST_F(FleetSystemsTest, RatingSystemsInUseCountsDistinctSystemsOtherThanNone)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "A", "Fleet", "A");
    AddSystem(3, 1, "B", "Fleet", "B");
    AddSystem(4, 0, "Other");
    auto setRating = [](std::int32_t h, std::string_view r) {
        SelectScoringSystem(h);
        SCRQ.rec.RATINGSYSTEM = r;
        SCRQ.put();
    };
    setRating(1, "PY");
    setRating(2, "PY");
    setRating(3, "none");
    setRating(4, "IRC");
    SelectScoringSystem(1);
    // PY is the only rating system among system 1 and its fleets, which gives 0; a second one
    // beside it gives 1. The IRC of system 4 lies outside this family and does not count.
    EXPECT_EQ(RatingSystemsInUse(), 0);
    setRating(3, "IRC");
    SelectScoringSystem(1);
    EXPECT_EQ(RatingSystemsInUse(), 1);
    setRating(3, "py"); // told apart exactly as stored
    SelectScoringSystem(1);
    EXPECT_EQ(RatingSystemsInUse(), 1);

    services::UQ list;
    // Covers all systems, not just one family, and ignores case: PY and py become a single entry,
    // in lower case.
    ListRatingSystemsInUse(list);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list.rows[0].STR, "irc");
    EXPECT_EQ(list.rows[1].STR, "py");
}

TEST_F(FleetSystemsTest, WindStrengthsListFollowsTheFirstSystemThatNamesEach)
{
    AddSystem(1, 0, "First");
    AddSystem(2, 0, "Second");
    SelectScoringSystem(1);
    SCRQ.rec.WINDSTRENGTHS = "0-1,2-3,4,5-9";
    SCRQ.put();
    SelectScoringSystem(2);
    SCRQ.rec.WINDSTRENGTHS = " 2-3 , 10";
    SCRQ.put();
    services::UQ list;
    ListWindStrengths(list);
    std::string text;
    for (const auto& row : list.rows) {
        text += row.STR + "@" + std::to_string(row.INT) + "." + std::to_string(row.INT2) + " ";
    }
    EXPECT_EQ(text, "0-1@1.1 2-3@1.2 4@1.3 5-9@1.4 10@2.2 ");
    // Making the list leaves the system that was current before it in place.
    EXPECT_EQ(CurrentScoringSystemHandle(), 2);
}

TEST_F(FleetSystemsTest, WindStrengthsListKeepsEmptyEntriesOnceAndSkipsBlankLists)
{
    AddSystem(1, 0, "First");
    AddSystem(2, 0, "Blank");
    AddSystem(3, 0, "Third");
    // Entries count by place, empty ones included. In system 3 the 4 and both empty entries are
    // repeats, so only 6 is new, at place 3.
    for (const auto& [h, strengths] : {std::pair{1, "0-1,,4"}, std::pair{2, "  "}, std::pair{3, "4, ,6,"}}) {
        SelectScoringSystem(h);
        SCRQ.rec.WINDSTRENGTHS = strengths;
        SCRQ.put();
    }
    services::UQ list;
    ListWindStrengths(list);
    std::string text;
    for (const auto& row : list.rows) {
        text += "[" + row.STR + "]@" + std::to_string(row.INT) + "." + std::to_string(row.INT2) + " ";
    }
    EXPECT_EQ(text, "[0-1]@1.1 []@1.2 [4]@1.3 [6]@3.3 ");
}

} // namespace
} // namespace km::series
