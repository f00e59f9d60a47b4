#include "keelmark/wiring/modules.h"

#include <utility>

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/edit_result.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/resources/window_layouts.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/service_windows/message_windows.h"
#include "keelmark/service_windows/window_protocol.h"

namespace km::wiring {

namespace sv = km::services;

void ConnectModules(sv::MessageMode mode)
{
    ConnectModulesWithoutWindows(mode);
    km::resources::RegisterWindowLayouts();
    sv::InstallMessageWindows();

    // The editing windows that the scoring-problem window's buttons open.
    sv::ScoringProblemEditors editors;
    editors.editRace = km::editing::EditRaceUI;
    editors.editResult = km::editing::EditResult;
    editors.editCompetitor = km::editing::EditCompetitor;
    sv::SetScoringProblemEditors(std::move(editors));

    // A competitor just added opens in Edit competitor; cancelling it removes the competitor again.
    km::series::SetCompetitorEditor([](std::int32_t comHandle) {
        km::editing::EditCompetitor(comHandle);
        return sv::WindowResponse;
    });
}

} // namespace km::wiring
