#pragma once

// The windows behind the message service, the busy pointer and the beep (keelmark/services/desktop.h),
// with the scoring-problem window; installed by the programs that show windows.

#include <cstdint>
#include <functional>

namespace km::services {

// Puts the windows on the desktop of the services (SetDesktop).
void InstallMessageWindows();

// The editing windows the scoring-problem window's three edit buttons open. A button whose window is
// not registered says that the window is not available yet.
struct ScoringProblemEditors {
    std::function<void(std::int32_t racHandle)> editRace;
    std::function<void(std::int32_t comHandle)> editCompetitor;
    std::function<void(std::int32_t comHandle, std::int32_t racHandle)> editResult;
};
void SetScoringProblemEditors(ScoringProblemEditors editors);

} // namespace km::services
