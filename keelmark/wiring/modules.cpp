/*
 * Joins the modules of a program that has windows. ConnectModules builds on the windowless
 * connections, adds the window layouts and message windows, and then fills the slots through which
 * scoring, the series writer and the scoring-problem window call functions of higher modules.
 */
#include "keelmark/wiring/modules.h"

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/edit_result.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/helper_link/helper_link.h"
#include "keelmark/resources/window_layouts.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/service_windows/message_windows.h"
#include "keelmark/services/desktop.h"
#include "keelmark/services/scoring_problem.h"

namespace km::wiring {

namespace sv = km::services;

void ConnectModules(sv::MessageMode mode)
{
    // The mode is passed straight on, so the choice of where messages go is made in the windowless
    // step, for both kinds of program.
    ConnectModulesWithoutWindows(mode);
    km::resources::RegisterWindowLayouts();
    sv::InstallMessageWindows();

    // The helper link lies above scoring and the series writer, which reach it through these slots.
    km::scoring::HelperLinkWindow.connect(km::helper_link::HelperWindow);
    km::scoring::HelperLinkStart.connect(km::helper_link::StartHelper);
    km::scoring::HelperLinkSend.connect(km::helper_link::SendToHelper);
    km::series_file::HelperTextStart.connect(km::helper_link::HelperTextStart);
    km::series_file::HelperTextRecord.connect(km::helper_link::HelperTextRecord);

    // The editing windows that the scoring-problem window's buttons open.
    sv::ScoringProblemEditRace.connect(km::editing::EditRaceUI);
    // The lambda gives the slot a function that takes just the handle and returns nothing.
    sv::ScoringProblemEditCompetitor.connect([](std::int32_t handle) { km::editing::EditCompetitor(handle); });
    sv::ScoringProblemEditResult.connect(km::editing::EditResult);
}

} // namespace km::wiring
