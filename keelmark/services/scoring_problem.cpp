/*
 * Reports a problem found while scoring. DivertMessage gets the problem first, and when it takes
 * it, a log line is all that follows. Otherwise the labels are fetched through the slots, cut to
 * width and handed with the handles to the desktop's scoring-problem window.
 */
#include "keelmark/services/scoring_problem.h"

#include "keelmark/services/message_service.h"

#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/desktop.h"
#include "keelmark/services/log.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::services {

bool SuppressScoringErrors = false;

Slot<std::string(std::int32_t racHandle)> ScoringProblemRaceLabel("label of a race");
Slot<std::string(std::int32_t comHandle)> ScoringProblemCompetitorLabel("label of a competitor");
Slot<std::string(std::int32_t comHandle, std::int32_t racHandle)> ScoringProblemResultLabel("label of a result");
Slot<void(std::int32_t racHandle)> ScoringProblemEditRace("Edit race window");
Slot<void(std::int32_t comHandle)> ScoringProblemEditCompetitor("Edit competitor window");
Slot<void(std::int32_t comHandle, std::int32_t racHandle)> ScoringProblemEditResult("Edit result window");

namespace {

constexpr std::size_t kTextWidth = 1000;
constexpr std::size_t kLabelWidth = 100;

std::string Cut(const std::string& text, std::size_t width)
{
    // Cutting comes before clipping, so spaces that the cut leaves at the end go as well.
    return Clip(std::string_view(text).substr(0, width));
}

} // namespace

void ScoringProblem(const std::string& text, std::int32_t comHandle, std::int32_t racHandle)
{
    if (DivertMessage("Scoring problem", text, comHandle, racHandle)) {
        AddToLog(Translate("Scoring error -") + " " + Clip(text));
        return;
    }
    Beep();
    ClearBusyCursor();
    const std::string na = Translate("N/A");
    // A handle of 0 shows the translated "N/A" without calling the slot, which would have nothing
    // to look up.
    const std::string raceLabel = Cut(racHandle != 0 ? ScoringProblemRaceLabel(racHandle) : na, kLabelWidth);
    const std::string comLabel = Cut(comHandle != 0 ? ScoringProblemCompetitorLabel(comHandle) : na, kLabelWidth);
    const std::string resultLabel =
        Cut(comHandle != 0 && racHandle != 0 ? ScoringProblemResultLabel(comHandle, racHandle) : na, kLabelWidth);
    const std::string message = Cut(text, kTextWidth);

    // With no window installed, the report ends with the beep.
    if (Installed(GetDesktop().scoringProblem)) {
        GetDesktop().scoringProblem({message, raceLabel, comLabel, resultLabel, comHandle, racHandle});
    }
}

} // namespace km::services
