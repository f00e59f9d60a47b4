/*
 * Checks the in-memory series tables and the helpers around them: handing out handles, numbering
 * competitor fields, naming result types, keyed lookup, option switches and the reset. Each table
 * works through a record buffer, rec: a test fills key and data fields there, add stores them as
 * an entry, and get looks up by the keys standing in the buffer. Tables, options and the handle
 * counter are program-wide state, and the reset clears the tables but not the counter. The counter
 * tests therefore compare with a value read at their start, and the one that drives the counter to
 * its top runs in a child process.
 */
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "platform/ui/script.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::AddCompetitor;
using test::SeriesTest;

TEST(HandleCounter, NextIdCountsUpFromTheCounter)
{
    const std::int32_t before = IdCounter();
    EXPECT_EQ(NextId(), before + 1);
    EXPECT_EQ(NextId(), before + 2);
    EXPECT_EQ(IdCounter(), before + 2);
}

TEST(HandleCounter, RaisingOnlyEverGoesUp)
{
    const std::int32_t start = IdCounter();
    // True means the counter now stands at or above the value, not that it moved, so the smaller
    // and negative values below return true as well.
    EXPECT_TRUE(RaiseIdCounter(start + 57));
    EXPECT_EQ(NextId(), start + 58);
    EXPECT_TRUE(RaiseIdCounter(3)); // smaller: nothing changes
    EXPECT_TRUE(RaiseIdCounter(-5));
    EXPECT_EQ(NextId(), start + 59);
}

TEST(HandleCounter, ResetAllKeepsTheCounter)
{
    // A handle taken before the reset must not be handed out again after it, so numbering goes on
    // from the same place although the tables are emptied.
    const std::int32_t id = NextId();
    km::wiring::ResetAll();
    EXPECT_EQ(NextId(), id + 1);
}

TEST(HandleCounter, AHandleBeyond32BitsIsRefusedAndTheTopIsNeverPassed)
{
    const std::int32_t before = IdCounter();
    // Both values are above 2147483647, the second by just one. A refusal leaves the counter alone
    // instead of cutting the value to 32 bits, which would turn 1 << 40 into 0.
    EXPECT_FALSE(RaiseIdCounter(std::int64_t{1} << 40));
    EXPECT_FALSE(RaiseIdCounter(std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1));
    EXPECT_EQ(IdCounter(), before);
}

