#pragma once

// The scoring run: Score series turns the recorded results of the open series into race points,
// discards, totals and ranks. ScoreSeriesGroups prepares the whole series once, then scores it as one
// group or group by group (one group per value of a competitor field), each group by RescoreSeries,
// which runs 24 named steps in a fixed order; a step that finds data it cannot score shows the
// scoring-problem window and stops the run.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/scoring_run.h"
#include "keelmark/services/slot.h"
#include "platform/link/message_numbers.h"
#include "platform/tables/table.h"

namespace km::scoring {

// ---- The scoring run ----------------------------------------------------------------------------

// How a scoring run ended: every group scored, or a step found data it cannot score and stopped.
enum class ScoringOutcome { Completed, Stopped };

// Scores the series with its top-level scoring system (and the fleet systems under it). Afterwards
// the top-level system is current, the grid shows scored points sorted by rank and the series is
// marked changed; a run that stopped leaves the grid showing finishes.
[[nodiscard]] ScoringOutcome ScoreSeriesGroups();
// Scores one group (both texts blank: the whole series); 0 when every step ran, 1 when one stopped.
std::int32_t RescoreSeries(std::string_view value, std::string_view field);
// Renumbers the series ranks of one group 1, 2, 3 ... (shared ranks stay shared).
void RankSubGroup(std::string_view value, std::string_view field);
// Clean-up after a run that stopped; true.
bool ScoringAborted();
// Starts or tells the handicap helper program after scoring; false.
bool NotifyHandicapHelper();

// The 24 steps in the order they run; the names are those of the timing log.
struct ScoringStep {
    const char* name;
    bool (*run)(ScoringRun&);
};
const std::array<ScoringStep, 24>& ScoringSteps();

// ---- Requests for the handicap helper ---------------------------------------------------------

struct HlpRecord {
    platform::tables::Text<120> HLPTEMPLATE; // "NHC", or the spreadsheet template's name
    std::int32_t HLPSTART = 0;               // first and last row of HlpComQ that the group queued
    std::int32_t HLPEND = 0;
};
struct HlpComRecord {
    std::int32_t COMHANDLE = 0;
    platform::tables::Text<20> COMFLEET;
};
// One row per scored group that needs the handicap helper, in the order of scoring.
extern platform::tables::Table<HlpRecord> HlpQ;
// The competitors queued for the helper by the groups scored under a progressive-handicap system.
extern platform::tables::Table<HlpComRecord> HlpComQ;
// The outgoing text of the helper link (the NHC rating system's name after such a scoring).
std::string& HelperOutText();
// Appends the competitors to HlpComQ and remembers their rows for the group's request.
void QueueForHandicapHelper(const std::vector<std::int32_t>& competitors);

// The helper link as scoring uses it: the link lies above scoring, so the program's wiring connects
// these slots.
extern km::services::Slot<std::int32_t()> HelperLinkWindow; // 0 none attached, -1 after a failed start
extern km::services::Slot<void(platform::link::HelperStartStep step)> HelperLinkStart;
extern km::services::Slot<void(platform::link::Msg message)> HelperLinkSend;

// The clock of the timing log: hundredths of a second since midnight. An empty function restores the
// time of day.
void SetScoringClock(std::function<std::int32_t()> clock);

// As at start: no request for the handicap helper, no outgoing text and nothing kept of the last
// preparation walk. (The clock is a test's to put back.)
void ResetScoringDriver();

} // namespace km::scoring
