#pragma once

// The scoring-problem window ("Scoring problem", WinScoreMessage): scoring shows in it a problem it
// found in a race, a competitor or a result, names the three, lets the user open their editing
// windows over it, copy the report to the clipboard or silence further reports of the same run.
// It returns when the user closes it; it never stops scoring by itself, the calling step does.

#include <cstdint>
#include <string>

#include "keelmark/services/slot.h"

namespace km::services {

// Set by the window's "Suppress errors" button; scoring clears it when a run starts its start
// checks and leaves out several kinds of report while it is set. The window never reads it.
extern bool SuppressScoringErrors;

// Shows the window for the problem `text` and the competitor and race with those handles (0: none).
// The text is logged behind "Scoring error -".
void ScoringProblem(const std::string& text, std::int32_t comHandle, std::int32_t racHandle);

// ---- Slots the program's wiring connects (the series and the editing windows lie above this library)

// The labels the window shows for a race, a competitor and the competitor's result in the race; each
// asked only for a handle that is not 0 (both for the result).
extern Slot<std::string(std::int32_t racHandle)> ScoringProblemRaceLabel;
extern Slot<std::string(std::int32_t comHandle)> ScoringProblemCompetitorLabel;
extern Slot<std::string(std::int32_t comHandle, std::int32_t racHandle)> ScoringProblemResultLabel;

// The editing windows the three edit buttons open.
extern Slot<void(std::int32_t racHandle)> ScoringProblemEditRace;
extern Slot<void(std::int32_t comHandle)> ScoringProblemEditCompetitor;
extern Slot<void(std::int32_t comHandle, std::int32_t racHandle)> ScoringProblemEditResult;

} // namespace km::services
