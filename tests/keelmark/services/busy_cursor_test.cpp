/*
 * Tests of the busy cursor against a clock that is moved by hand. The fixture hands its own time
 * to the cursor code, and Spin moves that time on before asking for a turn, so gaps are exact and
 * no test has to wait. The cursor's state is shared by the whole program and is reset before and
 * after each test.
 */
#include "keelmark/services/busy_cursor.h"

#include <gtest/gtest.h>

#include "platform/ui/cursor.h"

using namespace km::services;
using platform::ui::CursorShape;
using platform::ui::ProgramCursor;
using namespace std::chrono_literals;

namespace {

class BusyCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBusyCursor();
        SetBusyCursorClock([this] { return now; });
    }
    void TearDown() override
    {
        // The clock reads a member of the fixture, so it must be taken away before the fixture is
        // destroyed.
        SetBusyCursorClock({});
        ResetBusyCursor();
    }
    void Spin(std::chrono::milliseconds after)
    {
        now += after;
        SpinBusyCursor();
    }
    std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
};

TEST_F(BusyCursor, SetAndClearSwitchBetweenWaitAndArrow)
{
    SetBusyCursor();
    EXPECT_EQ(platform::ui::ShownCursor(), CursorShape::Wait);
    ClearBusyCursor();
    EXPECT_EQ(platform::ui::ShownCursor(), CursorShape::Arrow);
}

TEST_F(BusyCursor, FirstSpinTurnsAtOnceToNorthSouth)
{
    SetBusyCursor();
    // No time has passed, yet the first call turns, since there is no earlier turn to wait for.
    Spin(0ms);
    EXPECT_EQ(BusyCursorStep(), 1);
    EXPECT_EQ(ProgramCursor(), CursorShape::SizeNS);
}

// The gap between a first and a second spin, and the step reached: 59 ms leaves it at 1, 60 ms
// moves it to 2, and 1000 ms also gives 2, because one call turns at most once.
struct SpinCase {
    std::chrono::milliseconds gap;
    int steps;
};

class SpinGaps : public BusyCursor, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinGaps, TurnsOnlyAfterSixHundredths)
{
    Spin(0ms);
    Spin(GetParam().gap);
    EXPECT_EQ(BusyCursorStep(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(SpinBusyCursor, SpinGaps,
                         ::testing::Values(SpinCase{0ms, 1}, SpinCase{50ms, 1}, SpinCase{59ms, 1}, SpinCase{60ms, 2},
                                           SpinCase{1000ms, 2}));

TEST_F(BusyCursor, ManyQuickCallsTurnOnce)
{
    Spin(0ms);
    for (int i = 0; i < 1000; ++i) {
        Spin(0ms);
    }
    // Calls that do not turn must not restart the wait: these 50 ms and the next 10 ms together
    // make the 60.
    Spin(50ms);
    EXPECT_EQ(BusyCursorStep(), 1);
    Spin(10ms); // 60 ms since the last turn
    EXPECT_EQ(BusyCursorStep(), 2);
}

TEST_F(BusyCursor, TurnsThroughFourArrowsAndStartsAgain)
{
    const CursorShape expected[] = {CursorShape::SizeNS, CursorShape::SizeNESW, CursorShape::SizeWE,
                                    CursorShape::SizeNWSE, CursorShape::SizeNS};
    for (CursorShape shape : expected) {
        Spin(60ms);
        EXPECT_EQ(ProgramCursor(), shape) << "step " << BusyCursorStep();
    }
    // The fifth turn is step 1 again, not step 5.
    EXPECT_EQ(BusyCursorStep(), 1);
}

TEST_F(BusyCursor, SpinAfterClearTurnsAgainUntilClearedOrSet)
{
    Spin(0ms);
    ClearBusyCursor();
    Spin(60ms);
    // Clearing does not start the round again: the spin goes on from step 1 to step 2.
    EXPECT_EQ(ProgramCursor(), CursorShape::SizeNESW);
    SetBusyCursor();
    EXPECT_EQ(ProgramCursor(), CursorShape::Wait);
    Spin(60ms);
    ClearBusyCursor();
    EXPECT_EQ(ProgramCursor(), CursorShape::Arrow);
}

TEST_F(BusyCursor, KeepsTurningAcrossMidnight)
{
    // The clock is monotonic: however the time of day runs, a later call is never "earlier".
    for (int i = 0; i < 3; ++i) {
        Spin(24h);
    }
    EXPECT_EQ(BusyCursorStep(), 3);
}

} // namespace
