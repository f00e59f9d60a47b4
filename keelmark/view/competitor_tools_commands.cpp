/*
 * Runs the tools that work on many competitors and then refreshes the view, so the grid shows what
 * they changed; the refresh's result becomes the command's.
 */
#include "keelmark/view/competitor_tools_commands.h"

#include "keelmark/editing/competitor_tools.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/view_commands.h"

namespace km::view {
namespace {

// Lies within the 1 to 13 that SettleViewMode keeps; it resets any other mode to 1.
constexpr std::int32_t kRaceRatingsView = 5;

// Whatever Tool returns is dropped, so the refresh follows every outcome.
template <auto Tool> int ThenRefresh(SeriesWindow& sw)
{
    Tool();
    return RefreshView(sw);
}

} // namespace

int NewAliasCommand(SeriesWindow& sw)
{
    // With no competitor selected this passes 0 on, where EditCompetitorCommand would stop with a
    // message.
    km::editing::NewAliasUI(GetSelectedCompetitor(sw));
    return RefreshView(sw);
}

int DeleteCompetitorsCommand(SeriesWindow& sw)
{
    km::editing::DeleteCompetitorUI(GetSelectedCompetitor(sw));
    return RefreshView(sw);
}

int SetCompetitorFieldCommand(SeriesWindow& sw)
{
    return ThenRefresh<km::editing::EditAllCompetitors>(sw);
}

int SeedCompetitorFieldCommand(SeriesWindow& sw)
{
    return ThenRefresh<km::editing::SeedComField>(sw);
}

int FlightAssignmentsCommand(SeriesWindow& sw)
{
    return ThenRefresh<km::editing::SeedFlights>(sw);
}

int PersonalHandicapsCommand(SeriesWindow& sw)
{
    // The setting is read only after SeedRatings has completed, so a value stored meanwhile
    // counts.
    if (km::editing::SeedRatings() == platform::ui::kCompleted &&
        km::series::TextToWhole(km::services::GetSetting("Rating", "ViewRatings", "0")) != 0) {
        return ChooseViewMode(sw, kRaceRatingsView);
    }
    return RefreshView(sw);
}

int IncludeSailedCommand(SeriesWindow& sw)
{
    km::series::IncludeSailedCompetitors();
    return RefreshView(sw);
}

int ExcludeUnsailedCommand(SeriesWindow& sw)
{
    // Takes nothing from the selection, unlike the alias and delete commands.
    km::series::ExcludeUnsailedCompetitors();
    return RefreshView(sw);
}

} // namespace km::view
