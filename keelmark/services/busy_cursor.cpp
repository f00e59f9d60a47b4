#include "keelmark/services/busy_cursor.h"

#include <optional>
#include <utility>

#include "keelmark/services/desktop.h"

namespace km::services {

namespace {

using Clock = std::chrono::steady_clock;
using platform::ui::CursorShape;

// Turning more often than this only costs time; 6 hundredths gives at most about 16 turns a second.
constexpr auto kTurnInterval = std::chrono::milliseconds(60);

int step = 0;
// The moment of the last turn on a monotonic clock: a time of day would stop the pointer from
// turning after midnight (the last turn then lies "in the future").
std::optional<Clock::time_point> lastTurn;

std::function<Clock::time_point()>& ClockSource()
{
    static std::function<Clock::time_point()> source;
    return source;
}

Clock::time_point Now()
{
    return ClockSource() ? ClockSource()() : Clock::now();
}

CursorShape StepShape(int n)
{
    switch (n) {
    case 1:
        return CursorShape::SizeNS;
    case 2:
        return CursorShape::SizeNESW;
    case 3:
        return CursorShape::SizeWE;
    default:
        return CursorShape::SizeNWSE;
    }
}

// Without windows there is no pointer to show.
void ShowPointer(CursorShape shape)
{
    if (GetDesktop().pointer) {
        GetDesktop().pointer(shape);
    }
}

} // namespace

void SetBusyCursor()
{
    ShowPointer(CursorShape::Wait);
}

void ClearBusyCursor()
{
    ShowPointer(CursorShape::Arrow);
}

void SpinBusyCursor()
{
    const Clock::time_point now = Now();
    if (lastTurn && now - *lastTurn < kTurnInterval) {
        return;
    }
    lastTurn = now;
    step = step % 4 + 1;
    ShowPointer(StepShape(step));
}

int BusyCursorStep()
{
    return step;
}

void ResetBusyCursor()
{
    step = 0;
    lastTurn.reset();
    ClearBusyCursor();
}

void SetBusyCursorClock(std::function<Clock::time_point()> clock)
{
    ClockSource() = std::move(clock);
}

} // namespace km::services
