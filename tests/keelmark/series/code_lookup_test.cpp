/*
 * Checks what the scoring code lookups answer for the scoring system that is current: whether a
 * code exists, how it counts for starts, finishes, discards and penalties, and which average or
 * fixed value it carries. The fixture fills two systems with different codes and then selects the
 * first, so a code of the second must count as unknown until the selection changes. The checks
 * also cover key matching, values cut to a caller's size, and lookups that leave the code table's
 * current record alone.
 */
#include "keelmark/series/code_lookup.h"

#include <gtest/gtest.h>

#include "keelmark/series/default_system.h"
#include "tests/keelmark/series/scoring_system_fixture.h"

namespace km::series {
namespace {

// System 1 is current and holds the standard codes plus a few of its own; system 2 has other codes.
class CodeLookupTest : public ScoringFixture {
protected:
    void SetUp() override
    {
        ScoringFixture::SetUp();
        AddSystem(1, 0, "Current");
        AddSystem(2, 0, "Other");
        SetCodes(1, SCRCODEQ, kCodesShortSeries);
        AddCode(1, "AVS", "average (SPEC)", "2.5");
        // The entry was added as "AVS" and is found by "avs". Its races and options are not among
        // AddCode's arguments, so they are set by loading the entry and putting it back.
        SCRCODEQ.get(SCRCODEQ.find(ScrCodeKey(), Probe(1, "avs")));
        SCRCODEQ.rec.RACES = "1,3,5-9";
        SCRCODEQ.rec.OPTIONS = "M";
        SCRCODEQ.put();
        AddCode(1, "AXD", " Average (all except discards) ", "1");
        AddCode(1, "AXN", "Average (all except dnc)", "");
        // Ten characters, the full length of a code, so that a longer spelling cut to ten can
        // match it.
        AddCode(1, "LONGCODE12", "Fixed penalty", "12345678");
        AddCode(2, "ONLY2", "Set points by hand");
        SelectScoringSystem(1);
    }
    // A search entry with just the system's handle and the code key filled in.
    static ScrCodeRecord Probe(std::int32_t handle, std::string_view key)
    {
        ScrCodeRecord r{};
        r.HANDLE = handle;
        r.KEYCODE = key;
        return r;
    }
};

// One code with the answer expected from each of the eight questions; they are integers because
// the lookups are compared with 0 and 1.
struct FlagCase {
    const char* code;
    int exists, penalty, discardable, cameToStart, started, finished, byHand, average;
};

class CodeFlags : public CodeLookupTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CodeFlags, AnswerFromTheCurrentSystem)
{
    const auto& c = GetParam();
    EXPECT_EQ(CodeExists(c.code), c.exists);
    EXPECT_EQ(CodeHasPenaltyFlag(c.code), c.penalty);
    EXPECT_EQ(CodeIsDiscardable(c.code), c.discardable);
    EXPECT_EQ(CodeCameToStartArea(c.code), c.cameToStart);
    EXPECT_EQ(CodeCountsAsStarted(c.code), c.started);
    EXPECT_EQ(CodeCountsAsFinished(c.code), c.finished);
    EXPECT_EQ(IsSetPointsByHand(c.code), c.byHand);
    EXPECT_EQ(IsAverageCode(c.code), c.average);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodeFlags,
    ::testing::Values(FlagCase{"DNF", 1, 0, 1, 1, 1, 0, 0, 0}, FlagCase{"dnf", 1, 0, 1, 1, 1, 0, 0, 0},
                      FlagCase{"DNC", 1, 0, 1, 0, 0, 0, 0, 0}, FlagCase{"ZFP", 1, 1, 1, 1, 1, 1, 0, 0},
                      FlagCase{"DGM", 1, 0, 0, 1, 1, 1, 0, 0}, FlagCase{"RDG", 1, 1, 1, 1, 1, 1, 1, 0},
                      FlagCase{"rdgb", 1, 1, 1, 1, 1, 1, 0, 1}, FlagCase{"OOD", 1, 0, 1, 0, 1, 1, 0, 1},
                      FlagCase{"AVS", 1, 0, 0, 0, 0, 0, 0, 1},
                      // a code of another system and an unknown code
                      FlagCase{"ONLY2", 0, 0, 0, 0, 0, 0, 0, 0}, FlagCase{"XYZ", 0, 0, 0, 0, 0, 0, 0, 0},
                      // cut to ten characters before looking
                      FlagCase{"longcode12345", 1, 0, 0, 0, 0, 0, 0, 0}));

TEST_F(CodeLookupTest, AverageMethodsGiveTheirValue)
{
    // -1 is no value of these codes, so the zero that follows shows the lookup wrote to n.
    double n = -1;
    EXPECT_EQ(IsAverageAll("rdga", n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(IsAverageBefore("RDGb", n), 1);
    EXPECT_EQ(IsAverageBefore("RDGa", n), 0);
    n = -1;
    EXPECT_EQ(IsAverageExceptDiscards("AXD", n), 1); // blanks around the method do not matter
    EXPECT_EQ(n, 1);
    EXPECT_EQ(IsAverageExceptDnc("AXN", n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(IsAverageAll("XYZ", n), 0);
}

TEST_F(CodeLookupTest, AverageSpecGivesItsRaceListIntoTheCallersSize)
{
    double n = 0;
    std::string races;
    EXPECT_EQ(GetAverageSpecCode("avs", n, races), 1);
    EXPECT_EQ(n, 2.5);
    EXPECT_EQ(races, "1,3,5-9");
    // A size of 3 cuts "1,3,5-9" to "1,3" and the lookup still succeeds.
    EXPECT_EQ(GetAverageSpecCode("avs", n, races, 3), 1);
    EXPECT_EQ(races, "1,3");
    EXPECT_EQ(GetCodeOptions("AVS"), "M");
    EXPECT_EQ(GetAverageSpecCode("RDGa", n, races), 0);
}

TEST_F(CodeLookupTest, FixedPenaltyGivesItsValueOrZero)
{
    std::string value;
    EXPECT_EQ(GetFixedPenalty("DPI1", value), 1);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(GetFixedPenalty("LONGCODE12", value, 4), 1);
    EXPECT_EQ(value, "1234");
    // A code without a fixed penalty and an unknown code both return 0 and set the value to "0",
    // replacing the "1234" left by the call before.
    EXPECT_EQ(GetFixedPenalty("DNF", value), 0);
    EXPECT_EQ(value, "0");
    EXPECT_EQ(GetFixedPenalty("XYZ", value), 0);
    EXPECT_EQ(value, "0");
}

TEST_F(CodeLookupTest, TheCurrentSystemDecidesAndTheCodeTableIsNotDisturbed)
{
    // Marks the current record; the lookups that follow must find their entries without loading
    // them over it.
    SCRCODEQ.rec.CODE = "keep";
    SelectScoringSystem(2);
    EXPECT_EQ(CodeExists("ONLY2"), 1);
    EXPECT_EQ(IsSetPointsByHand("only2"), 1);
    EXPECT_EQ(CodeExists("DNF"), 0);
    const ScrCodeRecord* entry = FindCurrentSystemCode("Only2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->HANDLE, 2);
    EXPECT_EQ(entry->METHOD.str(), "Set points by hand");
    EXPECT_EQ(FindCurrentSystemCode("DNF"), nullptr);
    EXPECT_EQ(SCRCODEQ.rec.CODE.str(), "keep");
}

} // namespace
} // namespace km::series
