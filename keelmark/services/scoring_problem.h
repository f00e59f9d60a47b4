#pragma once

// The scoring-problem window ("Scoring problem", WinScoreMessage): scoring shows in it a problem it
// found in a race, a competitor or a result, names the three, lets the user open their editing
// windows over it, copy the report to the clipboard or silence further reports of the same run.
// It returns when the user closes it; it never stops scoring by itself, the calling step does.

#include <cstdint>
#include <functional>
#include <string>

namespace km::services {

// Set by the window's "Suppress errors" button; scoring clears it when a run starts its start
// checks and leaves out several kinds of report while it is set. The window never reads it.
extern bool SuppressScoringErrors;

// Shows the window for the problem `text` and the competitor and race with those handles (0: none).
// The text is logged behind "Scoring error -".
void ScoringProblem(const std::string& text, std::int32_t comHandle, std::int32_t racHandle);

// ---- Seam wired at start-up (the series lies above this library); the editing windows that the
// window's buttons open are wired to the window itself (keelmark/service_windows/message_windows.h)

// The labels the window shows for a race, a competitor and the competitor's result in the race; each
// asked only for a handle that is not 0 (both for the result).
struct ScoringProblemLabels {
    std::function<std::string(std::int32_t racHandle)> race;
    std::function<std::string(std::int32_t comHandle)> competitor;
    std::function<std::string(std::int32_t comHandle, std::int32_t racHandle)> result;
};
void SetScoringProblemLabels(ScoringProblemLabels labels);

}  // namespace km::services
