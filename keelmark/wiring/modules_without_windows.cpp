// Kept apart from the windows' wiring (modules.cpp), so that a tool linking only this never loads
// the windowing system.

#include "keelmark/wiring/modules.h"

#include <string>
#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_writer.h"
#include "keelmark/services/html.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/util.h"
#include "platform/tables/record_memory.h"

namespace km::wiring {
namespace {

namespace sv = km::services;
namespace se = km::series;

// The races of the open series, as the race-list reader of the common windows sees them.
std::vector<sv::RaceRank> OpenSeriesRaces()
{
    std::vector<sv::RaceRank> races;
    races.reserve(static_cast<std::size_t>(se::RACQ.records()));
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        const auto& race = se::RACQ.at(i);
        races.push_back({race.RANK, race.HANDLE});
    }
    return races;
}

// A series option by its name ("serdatespec"); blank for a name that is no option.
std::string SeriesOptionByName(std::string_view name)
{
    const se::OptionDef* option = se::FindSeriesOption(name);
    return option != nullptr ? se::GetSeriesOption(*option) : std::string();
}

// A label for the scoring-problem window, made without moving the current records of the tables
// that the scoring step that found the problem is working through.
template <typename MakeLabel> std::string KeepingCurrentRecords(MakeLabel makeLabel)
{
    const se::ComRecord com = se::COMQ.rec;
    const se::RacRecord race = se::RACQ.rec;
    const se::ResRecord res = se::RESQ.rec;
    std::string text = makeLabel();
    se::COMQ.rec = com;
    se::RACQ.rec = race;
    se::RESQ.rec = res;
    return text;
}

std::string ProblemRaceLabel(std::int32_t rac)
{
    return KeepingCurrentRecords([rac] { return se::GetRace(rac) ? se::RaceLabel() : std::string(); });
}

std::string ProblemCompetitorLabel(std::int32_t com)
{
    return KeepingCurrentRecords([com] { return se::GetCompetitor(com) ? se::CompetitorLabel() : std::string(); });
}

std::string ProblemResultLabel(std::int32_t com, std::int32_t rac)
{
    return KeepingCurrentRecords(
        [com, rac] { return se::GetResult(com, rac) ? se::ResultCellText("s") : std::string(); });
}

// A tool without windows has no helper link (the link's socket would load Qt): scoring sees no
// helper attached, and starting or telling a helper does nothing. ConnectModules connects the link.
void ConnectNoHelperLink()
{
    km::scoring::HelperLinkWindow.connect([] { return 0; });
    km::scoring::HelperLinkStart.connect([](platform::link::HelperStartStep) {});
    km::scoring::HelperLinkSend.connect([](platform::link::Msg) {});
    km::series_file::HelperTextStart.connect([] {});
    km::series_file::HelperTextRecord.connect([](const km::series_file::SeriesRecord&) { return false; });
}

} // namespace

void ConnectModulesWithoutWindows(sv::MessageMode mode)
{
    platform::tables::KeepFreedMemoryForReuse();
    sv::SetMessageMode(mode);
    sv::OpenSeriesRaceList.connect(OpenSeriesRaces);
    sv::SeriesOptionReader.connect(SeriesOptionByName);
    sv::OpenSeriesName.connect([] { return se::CurrentSeriesFile; });
    sv::ScoringProblemRaceLabel.connect(ProblemRaceLabel);
    sv::ScoringProblemCompetitorLabel.connect(ProblemCompetitorLabel);
    sv::ScoringProblemResultLabel.connect(ProblemResultLabel);
    ConnectNoHelperLink();
}

} // namespace km::wiring
