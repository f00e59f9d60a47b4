/*
 * Turns a score request into a cleared filter, a call to the scorer and a rebuilt view. The
 * routines share SCRQ, whose current record is the selected scoring system, so after a scoring run
 * or a walk through the list the top system is selected again. The pop-up stores its choice in the
 * series and then goes through the ordinary rescore.
 */
#include "keelmark/view/score_commands.h"

#include <vector>

#include "keelmark/editing/score_series_window.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "keelmark/view/menu_items.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "platform/ui/dialogs.h"

namespace km::view {

namespace se = km::series;

int RescoreSeriesCommand(SeriesWindow& sw)
{
    ClearFilter(sw);
    se::SelectTopScoringSystem();
    // A run that stopped has shown its scoring problem; the grid then shows finishes.
    (void)km::scoring::ScoreSeriesGroups();
    // Selected anew so that the refresh starts from the top system, whichever record the run left
    // current.
    se::SelectTopScoringSystem();
    return RefreshView(sw);
}

// The Score series window chooses the system and its grouping, and scores.
int ScoreSeriesCommand(SeriesWindow& sw)
{
    ClearFilter(sw);
    se::RepairSeries();
    if (km::editing::ScoreSeriesUI() != 0) {
        se::SelectTopScoringSystem();
    }
    return RefreshView(sw);
}

int UnscoreSeriesCommand(SeriesWindow& sw)
{
    ClearFilter(sw);
    km::scoring::ClearScores();
    return RefreshView(sw);
}

std::string ScoringSystemPopupItem()
{
    const auto& scr = se::SCRQ.rec;
    // FIELD wins over FIELD2: with both filled only the "score by" part is added, with both blank
    // the name stands alone.
    std::string item = AsOneMenuItem(km::services::Clip(scr.NAME.str()));
    if (!km::services::IsBlank(scr.FIELD.str())) {
        item += " (score by " + AsOneMenuItem(km::services::Clip(scr.FIELD.str())) + ")";
    } else if (!km::services::IsBlank(scr.FIELD2.str())) {
        item += " (extract by " + AsOneMenuItem(km::services::Clip(scr.FIELD2.str())) + ")";
    }
    return item;
}

int ScoringSystemPopup(SeriesWindow& sw)
{
    ClearFilter(sw);
    km::services::UQ systems;
    se::ListTopScoringSystems(systems);
    std::string menu;
    std::vector<std::int32_t> handles;
    for (const auto& row : systems.rows) {
        se::SelectScoringSystem(row.INT);
        menu += (menu.empty() ? "" : "|") + ScoringSystemPopupItem();
        handles.push_back(row.INT);
    }
    // The loop made each listed system current in turn; the top one is put back before the user
    // answers.
    se::SelectTopScoringSystem();
    const int choice = platform::ui::PopupMenu(menu);
    // Items count from 1 in step with `handles`, so choice 2 takes handles[1]; an answer outside
    // the list leaves the series' system as it was.
    if (choice < 1 || choice > static_cast<int>(handles.size())) {
        return 0;
    }
    se::SER.serscoringhandle = handles[static_cast<std::size_t>(choice - 1)];
    return RescoreSeriesCommand(sw);
}

} // namespace km::view
