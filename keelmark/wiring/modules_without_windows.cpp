// Kept apart from the windows' wiring (modules.cpp), so that a tool linking only this never loads
// the windowing system.

#include "keelmark/wiring/modules.h"

#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/util.h"
#include "platform/tables/record_memory.h"

namespace km::wiring {
namespace {

namespace sv = km::services;

// The races of the open series, as the race-list reader of the common windows sees them.
std::vector<sv::RaceRank> OpenSeriesRaces()
{
    std::vector<sv::RaceRank> races;
    races.reserve(static_cast<std::size_t>(km::series::RACQ.records()));
    for (long i = 1; i <= km::series::RACQ.records(); ++i) {
        const auto& race = km::series::RACQ.at(i);
        races.push_back({race.RANK, race.HANDLE});
    }
    return races;
}

} // namespace

void ConnectModulesWithoutWindows(sv::MessageMode mode)
{
    platform::tables::KeepFreedMemoryForReuse();
    sv::SetMessageMode(mode);
    sv::SetRaceListSource(OpenSeriesRaces);
    km::series::ConnectSeriesOptions();
    km::scoring::ConnectScoringProblemLabels();
    sv::SetOpenSeriesNameSource([] { return km::series::CurrentSeriesFile; });
}

} // namespace km::wiring
