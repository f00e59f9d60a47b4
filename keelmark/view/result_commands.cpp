#include "keelmark/view/result_commands.h"

#include "keelmark/editing/edit_result.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/competitor_commands.h"
#include "keelmark/view/race_commands.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;

// The first on-screen column of the grid toggles a competitor's exclusion.
constexpr int kExcludeColumn = 1;

// Excluding or including a competitor changes what the series scores: the series must be saved.
int ToggleExclusion(SeriesWindow& sw, std::int32_t competitor)
{
    if (se::GetCompetitor(competitor)) {
        se::COMQ.rec.EXCLUDE = se::COMQ.rec.EXCLUDE == 0 ? 1 : 0;
        se::COMQ.put();
        se::SeriesChanged = true;
    }
    return RefreshView(sw);
}

} // namespace

int EditResultCommand(SeriesWindow& sw)
{
    // Without a competitor no race could make a result: nothing is asked.
    const std::int32_t competitor = GetSelectedCompetitor(sw);
    if (competitor == 0) {
        return 0;
    }
    const std::int32_t race = ChosenRace(sw);
    if (race == 0) {
        return 0;
    }
    km::editing::EditResult(competitor, race);
    return RefreshView(sw);
}

int GridDoubleClicked(SeriesWindow& sw)
{
    const std::int32_t race = GetSelectedRace(sw);
    const std::int32_t competitor = GetSelectedCompetitor(sw);
    if (competitor == 0) {
        return 0;
    }
    if (race != 0) {
        return EditResultCommand(sw);
    }
    if (sw.window != nullptr && sw.window->selectedColumn("VQ") == kExcludeColumn) {
        return ToggleExclusion(sw, competitor);
    }
    return EditCompetitorAtField(sw);
}

} // namespace km::view
