#include "keelmark/wiring/modules.h"

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/edit_result.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/resources/window_layouts.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/service_windows/message_windows.h"
#include "keelmark/services/desktop.h"
#include "keelmark/services/scoring_problem.h"

namespace km::wiring {

namespace sv = km::services;

void ConnectModules(sv::MessageMode mode)
{
    ConnectModulesWithoutWindows(mode);
    km::resources::RegisterWindowLayouts();
    sv::InstallMessageWindows();

    // The editing windows that the scoring-problem window's buttons open.
    sv::ScoringProblemEditRace.connect(km::editing::EditRaceUI);
    sv::ScoringProblemEditCompetitor.connect([](std::int32_t handle) { km::editing::EditCompetitor(handle); });
    sv::ScoringProblemEditResult.connect(km::editing::EditResult);
}

} // namespace km::wiring