// Run in a child process: the counter stays at its top afterwards. The child starts the test program
// afresh ("threadsafe"), so that the handles earlier tests took, in whatever order they ran, do not
// count. Each step that fails ends the child with its own status.
TEST(HandleCounter, AtTheTopANewEntryTakesTheLowestHandleNoEntryNames)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the counter at 2147483647, NextId searches for the lowest free handle instead of
    // counting. Handles 1 and 3 in use give 2; 1 to 4 give 5; once 5 to 9 are named as well, it
    // gives 10. The search reserves nothing, so asking twice without adding an entry gives 1 both
    // times.
    EXPECT_EXIT(
        {
            constexpr auto kTop = std::numeric_limits<std::int32_t>::max();
            const auto check = [](bool holds, int step) {
                if (!holds) {
                    std::exit(step);
                }
            };
            check(RaiseIdCounter(kTop - 1) && NextId() == kTop, 10);
            check(NextId() == 1 && NextId() == 1, 11); // nothing took the first one
            COMQ.rec.HANDLE = 1;
            COMQ.add(ComByHandle);
            COMQ.rec.HANDLE = 3;
            COMQ.add(ComByHandle);
            check(NextId() == 2, 12); // a gap
            COMQ.rec.HANDLE = 2;
            COMQ.add(ComByHandle);
            RACQ.rec.HANDLE = 4;
            RACQ.add(RacByHandle);
            check(NextId() == 5, 13);
            // What results, fleet systems and codes name is taken even where no entry has it.
            SCRQ.rec.HANDLE = 5;
            SCRQ.rec.PARENT = 6;
            SCRQ.add();
            SCRCODEQ.rec.HANDLE = 7;
            SCRCODEQ.add();
            RESQ.rec.COMHANDLE = 9;
            RESQ.rec.RACHANDLE = 8;
            RESQ.add(ResByHandles);
            check(NextId() == 10, 14);
            check(IdCounter() == kTop, 15);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ComRecord, PersonFieldsFollowTheBoatFields)
{
    const auto fields = ComFieldDescs();
    // 213 is 48 boat fields plus 15 roles of 11 attributes. The values checked here fit 48 + (role
    // - 1) * 11 + attribute: role 15, attribute 11 gives 48 + 154 + 11 = 213.
    ASSERT_EQ(fields.size(), 213u);
    struct Case {
        int role;
        int attribute;
        std::string_view label;
    };
    for (const Case c : {Case{1, 1, "HELMNAME"}, Case{1, 11, "HELMNOTES"}, Case{2, 1, "CREWNAME"},
                         Case{9, 3, "MAINTRIMAGEGROUP"}, Case{15, 11, "GUESTNOTES"}}) {
        // Field numbers count from 1 while the descriptions are indexed from 0, hence the - 1.
        EXPECT_EQ(fields[static_cast<std::size_t>(PersonFieldNumber(c.role, c.attribute) - 1)].label, c.label);
    }
    EXPECT_EQ(PersonFieldNumber(15, 11), 213);
    EXPECT_EQ(fields[47].label, "MEDICALFLAG");
    EXPECT_EQ(fields[48].width, 250u);
}

TEST(ResultTypes, NamesAndListOrder)
{
    EXPECT_EQ(ResultTypeName(kResPlace), "Place");
    EXPECT_EQ(ResultTypeName(kResElapsed), "Elapsed time");
    EXPECT_EQ(ResultTypeName(kResCode), "Code");
    EXPECT_EQ(ResultTypeName(kResFinish), "Finish time");
    EXPECT_EQ(ResultTypeName(0), "");
    EXPECT_EQ(kResultTypeListOrder[2], kResFinish);
}

TEST_F(SeriesTest, AResultOfAMissingPairIsNotFoundAndTheRecordStays)
{
    for (std::int32_t com : {1, 2}) {
        for (std::int32_t race : {10, 11}) {
            RESQ.clearRecord();
            RESQ.rec.COMHANDLE = com;
            RESQ.rec.RACHANDLE = race;
            RESQ.rec.CODE = "DNF";
            RESQ.add(ResByHandles);
        }
    }
    RESQ.rec.COMHANDLE = 2;
    RESQ.rec.RACHANDLE = 11;
    // Emptied so that the DNF seen after get can only have come from the stored entry.
    RESQ.rec.CODE = "";
    ASSERT_TRUE(RESQ.get(ResByHandles));
    EXPECT_EQ(RESQ.rec.CODE, "DNF");
    // Positions count from 1, and the pair 2 and 11 is the last of the four.
    EXPECT_EQ(RESQ.pointer(), 4);
    RESQ.rec.COMHANDLE = 3;
    RESQ.rec.CODE = "mine";
    EXPECT_FALSE(RESQ.get(ResByHandles));
    EXPECT_EQ(RESQ.rec.CODE, "mine");
    EXPECT_EQ(RESQ.rec.COMHANDLE, 3);
}

TEST_F(SeriesTest, XtraValuesStayInContentTypeOrder)
{
    for (std::int32_t type : {4, 1, 19}) {
        XTRAQ.rec.CONTENTTYPE = type;
        XTRAQ.rec.CONTENT = "v" + std::to_string(type);
        XTRAQ.add(XtraByType);
    }
    EXPECT_EQ(XTRAQ.at(1).CONTENTTYPE, 1);
    EXPECT_EQ(XTRAQ.at(3).CONTENTTYPE, 19);
}

TEST_F(SeriesTest, WhileLiteIsSetEverySwitchReadsOff)
{
    UIQ.rec.MULTIPLESS = 1;
    UIQ.rec.COMPALIAS = 1;
    UIQ.rec.NATPUB = 1;
    UIQ.add();
    EXPECT_EQ(uiProp(1), 1);
    EXPECT_EQ(uiProp(13), 1);
    EXPECT_EQ(uiProp(14), 1);
    EXPECT_EQ(uiProp(2), 0);
    EXPECT_EQ(uiProp(0), 0);
    // Set in the buffer without storing the entry again, yet uiProp follows at once: it reads
    // UIQ.rec, not the stored entry.
    UIQ.rec.LITE = 1;
    EXPECT_EQ(uiProp(1), 0);
    EXPECT_EQ(uiProp(13), 0);
}

TEST_F(SeriesTest, ASwitchNumberAbove14IsToldInThePlainBoxAndReadsOff)
{
    UIQ.rec.NATPUB = 1;
    platform::ui::Script s;
    // The expected box has to be queued before the call that shows it.
    s.message("uiProp needs updating!");
    EXPECT_EQ(uiProp(15), 0);
    UIQ.rec.LITE = 1;
    EXPECT_EQ(uiProp(15), 0); // while Lite is set: no message (the script has no answer left)
}

TEST_F(SeriesTest, ResetAllEmptiesEveryTableAndOption)
{
    AddCompetitor([](ComRecord& c) { c.SAILNO = "GBR 1"; });
    RACQ.rec.HANDLE = NextId();
    RACQ.add(RacByHandle);
    SERPRIZEQ.add();
    UIQ.rec.LITE = 1;
    UIQ.add();
    XTRAQ.add();
    HANDLEQ.add();
    DefaultColumns();
    SER.serevent = "Spring Series";
    SeriesChanged = true;

    km::wiring::ResetAll();

    // Record counts cannot be negative, so a sum of 0 proves that each of these tables is empty.
    EXPECT_EQ(COMQ.records() + RACQ.records() + RESQ.records() + SORTQ.records() + SERPRIZEQ.records() + UIQ.records() +
                  XTRAQ.records() + HANDLEQ.records() + COLQ.records() + KOLQ.records(),
              0);
    // Emptying the entries is not enough: a value left in a buffer would slip into the next add,
    // or keep Lite switched on for uiProp.
    EXPECT_TRUE(COMQ.rec.SAILNO.empty());
    EXPECT_EQ(UIQ.rec.LITE, 0);
    EXPECT_TRUE(SER.serevent.empty());
    EXPECT_FALSE(SeriesChanged);
}

} // namespace
} // namespace km::series
